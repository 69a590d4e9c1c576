#pragma once
// ScripFiles: brings the exchanges' master files into the data folder (the registry value
// LOCALFILEPATH under SOFTWARE\Pelk\MASTERDOWNLOAD) from the download web server, over HTTP or
// HTTPS (SSLEnableFlag "Y" or "y" under SOFTWARE\Pelk\LinkCore), through the proxy the settings
// name.
//
// Load the library by name ("ScripFiles.dll") and bind its exports by these names; the *Fn
// types below are their signatures (exports.txt lists them). Calling contract:
//
// 1. InitialiseScripFiles() once at start-up: reads the data folder and the secure flag.
//    (The first GetFileDownload initialises when nobody did.)
// 2. SetWndHandle(id) with the caller's bus identifier (not 0) before any download.
// 3. GetFileDownload(serverPath, localPath, force) once per master file, one file at a time:
//    - serverPath: the download folder of the system information followed by the file name,
//      e.g. "/master/NSE_EQ0312.zip" (sent percent-encoded);
//    - localPath: the data folder text followed by the same file name, in a writable,
//      NUL-terminated buffer: trailing blanks are removed in place. The file name must be a plain
//      name and the path must lie in the data folder, else the file counts as not found (100);
//    - force: 0 at log-on (fetch only what is missing or incomplete), 1 for a fresh download.
//    Result:
//      0    fetched, or a complete copy was there already;
//      100  not fetched: not on the server, a broken transfer, a corrupt archive or a refused
//           name (the caller shows its own message and disables the product). Files already in
//           the data folder are left as they were;
//      200  no handle stored ("FTP Not Connected" box), or an error ended the call ("Master Ftp
//           Error" box with the reason, e.g. SettingStore or the data folder unusable);
//      201  proxy mode "IE" while the browser's proxy is off ("Unable to connect through Proxy").
//    SettingStore is bound by name at every call (GetDownLoadIPAddress, GetDownLoadIPPort,
//    GetProxySettings, GetManualProxyIP, GetManualProxyPort, SetFiledownloadForScripFiles).
//    After the downloads, GetFiledownloadForScripFiles of SettingStore reads "FCHANG" when an
//    MF, PMF, NAV or IPO file (or the fund catalogue's kind) was replaced.
// 4. FtpClose() and UnInitialiseScripFiles() change nothing; Filedelete(path) deletes the file,
//    folder or name prefix the path names inside PELK_ROOT (asking before a read-only file).
//
// Threads: GetFileDownload and Filedelete block their caller until done; the work runs on a
// thread of ScripFiles, so that the read-only question of the clean-up is never raised on the
// caller's (link) thread. The question is marshalled to the GUI thread by the message-box hook,
// so these calls must not be made on the GUI thread itself. The OK-only boxes are queued and do
// not wait. A new file reaches the data folder only complete (written under a temporary name,
// checked, then renamed); the older files of its kind are deleted only after it was fetched.

#include <cstdint>

namespace pelk::scripfiles {

using InitialiseScripFilesFn = int32_t();
using UnInitialiseScripFilesFn = int32_t();
using SetWndHandleFn = int32_t(int32_t handle);
using GetFileDownloadFn = int32_t(const char* serverPath, char* localPath, uint8_t forceFlag);
using FtpCloseFn = int32_t();
using FiledeleteFn = int32_t(const char* path);

inline constexpr int32_t kDownloadDone = 0;
inline constexpr int32_t kDownloadFailed = 100;
inline constexpr int32_t kDownloadError = 200;
inline constexpr int32_t kProxyOff = 201;

}  // namespace pelk::scripfiles
