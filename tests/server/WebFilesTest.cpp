#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include <unistd.h>

#include <boost/asio/connect.hpp>
#include <boost/asio/read.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/ssl.hpp>
#include <boost/asio/write.hpp>
#include <boost/beast/core/flat_buffer.hpp>
#include <boost/beast/http.hpp>
#include <boost/beast/websocket.hpp>
#include <boost/beast/websocket/ssl.hpp>

#include "engine/NetMessage.h"
#include "server/Server.h"

namespace {

namespace asio = boost::asio;
namespace http = boost::beast::http;
namespace fs = std::filesystem;
using tcp = asio::ip::tcp;
using Reply = http::response<http::string_body>;

const std::string SECRET = "not for the web";

// The folder served, and beside it what must never be served: a file, a folder whose name
// starts like the served one's, links from inside to both. Made once, removed at exit.
struct Site {
    fs::path dir, root;
    std::string big;  // larger than what the sockets' buffers hold

    Site() {
        dir = fs::temp_directory_path() / ("wrendle-web-" + std::to_string(::getpid()));
        root = dir / "site";
        fs::create_directories(root / "sub");
        fs::create_directories(dir / "site-private");
        put(dir / "secret.txt", SECRET);
        put(dir / "site-private" / "key.txt", SECRET);
        for (const char* name : {"index.html", "wrendle.js", "wrendle.wasm", "wrendle.data", "a.json", "p.png",
                                 "s.ogg", "c.css", "favicon.ico", "t.txt", "other.bin", "with space.txt",
                                 "sub/index.html", "sub/deep.txt"})
            put(root / name, std::string("contents of ") + name);
        put(root / "wrendle.wasm.gz", "gzip of wrendle.wasm");
        put(root / "only.js.gz", "gzip of only.js");
        fs::create_symlink("wrendle.js", root / "inlink");
        fs::create_symlink("../secret.txt", root / "out");
        fs::create_symlink("..", root / "up");
        fs::create_symlink("../site-private/key.txt", root / "near");
        for (int i = 0; big.size() < (8u << 20); ++i) big += "line " + std::to_string(i) + "\n";
        put(root / "big.data", big);
        const std::string d = dir.string();
        certified = std::system(("cd '" + d + "' && openssl req -x509 -newkey ec -pkeyopt ec_paramgen_curve:P-256 "
                                 "-nodes -keyout key.pem -out cert.pem -days 1 -subj /CN=127.0.0.1 >/dev/null 2>&1")
                                    .c_str()) == 0;
    }
    ~Site() { fs::remove_all(dir); }
    static void put(const fs::path& path, const std::string& bytes) { std::ofstream(path, std::ios::binary) << bytes; }
    std::string contents(const char* name) const { return std::string("contents of ") + name; }
    bool certified = false;
};

const Site& site() {
    static const Site s;
    return s;
}

// The test's own connection to the node, plain or TLS (the node's certificate is the
// test's own: the client checks nothing of it).
struct Plain {
    using Stream = tcp::socket;
    static constexpr bool tls = false;
    static Stream make(asio::io_context& io, asio::ssl::context&) { return Stream(io); }
};
struct Tls {
    using Stream = asio::ssl::stream<tcp::socket>;
    static constexpr bool tls = true;
    static Stream make(asio::io_context& io, asio::ssl::context& c) { return Stream(io, c); }
};

template <typename T>
struct Link {
    asio::io_context io;
    asio::ssl::context context{asio::ssl::context::tls_client};
    typename T::Stream stream = T::make(io, context);
    boost::beast::flat_buffer buffer;
    boost::system::error_code ec;

