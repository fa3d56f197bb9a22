/*
 * Sends each log line to stderr, to the open log file and to a capture callback. write and
 * writeFault both go through writeLine, where the console setting filters stderr alone; the file
 * and the capture get every line. The settings share one LogState, built on first use, so logging
 * already works during static initialisation.
 */
#include "engine/core/Log.h"

#include <cctype>
#include <cstdio>
#include <memory>
#include <string>

namespace engine {
namespace {

struct FileCloser {
    void operator()(std::FILE* file) const { std::fclose(file); }
};

struct LogState {
    std::unique_ptr<std::FILE, FileCloser> file;
    Log::Console console = Log::Console::Everything;
    Log::Capture capture;
};

// True when a word of `line` starts with `stem` (lower case; `lower` is the line in lower case):
// at the start, after a non-letter, or as a capitalised part of a name ("Web Error:", "failed",
// "HandleRewardedAdFailedToShow" count; "fairly" does not).
bool hasWordStartingWith(std::string_view line, const std::string& lower, std::string_view stem) {
    // Tries each occurrence, as an early one may sit inside a word: in "terror: error" the match
    // at 1 follows a letter and is skipped, the one at 8 follows a space and counts. Capitals are
    // looked up in `line`, since `lower` has lost them; both share the same indexes.
    for (size_t at = lower.find(stem); at != std::string::npos; at = lower.find(stem, at + 1)) {
        if (at == 0 || !std::isalpha(static_cast<unsigned char>(line[at - 1])) ||
            std::isupper(static_cast<unsigned char>(line[at])))
            return true;
    }
    return false;
}

LogState& state() {
    static LogState s;
    return s;
}

}  // namespace

namespace {
void writeLine(std::string_view line, bool fault) {
    LogState& s = state();
    if (s.console == Log::Console::Everything ||
        (s.console == Log::Console::Faults && (fault || Log::isFault(line)))) {
        std::fwrite(line.data(), 1, line.size(), stderr);
        std::fputc('\n', stderr);
    }
    if (s.file) {
        std::fwrite(line.data(), 1, line.size(), s.file.get());
        std::fputc('\n', s.file.get());
        // Flushed per line, so lines already written are not left in the stdio buffer if the
        // process dies.
        std::fflush(s.file.get());
    }
    if (s.capture)
        s.capture(line);
}
}  // namespace

void Log::write(std::string_view line) {
    writeLine(line, false);
}

void Log::writeFault(std::string_view line) {
    writeLine(line, true);
}

void Log::openFile(const std::string& path) {
    // Mode "a" keeps the file's earlier content. A failed open leaves no file set, so the message
    // below reaches just the console and the capture; its word "cannot" makes it a fault line,
    // which the Faults setting lets through.
    state().file.reset(std::fopen(path.c_str(), "a"));
    if (!state().file)
        write("Log.openFile cannot open " + path);
}

void Log::closeFile() {
    state().file.reset();
}

void Log::setStderr(bool enabled) {
    state().console = enabled ? Console::Everything : Console::Nothing;
}

void Log::setConsole(Console console) {
    state().console = console;
}

bool Log::isFault(std::string_view line) {
    std::string lower(line);
    for (char& c : lower)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    for (std::string_view stem : {"error", "fail", "refus", "cannot", "warning", "unable"})
        if (hasWordStartingWith(line, lower, stem))
            return true;
    return false;
}

Log::Capture Log::setCapture(Capture capture) {
    Capture previous = std::move(state().capture);
    state().capture = std::move(capture);
    return previous;
}

}  // namespace engine
