/*
 * Starts a program with pipes on its standard streams, then reads, feeds, waits for and measures
 * it from the parent. Output passes through readLine, which keeps unread text in _pending and adds
 * each line it hands out to _seen; lineStartingWith and wait both build on it. The free functions
 * parse key=value lines and raise this process's own descriptor limit.
 */
#include "ChildProcess.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace quarzo::test {

ChildProcess::ChildProcess(const std::string& binary, const std::vector<std::string>& arguments,
                           std::optional<std::size_t> fileLimit) {
    int out[2];
    int in[2];
    // With O_CLOEXEC these descriptors vanish at exec, while the dup2 copies stay open. A stray
    // copy of in[1] in a child would keep its stdin from ever reaching end of file.
    if (pipe2(out, O_CLOEXEC) != 0 || pipe2(in, O_CLOEXEC) != 0) {
        return;
    }
    std::vector<std::string> copies = arguments;
    copies.insert(copies.begin(), binary);
    std::vector<char*> argv;
    // Pointers are taken only once copies is complete, as an insert could move the strings.
    for (auto& argument : copies) {
        argv.push_back(argument.data());
    }
    argv.push_back(nullptr);
    _pid = fork();
    if (_pid == 0) {
        dup2(out[1], STDOUT_FILENO);
        dup2(out[1], STDERR_FILENO);
        dup2(in[0], STDIN_FILENO);
        // Set between fork and exec, the limit binds the child and not the test process.
        if (fileLimit) {
            const rlimit limit{static_cast<rlim_t>(*fileLimit), static_cast<rlim_t>(*fileLimit)};
            setrlimit(RLIMIT_NOFILE, &limit);
        }
        execv(binary.c_str(), argv.data());
        // _exit skips the exit handlers and stdio buffers inherited from the parent; wait() then
        // reports 127.
        _exit(127);
    }
    // While the parent held out[1] open, reading out[0] could never report end of file.
    close(out[1]);
    close(in[0]);
    _output = out[0];
    _input = in[1];
}

ChildProcess::~ChildProcess() {
    closeInput();
    // A pid already reaped may belong to another process, so _exited guards the kill.
    if (_pid > 0 && !_exited) {
        kill(_pid, SIGKILL);
        waitpid(_pid, nullptr, 0);
    }
    if (_output >= 0) {
        close(_output);
    }
}

// Buffered text is searched before the deadline is checked, so a zero timeout still returns a line
// already in _pending. Timeout, end of file and error all give nullopt, and an unfinished line
// stays in _pending.
std::optional<std::string> ChildProcess::readLine(std::chrono::milliseconds timeout) {
    const auto giveUp = std::chrono::steady_clock::now() + timeout;
    for (;;) {
        const std::size_t end = _pending.find('\n');
        if (end != std::string::npos) {
            std::string line = _pending.substr(0, end);
            _pending.erase(0, end + 1);
            _seen += line + "\n";
            return line;
        }
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
            giveUp - std::chrono::steady_clock::now());
        if (left.count() <= 0 || _output < 0) {
            return std::nullopt;
        }
        pollfd ready{_output, POLLIN, 0};
        if (poll(&ready, 1, static_cast<int>(left.count())) <= 0) {
            return std::nullopt;
        }
        char buffer[4096];
        const ssize_t n = read(_output, buffer, sizeof buffer);
        if (n <= 0) {
            return std::nullopt;
        }
        _pending.append(buffer, static_cast<std::size_t>(n));
    }
}

// Lines that don't match are consumed, though _seen keeps them. One deadline covers the whole
// search.
std::optional<std::string> ChildProcess::lineStartingWith(const std::string& prefix,
                                                          std::chrono::milliseconds timeout) {
    const auto giveUp = std::chrono::steady_clock::now() + timeout;
    for (;;) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
            giveUp - std::chrono::steady_clock::now());
        auto line = readLine(std::max(left, std::chrono::milliseconds(0)));
        if (!line) {
            return std::nullopt;
        }
        if (line->rfind(prefix, 0) == 0) {
            return line;
        }
    }
}

