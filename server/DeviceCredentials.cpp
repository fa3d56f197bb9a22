/*
 * Turns device identifiers into hex digests and draws random device ids, both through OpenSSL. The
 * functions share no state, and each throws std::runtime_error when OpenSSL fails instead of
 * returning a partial value.
 */
#include "DeviceCredentials.h"

#include <cstring>
#include <stdexcept>

#include <openssl/evp.h>
#include <openssl/rand.h>

namespace quarzo {

std::string deviceKeyOf(std::string_view deviceIdentifier) {
    // A fixed prefix keeps these digests apart from any other SHA-256 of the same text.
    const std::string message = std::string("quarzo-device\n").append(deviceIdentifier);
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    if (EVP_Digest(message.data(), message.size(), digest, &length, EVP_sha256(), nullptr) != 1) {
        throw std::runtime_error("deviceKeyOf: EVP_Digest failed");
    }
    static constexpr char HEX[] = "0123456789abcdef";
    std::string out;
    for (unsigned int i = 0; i < length; ++i) {
        // High half first, so byte 0x3A becomes "3a"; the 32 bytes of SHA-256 give 64 characters.
        out.push_back(HEX[digest[i] >> 4]);
        out.push_back(HEX[digest[i] & 0x0F]);
    }
    return out;
}

std::int64_t newDeviceId() {
    for (;;) {
        std::uint32_t bits = 0;
        unsigned char bytes[sizeof bits];
        if (RAND_bytes(bytes, sizeof bytes) != 1) {
            throw std::runtime_error("newDeviceId: no secure random bytes");
        }
        std::memcpy(&bits, bytes, sizeof bits);
        // Clearing the top bit leaves 0 to 2^31-1, each equally likely; a zero goes round the loop
        // again.
        const std::int64_t id = bits & 0x7FFFFFFFu;
        if (id > 0) {
            return id;
        }
    }
}

}  // namespace quarzo
