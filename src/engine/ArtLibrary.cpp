/*
 * Keeps the vector symbols of JSON documents in one map by id and turns them into display objects
 * on request. Loading is split in two: a quick scan checks a document's syntax and notes the byte
 * range, id and type of each symbol, and the first request for a symbol parses just that range
 * into shape, text or timeline data, which its entry keeps. Faults in a symbol's content therefore
 * surface at first use, or all together through check(), while syntax faults and bad or repeated
 * ids stop the load. Parsing happens inside const methods, because it fills in entries without
 * adding or removing any. Inner helpers report faults by throwing, and the loading and parsing
 * methods turn these into messages that begin with the document's source.
 */
#include "ArtLibrary.h"

#include <algorithm>
#include <cctype>
#include <climits>
#include <cstdio>
#include <filesystem>
#include <cstdlib>
#include <optional>
#include <set>
#include <string_view>

#include <nlohmann/json.hpp>

#include "DataFile.h"
#include "Shape.h"
#include "TextField.h"

namespace eng {

using nlohmann::json;

namespace {

// A fault in a document's content, with the JSON path where it was found.
struct ArtError {
    // The path starts with the symbol's id once that is known, as in "hero.layers[0].keys[2]"; the
    // source name is put in front by whoever catches it.
    std::string where, what;
};

// Being noreturn, it can stand where a value would be due, as in the default case of parsePath.
// The throw is caught in loadText() or parse() and does not leave the library.
[[noreturn]] void fail(const std::string& where, const std::string& what) { throw ArtError{where, what}; }

// Takes #rgb, #rrggbb or #rrggbbaa and gives channels from 0 to 1, with alpha 1 unless written.
// "#f80" gives r 1, g 136/255 or about 0.53, and b 0.
RGBA parseColor(const json& j, const std::string& where) {
    if (!j.is_string()) fail(where, "a colour must be a text like \"#ff8800\"");
    std::string s = j.get<std::string>();
    if (s.empty() || s[0] != '#') fail(where, "a colour must start with #: " + s);
    std::string h = s.substr(1);
    // The short form doubles each digit, so "f80" becomes "ff8800" and the code below handles
    // pairs only.
    if (h.size() == 3) h = {h[0], h[0], h[1], h[1], h[2], h[2]};
    if (h.size() != 6 && h.size() != 8) fail(where, "bad colour " + s);
    // The digits are checked before the conversion because std::stoi would accept a partial pair
    // such as "8x" and throw its own exception for "xx", which parse() does not catch.
    for (char c : h)
        if (!std::isxdigit(static_cast<unsigned char>(c))) fail(where, "bad colour " + s);
    auto byte = [&](size_t i) { return std::stoi(h.substr(i, 2), nullptr, 16) / 255.0; };
    return {byte(0), byte(2), byte(4), h.size() == 8 ? byte(6) : 1.0};
}

// Null means no paint, a text is a solid colour and an object is a gradient. A value of the wrong
// JSON type inside the gradient makes the JSON library throw; parse() reports that too, but
// without the path given here.
Paint parsePaint(const json& j, const std::string& where) {
    Paint p;
    if (j.is_null()) return p;
    if (j.is_string()) {
        p.kind = Paint::Kind::Solid;
        p.color = parseColor(j, where);
        return p;
    }
    if (!j.is_object()) fail(where, "a paint is a colour or a gradient object");
    std::vector<double> g;
    // "linear" wins when an object holds both keys.
    if (j.contains("linear")) {
        p.kind = Paint::Kind::Linear;
        g = j["linear"].get<std::vector<double>>();
        if (g.size() != 4) fail(where, "linear needs [x1, y1, x2, y2]");
        p.x1 = g[0]; p.y1 = g[1]; p.x2 = g[2]; p.y2 = g[3];
    } else if (j.contains("radial")) {
        p.kind = Paint::Kind::Radial;
        g = j["radial"].get<std::vector<double>>();
        if (g.size() != 3) fail(where, "radial needs [cx, cy, r]");
        p.x1 = g[0]; p.y1 = g[1]; p.r = g[2];
    } else {
        fail(where, "a gradient needs \"linear\" or \"radial\"");
    }
    // At least one stop is demanded, so code that draws a gradient from a loaded file finds its
    // list filled. The order of the offsets is kept as written.
    if (!j.contains("stops") || !j["stops"].is_array() || j["stops"].empty())
        fail(where, "a gradient needs stops");
    for (auto& s : j["stops"]) {
        if (!s.is_array() || s.size() != 2) fail(where, "a stop is [offset, colour]");
        p.stops.push_back({s[0].get<double>(), parseColor(s[1], where)});
    }
    return p;
}

// Reads a path text into absolute commands, with spaces and commas both taken as separators. An
// empty text gives an empty list and is no fault. "M0 0 10 0 10 10Z" gives M 0,0, then L 10,0, L
// 10,10 and Z.
std::vector<PathCmd> parsePath(const std::string& d, const std::string& where) {
    std::vector<PathCmd> cmds;
    size_t i = 0;
    auto skip = [&] {
        while (i < d.size() && (std::isspace(static_cast<unsigned char>(d[i])) || d[i] == ',')) ++i;
    };
    // strtod skips spaces but not commas, hence the skip() first. It stops at the first character
    // that cannot continue the number, so "10-5" reads as 10 and then -5 without a separator.
    auto number = [&]() -> double {
        skip();
        const char* start = d.c_str() + i;
        char* end = nullptr;
        double v = std::strtod(start, &end);
        if (end == start) fail(where, "expected a number at character " + std::to_string(i) + " of the path");
        i += static_cast<size_t>(end - start);
        return v;
    };
    // The command letter carries over from one turn to the next, so a letter may be followed by
    // several groups of numbers. Zero means that a letter must come next.
    char op = 0;
    while (true) {
        skip();
        if (i >= d.size()) break;
        if (std::isalpha(static_cast<unsigned char>(d[i]))) op = d[i++];
        int n = 0;
        switch (op) {
            case 'M': case 'L': n = 2; break;
            case 'C': n = 6; break;
            case 'Q': n = 4; break;
            case 'Z': n = 0; break;
            default: fail(where, std::string("unsupported path command '") + op + "' (use M L C Q Z)");
        }
        PathCmd c{op};
        for (int k = 0; k < n; ++k) c.v[k] = number();
        cmds.push_back(c);
        if (op == 'M') op = 'L';  // numbers after M continue as lines
        // Z takes no numbers, so if it carried over, a number after it would add Z commands for
        // ever without moving on. Cleared, the same text ends in the "unsupported path command"
        // fault.
        if (op == 'Z') op = 0;
    }
    if (!cmds.empty() && cmds[0].op != 'M') fail(where, "a path must start with M");
    return cmds;
}

// Builds the drawing data and the bounds in one pass over the paths. Missing keys take defaults:
// no fill, no stroke and the nonzero fill rule.
std::shared_ptr<ShapeData> parseShape(const json& s, const std::string& id) {
    auto shape = std::make_shared<ShapeData>();
    shape->id = id;
    // value() returns a new object, which the const reference keeps alive until the function ends.
    const json& paths = s.value("paths", json::array());
    if (!paths.is_array()) fail(id, "\"paths\" must be an array");
    Rect bounds;
    for (size_t k = 0; k < paths.size(); ++k) {
        std::string where = id + ".paths[" + std::to_string(k) + "]";
        const json& pj = paths[k];
        PathData p;
        p.cmds = parsePath(pj.value("d", ""), where);
        p.fill = parsePaint(pj.value("fill", json()), where + ".fill");
        p.stroke = parsePaint(pj.value("stroke", json()), where + ".stroke");
        // A stroke without a width is one unit wide. The default width is 0 without a stroke.
        p.strokeWidth = pj.value("width", p.stroke.kind == Paint::Kind::None ? 0.0 : 1.0);
        p.evenOdd = pj.value("evenOdd", false);
        // The box starts inside out, so the first point sets all four sides and a path without
        // points can be told apart below.
        double x0 = 1e18, y0 = 1e18, x1 = -1e18, y1 = -1e18;
        for (auto& c : p.cmds) {
            // Control points count like end points. A curve stays within the hull of its control
            // points, so the box holds all of it, though it may be larger than the curve itself.
            int n = c.op == 'C' ? 6 : c.op == 'Q' ? 4 : c.op == 'Z' ? 0 : 2;
            for (int q = 0; q < n; q += 2) {
                x0 = std::min(x0, c.v[q]); x1 = std::max(x1, c.v[q]);
                y0 = std::min(y0, c.v[q + 1]); y1 = std::max(y1, c.v[q + 1]);
            }
        }
        if (x1 >= x0) {
            // A stroke lies half on each side of its line. A line from 0,0 to 10,0 with width 4
            // gets the box x -2, y -2, width 14, height 4.
            double m = p.stroke.kind == Paint::Kind::None ? 0 : p.strokeWidth / 2;
            bounds = bounds.united({x0 - m, y0 - m, x1 - x0 + 2 * m, y1 - y0 + 2 * m});
        }
        shape->paths.push_back(std::move(p));
    }
    shape->bounds = bounds;
    return shape;
}

// A whole number an int holds, of `what`; anything else is a fault in the file.
int wholeNumber(const json& v, const std::string& where, const char* what) {
    // The JSON library stores whole numbers without a minus sign as unsigned and negative ones as
    // signed, so each kind is compared in its own type before the narrowing. 3.0 is a floating
    // value and is refused, as is 3000000000, which is above INT_MAX.
    const bool fits = v.is_number_unsigned() ? v.get<std::uint64_t>() <= static_cast<std::uint64_t>(INT_MAX)
                                             : v.is_number_integer() && v.get<std::int64_t>() >= INT_MIN &&
                                                   v.get<std::int64_t>() <= INT_MAX;
    if (!fits) fail(where, std::string("expected a whole number of ") + what);
    return v.get<int>();
}

// Keys that are absent keep the defaults of TextStyle, which is why its own fields serve as the
// fallbacks. Outline, background and border stay unset unless given, which is different from being
// given a transparent colour.
std::shared_ptr<TextData> parseText(const json& s, const std::string& id) {
    auto t = std::make_shared<TextData>();
    t->id = id;
    t->text = s.value("text", "");
    t->editable = s.value("editable", false);
    t->maxChars = s.contains("maxChars") ? wholeNumber(s["maxChars"], id + ".maxChars", "characters") : 0;
    TextStyle& st = t->style;
    st.font = s.value("font", st.font);
    st.size = s.value("size", st.size);
    st.bold = s.value("bold", st.bold);
    if (s.contains("color")) st.color = parseColor(s["color"], id + ".color");
    if (s.contains("outline")) st.outline = parseColor(s["outline"], id + ".outline");
    // This must follow the reading of the outline: an outline without a width gets 4 units, and
    // without an outline the width is 0.
    st.outlineWidth = s.value("outlineWidth", st.outline ? 4.0 : 0.0);
    if (s.contains("background")) st.background = parseColor(s["background"], id + ".background");
    if (s.contains("border")) st.border = parseColor(s["border"], id + ".border");
    st.align = s.value("align", st.align);
    if (st.align != "left" && st.align != "center" && st.align != "right")
        fail(id + ".align", "align is left, center or right");
    st.width = s.value("width", st.width);
    st.height = s.value("height", st.height);
    st.multiline = s.value("multiline", false);
    return t;
}

// A frame count or number: a whole number an int holds.
int frameNumber(const json& v, const std::string& where) { return wholeNumber(v, where, "frames"); }

// The fallback is returned unchecked, so it can be a value such as 0 that the caller treats as
// "not given".
int frameNumber(const json& obj, const char* key, int fallback, const std::string& where) {
    return obj.contains(key) ? frameNumber(obj[key], where + "." + key) : fallback;
}

// Checks and completes a clip's layers so that the keys of each layer are in strict frame order,
// start within the clip and do not overlap. A sprite goes through the same code with one frame, so
// its keys can only start at frame 1, and its "frames", "labels" and "stops" are not read.
std::shared_ptr<TimelineData> parseTimeline(const json& s, const std::string& id, bool isClip) {
    auto tl = std::make_shared<TimelineData>();
    tl->id = id;
    tl->isClip = isClip;
    tl->totalFrames = isClip && s.contains("frames") ? frameNumber(s["frames"], id + ".frames") : 1;
    if (tl->totalFrames < 1) fail(id + ".frames", "a clip has at least one frame");
    if (isClip) {
        const json labels = s.value("labels", json::object());
        for (auto& [label, frame] : labels.items()) {
            int f = frameNumber(frame, id + ".labels." + label);
            if (f < 1 || f > tl->totalFrames) fail(id + ".labels." + label, "frame out of range");
            tl->labels.push_back({f, label});
        }
        // Pairs sort by frame and then by label, so two labels on one frame come in alphabetical
        // order.
        std::sort(tl->labels.begin(), tl->labels.end());
        const json stops = s.value("stops", json::array());
        if (!stops.is_array()) fail(id + ".stops", "expected a list of frames");
        for (auto& stop : stops) tl->stops.push_back(frameNumber(stop, id + ".stops"));
    }
    const json& layers = s.value("layers", json::array());
    for (size_t li = 0; li < layers.size(); ++li) {
        const json& lj = layers[li];
        Layer layer;
        layer.name = lj.value("name", "");
        const json& keys = lj.value("keys", json::array());
        for (size_t ki = 0; ki < keys.size(); ++ki) {
            const json& kj = keys[ki];
            std::string where = id + ".layers[" + std::to_string(li) + "].keys[" + std::to_string(ki) + "]";
            KeyFrame k;
            k.start = frameNumber(kj, "frame", 1, where);
            // 0 stands for "no duration" until the loop after the keys fills it in.
            k.duration = frameNumber(kj, "duration", 0, where);
            k.symbol = kj.value("symbol", "");
            k.name = kj.value("name", "");
            k.tween = kj.value("tween", false);
            k.ease = kj.value("ease", "");
            k.childFrame = frameNumber(kj, "childFrame", 0, where);
            k.tf.x = kj.value("x", 0.0);
            k.tf.y = kj.value("y", 0.0);
            k.tf.sx = kj.value("sx", 1.0);
            k.tf.sy = kj.value("sy", 1.0);
            k.tf.rot = kj.value("rot", 0.0);
            k.tf.alpha = kj.value("alpha", 1.0);
            if (kj.contains("color")) {
                auto c = kj["color"].get<std::vector<double>>();
                // The size must be checked before the copy, because the target is a plain array of
                // eight numbers.
                if (c.size() != 8) fail(where + ".color", "a colour transform has 8 numbers");
                std::copy(c.begin(), c.end(), k.tf.tint);
            }
            if (k.start < 1 || k.start > tl->totalFrames) fail(where, "frame out of range");
            // An equal start is refused as well. The durations below are differences between
            // starts, and this keeps each of them at 1 or more.
            if (!layer.keys.empty() && k.start <= layer.keys.back().start)
                fail(where, "keys must be in ascending frame order");
            layer.keys.push_back(k);
        }
        // A key without a duration lasts until the next key or the end.
        for (size_t ki = 0; ki < layer.keys.size(); ++ki) {
            KeyFrame& k = layer.keys[ki];
            // The limit is the distance to the next key, or to one past the last frame. In a clip
            // of 10 frames with keys at 1 and 5, the limits are 4 and 6. A longer duration is cut
            // to the limit; a shorter one stands and leaves the frames after it uncovered.
            int limit = (ki + 1 < layer.keys.size() ? layer.keys[ki + 1].start : tl->totalFrames + 1) - k.start;
            if (k.duration <= 0 || k.duration > limit) k.duration = limit;
        }
        tl->layers.push_back(std::move(layer));
    }
    return tl;
}

// Turns a byte offset counted from 0 into a position counted from 1. Columns count bytes, so a
// letter of two bytes in UTF-8 moves the column by two. An offset past the end gives the position
// after the last character.
std::string linePosition(const std::string& text, size_t byte) {
    size_t line = 1, col = 1;
    for (size_t i = 0; i < byte && i < text.size(); ++i) {
        if (text[i] == '\n') {
            ++line;
            col = 1;
        } else {
            ++col;
        }
    }
    return "line " + std::to_string(line) + ", column " + std::to_string(col);
}

// A fault in a document's JSON itself, at a byte of its text.
struct SyntaxError {
    // Counted from 0 in the whole document, as linePosition() expects.
    size_t at;
    std::string what;
};

// A symbol of the "symbols" array as the scan found it: its object's bytes, and its
// "id" and "type" when they are texts.
struct Found {
    // The range is half open and runs from the opening brace to just past the closing one, so it
    // can be parsed alone as a JSON document.
    size_t begin = 0, end = 0;
    std::optional<std::string> id, type;
};

// Checks a document's JSON without building it, and finds the objects of its
// "symbols" array: a scan is many times quicker than a parse, and a symbol's object is
// parsed only when the symbol is asked for.
class Scan {
public:
    // Only a reference to the text is kept, so the text must outlive the scan. The offsets found
    // are valid only for that same text.
    explicit Scan(const std::string& text) : t_(text) {}

