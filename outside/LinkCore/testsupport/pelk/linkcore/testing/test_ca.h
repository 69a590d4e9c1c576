#pragma once
// Certificates for TLS tests: a CA of its own and a server certificate signed by it for
// 127.0.0.1 and localhost, written as PEM files. Builds with TLS only.

#include <filesystem>
#include <string>

namespace pelk::testing {

struct TestCertificates {
    std::filesystem::path caFile;    // the CA certificate: what a client trusts
    std::filesystem::path certFile;  // the server's certificate
    std::filesystem::path keyFile;   // the server's key
};

// Writes ca.pem, server.pem and server.key into the folder; false with the reason on failure.
bool MakeTestCertificates(const std::filesystem::path& folder, TestCertificates& out,
                          std::string* error);

}  // namespace pelk::testing
