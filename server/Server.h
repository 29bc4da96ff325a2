#pragma once

#include <atomic>
#include <chrono>
#include <map>
#include <memory>
#include <mutex>
#include <random>
#include <string>

#include <boost/asio/io_context.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/ssl/context.hpp>
#include <boost/asio/steady_timer.hpp>

#include "server/Counters.h"
#include "server/Directory.h"
#include "server/Lobby.h"
#include "server/ServerSettings.h"

namespace server {

// One node of the online service: WebSockets (TLS when a certificate is set) on one
// thread, the lobby, and the 60 Hz tick of every room.
class Server {
public:
    explicit Server(ServerSettings settings);
    ~Server();

    // Opens the port (and reaches Redis when set); false with a message when it cannot.
    bool listen(std::string& error);
    // Runs until stop() (callable from any thread).
    void run();
    void stop();
    // The port actually opened (settings port 0 picks a free one).
    unsigned short port() const { return port_; }

    const ServerSettings& settings() const { return settings_; }
    Lobby& lobby() { return lobby_; }
    Counters& counters() { return counters_; }
    boost::asio::io_context& io() { return io_; }
    // Connection slots, in all and per address: false when a limit is reached.
    bool openConnection(const boost::asio::ip::address& from);
    void closeConnection(const boost::asio::ip::address& from);
    std::size_t connections() const { return connections_; }

private:
    void accept();
    void tick();
    std::string token();

    ServerSettings settings_;
    // Before the io_context: sessions it still holds give their slots back when it goes.
    Counters counters_;
    std::mutex connectionsLock_;
    std::atomic<std::size_t> connections_{0};
    std::map<boost::asio::ip::address, std::size_t> perAddress_;
    boost::asio::io_context io_;
    boost::asio::ip::tcp::acceptor acceptor_;
    std::unique_ptr<boost::asio::ssl::context> tls_;
    boost::asio::steady_timer ticker_;
    std::chrono::steady_clock::time_point nextTick_;
    int slice_ = 0;
    std::random_device entropy_;
    std::mt19937 matchRandom_;
    std::unique_ptr<Directory> directory_;
    Lobby lobby_;
    std::atomic<unsigned short> port_{0};
};

}  // namespace server