    // The symbols, or nothing when the top level holds no "symbols" array.
    std::optional<std::vector<Found>> document() {
        // Stays empty if the top level is not an object or its "symbols" is not an array. The rest
        // of the document is still checked, so a syntax fault is reported ahead of a missing
        // array.
        std::optional<std::vector<Found>> symbols;
        space();
        if (peek() != '{') {
            value(0);
            end();
            return symbols;
        }
        ++i_;
        members([&](const std::string& key) {
            // A second "symbols" array in the same object replaces the first.
            if (key == "symbols" && peek() == '[') symbols = array();
            else value(1);
        });
        end();
        return symbols;
    }

private:
    // value() calls itself for each level of nesting, so the limit turns a very deep document into
    // a fault before it can use up the stack.
    static constexpr int MAX_DEPTH = 256;

    [[noreturn]] void bad(const std::string& what) const { throw SyntaxError{i_, what}; }
    // The end of the text reads as a zero byte, which matches no JSON token. Callers can therefore
    // test the next character without checking the length first.
    char peek() const { return i_ < t_.size() ? t_[i_] : '\0'; }
    void space() {
        while (i_ < t_.size() && (t_[i_] == ' ' || t_[i_] == '\n' || t_[i_] == '\r' || t_[i_] == '\t')) ++i_;
    }
    void expect(char c) {
        space();
        if (peek() != c) bad(std::string("expected '") + c + "'");
        ++i_;
    }
    void end() {
        space();
        if (i_ != t_.size()) bad("unexpected text after the document");
    }

