#pragma once

// The game as a child process on a data folder of the test's making: run to its end
// with a script, or driven a line at a time and killed.

#include <fcntl.h>
#include <linux/capability.h>
#include <poll.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace reliability {

namespace fs = std::filesystem;

struct Limits {
    // Permission bits bind the game even when the tests run as root: it starts
    // without the capabilities that override them.
    bool bindPermissions = true;
    // Bytes any file of the game may grow to (a full disk: writes past it fail with
    // EFBIG); 0 for none.
    rlim_t fileSize = 0;
};

inline std::string readAll(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

class GameProcess {
public:
    // Starts the game headless on DATA with ARGS; its standard input is a pipe when
    // SCRIPT is empty, else the script file. Standard error goes to ERR.
    GameProcess(const fs::path& data, const fs::path& err, const std::vector<std::string>& args,
                const Limits& limits, const fs::path& script = {}) {
        int in[2], out[2], errPipe[2];
        if (pipe2(in, O_CLOEXEC) != 0 || pipe2(out, O_CLOEXEC) != 0 || pipe2(errPipe, O_CLOEXEC) != 0) std::abort();
        std::vector<std::string> argv = {WRENDLE_GAME, "--headless", "--data-dir", data.string(), "--seed", "1"};
        argv.insert(argv.end(), args.begin(), args.end());
        argv.push_back("--script");
        argv.push_back(script.empty() ? "-" : script.string());
        pid_ = fork();
        if (pid_ == 0) {
            dup2(in[0], 0);
            dup2(out[1], 1);
            dup2(errPipe[1], 2);
            if (limits.bindPermissions && geteuid() == 0) {
                prctl(PR_CAPBSET_DROP, CAP_DAC_OVERRIDE, 0, 0, 0);
                prctl(PR_CAPBSET_DROP, CAP_DAC_READ_SEARCH, 0, 0, 0);
            }
            // A write past the size limit fails with EFBIG, as on a full disk, instead of
            // killing the game (stays ignored across exec).
            signal(SIGXFSZ, SIG_IGN);
            if (limits.fileSize) {
                rlimit r{limits.fileSize, RLIM_INFINITY};
                setrlimit(RLIMIT_FSIZE, &r);
            }
            setenv("SDL_AUDIODRIVER", "dummy", 0);  // as the scenarios run
            std::vector<char*> c;
            for (auto& a : argv) c.push_back(a.data());
            c.push_back(nullptr);
            execv(c[0], c.data());
            _exit(127);
        }
        close(in[0]);
        close(out[1]);
        close(errPipe[1]);
        // Standard error through a pipe: a file would be bound by the size limit too.
        errDrain_ = std::thread([fd = errPipe[0], path = err] {
            std::ofstream file(path, std::ios::binary);
            char buf[4096];
            ssize_t n;
            while ((n = ::read(fd, buf, sizeof buf)) > 0) file.write(buf, n).flush();
            close(fd);
        });
        in_ = in[1];
        out_ = out[0];
        if (!script.empty()) closeInput();
    }
    ~GameProcess() {
        if (pid_ > 0 && status_ == NOT_DONE) {
            ::kill(pid_, SIGKILL);
            wait();
        }
        closeInput();
        if (out_ >= 0) close(out_);
    }
    GameProcess(const GameProcess&) = delete;
    GameProcess& operator=(const GameProcess&) = delete;

    void send(const std::string& line) {
        std::string l = line + "\n";
        if (in_ >= 0 && ::write(in_, l.data(), l.size()) != static_cast<ssize_t>(l.size())) closeInput();
    }
    void closeInput() {
        if (in_ >= 0) close(in_);
        in_ = -1;
    }
    // The next line of standard output; false at its end, or when none came within
    // TIMEOUT_MS (-1: no limit).
    bool readLine(std::string& line, int timeoutMs = -1) {
        for (;;) {
            auto nl = buffer_.find('\n');
            if (nl != std::string::npos) {
                line = buffer_.substr(0, nl);
                buffer_.erase(0, nl + 1);
                return true;
            }
            pollfd p{out_, POLLIN, 0};
            if (::poll(&p, 1, timeoutMs) <= 0) return false;
            char buf[65536];
            ssize_t n = ::read(out_, buf, sizeof buf);
            if (n <= 0) return false;
            buffer_.append(buf, static_cast<size_t>(n));
        }
    }
    // Everything left on standard output, then the exit.
    std::string rest() {
        std::string all = buffer_, line;
        buffer_.clear();
        char buf[65536];
        ssize_t n;
        while ((n = ::read(out_, buf, sizeof buf)) > 0) all.append(buf, static_cast<size_t>(n));
        return all;
    }
    void kill() { ::kill(pid_, SIGKILL); }
    // Files of the running game may grow to BYTES from now on.
    bool limitFileSize(rlim_t bytes) {
        rlimit r{};
        if (prlimit(pid_, RLIMIT_FSIZE, nullptr, &r) != 0) return false;
        r.rlim_cur = bytes;  // the hard limit stays, so that it can be raised again
        return prlimit(pid_, RLIMIT_FSIZE, &r, nullptr) == 0;
    }
    // The exit code, or 128 + the signal that ended it.
    int wait() {
        if (status_ != NOT_DONE) return status_;
        int st = 0;
        while (waitpid(pid_, &st, 0) < 0 && errno == EINTR) {
        }
        status_ = WIFEXITED(st) ? WEXITSTATUS(st) : 128 + WTERMSIG(st);
        if (errDrain_.joinable()) errDrain_.join();
        return status_;
    }

private:
    static constexpr int NOT_DONE = -1;
    pid_t pid_ = -1;
    int in_ = -1, out_ = -1, status_ = NOT_DONE;
    std::string buffer_;
    std::thread errDrain_;
};

struct Outcome {
    int status;
    std::string out, err;
};

// Runs SCRIPT (one command a line) to the end of the game.
inline Outcome runGame(const fs::path& data, const std::string& script, const Limits& limits = {},
                       const std::vector<std::string>& args = {}) {
    const fs::path work = data.parent_path();
    const fs::path scriptFile = work / "run.script", errFile = work / "run.err";
    std::ofstream(scriptFile) << script;
    GameProcess game(data, errFile, args, limits, scriptFile);
    Outcome o;
    o.out = game.rest();
    o.status = game.wait();
    o.err = readAll(errFile);
    return o;
}

}  // namespace reliability
