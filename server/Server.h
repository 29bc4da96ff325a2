#pragma once

#include <atomic>
#include <chrono>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include <boost/asio/io_context.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/ssl/context.hpp>
#include <boost/asio/steady_timer.hpp>

#include "server/Counters.h"
#include "server/Directory.h"
#include "server/Lobby.h"
#include "server/RoomSet.h"
#include "server/ServerSettings.h"
#include "server/WebFiles.h"

namespace server {

// One node of the online service. `threads` room threads each carry a share of the
// connections and of the game rooms, each room stepped 60 times a second by its one
// thread; one more thread accepts connections and runs the lobby (matchmaking and the
// directory, whose Redis calls may wait). The threads meet only by posting work to
// each other.
class Server : private Lobby::Host {
public:
    // An io_context whose handlers can be let go before any context is destroyed: a
    // context's queue may hold sessions whose sockets belong to another context.
    class Context : public boost::asio::io_context {
    public:
        using boost::asio::io_context::shutdown;
    };

    explicit Server(ServerSettings settings);
    ~Server() override;

    // Opens the port (and reaches Redis when set); false with a message when it cannot.
    bool listen(std::string& error);
    // Runs the threads until stop() (callable from any thread), then joins them.
    void run();
    void stop();
    // The port actually opened (settings port 0 picks a free one).
    unsigned short port() const { return port_; }

    const ServerSettings& settings() const { return settings_; }
    Counters& counters() { return counters_; }
    // The folder served to requests that are not WebSocket upgrades; null: none.
    const WebFiles* web() const { return web_.get(); }
    // The lobby's thread: the lobby is only touched there.
    boost::asio::io_context& io() { return io_; }
    Lobby& lobby() { return lobby_; }
    // A room thread: its rooms are only touched there.
    struct RoomThread {
        RoomThread(RoomSet::Config config, std::uint32_t seed, Counters& counters);
        Context io;
        std::mt19937 random;
        RoomSet rooms;
        boost::asio::steady_timer ticker{io};
        std::chrono::steady_clock::time_point nextTick;
        int slice = 0;
        std::thread thread;
        // Work for the other room threads, by thread, handed over in one post each
        // once this thread is done with what it is running: one wake-up for many
        // messages rather than one each.
        std::vector<std::vector<std::function<void()>>> outgoing;
        bool handing = false;
    };
    RoomThread& roomThread(int i) { return *threads_[static_cast<std::size_t>(i)]; }
    int threads() const { return static_cast<int>(threads_.size()); }

    // The room thread the caller runs on, or -1 (the lobby's thread, any other).
    int currentThread() const;
    // On a room thread: runs `work` on room thread `to` soon after, in the order given.
    void handOver(int to, std::function<void()> work);

    // Connection slots, in all and per address: false when a limit is reached.
    bool openConnection(const boost::asio::ip::address& from);
    void closeConnection(const boost::asio::ip::address& from);
    std::size_t connections() const { return connections_; }
    // The room's state as its own thread sees it (null when it is not here); waits for
    // that thread. For tests and tools.
    void inspectRoom(const std::string& id, const std::function<void(const GameRoom*)>& look);

private:
    int open(const std::string& id, const std::array<std::string, 2>& secrets, int thread, int age) override;
    void accept();
    void tick(RoomThread& t);
    void handOut(RoomThread& t);
    void tickLobby();
    std::string token();

    ServerSettings settings_;
    // Before the io_contexts: sessions they still hold give their slots back when they go.
    Counters counters_;
    std::mutex connectionsLock_;
    std::atomic<std::size_t> connections_{0};
    std::map<boost::asio::ip::address, std::size_t> perAddress_;
    std::vector<std::unique_ptr<RoomThread>> threads_;
    Context io_;
    boost::asio::ip::tcp::acceptor acceptor_;
    std::unique_ptr<boost::asio::ssl::context> tls_;
    std::unique_ptr<WebFiles> web_;
    boost::asio::steady_timer lobbyTicker_;
    std::random_device entropy_;
    std::unique_ptr<Directory> directory_;
    Lobby lobby_;
    unsigned long made_ = 0;
    std::size_t nextThread_ = 0;
    std::atomic<unsigned short> port_{0};
};

}  // namespace server