    // The items of a list whose opening bracket has been read, up to `close`.
    template <class F>
    void items(char close, F&& item) {
        // An empty list is accepted only here. After a comma the loop reads another item, so
        // "[1,]" fails when the item reader meets the bracket.
        space();
        if (peek() == close) {
            ++i_;
            return;
        }
        while (true) {
            space();
            item();
            space();
            if (peek() == ',') {
                ++i_;
                continue;
            }
            if (peek() != close) bad(std::string("expected ',' or '") + close + "'");
            ++i_;
            return;
        }
    }

    // The members of an object whose '{' has been read; `member` reads each value.
    template <class F>
    void members(F&& member) {
        items('}', [&] {
            if (peek() != '"') bad("expected a member name in quotes");
            // The name is decoded, so a key written with escapes still matches "id" or "symbols".
            std::string key = string();
            expect(':');
            space();
            member(key);
        });
    }

    // The "symbols" array: each element an object, its "id" and "type" kept.
    std::vector<Found> array() {
        std::vector<Found> out;
        ++i_;
        items(']', [&] {
            Found f;
            // items() has already skipped the spaces, so this is the first byte of the element.
            f.begin = i_;
            if (peek() == '{') {
                ++i_;
                members([&](const std::string& key) {
                    // An "id" or "type" that is not a text is skipped like other members and stays
                    // unset, and loadText() then refuses the symbol. Depth 3 counts the document,
                    // the array and the symbol around this value.
                    if ((key == "id" || key == "type") && peek() == '"') (key == "id" ? f.id : f.type) = string();
                    else value(3);
                });
            } else {
                // An element that is not an object still gets an entry, without an id, so the
                // positions named in fault messages match the file.
                value(2);
            }
            f.end = i_;
            out.push_back(std::move(f));
        });
        return out;
    }

