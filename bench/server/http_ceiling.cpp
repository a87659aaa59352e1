// The ceiling the load benchmark holds brickvale-server against: cpp-httplib set up the way
// the server sets it up (thread pool, no-delay, keep-alive count, every path routed to one
// handler), answering every GET with the same bytes and doing nothing else. What separates
// the server's rate from this one is the server's own work.
//
//   bench_http_ceiling --port N --body FILE [--threads 64]
//
// Serves until SIGINT or SIGTERM.
#include <CLI/CLI.hpp>
#include <httplib.h>

#include <csignal>
#include <fstream>
#include <iostream>
#include <pthread.h>
#include <sstream>
#include <thread>

int main(int argc, char** argv)
{
    CLI::App app{"A minimal HTTP handler answering fixed bytes, for the load benchmark"};
    std::string host = "127.0.0.1";
    int port = 0;
    std::string bodyFile;
    size_t threads = 64; // brickvale-server's default
    std::string contentType = "application/json; charset=utf-8";
    app.add_option("--host", host)->capture_default_str();
    app.add_option("--port", port)->required()->check(CLI::Range(1, 65535));
    app.add_option("--body", bodyFile, "file holding the answer")->required();
    app.add_option("--threads", threads)->check(CLI::Range(1, 4096))->capture_default_str();
    app.add_option("--content-type", contentType)->capture_default_str();
    CLI11_PARSE(app, argc, argv);

    std::ifstream in(bodyFile, std::ios::binary);
    if (!in)
    {
        std::cerr << "cannot read " << bodyFile << "\n";
        return 1;
    }
    std::ostringstream text;
    text << in.rdbuf();
    const std::string body = text.str();

    // The signals go to the waiting thread below, never to a worker.
    sigset_t signals;
    sigemptyset(&signals);
    sigaddset(&signals, SIGINT);
    sigaddset(&signals, SIGTERM);
    pthread_sigmask(SIG_BLOCK, &signals, nullptr);

    httplib::Server server;
    server.new_task_queue = [threads] { return new httplib::ThreadPool(threads); };
    server.set_tcp_nodelay(true);
    server.set_keep_alive_max_count(1000);
    server.Get(".*", [&](const httplib::Request&, httplib::Response& response)
               { response.set_content(body, contentType.c_str()); });
    if (!server.bind_to_port(host, port))
    {
        std::cerr << "cannot listen on " << host << ":" << port << "\n";
        return 1;
    }
    std::thread serving([&] { server.listen_after_bind(); });
    int received = 0;
    sigwait(&signals, &received);
    server.stop();
    serving.join();
    return 0;
}
