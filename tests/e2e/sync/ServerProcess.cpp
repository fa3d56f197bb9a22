/*
 * Runs a server binary as a child process, with pid_ as the state its methods share. start() forks
 * and execs, then polls the log for a new readiness line; stop() and kill() signal the child and
 * reap it, after which start() may run again.
 */
#include "ServerProcess.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <sstream>
#include <thread>
#include <vector>

namespace quarzo::e2e {

namespace {

int listeningLines(const std::string& logPath) {
    std::ifstream in(logPath);
    std::string line;
    int count = 0;
    while (std::getline(in, line))
        count += line.find("listening on") != std::string::npos ? 1 : 0;
    return count;
}

}  // namespace

bool ServerProcess::start() {
    // Counted before the fork because the log is appended to and keeps lines of earlier runs.
    // After one earlier run this is 1, so only a second line ends the wait.
    const int before = listeningLines(logPath_);
    const std::string port = std::to_string(port_);
    std::vector<std::string> args = {binary_,     "--port",       port,    "--bind",
                                     "127.0.0.1", "--db",         dbPath_, "--rate-limit",
                                     "100000",    "--rate-burst", "100000"};
    pid_ = fork();
    if (pid_ == 0) {
        const int log = ::open(logPath_.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0644);
        dup2(log, STDERR_FILENO);
        dup2(log, STDOUT_FILENO);
        std::vector<char*> argv;
        for (auto& a : args)
            argv.push_back(a.data());
        argv.push_back(nullptr);
        execv(binary_.c_str(), argv.data());
        // Reached only if execv fails; _exit skips the atexit handlers and stdio buffers copied
        // from the parent.
        _exit(127);
    }
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (std::chrono::steady_clock::now() < deadline) {
        if (listeningLines(logPath_) > before)
            return true;
        int status = 0;
        // The child has exited and is now reaped, so its pid must not be signalled later.
        if (waitpid(pid_, &status, WNOHANG) == pid_) {
            pid_ = -1;
            return false;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    // On a timeout pid_ stays set, so stop() can still end the child.
    return false;
}

void ServerProcess::stop() {
    if (pid_ <= 0)
        return;
    ::kill(pid_, SIGTERM);
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    int status = 0;
    while (waitpid(pid_, &status, WNOHANG) == 0) {
        if (std::chrono::steady_clock::now() > deadline) {
            ::kill(pid_, SIGKILL);
            waitpid(pid_, &status, 0);
            break;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    pid_ = -1;
}

void ServerProcess::kill() {
    if (pid_ <= 0)
        return;
    ::kill(pid_, SIGKILL);
    int status = 0;
    waitpid(pid_, &status, 0);
    pid_ = -1;
}

}  // namespace quarzo::e2e
