// What this library registers: the page engine of every browser view, run once by the
// program's start after the QApplication exists.

namespace webview {
void RegisterPageEngine();
}  // namespace webview

namespace pelkui_webview {

void Install() {
    webview::RegisterPageEngine();
}

}  // namespace pelkui_webview
