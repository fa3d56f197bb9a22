#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace quarzo {

// The keys that sign session credentials: "current" signs new ones, "previous" (optional) is
// still accepted, so a key rotates without logging anyone out. Read from a key file of lines
// "current <hex>" and "previous <hex>" (32 bytes or more each; '#' starts a comment).
class SessionKeys {
  public:
    static constexpr std::size_t KEY_BYTES = 32;

    // Throws std::runtime_error naming the file (never a key) when it cannot be used: missing,
    // readable by group or others, without a current key, or with a key too short.
    static SessionKeys load(const std::string& path);
    // Loads `path`, or when it does not exist writes a fresh random current key there, readable
    // by its owner only (0600); `created` tells which.
    static SessionKeys loadOrCreate(const std::string& path, bool& created);
    // A key file's text holding `current` (and `previous` when not empty), as raw bytes.
    static std::string fileText(const std::string& current, const std::string& previous = {});
    // Fresh bytes from the system's secure random source.
    static std::string randomKey();

    SessionKeys(std::string current, std::string previous);
    const std::string& current() const { return _current; }
    const std::string& previous() const { return _previous; }

  private:
    std::string _current;
    std::string _previous;  // empty: none
};

// What a valid credential says.
struct SessionClaims {
    std::int64_t uid = 0;
    std::int64_t deviceId = 0;
    std::int64_t expiresAt = 0;  // Unix seconds
};

enum class CredentialCheck {
    Missing,  // no credential was sent
    Valid,
    Refused,  // not well-formed, or signed by no key this server holds
    Expired,
};

// Issues and checks session credentials: "1.<uid>.<device id>.<expiry>.<HMAC-SHA256 hex>", the
// signature over the four values under the current key. The text is a secret: it is never
// logged or stored. Safe to call from many threads at once.
class SessionCredentials {
  public:
    SessionCredentials(SessionKeys keys, std::int64_t lifetimeSeconds);

    std::string issue(std::int64_t uid, std::int64_t deviceId, std::int64_t now) const;
    CredentialCheck check(std::string_view credential, std::int64_t now,
                          SessionClaims& claims) const;
    std::int64_t lifetimeSeconds() const { return _lifetime; }

  private:
    static std::string sign(const std::string& key, std::string_view payload);

    SessionKeys _keys;
    std::int64_t _lifetime;
};

// A one-time account recovery code: 25 characters of Crockford base32 (125 random bits) in five
// groups of five, and the digest the server keeps instead of it.
std::string newRecoveryCode();
// Upper-cased, without separators and blanks, 'O' read as '0', 'I' and 'L' as '1'; empty when
// the text cannot be a code.
std::string normalizedRecoveryCode(std::string_view text);
// SHA-256 hex of the normalized code, under a prefix of its own.
std::string recoveryCodeDigest(std::string_view normalizedCode);

}  // namespace quarzo
