#include "FileLimit.h"

#include <fcntl.h>
#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>

namespace quarzo {
namespace {

// A SQLite connection in WAL mode holds three files (database, log, shared memory), a
// PostgreSQL connection one socket; the rest covers the listener, stdio, the transport's
// FileReserve and the odd file.
constexpr std::size_t FILES_PER_THREAD = 4;
constexpr std::size_t FILES_OF_OUR_OWN = 64;
// However low the limit, a few clients can still be served.
constexpr std::size_t AT_LEAST = 8;

std::size_t softLimit() {
    rlimit limit{};
    if (getrlimit(RLIMIT_NOFILE, &limit) != 0 || limit.rlim_cur == RLIM_INFINITY) {
        return 1 << 20;
    }
    return static_cast<std::size_t>(limit.rlim_cur);
}

}  // namespace

std::size_t raiseFileLimit() {
    rlimit limit{};
    if (getrlimit(RLIMIT_NOFILE, &limit) == 0 && limit.rlim_cur < limit.rlim_max) {
        limit.rlim_cur = limit.rlim_max;
        setrlimit(RLIMIT_NOFILE, &limit);
    }
    return softLimit();
}

std::size_t fileLimit() {
    return softLimit();
}

std::size_t connectionsTheFileLimitAllows(int threads) {
    const std::size_t reserved =
        FILES_OF_OUR_OWN + FILES_PER_THREAD * static_cast<std::size_t>(std::max(threads, 1));
    const std::size_t limit = softLimit();
    return limit > reserved + AT_LEAST ? limit - reserved : AT_LEAST;
}

FileReserve::FileReserve(std::size_t count) : _count(count) {
    take();
}

FileReserve::~FileReserve() {
    release();
}

void FileReserve::release() {
    for (const int file : _files) {
        ::close(file);
    }
    _files.clear();
}

bool FileReserve::take(std::size_t spare) {
    if (held()) {
        return true;
    }
    while (_files.size() < _count + spare) {
        const int file = ::open("/dev/null", O_RDONLY | O_CLOEXEC);
        if (file < 0) {
            release();
            return false;
        }
        _files.push_back(file);
    }
    while (_files.size() > _count) {
        ::close(_files.back());
        _files.pop_back();
    }
    return held();
}

}  // namespace quarzo
