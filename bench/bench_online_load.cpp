// Load on one service node over loopback. The node runs in this process on every core;
// the simulated devices run in processes of their own, so that they do not share the
// node's CPU time unseen.
//
// WRENDLE_BENCH_NODE_CPUS and WRENDLE_BENCH_CLIENT_CPUS (lists as taskset takes them,
// "2-7", "8,9,10") pin the node and the devices to cores of their own; the node then
// runs a room thread per core it has, and there is a devices' process per core they
// have (WRENDLE_BENCH_PROCESSES, WRENDLE_BENCH_THREADS set other counts).
//
// BM_OnlineLoad: 1,000, 5,000 and 10,000 clients in 500, 2,500 and 5,000 rooms, each room's first
// player pressing and releasing in turn, the second countering, and both waiting for
// the next match when one ends, so that every room plays while measured. Reports the
// time from a client's "InputBegin" to the first "update" showing its press (median,
// 99th percentile, most), the messages the devices got and sent a second, the CPU use
// of the node and of the devices (in cores, per core they were given, and of the
// busiest thread or process) and their time ready to run but waiting for a core.
//
// BM_OnlineSoak (only with --soak=SECONDS, 1800 for the full run): 2,000 clients play
// whole matches over and over, then all leave. Reports the node's resident memory at
// the start, the middle and the end of the run (and once a minute on standard error),
// and its rooms and connections once everybody has gone.
#include <benchmark/benchmark.h>

#include <sched.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <future>
#include <memory>
#include <random>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include <boost/asio/post.hpp>
#include <boost/asio/steady_timer.hpp>

#include "engine/NetClient.h"
#include "engine/NetLoop.h"
#include "engine/ProcessMemory.h"
#include "server/Server.h"

namespace {

using clock_type = std::chrono::steady_clock;

// The CPU seconds a process or thread has used so far (user and system), from its
// stat file under /proc.
double cpuSeconds(const std::string& stat) {
    std::ifstream in(stat);
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const auto close = text.rfind(')');
    if (close == std::string::npos) return 0;
    std::istringstream fields(text.substr(close + 2));
    std::string skip;
    for (int i = 0; i < 11; ++i) fields >> skip;  // state .. cmajflt
    double utime = 0, stime = 0;
    fields >> utime >> stime;
    return (utime + stime) / static_cast<double>(sysconf(_SC_CLK_TCK));
}

double processCpuSeconds(pid_t pid) { return cpuSeconds("/proc/" + std::to_string(pid) + "/stat"); }

// The CPU seconds of each thread of this process, by thread id.
std::map<std::string, double> threadCpuSeconds() {
    std::map<std::string, double> out;
    for (const auto& task : std::filesystem::directory_iterator("/proc/self/task")) {
        const std::string tid = task.path().filename().string();
        out[tid] = cpuSeconds(task.path().string() + "/stat");
    }
    return out;
}

// The seconds the threads of a process have spent ready to run but waiting for a core
// (the run queue, from their schedstat files): on a machine busy with other work this
// is time the latency includes that neither side's CPU use shows.
double waitingSeconds(pid_t pid) {
    double ns = 0;
    std::error_code ec;
    for (const auto& task : std::filesystem::directory_iterator("/proc/" + std::to_string(pid) + "/task", ec)) {
        std::ifstream in(task.path() / "schedstat");
        double running = 0, waiting = 0;
        if (in >> running >> waiting) ns += waiting;
    }
    return ns / 1e9;
}

// The cores named in the environment variable, as taskset lists them ("2-7,9"); none
// when it is not set.
std::vector<int> cpuList(const char* variable) {
    std::vector<int> cpus;
    const char* text = std::getenv(variable);
    if (!text) return cpus;
    std::istringstream in(text);
    std::string part;
    while (std::getline(in, part, ',')) {
        const auto dash = part.find('-');
        const int from = std::atoi(part.c_str());
        const int to = dash == std::string::npos ? from : std::atoi(part.c_str() + dash + 1);
        for (int c = from; c <= to; ++c) cpus.push_back(c);
    }
    return cpus;
}

// Keeps this thread, and the threads and processes it makes from now on, to `cpus`
// (all it may use now when empty).
void pinTo(const std::vector<int>& cpus) {
    if (cpus.empty()) return;
    cpu_set_t set;
    CPU_ZERO(&set);
    for (int c : cpus) CPU_SET(c, &set);
    if (sched_setaffinity(0, sizeof set, &set) != 0) std::perror("sched_setaffinity");
}

int usableCpus() {
    cpu_set_t set;
    CPU_ZERO(&set);
    return sched_getaffinity(0, sizeof set, &set) == 0 ? CPU_COUNT(&set) : 1;
}

// What one process of devices saw in the measured window.
struct Tally {
    std::vector<double> samples;  // ms from a press to the update showing it
    long updates = 0, sent = 0;   // messages got and sent
};

// What a simulated device does.
struct Plan {
    std::string address;
    clock_type::time_point measureFrom, measureUntil;
    bool replay = false;  // after a match, wait again; and the second player counters
};

// One simulated device: it waits in matchmaking, joins its room, introduces itself,
// and, as the first player, presses when the fight is neutral, measuring until the
// update shows the press, then lets go and waits a little.
struct Device : std::enable_shared_from_this<Device> {
    const Plan* plan = nullptr;
    std::string secret, name;
    eng::NetConnectionPtr lobby, room;
    bool first = false;
    bool pressed = false, resting = false;
    clock_type::time_point pressedAt;
    boost::asio::steady_timer pause{eng::NetLoop::io()};
    Tally* tally = nullptr;
    std::mt19937* random = nullptr;
    int presses = 0, matches = 0;

