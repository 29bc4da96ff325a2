#include "Audio.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <condition_variable>
#include <cstdio>
#include <deque>
#include <map>
#include <mutex>
#include <thread>
#include <utility>

#include "Clock.h"
#include "Sound.h"
#include "Timer.h"
#include "WorkerThreads.h"

namespace eng {

namespace {

constexpr int FIRST_CHANNELS = 32;
constexpr int MAX_CHANNELS = 256;
constexpr std::size_t MAX_RECORDED = 4096;
// Virtual frame times carry rounding errors of a few ulps; a sound due on a frame
// boundary must not slip a frame.
constexpr double EPSILON_MS = 1e-6;

struct Channel {
    int id = 0;
    std::string asset;
    int repeats = 1;
    int mix = -1;  // the mixer's channel, -1 when nothing is heard
    bool stream = false;  // heard on the mixer's one music stream
    std::shared_ptr<Sound> sound;
    double startMs = 0, endMs = 0;
    double volume = 1;
    bool deviceDone = false;  // the mixer gave its channel to a later play
    std::function<void()> onComplete;
};

// Decodes preloaded assets on a thread of its own, so that start-up does not wait for
// them. The display thread takes the results; an asset it needs before its turn is
// decoded there at once.
class Decoder {
public:
    ~Decoder() { flush(); }

    void add(const std::string& name, const std::string& path) {
        // Without threads each asset is decoded when it is first needed.
        if (!kWorkerThreads) return;
        std::lock_guard lock(m_);
        if (busy_ == name || done_.count(name)) return;
        for (auto& [n, p] : queue_)
            if (n == name) return;
        queue_.emplace_back(name, path);
        if (!thread_.joinable()) thread_ = std::thread([this] { run(); });
        cv_.notify_all();
    }

    // The decoded asset if it was queued (waiting for it when it is being decoded),
    // or nothing when it was never queued; `taken` tells which.
    std::shared_ptr<Sound> take(const std::string& name, bool& taken) {
        std::unique_lock lock(m_);
        std::erase_if(queue_, [&](const auto& q) { return q.first == name; });
        cv_.wait(lock, [&] { return busy_ != name; });
        auto it = done_.find(name);
        taken = it != done_.end();
        if (!taken) return nullptr;
        auto snd = std::move(it->second);
        done_.erase(it);
        return snd;
    }

    // Everything finished so far, handed over.
    std::map<std::string, std::shared_ptr<Sound>> takeAll() {
        std::lock_guard lock(m_);
        return std::exchange(done_, {});
    }

    // Drops the queue and the results; returns once the thread has stopped.
    void flush() {
        {
            std::lock_guard lock(m_);
            queue_.clear();
            quit_ = true;
            cv_.notify_all();
        }
        if (thread_.joinable()) thread_.join();
        std::lock_guard lock(m_);
        done_.clear();
        quit_ = false;
    }

private:
    void run() {
        std::unique_lock lock(m_);
        while (!quit_) {
            if (queue_.empty()) {
                cv_.wait(lock);
                continue;
            }
            auto [name, path] = std::move(queue_.front());
            queue_.pop_front();
            busy_ = name;
            lock.unlock();
            auto snd = Sound::load(path, true);
            lock.lock();
            done_[name] = std::move(snd);
            busy_.clear();
            cv_.notify_all();
        }
    }