    void value(int depth) {
        if (depth > MAX_DEPTH) bad("nested too deeply");
        space();
        char c = peek();
        if (c == '{') {
            ++i_;
            members([&](const std::string&) { value(depth + 1); });
        } else if (c == '[') {
            ++i_;
            items(']', [&] { value(depth + 1); });
        } else if (c == '"') {
            skipString();
        } else if (c == '-' || (c >= '0' && c <= '9')) {
            // Each attempt moves on only when it matches, and the chain stops at the first match.
            // Letters left over, as in "trueish", are refused by the caller, which expects a comma
            // or a closing bracket.
            number();
        } else if (!literal("true") && !literal("false") && !literal("null")) {
            bad("expected a value");
        }
    }

    bool literal(const char* word) {
        size_t n = std::char_traits<char>::length(word);
        if (t_.compare(i_, n, word) != 0) return false;
        i_ += n;
        return true;
    }

    void digits() {
        if (!std::isdigit(static_cast<unsigned char>(peek()))) bad("expected a digit");
        while (std::isdigit(static_cast<unsigned char>(peek()))) ++i_;
    }

    void number() {
        if (peek() == '-') ++i_;
        // A leading zero stands alone: in "012" the number ends after the 0 and the caller then
        // refuses the 1.
        if (peek() == '0') ++i_;
        else digits();
        if (peek() == '.') {
            ++i_;
            digits();
        }
        if (peek() == 'e' || peek() == 'E') {
            ++i_;
            if (peek() == '+' || peek() == '-') ++i_;
            digits();
        }
    }

