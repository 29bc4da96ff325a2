#pragma once

#include <cairo.h>
#include <hb.h>

#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace eng {

// One font file, read once: its tables for shaping and measuring (HarfBuzz, safe to use
// from any thread) and its face for drawing (FreeType under cairo, drawn by one thread at
// a time: see TextLayout).
class Font {
public:
    // Null, with the reason in `err`, when the file cannot be read or holds no font.
    static std::unique_ptr<Font> load(const std::string& path, std::string& err);
    ~Font();
    Font(const Font&) = delete;
    Font& operator=(const Font&) = delete;

    // Shapes and measures in font units (scale = unitsPerEm).
    hb_font_t* shaping() const { return hb_; }
    double unitsPerEm() const { return upem_; }
    // Above and below the baseline, in ems, as the font's metrics give them.
    double ascent() const { return ascent_; }
    double descent() const { return descent_; }
    bool hasGlyph(hb_codepoint_t c) const;
    // A glyph's outline box in font units (zero for none), read once for all glyphs on
    // first use: measuring a CFF outline means running its program.
    const hb_glyph_extents_t& extents(hb_codepoint_t glyph) const;
    cairo_font_face_t* face() const { return cairo_; }
    const std::string& path() const { return path_; }

private:
    Font() = default;
    std::string path_;
    hb_blob_t* blob_ = nullptr;
    hb_face_t* face_ = nullptr;
    hb_font_t* hb_ = nullptr;
    cairo_font_face_t* cairo_ = nullptr;
    double upem_ = 1000, ascent_ = 0.8, descent_ = 0.2;
    mutable std::once_flag extentsRead_;
    mutable std::vector<hb_glyph_extents_t> extents_;
};

}  // namespace eng