void ChildProcess::writeLine(const std::string& line) {
    if (_input >= 0) {
        const std::string text = line + "\n";
        [[maybe_unused]] const ssize_t written = write(_input, text.data(), text.size());
    }
}

void ChildProcess::closeInput() {
    if (_input >= 0) {
        close(_input);
        _input = -1;
    }
}

// Returns the exit code, or 128 plus the signal number: SIGKILL (9) gives 137. -1 means no process
// was started or the time ran out, in which case the child is killed and reaped.
int ChildProcess::wait(std::chrono::milliseconds timeout) {
    if (_pid <= 0) {
        return -1;
    }
    const auto giveUp = std::chrono::steady_clock::now() + timeout;
    while (std::chrono::steady_clock::now() < giveUp) {
        int status = 0;
        if (waitpid(_pid, &status, WNOHANG) == _pid) {
            _exited = true;
            // What it wrote last is still in the pipe; output() should hold it too.
            while (readLine(std::chrono::milliseconds(100))) {
            }
            return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
        }
        // Drains the pipe meanwhile, so a chatty child never blocks on a full pipe.
        readLine(std::chrono::milliseconds(10));
    }
    kill(_pid, SIGKILL);
    waitpid(_pid, nullptr, 0);
    _exited = true;
    return -1;
}

double ChildProcess::cpuSeconds() const {
    std::ifstream stat("/proc/" + std::to_string(_pid) + "/stat");
    std::string text((std::istreambuf_iterator<char>(stat)), std::istreambuf_iterator<char>());
    // Fields after the command name, which is in parentheses and may hold spaces.
    const std::size_t close = text.rfind(')');
    if (close == std::string::npos) {
        return 0;
    }
    // Skipping ") " makes the first word field 3, hence the starting index. With 100 ticks a
    // second, utime 150 and stime 50 give 2.0 seconds.
    std::istringstream fields(text.substr(close + 2));
    std::string field;
    double ticks = 0;
    for (int index = 3; fields >> field; ++index) {
        if (index == 14 || index == 15) {  // utime, stime
            ticks += std::atof(field.c_str());
        }
    }
    return ticks / static_cast<double>(sysconf(_SC_CLK_TCK));
}

std::size_t ChildProcess::openFiles() const {
    std::error_code error;
    std::size_t count = 0;
    // The error_code overloads end the loop instead of throwing, for instance when the process is
    // gone.
    for (std::filesystem::directory_iterator it("/proc/" + std::to_string(_pid) + "/fd", error),
         end;
         !error && it != end; it.increment(error)) {
        ++count;
    }
    return count;
}

// Splits each word at its first '=': "x a=b=c" gives only a with "b=c". A repeated key keeps its
// last value.
std::map<std::string, std::string> fieldsOf(const std::string& line) {
    std::map<std::string, std::string> fields;
    std::istringstream words(line);
    std::string word;
    while (words >> word) {
        const std::size_t equals = word.find('=');
        if (equals != std::string::npos) {
            fields[word.substr(0, equals)] = word.substr(equals + 1);
        }
    }
    return fields;
}

// -1 marks a missing key; a value that doesn't start with a number reads as 0.
int intField(const std::map<std::string, std::string>& fields, const std::string& key) {
    const auto it = fields.find(key);
    return it == fields.end() ? -1 : std::atoi(it->second.c_str());
}

// Raises the soft limit at most to the hard one and never lowers it. Wanting 10000 with soft 1024
// and hard 4096 gives 4096, so callers must use the returned value.
std::size_t raiseOwnFileLimit(std::size_t wanted) {
    rlimit limit{};
    getrlimit(RLIMIT_NOFILE, &limit);
    if (limit.rlim_cur < wanted) {
        limit.rlim_cur = std::min<rlim_t>(limit.rlim_max, static_cast<rlim_t>(wanted));
        setrlimit(RLIMIT_NOFILE, &limit);
        getrlimit(RLIMIT_NOFILE, &limit);
    }
    return static_cast<std::size_t>(limit.rlim_cur);
}

}  // namespace quarzo::test