    // Past a string; true when it holds an escape.
    bool skipString() {
        // Steps over the opening quote; on return the position is just past the closing one.
        ++i_;
        bool escaped = false;
        while (true) {
            if (i_ >= t_.size()) bad("unterminated text");
            unsigned char c = static_cast<unsigned char>(t_[i_]);
            if (c == '"') {
                ++i_;
                return escaped;
            }
            if (c < 0x20) bad("a control character in a text");
            if (c == '\\') {
                escaped = true;
                ++i_;
                char e = peek();
                if (e == 'u') {
                    // The position is on the u, so the digits are at 1 to 4 past it. Adding 4
                    // lands on the last digit, and the step at the end of the loop passes it.
                    for (int k = 1; k <= 4; ++k)
                        if (!std::isxdigit(static_cast<unsigned char>(i_ + k < t_.size() ? t_[i_ + k] : '\0')))
                            bad("a \\u escape needs four hex digits");
                    i_ += 4;
                } else if (std::string_view("\"\\/bfnrt").find(e) == std::string_view::npos) {
                    bad("unknown escape in a text");
                }
            }
            // Passes an ordinary character or the last one of an escape, so an escaped quote is
            // never taken for the end of the text.
            ++i_;
        }
    }

    // A string's value: its bytes, or, with escapes, as the JSON parser reads it.
    std::string string() {
        size_t start = i_;
        bool escaped = skipString();
        // Cuts off both quotes: for "id" starting at byte 10 the scan ends at 14, which gives 2
        // bytes from byte 11.
        if (!escaped) return t_.substr(start + 1, i_ - start - 2);
        try {
            return json::parse(t_.begin() + static_cast<std::ptrdiff_t>(start),
                               t_.begin() + static_cast<std::ptrdiff_t>(i_))
                .get<std::string>();
        } catch (const json::exception&) {
            // The position goes back to the opening quote so that the fault points at the text and
            // not behind it. A lone surrogate escape gets this far, because skipString() checks
            // only its digits.
            i_ = start;
            bad("a text that is not valid UTF-8");
        }
    }

