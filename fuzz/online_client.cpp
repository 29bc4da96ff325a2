// The game's online client fed whatever the service could send: the player looks for a
// match as the wait screen does (the queue, then the named game room), and a stand-in
// service on loopback answers every connection from the input. The messages take the
// game's own path: the WebSocket, the connection's decoding and dispatch, the client's
// handlers; each update is answered by a press, as a player would.
//
// The input: records of a control byte, a length byte and that many bytes, sent on the
// connection the client has open; the first record on each connection answers its
// join. Control bit 0 sends the record as a text frame, bit 1 ends the connection
// after it (bit 2 by dropping the socket rather than closing the WebSocket). When the
// records run out, connections are closed as soon as they come. Nothing may leave the
// client waiting: the input runs until the client has no connection and no join.

#include "FuzzSupport.h"

#include <deque>
#include <memory>
#include <vector>

#include <boost/asio/io_context.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/websocket.hpp>

#include "engine/NetLoop.h"
#include "engine/NetMessage.h"
#include "engine/Settings.h"
#include "game/services/Multiplayer.h"

namespace {

namespace asio = boost::asio;
namespace beast = boost::beast;
namespace websocket = beast::websocket;
using tcp = asio::ip::tcp;
using game::Multiplayer;

struct Record {
    std::uint8_t control;
    std::string bytes;
};

std::deque<Record> script;
std::string address;
// Which input a connection was served for: one left over from an earlier input stops.
unsigned input = 0;

// One connection of the stand-in service: it reads the join, then sends its records.
struct Served : std::enable_shared_from_this<Served> {
    explicit Served(tcp::socket s) : ws(std::move(s)) {}
    websocket::stream<beast::tcp_stream> ws;
    const unsigned servedFor = input;
    beast::flat_buffer in;

    void start() {
        auto self = shared_from_this();
        ws.async_accept([self](beast::error_code ec) {
            if (ec) return;
            self->ws.async_read(self->in, [self](beast::error_code ec2, std::size_t) {
                if (!ec2) self->next();
            });
        });
    }

    void next() {
        if (servedFor != input) return;
        if (script.empty()) return end(false);
        Record r = std::move(script.front());
        script.pop_front();
        // A node sends the client on by address: kept to this one, never out of the machine.
        if (auto m = eng::NetMessage::decode(r.bytes); m && m->type() == "moved")
            r.bytes = eng::NetMessage("moved", {address}).encode();
        auto bytes = std::make_shared<std::string>(std::move(r.bytes));
        ws.text(r.control & 1);
        auto self = shared_from_this();
        ws.async_write(asio::buffer(*bytes), [self, bytes, control = r.control](beast::error_code ec, std::size_t) {
            if (ec) return;
            if (control & 2) return self->end(control & 4);
            self->next();
        });
    }

    void end(bool drop) {
        if (drop) {
            beast::get_lowest_layer(ws).close();
            return;
        }
        auto self = shared_from_this();
        ws.async_close(websocket::close_code::normal, [self](beast::error_code) {});
    }
};

tcp::acceptor* listener = nullptr;

void accept() {
    listener->async_accept([](beast::error_code ec, tcp::socket s) {
        if (ec) return;
        if (script.empty()) {
            s.close(ec);
        } else {
            // As the service does: small messages go at once.
            s.set_option(tcp::no_delay(true), ec);
            std::make_shared<Served>(std::move(s))->start();
        }
        accept();
    });
}

bool waiting(const Multiplayer& client) {
    using S = Multiplayer::Status;
    const auto d = client.dump();
    const S s = client.status();
    return s == S::connecting || s == S::looking || s == S::paired || d["matchMaking"].get<bool>() ||
           d["gameRoom"].get<bool>();
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    auto& io = eng::NetLoop::io();
    listener = new tcp::acceptor(io, {asio::ip::make_address("127.0.0.1"), 0});
    address = "127.0.0.1:" + std::to_string(listener->local_endpoint().port());
    const std::string settings = fuzz::scratch() + "/settings.json";
    fuzz::writeFile(settings, R"({"multiplayerGameId": "wrendle", "multiplayerServer": ")" + address + "\"}");
    std::string error;
    if (!eng::Settings::load(settings, "", error)) std::abort();
    accept();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    script.clear();
    ++input;
    for (std::size_t at = 0; at + 2 <= size;) {
        const std::size_t n = std::min<std::size_t>(data[at + 1], size - at - 2);
        script.push_back({data[at], std::string(reinterpret_cast<const char*>(data + at + 2), n)});
        at += 2 + n;
    }
    Multiplayer::resetForTests();
    auto& client = Multiplayer::getInstance();
    client.localPlayerName = "Ann";
    client.localPlayerSkin = 0;
    bool pressed = false;
    client.update = [&client, &pressed](const std::string&, int, int, int, int) {
        pressed ? client.sendInputEnd() : client.sendInputBegin();
        pressed = !pressed;
    };
    client.connectToMatchMaking([] { Multiplayer::getInstance().connectToMatch(nullptr); });
    auto& io = eng::NetLoop::io();
    // The service always ends what it serves, so each wait ends in an event.
    while (waiting(client)) {
        io.run_one();
        if (io.stopped()) io.restart();
    }
    const auto& last = client.lastUpdate();
    if (!last.is_null() && !(last.size() == 5 && last[0].is_string())) std::abort();
    Multiplayer::resetForTests();
    // What the service still has under way for this input ends before the next.
    script.clear();
    io.poll();
    if (io.stopped()) io.restart();
    return 0;
}