    // A small receive buffer makes a client that does not read fill up soon.
    bool open(unsigned short port, int receiveBuffer = 0) {
        tcp::socket& socket = boost::beast::get_lowest_layer(stream);
        socket.open(tcp::v4(), ec);
        if (!ec && receiveBuffer) socket.set_option(asio::socket_base::receive_buffer_size(receiveBuffer), ec);
        if (!ec) socket.connect({asio::ip::make_address("127.0.0.1"), port}, ec);
        if constexpr (T::tls)
            if (!ec) stream.handshake(asio::ssl::stream_base::client, ec);
        return !ec;
    }
    bool send(const std::string& bytes) {
        asio::write(stream, asio::buffer(bytes), ec);
        return !ec;
    }
    // The node's answer; none when it closed the connection without a whole one.
    std::optional<Reply> answer(bool head = false) {
        http::response_parser<http::string_body> parser;
        parser.body_limit(64u << 20);
        parser.skip(head);
        http::read(stream, buffer, parser, ec);
        if (ec) return std::nullopt;
        return parser.release();
    }
};

template <typename T>
class WebFilesTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (T::tls && !site().certified) GTEST_SKIP() << "openssl could not make the test certificate";
        server::ServerSettings s;
        s.port = 0;
        s.handshakeSeconds = 2;
        s.web = site().root.string();
        if (T::tls) {
            s.certificate = (site().dir / "cert.pem").string();
            s.privateKey = (site().dir / "key.pem").string();
        }
        node_ = std::make_unique<server::Server>(s);
        std::string error;
        ASSERT_TRUE(node_->listen(error)) << error;
        thread_ = std::thread([this] { node_->run(); });
    }
    void TearDown() override {
        if (!node_) return;
        node_->stop();
        thread_.join();
    }

    // One raw request on a connection of its own.
    std::optional<Reply> ask(const std::string& request, bool head = false) {
        Link<T> link;
        if (!link.open(node_->port()) || !link.send(request)) return std::nullopt;
        return link.answer(head);
    }
    std::optional<Reply> get(const std::string& target, const std::string& headers = "") {
        return ask("GET " + target + " HTTP/1.1\r\nHost: 127.0.0.1\r\n" + headers + "\r\n");
    }

    // Waits until the node holds this many connections, for ten seconds at most.
    bool holding(std::size_t connections) {
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (node_->connections() != connections && std::chrono::steady_clock::now() < end)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        return node_->connections() == connections;
    }

    std::unique_ptr<server::Server> node_;
    std::thread thread_;
};

using Transports = ::testing::Types<Plain, Tls>;
TYPED_TEST_SUITE(WebFilesTest, Transports);

void expectIsolated(const Reply& r, const std::string& what) {
    EXPECT_EQ(r[http::field::connection], "close") << what;
    EXPECT_EQ(r["Cross-Origin-Opener-Policy"], "same-origin") << what;
    EXPECT_EQ(r["Cross-Origin-Embedder-Policy"], "require-corp") << what;
    EXPECT_EQ(r["Cross-Origin-Resource-Policy"], "same-origin") << what;
}

