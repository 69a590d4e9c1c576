#pragma once
// The TLS side of SharedSocket.

#include <cstddef>
#include <memory>
#include <string>

#include "pelk/linkcore/socket.h"

namespace pelk::wire {

class TlsContext;
struct TlsSession;

// After a successful handshake the descriptor is non-blocking; reads and writes wait in poll.
std::unique_ptr<TlsSession, TlsSessionDeleter> TlsHandshake(const TlsContext& context, int fd,
                                                            bool server, const std::string& host,
                                                            int timeoutMs, std::string* error);
long TlsRead(TlsSession& session, int fd, void* data, size_t size, int timeoutMs);
bool TlsWrite(TlsSession& session, int fd, const void* data, size_t size);

}  // namespace pelk::wire
