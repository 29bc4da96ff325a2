#include "Font.h"

#include <cairo-ft.h>
#include <ft2build.h>
#include FT_FREETYPE_H

#include <mutex>

namespace eng {

namespace {

// FreeType's library object is shared by every face; faces are made one at a time
// (under this lock) and then only used by cairo, which locks each face itself.
std::mutex& freeTypeLock() {
    static std::mutex m;
    return m;
}

FT_Library freeType() {
    static FT_Library lib = [] {
        FT_Library l = nullptr;
        if (FT_Init_FreeType(&l) != 0) l = nullptr;
        return l;
    }();
    return lib;
}

// The FreeType face is cairo's once given to it, and freed with cairo's face, which may
// outlive the Font in cairo's caches; the bytes it reads stay with it.
struct FaceKeep {
    FT_Face face;
    hb_blob_t* bytes;
};
const cairo_user_data_key_t FACE_KEEP{};

void releaseFace(void* p) {
    auto* keep = static_cast<FaceKeep*>(p);
    {
        std::lock_guard lock(freeTypeLock());
        FT_Done_Face(keep->face);
    }
    hb_blob_destroy(keep->bytes);
    delete keep;
}

}  // namespace

std::unique_ptr<Font> Font::load(const std::string& path, std::string& err) {
    hb_blob_t* blob = hb_blob_create_from_file_or_fail(path.c_str());
    if (!blob) {
        err = "cannot read the font file " + path;
        return nullptr;
    }
    std::unique_ptr<Font> f(new Font);
    f->path_ = path;
    f->blob_ = blob;
    f->face_ = hb_face_create(blob, 0);
    if (hb_face_get_glyph_count(f->face_) == 0) {
        err = "no font in " + path;
        return nullptr;
    }
    f->hb_ = hb_font_create(f->face_);
    f->upem_ = hb_face_get_upem(f->face_);
    hb_font_set_scale(f->hb_, static_cast<int>(f->upem_), static_cast<int>(f->upem_));
    hb_font_make_immutable(f->hb_);
    hb_font_extents_t ext{};
    if (hb_font_get_h_extents(f->hb_, &ext)) {
        f->ascent_ = ext.ascender / f->upem_;
        f->descent_ = -ext.descender / f->upem_;
    }

    FT_Face face = nullptr;
    {
        std::lock_guard lock(freeTypeLock());
        unsigned int size = 0;
        const char* data = hb_blob_get_data(blob, &size);
        if (!freeType() ||
            FT_New_Memory_Face(freeType(), reinterpret_cast<const FT_Byte*>(data), static_cast<FT_Long>(size), 0, &face) != 0) {
            err = "FreeType cannot open the font file " + path;
            return nullptr;
        }
    }
    f->cairo_ = cairo_ft_font_face_create_for_ft_face(face, 0);
    auto* keep = new FaceKeep{face, hb_blob_reference(blob)};
    if (cairo_font_face_set_user_data(f->cairo_, &FACE_KEEP, keep, releaseFace) != CAIRO_STATUS_SUCCESS) {
        releaseFace(keep);
        err = "cairo cannot use the font file " + path;
        return nullptr;
    }
    return f;
}

Font::~Font() {
    if (cairo_) cairo_font_face_destroy(cairo_);
    hb_font_destroy(hb_);
    hb_face_destroy(face_);
    hb_blob_destroy(blob_);
}

const hb_glyph_extents_t& Font::extents(hb_codepoint_t glyph) const {
    std::call_once(extentsRead_, [this] {
        extents_.resize(hb_face_get_glyph_count(face_));
        for (hb_codepoint_t g = 0; g < extents_.size(); ++g)
            if (!hb_font_get_glyph_extents(hb_, g, &extents_[g])) extents_[g] = {};
    });
    static const hb_glyph_extents_t none{};
    return glyph < extents_.size() ? extents_[glyph] : none;
}

bool Font::hasGlyph(hb_codepoint_t c) const {
    hb_codepoint_t g = 0;
    return hb_font_get_nominal_glyph(hb_, c, &g) && g != 0;
}

}  // namespace eng
