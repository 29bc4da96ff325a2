/*
 * Carries a room's messages over the browser's own WebSocket through Emscripten. Browser events
 * find their socket by a numeric key; arriving messages queue up until a read takes them, one
 * message per read. Results of reads, writes and closes are posted to the network loop, so their
 * handlers run at a later poll rather than inside the call. An error, a close event or a drop all
 * meet in end(), which takes effect once and fails whatever is still waiting.
 */
#include "engine/NetSocket.h"

#include <emscripten/websocket.h>

#include <deque>
#include <map>
#include <utility>

#include "engine/NetLoop.h"

namespace eng {

namespace {

// The browser's WebSocket, speaking the same binary messages as the desktop's. The
// browser keeps its own trust store, and TLS is just the wss:// scheme.
struct WebSocket : NetConnection::Socket {
    // Keys count up from 1 and are not handed out again, so a late event for a destroyed socket
    // cannot reach a newer one.
    explicit WebSocket(bool tls) : tls_(tls), key_(++lastKey()) { live()[key_] = this; }

    ~WebSocket() override {
        // Removed first, so that an event following the close below finds no socket.
        live().erase(key_);
        if (ws_ > 0) {
            emscripten_websocket_close(ws_, 1000, "");
            emscripten_websocket_delete(ws_);
        }
    }

    void open(const std::string& host, const std::string& port, Done done) override {
        const bool v6 = host.find(':') != std::string::npos;
        const std::string url =
            std::string(tls_ ? "wss://" : "ws://") + (v6 ? "[" + host + "]" : host) + ":" + port + "/";
        EmscriptenWebSocketCreateAttributes attributes;
        emscripten_websocket_init_create_attributes(&attributes);
        attributes.url = url.c_str();
        attributes.protocols = nullptr;
        ws_ = emscripten_websocket_new(&attributes);
        // No callbacks are set in this case, so the failure is posted here. The handle stays at
        // zero or below, which the other methods test before using it.
        if (ws_ <= 0) return later(std::move(done), "cannot open " + url);
        // Taken by onOpen or end(), whichever comes first, so it runs once.
        opened_ = std::move(done);
        // The key, not the pointer: an event may come after this socket is gone.
        void* key = reinterpret_cast<void*>(static_cast<std::uintptr_t>(key_));
        emscripten_websocket_set_onopen_callback(ws_, key, &onOpen);
        emscripten_websocket_set_onmessage_callback(ws_, key, &onMessage);
        emscripten_websocket_set_onerror_callback(ws_, key, &onError);
        emscripten_websocket_set_onclose_callback(ws_, key, &onClose);
    }

    void read(Received done) override {
        // One reader is held at a time: start the next read after this one's handler has been
        // called, as NetConnection does.
        reader_ = std::move(done);
        deliver();
    }

    void write(std::string_view bytes, Done done) override {
        std::string error;
        if (ended_ || ws_ <= 0 ||
            emscripten_websocket_send_binary(ws_, const_cast<char*>(bytes.data()), static_cast<uint32_t>(bytes.size())) !=
                EMSCRIPTEN_RESULT_SUCCESS)
            error = "the connection is closed";
        // The browser queues what is sent; it is on its way.
        later(std::move(done), error);
    }

    void close(Done done) override {
        if (ws_ > 0 && !ended_) emscripten_websocket_close(ws_, 1000, "");
        // Reported without waiting for the peer; the browser's close event arrives later and goes
        // through end().
        later(std::move(done), "");
    }

    void drop() override {
        if (ws_ > 0 && !ended_) emscripten_websocket_close(ws_, 1000, "");
        // Ends at once instead of waiting for the browser's close event, which then finds ended_
        // set and changes nothing.
        end("the connection was closed");
    }

private:
    static std::map<int, WebSocket*>& live() {
        static std::map<int, WebSocket*> sockets;
        return sockets;
    }
    static int& lastKey() {
        static int key = 0;
        return key;
    }
    static WebSocket* find(void* key) {
        auto it = live().find(static_cast<int>(reinterpret_cast<std::uintptr_t>(key)));
        return it == live().end() ? nullptr : it->second;
    }

    static EM_BOOL onOpen(int, const EmscriptenWebSocketOpenEvent*, void* key) {
        // Cleared before it is called, so a later end() has no open handler left to fail.
        if (WebSocket* self = find(key))
            if (auto done = std::exchange(self->opened_, nullptr)) done("");
        return EM_TRUE;
    }

    static EM_BOOL onMessage(int, const EmscriptenWebSocketMessageEvent* e, void* key) {
        WebSocket* self = find(key);
        if (!self || e->isText) return EM_TRUE;  // the service speaks binary only
        // Copied by length, as the event's data belongs to the browser's callback.
        self->arrived_.emplace_back(reinterpret_cast<const char*>(e->data), e->numBytes);
        self->deliver();
        return EM_TRUE;
    }

    static EM_BOOL onError(int, const EmscriptenWebSocketErrorEvent*, void* key) {
        if (WebSocket* self = find(key)) self->end("the connection failed");
        return EM_TRUE;
    }

    static EM_BOOL onClose(int, const EmscriptenWebSocketCloseEvent*, void* key) {
        if (WebSocket* self = find(key)) self->end("the connection was closed");
        return EM_TRUE;
    }

    static void later(Done done, std::string error) {
        // The handler may be null: end() passes an empty one when the open was already reported.
        // The error is moved into the posted function, which outlives this call.
        if (done) NetLoop::post([done = std::move(done), error = std::move(error)] { done(error); });
    }

    // Hands the oldest message to the reader waiting for one.
    void deliver() {
        if (!reader_) return;
        if (!arrived_.empty()) {
            // The reader is cleared as it is handed a message, so the next message waits for
            // another read() and order is kept.
            auto reader = std::exchange(reader_, nullptr);
            std::string bytes = std::move(arrived_.front());
            arrived_.pop_front();
            // The posted function owns the bytes, so the reader's view of them lasts while it
            // runs.
            NetLoop::post([reader = std::move(reader), bytes = std::move(bytes)] { reader("", bytes); });
        } else if (ended_) {
            // Reached when the queue is empty: with two messages waiting at the end, two reads get
            // them and the third gets the reason.
            auto reader = std::exchange(reader_, nullptr);
            NetLoop::post([reader = std::move(reader), why = why_] { reader(why, {}); });
        }
    }

    void end(const std::string& why) {
        // The first reason stands: an error followed by a close event still reads as "the
        // connection failed".
        if (ended_) return;
        ended_ = true;
        why_ = why;
        later(std::exchange(opened_, nullptr), why);
        // Messages that came before the end are still read.
        deliver();
    }

    bool tls_;
    int key_;
    EMSCRIPTEN_WEBSOCKET_T ws_ = 0;
    bool ended_ = false;
    std::string why_;
    Done opened_;
    Received reader_;
    std::deque<std::string> arrived_;
};

}  // namespace

// Does nothing, since a page cannot add to the browser's trust store.
void NetConnection::Socket::setTrustedCaFile(const std::string&) {}

std::unique_ptr<NetConnection::Socket> NetConnection::Socket::make(bool tls, std::string&) {
    // Not null even when the browser cannot connect; that shows up in open(), and the error text
    // here is left untouched.
    return std::make_unique<WebSocket>(tls);
}

}  // namespace eng
