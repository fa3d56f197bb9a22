/*
 * Serves HTTP to tests from a background thread and records what it received. The constructor
 * binds the port before it starts the thread, so the port is known at once; run() then polls,
 * accepts, reads, asks the script and writes in a single loop. A Connection goes from gathering
 * input, to an Action with a due time, to sending output, to done, when it is dropped and its
 * socket closed. The script and the request list are shared between threads under mutex_, while
 * the connections belong to run() alone.
 */
#include "ScriptedHttpServer.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <memory>
#include <stdexcept>

namespace testing_http {

namespace {

using Clock = std::chrono::steady_clock;

// Binding to port 0 lets the kernel pick a free port, which getsockname then reads back into
// `port`. The caller owns the returned descriptor.
int listenOnLoopback(int& port) {
    const int fd = socket(AF_INET, SOCK_STREAM, 0);
    if (fd < 0)
        throw std::runtime_error("socket failed");
    const int yes = 1;
    setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    address.sin_port = 0;
    if (bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
        listen(fd, 64) != 0) {
        ::close(fd);
        throw std::runtime_error("bind/listen failed");
    }
    socklen_t length = sizeof address;
    getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length);
    port = ntohs(address.sin_port);
    // run() accepts until accept fails, so a blocking listener would stall the loop once its queue
    // is empty.
    fcntl(fd, F_SETFL, O_NONBLOCK);
    return fd;
}

struct Connection {
    int fd = -1;
    std::string input;
    bool answered = false;  // the script has been asked
    Action action;
    Clock::time_point due;
    // Stays empty until a reply is due. A built reply has at least its status line, so empty also
    // means "not built yet".
    std::string output;
    std::size_t sent = 0;
    bool done = false;
    // Dropping a connection is what hangs up on the client. run() keeps connections behind
    // unique_ptr, so a growing list moves pointers and never copies an fd that two destructors
    // would close.
    ~Connection() {
        if (fd >= 0)
            ::close(fd);
    }
};

const char* reasonOf(int status) {
    switch (status) {
        case 200:
            return "OK";
        case 400:
            return "Bad Request";
        case 404:
            return "Not Found";
        case 500:
            return "Internal Server Error";
        case 502:
            return "Bad Gateway";
        default:
            return "Status";
    }
}

// A complete request in `input`: headers and a Content-Length body.
bool parseRequest(const std::string& input, Request& request) {
    // Until the blank line after the headers has arrived the answer is false, and the caller tries
    // again with more input.
    const auto headerEnd = input.find("\r\n\r\n");
    if (headerEnd == std::string::npos)
        return false;
    std::size_t contentLength = 0;
    const std::string head = input.substr(0, headerEnd);
    std::size_t lineStart = head.find("\r\n");
    const std::string firstLine = head.substr(0, lineStart);
    // lineStart stands on the CRLF before a header line, so the text begins two characters later.
    // The last line has no CRLF after it and runs to the end of head.
    while (lineStart != std::string::npos && lineStart < head.size()) {
        const std::size_t next = head.find("\r\n", lineStart + 2);
        std::string line = head.substr(
            lineStart + 2, next == std::string::npos ? std::string::npos : next - lineStart - 2);
        // Only the name, up to the colon, is lowered, so Content-Length matches however the client
        // spells it.
        for (auto& c : line)
            if (c == ':')
                break;
            else
                c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        // 15 is the length of "content-length:", and strtoul skips the blank after it. Without
        // this header the length stays 0.
        if (line.rfind("content-length:", 0) == 0)
            contentLength = std::strtoul(line.c_str() + 15, nullptr, 10);
        lineStart = next;
    }
    // With headers ending at 40 and a body of 10 bytes, 54 are needed: 40, the 4 of the blank
    // line, and 10.
    if (input.size() < headerEnd + 4 + contentLength)
        return false;
    const auto space1 = firstLine.find(' ');
    const auto space2 = firstLine.find(' ', space1 + 1);
    // In "GET /a?b=1 HTTP/1.1" the spaces are at 3 and 10, which gives method GET, target /a?b=1
    // and path /a. Without a '?' the path is the whole target.
    request.method = firstLine.substr(0, space1);
    request.target = firstLine.substr(space1 + 1, space2 - space1 - 1);
    request.path = request.target.substr(0, request.target.find('?'));
    request.body = input.substr(headerEnd + 4, contentLength);
    return true;
}

}  // namespace

int unusedPort() {
    int port = 0;
    const int fd = listenOnLoopback(port);
    ::close(fd);
    return port;
}

