// The upper bound for the load benchmark: the same HTTP library, with the same thread pool and
// socket settings as quarzo-server, answering one fixed text.
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <string>

#include <httplib.h>

int main(int argc, char** argv) {
    const int port = argc > 1 ? std::atoi(argv[1]) : 18090;
    const int threads = argc > 2 ? std::atoi(argv[2]) : 16;
    httplib::Server server;
    server.new_task_queue = [threads] { return new httplib::ThreadPool(threads); };
    server.set_tcp_nodelay(true);
    server.set_keep_alive_timeout(5);
    server.set_keep_alive_max_count(1000);
    server.set_default_headers({{"Access-Control-Allow-Origin", "*"}});
    const std::string body = R"({"ret":0,"time":"2024-03-05 10:20:30"})";
    server.set_pre_routing_handler([&body](const httplib::Request&, httplib::Response& response) {
        response.set_content(body, "application/json");
        return httplib::Server::HandlerResponse::Handled;
    });
    if (!server.bind_to_port("127.0.0.1", port)) {
        std::fprintf(stderr, "fixed-text server: cannot bind 127.0.0.1:%d\n", port);
        return 1;
    }
    std::fprintf(stderr, "fixed-text server: listening on http://127.0.0.1:%d\n", port);
    server.listen_after_bind();
    return 0;
}