// Each request's status, type and body; every answer isolated, and nothing from outside
// the folder in any of them, whatever the path tries.
TYPED_TEST(WebFilesTest, RequestsAndTheirAnswers) {
    struct Case {
        std::string target, type, body;
    };
    struct Refusal {
        std::string target;
        unsigned status;
    };
    const Site& s = site();
    const std::string html = "text/html; charset=utf-8", bytes = "application/octet-stream";
    const std::vector<Case> served = {
        {"/", html, s.contents("index.html")},
        {"/index.html", html, s.contents("index.html")},
        {"/wrendle.js", "text/javascript; charset=utf-8", s.contents("wrendle.js")},
        {"/wrendle.wasm", "application/wasm", s.contents("wrendle.wasm")},
        {"/wrendle.data", bytes, s.contents("wrendle.data")},
        {"/a.json", "application/json", s.contents("a.json")},
        {"/p.png", "image/png", s.contents("p.png")},
        {"/s.ogg", "audio/ogg", s.contents("s.ogg")},
        {"/c.css", "text/css; charset=utf-8", s.contents("c.css")},
        {"/favicon.ico", "image/x-icon", s.contents("favicon.ico")},
        {"/t.txt", "text/plain; charset=utf-8", s.contents("t.txt")},
        {"/other.bin", bytes, s.contents("other.bin")},
        {"/with%20space.txt", "text/plain; charset=utf-8", s.contents("with space.txt")},
        {"/sub/", html, s.contents("sub/index.html")},
        {"/sub/deep.txt?v=2#top", "text/plain; charset=utf-8", s.contents("sub/deep.txt")},
        {"/./sub//deep.txt", "text/plain; charset=utf-8", s.contents("sub/deep.txt")},
        // A link that stays inside is followed; the type is the asked name's.
        {"/inlink", bytes, s.contents("wrendle.js")},
    };
    const std::vector<Refusal> refused = {
        {"/missing.js", 404},
        {"/sub", 404},      // a folder
        {"/only.js", 404},  // only its gzip, and the client does not take gzip
        {"/out", 404},      // links that lead out of the folder
        {"/up/secret.txt", 404},
        {"/near", 404},  // into a folder whose name starts like the served one's
        {"/" + (s.dir / "secret.txt").string(), 404},  // an absolute path is inside the folder
        {"/../secret.txt", 400},
        {"/sub/../../secret.txt", 400},
        {"/%2e%2e/secret.txt", 400},
        {"/%2E%2E%2Fsecret.txt", 400},
        {"/sub/..%2f..%2fsecret.txt", 400},
        {"/..\\secret.txt", 400},
        {"/%5c..%5csecret.txt", 400},
        {"/index.html%00.png", 400},
        {"/%zz", 400},
        {"/%4", 400},
        {"http://127.0.0.1/index.html", 400},
    };
    const auto servedBefore = this->node_->counters().webServed.load();
    const auto refusedBefore = this->node_->counters().webRefused.load();
    const auto check = [&](const std::string& target, unsigned status) {
        auto r = this->get(target);
        EXPECT_TRUE(r) << target;
        if (!r) return r;
        EXPECT_EQ(r->result_int(), status) << target;
        expectIsolated(*r, target);
        EXPECT_EQ(r->body().find(SECRET), std::string::npos) << target;
        return r;
    };
    for (const Case& c : served) {
        const auto r = check(c.target, 200);
        if (!r) continue;
        EXPECT_EQ((*r)[http::field::content_type], c.type) << c.target;
        EXPECT_EQ(r->body(), c.body) << c.target;
        EXPECT_EQ((*r)[http::field::cache_control], "no-cache") << c.target;
        EXPECT_EQ((*r)[http::field::content_encoding], "") << c.target;
    }
    for (const Refusal& c : refused) check(c.target, c.status);
    EXPECT_EQ(this->node_->counters().webServed - servedBefore, served.size());
    EXPECT_EQ(this->node_->counters().webRefused - refusedBefore, refused.size());
}

// GET and HEAD only; HEAD says the length and sends nothing; a repeat with the file's tag
// is "not modified".
TYPED_TEST(WebFilesTest, MethodsAndRevalidation) {
    for (const char* method : {"POST", "PUT", "DELETE", "OPTIONS"}) {
        const auto r =
            this->ask(std::string(method) + " / HTTP/1.1\r\nHost: 127.0.0.1\r\nContent-Length: 3\r\n\r\nabc");
        ASSERT_TRUE(r) << method;
        EXPECT_EQ(r->result_int(), 405u) << method;
        EXPECT_EQ((*r)[http::field::allow], "GET, HEAD") << method;
    }
    const auto head = this->ask("HEAD /wrendle.js HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n", true);
    ASSERT_TRUE(head);
    EXPECT_EQ(head->result_int(), 200u);
    expectIsolated(*head, "HEAD");
    EXPECT_EQ((*head)[http::field::content_length], std::to_string(site().contents("wrendle.js").size()));
    EXPECT_EQ(head->body(), "");

    const auto first = this->get("/wrendle.js");
    ASSERT_TRUE(first);
    const std::string tag((*first)[http::field::etag]);
    ASSERT_FALSE(tag.empty());
    const auto again = this->get("/wrendle.js", "If-None-Match: \"other\", " + tag + "\r\n");
    ASSERT_TRUE(again);
    EXPECT_EQ(again->result_int(), 304u);
    EXPECT_EQ(again->body(), "");
    expectIsolated(*again, "not modified");
    const auto changed = this->get("/wrendle.js", "If-None-Match: \"other\"\r\n");
    ASSERT_TRUE(changed);
    EXPECT_EQ(changed->result_int(), 200u);
    // The compressed variant is another entity, with a tag of its own.
    const auto zipped = this->get("/wrendle.wasm", "Accept-Encoding: gzip\r\n");
    const auto plain = this->get("/wrendle.wasm");
    ASSERT_TRUE(zipped && plain);
    EXPECT_NE((*zipped)[http::field::etag], (*plain)[http::field::etag]);
}

