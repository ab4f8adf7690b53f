/*
 * Builds a P-256 key and an X.509 certificate signed with that same key, and hands both back as
 * PEM text. Make fills in the certificate, adds its extensions, signs it and writes each object
 * out through a memory BIO. The OpenSSL objects sit in unique_ptr types, so they are freed when a
 * Check throws midway.
 */
#include "tests/support/SelfSignedCertificate.h"

#include <memory>
#include <stdexcept>

#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/x509.h>
#include <openssl/x509v3.h>

namespace {

template <typename T, void (*Free)(T*)>
struct Deleter {
    void operator()(T* p) const { Free(p); }
};
using KeyPtr = std::unique_ptr<EVP_PKEY, Deleter<EVP_PKEY, EVP_PKEY_free>>;
using CertPtr = std::unique_ptr<X509, Deleter<X509, X509_free>>;
using BioPtr = std::unique_ptr<BIO, Deleter<BIO, BIO_free_all>>;
using ExtPtr = std::unique_ptr<X509_EXTENSION, Deleter<X509_EXTENSION, X509_EXTENSION_free>>;

void Check(bool ok, const char* what) {
    if (!ok) throw std::runtime_error(std::string("making a test certificate: ") + what);
}

std::string BioText(BIO* bio) {
    char* data = nullptr;
    long size = BIO_get_mem_data(bio, &data);
    // The bytes belong to the BIO and are not null-terminated, so they are copied by length while
    // it is alive.
    return std::string(data, static_cast<size_t>(size));
}

}  // namespace

SelfSignedCertificate SelfSignedCertificate::Make(const std::string& commonName) {
    KeyPtr key(EVP_EC_gen("P-256"));
    Check(key != nullptr, "key");
    CertPtr cert(X509_new());
    Check(cert != nullptr, "certificate");
    X509_set_version(cert.get(), 2);
    ASN1_INTEGER_set(X509_get_serialNumber(cert.get()), 1);
    // Valid from a minute ago, so that a clock slightly behind still accepts it.
    X509_gmtime_adj(X509_getm_notBefore(cert.get()), -60);
    X509_gmtime_adj(X509_getm_notAfter(cert.get()), 24 * 3600);
    X509_set_pubkey(cert.get(), key.get());
    X509_NAME* name = X509_get_subject_name(cert.get());
    X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_ASC, reinterpret_cast<const unsigned char*>(commonName.c_str()),
                               -1, -1, 0);
    X509_set_issuer_name(cert.get(), name);

    X509V3_CTX context;
    X509V3_set_ctx_nodb(&context);
    X509V3_set_ctx(&context, cert.get(), cert.get(), nullptr, nullptr, 0);
    // commonName must be an IP address in text form: for a host name OpenSSL cannot build the IP
    // entry, and Check throws.
    std::string san = "IP:" + commonName;
    for (const auto& [nid, value] : {std::pair{NID_subject_alt_name, san}, std::pair{NID_basic_constraints, std::string("critical,CA:TRUE")}}) {
        ExtPtr extension(X509V3_EXT_conf_nid(nullptr, &context, nid, value.c_str()));
        Check(extension != nullptr, "extension");
        X509_add_ext(cert.get(), extension.get(), -1);
    }
    // Signing comes last because the signature covers the names, dates, key and extensions set
    // above.
    Check(X509_sign(cert.get(), key.get(), EVP_sha256()) > 0, "signature");

    SelfSignedCertificate out;
    BioPtr certBio(BIO_new(BIO_s_mem()));
    Check(PEM_write_bio_X509(certBio.get(), cert.get()) == 1, "certificate PEM");
    out.certificatePem = BioText(certBio.get());
    BioPtr keyBio(BIO_new(BIO_s_mem()));
    Check(PEM_write_bio_PrivateKey(keyBio.get(), key.get(), nullptr, nullptr, 0, nullptr, nullptr) == 1, "key PEM");
    out.privateKeyPem = BioText(keyBio.get());
    return out;
}
