#pragma once

#include <string>

namespace quarzo::test {

// A self-signed P-256 certificate for 127.0.0.1, valid for an hour, written as PEM files;
// false when OpenSSL could not make or write it.
bool writeSelfSignedCertificate(const std::string& certPath, const std::string& keyPath);

}  // namespace quarzo::test
