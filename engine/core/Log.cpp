#include "engine/core/Log.h"

#include <cstdio>
#include <memory>

namespace engine {
namespace {

struct FileCloser {
    void operator()(std::FILE* file) const { std::fclose(file); }
};

struct LogState {
    std::unique_ptr<std::FILE, FileCloser> file;
    bool toStderr = true;
    Log::Capture capture;
};

LogState& state() {
    static LogState s;
    return s;
}

}  // namespace

void Log::write(std::string_view line) {
    LogState& s = state();
    if (s.toStderr) {
        std::fwrite(line.data(), 1, line.size(), stderr);
        std::fputc('\n', stderr);
    }
    if (s.file) {
        std::fwrite(line.data(), 1, line.size(), s.file.get());
        std::fputc('\n', s.file.get());
        std::fflush(s.file.get());
    }
    if (s.capture)
        s.capture(line);
}

void Log::openFile(const std::string& path) {
    state().file.reset(std::fopen(path.c_str(), "a"));
    if (!state().file)
        write("Log.openFile cannot open " + path);
}

void Log::closeFile() {
    state().file.reset();
}

void Log::setStderr(bool enabled) {
    state().toStderr = enabled;
}

Log::Capture Log::setCapture(Capture capture) {
    Capture previous = std::move(state().capture);
    state().capture = std::move(capture);
    return previous;
}

}  // namespace engine
