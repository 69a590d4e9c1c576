#pragma once
// The desktop's own browser and mail program as the way platform::OpenUrl opens an address;
// the main program installs it at its start. Where nothing can open the address, the user is
// told in one box.

namespace webview {

void InstallDesktopBrowser();

}  // namespace webview