// The gzip file beside a file is sent when the client takes gzip, with the file's own type.
TYPED_TEST(WebFilesTest, GzipVariantByAcceptEncoding) {
    struct Case {
        const char* accept;
        bool gzip;
    };
    const std::vector<Case> cases = {
        {"gzip, deflate, br", true}, {"GZIP", true},           {"deflate, gzip;q=0.5", true}, {"*", true},
        {"br", false},               {"gzip;q=0", false},      {"gzip;q=0.000", false},       {"identity", false},
        {"*;q=0", false},            {"br, *;q=0.1", true},
    };
    for (const Case& c : cases) {
        const auto r = this->get("/wrendle.wasm", std::string("Accept-Encoding: ") + c.accept + "\r\n");
        ASSERT_TRUE(r) << c.accept;
        EXPECT_EQ(r->result_int(), 200u) << c.accept;
        EXPECT_EQ((*r)[http::field::content_type], "application/wasm") << c.accept;
        EXPECT_EQ((*r)[http::field::vary], "Accept-Encoding") << c.accept;
        EXPECT_EQ((*r)[http::field::content_encoding], c.gzip ? "gzip" : "") << c.accept;
        EXPECT_EQ(r->body(), c.gzip ? "gzip of wrendle.wasm" : site().contents("wrendle.wasm")) << c.accept;
        expectIsolated(*r, c.accept);
    }
    // A file there only compressed, to a client that takes it.
    const auto only = this->get("/only.js", "Accept-Encoding: gzip\r\n");
    ASSERT_TRUE(only);
    EXPECT_EQ(only->result_int(), 200u);
    EXPECT_EQ((*only)[http::field::content_type], "text/javascript; charset=utf-8");
    EXPECT_EQ(only->body(), "gzip of only.js");
}

// While a large file is on its way, two WebSocket clients on the same port are paired;
// then the file arrives whole.
TYPED_TEST(WebFilesTest, UpgradesStillReachTheGame) {
    Link<TypeParam> download;
    ASSERT_TRUE(download.open(this->node_->port()));
    ASSERT_TRUE(download.send("GET /big.data HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n"));
    http::response_parser<http::string_body> parser;
    parser.body_limit(64u << 20);
    http::read_header(download.stream, download.buffer, parser, download.ec);
    ASSERT_FALSE(download.ec) << download.ec.message();
    EXPECT_EQ(parser.get().result_int(), 200u);

    struct Player {
        Link<TypeParam> link;
        boost::beast::websocket::stream<typename TypeParam::Stream&> ws{link.stream};
    };
    Player a, b;
    for (const auto& [p, secret] : std::vector<std::pair<Player*, const char*>>{{&a, "secret-a"}, {&b, "secret-b"}}) {
        ASSERT_TRUE(p->link.open(this->node_->port()));
        p->ws.handshake("127.0.0.1", "/");
        p->ws.binary(true);
        const eng::NetMessage join("join", {std::string("wrendle"), std::string("GuestUser0.1"), std::string(secret),
                                            std::string("matchMaking"), std::string("MyCode"), true});
        p->ws.write(asio::buffer(join.encode()));
    }
    // Each is let into the queue, then paired.
    for (Player* p : {&a, &b})
        for (const char* type : {"joined", "gameFound"}) {
            boost::beast::flat_buffer got;
            p->ws.read(got);
            const auto data = got.data();
            const auto m = eng::NetMessage::decode({static_cast<const char*>(data.data()), data.size()});
            ASSERT_TRUE(m);
            EXPECT_EQ(m->type(), type);
        }

    http::read(download.stream, download.buffer, parser, download.ec);
    ASSERT_FALSE(download.ec) << download.ec.message();
    EXPECT_TRUE(parser.get().body() == site().big);
}

