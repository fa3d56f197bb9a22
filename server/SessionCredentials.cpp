/*
 * Signs and checks session credentials with HMAC-SHA256, loads or creates the key file behind
 * them, and makes recovery codes and their digests. Issuing builds a payload and appends its
 * signature; checking splits that text again, signs the payload anew under each held key and
 * compares. Recovery codes take a separate path: a typed code has to be normalized before it is
 * digested, or the digests will not match. Failures of the random source or of OpenSSL throw, so
 * no caller goes on with a half-made secret.
 */
#include "SessionCredentials.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <cstring>
#include <fstream>
#include <sstream>
#include <stdexcept>

#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/hmac.h>
#include <openssl/rand.h>

namespace quarzo {
namespace {

constexpr char HEX[] = "0123456789abcdef";
// Crockford's base32: no I, L, O or U, so a code read aloud or typed is hard to get wrong.
constexpr char CODE_ALPHABET[] = "0123456789ABCDEFGHJKMNPQRSTVWXYZ";
// Counted without the dashes: a printed code is 25 characters and 4 dashes, 29 in all.
constexpr std::size_t CODE_CHARS = 25;
constexpr std::size_t CODE_GROUP = 5;

// Writes lowercase digits, high half first: 0xA7 becomes "a7". Signatures are compared as this
// text, so an uppercase one does not match.
std::string hexOf(const unsigned char* bytes, std::size_t size) {
    std::string out;
    out.reserve(size * 2);
    for (std::size_t i = 0; i < size; ++i) {
        out.push_back(HEX[bytes[i] >> 4]);
        out.push_back(HEX[bytes[i] & 0x0F]);
    }
    return out;
}

int hexDigit(char c) {
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

// An odd length is refused, since it would leave half a byte. Empty text gives an empty string,
// not nullopt.
std::optional<std::string> bytesOfHex(std::string_view hex) {
    if (hex.size() % 2 != 0)
        return std::nullopt;
    std::string out;
    for (std::size_t i = 0; i < hex.size(); i += 2) {
        const int high = hexDigit(hex[i]);
        const int low = hexDigit(hex[i + 1]);
        if (high < 0 || low < 0)
            return std::nullopt;
        out.push_back(static_cast<char>(high * 16 + low));
    }
    return out;
}

// Eighteen digits stay below 10^18, so the value always fits in 64 bits. Refusing a leading zero
// leaves each number a single spelling.
std::optional<std::int64_t> positiveNumber(std::string_view text) {
    if (text.empty() || text.size() > 18 || text[0] == '0')
        return std::nullopt;
    std::int64_t value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // from_chars stops at the first character it cannot use, so the end test is what refuses
    // "12a"; it does read a minus sign, which the last test turns away.
    if (error != std::errc() || end != text.data() + text.size() || value <= 0)
        return std::nullopt;
    return value;
}

// These are the exact bytes that get signed: uid 7, device 3 and expiry 1000 give "1.7.3.1000".
// Changing the format here means changing the parsing in check and ends the credentials already
// issued.
std::string payloadOf(std::int64_t uid, std::int64_t deviceId, std::int64_t expiresAt) {
    return "1." + std::to_string(uid) + "." + std::to_string(deviceId) + "." +
           std::to_string(expiresAt);
}

}  // namespace

SessionKeys::SessionKeys(std::string current, std::string previous)
    : _current(std::move(current)), _previous(std::move(previous)) {
    if (_current.size() < KEY_BYTES || (!_previous.empty() && _previous.size() < KEY_BYTES)) {
        throw std::runtime_error("session keys must be at least 32 bytes");
    }
}

std::string SessionKeys::randomKey() {
    std::string key(KEY_BYTES, '\0');
    if (RAND_bytes(reinterpret_cast<unsigned char*>(key.data()), static_cast<int>(key.size())) !=
        1) {
        throw std::runtime_error("no secure random bytes for a session key");
    }
    return key;
}

// Leaves out the "previous" line when there is no such key, because load refuses a name without a
// value.
std::string SessionKeys::fileText(const std::string& current, const std::string& previous) {
    auto hex = [](const std::string& key) {
        return hexOf(reinterpret_cast<const unsigned char*>(key.data()), key.size());
    };
    std::string text =
        "# quarzo-server session keys: \"current\" signs new credentials, \"previous\" is still\n"
        "# accepted. To rotate: move the current key to \"previous\", write a new current key,\n"
        "# restart the server.\n"
        "current " +
        hex(current) + "\n";
    if (!previous.empty()) {
        text += "previous " + hex(previous) + "\n";
    }
    return text;
}

SessionKeys SessionKeys::load(const std::string& path) {
    struct stat info {};
    if (::stat(path.c_str(), &info) != 0) {
        throw std::runtime_error("key file " + path + ": " + std::strerror(errno));
    }
    // A single permission bit for group or others is enough to refuse: 0640 leaves 040 here, while
    // 0600 leaves 0.
    if ((info.st_mode & (S_IRWXG | S_IRWXO)) != 0) {
        throw std::runtime_error("key file " + path +
                                 " is open to group or others; allow its owner only (chmod 600)");
    }
    std::ifstream in(path);
    if (!in) {
        throw std::runtime_error("key file " + path + ": cannot be read");
    }
    std::string current;
    std::string previous;
    std::string line;
    int number = 0;
    while (std::getline(in, line)) {
        ++number;
        // Cutting at '#' lets a comment follow a key on its line. Lines left blank are skipped but
        // still counted, so the number in an error matches the file.
        if (const std::size_t hash = line.find('#'); hash != std::string::npos) {
            line.erase(hash);
        }
        std::istringstream words(line);
        std::string name;
        std::string value;
        std::string extra;
        if (!(words >> name)) {
            continue;
        }
        // Exactly two words are accepted; a third makes the second read succeed and the line is
        // refused. When a name is repeated, its last line wins.
        const auto bytes = (words >> value) && !(words >> extra) ? bytesOfHex(value) : std::nullopt;
        if (!bytes || (name != "current" && name != "previous")) {
            // The line may hold key material: name the line, never its text.
            throw std::runtime_error("key file " + path + ": line " + std::to_string(number) +
                                     " is not \"current <hex>\" or \"previous <hex>\"");
        }
        (name == "current" ? current : previous) = *bytes;
    }
    if (current.empty()) {
        throw std::runtime_error("key file " + path + " holds no current key");
    }
    // The constructor tests the same lengths, but only here can the message name the file.
    if (current.size() < KEY_BYTES || (!previous.empty() && previous.size() < KEY_BYTES)) {
        throw std::runtime_error("key file " + path + ": a key is shorter than 32 bytes");
    }
    return SessionKeys(std::move(current), std::move(previous));
}

SessionKeys SessionKeys::loadOrCreate(const std::string& path, bool& created) {
    created = false;
    // O_EXCL joins the existence test and the creation in one step, so existing keys are never
    // overwritten. The mode is set at creation, so the file is at no moment open to others.
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (fd < 0) {
        if (errno != EEXIST) {
            throw std::runtime_error("key file " + path + ": " + std::strerror(errno));
        }
        return load(path);
    }
    const std::string text = fileText(randomKey());
    const bool written =
        ::write(fd, text.data(), text.size()) == static_cast<ssize_t>(text.size()) &&
        ::fsync(fd) == 0;
    ::close(fd);
    // An incomplete file must go, or the next start would find it present and try to load it
    // instead of creating a new one.
    if (!written) {
        ::unlink(path.c_str());
        throw std::runtime_error("key file " + path + ": cannot be written");
    }
    created = true;
    return load(path);
}

SessionCredentials::SessionCredentials(SessionKeys keys, std::int64_t lifetimeSeconds)
    : _keys(std::move(keys)), _lifetime(lifetimeSeconds) {}

// The fixed prefix keeps these signatures apart from other uses of the same key. The 32-byte
// result becomes 64 hex digits, the length check insists on.
std::string SessionCredentials::sign(const std::string& key, std::string_view payload) {
    static constexpr std::string_view DOMAIN = "quarzo-session\n";
    std::string message(DOMAIN);
    message.append(payload);
    unsigned char mac[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    if (!HMAC(EVP_sha256(), key.data(), static_cast<int>(key.size()),
              reinterpret_cast<const unsigned char*>(message.data()), message.size(), mac,
              &length)) {
        throw std::runtime_error("HMAC-SHA256 failed");
    }
    return hexOf(mac, length);
}

std::string SessionCredentials::issue(std::int64_t uid, std::int64_t deviceId,
                                      std::int64_t now) const {
    // With now 1000 and a lifetime of 3600 the expiry is 4600. The uid and device id must be
    // positive and at most 18 digits long, or check will refuse the result.
    const std::string payload = payloadOf(uid, deviceId, now + _lifetime);
    return payload + "." + sign(_keys.current(), payload);
}

// Tests the shape first, then the signature, and the expiry last. `claims` is written only once a
// key matches, so it is filled for Expired as well as Valid and left alone otherwise.
CredentialCheck SessionCredentials::check(std::string_view credential, std::int64_t now,
                                          SessionClaims& claims) const {
    if (credential.empty()) {
        return CredentialCheck::Missing;
    }
    // "1" "." uid "." device "." expiry "." 64 hex digits
    if (credential.size() > 128 || credential.substr(0, 2) != "1.") {
        return CredentialCheck::Refused;
    }
    const std::size_t macAt = credential.rfind('.');
    // For "1.abc" the last dot is the one after the version; without this test the payload would
    // be just "1" and substr(2) below would throw.
    if (macAt < 3) {
        return CredentialCheck::Refused;
    }
    const std::string_view payload = credential.substr(0, macAt);
    const std::string_view mac = credential.substr(macAt + 1);
    std::int64_t values[3] = {};
    std::string_view rest = payload.substr(2);
    // The first two numbers must be followed by a dot and the third must not: "7.3.1000" passes,
    // "7.3" fails on the second pass and "7.3.1000.5" on the third.
    for (int i = 0; i < 3; ++i) {
        const std::size_t dot = rest.find('.');
        const std::string_view part = rest.substr(0, dot);
        const auto number = positiveNumber(part);
        if (!number || (i < 2 && dot == std::string_view::npos) ||
            (i == 2 && dot != std::string_view::npos)) {
            return CredentialCheck::Refused;
        }
        values[i] = *number;
        rest = dot == std::string_view::npos ? std::string_view() : rest.substr(dot + 1);
    }
    // The comparison below reads 64 bytes from `mac`, so the length must be settled first.
    if (mac.size() != 64) {
        return CredentialCheck::Refused;
    }
    bool signedByKey = false;
    for (const std::string* key : {&_keys.current(), &_keys.previous()}) {
        // An empty previous key means none; signing with it would accept signatures that anyone
        // can compute.
        if (key->empty()) {
            continue;
        }
        const std::string expected = sign(*key, payload);
        // CRYPTO_memcmp takes the same time wherever the texts differ, so timing does not tell how
        // much of a guess was right.
        signedByKey |= CRYPTO_memcmp(expected.data(), mac.data(), expected.size()) == 0;
    }
    if (!signedByKey) {
        return CredentialCheck::Refused;
    }
    claims = {values[0], values[1], values[2]};
    // The expiry second itself already counts as expired.
    return claims.expiresAt <= now ? CredentialCheck::Expired : CredentialCheck::Valid;
}

std::string newRecoveryCode() {
    unsigned char bytes[CODE_CHARS];
    if (RAND_bytes(bytes, sizeof bytes) != 1) {
        throw std::runtime_error("no secure random bytes for a recovery code");
    }
    std::string code;
    for (std::size_t i = 0; i < CODE_CHARS; ++i) {
        if (i > 0 && i % CODE_GROUP == 0) {
            code.push_back('-');
        }
        // The low five bits pick one of 32 characters, and 256 divides evenly by 32, so each is
        // equally likely. Byte 0x4A gives index 10, 'A'.
        code.push_back(CODE_ALPHABET[bytes[i] & 0x1F]);
    }
    return code;
}

std::string normalizedRecoveryCode(std::string_view text) {
    std::string out;
    for (char c : text) {
        if (c == '-' || c == ' ') {
            continue;
        }
        if (c >= 'a' && c <= 'z') {
            c = static_cast<char>(c - 'a' + 'A');
        }
        if (c == 'O') {
            c = '0';
        } else if (c == 'I' || c == 'L') {
            c = '1';
        }
        // strchr also finds the terminating zero of the alphabet, so a zero character needs its
        // own test.
        if (std::strchr(CODE_ALPHABET, c) == nullptr || c == '\0') {
            return {};
        }
        out.push_back(c);
    }
    return out.size() == CODE_CHARS ? out : std::string();
}

// Expects the output of normalizedRecoveryCode and does not normalize by itself: the same code
// with its dashes left in gives another digest.
std::string recoveryCodeDigest(std::string_view normalizedCode) {
    const std::string message = std::string("quarzo-recovery\n").append(normalizedCode);
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    if (EVP_Digest(message.data(), message.size(), digest, &length, EVP_sha256(), nullptr) != 1) {
        throw std::runtime_error("recoveryCodeDigest: EVP_Digest failed");
    }
    return hexOf(digest, length);
}

}  // namespace quarzo
