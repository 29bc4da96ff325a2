// Load on one service node over loopback: 1000 clients in 500 rooms, each room's first
// player pressing and releasing in turn. Reports the time from a client's "InputBegin"
// to the first "update" showing its press, and the node's CPU use.
#include <benchmark/benchmark.h>

#include <pthread.h>
#include <sys/resource.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <ctime>
#include <memory>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include <boost/asio/executor_work_guard.hpp>
#include <boost/asio/io_context.hpp>
#include <boost/asio/steady_timer.hpp>

#include "engine/NetClient.h"
#include "engine/NetLoop.h"
#include "server/Server.h"

namespace {

using clock_type = std::chrono::steady_clock;

// Reads the CPU clock of one running thread, so that the node's thread is charged alone and the
// clients in the same process are left out. The thread must not have been joined yet. If the clock
// cannot be read the result is 0; callers use the difference of two readings.
double threadCpuSeconds(std::thread& t) {
    clockid_t id;
    timespec ts{};
    if (pthread_getcpuclockid(t.native_handle(), &id) != 0 || clock_gettime(id, &ts) != 0) return 0;
    return ts.tv_sec + ts.tv_nsec / 1e9;
}

// One simulated device: it waits in matchmaking, joins its room, introduces itself,
// and, as the first player, presses when the fight is neutral, measuring until the
// update shows the press, then lets go and waits a little.
struct Device : std::enable_shared_from_this<Device> {
    std::string address, secret, name;
    eng::NetConnectionPtr lobby, room;
    bool first = false;
    bool pressed = false;
    clock_type::time_point pressedAt;
    boost::asio::steady_timer pause{eng::NetLoop::io()};
    std::vector<double>* samples = nullptr;
    std::atomic<bool>* measuring = nullptr;
    std::mt19937* random = nullptr;

    // `into` is a reference to a member of this same device, so the captured `self` also keeps the
    // place being written to alive until the callback has run. The connection is stored before
    // `then` is called, because `then` uses it.
    void join(const std::string& roomId, eng::NetConnectionPtr& into, std::function<void()> then) {
        auto client = std::make_shared<eng::NetClient>("wrendle", name, secret);
        client->setDevelopmentServer(address);
        auto self = shared_from_this();
        client->createJoinRoom(roomId, "MyCode", true, {}, {}, [self, &into, then](eng::NetConnectionPtr c) {
            into = c;
            then();
        });
    }

    void start() {
        auto self = shared_from_this();
        join("matchMaking", lobby, [self] {
            self->lobby->addMessageHandler("gameFound", [self](const eng::NetMessage& m) {
                const std::string id = m.getString(0);
                self->join(id, self->room, [self] { self->inRoom(); });
            });
        });
    }

    // The third value of "OpponentData" is true for seat 1, hence the negation: the player in seat
    // 0 becomes the one who presses, and the other stays idle.
    void inRoom() {
        auto self = shared_from_this();
        room->send("MyData", {name, 1});
        room->addMessageHandler("OpponentData", [self](const eng::NetMessage& m) { self->first = !m.getBoolean(2); });
        room->addMessageHandler("update", [self](const eng::NetMessage& m) { self->onUpdate(m.getString(0)); });
    }

