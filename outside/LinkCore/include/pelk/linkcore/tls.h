#pragma once
// TLS for the link and the simulator's listeners (OpenSSL, when the build has it). A client
// always verifies the server's certificate and name against a CA file; there is no switch to
// turn verification off.

#include <memory>
#include <string>

namespace pelk::wire {

// Whether this build has TLS (the PELK_WITH_TLS build option).
bool TlsAvailable();

class TlsContext {
public:
    // A client context trusting the CA file (empty: $PELK_CA_FILE, else the system's store).
    static std::unique_ptr<TlsContext> Client(const std::string& caFile, std::string* error);
    // A server context with the certificate chain and key files (PEM).
    static std::unique_ptr<TlsContext> Server(const std::string& certFile,
                                              const std::string& keyFile, std::string* error);
    ~TlsContext();
    TlsContext(const TlsContext&) = delete;
    TlsContext& operator=(const TlsContext&) = delete;

    void* native() const { return native_; }

private:
    explicit TlsContext(void* native) : native_(native) {}
    void* native_;
};

}  // namespace pelk::wire
