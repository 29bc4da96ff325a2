/*
 * Runs a line-based script against an App: commands feed touches, keys and text to the stage, step
 * frames, and print dumps as JSON. Lines flow from nextLine through run, which gathers a repeat
 * and its body into one block, to runLines and then execute, which looks up the first word in
 * commands_. Handlers stop by throwing a Fault; runLines reports it and turns it into a Stop whose
 * code run returns. Printed dumps collect in output_, which the next command clears, so an
 * expectation line is held against the command just before it.
 */
#include "Harness.h"

#include <SDL.h>

#include <charconv>
#include <climits>
#include <cstdio>
#include <deque>
#include <mutex>
#include <thread>
#include <iostream>
#include <sstream>

#include "Clock.h"
#include "MovieClip.h"
#include "TextField.h"
#include "Utf8.h"

namespace eng {

using nlohmann::json;

namespace {
std::string trim(const std::string& s) {
    size_t a = s.find_first_not_of(" \t\r");
    if (a == std::string::npos) return "";
    size_t b = s.find_last_not_of(" \t\r");
    return s.substr(a, b - a + 1);
}

// Drops a comment: a # at the start or after a space, outside JSON strings.
std::string stripComment(const std::string& s) {
    // A quote flips the state unless a backslash precedes it, so a # inside a JSON string stays.
    // The space rule keeps "a#b" whole, while "a #b" is cut to "a ".
    bool quoted = false;
    for (size_t i = 0; i < s.size(); ++i) {
        if (s[i] == '"' && (i == 0 || s[i - 1] != '\\')) quoted = !quoted;
        if (s[i] == '#' && !quoted && (i == 0 || s[i - 1] == ' ' || s[i - 1] == '\t')) return s.substr(0, i);
    }
    return s;
}

// The whole text as an int; a value out of its range is refused.
bool parseInt(const std::string& s, int& out) {
    // from_chars leaves out untouched on failure, and takes neither leading blanks nor a plus
    // sign. Comparing end with last refuses "12x"; empty text fails through ec.
    const char* last = s.data() + s.size();
    auto [end, ec] = std::from_chars(s.data(), last, out);
    return ec == std::errc() && end == last;
}

bool parseNumber(const std::string& s, double& out) {
    // For an empty text strtod would stop at the terminator at once and look like a full parse, so
    // it is refused first.
    if (s.empty()) return false;
    char* end = nullptr;
    out = std::strtod(s.c_str(), &end);
    return end && *end == 0;
}

// The first visible object of that name, searched from the topmost object down.
DisplayObject* findTopmost(Container& c, const std::string& name) {
    auto kids = c.children();
    for (auto it = kids.rbegin(); it != kids.rend(); ++it) {
        if (!(*it)->isVisible()) continue;
        // A container's content is searched before its own name is compared, so a nested object
        // wins over a parent of the same name. Invisible objects were skipped above together with
        // all they hold.
        if (auto* cc = dynamic_cast<Container*>(it->get()))
            if (auto* found = findTopmost(*cc, name)) return found;
        if ((*it)->getName() == name) return it->get();
    }
    return nullptr;
}

std::vector<std::string> words(const std::string& s) {
    std::istringstream in(s);
    std::vector<std::string> w;
    for (std::string x; in >> x;) w.push_back(x);
    return w;
}
}  // namespace

// The handlers capture this, so the Harness must stay at its address as long as they can be
// called. Each receives its argument text with comment and outer blanks already removed.
Harness::Harness(App& app) : app_(app) {
    addCommand("frames", [this](const std::string& a) {
        int n;
        if (!parseInt(a, n) || n < 0) malformed("frames takes a count from 0 to " + std::to_string(INT_MAX));
        frames(n);
    });
    addCommand("wait", [this](const std::string& a) {
        // At most as long as the most frames a count can hold.
        const double most = INT_MAX * Clock::FRAME_MS;
        double ms;
        // Written as a negated range so that NaN, which strtod accepts, is refused too: its
        // comparisons are all false.
        if (!parseNumber(a, ms) || !(ms >= 0 && ms <= most))
            malformed("wait takes milliseconds from 0 to " + std::to_string(static_cast<long long>(most)));
        double until = Clock::now() + ms;
        // The small tolerance absorbs rounding in the summed frame times, which could otherwise
        // cost one frame more. The wait ends at the first frame that reaches the target, so it may
        // overrun by part of a frame.
        while (Clock::now() < until - 1e-6) {
            // A game held still (speed 0) counts its display frames as time waited.
            const double before = Clock::now();
            frames(1);
            // Pulling the target back by one frame is what ends the loop when the clock stands
            // still; after k such frames the remaining wait is k * FRAME_MS shorter.
            if (Clock::now() == before) until -= Clock::FRAME_MS;
        }
    });
    addCommand("tap", [this](const std::string& a) {
        if (a.empty()) malformed("tap takes an instance name");
        auto* o = findTopmost(app_.stage(), a);
        if (!o) fail("no visible object named " + a);
        Rect r = o->getBounds();
        Point p{r.cx(), r.cy()};
        // The press and the release go to the same point, the centre of the bounds taken before
        // the press, even if the object moves in the frame between. That frame lets the game run
        // once with the touch held.
        app_.stage().touchBegin(900, p);
        frames(1);
        app_.stage().touchEnd(900, p);
    });
    // Copied into the three commands below, so it outlives this constructor. It steps no frame: a
    // script that wants the touch held for a while puts frames or wait between begin and end.
    auto touch = [this](const std::string& a, int phase) {
        auto w = words(a);
        int id;
        double x, y;
        if (w.size() != 3 || !parseInt(w[0], id) || !parseNumber(w[1], x) || !parseNumber(w[2], y))
            malformed("touch commands take ID X Y");
        Point p{x, y};
        if (phase == 0) app_.stage().touchBegin(id, p);
        else if (phase == 1) app_.stage().touchMove(id, p);
        else app_.stage().touchEnd(id, p);
    };
    addCommand("touch-begin", [touch](const std::string& a) { touch(a, 0); });
    addCommand("touch-move", [touch](const std::string& a) { touch(a, 1); });
    addCommand("touch-end", [touch](const std::string& a) { touch(a, 2); });
    auto key = [this](const std::string& a, bool down) {
        int code;
        if (!parseInt(a, code)) malformed("key commands take a key code");
        KeyEvent k{code, down};
        app_.stage().key(k);
    };
    addCommand("key-down", [key](const std::string& a) { key(a, true); });
    addCommand("key-up", [key](const std::string& a) { key(a, false); });
    addCommand("type", [this](const std::string& a) {
        // Each character goes out as its own textInput call, without any key events.
        for (auto& ch : utf8::characters(a)) app_.stage().textInput(ch);
    });
    addCommand("back", [this](const std::string&) {
        KeyEvent k{Stage::KEY_BACK, true};
        app_.stage().key(k);
        KeyEvent up{Stage::KEY_BACK, false};
        app_.stage().key(up);
    });
    addCommand("drop-file", [this](const std::string& a) {
        if (a.empty()) malformed("drop-file takes a path");
        App::dropFile(a);
    });
    addCommand("deactivate", [this](const std::string&) { app_.deactivate(); });
    addCommand("activate", [this](const std::string&) { app_.activate(); });
    addCommand("set-date", [this](const std::string& a) {
        Date d;
        char extra;
        // The fourth conversion exists to catch trailing text: a clean date fills three fields,
        // while one more character after the day makes the count 4 and is refused.
        if (std::sscanf(a.c_str(), "%d-%d-%d%c", &d.year, &d.month, &d.day, &extra) != 3 || d.month < 1 ||
            d.month > 12 || d.day < 1 || d.day > 31)
            malformed("set-date takes YYYY-MM-DD");
        Clock::setDate(d);
    });
    addCommand("screenshot", [this](const std::string& a) {
        if (a.empty()) malformed("screenshot takes a file name");
        if (!app_.renderer()) fail("no renderer for screenshots");
        if (!app_.renderer()->capture(app_.stage()).writePng(a)) fail("could not write " + a);
    });
    addCommand("dump", [this](const std::string& a) {
        auto sp = a.find(' ');
        std::string what = a.substr(0, sp);
        std::string rest = sp == std::string::npos ? "" : trim(a.substr(sp + 1));
        auto it = dumps_.find(what);
        if (it == dumps_.end()) malformed("unknown dump '" + what + "'");
        // The printed text is kept so that a following expectation line can search it.
        output_ += print(it->second(rest));
    });
    addDump("tree", [this](const std::string& name) -> json {
        if (name.empty()) return dumpObject(app_.stage());
        // This lookup does not go through findTopmost, so the object dumped may differ from the
        // one tap would touch.
        auto o = app_.stage().getDescendant(name);
        if (!o) fail("no object named " + name);
        return dumpObject(*o);
    });
    // Where `tap NAME` would touch, for a touch sent as the screen sends it.
    addDump("bounds", [this](const std::string& name) -> json {
        auto* o = findTopmost(app_.stage(), name);
        if (!o) fail("no visible object named " + name);
        Rect r = o->getBounds();
        return {{"x", r.x}, {"y", r.y}, {"width", r.w}, {"height", r.h}};
    });
}

// A second registration under the same name replaces the first.
void Harness::addCommand(const std::string& name, Command fn) { commands_[name] = std::move(fn); }
void Harness::addDump(const std::string& what, Dump fn) { dumps_[what] = std::move(fn); }

// Code 1 marks a command that could not succeed, code 2 a script written wrongly; either ends up
// as run's result. Callers count on the throw: execute, for one, uses its iterator right after the
// malformed call.
void Harness::fail(const std::string& what) { throw Fault{1, what}; }
void Harness::malformed(const std::string& what) { throw Fault{2, what}; }

namespace {
// Where print() also copies its lines while runScript runs.
std::string* transcript = nullptr;
}  // namespace

std::string Harness::print(const json& j) {
    // One line without indentation, non-ASCII text kept as it is. The replace handler puts a
    // substitute character for invalid UTF-8, where the default would throw.
    std::string s = j.dump(-1, ' ', false, json::error_handler_t::replace);
    if (transcript) *transcript += s + "\n";
    std::fwrite(s.data(), 1, s.size(), stdout);
    std::fputc('\n', stdout);
    // Flushed each time so that a program reading through a pipe sees the line while the script is
    // still running.
    std::fflush(stdout);
    return s;
}

void Harness::frames(int n) {
    // Headless runs go as fast as they can; a windowed run shows every frame in real
    // time, so that a person can play along with a script.
    for (int i = 0; i < n; ++i) {
        // Tested before each frame, so a quit asked for in the middle of a long count drops the
        // remaining frames.
        if (app_.quitRequested()) throw Fault{QUIT, "the game was asked to end"};
        // On the virtual clock (headless, or the browser's harness) the frames are not
        // paced: the page's own loop shows them.
        if (app_.headless() || Clock::isVirtual()) {
            app_.frame(false);
        } else {
            Uint64 start = SDL_GetTicks64();
            app_.frame(true);
            Uint64 spent = SDL_GetTicks64() - start;
            // A frame that took 5 ms sleeps for 11; one that took 16 or more does not sleep. The
            // test also keeps the unsigned subtraction from wrapping.
            if (spent < 16) SDL_Delay(static_cast<Uint32>(16 - spent));
        }
    }
}

json Harness::dumpObject(DisplayObject& o) {
    json j = {{"name", o.getName()},    {"class", o.getArtClass()}, {"visible", o.isVisible()},
              {"alpha", o.getAlpha()},  {"x", o.getX()},            {"y", o.getY()},
              {"scaleX", o.getScaleX()}, {"scaleY", o.getScaleY()}, {"rotation", o.getRotation()}};
    // The casts are independent, so an object of several of these types gets the keys of each.
    // Children are dumped recursively, in the order children() gives them.
    if (auto* clip = dynamic_cast<MovieClip*>(&o)) {
        j["frame"] = clip->currentFrame();
        j["label"] = clip->currentLabel();
    }
    if (auto* t = dynamic_cast<TextField*>(&o)) j["text"] = t->getText();
    if (auto* c = dynamic_cast<Container*>(&o)) {
        json kids = json::array();
        for (auto& k : c->children()) kids.push_back(dumpObject(*k));
        j["children"] = kids;
    }
    return j;
}

void Harness::execute(const std::string& raw) {
    std::string line = trim(raw);
    auto sp = line.find(' ');
    std::string cmd = line.substr(0, sp);
    // Without the npos test, sp + 1 would wrap to 0 and a bare command would receive its own name
    // as its argument.
    std::string args = sp == std::string::npos ? "" : trim(line.substr(sp + 1));
    auto it = commands_.find(cmd);
    if (it == commands_.end()) malformed("unknown command '" + cmd + "'");
    it->second(args);
}

bool Harness::nextLine(std::istream& in, std::string& line) {
    // A window stays alive while the script waits for standard input's next line: a
    // reader thread hands the lines over and the frames go on meanwhile.
    if (app_.headless() || &in != &std::cin) return static_cast<bool>(std::getline(in, line));
    struct Lines {
        std::mutex m;
        std::deque<std::string> queue;
        bool ended = false;
    };
    // Started on the first wait and kept in reader_, so later calls share one thread and one
    // queue. The thread holds its own shared_ptr, which keeps the queue alive if the Harness goes
    // first, and its stream reference is to std::cin, which lasts as long as the program.
    if (!reader_) {
        auto lines = std::make_shared<Lines>();
        reader_ = lines;
        std::thread([lines, &in] {
            for (std::string l; std::getline(in, l);) {
                std::lock_guard<std::mutex> g(lines->m);
                lines->queue.push_back(l);
            }
            std::lock_guard<std::mutex> g(lines->m);
            lines->ended = true;
        }).detach();  // it may stay blocked in a read when the game ends first
    }
    auto lines = std::static_pointer_cast<Lines>(reader_);
    for (;;) {
        {
            // The lock ends with this inner block, before frames(1), so the reader is not held up
            // for a whole frame.
            std::lock_guard<std::mutex> g(lines->m);
            if (!lines->queue.empty()) {
                line = std::move(lines->queue.front());
                lines->queue.pop_front();
                return true;
            }
            // Looked at only once the queue is empty, so lines read before the input ended are
            // still delivered.
            if (lines->ended) return false;
        }
        frames(1);
    }
}

namespace {
// The text of an expectation line ("#= TEXT"), or false for any other line.
bool expectation(const std::string& line, std::string& want) {
    // Works on the raw line, since stripComment would cut the text away. The space after "#=" is
    // required: "#=x" is an ordinary comment. Trailing blanks belong to the wanted text; only a
    // carriage return is dropped.
    size_t at = line.find_first_not_of(" \t");
    if (at == std::string::npos || line.compare(at, 3, "#= ") != 0) return false;
    want = line.substr(at + 3);
    if (!want.empty() && want.back() == '\r') want.pop_back();
    return true;
}

// +1 for a line that opens a repeat, -1 for its end, 0 for any other.
int nesting(const std::string& line) {
    // The whole first word is compared, so "repeat 3 # twice" counts as an opening and "repeated"
    // does not.
    auto w = words(stripComment(line));
    if (w.empty()) return 0;
    return w[0] == "repeat" ? 1 : w[0] == "end" ? -1 : 0;
}
}  // namespace

void Harness::expect(const std::string& want) {
    if (want.empty()) malformed("an expectation needs a text");
    // Zero stands for no command having run yet. The match below is a plain substring search.
    if (outputLine_ == 0) fail("no command before it");
    if (output_.find(want) == std::string::npos)
        fail("not in the output of line " + std::to_string(outputLine_) +
             (output_.empty() ? ", which printed nothing" : ": " + output_));
}

// Runs the lines from `from` up to but not including `to`, calling itself for the body of a
// repeat.
void Harness::runLines(const std::vector<Line>& lines, size_t from, size_t to) {
    for (size_t i = from; i < to; ++i) {
        const Line& l = lines[i];
        std::string t = trim(stripComment(l.text));
        std::string want;
        bool expecting = expectation(l.text, want);
        if (t.empty() && !expecting) continue;
        line_ = l.number;
        size_t end = i;  // a repeat's end
        int count = 0;
        try {
            if (expecting) {
                expect(want);
                continue;
            }
            output_.clear();
            outputLine_ = l.number;
            const int open = nesting(l.text);
            if (open == 0) {
                execute(t);
                // Catches a quit asked for by the command itself, so that no later line runs, not
                // even its expectation.
                if (app_.quitRequested()) throw Fault{QUIT, "the game was asked to end"};
                continue;
            }
            if (open < 0) malformed("end without repeat");
            // Finds the matching end by depth. For repeat, tap, repeat, frames, end, end the depth
            // goes 1, 1, 2, 2, 1, 0, so end stops at index 5. The bound is tested first, which
            // leaves end == to when no match exists.
            for (int depth = 1; ++end < to && (depth += nesting(lines[end].text)) > 0;) {
            }
            if (end == to) malformed("repeat without end");
            auto w = words(t);
            if (w.size() != 2 || !parseInt(w[1], count) || count < 0)
                malformed("repeat takes a count from 0 to " + std::to_string(INT_MAX));
        } catch (const Fault& f) {
            std::fprintf(stderr, "wrendle: script line %d: %s: %s\n", l.number, trim(l.text).c_str(), f.what.c_str());
            fault_ = "line " + std::to_string(l.number) + ": " + trim(l.text) + ": " + f.what;
            // A quit is reported and stored in fault_ like other faults, but its code is 0.
            throw Stop{f.code == QUIT ? 0 : f.code};
        }
        // Kept outside the try: the inner call has already reported a fault under its own line
        // number, and its Stop passes straight through. A count of 0 skips the body.
        for (int k = 0; k < count; ++k) runLines(lines, i + 1, end);
        i = end;
    }
}

int Harness::runScript(const std::string& script, std::string& printed, std::string& fault) {
    std::istringstream in(script);
    fault_.clear();
    // Set only for the length of the run, since print would otherwise go on writing to the
    // caller's string. Lines are appended to printed; what it already holds stays.
    transcript = &printed;
    const int code = run(in);
    transcript = nullptr;
    fault = fault_;
    return code;
}

int Harness::run(std::istream& in) {
    std::string raw;
    int n = 0;
    try {
        while (nextLine(in, raw)) {
            // A line outside a repeat forms a block of one and runs before the next is read, so
            // typed commands take effect at once.
            std::vector<Line> block{{++n, raw}};
            // A repeat runs once its end has been read.
            for (int depth = nesting(raw); depth > 0 && nextLine(in, raw); depth += nesting(raw))
                block.push_back({++n, raw});
            // If the input ends inside a repeat, the unfinished block still comes here and
            // runLines reports the absent end.
            runLines(block, 0, block.size());
        }
    } catch (const Stop& s) {
        return s.code;
    } catch (const Fault& f) {
        // The game ended while the script waited for its next line.
        std::fprintf(stderr, "wrendle: script after line %d: %s\n", n, f.what.c_str());
        return f.code == QUIT ? 0 : f.code;
    }
    return 0;
}

}  // namespace eng