ScriptedHttpServer::ScriptedHttpServer(Script script) : script_(std::move(script)) {
    listenFd_ = listenOnLoopback(port_);
    // Started last, because run() uses listenFd_ from its first step.
    thread_ = std::thread([this] { run(); });
}

ScriptedHttpServer::~ScriptedHttpServer() {
    // run() sees the flag at its next turn. The listening socket may be closed only after the
    // join, since the loop still polls it until then.
    stop_ = true;
    thread_.join();
    ::close(listenFd_);
}

std::string ScriptedHttpServer::baseUrl() const {
    return "http://127.0.0.1:" + std::to_string(port_);
}

void ScriptedHttpServer::setScript(Script script) {
    // A request already answered keeps its Action; the new script serves the ones parsed later.
    std::lock_guard lock(mutex_);
    script_ = std::move(script);
}

std::vector<Request> ScriptedHttpServer::requests() const {
    std::lock_guard lock(mutex_);
    return requests_;
}

std::vector<Request> ScriptedHttpServer::requestsTo(const std::string& path) const {
    std::vector<Request> out;
    // requests() returns a copy made under the lock, so the filtering itself needs none.
    for (const Request& r : requests())
        if (r.path == path)
            out.push_back(r);
    return out;
}

void ScriptedHttpServer::run() {
    std::vector<std::unique_ptr<Connection>> connections;
    while (!stop_) {
        std::vector<pollfd> fds{{listenFd_, POLLIN, 0}};
        // POLLOUT is asked for only while there is output: an idle socket is nearly always
        // writable, and poll would return at once every time.
        for (auto& c : connections)
            fds.push_back(
                {c->fd, static_cast<short>(POLLIN | (c->output.empty() ? 0 : POLLOUT)), 0});
        // The 5 ms limit wakes the loop for delayed replies and for stop_, which no socket event
        // announces. The returned events are not read; every socket is simply tried.
        poll(fds.data(), fds.size(), 5);
        for (;;) {
            const int fd = accept(listenFd_, nullptr, nullptr);
            if (fd < 0)
                break;
            fcntl(fd, F_SETFL, O_NONBLOCK);
            auto c = std::make_unique<Connection>();
            c->fd = fd;
            connections.push_back(std::move(c));
        }
        const auto now = Clock::now();
        for (auto& c : connections) {
            char buffer[4096];
            for (;;) {
                const ssize_t n = recv(c->fd, buffer, sizeof buffer, 0);
                if (n > 0) {
                    c->input.append(buffer, static_cast<std::size_t>(n));
                    continue;
                }
                if (n == 0)
                    c->done = true;  // the client went away
                break;
            }
            Request request;
            // `answered` limits a connection to one request, in line with the "Connection: close"
            // in the reply.
            if (!c->answered && parseRequest(c->input, request)) {
                c->answered = true;
                // The lock spans the record and the script call, so a request is listed before its
                // reply goes out. A script must not call requests() or setScript() on this server,
                // as the mutex is not recursive.
                std::lock_guard lock(mutex_);
                requests_.push_back(request);
                c->action = script_ ? script_(request) : Action::reply("");
                c->due = now + std::chrono::milliseconds(c->action.delayMs);
            }
            // Hang matches neither branch: the output stays empty and the connection is held until
            // the client closes or the server stops.
            if (c->answered && c->output.empty() && now >= c->due) {
                if (c->action.kind == Action::Kind::Close)
                    c->done = true;
                else if (c->action.kind == Action::Kind::Reply)
                    c->output = "HTTP/1.1 " + std::to_string(c->action.status) + " " +
                                reasonOf(c->action.status) +
                                "\r\nContent-Type: text/plain\r\nContent-Length: " +
                                std::to_string(c->action.body.size()) +
                                "\r\nConnection: close\r\n\r\n" + c->action.body;
            }
            while (!c->done && c->sent < c->output.size()) {
                // send may take only part of the reply, and `sent` keeps the place for the next
                // turn. MSG_NOSIGNAL turns a write to a closed peer into an error instead of a
                // SIGPIPE that would end the test process.
                const ssize_t n = send(c->fd, c->output.data() + c->sent,
                                       c->output.size() - c->sent, MSG_NOSIGNAL);
                if (n <= 0)
                    break;
                c->sent += static_cast<std::size_t>(n);
                if (c->sent == c->output.size())
                    c->done = true;
            }
        }
        // Done connections are only marked above, since erasing inside the range-for would
        // invalidate it.
        std::erase_if(connections, [](const auto& c) { return c->done; });
    }
}

}  // namespace testing_http