// A download that takes longer than the handshake time, its client reading all along, is
// not cut: the time-out is for a client that stops. The client's pace is the case here.
TYPED_TEST(WebFilesTest, ASlowDownloadIsNotCut) {
    Link<TypeParam> slow;
    ASSERT_TRUE(slow.open(this->node_->port(), 65536));
    ASSERT_TRUE(slow.send("GET /big.data HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n"));
    const auto start = std::chrono::steady_clock::now();
    http::response_parser<http::empty_body> parser;
    parser.body_limit(64u << 20);
    http::read_header(slow.stream, slow.buffer, parser, slow.ec);
    ASSERT_FALSE(slow.ec) << slow.ec.message();
    const auto leftover = slow.buffer.data();
    std::string body(static_cast<const char*>(leftover.data()), leftover.size());
    // About 1.3 MB a second, 128 kB (TLS hands them over a record at a time) then a pause:
    // when the handshake time is up much of the file is still to be written, more than
    // the sockets' buffers hold.
    std::vector<char> piece(128 * 1024);
    while (body.size() < site().big.size()) {
        const std::size_t want = std::min(piece.size(), site().big.size() - body.size());
        const std::size_t n = asio::read(slow.stream, asio::buffer(piece, want), slow.ec);
        ASSERT_FALSE(slow.ec) << slow.ec.message() << " after " << body.size() << " bytes";
        body.append(piece.data(), n);
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    EXPECT_GT(std::chrono::steady_clock::now() - start, std::chrono::seconds(this->node_->settings().handshakeSeconds));
    EXPECT_TRUE(body == site().big);
}

// A client that stops reading a file, or never finishes its request, or sends too large a
// one, is let go within the handshake time (`handshakeSeconds`), with no answer to the latter.
TYPED_TEST(WebFilesTest, StalledAndOversizedClientsAreDropped) {
    {
        Link<TypeParam> slow;
        ASSERT_TRUE(slow.open(this->node_->port(), 4096));
        ASSERT_TRUE(slow.send("GET /big.data HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n"));
        ASSERT_TRUE(this->holding(1));
        ASSERT_TRUE(this->holding(0));
        EXPECT_FALSE(slow.answer()) << "the whole file came to a client that read none of it";
    }
    {
        Link<TypeParam> half;
        ASSERT_TRUE(half.open(this->node_->port()));
        ASSERT_TRUE(half.send("GET / HTTP/1.1\r\nHost: 127.0.0.1\r\n"));
        ASSERT_TRUE(this->holding(1));
        ASSERT_TRUE(this->holding(0));
        EXPECT_FALSE(half.answer());
    }
    const auto big = this->get("/", "X-Padding: " + std::string(16 * 1024, 'x') + "\r\n");
    EXPECT_FALSE(big);
}

// With no web folder a request that is not an upgrade has the WebSocket's refusal, as
// ever; a web folder that is not there stops the node from starting.
TEST(WebFilesSettingsTest, NoFolderNoFiles) {
    server::ServerSettings s;
    s.port = 0;
    server::Server node(s);
    std::string error;
    ASSERT_TRUE(node.listen(error)) << error;
    std::thread thread([&] { node.run(); });
    Link<Plain> link;
    ASSERT_TRUE(link.open(node.port()));
    ASSERT_TRUE(link.send("GET /index.html HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n"));
    const auto r = link.answer();
    node.stop();
    thread.join();
    ASSERT_TRUE(r);
    EXPECT_EQ(r->result_int(), 400u);
    EXPECT_EQ((*r)["Cross-Origin-Opener-Policy"], "");
    EXPECT_NE(r->body().find("WebSocket"), std::string::npos) << r->body();
    EXPECT_EQ(node.counters().webRefused, 0u);

    for (const fs::path& folder : {site().dir / "missing", site().root / "index.html"}) {
        s.web = folder.string();
        server::Server other(s);
        EXPECT_FALSE(other.listen(error)) << folder;
        EXPECT_TRUE(error.starts_with("web:")) << error;
    }
}

}  // namespace