    std::mutex m_;
    std::condition_variable cv_;
    std::deque<std::pair<std::string, std::string>> queue_;
    std::string busy_;
    std::map<std::string, std::shared_ptr<Sound>> done_;
    bool quit_ = false;
    std::thread thread_;
};

// Function-local, so that it outlives nothing it depends on (the timers, the mixer).
struct State {
    bool opened = false;
    double master = 1;
    std::string folder;
    std::map<std::string, std::shared_ptr<Sound>, std::less<>> sounds;
    std::map<std::string, std::shared_ptr<Sound>, std::less<>> streams;
    Decoder decoder;  // after `sounds`: stops before the decoded assets go
    std::vector<Channel> channels;
    std::vector<int> owner;  // mixer channel -> our channel id, 0 for none
    int streamOwner = 0;     // the channel heard on the music stream, 0 for none
    int latestStream = 0;    // the stream started last, heard or not, 0 for none
    int nextId = 1;
    std::deque<SoundPlay> plays;
    TimerPtr poller;
};

State& state() {
    static State s;
    return s;
}

int mixVolume(double v) { return static_cast<int>(std::lround(std::clamp(v, 0.0, 1.0) * MIX_MAX_VOLUME)); }

// The clock decides completion on the virtual clock and when nothing is heard.
bool clockTimed(const Channel& c) { return Clock::isVirtual() || (c.mix < 0 && !c.stream); }

bool ownsStream(const Channel& c) { return c.stream && state().streamOwner == c.id; }

// The stream's volume, which the mixer's master volume does not reach.
void setStreamVolume(double v) { Mix_VolumeMusic(static_cast<int>(std::lround(std::clamp(v * state().master, 0.0, 1.0) * MIX_MAX_VOLUME))); }

// Lets go of the music stream, silencing it.
void releaseStream() {
    auto& s = state();
    if (!s.streamOwner) return;
    s.streamOwner = 0;
    Mix_HaltMusic();
}

Channel* find(int id) {
    for (auto& c : state().channels)
        if (c.id == id) return &c;
    return nullptr;
}

bool ownsMix(const Channel& c) {
    auto& s = state();
    return c.mix >= 0 && static_cast<std::size_t>(c.mix) < s.owner.size() && s.owner[c.mix] == c.id;
}

// A mixer channel that nothing is heard on; grows the mixer when all are busy.
int freeMixChannel() {
    auto& s = state();
    for (std::size_t k = 0; k < s.owner.size(); ++k)
        if (!Mix_Playing(static_cast<int>(k))) return static_cast<int>(k);
    if (s.owner.size() >= MAX_CHANNELS) return -1;
    int k = static_cast<int>(s.owner.size());
    s.owner.resize(std::min<std::size_t>(s.owner.size() * 2, MAX_CHANNELS), 0);
    Mix_AllocateChannels(static_cast<int>(s.owner.size()));
    return k;
}

void ensurePoller() {
    auto& s = state();
    if (!s.poller) s.poller = Timer::create(0, 0, [] { Audio::update(); });
    if (!s.poller->running()) s.poller->start();
}

void haltAll() {
    auto& s = state();
    for (auto& c : s.channels)
        if (ownsMix(c)) Mix_HaltChannel(c.mix);
    releaseStream();
    s.channels.clear();
    std::fill(s.owner.begin(), s.owner.end(), 0);
}

void forgetSounds() {
    auto& s = state();
    s.decoder.flush();
    s.sounds.clear();
    s.streams.clear();
}

// A channel of `snd` with its timing, not yet heard.
Channel newChannel(const std::string& name, std::shared_ptr<Sound> snd, int repeats, double volume,
                   std::function<void()> onComplete) {
    auto& s = state();
    Channel c;
    c.id = s.nextId++;
    c.asset = name;
    c.repeats = repeats;
    c.sound = std::move(snd);
    c.startMs = Clock::now();
    c.endMs = c.startMs + c.sound->lengthMs() * repeats;
    c.volume = volume;
    c.onComplete = std::move(onComplete);
    return c;
}

int addChannel(Channel c, const std::string& name, const std::string& player) {
    auto& s = state();
    if (s.plays.size() >= MAX_RECORDED) s.plays.pop_front();
    s.plays.push_back({name, player, c.volume});
    s.channels.push_back(std::move(c));
    ensurePoller();
    return s.channels.back().id;
}

// A device opened while channels play (in the browser, at the first touch): the
// sounds started before it go on in silence on the clock, but the music started last
// is heard from where the clock has it.
void resumeMusic() {
    Channel* c = find(state().latestStream);
    if (!c || c->mix >= 0 || c->stream) return;
    auto snd = Audio::streamed(c->asset);
    double length = snd ? snd->lengthMs() : 0;
    if (!snd || !snd->music() || length <= 0) return;
    double elapsed = std::max(0.0, Clock::now() - c->startMs);
    double played = std::floor(elapsed / length);
    if (c->repeats != INT_MAX && played >= c->repeats) return;
    int plays = c->repeats == INT_MAX ? -1 : c->repeats - static_cast<int>(played);
    auto& s = state();
    setStreamVolume(c->volume);
    if (Mix_PlayMusic(snd->music(), plays) != 0) return;
    Mix_SetMusicPosition((elapsed - played * length) / 1000.0);
    c->sound = std::move(snd);
    c->stream = true;
    s.streamOwner = c->id;
}

}  // namespace

bool Audio::open() {
    auto& s = state();
    if (s.opened) return true;
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0 || Mix_OpenAudio(44100, AUDIO_S16SYS, 2, 1024) != 0) {
        std::fprintf(stderr, "wrendle: no audio device, running silent: %s\n", SDL_GetError());
        return false;
    }
    Mix_Init(MIX_INIT_OGG);
    Mix_AllocateChannels(FIRST_CHANNELS);
    s.owner.assign(FIRST_CHANNELS, 0);
    // What was loaded without a device holds no samples.
    forgetSounds();
    s.opened = true;
    setMasterVolume(s.master);
    resumeMusic();
    return true;
}

