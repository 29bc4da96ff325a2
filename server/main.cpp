// The online service: wrendle-server [--settings FILE] [--bind ADDRESS] [--port N] [--web DIR]
#include <csignal>
#include <cstdio>
#include <cstring>
#include <string>

#include <boost/asio/signal_set.hpp>

#include "server/Server.h"

// Starts the server from its command line and runs it until it is stopped. Options are applied in
// the order given, so a --bind after --settings replaces the address the file set. An unknown
// option, or one left without its value at the end, prints the usage and returns 2, as a settings
// file that fails to load does; a failed listen returns 1.
int main(int argc, char** argv) {
    server::ServerSettings settings;
    std::string error;
    for (int i = 1; i < argc; ++i) {
        const bool hasValue = i + 1 < argc;
        if (!std::strcmp(argv[i], "--settings") && hasValue) {
            if (!settings.loadFile(argv[++i], error)) {
                std::fprintf(stderr, "wrendle-server: %s\n", error.c_str());
                return 2;
            }
        } else if (!std::strcmp(argv[i], "--bind") && hasValue) {
            settings.bind = argv[++i];
        } else if (!std::strcmp(argv[i], "--port") && hasValue) {
            settings.port = static_cast<unsigned short>(std::stoi(argv[++i]));
        } else if (!std::strcmp(argv[i], "--web") && hasValue) {
            settings.web = argv[++i];
        } else {
            std::fprintf(stderr, "usage: wrendle-server [--settings FILE] [--bind ADDRESS] [--port N] [--web DIR]\n");
            return 2;
        }
    }
    server::Server node(settings);
    // The port is opened before the signals are set up and the ready line is printed, so that line
    // means listening has succeeded.
    if (!node.listen(error)) {
        std::fprintf(stderr, "wrendle-server: %s\n", error.c_str());
        return 1;
    }
    boost::asio::signal_set signals(node.io(), SIGINT, SIGTERM);
    // The handler runs inside node.run() as ordinary asynchronous work, not in signal context, so
    // it may call stop() directly.
    signals.async_wait([&node](const boost::system::error_code&, int) { node.stop(); });
    std::printf("wrendle-server: listening on %s:%u\n", settings.bind.c_str(), node.port());
    if (!settings.web.empty()) std::printf("wrendle-server: serving %s over HTTP on the same port\n", settings.web.c_str());
    // Output to a pipe is buffered in blocks: without the flush, a program waiting for this line
    // might not see it while the server runs.
    std::fflush(stdout);
    node.run();
    if (!settings.web.empty())
        std::printf("wrendle-server: web files served: %llu\n",
                    static_cast<unsigned long long>(node.counters().webServed.load()));
    std::printf("wrendle-server: stopped; dropped or refused: %s\n", node.counters().text().c_str());
    return 0;
}
