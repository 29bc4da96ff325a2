/*
 * Turns UTF-8 text into positioned glyphs and lines, then hands them to cairo. The constructor
 * does all the layout: for each paragraph it decodes characters, groups them into runs of one
 * font, shapes each run into clusters and fills lines from those clusters. Byte offsets into the
 * original text travel through every stage, tying glyphs and lines back to it. Drawing only
 * replays the stored glyphs, one font at a time, under a lock shared by all layouts.
 */
#include "TextLayout.h"

#include <algorithm>
#include <mutex>

namespace eng {

namespace {

struct Char {
    hb_codepoint_t cp;
    size_t at;
};

// Decodes UTF-8; a byte that starts no valid sequence stands for one U+FFFD.
std::vector<Char> decode(const std::string& s, size_t from, size_t to) {
    std::vector<Char> out;
    size_t i = from;
    while (i < to) {
        const auto b = static_cast<unsigned char>(s[i]);
        // The lead byte's high bits give the length. A stray continuation byte (10xxxxxx) matches
        // none and gets 0, which marks it invalid.
        const size_t len = b < 0x80 ? 1 : (b >> 5) == 6 ? 2 : (b >> 4) == 14 ? 3 : (b >> 3) == 30 ? 4 : 0;
        hb_codepoint_t cp = len == 1 ? b : len == 2 ? (b & 0x1fu) : len == 3 ? (b & 0x0fu) : (b & 0x07u);
        bool ok = len > 0 && i + len <= to;
        // Each continuation byte adds six bits: E2 82 AC gives 2, then 0x82, then 0x20AC.
        for (size_t k = 1; ok && k < len; ++k) {
            const auto c = static_cast<unsigned char>(s[i + k]);
            ok = (c & 0xc0) == 0x80;
            cp = cp << 6 | (c & 0x3fu);
        }
        // The smallest code point each length may carry, indexed by length. It refuses overlong
        // forms: C0 80 decodes to 0, below 0x80.
        static constexpr hb_codepoint_t LEAST[] = {0, 0, 0x80, 0x800, 0x10000};
        ok = ok && cp >= LEAST[len] && cp <= 0x10ffff && !(cp >= 0xd800 && cp <= 0xdfff);
        if (!ok) {
            out.push_back({0xfffd, i});
            // Only one byte is skipped, so decoding picks up again at the next valid lead byte. A
            // text cut off after E2 82 yields two U+FFFD.
            ++i;
            continue;
        }
        // A single line shows its line breaks and tabs as spaces.
        out.push_back({cp == '\n' || cp == '\r' || cp == '\t' ? hb_codepoint_t(' ') : cp, i});
        i += len;
    }
    return out;
}

// Characters that should not end a run merely because an earlier font in the list has them too: a
// mark must be shaped together with its base.
bool staysWithRun(hb_codepoint_t cp) {
    if (cp == ' ') return true;
    switch (hb_unicode_general_category(hb_unicode_funcs_get_default(), cp)) {
    case HB_UNICODE_GENERAL_CATEGORY_NON_SPACING_MARK:
    case HB_UNICODE_GENERAL_CATEGORY_SPACING_MARK:
    case HB_UNICODE_GENERAL_CATEGORY_ENCLOSING_MARK:
    case HB_UNICODE_GENERAL_CATEGORY_FORMAT: return true;
    default: return false;
    }
}

// The shaped glyphs of one character (or of a few that shape together), where a line
// may end before it.
struct Cluster {
    size_t at;  // byte of the text
    bool space;
    double width;
    // A half-open range into the paragraph's shaped glyphs.
    size_t firstGlyph, endGlyph;
};

// A glyph in shaping order, already scaled to pixels but not yet placed on a line; `dy` still
// points up, as HarfBuzz has it.
struct Shaped {
    const Font* font;
    unsigned id;
    double advance, dx, dy;
};

std::mutex& drawLock() {
    static std::mutex m;
    return m;
}

}  // namespace

TextLayout::TextLayout(const std::vector<const Font*>& fonts, const std::string& text, double px, double wrapWidth,
                       TextAlign align)
    : px_(px) {
    const bool wrap = wrapWidth > 0;
    hb_buffer_t* buf = hb_buffer_create();
    std::vector<Shaped> shaped;
    std::vector<Cluster> clusters;
    double top = 0;
    size_t paraStart = 0;
    // Runs at least once and ends at least one line each time, so `lines_` is never empty, which
    // the bounds below and `caret` rely on. With wrapping, "ab\n" gives two lines, the second
    // empty.
    for (;;) {
        size_t paraEnd = wrap ? text.find('\n', paraStart) : std::string::npos;
        if (paraEnd == std::string::npos) paraEnd = text.size();
        const std::vector<Char> chars = decode(text, paraStart, paraEnd);

        // Runs of one font each, shaped on their own.
        shaped.clear();
        clusters.clear();
        for (size_t i = 0; i < chars.size() && !fonts.empty();) {
            const Font* font = nullptr;
            size_t j = i;
            hb_buffer_set_content_type(buf, HB_BUFFER_CONTENT_TYPE_UNICODE);
            for (; j < chars.size(); ++j) {
                const hb_codepoint_t cp = chars[j].cp;
                // Only spaces and marks prefer the run's font; other characters search the list
                // from its start. With fonts A and B, a letter only B has opens a B run, a
                // following space stays in it if B has one, and a letter A has goes back to A.
                const Font* f = font && staysWithRun(cp) && font->hasGlyph(cp) ? font : nullptr;
                for (size_t k = 0; !f && k < fonts.size(); ++k)
                    if (fonts[k]->hasGlyph(cp)) f = fonts[k];
                if (!f) f = font ? font : fonts[0];  // no font has it: the missing-glyph box
                if (font && f != font) break;
                font = f;
                // The byte offset serves as the cluster value, so each shaped glyph can be traced
                // to its place in the text.
                hb_buffer_add(buf, cp, static_cast<unsigned>(chars[j].at));
            }
            hb_buffer_set_direction(buf, HB_DIRECTION_LTR);
            hb_buffer_guess_segment_properties(buf);
            hb_shape(font->shaping(), buf, nullptr, 0);
            unsigned n = 0;
            const hb_glyph_info_t* info = hb_buffer_get_glyph_infos(buf, &n);
            const hb_glyph_position_t* pos = hb_buffer_get_glyph_positions(buf, nullptr);
            // From font units to pixels: at 20 px and 1000 units per em, an advance of 500 becomes
            // 10.
            const double k = px / font->unitsPerEm();
            for (unsigned g = 0; g < n; ++g) {
                // Glyphs sharing an offset form one cluster and are never split between lines, be
                // it a letter with its mark or a ligature.
                if (clusters.empty() || clusters.back().at != info[g].cluster) {
                    const char c = text[info[g].cluster];
                    const bool space = c == ' ' || c == '\t' || c == '\n' || c == '\r';
                    clusters.push_back({info[g].cluster, space, 0, shaped.size(), shaped.size()});
                }
                shaped.push_back({font, info[g].codepoint, pos[g].x_advance * k, pos[g].x_offset * k, pos[g].y_offset * k});
                clusters.back().width += pos[g].x_advance * k;
                clusters.back().endGlyph = shaped.size();
            }
            hb_buffer_clear_contents(buf);
            i = j;
        }

        // Lines: greedy, breaking before a word that would overflow (the spaces before
        // it end the line above), and inside a word too long for a line of its own.
        auto endLine = [&](size_t first, size_t end, bool wrapped) {
            // A line ends where the next cluster starts, or at the paragraph's end. An empty
            // paragraph has no clusters, so both offsets fall back to `paraEnd`.
            Line line{first < clusters.size() ? clusters[first].at : paraEnd,
                      end < clusters.size() ? clusters[end].at : paraEnd, 0, top, 0, 0, 0, 0};
            // Starting from the first font gives an empty line its height; a taller fallback font
            // can then only enlarge the line.
            double ascent = fonts.empty() ? 0 : fonts[0]->ascent(), descent = fonts.empty() ? 0 : fonts[0]->descent();
            double pen = 0, trailing = 0;
            const size_t firstGlyph = glyphs_.size();
            for (size_t c = first; c < end; ++c) {
                for (size_t g = clusters[c].firstGlyph; g < clusters[c].endGlyph; ++g) {
                    const Shaped& s = shaped[g];
                    glyphs_.push_back({s.font, s.id, pen + s.dx, -s.dy});
                    pen += s.advance;
                    ascent = std::max(ascent, s.font->ascent());
                    descent = std::max(descent, s.font->descent());
                }
                // Sums the spaces at the line's end; any other cluster sets it back to 0.
                trailing = clusters[c].space ? trailing + clusters[c].width : 0;
            }
            line.advance = pen;
            line.width = wrapped ? pen - trailing : pen;
            line.height = (ascent + descent) * px;
            line.baseline = top + ascent * px;
            if (wrap)
                line.x = align == TextAlign::Left     ? 0
                         : align == TextAlign::Right ? wrapWidth - line.width
                                                      : (wrapWidth - line.width) / 2;
            // The offset and baseline depend on the whole line, so its glyphs are moved into place
            // only now.
            for (size_t g = firstGlyph; g < glyphs_.size(); ++g) {
                glyphs_[g].x += line.x;
                glyphs_[g].y += line.baseline;
            }
            top += line.height;
            lines_.push_back(line);
        };
        // `start` is the line's first cluster, `wordStart` the current word's, and `x` the width
        // from `start` up to the cluster being looked at.
        size_t start = 0, wordStart = 0;
        double x = 0;
        for (size_t i = 0; i < clusters.size(); ++i) {
            // Spaces never cause a break; they may hang past the wrapping width.
            if (clusters[i].space) {
                x += clusters[i].width;
                continue;
            }
            if (i > start && clusters[i - 1].space) wordStart = i;
            // At width 50 with clusters of 10, "abc def" overflows at "e" (50 + 10). The line "abc
            // " ends, the next starts at "d", and `x` becomes 10 for the "d" already passed. `i >
            // start` gives every line at least one cluster, however narrow the width, so the loop
            // always moves on.
            if (wrap && i > start && x + clusters[i].width > wrapWidth) {
                if (wordStart > start) {
                    endLine(start, wordStart, true);
                    start = wordStart;
                    x = 0;
                    for (size_t c = start; c < i; ++c) x += clusters[c].width;
                }
                // Checked again because the word's own beginning may already fill the new line;
                // then the break falls inside the word.
                if (i > start && x + clusters[i].width > wrapWidth) {
                    endLine(start, i, true);
                    start = wordStart = i;
                    x = 0;
                }
            }
            x += clusters[i].width;
        }
        endLine(start, clusters.size(), false);
        if (paraEnd >= text.size()) break;
        paraStart = paraEnd + 1;
    }
    hb_buffer_destroy(buf);

    double left = lines_.front().x, right = lines_.front().x + lines_.front().width;
    for (const Line& l : lines_) {
        left = std::min(left, l.x);
        right = std::max(right, l.x + l.width);
    }
    logical_ = {left, 0, right - left, top};
    for (const Glyph& g : glyphs_) {
        const hb_glyph_extents_t& e = g.font->extents(g.id);
        // Glyphs without an outline, such as spaces, must not stretch the ink box.
        if (e.width == 0 || e.height == 0) continue;
        const double k = px / g.font->unitsPerEm();
        // HarfBuzz measures up from the baseline and gives heights as negative. With a baseline at
        // 20, a bearing of 700, a height of -700 and a scale of 0.02, the box starts at 6 and is
        // 14 tall.
        ink_ = ink_.united({g.x + e.x_bearing * k, g.y - e.y_bearing * k, e.width * k, -e.height * k});
    }
}

Rect TextLayout::caret() const {
    // Uses the advance, not the width, so the caret also moves past trailing spaces.
    const Line& l = lines_.back();
    return {l.x + l.advance, l.top, 0, l.height};
}

template <class Emit>
void TextLayout::forEachRun(cairo_t* cr, double x, double y, Emit emit) const {
    // FreeType's faces serve one thread at a time.
    std::lock_guard lock(drawLock());
    cairo_save(cr);
    cairo_font_options_t* opts = cairo_font_options_create();
    // Unhinted outlines keep the text the same shape at every raster scale.
    cairo_font_options_set_hint_style(opts, CAIRO_HINT_STYLE_NONE);
    cairo_font_options_set_hint_metrics(opts, CAIRO_HINT_METRICS_OFF);
    cairo_font_options_set_antialias(opts, CAIRO_ANTIALIAS_GRAY);
    cairo_set_font_options(cr, opts);
    cairo_font_options_destroy(opts);
    std::vector<cairo_glyph_t> run;
    // Cairo holds one font at a time, so neighbouring glyphs of the same font go out in one call,
    // in layout order.
    for (size_t i = 0; i < glyphs_.size();) {
        const Font* font = glyphs_[i].font;
        run.clear();
        for (; i < glyphs_.size() && glyphs_[i].font == font; ++i)
            run.push_back({glyphs_[i].id, x + glyphs_[i].x, y + glyphs_[i].y});
        cairo_set_font_face(cr, font->face());
        cairo_set_font_size(cr, px_);
        emit(cr, run.data(), static_cast<int>(run.size()));
    }
    // Gives the caller its font, size and options back. The current path is not part of the saved
    // state, so outlines added by `addPath` survive this.
    cairo_restore(cr);
}

void TextLayout::draw(cairo_t* cr, double x, double y) const { forEachRun(cr, x, y, cairo_show_glyphs); }

void TextLayout::addPath(cairo_t* cr, double x, double y) const { forEachRun(cr, x, y, cairo_glyph_path); }

}  // namespace eng