void Audio::close() {
    auto& s = state();
    if (!s.opened) return;
    haltAll();
    forgetSounds();
    s.owner.clear();
    Mix_CloseAudio();
    Mix_Quit();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    s.opened = false;
}

bool Audio::isOpen() { return state().opened; }

void Audio::setMasterVolume(double v) {
    auto& s = state();
    s.master = std::clamp(v, 0.0, 1.0);
    if (!s.opened) return;
    Mix_MasterVolume(mixVolume(s.master));
    if (s.streamOwner)
        if (auto* c = find(s.streamOwner)) setStreamVolume(c->volume);
}

double Audio::masterVolume() { return state().master; }

void Audio::setSoundFolder(const std::string& dir) {
    auto& s = state();
    if (dir == s.folder) return;
    s.folder = dir;
    forgetSounds();
}

const std::string& Audio::soundFolder() { return state().folder; }

void Audio::preload(const std::vector<std::string>& names) {
    auto& s = state();
    for (auto& n : names) {
        if (s.sounds.count(n) || s.folder.empty()) continue;
        // Without a device only the headers are read, which is quick.
        if (s.opened) s.decoder.add(n, s.folder + "/" + n + ".ogg");
        else sound(n);
    }
}

std::shared_ptr<Sound> Audio::sound(const std::string& name) {
    auto& s = state();
    auto it = s.sounds.find(name);
    if (it != s.sounds.end()) return it->second;
    bool taken = false;
    auto snd = s.decoder.take(name, taken);
    if (!taken && !s.folder.empty()) snd = Sound::load(s.folder + "/" + name + ".ogg", s.opened);
    // A missing asset is remembered too, so that it is looked for once.
    s.sounds.emplace(name, snd);
    return snd;
}

std::size_t Audio::decodedBytes() {
    auto& s = state();
    for (auto& [name, snd] : s.decoder.takeAll()) s.sounds.emplace(name, std::move(snd));
    std::size_t n = 0;
    for (auto& [name, snd] : s.sounds)
        if (snd) n += snd->bytes();
    return n;
}

int Audio::play(const std::string& name, int repeats, double volume, const std::string& player,
                std::function<void()> onComplete) {
    auto snd = sound(name);
    if (!snd) return 0;
    auto& s = state();
    repeats = std::max(1, repeats);
    volume = std::clamp(volume, 0.0, 1.0);
    Channel c = newChannel(name, snd, repeats, volume, std::move(onComplete));
    if (s.opened && snd->chunk()) {
        int k = freeMixChannel();
        if (k >= 0) {
            // The channel's old owner has been heard to its end.
            if (int old = s.owner[k]) {
                if (auto* o = find(old)) {
                    o->deviceDone = !Clock::isVirtual();
                    o->mix = -1;
                }
            }
            // Volume first, so that not one sample is heard at the old one.
            Mix_Volume(k, mixVolume(volume));
            if (Mix_PlayChannel(k, snd->chunk(), repeats == INT_MAX ? -1 : repeats - 1) == k) {
                c.mix = k;
                s.owner[k] = c.id;
            }
        }
    }
    return addChannel(std::move(c), name, player);
}

