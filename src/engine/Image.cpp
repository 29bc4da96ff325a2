/*
 * Encodes straight-alpha RGBA bytes as a PNG by converting each pixel into a cairo surface and
 * letting cairo write the file. Once created, the surface is destroyed on every way out.
 */
#include "Image.h"

#include <cairo.h>

#include <cstdio>

namespace eng {

bool Image::writePng(const std::string& path) const {
    if (width <= 0 || height <= 0 || rgba.size() < static_cast<size_t>(width) * static_cast<size_t>(height) * 4) {
        std::fprintf(stderr, "writePng %s: empty or short image\n", path.c_str());
        return false;
    }
    cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height);
    if (cairo_surface_status(s) != CAIRO_STATUS_SUCCESS) {
        std::fprintf(stderr, "writePng %s: %s\n", path.c_str(), cairo_status_to_string(cairo_surface_status(s)));
        cairo_surface_destroy(s);
        return false;
    }
    cairo_surface_flush(s);
    unsigned char* base = cairo_image_surface_get_data(s);
    // A cairo row may be longer than width * 4 bytes, so each row is located by the stride, while
    // the source rows are packed.
    int stride = cairo_image_surface_get_stride(s);
    // cairo keeps premultiplied native-endian ARGB words; it un-premultiplies on writing.
    for (int y = 0; y < height; ++y) {
        auto* row = reinterpret_cast<std::uint32_t*>(base + static_cast<size_t>(y) * static_cast<size_t>(stride));
        const std::uint8_t* src = &rgba[static_cast<size_t>(y) * static_cast<size_t>(width) * 4];
        for (int x = 0; x < width; ++x, src += 4) {
            std::uint32_t a = src[3];
            // Adding 127 rounds to nearest: 3 at alpha 128 is 1.51, and (384 + 127) / 255 gives 2.
            // The result cannot exceed a, as premultiplied colour requires.
            auto pre = [a](std::uint32_t c) { return (c * a + 127) / 255; };
            row[x] = a << 24 | pre(src[0]) << 16 | pre(src[1]) << 8 | pre(src[2]);
        }
    }
    cairo_surface_mark_dirty(s);
    cairo_status_t st = cairo_surface_write_to_png(s, path.c_str());
    cairo_surface_destroy(s);
    if (st != CAIRO_STATUS_SUCCESS) {
        std::fprintf(stderr, "writePng %s: %s\n", path.c_str(), cairo_status_to_string(st));
        return false;
    }
    return true;
}

}  // namespace eng