    // Each press goes through three steps: a rest (`waiting`), a press not yet seen (`pressed`),
    // and the "l" update that confirms it. Only the first player gets past the first line.
    void onUpdate(const std::string& letter) {
        if (!first) return;
        if (pressed && letter == "l") {
            // Presses confirmed outside the measured window give no sample but still count in
            // `presses`, so a room that only played during the warm-up is also reported as
            // playing.
            if (measuring->load())
                samples->push_back(std::chrono::duration<double, std::milli>(clock_type::now() - pressedAt).count());
            ++presses;
            pressed = false;
            room->send("InputEnd");
            return;
        }
        // A press made during the round intro changes nothing: press again.
        if (pressed && letter == "n" && clock_type::now() - pressedAt > std::chrono::milliseconds(300)) pressed = false;
        // Neutral updates can keep arriving during the rest. Without `waiting`, each would set the
        // timer again, which cancels the wait already pending.
        if (!pressed && letter == "n" && !waiting) {
            // A short, random rest, so the presses of the rooms do not line up.
            waiting = true;
            // Gives 50 to 199 ms: a random value of 310 leaves 10 after the modulo, so the rest is
            // 60 ms.
            pause.expires_after(std::chrono::milliseconds(50 + (*random)() % 150));
            auto self = shared_from_this();
            pause.async_wait([self](boost::system::error_code ec) {
                self->waiting = false;
                if (ec || !self->room || !self->room->connected()) return;
                self->pressed = true;
                // Taken before the send, so that the sample covers the whole way out and back.
                self->pressedAt = clock_type::now();
                self->room->send("InputBegin");
            });
        }
    }
    bool waiting = false;
    int presses = 0;
};

// Picks the nearest rank, without interpolating. For 200 samples and p = 0.99 the index is 0.99 *
// 199 + 0.5 = 197.51, cut to 197, the third largest. The vector is taken by value because it gets
// sorted.
double percentile(std::vector<double> v, double p) {
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    return v[std::min(v.size() - 1, static_cast<std::size_t>(p * (v.size() - 1) + 0.5))];
}

void BM_OnlineLoad(benchmark::State& state) {
    // A client can hold a lobby and a room connection, and both ends live in this process, so 1000
    // clients may need about 4000 sockets. The soft limit is raised to the hard one to make room
    // for them.
    const int clients = static_cast<int>(state.range(0));
    rlimit files{};
    getrlimit(RLIMIT_NOFILE, &files);
    files.rlim_cur = files.rlim_max;
    setrlimit(RLIMIT_NOFILE, &files);

    for (auto _ : state) {
        server::ServerSettings s;
        // Port 0 lets the system choose a free port; the clients' address is built from
        // `node.port()` after listening.
        s.port = 0;
        s.firstIntroMs = 200;
        s.maxConnections = clients * 3;
        s.maxRooms = clients;
        server::Server node(s);
        std::string error;
        if (!node.listen(error)) {
            state.SkipWithError(error.c_str());
            return;
        }
        std::thread serverThread([&node] { node.run(); });

        auto& io = eng::NetLoop::io();
        io.restart();
        // Keeps `io.run()` from returning while there is nothing to do yet, before the devices are
        // posted.
        auto work = boost::asio::make_work_guard(io);
        std::thread clientThread([&io] { io.run(); });

        std::vector<double> samples;
        std::atomic<bool> measuring{false};
        std::mt19937 random(1);
        std::vector<std::shared_ptr<Device>> devices;
        const std::string address = "127.0.0.1:" + std::to_string(node.port());
        // Devices are created on the thread that runs `io`, where their timers fire too, so the
        // list and the random generator need no lock. `measuring` is atomic because the main
        // thread switches it.
        boost::asio::post(io, [&] {
            for (int i = 0; i < clients; ++i) {
                auto d = std::make_shared<Device>();
                d->address = address;
                d->secret = "bench-secret-" + std::to_string(i);
                d->name = "Bench" + std::to_string(i);
                d->samples = &samples;
                d->measuring = &measuring;
                d->random = &random;
                devices.push_back(d);
                d->start();
            }
        });
        // Pairing and the intros, then a bounded measured run.
        std::this_thread::sleep_for(std::chrono::seconds(3));
        const double cpuBefore = threadCpuSeconds(serverThread);
        const auto wallBefore = clock_type::now();
        measuring = true;
        std::this_thread::sleep_for(std::chrono::seconds(5));
        measuring = false;
        const double cpu = threadCpuSeconds(serverThread) - cpuBefore;
        const double wall = std::chrono::duration<double>(clock_type::now() - wallBefore).count();

        std::vector<double> taken;
        int playing = 0;
        // The samples are copied on the client thread as well, since handlers may still be adding
        // to them. The main thread reads `taken` and `playing` only after joining that thread.
        boost::asio::post(io, [&] {
            taken = samples;
            for (auto& d : devices) playing += d->first && d->presses > 0 ? 1 : 0;
            for (auto& d : devices)
                for (auto& c : {d->lobby, d->room})
                    if (c) c->disconnect();
            devices.clear();
        });
        // Leaves time for the posted job and the disconnects to run; `io.stop()` would otherwise
        // leave queued handlers undone.
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        work.reset();
        io.stop();
        clientThread.join();
        io.restart();
        node.stop();
        serverThread.join();

        state.counters["presses"] = static_cast<double>(taken.size());
        state.counters["latency_median_ms"] = percentile(taken, 0.5);
        state.counters["latency_p99_ms"] = percentile(taken, 0.99);
        // 100 means one full core: 2.5 s of CPU over 5 s of wall time gives 50.
        state.counters["server_cpu_percent"] = 100 * cpu / wall;
        state.counters["rooms"] = clients / 2;
        state.counters["rooms_playing"] = playing;
    }
}

// One iteration already takes over eight seconds, nearly all of it slept by the main thread, so
// real time is reported instead of that thread's CPU time.
BENCHMARK(BM_OnlineLoad)->Arg(1000)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
