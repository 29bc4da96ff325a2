#include "server/Server.h"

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
constexpr auto SLICE = TICK / SLICES;

Lobby::Config lobbyConfig(const ServerSettings& s) {
    Lobby::Config c;
    c.maxRooms = s.maxRooms;
    c.limits = {s.joinSeconds * 60, s.matchIdleSeconds * 60, s.maxMatchSeconds * 60};
    c.timing.firstIntroFrames = s.firstIntroMs * 60 / 1000;
    c.timing.introFrames = s.introMs * 60 / 1000;
    c.timing.finishFrames = s.finishMs * 60 / 1000;
    return c;
}

}  // namespace

Server::Server(ServerSettings settings)
    : settings_(std::move(settings)), acceptor_(io_), ticker_(io_), matchRandom_(entropy_()),
      directory_(std::make_unique<MemoryDirectory>()),
      lobby_(
          lobbyConfig(settings_), *directory_, "", [this] { return token(); },
          [this] { return std::uniform_real_distribution<double>(0, 1)(matchRandom_); }, counters_) {}

Server::~Server() = default;

std::string Server::token() {
    // 128 bits from the system's entropy source: room ids cannot be guessed.
    static const char* hex = "0123456789abcdef";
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
    const tcp::endpoint endpoint(address, settings_.port);
    acceptor_.open(endpoint.protocol(), ec);
    if (!ec) acceptor_.set_option(asio::socket_base::reuse_address(true), ec);
    if (!ec) acceptor_.bind(endpoint, ec);
    if (!ec) acceptor_.listen(asio::socket_base::max_listen_connections, ec);
    if (ec) {
        error = "cannot listen on " + settings_.bind + ":" + std::to_string(settings_.port) + ": " + ec.message();
        return false;
    }
    port_ = acceptor_.local_endpoint().port();
    if (!settings_.redis.empty()) {
        auto shared = RedisDirectory::connect(settings_.redis, error);
        if (!shared) return false;
        directory_ = std::move(shared);
        lobby_.setDirectory(*directory_);
    }
    lobby_.setNode(settings_.publicAddress.empty() ? settings_.bind + ":" + std::to_string(port_)
                                                   : settings_.publicAddress);
    accept();
    nextTick_ = std::chrono::steady_clock::now() + SLICE;
    tick();
    return true;
}

bool Server::openConnection(const asio::ip::address& from) {
    const std::lock_guard lock(connectionsLock_);
    if (connections_ >= settings_.maxConnections) return false;
    std::size_t& mine = perAddress_[from];
    if (mine >= settings_.maxConnectionsPerAddress) {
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
    if (it != perAddress_.end() && --it->second == 0) perAddress_.erase(it);
}

namespace {

// An IPv4 client reaching an IPv6 socket counts as its IPv4 address.
asio::ip::address plain(const asio::ip::address& a) {
    if (a.is_v6() && a.to_v6().is_v4_mapped()) return asio::ip::make_address_v4(asio::ip::v4_mapped, a.to_v6());
    return a;
}

}  // namespace

void Server::accept() {
    acceptor_.async_accept([this](boost::system::error_code ec, tcp::socket socket) {
        if (ec) {
            if (ec != asio::error::operation_aborted) accept();
            return;
        }
        socket.set_option(tcp::no_delay(true), ec);
        const auto from = plain(socket.remote_endpoint(ec).address());
        if (ec || !openConnection(from)) {
            ++counters_.refused;
            socket.close(ec);
        } else if (tls_) {
            std::make_shared<Session<TlsSocket>>(*this, from, std::move(socket), *tls_)->start();
        } else {
            std::make_shared<Session<PlainSocket>>(*this, from, std::move(socket))->start();
        }
        accept();
    });
}

void Server::tick() {
    ticker_.expires_at(nextTick_);
    ticker_.async_wait([this](boost::system::error_code ec) {
        if (ec) return;
        lobby_.tick(slice_, SLICES);
        slice_ = (slice_ + 1) % SLICES;
        // A fixed schedule: a late tick does not push back the ones after it.
        nextTick_ += SLICE;
        const auto now = std::chrono::steady_clock::now();
        if (nextTick_ < now - 10 * TICK) nextTick_ = now;
        tick();
    });
}

void Server::run() { io_.run(); }

void Server::stop() {
    asio::post(io_, [this] {
        boost::system::error_code ec;
        acceptor_.close(ec);
        ticker_.cancel();
        io_.stop();
    });
}

}  // namespace server