    void join(const std::string& roomId, eng::NetConnectionPtr& into, std::function<void()> then) {
        auto client = std::make_shared<eng::NetClient>("wrendle", name, secret);
        client->setDevelopmentServer(plan->address);
        auto self = shared_from_this();
        client->createJoinRoom(
            roomId, "MyCode", true, {}, {},
            [self, &into, then](eng::NetConnectionPtr c) {
                into = c;
                then();
            },
            [self](const std::string&) { self->later(); });
    }

    // Refused or cut off: wait again a moment later.
    void later() {
        pause.expires_after(std::chrono::milliseconds(200 + (*random)() % 800));
        auto self = shared_from_this();
        pause.async_wait([self](boost::system::error_code ec) {
            if (!ec) self->start();
        });
    }

    void start() {
        auto self = shared_from_this();
        pressed = resting = first = false;
        join("matchMaking", lobby, [self] {
            self->lobby->addMessageHandler("gameFound", [self](const eng::NetMessage& m) {
                const std::string id = m.getString(0);
                self->join(id, self->room, [self] { self->inRoom(); });
            });
        });
    }

    bool measuring() const {
        const auto now = clock_type::now();
        return now >= plan->measureFrom && now < plan->measureUntil;
    }

    void send(const char* type) {
        room->send(type);
        if (measuring()) ++tally->sent;
    }

    void inRoom() {
        auto self = shared_from_this();
        room->send("MyData", {name, 1});
        room->addMessageHandler("OpponentData", [self](const eng::NetMessage& m) { self->first = !m.getBoolean(2); });
        room->addMessageHandler("update", [self](const eng::NetMessage& m) { self->onUpdate(m.getString(0)); });
        room->addDisconnectHandler([self] {
            ++self->matches;
            if (self->plan->replay) self->later();
        });
    }

