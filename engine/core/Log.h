#pragma once
#include <fmt/format.h>

#include <functional>
#include <string>
#include <string_view>

namespace engine {

// Plain-text log: one line per call, no levels. Lines go to stderr and, once a file is opened,
// to the log file; tests can capture them. The console may take only the fault lines, so a
// player's terminal is not flooded while the file keeps everything.
class Log {
  public:
    using Capture = std::function<void(std::string_view line)>;
    enum class Console { Everything, Faults, Nothing };

    static void write(std::string_view line);
    // A line the console shows whatever its words (the one-line reason a run failed).
    static void writeFault(std::string_view line);
    static void openFile(const std::string& path);
    static void closeFile();
    static void setStderr(bool enabled);
    static void setConsole(Console console);
    // A line that reports a fault: one that speaks of an error, a failure, a refusal, a warning
    // or something that cannot be done ("Web Error: ...", "... failed", "refused", "cannot").
    static bool isFault(std::string_view line);
    // Installs a capture that sees every line; returns the previous one.
    static Capture setCapture(Capture capture);
};

inline void log(std::string_view line) {
    Log::write(line);
}

template <typename... Args>
void logf(fmt::format_string<Args...> format, Args&&... args) {
    Log::write(fmt::format(format, std::forward<Args>(args)...));
}

template <typename... Args>
void logFault(fmt::format_string<Args...> format, Args&&... args) {
    Log::writeFault(fmt::format(format, std::forward<Args>(args)...));
}

}  // namespace engine
