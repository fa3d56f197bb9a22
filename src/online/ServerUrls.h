#pragma once
#include <cstdint>
#include <string>
#include <string_view>

#include "common/DateTime.h"

namespace quarzo {

struct DataBookingItem;
struct DataLevelTry;

// The game server's URLs: the base URL, the endpoint path and a query whose first key is
// "uid", every value percent-encoded (numbers in decimal, date-times "yyyy-MM-dd HH:mm:ss").
class ServerUrls {
  public:
    // The configured base URL (ZavGameConfig.homeUrl), without a trailing slash.
    static std::string homeUrl();

    // Appends "?uid=..." and then "&key=value" pairs to base + path.
    class Query {
      public:
        Query(std::string_view base, std::string_view path, std::int64_t uid);
        Query& add(std::string_view key, std::string_view value);
        Query& add(std::string_view key, const std::string& value) {
            return add(key, std::string_view(value));
        }
        Query& add(std::string_view key, const char* value) {
            return add(key, std::string_view(value));
        }
        Query& add(std::string_view key, std::int64_t value);
        Query& add(std::string_view key, int value) { return add(key, std::int64_t{value}); }
        Query& add(std::string_view key, const DateTime& value);
        const std::string& str() const { return url_; }

      private:
        std::string url_;
    };

    static std::string login(std::int64_t uid, const std::string& ver, const std::string& did,
                             const std::string& model, int width, int height);
    static std::string queryUser(std::int64_t uid);
    static std::string snapshot(std::int64_t uid);
    static std::string booking(std::int64_t uid);
    static std::string time(std::int64_t uid);
    static std::string reportLevel(std::int64_t uid, const DataLevelTry& row);
    // The row's own uid goes first.
    static std::string reportBooking(const DataBookingItem& row);
    static std::string queryRank(std::int64_t uid, const std::string& ver, int level, int day);
    static std::string recoveryCode(std::int64_t uid);
    static std::string recover(std::int64_t uid, const std::string& code, const std::string& ver,
                               const std::string& did, const std::string& model, int width,
                               int height);

    // The URL with the session credential as its last key "tok", for a write; unchanged while
    // the client holds none (a server without credentials takes the write as before).
    static std::string withCredential(std::string url);

    // The URL as log lines show it: the values of "did" (the device's proof of its uid), "tok"
    // (the session credential) and "code" (a recovery code) are replaced by "***", so the log
    // never holds them.
    static std::string forLog(std::string_view url);
};

}  // namespace quarzo
