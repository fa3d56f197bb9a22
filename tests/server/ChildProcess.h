#pragma once

#include <sys/types.h>

#include <chrono>
#include <cstddef>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace quarzo::test {

// A program run as a child process with its stdout and stderr in one pipe and its stdin in
// another; killed on destruction if it still runs. Every wait has a time limit.
class ChildProcess {
  public:
    // fileLimit: the child's soft and hard limit on open files, set before it starts.
    ChildProcess(const std::string& binary, const std::vector<std::string>& arguments,
                 std::optional<std::size_t> fileLimit = std::nullopt);
    ~ChildProcess();
    ChildProcess(const ChildProcess&) = delete;
    ChildProcess& operator=(const ChildProcess&) = delete;

    bool started() const { return _pid > 0; }
    pid_t pid() const { return _pid; }

    // The next line of output without its newline; empty when none comes within `timeout`.
    std::optional<std::string> readLine(std::chrono::milliseconds timeout);
    // Reads lines until one starts with `prefix` (returned whole); the others are kept in
    // output().
    std::optional<std::string> lineStartingWith(const std::string& prefix,
                                                std::chrono::milliseconds timeout);
    const std::string& output() const { return _seen; }

    void writeLine(const std::string& line);
    void closeInput();
    // The exit status; -1 (and the child killed) when it has not exited within `timeout`.
    int wait(std::chrono::milliseconds timeout);
    // CPU time the child has used, user and system, from /proc.
    double cpuSeconds() const;
    // Files the child has open, from /proc.
    std::size_t openFiles() const;

  private:
    pid_t _pid = -1;
    int _output = -1;
    int _input = -1;
    std::string _pending;
    std::string _seen;
    bool _exited = false;
};

// "word key=value key=value": the values by key.
std::map<std::string, std::string> fieldsOf(const std::string& line);
int intField(const std::map<std::string, std::string>& fields, const std::string& key);

// Raises this process's soft limit on open files towards `wanted`; returns the limit now.
std::size_t raiseOwnFileLimit(std::size_t wanted);

}  // namespace quarzo::test