    void onUpdate(const std::string& letter) {
        if (measuring()) ++tally->updates;
        if (!first) {
            // The second player of a replaying device counters every attack, so that
            // matches end.
            if (plan->replay && letter == "l") send("InputBegin");
            if (plan->replay && letter == "R") send("InputEnd");
            return;
        }
        if (pressed && letter != "n") {
            if (letter == "l" && measuring())
                tally->samples.push_back(std::chrono::duration<double, std::milli>(clock_type::now() - pressedAt).count());
            ++presses;
            pressed = false;
            send("InputEnd");
            return;
        }
        // A press made during the round intro changes nothing: press again.
        if (pressed && letter == "n" && clock_type::now() - pressedAt > std::chrono::milliseconds(300)) pressed = false;
        if (!pressed && letter == "n" && !resting) {
            // A short, random rest, so the presses of the rooms do not line up.
            resting = true;
            pause.expires_after(std::chrono::milliseconds(50 + (*random)() % 150));
            auto self = shared_from_this();
            pause.async_wait([self](boost::system::error_code ec) {
                self->resting = false;
                if (ec || !self->room || !self->room->connected()) return;
                self->pressed = true;
                self->pressedAt = clock_type::now();
                self->send("InputBegin");
            });
        }
    }
};

// What a devices' process writes to its pipe before its samples.
struct Report {
    std::size_t samples = 0;
    int playing = 0;  // first players that pressed
    long updates = 0, sent = 0;
};

// A process of simulated devices `from` to `to`: they start a few at a time, play
// until `until`, then the process writes its report and samples to `out`, and exits
// (which closes all its connections).
[[noreturn]] void runDevices(const Plan& plan, int from, int to, clock_type::time_point until, int out) {
    pinTo(cpuList("WRENDLE_BENCH_CLIENT_CPUS"));
    Tally tally;
    std::mt19937 random(static_cast<unsigned>(from + 1));
    std::vector<std::shared_ptr<Device>> devices;
    auto& io = eng::NetLoop::io();
    for (int i = from; i < to; ++i) {
        auto d = std::make_shared<Device>();
        d->plan = &plan;
        d->secret = "bench-secret-" + std::to_string(i);
        d->name = "Bench" + std::to_string(i);
        d->tally = &tally;
        d->random = &random;
        devices.push_back(d);
    }
    // 500 new connections a second per process: the node's accept queue never overflows.
    boost::asio::steady_timer starter(io);
    std::size_t started = 0;
    std::function<void()> startSome = [&] {
        for (int k = 0; k < 50 && started < devices.size(); ++k) devices[started++]->start();
        if (started < devices.size()) {
            starter.expires_after(std::chrono::milliseconds(100));
            starter.async_wait([&](boost::system::error_code) { startSome(); });
        }
    };
    boost::asio::post(io, startSome);
    io.run_until(until);

    Report report;
    for (auto& d : devices) report.playing += d->first && d->presses > 0 ? 1 : 0;
    report.samples = tally.samples.size();
    report.updates = tally.updates;
    report.sent = tally.sent;
    const std::size_t n = report.samples;
    bool ok = write(out, &report, sizeof report) == sizeof report;
    for (std::size_t done = 0; ok && done < n * sizeof(double);) {
        const ssize_t w =
            write(out, reinterpret_cast<const char*>(tally.samples.data()) + done, n * sizeof(double) - done);
        ok = w > 0;
        done += ok ? static_cast<std::size_t>(w) : 0;
    }
    std::_Exit(ok ? 0 : 1);
}

bool readAll(int fd, void* into, std::size_t size) {
    for (std::size_t done = 0; done < size;) {
        const ssize_t r = read(fd, static_cast<char*>(into) + done, size - done);
        if (r <= 0) return false;
        done += static_cast<std::size_t>(r);
    }
    return true;
}

// Picks the nearest rank, without interpolating. For 200 samples and p = 0.99 the index is 0.99 *
// 199 + 0.5 = 197.51, cut to 197, the third largest. The vector is taken by value because it gets
// sorted.
double percentile(std::vector<double> v, double p) {
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    return v[std::min(v.size() - 1, static_cast<std::size_t>(p * (v.size() - 1) + 0.5))];
}

struct Run {
    std::vector<double> samples;
    int playing = 0;
    long updates = 0, sent = 0;
    double serverCpu = 0, busiestThread = 0, clientCpu = 0, busiestClient = 0, wall = 0;
    double serverWaiting = 0, clientWaiting = 0;  // in the run queue
    std::size_t fewestConnections = 0, fewestRooms = 0;  // during the window
    int threads = 0, nodeCpus = 0, clientCpus = 0, processes = 0;
    double rssStartMb = 0, rssMiddleMb = 0, rssPeakMb = 0, rssEndMb = 0;
    std::size_t roomsAfter = 0, connectionsAfter = 0;
    std::string error;
};

std::size_t lobbyRooms(server::Server& node) {
    std::promise<std::size_t> rooms;
    boost::asio::post(node.io(), [&] { rooms.set_value(node.lobby().rooms()); });
    return rooms.get_future().get();
}

// The node in this process, the devices in `processes` children (0: one per core they
// are given, else 4); the measured window is [warmUp, warmUp + measured), and the run
// ends there.
Run run(int clients, int processes, std::chrono::seconds warmUp, std::chrono::seconds measured, bool replay) {
    Run result;
    const std::vector<int> clientCpus = cpuList("WRENDLE_BENCH_CLIENT_CPUS");
    if (const char* p = std::getenv("WRENDLE_BENCH_PROCESSES")) processes = std::atoi(p);
    if (processes <= 0) processes = clientCpus.empty() ? 4 : static_cast<int>(clientCpus.size());
    result.processes = processes;
    result.clientCpus = clientCpus.empty() ? usableCpus() : static_cast<int>(clientCpus.size());
    // The node's threads inherit this; the devices' processes set their own.
    pinTo(cpuList("WRENDLE_BENCH_NODE_CPUS"));
    result.nodeCpus = usableCpus();
    rlimit files{};
    getrlimit(RLIMIT_NOFILE, &files);
    files.rlim_cur = files.rlim_max;
    setrlimit(RLIMIT_NOFILE, &files);

    server::ServerSettings s;
    s.port = 0;
    s.firstIntroMs = 200;
    s.maxConnections = static_cast<std::size_t>(clients) * 3;
    s.maxConnectionsPerAddress = s.maxConnections;  // every device comes from loopback
    s.maxRooms = static_cast<std::size_t>(clients);
    s.handshakeSeconds = 30;
    // WRENDLE_BENCH_THREADS: room threads other than one per core.
    if (const char* t = std::getenv("WRENDLE_BENCH_THREADS")) s.threads = std::atoi(t);
    server::Server node(s);
    if (!node.listen(result.error)) return result;
    result.threads = node.threads();

    Plan plan;
    plan.address = "127.0.0.1:" + std::to_string(node.port());
    plan.replay = replay;
    const auto start = clock_type::now();
    plan.measureFrom = start + warmUp;
    plan.measureUntil = plan.measureFrom + measured;

    // The children are made before the node starts its threads.
    std::vector<pid_t> children;
    std::vector<double> childBefore;
    std::vector<int> pipes;
    for (int p = 0; p < processes; ++p) {
        int fds[2];
        if (pipe(fds) != 0) {
            result.error = "pipe";
            return result;
        }
        const pid_t pid = fork();
        if (pid == 0) {
            close(fds[0]);
            runDevices(plan, clients * p / processes, clients * (p + 1) / processes, plan.measureUntil, fds[1]);
        }
        close(fds[1]);
        children.push_back(pid);
        pipes.push_back(fds[0]);
    }
    std::thread serverThread([&node] { node.run(); });

    std::this_thread::sleep_until(plan.measureFrom);
    const double cpuBefore = processCpuSeconds(getpid());
    const auto threadsBefore = threadCpuSeconds();
    double clientWaitingBefore = 0;
    for (pid_t c : children) {
        childBefore.push_back(processCpuSeconds(c));
        clientWaitingBefore += waitingSeconds(c);
    }
    const double serverWaitingBefore = waitingSeconds(getpid());
    result.fewestConnections = node.connections();
    result.fewestRooms = lobbyRooms(node);
    result.rssStartMb = eng::ProcessMemory::residentBytes() / 1048576.0;
    result.rssPeakMb = result.rssStartMb;
    const auto middle = plan.measureFrom + (plan.measureUntil - plan.measureFrom) / 2;
    // A long run says how it goes once a minute, on standard error.
    const bool progress = measured >= std::chrono::minutes(2);
    auto nextProgress = plan.measureFrom;
    while (clock_type::now() < plan.measureUntil - std::chrono::milliseconds(200)) {
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
        const double rss = eng::ProcessMemory::residentBytes() / 1048576.0;
        result.rssPeakMb = std::max(result.rssPeakMb, rss);
        if (result.rssMiddleMb == 0 && clock_type::now() >= middle) result.rssMiddleMb = rss;
        result.fewestConnections = std::min(result.fewestConnections, node.connections());
        result.fewestRooms = std::min(result.fewestRooms, lobbyRooms(node));
        if (progress && clock_type::now() >= nextProgress) {
            std::fprintf(stderr, "%5.0f s: resident %.1f MB, %zu connections, %zu rooms\n",
                         std::chrono::duration<double>(clock_type::now() - plan.measureFrom).count(), rss,
                         node.connections(), lobbyRooms(node));
            nextProgress += std::chrono::minutes(1);
        }
    }
    result.serverCpu = processCpuSeconds(getpid()) - cpuBefore;
    for (const auto& [tid, cpu] : threadCpuSeconds()) {
        const auto before = threadsBefore.find(tid);
        result.busiestThread = std::max(result.busiestThread, cpu - (before == threadsBefore.end() ? 0 : before->second));
    }
    result.serverWaiting = waitingSeconds(getpid()) - serverWaitingBefore;
    result.clientWaiting = -clientWaitingBefore;
    for (std::size_t c = 0; c < children.size(); ++c) {
        result.clientWaiting += waitingSeconds(children[c]);
        const double used = processCpuSeconds(children[c]) - childBefore[c];
        result.clientCpu += used;
        result.busiestClient = std::max(result.busiestClient, used);
    }
    result.wall = std::chrono::duration<double>(clock_type::now() - plan.measureFrom).count();
    result.rssEndMb = eng::ProcessMemory::residentBytes() / 1048576.0;

    for (std::size_t p = 0; p < children.size(); ++p) {
        Report report;
        if (readAll(pipes[p], &report, sizeof report)) {
            std::vector<double> part(report.samples);
            if (readAll(pipes[p], part.data(), part.size() * sizeof(double)))
                result.samples.insert(result.samples.end(), part.begin(), part.end());
            result.playing += report.playing;
            result.updates += report.updates;
            result.sent += report.sent;
        }
        close(pipes[p]);
        waitpid(children[p], nullptr, 0);
    }
    // Everybody has gone: the node lets go of every room and connection.
    const auto giveUp = clock_type::now() + std::chrono::seconds(60);
    while ((lobbyRooms(node) > 0 || node.connections() > 0) && clock_type::now() < giveUp)
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    result.roomsAfter = lobbyRooms(node);
    result.connectionsAfter = node.connections();
    node.stop();
    serverThread.join();
    return result;
}

// What every run reports: latency, traffic, and the CPU time of the node and of the
// devices, in cores, per core they were given, and of the busiest thread (the node)
// or process (the devices, one thread each: near 100 they cannot keep up).
void reportLoad(benchmark::State& state, const Run& r, int clients) {
    state.counters["clients"] = clients;
    state.counters["rooms"] = clients / 2;
    // The least the node held at once while measured: matches end, and their devices
    // wait for the next.
    state.counters["connections_least"] = static_cast<double>(r.fewestConnections);
    state.counters["rooms_least"] = static_cast<double>(r.fewestRooms);
    state.counters["rooms_playing"] = r.playing;
    state.counters["presses"] = static_cast<double>(r.samples.size());
    state.counters["latency_median_ms"] = percentile(r.samples, 0.5);
    state.counters["latency_p99_ms"] = percentile(r.samples, 0.99);
    state.counters["latency_max_ms"] = percentile(r.samples, 1);
    state.counters["updates_per_second"] = static_cast<double>(r.updates) / r.wall;
    state.counters["sent_per_second"] = static_cast<double>(r.sent) / r.wall;
    state.counters["server_threads"] = r.threads;
    state.counters["server_cpus"] = r.nodeCpus;
    state.counters["server_cpu_cores"] = r.serverCpu / r.wall;
    state.counters["server_cpu_percent_per_core"] = 100 * r.serverCpu / r.wall / r.nodeCpus;
    state.counters["server_busiest_thread_percent"] = 100 * r.busiestThread / r.wall;
    // Ready but waiting for a core, in thread-seconds a second: the machine's other work.
    state.counters["server_waiting_cores"] = r.serverWaiting / r.wall;
    state.counters["client_waiting_cores"] = r.clientWaiting / r.wall;
    state.counters["client_processes"] = r.processes;
    state.counters["client_cpus"] = r.clientCpus;
    state.counters["client_cpu_cores"] = r.clientCpu / r.wall;
    state.counters["client_cpu_percent_per_core"] = 100 * r.clientCpu / r.wall / r.clientCpus;
    state.counters["client_busiest_process_percent"] = 100 * r.busiestClient / r.wall;
}

void BM_OnlineLoad(benchmark::State& state) {
    const int clients = static_cast<int>(state.range(0));
    for (auto _ : state) {
        const Run r = run(clients, 0, std::chrono::seconds(clients / 1000 + 8), std::chrono::seconds(10), true);
        if (!r.error.empty()) {
            state.SkipWithError(r.error.c_str());
            return;
        }
        reportLoad(state, r, clients);
    }
}

void BM_OnlineSoak(benchmark::State& state) {
    const auto seconds = std::chrono::seconds(state.range(0));
    for (auto _ : state) {
        const Run r = run(2000, 2, std::chrono::seconds(30), seconds, true);
        if (!r.error.empty()) {
            state.SkipWithError(r.error.c_str());
            return;
        }
        reportLoad(state, r, 2000);
        state.counters["rss_start_mb"] = r.rssStartMb;
        state.counters["rss_middle_mb"] = r.rssMiddleMb;
        state.counters["rss_peak_mb"] = r.rssPeakMb;
        state.counters["rss_end_mb"] = r.rssEndMb;
        state.counters["rss_growth_percent"] = 100 * (r.rssEndMb - r.rssStartMb) / r.rssStartMb;
        state.counters["rooms_after"] = static_cast<double>(r.roomsAfter);
        state.counters["connections_after"] = static_cast<double>(r.connectionsAfter);
    }
}

}  // namespace

int main(int argc, char** argv) {
    // --soak=SECONDS adds the soak; it is never part of a plain run.
    long soak = 0;
    std::vector<char*> rest;
    for (int i = 0; i < argc; ++i) {
        if (!std::strncmp(argv[i], "--soak=", 7)) soak = std::atol(argv[i] + 7);
        else rest.push_back(argv[i]);
    }
    int count = static_cast<int>(rest.size());
    // The devices' processes are made with fork: the node's threads start after them.
    signal(SIGPIPE, SIG_IGN);
    benchmark::RegisterBenchmark("BM_OnlineLoad", BM_OnlineLoad)
        ->Arg(1000)
        ->Arg(5000)
        ->Arg(10000)
        ->Iterations(1)
        ->Unit(benchmark::kSecond)
        ->UseRealTime();
    if (soak > 0)
        benchmark::RegisterBenchmark("BM_OnlineSoak", BM_OnlineSoak)
            ->Arg(soak)
            ->Iterations(1)
            ->Unit(benchmark::kSecond)
            ->UseRealTime();
    benchmark::Initialize(&count, rest.data());
    if (benchmark::ReportUnrecognizedArguments(count, rest.data())) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
