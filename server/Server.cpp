/*
 * Runs a node: the thread that calls run() accepts connections and drives the lobby, and a pool of
 * room threads steps the rooms and serves the sessions. listen() has to succeed first, as it opens
 * the port, picks the directory and queues the first accept and timers, which then renew
 * themselves. A new connection is dealt to a room thread, the lobby opens rooms on those threads
 * through open(), and their ticks post closed rooms back to the lobby. Room threads pass work to
 * each other in batches through handOver().
 */
#include "server/Server.h"

#include <future>

#ifdef __linux__
#include <sched.h>
#endif

#include <boost/asio/post.hpp>

#include "server/MemoryDirectory.h"
#include "server/RedisDirectory.h"
#include "server/Session.h"

namespace server {

namespace asio = boost::asio;
using tcp = asio::ip::tcp;

namespace {

constexpr auto TICK = std::chrono::microseconds(1000000 / 60);
// Each tick's rooms are stepped in this many bursts spread over the tick, so that a
// press never waits behind every room's step and send at once.
constexpr int SLICES = 4;
// Whole microseconds: a tick is 16666 and a slice 4166, so each room is stepped every 16664.
constexpr auto SLICE = TICK / SLICES;
// Pairs made by other nodes are picked up this often.
constexpr auto LOBBY_TICK = std::chrono::milliseconds(50);

// Turns settings into 60 Hz ticks. Multiplying before dividing keeps the precision: 250 ms gives
// 250 * 60 / 1000 = 15 frames, where dividing first would give 0.
RoomSet::Config roomConfig(const ServerSettings& s) {
    RoomSet::Config c;
    c.limits = {s.joinSeconds * 60, s.matchIdleSeconds * 60, s.maxMatchSeconds * 60};
    c.timing.firstIntroFrames = s.firstIntroMs * 60 / 1000;
    c.timing.introFrames = s.introMs * 60 / 1000;
    c.timing.finishFrames = s.finishMs * 60 / 1000;
    return c;
}

int threadCount(const ServerSettings& s) {
    if (s.threads > 0) return s.threads;
#ifdef __linux__
    // The cores this process may run on (taskset, a container's cpuset), not all the
    // machine's: more threads than cores only take turns.
    cpu_set_t cpus;
    CPU_ZERO(&cpus);
    if (sched_getaffinity(0, sizeof cpus, &cpus) == 0) return std::max(1, CPU_COUNT(&cpus));
#endif
    // hardware_concurrency() may return 0 when it cannot tell, and the server needs at least one
    // room thread.
    return std::max(1, static_cast<int>(std::thread::hardware_concurrency()));
}

// An IPv4 client reaching an IPv6 socket counts as its IPv4 address.
asio::ip::address plain(const asio::ip::address& a) {
    if (a.is_v6() && a.to_v6().is_v4_mapped()) return asio::ip::make_address_v4(asio::ip::v4_mapped, a.to_v6());
    return a;
}

// The room thread this thread runs, of which server.
thread_local const Server* currentServer = nullptr;
// The index alone is not enough: with two servers in one process, a thread of one must not pass
// for a thread of the other.
thread_local int currentIndex = -1;

}  // namespace

// The generator is captured through this, so a RoomThread must stay where it was built; the server
// holds each by pointer.
Server::RoomThread::RoomThread(RoomSet::Config config, std::uint32_t seed, Counters& counters)
    : random(seed), rooms(
                        config, [this] { return std::uniform_real_distribution<double>(0, 1)(random); }, counters) {}

// The join time is given to the lobby in its own ticks: 30 seconds make 30 * 1000 / 50 = 600. The
// node's name is left empty until listen() knows the port.
Server::Server(ServerSettings settings)
    : settings_(std::move(settings)), acceptor_(io_), lobbyTicker_(io_),
      directory_(std::make_unique<MemoryDirectory>()),
      lobby_(Lobby::Config{settings_.maxRooms, static_cast<unsigned long>(settings_.joinSeconds) * 1000 /
                                                   static_cast<unsigned long>(LOBBY_TICK.count())},
             *directory_, "", [this] { return token(); }, *this) {
    for (int i = threadCount(settings_); i > 0; --i)
        threads_.push_back(std::make_unique<RoomThread>(roomConfig(settings_), entropy_(), counters_));
    // Sized once the number of threads is known, with a slot for every target, the thread itself
    // included.
    for (auto& t : threads_) t->outgoing.resize(threads_.size());
}

int Server::currentThread() const { return currentServer == this ? currentIndex : -1; }

// The caller must be on one of this server's room threads: elsewhere currentThread() is -1, which
// is no index. The queues belong to the calling thread, so they need no lock.
void Server::handOver(int to, std::function<void()> work) {
    RoomThread& from = *threads_[static_cast<std::size_t>(currentThread())];
    from.outgoing[static_cast<std::size_t>(to)].push_back(std::move(work));
    // A hand-out is already posted and will take this work along.
    if (from.handing) return;
    from.handing = true;
    asio::post(from.io, [this, &from] { handOut(from); });
}

void Server::handOut(RoomThread& t) {
    // Cleared first, so that work added after this hand-out posts a new one.
    t.handing = false;
    for (std::size_t to = 0; to < t.outgoing.size(); ++to) {
        auto& batch = t.outgoing[to];
        if (batch.empty()) continue;
        const std::size_t size = batch.size();
        // The whole batch moves into one handler and runs in the order it was added, which keeps
        // the order between any two threads.
        asio::post(threads_[to]->io, [work = std::move(batch)] {
            for (const auto& w : work) w();
        });
        // The next burst is likely as big: room for it at once rather than grown again.
        batch = {};
        batch.reserve(size);
    }
}

Server::~Server() {
    io_.shutdown();
    for (auto& t : threads_) t->io.shutdown();
    // Work not yet handed over holds sessions whose sockets belong to any of the contexts.
    for (auto& t : threads_) t->outgoing.clear();
}

std::string Server::token() {
    // 128 bits from the system's entropy source: room ids cannot be guessed.
    static const char* hex = "0123456789abcdef";
    // Four words of eight digits give 32 characters. The lowest nibble comes first, so 0x1A2B3C4D
    // is written "d4c3b2a1".
    std::string s;
    for (int i = 0; i < 4; ++i) {
        const auto word = static_cast<std::uint32_t>(entropy_());
        for (int nibble = 0; nibble < 8; ++nibble) s += hex[(word >> (nibble * 4)) & 15];
    }
    return s;
}

bool Server::listen(std::string& error) {
    boost::system::error_code ec;
    const auto address = asio::ip::make_address(settings_.bind, ec);
    if (ec) {
        error = "bad bind address " + settings_.bind;
        return false;
    }
    // Setting either file turns TLS on, and both must then load, so half a configuration stops the
    // start instead of falling back to plain connections.
    if (!settings_.certificate.empty() || !settings_.privateKey.empty()) {
        tls_ = std::make_unique<asio::ssl::context>(asio::ssl::context::tls_server);
        tls_->set_options(asio::ssl::context::default_workarounds | asio::ssl::context::no_sslv2 |
                          asio::ssl::context::no_sslv3 | asio::ssl::context::no_tlsv1 |
                          asio::ssl::context::no_tlsv1_1);
        tls_->use_certificate_chain_file(settings_.certificate, ec);
        if (!ec) tls_->use_private_key_file(settings_.privateKey, asio::ssl::context::pem, ec);
        if (ec) {
            error = "TLS: " + ec.message();
            return false;
        }
    }
    if (!settings_.web.empty() && !(web_ = WebFiles::open(settings_.web, error))) return false;
    const tcp::endpoint endpoint(address, settings_.port);
    acceptor_.open(endpoint.protocol(), ec);
    // Each step runs if those before it succeeded, so ec still holds the first failure. The
    // address reuse option has to be set before bind to count.
    if (!ec) acceptor_.set_option(asio::socket_base::reuse_address(true), ec);
    if (!ec) acceptor_.bind(endpoint, ec);
    if (!ec) acceptor_.listen(asio::socket_base::max_listen_connections, ec);
    if (ec) {
        error = "cannot listen on " + settings_.bind + ":" + std::to_string(settings_.port) + ": " + ec.message();
        return false;
    }
    // Read back from the socket because port 0 lets the system choose; the node's name below needs
    // the real number.
    port_ = acceptor_.local_endpoint().port();
    if (!settings_.redis.empty()) {
        auto shared = RedisDirectory::connect(settings_.redis, error);
        if (!shared) return false;
        directory_ = std::move(shared);
        // The assignment has destroyed the directory the lobby was built with, so the lobby must
        // get the new one before any of its work runs.
        lobby_.setDirectory(*directory_);
    }
    lobby_.setNode(settings_.publicAddress.empty() ? settings_.bind + ":" + std::to_string(port_)
                                                   : settings_.publicAddress);
    accept();
    tickLobby();
    for (auto& t : threads_) {
        t->nextTick = std::chrono::steady_clock::now() + SLICE;
        tick(*t);
    }
    return true;
}

// A true result takes a slot in both counts, which closeConnection() must give back with the same
// address. The lock keeps the total and the per-address count in step between threads.
bool Server::openConnection(const asio::ip::address& from) {
    const std::lock_guard lock(connectionsLock_);
    if (connections_ >= settings_.maxConnections) return false;
    std::size_t& mine = perAddress_[from];
    if (mine >= settings_.maxConnectionsPerAddress) {
        // With a limit of 0 the lookup above has just added an empty entry; without this, each
        // refused address would stay in the map.
        if (mine == 0) perAddress_.erase(from);
        ++counters_.addressLimited;
        return false;
    }
    ++mine;
    ++connections_;
    return true;
}

void Server::closeConnection(const asio::ip::address& from) {
    const std::lock_guard lock(connectionsLock_);
    --connections_;
    auto it = perAddress_.find(from);
    // Entries go at zero, so the map holds just the addresses now connected.
    if (it != perAddress_.end() && --it->second == 0) perAddress_.erase(it);
}

void Server::accept() {
    // Connections are dealt to the room threads in turn.
    const int index = static_cast<int>(nextThread_);
    RoomThread& t = *threads_[nextThread_];
    nextThread_ = (nextThread_ + 1) % threads_.size();
    // The socket comes with the thread's executor by its own type (RoomExecutor).
    acceptor_.async_accept(t.io.get_executor(), [this, &t, index](boost::system::error_code ec,
                                                                  TcpStream::socket_type socket) {
        if (ec) {
            // Closing the acceptor in stop() ends the chain here; after another error accepting
            // goes on.
            if (ec != asio::error::operation_aborted) accept();
            return;
        }
        socket.set_option(tcp::no_delay(true), ec);
        const auto from = plain(socket.remote_endpoint(ec).address());
        // The client may be gone already, in which case its address cannot be read. The test on ec
        // comes first so that no slot is taken for it.
        if (ec || !openConnection(from)) {
            ++counters_.refused;
            socket.close(ec);
        } else if (tls_) {
            auto session = std::make_shared<Session<TlsSocket>>(*this, index, from, std::move(socket), *tls_);
            // This handler runs on the lobby's thread, so the start is posted to the room thread
            // that will serve the session.
            asio::post(t.io, [session] { session->start(); });
        } else {
            auto session = std::make_shared<Session<PlainSocket>>(*this, index, from, std::move(socket));
            asio::post(t.io, [session] { session->start(); });
        }
        accept();
    });
}

int Server::open(const std::string& id, const std::array<std::string, 2>& secrets, int thread, int age) {
    // On the thread asked for (its first client's), else dealt in turn; the rooms'
    // updates staggered over the ticks.
    const auto which = thread >= 0 ? static_cast<std::size_t>(thread) : made_ % threads_.size();
    const int phase = static_cast<int>(made_ % GameRoom::TICKS_PER_UPDATE);
    ++made_;
    // Room sets are touched on their own threads, so the opening is posted, with copies of the id
    // and secrets. The index is returned before the room exists, but work the lobby's thread posts
    // there afterwards runs after the opening.
    asio::post(threads_[which]->io, [t = threads_[which].get(), id, secrets, phase, age] {
        t->rooms.open(id, secrets, phase, age);
    });
    return static_cast<int>(which);
}

void Server::tick(RoomThread& t) {
    t.ticker.expires_at(t.nextTick);
    t.ticker.async_wait([this, &t](boost::system::error_code ec) {
        if (ec) return;
        const std::vector<std::string> closed = t.rooms.tick(t.slice, SLICES);
        // The lobby belongs to another thread, so the ids are copied into a post to it.
        if (!closed.empty())
            asio::post(io_, [this, closed] {
                for (const std::string& id : closed) lobby_.closed(id);
            });
        t.slice = (t.slice + 1) % SLICES;
        // A fixed schedule: a late tick does not push back the ones after it.
        t.nextTick += SLICE;
        const auto now = std::chrono::steady_clock::now();
        // A thread up to ten ticks behind, about 167 ms, catches up by running its slices back to
        // back; beyond that the missed ones are skipped, so a long stall does not bring a burst of
        // steps.
        if (t.nextTick < now - 10 * TICK) t.nextTick = now;
        tick(t);
    });
}

void Server::tickLobby() {
    // Counted from the end of the last lobby tick, unlike the rooms' schedule: a slow Redis call
    // delays the next tick and does not make ticks pile up.
    lobbyTicker_.expires_after(LOBBY_TICK);
    lobbyTicker_.async_wait([this](boost::system::error_code ec) {
        if (ec) return;
        lobby_.tick();
        tickLobby();
    });
}

// Blocks twice, for the lobby's thread and then the room's, so calling it from either would wait
// forever, as it would without run() under way. The references captured stay valid because of that
// wait. A room that closes between the two steps is seen as null.
void Server::inspectRoom(const std::string& id, const std::function<void(const GameRoom*)>& look) {
    std::promise<int> where;
    asio::post(io_, [&] { where.set_value(lobby_.threadOf(id)); });
    const int thread = where.get_future().get();
    if (thread < 0) return look(nullptr);
    std::promise<void> done;
    asio::post(roomThread(thread).io, [&] {
        look(roomThread(thread).rooms.room(id));
        done.set_value();
    });
    done.get_future().get();
}

void Server::run() {
    for (std::size_t i = 0; i < threads_.size(); ++i)
        threads_[i]->thread = std::thread([this, i] {
            // Set before the context runs, since handlers rely on currentThread() from the first
            // one on.
            currentServer = this;
            currentIndex = static_cast<int>(i);
            threads_[i]->io.run();
            currentServer = nullptr;
        });
    // The calling thread becomes the lobby's. The pending timers keep every context busy until
    // stop().
    io_.run();
    for (auto& t : threads_) t->thread.join();
}

void Server::stop() {
    // Posted because the acceptor and the lobby's timer are in use on that thread. Stopping a
    // context leaves its queued handlers unrun; the destructor lets go of them.
    asio::post(io_, [this] {
        boost::system::error_code ec;
        acceptor_.close(ec);
        lobbyTicker_.cancel();
        for (auto& t : threads_) t->io.stop();
        io_.stop();
    });
}

}  // namespace server
