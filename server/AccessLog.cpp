/*
 * Adds the newline before taking the lock, so a single fwrite under the shared mutex writes
 * everything.
 */
#include "AccessLog.h"

#include <cstdio>
#include <mutex>
#include <string>

namespace quarzo {

void logLine(std::string_view line) {
    static std::mutex mutex;
    std::string text(line);
    text.push_back('\n');
    std::lock_guard<std::mutex> lock(mutex);
    std::fwrite(text.data(), 1, text.size(), stderr);
}

}  // namespace quarzo
