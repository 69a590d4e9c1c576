/*
 * Builds a throwaway CA and a server certificate signed by it with OpenSSL, then writes both, with
 * the server's key, as PEM files. MakeTestCertificates runs the steps in a fixed order: two P-256
 * keys, the self-signed CA, the server certificate that needs the CA's name and key, and last the
 * files. The CA's key is never written and is freed on return, so nothing more can be signed by
 * that CA later.
 */
#include "pelk/linkcore/testing/test_ca.h"

#include <openssl/ec.h>
#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/x509v3.h>

#include <cstdio>
#include <memory>

namespace pelk::testing {
namespace {

struct KeyFree {
    void operator()(EVP_PKEY* k) const { EVP_PKEY_free(k); }
};
struct CertFree {
    void operator()(X509* c) const { X509_free(c); }
};
using Key = std::unique_ptr<EVP_PKEY, KeyFree>;
using Cert = std::unique_ptr<X509, CertFree>;

bool AddExtension(X509* cert, X509* issuer, int nid, const char* value) {
    X509V3_CTX ctx;
    X509V3_set_ctx_nodb(&ctx);
    X509V3_set_ctx(&ctx, issuer, cert, nullptr, nullptr, 0);
    X509_EXTENSION* ext = X509V3_EXT_conf_nid(nullptr, &ctx, nid, value);
    if (ext == nullptr) {
        return false;
    }
    // X509_add_ext stores a copy, so the extension is freed here whether or not the call
    // succeeded.
    const bool ok = X509_add_ext(cert, ext, -1) == 1;
    X509_EXTENSION_free(ext);
    return ok;
}

Cert MakeCert(EVP_PKEY* key, const char* commonName, X509* issuer, EVP_PKEY* issuerKey, long serial,
              bool ca) {
    Cert cert(X509_new());
    // The version field counts from zero: 2 means X.509 v3, the version that allows extensions.
    X509_set_version(cert.get(), 2);
    ASN1_INTEGER_set(X509_get_serialNumber(cert.get()), serial);
    // Starting an hour in the past lets a peer whose clock runs a little behind accept the
    // certificate.
    X509_gmtime_adj(X509_getm_notBefore(cert.get()), -3600);
    X509_gmtime_adj(X509_getm_notAfter(cert.get()), 7L * 24 * 3600);
    X509_set_pubkey(cert.get(), key);
    X509_NAME* name = X509_get_subject_name(cert.get());
    X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_ASC,
                               reinterpret_cast<const unsigned char*>(commonName), -1, -1, 0);
    // Without an issuer the certificate names itself, so its subject must be filled in before this
    // point.
    X509* signer = issuer != nullptr ? issuer : cert.get();
    X509_set_issuer_name(cert.get(), X509_get_subject_name(signer));
    const bool ok =
        ca ? AddExtension(cert.get(), signer, NID_basic_constraints, "critical,CA:TRUE") &&
                 AddExtension(cert.get(), signer, NID_key_usage, "critical,keyCertSign,cRLSign")
           : AddExtension(cert.get(), signer, NID_subject_alt_name, "IP:127.0.0.1,DNS:localhost") &&
                 AddExtension(cert.get(), signer, NID_ext_key_usage, "serverAuth");
    // Signing comes last because the signature covers the fields and extensions set above.
    if (!ok || X509_sign(cert.get(), issuerKey != nullptr ? issuerKey : key, EVP_sha256()) == 0) {
        return nullptr;
    }
    return cert;
}

template <typename Write>
bool WritePem(const std::filesystem::path& file, Write write) {
    FILE* f = std::fopen(file.c_str(), "w");
    if (f == nullptr) {
        return false;
    }
    const bool ok = write(f) == 1;
    // fclose stands first so that the file is closed even after a failed write, and a failed flush
    // counts as failure.
    return std::fclose(f) == 0 && ok;
}

}  // namespace

bool MakeTestCertificates(const std::filesystem::path& folder, TestCertificates& out,
                          std::string* error) {
    Key caKey(EVP_EC_gen("P-256"));
    Key serverKey(EVP_EC_gen("P-256"));
    if (caKey == nullptr || serverKey == nullptr) {
        *error = "cannot make keys";
        return false;
    }
    Cert ca = MakeCert(caKey.get(), "Pelk test CA", nullptr, nullptr, 1, true);
    // A failed CA leaves this null too, so the one check below covers both certificates.
    Cert server =
        ca ? MakeCert(serverKey.get(), "127.0.0.1", ca.get(), caKey.get(), 2, false) : nullptr;
    if (server == nullptr) {
        *error = "cannot sign the certificates";
        return false;
    }
    out.caFile = folder / "ca.pem";
    out.certFile = folder / "server.pem";
    out.keyFile = folder / "server.key";
    if (!WritePem(out.caFile, [&](FILE* f) { return PEM_write_X509(f, ca.get()); }) ||
        !WritePem(out.certFile, [&](FILE* f) { return PEM_write_X509(f, server.get()); }) ||
        !WritePem(out.keyFile, [&](FILE* f) {
            // The null cipher writes the key unencrypted, so a server can load it without a
            // passphrase.
            return PEM_write_PrivateKey(f, serverKey.get(), nullptr, nullptr, 0, nullptr, nullptr);
        })) {
        *error = "cannot write the certificate files in " + folder.string();
        return false;
    }
    return true;
}

}  // namespace pelk::testing
