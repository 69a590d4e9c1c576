#pragma once
// The one file fetch of the update chain and the master-file download: an HTTP or HTTPS GET
// that writes one local file and unpacks it when the server path names a zip archive.
//
// The reply is written under a temporary name beside the local file and renamed over it only
// when the transfer completed (and, for an archive, when every entry unpacked cleanly), so an
// interrupted or corrupt download never leaves a half file under the local name. In secure mode
// the server's certificate is checked (issuer, dates, host name) against the system's
// authorities, or against the file PELK_CA_FILE names.

#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>

#include "pelk/update/zip_unpacker.h"

namespace pelk::update {

inline constexpr uint32_t kWebFileOk = 200;

// The bounds of one fetch: the bytes of the reply (announced or received) and what an archive
// may unpack to. The largest file fetched is a program module of a few tens of MB or the F&O
// master of about 15 MB (less as an archive); 256 MiB leaves ample room.
struct TransferLimits {
    uint64_t maxDownloadBytes;
    ArchiveLimits archive;
};
inline constexpr TransferLimits kTransferLimits{256 * kMiB, kArchiveLimits};

// The local file could not be created or written, or the transfer could not be started; what()
// names the file and the reason.
class WebFileError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Whether GetWebFile unpacks what it fetches from this server path: the path, trailing white
// space removed, ends in "zip" (lower case).
bool IsArchivePath(std::string_view serverPath);

// Fetches serverPath from server:port and writes it to localPath (both with trailing white
// space removed first). When the server path ends in "zip" (lower case), the file is unpacked
// into unpackFolder with entry paths kept; overwrite replaces existing files without asking.
// proxy is "host:port", or empty for the system's settings (http_proxy and friends).
//
// Result: the HTTP status of the exchange, 200 when the file was written; 0 when the transfer
// failed (one WARN line with the reason), the reply passed the download bound, a redirection
// could not be followed, or a fetched archive could not be unpacked or passed its bounds (the
// local file and the unpack folder's files are then left as they were); 401 at once when the server
// asks for authentication. Plain mode follows redirections itself; secure mode follows one by hand
// (to the location's host, over HTTPS). A closing GET of the first path is then sent to the first
// server, its reply not read: after a 200, and after any other answer to the first request except
// 401 and a redirection that secure mode meets (that one gets it only when the redirected request
// gave 200). Failed transfers get none.
//
// Throws WebFileError when the local file cannot be created or written (no closing request
// then). Runs on the caller's thread; one fetch at a time per process.
uint32_t GetWebFile(std::string_view agentName, std::string_view server, uint16_t port,
                    std::string serverPath, std::string localPath, std::string unpackFolder,
                    std::string_view proxy, uint8_t secure, uint8_t overwrite);

// GetWebFile within other bounds than kTransferLimits (tests use small ones).
uint32_t GetWebFileWithin(const TransferLimits& limits, std::string_view agentName,
                          std::string_view server, uint16_t port, std::string serverPath,
                          std::string localPath, std::string unpackFolder, std::string_view proxy,
                          uint8_t secure, uint8_t overwrite);

}  // namespace pelk::update
