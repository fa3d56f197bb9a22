/*
 * Makes a fresh P-256 key, signs a certificate with that same key and writes both as PEM files,
 * the key without a passphrase.
 */
#include "SelfSignedCertificate.h"

#include <cstdio>

#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/x509.h>

namespace quarzo::test {

bool writeSelfSignedCertificate(const std::string& certPath, const std::string& keyPath) {
    EVP_PKEY* key = EVP_EC_gen("P-256");
    if (key == nullptr) {
        return false;
    }
    X509* cert = X509_new();
    ASN1_INTEGER_set(X509_get_serialNumber(cert), 1);
    X509_gmtime_adj(X509_getm_notBefore(cert), 0);
    X509_gmtime_adj(X509_getm_notAfter(cert), 3600);
    X509_set_pubkey(cert, key);
    X509_NAME* name = X509_get_subject_name(cert);
    X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_ASC,
                               reinterpret_cast<const unsigned char*>("127.0.0.1"), -1, -1, 0);
    // Issuer and subject are the same name, which together with signing by its own key makes the
    // certificate self-signed.
    X509_set_issuer_name(cert, name);
    bool written = X509_sign(cert, key, EVP_sha256()) > 0;
    FILE* certFile = std::fopen(certPath.c_str(), "w");
    FILE* keyFile = std::fopen(keyPath.c_str(), "w");
    // The chain stops at the first failure, so the PEM writers are not handed a null file.
    written = written && certFile != nullptr && keyFile != nullptr &&
              PEM_write_X509(certFile, cert) == 1 &&
              PEM_write_PrivateKey(keyFile, key, nullptr, nullptr, 0, nullptr, nullptr) == 1;
    if (certFile != nullptr) {
        std::fclose(certFile);
    }
    if (keyFile != nullptr) {
        std::fclose(keyFile);
    }
    // The certificate holds its own reference to the key, so both are freed here.
    X509_free(cert);
    EVP_PKEY_free(key);
    return written;
}

}  // namespace quarzo::test
