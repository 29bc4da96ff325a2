#pragma once

#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>

#include <hiredis/hiredis.h>
#include <netinet/in.h>
#include <sys/prctl.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

namespace servertest {

// A port the system has just handed out, free again (a moment later it may not be:
// RedisProcess tries again then).
inline int freePort() {
    const int s = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t size = sizeof a;
    ::bind(s, reinterpret_cast<sockaddr*>(&a), size);
    ::getsockname(s, reinterpret_cast<sockaddr*>(&a), &size);
    ::close(s);
    return ntohs(a.sin_port);
}

// The process id of the Redis server answering at the port, or 0.
inline long redisPid(int port) {
    redisContext* c = redisConnect("127.0.0.1", port);
    long pid = 0;
    if (c && !c->err) {
        if (auto* r = static_cast<redisReply*>(redisCommand(c, "INFO server"))) {
            if (r->type == REDIS_REPLY_STRING) {
                const std::string info(r->str, r->len);
                const auto at = info.find("process_id:");
                if (at != std::string::npos) pid = std::atol(info.c_str() + at + 11);
            }
            freeReplyObject(r);
        }
    }
    if (c) redisFree(c);
    return pid;
}

// A Redis server of the test's own on loopback, keeping nothing on disk. Redis cannot
// be asked for a port of its own choosing, so a port taken meanwhile by another
// program is met by trying another one; the server is known to be this one by its
// process id.
class RedisProcess {
public:
    ~RedisProcess() { stop(); }

    // True once it answers, within five seconds; the first start picks the port, and
    // a restart keeps it.
    bool start() {
        for (int attempt = 0; attempt < 5; ++attempt) {
            if (!restart_) port_ = freePort();
            if (launch()) {
                restart_ = true;
                return true;
            }
            if (restart_) return false;
        }
        return false;
    }
    void stop() {
        if (pid_ <= 0) return;
        resume();
        ::kill(pid_, SIGTERM);
        ::waitpid(pid_, nullptr, 0);
        pid_ = -1;
    }
    // SIGSTOP: the server keeps its connections but answers nothing.
    void pause() { ::kill(pid_, SIGSTOP); }
    void resume() { ::kill(pid_, SIGCONT); }
    std::string address() const { return "127.0.0.1:" + std::to_string(port_); }

private:
    bool launch() {
        const std::string port = std::to_string(port_);
        const std::string dir = std::filesystem::temp_directory_path().string();
        pid_ = ::fork();
        if (pid_ == 0) {
            // It goes with the test, even one that crashes.
            ::prctl(PR_SET_PDEATHSIG, SIGTERM);
            std::freopen("/dev/null", "w", stdout);
            ::execlp("redis-server", "redis-server", "--port", port.c_str(), "--bind", "127.0.0.1", "--save", "",
                     "--appendonly", "no", "--dir", dir.c_str(), static_cast<char*>(nullptr));
            std::_Exit(127);
        }
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(5);
        while (std::chrono::steady_clock::now() < end) {
            if (::waitpid(pid_, nullptr, WNOHANG) == pid_) {  // it could not take the port
                pid_ = -1;
                return false;
            }
            if (redisPid(port_) == pid_) return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        stop();
        return false;
    }

    int port_ = 0;
    bool restart_ = false;
    pid_t pid_ = -1;
};

}  // namespace servertest