std::shared_ptr<Sound> Audio::streamed(const std::string& name) {
    auto& s = state();
    auto it = s.streams.find(name);
    if (it != s.streams.end()) return it->second;
    auto snd = s.folder.empty() ? nullptr : Sound::openStream(s.folder + "/" + name + ".ogg", s.opened);
    s.streams.emplace(name, snd);
    return snd;
}

int Audio::playStreamed(const std::string& name, int repeats, double volume, const std::string& player,
                        std::function<void()> onComplete) {
    auto snd = streamed(name);
    if (!snd) return 0;
    auto& s = state();
    repeats = std::max(1, repeats);
    volume = std::clamp(volume, 0.0, 1.0);
    Channel c = newChannel(name, snd, repeats, volume, std::move(onComplete));
    s.latestStream = c.id;
    if (s.opened && snd->music()) {
        // The stream it takes over goes on in silence, on the clock, as a play nothing
        // is heard of.
        if (auto* old = find(s.streamOwner)) old->stream = false;
        setStreamVolume(volume);
        // The mixer counts plays, not repeats after the first; -1 is endless.
        if (Mix_PlayMusic(snd->music(), repeats == INT_MAX ? -1 : repeats) == 0) {
            c.stream = true;
            s.streamOwner = c.id;
        } else {
            s.streamOwner = 0;
        }
    }
    return addChannel(std::move(c), name, player);
}

void Audio::stop(int channel) {
    auto& s = state();
    auto it = std::find_if(s.channels.begin(), s.channels.end(), [channel](const Channel& c) { return c.id == channel; });
    if (it == s.channels.end()) return;
    if (ownsMix(*it)) {
        s.owner[it->mix] = 0;
        Mix_HaltChannel(it->mix);
    }
    if (ownsStream(*it)) releaseStream();
    s.channels.erase(it);
}

void Audio::stopAll() { haltAll(); }

void Audio::setVolume(int channel, double v) {
    auto* c = find(channel);
    if (!c) return;
    c->volume = std::clamp(v, 0.0, 1.0);
    if (ownsMix(*c)) Mix_Volume(c->mix, mixVolume(c->volume));
    if (ownsStream(*c)) setStreamVolume(c->volume);
}

double Audio::volume(int channel) {
    auto* c = find(channel);
    return c ? c->volume : 0;
}

bool Audio::playing(int channel) { return find(channel) != nullptr; }

double Audio::elapsedMs(int channel) {
    auto* c = find(channel);
    return c ? Clock::now() - c->startMs : 0;
}

std::size_t Audio::playingCount() { return state().channels.size(); }

void Audio::update() {
    auto& s = state();
    double now = Clock::now();
    std::vector<std::function<void()>> done;
    std::erase_if(s.channels, [&](Channel& c) {
        bool ended = c.deviceDone || (clockTimed(c) ? now + EPSILON_MS >= c.endMs
                                                    : c.stream ? !Mix_PlayingMusic() : !Mix_Playing(c.mix));
        if (!ended) return false;
        // On the virtual clock the device may still be behind: it ends with the clock.
        if (ownsMix(c)) {
            s.owner[c.mix] = 0;
            if (Mix_Playing(c.mix)) Mix_HaltChannel(c.mix);
        }
        if (ownsStream(c)) releaseStream();
        if (c.onComplete) done.push_back(std::move(c.onComplete));
        return true;
    });
    if (s.channels.empty() && s.poller) s.poller->stop();
    for (auto& fn : done) fn();
}

std::vector<SoundPlay> Audio::takePlays() {
    auto& s = state();
    std::vector<SoundPlay> out(std::make_move_iterator(s.plays.begin()), std::make_move_iterator(s.plays.end()));
    s.plays.clear();
    return out;
}

void Audio::resetForTests() {
    auto& s = state();
    stopAll();
    s.plays.clear();
    forgetSounds();
    if (s.poller) s.poller->stop();
}

}  // namespace eng
