// A certificate made for one test run: a fresh P-256 key and a self-signed certificate for
// 127.0.0.1 (and nothing else), valid for a day, written as PEM so the client can trust it.
#pragma once
#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/x509v3.h>

#include <cstdio>
#include <filesystem>
#include <stdexcept>
#include <string>

namespace testing_http {

// Builds a certificate in the constructor, signs it with its own key and writes it, without the
// key, to test-ca.pem in the given directory. A server takes the two OpenSSL pointers, while a
// client is given the file's path as its CA. The object owns both handles and cannot be copied, so
// the pointers must not be used as its own by a caller who outlives it.
class TestCertificate {
public:
    explicit TestCertificate(const std::filesystem::path& dir) {
        key_ = EVP_EC_gen("P-256");
        cert_ = X509_new();
        if (!key_ || !cert_) throw std::runtime_error("test certificate: out of memory");
        // Versions count from zero, so 2 means X.509 v3, which the extensions below require.
        X509_set_version(cert_, 2);
        ASN1_INTEGER_set(X509_get_serialNumber(cert_), 1);
        // Starting a minute in the past keeps a check made at once from finding the certificate
        // not yet valid.
        X509_gmtime_adj(X509_getm_notBefore(cert_), -60);
        X509_gmtime_adj(X509_getm_notAfter(cert_), 24 * 3600);
        X509_set_pubkey(cert_, key_);
        X509_NAME* name = X509_get_subject_name(cert_);
        X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_ASC, reinterpret_cast<const unsigned char*>("morrowfen test"),
                                   -1, -1, 0);
        // Issuer and subject are the same name, as a self-signed certificate needs.
        X509_set_issuer_name(cert_, name);
        Extend(NID_subject_alt_name, "IP:127.0.0.1");
        Extend(NID_basic_constraints, "critical,CA:TRUE");
        Extend(NID_key_usage, "critical,digitalSignature,keyCertSign");
        // The signature covers the fields and extensions, so they must all be in place before it.
        if (!X509_sign(cert_, key_, EVP_sha256())) throw std::runtime_error("test certificate: signing failed");
        caFile_ = (dir / "test-ca.pem").string();
        FILE* f = std::fopen(caFile_.c_str(), "w");
        if (!f) throw std::runtime_error("test certificate: cannot write " + caFile_);
        PEM_write_X509(f, cert_);
        std::fclose(f);
    }
    ~TestCertificate() {
        X509_free(cert_);
        EVP_PKEY_free(key_);
    }
    TestCertificate(const TestCertificate&) = delete;
    TestCertificate& operator=(const TestCertificate&) = delete;

    X509* cert() const { return cert_; }
    EVP_PKEY* key() const { return key_; }
    const std::string& caFile() const { return caFile_; }

private:
    void Extend(int nid, const char* value) {
        X509V3_CTX ctx;
        X509V3_set_ctx_nodb(&ctx);
        X509V3_set_ctx(&ctx, cert_, cert_, nullptr, nullptr, 0);
        X509_EXTENSION* ext = X509V3_EXT_conf_nid(nullptr, &ctx, nid, value);
        if (!ext) throw std::runtime_error("test certificate: bad extension");
        // X509_add_ext appends a copy (-1 means at the end), so ext still has to be freed here.
        X509_add_ext(cert_, ext, -1);
        X509_EXTENSION_free(ext);
    }

    EVP_PKEY* key_ = nullptr;
    X509* cert_ = nullptr;
    std::string caFile_;
};

}  // namespace testing_http
