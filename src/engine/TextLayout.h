#pragma once

#include <cairo.h>

#include <string>
#include <vector>

#include "Font.h"
#include "Geometry.h"

namespace eng {

enum class TextAlign { Left, Center, Right };

// A text shaped (HarfBuzz) and broken into lines, in pixels: y grows downwards from the
// top of the first line, x from the left of the wrapping width (or of the single line).
// Measuring needs no lock; drawing takes the one lock all text drawing shares.
class TextLayout {
public:
    struct Glyph {
        const Font* font;
        unsigned id;
        double x, y;  // origin, on the line's baseline
    };
    struct Line {
        size_t begin, end;  // bytes of the text, the newline that ended it left out
        double x, top, height, baseline;
        double width;    // of its ink-bearing part: spaces where it wrapped do not count
        double advance;  // to the pen after its last character
    };

    // Lays `text` (UTF-8) out at `px` pixels per em, each character in the first of
    // `fonts` that has it (spaces and marks stay with the run they are in). With a
    // positive `wrapWidth`, lines break at newlines, at spaces, and inside a word longer
    // than a line, and are aligned in that width; without, the text is one line from
    // x 0, a newline showing as a space.
    TextLayout(const std::vector<const Font*>& fonts, const std::string& text, double px, double wrapWidth = 0,
               TextAlign align = TextAlign::Left);

    const std::vector<Line>& lines() const { return lines_; }
    const std::vector<Glyph>& glyphs() const { return glyphs_; }
    // From the left of the leftmost line to the end of the widest, over all lines' heights.
    Rect logical() const { return logical_; }
    // Where the glyphs' outlines lie; empty when nothing shows.
    Rect ink() const { return ink_; }
    // The caret after the last character, as tall as its line (zero width).
    Rect caret() const;
    double size() const { return px_; }

    // Draws the glyphs with the context's source, the layout's origin at (x, y).
    void draw(cairo_t* cr, double x, double y) const;
    // Adds the glyphs' outlines to the context's current path.
    void addPath(cairo_t* cr, double x, double y) const;

private:
    template <class Emit>
    void forEachRun(cairo_t* cr, double x, double y, Emit emit) const;

    double px_;
    std::vector<Line> lines_;
    std::vector<Glyph> glyphs_;
    Rect logical_, ink_;
};

}  // namespace eng