    const std::string& t_;
    size_t i_ = 0;
};

}  // namespace

// A loaded document's text, kept for its symbols' parsing.
struct ArtLibrary::Document {
    // Shared by the entries of all symbols in the document and freed with the last of them. The
    // text must not change, since the entries hold byte offsets into it.
    std::string text, source;
};

ArtLibrary& ArtLibrary::instance() {
    static ArtLibrary lib;
    // The static initialiser runs the wiring once, however often this is called. The lambda needs
    // no capture because lib is static.
    static bool wired = [] {
        MovieClip::setFactory([](const std::string& symbol) { return lib.create(symbol); });
        return true;
    }();
    (void)wired;
    return lib;
}

// Reads the .json files directly in the folder, not those in folders below it. It stops at the
// first fault, and the files loaded before that stay in the library.
bool ArtLibrary::loadFolder(const std::string& dir, std::string& error) {
    namespace fs = std::filesystem;
    std::error_code ec;
    if (!fs::is_directory(dir, ec)) {
        error = dir + ": the art folder is missing";
        return false;
    }
    std::vector<fs::path> files;
    for (auto& e : fs::directory_iterator(dir, ec))
        if (e.path().extension() == ".json") files.push_back(e.path());
    // A folder is listed in no fixed order. Sorting makes the load order, and so the file blamed
    // for a repeated id, the same on each run with the same files.
    std::sort(files.begin(), files.end());
    for (auto& f : files) {
        // Read whole at once: a stream's reading is slow in the browser's file system.
        std::string text, why;
        if (DataFile::read(f.string(), text, why) != DataFile::Read::Done) {
            error = f.string() + ": cannot be read";
            return false;
        }
        if (!loadText(text, f.string(), error)) return false;
    }
    return true;
}

// Adds all the symbols of a document or none. An id must be new both to this document and to those
// loaded before. The content of the symbols is not looked at yet, so success here does not mean
// they will parse.
bool ArtLibrary::loadText(const std::string& text, const std::string& source, std::string& error) {
    auto doc = std::make_shared<Document>(Document{text, source});
    std::optional<std::vector<Found>> found;
    try {
        found = Scan(doc->text).document();
    } catch (const SyntaxError& e) {
        error = source + ": " + linePosition(doc->text, e.at) + ": malformed JSON (" + e.what + ")";
        return false;
    }
    try {
        if (!found) fail("top level", "expected {\"symbols\": [...]}");
        // Collected apart from symbols_, so a fault in a later symbol leaves the library as it
        // was.
        std::map<std::string, Entry, std::less<>> added;
        for (size_t i = 0; i < found->size(); ++i) {
            const Found& f = (*found)[i];
            if (!f.id || f.id->empty()) fail("symbols[" + std::to_string(i) + "]", "a symbol needs an id");
            const std::string& id = *f.id;
            if (has(id) || added.count(id)) fail(id, "the id is defined twice");
            static const std::map<std::string, Entry::Kind, std::less<>> kinds = {
                {"shape", Entry::Kind::Shape}, {"text", Entry::Kind::Text},
                {"clip", Entry::Kind::Clip}, {"sprite", Entry::Kind::Sprite}};
            // A missing type and an unknown one both end at kinds.end() and give the same fault.
            auto kind = f.type ? kinds.find(*f.type) : kinds.end();
            if (kind == kinds.end()) fail(id, "type must be shape, text, clip or sprite");
            Entry e;
            e.kind = kind->second;
            e.doc = doc;
            e.begin = f.begin;
            e.end = f.end;
            added.emplace(id, std::move(e));
        }
        // merge() would leave behind the ids that symbols_ already has; the check above has ruled
        // those out, so every entry moves over.
        symbols_.merge(added);
    } catch (const ArtError& e) {
        error = source + ": " + e.where + ": " + e.what;
        return false;
    }
    return true;
}

// Fills in one of shape, text or timeline to suit the entry's kind, or else the fault text. It
// does not throw for bad content, so callers look at the fault afterwards.
void ArtLibrary::parse(Entry& e) const {
    // Set before the work, so a symbol with a fault is not parsed again and keeps its first
    // message.
    e.parsed = true;
    const Document& doc = *e.doc;
    try {
        auto first = doc.text.begin() + static_cast<std::ptrdiff_t>(e.begin);
        json s = json::parse(first, doc.text.begin() + static_cast<std::ptrdiff_t>(e.end));
        std::string name = s.value("id", "");
        switch (e.kind) {
            case Entry::Kind::Shape: e.shape = parseShape(s, name); break;
            case Entry::Kind::Text: e.text = parseText(s, name); break;
            case Entry::Kind::Clip:
            case Entry::Kind::Sprite: e.timeline = parseTimeline(s, name, e.kind == Entry::Kind::Clip); break;
        }
    } catch (const ArtError& err) {
        // The order of the handlers matters: parse_error derives from json::exception and would
        // lose its line and column if the general handler came first.
        e.fault = doc.source + ": " + err.where + ": " + err.what;
    } catch (const json::parse_error& err) {
        // The parser counts bytes from 1 and from the start of the symbol. With a symbol at byte
        // 200 and an error at byte 5, the place in the document is byte 204.
        e.fault = doc.source + ": " + linePosition(doc.text, e.begin + (err.byte > 0 ? err.byte - 1 : 0)) +
                  ": malformed JSON (" + err.what() + ")";
    } catch (const json::exception& err) {
        e.fault = doc.source + ": " + err.what();
    }
}

// The way to an entry's data for the getters and create(): it parses on first use and gives null
// for an unknown id or a faulty symbol. The pointer stays good while other symbols are loaded, as
// map entries do not move, but not past clear().
const ArtLibrary::Entry* ArtLibrary::parsed(const std::string& symbol) const {
    auto it = symbols_.find(symbol);
    if (it == symbols_.end()) return nullptr;
    Entry& e = it->second;
    if (!e.parsed) {
        parse(e);
        if (!e.fault.empty()) {
            // A fault is reported only by the call that does the parsing; later requests just get
            // null. Without a handler the program ends here with status 1, so a caller that wants
            // to go on must set one first.
            if (onFault_) {
                onFault_(e.fault);
            } else {
                std::fprintf(stderr, "wrendle: %s\n", e.fault.c_str());
                std::exit(1);
            }
        }
    }
    return e.fault.empty() ? &e : nullptr;
}

// Parses whatever has not been parsed yet and returns the first fault in order of id. It neither
// calls the fault handler nor ends the program.
bool ArtLibrary::check(std::string& error) const {
    for (auto& [id, e] : symbols_) {
        if (!e.parsed) parse(e);
        if (!e.fault.empty()) {
            error = e.fault;
            return false;
        }
    }
    return true;
}

void ArtLibrary::setFaultHandler(FaultHandler handler) { onFault_ = std::move(handler); }

// Data already handed out by shared pointer lives on with its holders.
void ArtLibrary::clear() { symbols_.clear(); }

// Tells only that the id is loaded; the symbol may still turn out to have a fault when it is
// parsed.
bool ArtLibrary::has(const std::string& s) const { return symbols_.count(s) > 0; }

// Makes a new object on each call from the data kept in the entry. Unknown and faulty symbols give
// null.
DisplayObjectPtr ArtLibrary::create(const std::string& symbol) const {
    instance();  // wires the clip factory
    const Entry* e = parsed(symbol);
    if (!e) return nullptr;
    if (e->timeline) {
        auto clip = std::make_shared<MovieClip>(e->timeline);
        // The class name is set before the class scripts are applied, so it is already in place
        // when they run.
        clip->setArtClass(symbol);
        MovieClip::applyClassScripts(*clip);
        return clip;
    }
    if (e->shape) {
        auto s = std::make_shared<Shape>(e->shape);
        s->setArtClass(symbol);
        return s;
    }
    // An entry without a fault holds exactly one kind of data, so with timeline and shape ruled
    // out the text is there to dereference.
    auto t = std::make_shared<TextField>(*e->text);
    t->setArtClass(symbol);
    return t;
}

// Gives null for a shape or a text as well as for an unknown symbol. Sprites count as clips here,
// since create() makes a MovieClip for both.
MovieClipPtr ArtLibrary::createClip(const std::string& symbol) const {
    return std::dynamic_pointer_cast<MovieClip>(create(symbol));
}

// In order of id, as the map keeps them. Nothing is parsed, so symbols with faults are included.
std::vector<std::string> ArtLibrary::symbolNames() const {
    std::vector<std::string> names;
    names.reserve(symbols_.size());
    for (auto& [k, v] : symbols_) names.push_back(k);
    return names;
}

// Null also when the symbol is of another kind. Like the two getters below, it may parse the
// symbol and so report a fault.
std::shared_ptr<const TimelineData> ArtLibrary::timeline(const std::string& s) const {
    const Entry* e = parsed(s);
    return e ? e->timeline : nullptr;
}
std::shared_ptr<const ShapeData> ArtLibrary::shape(const std::string& s) const {
    const Entry* e = parsed(s);
    return e ? e->shape : nullptr;
}
std::shared_ptr<const TextData> ArtLibrary::text(const std::string& s) const {
    const Entry* e = parsed(s);
    return e ? e->text : nullptr;
}

namespace {
// Named parts of a symbol over all its frames; parts inside unnamed groups are
// lifted to the nearest named ancestor, as lookups by name find them there.
json partsOf(const ArtLibrary& lib, const std::string& symbol, int depth) {
    json parts = json::array();
    auto tl = lib.timeline(symbol);
    // Shapes and texts have no timeline and so no parts. The depth limit ends the recursion when a
    // symbol contains itself, directly or through others.
    if (!tl || depth > 12) return parts;
    // Holds name and symbol pairs already handled, so an instance that is keyed again and again
    // along the timeline is walked once.
    std::set<std::string> placed;
    // One entry per instance name; the class is the first one placed under it, and
    // the children are those of every symbol placed under it.
    auto add = [&](const json& part) {
        for (auto& p : parts)
            if (p["name"] == part["name"]) {
                for (auto& c : part.value("children", json::array())) {
                    bool known = false;
                    for (auto& have : p.value("children", json::array())) known = known || have["name"] == c["name"];
                    // The member may not exist yet; push_back turns the null it is created with
                    // into an array. A child whose name is already there keeps its first class and
                    // children.
                    if (!known) p["children"].push_back(c);
                }
                return;
            }
        parts.push_back(part);
    };
    for (auto& layer : tl->layers)
        for (auto& k : layer.keys) {
            if (k.symbol.empty() || !placed.insert(k.name + "\n" + k.symbol).second) continue;
            json sub = partsOf(lib, k.symbol, depth + 1);
            if (k.name.empty()) {
                // The group itself leaves no entry. If an unnamed group holds "arm", then "arm" is
                // listed beside the named parts of this symbol.
                for (auto& p : sub) add(p);
                continue;
            }
            json part = {{"name", k.name}, {"class", k.symbol}};
            if (!sub.empty()) part["children"] = sub;
            add(part);
        }
    return parts;
}
}  // namespace

// Describes clips and sprites as a JSON array in order of id. Going through them parses each one,
// along with the symbols placed in them, but that only fills in entries, so the loop over the map
// stays valid.
std::string ArtLibrary::listJson() const {
    json out = json::array();
    for (auto& [id, entry] : symbols_) {
        if (entry.kind != Entry::Kind::Clip && entry.kind != Entry::Kind::Sprite) continue;
        auto tl = timeline(id);
        // A symbol with a fault is left out if the fault handler returned.
        if (!tl) continue;
        json labels = json::object();
        // Turned round from the stored pairs: the result maps each label to its frame.
        for (auto& [f, l] : tl->labels) labels[l] = f;
        out.push_back({{"class", id}, {"frames", tl->totalFrames}, {"labels", labels},
                       {"children", partsOf(*this, id, 0)}});
    }
    return out.dump();
}

}  // namespace eng
