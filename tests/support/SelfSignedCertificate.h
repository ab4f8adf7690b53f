#pragma once
// A certificate made at test time, for TLS tests against the test server: self-signed, for
// 127.0.0.1 (as an IP subject alternative name, which host-name checks need), valid for a day.
#include <string>

struct SelfSignedCertificate {
    std::string certificatePem;
    std::string privateKeyPem;

    // Throws std::runtime_error when OpenSSL fails.
    [[nodiscard]] static SelfSignedCertificate Make(const std::string& commonName = "127.0.0.1");
};
