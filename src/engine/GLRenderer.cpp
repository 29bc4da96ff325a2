#include <SDL.h>
#if defined(__GLIBC__)
#include <malloc.h>
#endif

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <unordered_map>
#include <utility>
#include <vector>

#include "Clock.h"
#include "Raster.h"
#include "RasterCache.h"
#include "RasterWorker.h"
#include "Renderer.h"
#include "Settings.h"
#include "Shape.h"
#include "Stage.h"
#include "TextField.h"
#include "WorkerThreads.h"

namespace eng {

namespace {

// Re-rasterise when drawn more than this much larger than the raster.
constexpr double kGrowLimit = 1.5;
// Frames between cache sweeps, and how long an unused texture is kept.
constexpr std::uint64_t kSweepEvery = 60;
constexpr std::uint64_t kKeepUnused = 120;
// Textures not drawn for this long (of screens gone, mostly; not the frames of a clip
// that shows now and again) are idle, and kept up to this many megabytes (a setting).
constexpr double kIdleAfterMs = 500;
// Textures past this many times the idle budget (a screen built while the one before
// still holds its own) are let go once their content has not been drawn for this many
// frames, rather than after the idle time.
constexpr size_t kHighWaterBudgets = 3;
constexpr std::uint64_t kUnusedFrames = 2;
constexpr int kIdleBudgetMB = 8;
// Threads that make rasters while the display thread composites.
constexpr int kRasterThreads = kWorkerThreads ? 2 : 0;
// Made between frames (without threads), a raster of more than four bands of this many
// pixels is made a band at a time.
constexpr size_t kBandPixels = size_t{1} << 16;
// Large art with no raster at all when it must show is drawn at first from a coarse one
// of about this many pixels, made at once, until its own is made.
constexpr double kCoarsePixels = 256.0 * 256.0;
// Other art with no raster yet shows once its raster is made, for this many frames from
// the first asking for it; only then does a frame wait for it. Art that appears in the
// middle of a screen shows a frame or so late rather than holding that frame up.
constexpr std::uint64_t kWaitAfterFrames = 2;
// Pixels of finished rasters uploaded per frame (about 2 ms on a software driver): the
// rest wait for the next frames, or until drawn with nothing else to show. A raster
// larger than that is held as bands of rows, each a texture of its own made in a frame
// of its own: the driver fills a new texture's storage as it makes it, and one of
// millions of pixels would take a whole frame.
constexpr size_t kUploadPixels = size_t{1} << 19;
// Rasters being made and finished ones waiting for their upload are kept to about this
// many bytes (or one larger raster alone): beyond it the workers start no more until the
// uploads catch up. Made faster than they go up, they would only wait, holding their
// memory.
constexpr size_t kQueuedBytes = size_t{8} << 20;
// Still, upright art whose raster would have more pixels than this is rastered only
// where it lands on the view, with a margin of this many view pixels, when that leaves
// out a good part of it. Art that turns, or that came or moved in the last frames, is
// rastered whole: it would leave its part within a few frames, and then the frame
// would wait for its next raster.
constexpr double kClipFromPixels = 1 << 19;
constexpr double kClipMargin = 96;
constexpr double kClipShare = 0.85;
constexpr std::uint64_t kStillFrames = 30;
// Freeing this much at once is worth handing the memory back to the system, and this
// much once nothing has come or gone for that many frames.
#if defined(__GLIBC__)
constexpr size_t kTrimAfter = size_t{8} << 20;
constexpr std::uint64_t kTrimWhenStill = 10;
constexpr size_t kTrimWhenStillAfter = size_t{1} << 20;
constexpr int kOwnPagesFrom = 1 << 20;
#endif
// Bytes of textures deleted a frame at most (and one texture at least).
constexpr size_t kDeleteBytes = size_t{4} << 20;
// Rasters of this many bytes or more are let go on a raster thread.
constexpr size_t kDiscardAwayFrom = size_t{1} << 20;

std::uint8_t unit8(double v) { return static_cast<std::uint8_t>(std::lround(std::clamp(v, 0.0, 1.0) * 255)); }

// Clips a convex polygon to the half-plane d . p <= limit.
void clipHalfPlane(std::vector<SDL_FPoint>& poly, double dx, double dy, double limit, std::vector<SDL_FPoint>& out) {
    out.clear();
    for (size_t i = 0; i < poly.size(); ++i) {
        SDL_FPoint p = poly[i], q = poly[(i + 1) % poly.size()];
        double dp = dx * p.x + dy * p.y - limit, dq = dx * q.x + dy * q.y - limit;
        if (dp <= 0) out.push_back(p);
        if ((dp < 0 && dq > 0) || (dp > 0 && dq < 0)) {
            double t = dp / (dp - dq);
            out.push_back({static_cast<float>(p.x + t * (q.x - p.x)), static_cast<float>(p.y + t * (q.y - p.y))});
        }
    }
    poly.swap(out);
}

// The drawn pixels bounded in 8 directions: a polygon of at most 8 sides that holds
// every pixel with any coverage, as texture coordinates. More sides trim a little more
// but long thin triangles cost llvmpipe more than the pixels they save.
std::vector<SDL_FPoint> coverageHull(const AlphaMask& m) {
    constexpr int kDirs = 8;
    double dx[kDirs], dy[kDirs], limit[kDirs];
    for (int i = 0; i < kDirs; ++i) {
        dx[i] = std::cos(2 * M_PI * i / kDirs);
        dy[i] = std::sin(2 * M_PI * i / kDirs);
        limit[i] = -1e30;
    }
    bool any = false;
    for (int y = 0; y < m.height; ++y) {
        const std::uint8_t* row = &m.alpha[static_cast<size_t>(y) * static_cast<size_t>(m.width)];
        int x0 = 0, x1 = m.width - 1;
        while (x0 < m.width && !row[x0]) ++x0;
        if (x0 == m.width) continue;
        while (!row[x1]) --x1;
        any = true;
        // Only the ends of each row can lie on the hull.
        const double px[4] = {double(x0), double(x0), x1 + 1.0, x1 + 1.0};
        const double py[4] = {double(y), y + 1.0, double(y), y + 1.0};
        for (int i = 0; i < kDirs; ++i)
            for (int k = 0; k < 4; ++k) limit[i] = std::max(limit[i], dx[i] * px[k] + dy[i] * py[k]);
    }
    float w = static_cast<float>(m.width), h = static_cast<float>(m.height);
    std::vector<SDL_FPoint> poly = {{0, 0}, {w, 0}, {w, h}, {0, h}}, tmp;
    if (!any) return {};
    // A texel's bilinear footprint reaches one texel further than its square.
    for (int i = 0; i < kDirs; ++i) clipHalfPlane(poly, dx[i], dy[i], limit[i] + 1, tmp);
    double area = 0;
    for (size_t i = 0; i < poly.size(); ++i) {
        const SDL_FPoint &p = poly[i], &q = poly[(i + 1) % poly.size()];
        area += static_cast<double>(p.x) * q.y - static_cast<double>(q.x) * p.y;
    }
    // Hardly smaller than the raster: two triangles are cheaper to set up.
    if (std::abs(area) / 2 > 0.95 * w * h) poly = {{0, 0}, {w, 0}, {w, h}, {0, h}};
    for (auto& p : poly) p = {p.x / w, p.y / h};
    return poly;
}

// The largest rectangle of fully opaque texels, shrunk by a texel on each side so that
// bilinear samples inside it read opaque texels only; as texture coordinates, or empty.
// Large rasters are searched in cells of k x k texels, each opaque only if all its texels
// are: a little smaller than exact, but cheap enough for a full-screen raster.
Rect opaqueCore(const AlphaMask& m) {
    const int k = std::max(1, std::max(m.width, m.height) / 256);
    const int w = m.width / k, h = m.height / k;
    std::vector<std::uint8_t> band(static_cast<size_t>(w) * static_cast<size_t>(k));
    std::vector<int> run(static_cast<size_t>(w) + 1, 0), stack;
    long best = 0;
    int bx = 0, by = 0, bw = 0, bh = 0;
    for (int y = 0; y < h; ++y) {
        // 255 where all k rows of the band are opaque.
        std::fill(band.begin(), band.end(), std::uint8_t{255});
        for (int j = 0; j < k; ++j) {
            const std::uint8_t* row = &m.alpha[static_cast<size_t>(y * k + j) * static_cast<size_t>(m.width)];
            for (size_t x = 0; x < band.size(); ++x) band[x] &= row[x];
        }
        for (int x = 0; x < w; ++x) {
            std::uint8_t all = 255;
            for (int i = 0; i < k; ++i) all &= band[static_cast<size_t>(x * k + i)];
            run[x] = all == 255 ? run[x] + 1 : 0;
        }
        // The largest rectangle under the histogram of opaque runs ending on this row.
        stack.clear();
        for (int x = 0; x <= w; ++x) {
            while (!stack.empty() && run[stack.back()] >= run[x]) {
                int height = run[stack.back()];
                stack.pop_back();
                int left = stack.empty() ? 0 : stack.back() + 1;
                long area = static_cast<long>(height) * (x - left);
                if (area > best) {
                    best = area;
                    bx = left, by = y - height + 1, bw = x - left, bh = height;
                }
            }
            stack.push_back(x);
        }
    }
    if (bw * k <= 2 || bh * k <= 2) return {};
    double tw = m.width, th = m.height;
    return {(bx * k + 1) / tw, (by * k + 1) / th, (bw * k - 2) / tw, (bh * k - 2) / th};
}

// The outline and opaque core of a raster, worked out where it is made.
Raster outlined(Raster r) {
    if (r.uniform || r.mask.width <= 0 || r.mask.height <= 0) return r;
    for (const SDL_FPoint& p : coverageHull(r.mask)) r.outline.push_back({p.x, p.y});
    r.opaque = opaqueCore(r.mask);
    // Nothing needs the coverage again (a silhouette draws it afresh): not kept while the
    // raster waits for its upload.
    r.mask.alpha = {};
    return r;
}

// One shape or text field as a texture, with its coverage kept on the CPU.
// Rows [rows, rows + count) of a raster, with a row more either side where it has them, so
// that filtering at the seams sees the neighbouring rows.
struct Band {
    SDL_Texture* tex = nullptr;
    int rows = 0, count = 0;
    int top = 0, held = 0;  // the rows the texture holds
};

// The bands of a raster w x h: one for a raster of at most kUploadPixels.
std::vector<Band> bandsFor(int w, int h) {
    int per = static_cast<size_t>(w) * static_cast<size_t>(h) <= kUploadPixels
                  ? h
                  : std::max(1, static_cast<int>(kUploadPixels / static_cast<size_t>(w)) - 2);
    std::vector<Band> bands;
    for (int y = 0; y < h; y += per) {
        Band b;
        b.rows = y;
        b.count = std::min(per, h - y);
        b.top = std::max(0, y - 1);
        b.held = std::min(h, y + b.count + 1) - b.top;
        bands.push_back(b);
    }
    return bands;
}

struct CachedRaster {
    std::vector<Band> bands;  // its textures; empty for none
    SDL_Texture* silhouette = nullptr;  // white where drawn, for the colour offset passes
    // Drawn with a colour offset: each raster's silhouette is made with it, from its own
    // pixels. One missing (an offset given once the raster is up) is made by a raster
    // thread from the content rastered again, asked for at this frame (0: not asked).
    bool offsets = false;
    std::uint64_t silhouetteAsked = 0;
    const void* key = nullptr;  // of the entry in the cache
    AlphaMask mask;  // its size and place; the coverage itself is not kept
    // A convex outline of the drawn pixels, as texture coordinates: the transparent
    // corners of the raster cost fill time for nothing.
    std::vector<SDL_FPoint> hull;
    // Where every drawn pixel is opaque, as texture coordinates (empty if nowhere): what
    // lies under it needs no drawing.
    Rect core;
    double scale = 0;
    bool ready = false;
    bool uniform = false;
    std::uint32_t texel = 0;  // the colour of a uniform raster, premultiplied ARGB
    std::shared_ptr<const ShapeData> shape;  // keeps the key's address from being reused
    std::weak_ptr<const DisplayObject> text;
    std::uint64_t firstUse = 0, lastUse = 0;
    double lastUseMs = 0;  // on the game clock
    double windowMax = 0;  // largest drawn scale since the last sweep
    size_t bytes = 0;
    // What the frame's instances of the content need of it, so far this frame, and what
    // showed of it the frame before.
    std::uint64_t regionFrame = 0;
    RasterCache::Region region;
    Rect shown;
    std::uint64_t stillFrom = 0;  // the frame from which it has not moved; 0 before it is drawn
};

bool within(const Rect& inner, const Rect& outer, double slack) {
    return inner.x >= outer.x - slack && inner.y >= outer.y - slack &&
           inner.x + inner.w <= outer.x + outer.w + slack && inner.y + inner.h <= outer.y + outer.h + slack;
}

// A finished raster on its way to the GPU: one larger than a frame's share goes up in
// bands of rows over several frames, into a texture of its own, drawn once it is whole.
struct Upload {
    Raster raster;
    std::vector<Band> bands;  // of a large raster, those made so far
    bool driverColour = false;  // its pixels already in the driver's form
};

// One sprite of a frame, listed before any is drawn.
struct Item {
    size_t firstPass = 0, passEnd = 0;
    float x0, y0, x1, y1;  // screen bounds
    bool occludes = false;
    SDL_FPoint core[4];  // on screen, when it occludes
    bool hidden = false;
};

class GLRenderer : public Renderer {
public:
    GLRenderer(SDL_Window* w, SDL_Renderer* r, bool premultiplied)
        : window_(w),
          renderer_(r),
          premul_(premultiplied),
          worker_(makeRasterPool(kRasterThreads, kQueuedBytes)),
          rasters_(*worker_, kGrowLimit),
          idleBudget_(static_cast<size_t>(std::max(0, Settings::integer("textureCacheMB", kIdleBudgetMB))) << 20) {
        premulMode_ = SDL_ComposeCustomBlendMode(SDL_BLENDFACTOR_ONE, SDL_BLENDFACTOR_ONE_MINUS_SRC_ALPHA,
                                                 SDL_BLENDOPERATION_ADD, SDL_BLENDFACTOR_ONE,
                                                 SDL_BLENDFACTOR_ONE_MINUS_SRC_ALPHA, SDL_BLENDOPERATION_ADD);
        addMode_ = SDL_ComposeCustomBlendMode(SDL_BLENDFACTOR_ONE, SDL_BLENDFACTOR_ONE, SDL_BLENDOPERATION_ADD,
                                              SDL_BLENDFACTOR_ZERO, SDL_BLENDFACTOR_ONE, SDL_BLENDOPERATION_ADD);
        // REV_SUBTRACT is dst - src (GL_FUNC_REVERSE_SUBTRACT). The GL renderer has one
        // equation for colour and alpha, so alpha subtracts nothing rather than adding.
        subMode_ = SDL_ComposeCustomBlendMode(SDL_BLENDFACTOR_ONE, SDL_BLENDFACTOR_ONE,
                                              SDL_BLENDOPERATION_REV_SUBTRACT, SDL_BLENDFACTOR_ZERO,
                                              SDL_BLENDFACTOR_ONE, SDL_BLENDOPERATION_REV_SUBTRACT);
        if (!premul_) {
            // Without custom blending: straight alpha and SDL's own modes.
            premulMode_ = SDL_BLENDMODE_BLEND;
            addMode_ = SDL_BLENDMODE_ADD;
        }
        SDL_RendererInfo info;
        if (SDL_GetRendererInfo(renderer_, &info) == 0 && info.max_texture_width > 0)
            maxTexture_ = std::min(info.max_texture_width, info.max_texture_height);
        subtractOk_ = premul_ && probeBlendMode(subMode_);
#if !defined(__EMSCRIPTEN__)
        // The browser queues its frames itself, and a page must never wait on the GPU.
        if (SDL_GetRendererInfo(renderer_, &info) == 0 && std::string(info.name).rfind("opengl", 0) == 0) {
            glFinish_ = reinterpret_cast<void (*)()>(SDL_GL_GetProcAddress("glFinish"));
            glFenceSync_ = reinterpret_cast<FenceSyncFn>(SDL_GL_GetProcAddress("glFenceSync"));
            glClientWaitSync_ = reinterpret_cast<ClientWaitSyncFn>(SDL_GL_GetProcAddress("glClientWaitSync"));
            glDeleteSync_ = reinterpret_cast<DeleteSyncFn>(SDL_GL_GetProcAddress("glDeleteSync"));
            if (!glFenceSync_ || !glClientWaitSync_ || !glDeleteSync_) glFenceSync_ = nullptr;
            glTexParameteri_ = reinterpret_cast<TexParameteriFn>(SDL_GL_GetProcAddress("glTexParameteri"));
            uploadSwapped_ = glTexParameteri_ && SDL_GL_ExtensionSupported("GL_ARB_texture_swizzle") && probeSwappedUpload();
        }
#endif
    }

    ~GLRenderer() override {
        if (lastFrame_) glDeleteSync_(lastFrame_);
        for (auto& [key, e] : cache_) destroyTextures(e);
        for (auto& [key, u] : toUpload_) release(u.bands);
        for (SDL_Texture* t : retired_) SDL_DestroyTexture(t);
        for (SDL_Texture* t : fenced_) SDL_DestroyTexture(t);
        if (captureTarget_) SDL_DestroyTexture(captureTarget_);
        if (imageTarget_) SDL_DestroyTexture(imageTarget_);
        SDL_DestroyRenderer(renderer_);
        SDL_DestroyWindow(window_);
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
    }

    void renderFrame(Stage& stage) override {
        beginFrame();
        SDL_SetRenderTarget(renderer_, nullptr);
        SDL_GetRendererOutputSize(renderer_, &viewW_, &viewH_);
        SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
        SDL_RenderClear(renderer_);
        drawStage(stage);
        SDL_RenderPresent(renderer_);
        keepOneFrameQueued();
    }

    Image capture(Stage& stage) override {
        // A picture of the frame as it is meant to look: nothing drawn from a stand-in.
        sync_ = true;
        beginFrame();
        Image img;
        if (!useTarget(captureTarget_, captureW_, captureH_, stage.width(), stage.height())) return img;
        SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
        SDL_RenderClear(renderer_);
        drawStage(stage);
        sync_ = false;
        img = readBack(stage.width(), stage.height());
        SDL_SetRenderTarget(renderer_, nullptr);
        return img;
    }

    Image drawToImage(DisplayObject& obj, const Matrix& m, int w, int h) override {
        sync_ = true;
        beginFrame();
        Image img;
        if (!useTarget(imageTarget_, imageW_, imageH_, w, h)) {
            sync_ = false;
            return img;
        }
        SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 0);
        SDL_RenderClear(renderer_);
        // The object's own transform, opacity and colour are replaced by `m`; its
        // children keep theirs.
        drawContent(obj, m, ColorTransform{}, 1.0);
        finish();
        sync_ = false;
        img = readBack(w, h);
        SDL_SetRenderTarget(renderer_, nullptr);
        // The target holds premultiplied colour.
        for (size_t i = 0; i < img.rgba.size(); i += 4) {
            unsigned a = img.rgba[i + 3];
            for (int k = 0; k < 3; ++k)
                img.rgba[i + k] = a == 0 ? 0 : static_cast<std::uint8_t>(std::min(255u, (img.rgba[i + k] * 255u + a / 2) / a));
        }
        return img;
    }

    SDL_Window* window() override { return window_; }

    FrameStats frameStats() const override { return frameStats_; }

    TextureStats textureStats() const override {
        TextureStats t;
        for (auto& [key, e] : cache_) {
            if (!e.bytes) continue;
            ++t.count;
            t.bytes += e.bytes;
            if (idle(e)) t.idleBytes += e.bytes;
        }
        t.budgetBytes = idleBudget_;
        t.pending = rasters_.pending();
        t.queuedBytes = queuedBytes();
        return t;
    }

private:
    bool probeBlendMode(SDL_BlendMode mode) {
        SDL_Texture* t = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, 1, 1);
        if (!t) return false;
        bool ok = SDL_SetTextureBlendMode(t, mode) == 0;
        SDL_DestroyTexture(t);
        return ok;
    }

    // A software GL driver stores a texture's pixels in red-first order and converts
    // pixels given blue-first, as ours are, one by one: ten times the cost of a copy. A
    // texture declared red-first, its red and blue swapped back as it is sampled, takes
    // ours as they are.
    SDL_Texture* swappedTexture(int w, int h) {
        constexpr unsigned kTexture2D = 0x0DE1, kSwizzleR = 0x8E42, kSwizzleB = 0x8E44, kRed = 0x1903, kBlue = 0x1905;
        SDL_Texture* t = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ABGR8888, SDL_TEXTUREACCESS_STATIC, w, h);
        if (!t) return nullptr;
        if (SDL_GL_BindTexture(t, nullptr, nullptr) != 0) {
            SDL_DestroyTexture(t);
            return nullptr;
        }
        glTexParameteri_(kTexture2D, kSwizzleR, kBlue);
        glTexParameteri_(kTexture2D, kSwizzleB, kRed);
        SDL_GL_UnbindTexture(t);
        return t;
    }

    // Whether swapped textures draw as they should here: one pixel of each colour, drawn
    // and read back.
    bool probeSwappedUpload() {
        const std::uint32_t colours[2] = {0xFF2080E0u, 0xFFE04010u};
        SDL_Texture* src = swappedTexture(2, 1);
        SDL_Texture* target = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, 2, 1);
        std::uint32_t back[2] = {0, 0};
        bool ok = src && target && SDL_UpdateTexture(src, nullptr, colours, 8) == 0 &&
                  SDL_SetTextureBlendMode(src, SDL_BLENDMODE_NONE) == 0 && SDL_SetRenderTarget(renderer_, target) == 0 &&
                  SDL_RenderCopy(renderer_, src, nullptr, nullptr) == 0 &&
                  SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_ARGB8888, back, 8) == 0 &&
                  back[0] == colours[0] && back[1] == colours[1];
        SDL_SetRenderTarget(renderer_, nullptr);
        if (src) SDL_DestroyTexture(src);
        if (target) SDL_DestroyTexture(target);
        return ok;
    }

    // A software GL driver left to queue frames ahead of its rasterising threads makes
    // a new scene, with memory of its own that it keeps for good, for each one queued:
    // waiting for the frame before this one bounds them and keeps the two overlapped.
    // Once that frame is drawn, the textures let go by it and before are used no more.
    void keepOneFrameQueued() {
        if (!glFenceSync_) return;
        constexpr unsigned kFlushCommands = 0x00000001;      // GL_SYNC_FLUSH_COMMANDS_BIT
        constexpr unsigned kGpuCommandsComplete = 0x9117;    // GL_SYNC_GPU_COMMANDS_COMPLETE
        constexpr unsigned kAlreadySignaled = 0x911A, kConditionSatisfied = 0x911C;
        constexpr std::uint64_t kWaitNs = 1'000'000'000;
        bool drawn = true;
        if (lastFrame_) {
            unsigned waited = glClientWaitSync_(lastFrame_, kFlushCommands, kWaitNs);
            drawn = waited == kAlreadySignaled || waited == kConditionSatisfied;
            glDeleteSync_(lastFrame_);
        }
        if (!drawn && !fenced_.empty() && glFinish_) glFinish_();
        // What was let go up to the frame waited for may be deleted; it is, at the start
        // of the next frame, before it queues any drawing of its own.
        deletable_ = fenced_.size();
        fenced_.insert(fenced_.end(), retired_.begin(), retired_.end());
        retired_.clear();
        lastFrame_ = glFenceSync_(kGpuCommandsComplete, 0);
    }

    // A screen's worth of textures let go at once would take a frame's time of its own to
    // delete: the rest waits for the next frames.
    void deleteFenced() {
        size_t bytes = 0, n = 0;
        while (n < deletable_ && (n == 0 || bytes < kDeleteBytes)) {
            int w = 0, h = 0;
            SDL_QueryTexture(fenced_[n], nullptr, nullptr, &w, &h);
            bytes += static_cast<size_t>(w) * static_cast<size_t>(h) * 4;
            SDL_DestroyTexture(fenced_[n++]);
        }
        fenced_.erase(fenced_.begin(), fenced_.begin() + static_cast<std::ptrdiff_t>(n));
        deletable_ -= n;
    }

    bool useTarget(SDL_Texture*& target, int& tw, int& th, int w, int h) {
        if (w <= 0 || h <= 0) return false;
        if (target && (tw != w || th != h)) {
            SDL_DestroyTexture(target);
            target = nullptr;
        }
        if (!target) {
            target = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, w, h);
            if (!target) {
                std::fprintf(stderr, "render target %dx%d: %s\n", w, h, SDL_GetError());
                return false;
            }
            tw = w;
            th = h;
        }
        if (SDL_SetRenderTarget(renderer_, target) != 0) {
            std::fprintf(stderr, "render target: %s\n", SDL_GetError());
            return false;
        }
        viewW_ = w;
        viewH_ = h;
        return true;
    }

    Image readBack(int w, int h) {
        Image img;
        img.width = w;
        img.height = h;
        img.rgba.resize(static_cast<size_t>(w) * static_cast<size_t>(h) * 4);
        if (SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_RGBA32, img.rgba.data(), w * 4) != 0) {
            std::fprintf(stderr, "read back: %s\n", SDL_GetError());
            return {};
        }
        return img;
    }

    void beginFrame() {
        ++frame_;
        deleteFenced();
        // What the workers have made, uploaded before anything is drawn, a few at a time.
        for (auto& ready : rasters_.collect()) {
            if (silhouetteArrived(ready)) continue;
            auto it = toUpload_.find(ready.key);
            if (it == toUpload_.end()) uploadOrder_.push_back(ready.key);
            else dropUpload(it);  // a newer one came before it was up
            toUpload_[ready.key].raster = std::move(ready.raster);
        }
        // A picture of the frame takes them all.
        size_t budget = sync_ ? SIZE_MAX : kUploadPixels;
        while (!uploadOrder_.empty() && budget > 0) {
            const void* key = uploadOrder_.front();
            auto it = toUpload_.find(key);
            if (it == toUpload_.end()) {  // uploaded when first drawn, or dropped
                uploadOrder_.pop_front();
                continue;
            }
            if (!uploadBands(it->second, budget)) break;  // the rest of it next frame
            uploadOrder_.pop_front();
            Upload u = std::move(it->second);
            toUpload_.erase(it);
            arrived(key, std::move(u));
        }
        worker_->held(queuedBytes());
        if (frame_ % kSweepEvery == 0) sweep();
    }

    size_t queuedBytes() const {
        size_t queued = 0;
        for (auto& [key, u] : toUpload_) queued += u.raster.pixels.size() * sizeof(std::uint32_t);
        return queued;
    }

    // Makes the bands of a raster too large for one frame's share, as many as `budget`
    // pixels (taken from it) allow, and one in a frame that has uploaded nothing yet;
    // whether the whole raster is ready to be drawn. One within the share (or a uniform
    // one) is left whole to upload(), which counts it in full.
    bool uploadBands(Upload& u, size_t& budget) {
        Raster& r = u.raster;
        const int w = r.mask.width, h = r.mask.height;
        const size_t size = r.pixels.size();
        if (r.uniform || w <= 0 || h <= 0 || size <= kUploadPixels || budget == SIZE_MAX) {
            budget -= std::min(budget, std::max<size_t>(1, size));
            return true;
        }
        if (!u.driverColour) {
            toDriverColour(r);
            u.driverColour = true;
        }
        std::vector<Band> all = bandsFor(w, h);
        while (u.bands.size() < all.size()) {
            Band& b = all[u.bands.size()];
            if (budget < static_cast<size_t>(b.held) * static_cast<size_t>(w) && budget < kUploadPixels) break;
            if (!makeBand(b, r)) return true;  // upload() tries again and reports it
            u.bands.push_back(b);
            budget -= std::min(budget, static_cast<size_t>(b.held) * static_cast<size_t>(w));
        }
        return u.bands.size() == all.size();
    }

    bool makeBand(Band& b, const Raster& r) {
        const int w = r.mask.width;
        b.tex = makeTexture(w, b.held, &r.pixels[static_cast<size_t>(b.top) * static_cast<size_t>(w)]);
        return b.tex != nullptr;
    }

    // A raster no longer on its way, and the bands of it made so far.
    void dropUpload(std::unordered_map<const void*, Upload>::iterator it) {
        release(it->second.bands);
        discard(std::move(it->second.raster));
        toUpload_.erase(it);
    }

    void arrived(const void* key, Upload u) {
        auto it = cache_.find(key);
        if (it != cache_.end()) {
            upload(it->second, std::move(u));
        } else {
            release(u.bands);
            discard(std::move(u.raster));
        }
    }

    bool largeUpload(const void* key) const {
        auto it = toUpload_.find(key);
        return it != toUpload_.end() && !it->second.raster.uniform && it->second.raster.pixels.size() > kUploadPixels;
    }

    // An entry with nothing to draw takes its finished raster at once; whether it had one.
    bool uploadNow(const void* key, CachedRaster& e) {
        auto it = toUpload_.find(key);
        if (it == toUpload_.end()) return false;
        Upload u = std::move(it->second);
        toUpload_.erase(it);
        upload(e, std::move(u));
        return true;
    }

    void drawStage(Stage& stage) {
        for (auto& soon : stage.takeDrawSoon())
            if (auto o = soon.object.lock()) prepare(*o, soon.matrix, o->getColorTransform());
        if (stage.isVisible() && stage.getAlpha() > 0)
            drawContent(stage, stage.localMatrix(), stage.getColorTransform(), stage.getAlpha());
        finish();
    }

    // Asks for the rasters of content about to be drawn with `m` and `ct`, drawing nothing.
    void prepare(DisplayObject& o, const Matrix& m, const ColorTransform& ct) {
        if (auto* s = dynamic_cast<Shape*>(&o)) {
            if (s->data()) shapeRaster(*s, m, false, ct.hasColourOffset());
        } else if (auto* t = dynamic_cast<TextField*>(&o)) {
            textRaster(*t, m.maxScale(), false, ct.hasColourOffset());
        } else if (auto* c = dynamic_cast<Container*>(&o)) {
            for (auto& child : c->children())
                if (child->isVisible()) prepare(*child, m * child->localMatrix(), ct * child->getColorTransform());
        }
    }

    // Whether content with these local bounds lands on the view. What lies off it is
    // neither rasterised nor kept: a long strip of art scrolled by costs only what shows.
    bool onView(const Matrix& m, const Rect& local) const {
        Rect r = m.apply(local);
        return r.x < viewW_ + 2 && r.y < viewH_ + 2 && r.x + r.w > -2 && r.y + r.h > -2;
    }

    void drawContent(DisplayObject& o, const Matrix& m, const ColorTransform& ct, double alpha) {
        if (auto* s = dynamic_cast<Shape*>(&o)) {
            const Rect& b = s->data() ? s->data()->bounds : Rect{};
            // A pixel around it for the anti-aliased edge.
            double pad = 1 / std::max(m.maxScale(), 1e-9);
            if (s->data() && onView(m, b))
                drawPiece(shapeRaster(*s, m, true, ct.hasColourOffset()), m, ct, alpha,
                          {b.x - pad, b.y - pad, b.w + 2 * pad, b.h + 2 * pad});
        } else if (auto* t = dynamic_cast<TextField*>(&o)) {
            Rect box = t->localBounds();
            double pad = t->style().outlineWidth + 1 / std::max(m.maxScale(), 1e-9);
            Rect padded{box.x - pad, box.y - pad, box.w + 2 * pad, box.h + 2 * pad};
            if (onView(m, padded)) drawPiece(textRaster(*t, m.maxScale(), true, ct.hasColourOffset()), m, ct, alpha, padded);
        } else if (auto* c = dynamic_cast<Container*>(&o)) {
            for (auto& child : c->children()) {
                if (!child->isVisible() || child->getAlpha() <= 0) continue;
                drawContent(*child, m * child->localMatrix(), ct * child->getColorTransform(),
                            alpha * child->getAlpha());
            }
        }
    }

    // A piece of content as this frame finds it: the raster to draw, or none yet.
    struct Piece {
        const void* key = nullptr;
        CachedRaster* raster = nullptr;
        bool missing = false;  // none to draw: waited for once the frame knows it shows
        Rect shows;  // of the content, in local units; empty for all of it
    };

    // Whether the entry's texture holds what shows of the content (within half a pixel).
    static bool holdsShown(const CachedRaster& e, const Rect& shows) {
        return shows.empty() || within(shows, e.mask.local, 0.5 / std::max(e.scale, 1e-9));
    }

    Piece piece(const void* key, CachedRaster& e, RasterCache::Use use, const Rect& shows = {}) {
        if (use == RasterCache::Use::Missing || (sync_ && use == RasterCache::Use::StandIn)) return {key, nullptr, true, shows};
        // Its raster waits for its upload: taken once the frame knows it shows, so that
        // content under a cover (a screen built under its transition) waits its turn.
        // One of another part of the content than shows now is as good as none.
        if ((!e.ready && toUpload_.count(key)) || (e.ready && !holdsShown(e, shows))) return {key, nullptr, true, shows};
        return {key, e.ready && !e.hull.empty() ? &e : nullptr, false, shows};
    }

    // The part of the art drawn with `m` that lands on the view, grown by `margin` view
    // pixels.
    Rect seenPart(const ShapeData& data, const Matrix& m, double margin) const {
        Rect view{-margin, -margin, viewW_ + 2 * margin, viewH_ + 2 * margin};
        return m.inverted().apply(view).intersected(data.bounds);
    }

    // What this frame needs of large art drawn with `m` at raster scale `scale`: only
    // the part on the view, for every instance drawn so far this frame, when that is well
    // smaller than all of it and the art stays where it is.
    const RasterCache::Region& regionFor(CachedRaster& e, const ShapeData& data, const Matrix& m, double scale) {
        const Rect& b = data.bounds;
        const bool again = e.regionFrame == frame_;
        if (!again) {
            e.shown = e.region.shows;
            e.region = {};
        }
        e.regionFrame = frame_;
        if (m.b != 0 || m.c != 0 || b.w * b.h * scale * scale <= kClipFromPixels) return e.region = {true, b, {}, {}};
        RasterCache::Region r{false, seenPart(data, m, 2), seenPart(data, m, kClipMargin / 2), seenPart(data, m, kClipMargin)};
        if (again) {
            r.whole = e.region.whole;
            r.shows = r.shows.united(e.region.shows);
            r.soon = r.soon.united(e.region.soon);
            r.make = r.make.united(e.region.make);
        }
        // Moving is showing what did not show the frame before; a pixel's drift (a
        // tween's rounding) is not.
        if (!e.stillFrom || (!again && !e.shown.empty() && !within(r.shows, e.shown, 1 / std::max(scale, 1e-9))))
            e.stillFrom = frame_;
        if (frame_ - e.stillFrom < kStillFrames || r.make.empty() || r.make.w * r.make.h > kClipShare * b.w * b.h)
            r.whole = true;
        if (r.whole) r.soon = r.make = {};
        return e.region = r;
    }

    // `drawn`: the largest scale the content is drawn at; `drawing`: this frame draws it
    // (rather than preparing it ahead); `offsets`: with a colour offset.
    Piece shapeRaster(const Shape& s, const Matrix& m, bool drawing, bool offsets = false) {
        const double drawn = m.maxScale();
        if (!(drawn > 0)) return {};
        const auto& data = s.data();
        CachedRaster& e = cache_[data.get()];
        e.shape = data;
        e.key = data.get();
        e.offsets = e.offsets || offsets;
        double target = shapeScaleFor(*data, drawn);
        // Content prepared ahead counts as in use, so that its raster is kept for it.
        if (drawing) touch(e, drawn);
        else used(e);
        const RasterCache::Region& region = regionFor(e, *data, m, target);
        const Rect& clip = region.whole ? data->bounds : region.make;
        const size_t bytes = rasterShapeBytes(*data, target, clip);
        auto use = rasters_.ask(data.get(), 0, target, [&]() -> RasterWorker::Steps {
            // Made between frames, a large raster is made a band at a time.
            if (kRasterThreads == 0 && bytes > 4 * kBandPixels * sizeof(std::uint32_t))
                return [steps = rasterShapeInBands(data, target, clip, kBandPixels)](Raster& r) {
                    if (!steps(r)) return false;
                    r = outlined(std::move(r));
                    return true;
                };
            return RasterWorker::once([data, target, clip] { return outlined(rasterShape(*data, target, clip)); });
        }, false, region, bytes);
        return piece(data.get(), e, use, region.shows.empty() ? data->bounds : region.shows);
    }

    Piece textRaster(const TextField& t, double drawn, bool drawing, bool offsets = false) {
        if (!(drawn > 0)) return {};
        CachedRaster& e = cache_[&t];
        // Another field made where a gone one was: nothing of the old one serves.
        if (e.text.expired() && e.ready) {
            destroyTextures(e);
            e = CachedRaster{};
            rasters_.forget(&t);
        }
        e.text = t.weak_from_this();
        e.key = &t;
        e.offsets = e.offsets || offsets;
        // Content prepared ahead counts as in use, so that its raster is kept for it.
        if (drawing) touch(e, drawn);
        else used(e);
        // Text is drawn at its raster's own scale once it settles, to stay sharp.
        double s = std::min(rasterScaleFor(drawn, t.localBounds()), std::max(drawn, 1.0)) * shrinkFor(t.localBounds(), drawn);
        auto use = rasters_.ask(&t, t.contentVersion(), drawn, [&] {
            return RasterWorker::once([job = textFieldRasterJob(t, s)] { return outlined(job()); });
        }, sync_);
        return piece(&t, e, use);
    }

    double shapeScaleFor(const ShapeData& data, double drawn) const {
        return rasterScaleFor(drawn, data.bounds) * shrinkFor(data.bounds, drawn);
    }

    // Keeps rasters within the renderer's texture size.
    double shrinkFor(const Rect& b, double drawn) const {
        double side = std::max(b.w, b.h) * rasterScaleFor(drawn, b) + 2;
        return side > maxTexture_ ? maxTexture_ / side : 1.0;
    }

    void touch(CachedRaster& e, double drawn) {
        used(e);
        e.windowMax = std::max(e.windowMax, drawn);
    }

    // The frame being listed may still refer to a texture: it goes at the frame's end.
    void release(SDL_Texture* t) {
        if (t) retired_.push_back(t);
    }

    void release(std::vector<Band>& bands) {
        for (Band& b : bands) release(b.tex);
        bands.clear();
    }

    void destroySilhouette(CachedRaster& e) {
        forgetSilhouetteJob(e);  // of the raster it had
        if (!e.silhouette) return;
        release(e.silhouette);
        e.silhouette = nullptr;
        size_t bytes = static_cast<size_t>(e.mask.width) * static_cast<size_t>(e.mask.height) * 4;
        e.bytes -= bytes;
        textureBytes_ -= bytes;
    }

    void destroyTextures(CachedRaster& e) {
        destroySilhouette(e);
        release(e.bands);
        freedBytes_ += e.bytes;
        textureBytes_ -= e.bytes;
        e.bytes = 0;
    }

    // A texture of `pixels`, or to be filled later when null.
    SDL_Texture* makeTexture(int w, int h, const std::uint32_t* pixels) {
        SDL_Texture* t = uploadSwapped_ ? swappedTexture(w, h)
                                        : SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, w, h);
        if (!t) {
            std::fprintf(stderr, "texture %dx%d: %s\n", w, h, SDL_GetError());
            return nullptr;
        }
        if (pixels) SDL_UpdateTexture(t, nullptr, pixels, w * 4);
        SDL_SetTextureScaleMode(t, SDL_ScaleModeLinear);
        return t;
    }

    // Straight colour for a driver without premultiplied blending.
    void toDriverColour(Raster& r) const {
        if (premul_ || r.uniform) return;
        for (auto& p : r.pixels) {
            std::uint32_t a = p >> 24;
            if (a == 0 || a == 255) continue;
            auto un = [a](std::uint32_t c) { return std::min(255u, (c * 255 + a / 2) / a); };
            p = a << 24 | un((p >> 16) & 255) << 16 | un((p >> 8) & 255) << 8 | un(p & 255);
        }
    }

    void upload(CachedRaster& e, Raster r) {
        Upload u;
        u.raster = std::move(r);
        upload(e, std::move(u));
    }

    void upload(CachedRaster& e, Upload u) {
        place(e, u);
        discard(std::move(u.raster));
    }

    // Lets go of a raster's memory: of a large one on a raster thread, where handing its
    // pages back to the system (a millisecond or more for a screen's background) does
    // not hold up a frame.
    void discard(Raster&& r) {
        size_t bytes = r.pixels.size() * sizeof(std::uint32_t) + r.mask.alpha.size();
        if (kRasterThreads == 0 || bytes < kDiscardAwayFrom) return;  // let go by the caller
        worker_->letGo([gone = std::move(r)]() mutable { gone = Raster{}; });
    }

    // Makes the raster the entry's texture, with what is left of its bands; what is left
    // of the raster stays in `u`.
    void place(CachedRaster& e, Upload& u) {
        Raster& r = u.raster;
#if defined(__GLIBC__)
        // Its pixels are let go with it; those of a large one are pages of their own, which
        // go back to the system by themselves.
        if (r.pixels.size() * sizeof(std::uint32_t) < static_cast<size_t>(kOwnPagesFrom))
            freedBytes_ += r.pixels.size() * sizeof(std::uint32_t);
#endif
        e.ready = true;
        e.scale = r.scale;
        e.uniform = r.uniform;
        int w = r.mask.width, h = r.mask.height;
        // Same size (a counter's text changing, say): update the texture in place, unless
        // this frame has drawn it already.
        bool reuse = u.bands.empty() && e.bands.size() == 1 && !r.uniform && e.mask.width == w && e.mask.height == h &&
                     e.lastUse != frame_;
        destroySilhouette(e);
        if (!reuse) destroyTextures(e);
        e.mask = std::move(r.mask);
        e.hull.clear();
        e.core = {};
        if (w <= 0 || h <= 0) return;
        if (r.uniform) {
            // Drawn as plain coloured geometry, without a texture.
            e.texel = r.pixels[0];
            e.hull = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
            if (e.texel >> 24 == 255) e.core = {0, 0, 1, 1};
            return;
        }
        for (const Point& p : r.outline) e.hull.push_back({static_cast<float>(p.x), static_cast<float>(p.y)});
        e.core = r.opaque;
        // The coverage is only needed again for a silhouette, which draws it afresh.
        r.mask.alpha = std::move(e.mask.alpha);
        e.mask.alpha = {};
        if (!u.driverColour) toDriverColour(r);
        if (reuse) {
            SDL_UpdateTexture(e.bands[0].tex, nullptr, r.pixels.data(), w * 4);
            if (e.offsets) makeSilhouette(e, r.pixels);
            return;
        }
        // The bands not yet made, now.
        std::vector<Band> all = bandsFor(w, h);
        e.bands = std::move(u.bands);
        for (size_t i = e.bands.size(); i < all.size(); ++i) {
            if (!makeBand(all[i], r)) {
                release(e.bands);
                e.hull.clear();
                return;
            }
            e.bands.push_back(all[i]);
        }
        for (const Band& b : e.bands) e.bytes += static_cast<size_t>(w) * static_cast<size_t>(b.held) * 4;
        textureBytes_ += e.bytes;
        if (e.offsets) makeSilhouette(e, r.pixels);
    }

    // The entry's silhouette, or null while a raster thread makes it: the offset then
    // shows a frame or two late, rather than the frame rastering the content again. From
    // the second frame after it was asked for, it is waited for.
    SDL_Texture* silhouette(CachedRaster& e) {
        if (e.silhouette) return e.silhouette;
        e.offsets = true;
        Raster again;
        if (sync_) {
            again = coverageJob(e)();
        } else {
            const void* key = &e.silhouette;
            if (!e.silhouetteAsked) e.silhouetteAsked = frame_;
            silhouetteOf_[key] = e.key;
            const size_t bytes = static_cast<size_t>(e.mask.width) * static_cast<size_t>(e.mask.height) * 4;
            rasters_.ask(key, 0, e.scale, [&] { return RasterWorker::once(coverageJob(e)); }, true, {}, bytes);
            if (frame_ - e.silhouetteAsked < kWaitAfterFrames || !rasters_.await(key, again)) return nullptr;
        }
        forgetSilhouetteJob(e);
        if (again.mask.width == e.mask.width && again.mask.height == e.mask.height) makeSilhouette(e, again.pixels);
        return e.silhouette;
    }

    // The content again at the raster's scale, for its coverage.
    std::function<Raster()> coverageJob(const CachedRaster& e) const {
        if (e.shape) return [data = e.shape, scale = e.scale, local = e.mask.local] { return rasterShape(*data, scale, local); };
        if (auto text = std::dynamic_pointer_cast<const TextField>(e.text.lock())) return textFieldRasterJob(*text, e.scale);
        return [] { return Raster{}; };
    }

    // Whether `ready` is a silhouette's raster: made the silhouette of its entry. An entry
    // forgets its job whenever it lets go of its raster, so a job that arrives is for the
    // raster the entry has.
    bool silhouetteArrived(const RasterCache::Ready& ready) {
        auto of = silhouetteOf_.find(ready.key);
        if (of == silhouetteOf_.end()) return false;
        CachedRaster& e = cache_.at(of->second);
        forgetSilhouetteJob(e);
        const Raster& r = ready.raster;
        if (r.mask.width == e.mask.width && r.mask.height == e.mask.height) makeSilhouette(e, r.pixels);
        return true;
    }

    void forgetSilhouetteJob(CachedRaster& e) {
        e.silhouetteAsked = 0;
        if (silhouetteOf_.erase(&e.silhouette)) rasters_.forget(&e.silhouette);
    }

    // The silhouette of the entry's raster, from that raster's pixels (premultiplied or
    // not, their alpha is the coverage).
    void makeSilhouette(CachedRaster& e, const std::vector<std::uint32_t>& pixels) {
        scratch_.resize(pixels.size());
        for (size_t i = 0; i < scratch_.size(); ++i) {
            std::uint32_t a = pixels[i] >> 24;
            scratch_[i] = premul_ ? (a << 24 | a << 16 | a << 8 | a) : (a << 24 | 0xFFFFFFu);
        }
        e.silhouette = makeTexture(e.mask.width, e.mask.height, scratch_.data());
        if (e.silhouette) {
            e.bytes += scratch_.size() * 4;
            textureBytes_ += scratch_.size() * 4;
        }
    }

    // Sprites are listed for the whole frame before any is drawn, so that those wholly
    // under an opaque sprite drawn later can be left out: on a software rasteriser each
    // covered pixel costs, and full-screen layers dominate a frame.
    void drawPiece(const Piece& p, const Matrix& m, const ColorTransform& ct, double alpha, const Rect& local) {
        if (!p.missing) {
            Item item;
            if (p.raster && listSprite(*p.raster, m, ct, alpha, item)) items_.push_back(item);
            return;
        }
        // Listed by its bounds, for the culling to tell whether it shows at all; its
        // raster is waited for only if it does.
        Rect r = m.apply(local);
        Item item;
        item.x0 = static_cast<float>(r.x);
        item.y0 = static_cast<float>(r.y);
        item.x1 = static_cast<float>(r.x + r.w);
        item.y1 = static_cast<float>(r.y + r.h);
        waiting_.push_back({items_.size(), p.key, m, ct, alpha, p.shows});
        items_.push_back(item);
    }

    // The rasters of the pieces listed without one that show after all, waited for now.
    void fillWaiting() {
        for (const Waiting& w : waiting_) {
            Item& item = items_[w.item];
            if (item.hidden) continue;
            auto it = cache_.find(w.key);
            if (it == cache_.end()) {
                item.hidden = true;
                continue;
            }
            CachedRaster& e = it->second;
            // Made once per frame, however many sprites draw it; a finished raster still
            // waiting for its upload goes up first.
            // One of another part of the art than shows is replaced by the one made for it.
            bool cut = e.ready && !holdsShown(e, w.shows);
            // Large art without a raster of what shows is not made all its bands at once:
            // its coarse stand-in shows until they are up.
            bool banding = !sync_ && (!e.ready || cut) && e.shape && largeUpload(w.key);
            bool uploaded = !banding && (!e.ready || cut) && uploadNow(w.key, e);
            if (uploaded) cut = !holdsShown(e, w.shows);
            if (cut || (!uploaded && (!e.ready || sync_))) {
                Raster r;
                if (!sync_ && (!e.ready || cut) && e.shape && coarse(*e.shape, w.m.maxScale(), r)) {
                    rasters_.standIn(w.key, r);
                    upload(e, std::move(r));
                } else if (!sync_ && !e.ready && frame_ - e.firstUse < kWaitAfterFrames) {
                    // Not yet: shows when made, or waited for in a later frame.
                } else if (rasters_.await(w.key, r)) {
                    if (auto up = toUpload_.find(w.key); up != toUpload_.end()) dropUpload(up);
                    upload(e, std::move(r));
                }
            }
            Item drawn;
            if (!e.ready || e.hull.empty() || !listSprite(e, w.m, w.ct, w.alpha, drawn)) {
                item.hidden = true;
                continue;
            }
            item.firstPass = drawn.firstPass;
            item.passEnd = drawn.passEnd;
        }
        waiting_.clear();
    }

    // A coarse raster of large art drawn at `drawn`; false for art small enough to wait for.
    bool coarse(const ShapeData& data, double drawn, Raster& out) const {
        double target = shapeScaleFor(data, drawn);
        double pixels = data.bounds.w * data.bounds.h * target * target;
        if (!(pixels > 4 * kCoarsePixels)) return false;
        out = outlined(rasterShape(data, target * std::sqrt(kCoarsePixels / pixels)));
        return true;
    }

    // Lists the passes of one sprite into `item`; false when nothing of it is drawn.
    bool listSprite(CachedRaster& raster, const Matrix& m, const ColorTransform& ct, double alpha, Item& item) {
        CachedRaster* e = &raster;
        // Offsets on alpha are exact for opaque pixels and close enough on edges.
        double a = alpha * std::clamp(ct.am + ct.ao / 255, 0.0, 1.0);
        if (a <= 0.5 / 255) return false;
        const Rect& r = e->mask.local;
        auto place = [&](double u, double v) {
            Point p = m.apply(Point{r.x + u * r.w, r.y + v * r.h});
            return SDL_FPoint{static_cast<float>(p.x), static_cast<float>(p.y)};
        };
        pos_.resize(e->hull.size());
        item.x0 = item.y0 = 1e30f;
        item.x1 = item.y1 = -1e30f;
        for (size_t i = 0; i < pos_.size(); ++i) {
            pos_[i] = place(e->hull[i].x, e->hull[i].y);
            item.x0 = std::min(item.x0, pos_[i].x);
            item.x1 = std::max(item.x1, pos_[i].x);
            item.y0 = std::min(item.y0, pos_[i].y);
            item.y1 = std::max(item.y1, pos_[i].y);
        }
        if (item.x1 <= 0 || item.y1 <= 0 || item.x0 >= viewW_ || item.y0 >= viewH_) return false;
        item.firstPass = passes_.size();
        bool opaque;
        if (e->uniform) {
            opaque = drawUniform(*e, ct, a);
        } else {
            SDL_Color base = premul_ ? SDL_Color{unit8(ct.rm * a), unit8(ct.gm * a), unit8(ct.bm * a), unit8(a)}
                                     : SDL_Color{unit8(ct.rm), unit8(ct.gm), unit8(ct.bm), unit8(a)};
            drawBands(*e, base, place);
            opaque = base.a == 255;
            if (ct.hasOffset()) drawOffsets(*e, ct, a);
        }
        item.passEnd = passes_.size();
        if (item.passEnd == item.firstPass) return false;
        const Rect& c = e->core;
        if (opaque && !c.empty()) {
            item.occludes = true;
            item.core[0] = place(c.x, c.y);
            item.core[1] = place(c.x + c.w, c.y);
            item.core[2] = place(c.x + c.w, c.y + c.h);
            item.core[3] = place(c.x, c.y + c.h);
        }
        return true;
    }

    // The colour offsets: the raster's silhouette added, or taken away, in the offset colour.
    void drawOffsets(CachedRaster& e, const ColorTransform& ct, double a) {
        double k = premul_ ? a / 255 : 1.0 / 255;
        auto part = [k](double o, int sign) { return unit8(std::max(0.0, sign * o) * k); };
        SDL_Texture* sil = nullptr;
        SDL_Color plus{part(ct.ro, 1), part(ct.go, 1), part(ct.bo, 1), premul_ ? std::uint8_t{0} : unit8(a)};
        if (plus.r || plus.g || plus.b) {
            if (!(sil = silhouette(e))) return;
            polygon(sil, addMode_, e.hull, plus);
        }
        SDL_Color minus{part(ct.ro, -1), part(ct.go, -1), part(ct.bo, -1), 0};
        if (subtractOk_ && (minus.r || minus.g || minus.b)) {
            if (!sil && !(sil = silhouette(e))) return;
            polygon(sil, subMode_, e.hull, minus);
        }
    }

    // A single-colour rectangle: its colour transform is worked out here, and an opaque
    // one is drawn without blending. Returns whether it came out opaque.
    bool drawUniform(const CachedRaster& e, const ColorTransform& ct, double a) {
        double ta = (e.texel >> 24) / 255.0;
        if (ta <= 0) return false;
        auto channel = [&](int shift, double mult, double off) {
            double c = ((e.texel >> shift) & 255) / 255.0 / ta;
            return std::clamp(c * mult + off / 255, 0.0, 1.0);
        };
        double cr = channel(16, ct.rm, ct.ro), cg = channel(8, ct.gm, ct.go), cb = channel(0, ct.bm, ct.bo);
        double out = ta * a;
        bool opaque = out >= 1 - 0.5 / 255;
        SDL_Color c = premul_ ? SDL_Color{unit8(cr * out), unit8(cg * out), unit8(cb * out), unit8(out)}
                              : SDL_Color{unit8(cr), unit8(cg), unit8(cb), unit8(out)};
        polygon(nullptr, opaque ? SDL_BLENDMODE_NONE : premulMode_, e.hull, c);
        return opaque;
    }

    // Lists a convex polygon placed at pos_, to be drawn as a fan of triangles.
    void polygon(SDL_Texture* tex, SDL_BlendMode mode, const std::vector<SDL_FPoint>& uv, SDL_Color color) {
        polygon(tex, mode, pos_, uv, color);
    }

    void polygon(SDL_Texture* tex, SDL_BlendMode mode, const std::vector<SDL_FPoint>& pos,
                 const std::vector<SDL_FPoint>& uv, SDL_Color color) {
        passes_.push_back({tex, mode, frameVerts_.size(), uv.size()});
        for (size_t i = 0; i < uv.size(); ++i) frameVerts_.push_back({pos[i], color, uv[i]});
    }

    // The raster's hull, cut into a piece for each of its bands, with that band's own
    // texture coordinates.
    template <class Place>
    void drawBands(const CachedRaster& e, SDL_Color color, Place&& place) {
        if (e.bands.size() == 1) return polygon(e.bands.front().tex, premulMode_, e.hull, color);
        const float h = static_cast<float>(e.mask.height);
        for (const Band& b : e.bands) {
            bool top = b.rows > 0, bottom = b.rows + b.count < e.mask.height;
            sliceRows(e.hull, b.rows / h, (b.rows + b.count) / h, top, bottom, bandUv_);
            if (bandUv_.size() < 3) continue;
            bandPos_.resize(bandUv_.size());
            for (size_t i = 0; i < bandUv_.size(); ++i) {
                bandPos_[i] = place(bandUv_[i].x, bandUv_[i].y);
                bandUv_[i].y = (bandUv_[i].y * h - static_cast<float>(b.top)) / static_cast<float>(b.held);
            }
            polygon(b.tex, premulMode_, bandPos_, bandUv_, color);
        }
    }

    // The part of convex polygon `poly` between rows v0 and v1 (each side only when asked).
    // Every crossing is taken from the polygon's own edge, so neighbouring slices meet on
    // exactly the same points and the rasteriser leaves no seam between them.
    static void sliceRows(const std::vector<SDL_FPoint>& poly, float v0, float v1, bool cutTop, bool cutBottom,
                          std::vector<SDL_FPoint>& out) {
        out.clear();
        auto inside = [&](const SDL_FPoint& p) { return (!cutTop || p.y >= v0) && (!cutBottom || p.y <= v1); };
        auto crosses = [](const SDL_FPoint& a, const SDL_FPoint& b, float v) {
            return (a.y < v && b.y > v) || (a.y > v && b.y < v);
        };
        auto at = [](const SDL_FPoint& a, const SDL_FPoint& b, float v) {
            float t = (v - a.y) / (b.y - a.y);
            return SDL_FPoint{a.x + t * (b.x - a.x), v};
        };
        for (size_t i = 0; i < poly.size(); ++i) {
            const SDL_FPoint& a = poly[i];
            const SDL_FPoint& b = poly[(i + 1) % poly.size()];
            if (inside(a)) out.push_back(a);
            // Met in the order the edge runs.
            bool first = cutTop && crosses(a, b, v0), second = cutBottom && crosses(a, b, v1);
            if (a.y > b.y) {
                if (second) out.push_back(at(a, b, v1));
                if (first) out.push_back(at(a, b, v0));
            } else {
                if (first) out.push_back(at(a, b, v0));
                if (second) out.push_back(at(a, b, v1));
            }
        }
    }

    // Marks the sprites wholly covered, on screen, by the opaque cores of those drawn
    // later: one cover or several together. The view is kept as tiles, each marked once
    // it lies wholly inside some core above the sprite looked at; a sprite whose box
    // lies on marked tiles alone is hidden.
    void cull() {
        tilesW_ = (viewW_ + kTile - 1) / kTile;
        tilesH_ = (viewH_ + kTile - 1) / kTile;
        covered_.assign(static_cast<size_t>(std::max(tilesW_, 0)) * static_cast<size_t>(std::max(tilesH_, 0)), 0);
        size_t hidden = 0;
        for (size_t i = items_.size(); i-- > 0;) {
            Item& it = items_[i];
            // A pixel more around it for the edge rules of the rasteriser; only the part on
            // screen counts.
            float x0 = std::max(it.x0 - 1, 0.f), y0 = std::max(it.y0 - 1, 0.f);
            float x1 = std::min(it.x1 + 1, static_cast<float>(viewW_));
            float y1 = std::min(it.y1 + 1, static_cast<float>(viewH_));
            it.hidden = onCoveredTiles(x0, y0, x1, y1);
            if (it.hidden) ++hidden;
            else if (it.occludes) cover(it.core);
        }
        frameStats_ = {items_.size(), hidden};
    }

    bool onCoveredTiles(float x0, float y0, float x1, float y1) const {
        if (!(x1 > x0 && y1 > y0)) return false;
        int tx0 = static_cast<int>(x0) / kTile, ty0 = static_cast<int>(y0) / kTile;
        int tx1 = std::min(static_cast<int>(std::ceil(x1)) - 1, viewW_ - 1) / kTile;
        int ty1 = std::min(static_cast<int>(std::ceil(y1)) - 1, viewH_ - 1) / kTile;
        for (int ty = ty0; ty <= ty1; ++ty) {
            const std::uint8_t* row = covered_.data() + static_cast<size_t>(ty) * tilesW_;
            if (std::memchr(row + tx0, 0, static_cast<size_t>(tx1 - tx0 + 1))) return false;
        }
        return true;
    }

    // Marks the tiles (cut at the view's edges) wholly inside the convex quad q.
    void cover(const SDL_FPoint (&q)[4]) {
        float top = q[0].y, bottom = q[0].y;
        for (const SDL_FPoint& p : q) {
            // A broken transform hides nothing.
            if (!std::isfinite(p.x) || !std::isfinite(p.y)) return;
            top = std::min(top, p.y);
            bottom = std::max(bottom, p.y);
        }
        // Where a line across the quad at height y goes in and out of it.
        auto span = [&q](double y, double& in, double& out) {
            in = INFINITY;
            out = -INFINITY;
            for (int i = 0; i < 4; ++i) {
                const SDL_FPoint &a = q[i], &b = q[(i + 1) % 4];
                if (a.y == b.y || y < std::min(a.y, b.y) || y > std::max(a.y, b.y)) continue;
                double x = a.x + (y - a.y) * (static_cast<double>(b.x) - a.x) / (static_cast<double>(b.y) - a.y);
                in = std::min(in, x);
                out = std::max(out, x);
            }
        };
        int tyFirst = std::max(0, static_cast<int>(std::ceil(top / kTile)));
        for (int ty = tyFirst; ty < tilesH_; ++ty) {
            double ya = ty * kTile, yb = std::min((ty + 1) * kTile, viewH_);
            if (yb > bottom) break;
            // The quad is convex: over the band, it goes in latest and out earliest at the
            // band's top or bottom.
            double inA, outA, inB, outB;
            span(ya, inA, outA);
            span(yb, inB, outB);
            double in = std::max(inA, inB), out = std::min(outA, outB);
            if (!(out > in)) continue;
            int first = std::max(0, static_cast<int>(std::ceil(in / kTile)));
            int end = out >= viewW_ ? tilesW_ : std::min(tilesW_, static_cast<int>(std::floor(out / kTile)));
            if (end > first)
                std::memset(covered_.data() + static_cast<size_t>(ty) * tilesW_ + first, 1, static_cast<size_t>(end - first));
        }
    }

    // Draws the frame's list: consecutive passes of a texture and mode go out in one call.
    void finish() {
        cull();
        fillWaiting();
        for (const Item& it : items_) {
            if (it.hidden) continue;
            for (size_t p = it.firstPass; p < it.passEnd; ++p) {
                const Pass& pass = passes_[p];
                if (pass.tex != batchTex_ || pass.mode != batchMode_) {
                    flush();
                    batchTex_ = pass.tex;
                    batchMode_ = pass.mode;
                }
                int base = static_cast<int>(verts_.size());
                verts_.insert(verts_.end(), frameVerts_.begin() + static_cast<std::ptrdiff_t>(pass.first),
                              frameVerts_.begin() + static_cast<std::ptrdiff_t>(pass.first + pass.count));
                for (int i = 2; i < static_cast<int>(pass.count); ++i) {
                    indices_.push_back(base);
                    indices_.push_back(base + i - 1);
                    indices_.push_back(base + i);
                }
            }
        }
        flush();
        batchTex_ = nullptr;
        batchMode_ = SDL_BLENDMODE_NONE;
        items_.clear();
        passes_.clear();
        frameVerts_.clear();
        releaseIdle();
        destroyRetired();
    }

    // A software GL driver keeps the memory of a texture that its queued drawing still
    // uses even once the texture is deleted, for good: let that drawing finish first. A
    // frame shown on screen leaves them to the wait for its drawing (keepOneFrameQueued):
    // waiting here for all of it would stall the frame for as long as the driver draws.
    void destroyRetired() {
        if ((!glFenceSync_ || sync_) && !(retired_.empty() && fenced_.empty())) {
            if (glFinish_) {
                SDL_RenderFlush(renderer_);
                glFinish_();
            }
            for (SDL_Texture* t : retired_) SDL_DestroyTexture(t);
            for (SDL_Texture* t : fenced_) SDL_DestroyTexture(t);
            retired_.clear();
            fenced_.clear();
            deletable_ = 0;
        }
#if defined(__GLIBC__)
        // Rasters come and go in large blocks; the heap would keep their space otherwise.
        // Counted since the last trim: many small releases add up as well. Trimming takes
        // a while: it waits for a frame with no raster on its way (a screen settled) and
        // every texture let go deleted; what is left after a screen has been still for a
        // while goes back too, however little.
        bool settled = rasters_.pending() == 0 && toUpload_.empty() && retired_.empty() && fenced_.empty();
        settledFrames_ = settled ? settledFrames_ + 1 : 0;
        if (!settled || freedBytes_ < kTrimWhenStillAfter ||
            (freedBytes_ < kTrimAfter && settledFrames_ < kTrimWhenStill))
            return;
        malloc_trim(0);
#endif
        freedBytes_ = 0;
    }

    void flush() {
        if (!verts_.empty()) {
            if (batchTex_) SDL_SetTextureBlendMode(batchTex_, batchMode_);
            else SDL_SetRenderDrawBlendMode(renderer_, batchMode_);
            SDL_RenderGeometry(renderer_, batchTex_, verts_.data(), static_cast<int>(verts_.size()), indices_.data(),
                               static_cast<int>(indices_.size()));
        }
        verts_.clear();
        indices_.clear();
    }

    void sweep() {
        for (auto it = cache_.begin(); it != cache_.end();) {
            CachedRaster& e = it->second;
            bool textGone = !e.shape && e.text.expired();
            if (textGone || frame_ - e.lastUse > kKeepUnused) {
                drop(it);
                continue;
            }
            // Settled at a scale well away from the raster's: draw it again at that scale.
            // Art that has come to rest, drawn from a raster of all of it, is made again
            // of the part that shows.
            if (!e.uniform && e.windowMax > 0) {
                double want = e.shape ? shapeScaleFor(*e.shape, e.windowMax) : std::max(e.windowMax, 1.0);
                bool settled = e.shape && !e.region.whole && within(e.shape->bounds, e.mask.local, 0);
                if (want > e.scale * 1.05 || want * 2 < e.scale || settled) rasters_.markStale(it->first);
            }
            e.windowMax = 0;
            ++it;
        }
    }

    // Lets go of an entry's textures and its raster; `it` moves on to the next entry.
    void drop(std::unordered_map<const void*, CachedRaster>::iterator& it) {
        destroyTextures(it->second);
        rasters_.forget(it->first);
        if (auto up = toUpload_.find(it->first); up != toUpload_.end()) dropUpload(up);
        it = cache_.erase(it);
    }

    void used(CachedRaster& e) const {
        if (!e.firstUse) e.firstUse = frame_;
        e.lastUse = frame_;
        e.lastUseMs = Clock::now();
    }
    bool idle(const CachedRaster& e) const { return Clock::now() - e.lastUseMs > kIdleAfterMs; }

    // Idle textures are kept within the budget, the longest unused let go first.
    // Past the high water mark, those not drawn in the last frames go too, down to it.
    void releaseIdle() {
        if (textureBytes_ <= idleBudget_) return;
        std::vector<std::pair<double, const void*>> idle, unused;
        size_t idleBytes = 0;
        for (auto& [key, e] : cache_) {
            if (!e.bytes) continue;
            if (this->idle(e)) {
                idle.emplace_back(e.lastUseMs, key);
                idleBytes += e.bytes;
            } else if (frame_ - e.lastUse > kUnusedFrames) {
                unused.emplace_back(e.lastUseMs, key);
            }
        }
        std::sort(idle.begin(), idle.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
        for (auto& [lastUse, key] : idle) {
            if (idleBytes <= idleBudget_) break;
            auto it = cache_.find(key);
            idleBytes -= it->second.bytes;
            drop(it);
        }
        const size_t highWater = idleBudget_ * kHighWaterBudgets;
        if (textureBytes_ <= highWater) return;
        std::sort(unused.begin(), unused.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
        for (auto& [lastUse, key] : unused) {
            if (textureBytes_ <= highWater) break;
            auto it = cache_.find(key);
            drop(it);
        }
    }

    SDL_Window* window_;
    SDL_Renderer* renderer_;
    bool premul_;
    bool subtractOk_ = false;
    void (*glFinish_)() = nullptr;
    using Sync = struct __GLsync*;
    using FenceSyncFn = Sync (*)(unsigned, unsigned);
    using ClientWaitSyncFn = unsigned (*)(Sync, unsigned, std::uint64_t);
    using DeleteSyncFn = void (*)(Sync);
    FenceSyncFn glFenceSync_ = nullptr;
    ClientWaitSyncFn glClientWaitSync_ = nullptr;
    DeleteSyncFn glDeleteSync_ = nullptr;
    using TexParameteriFn = void (*)(unsigned, unsigned, int);
    TexParameteriFn glTexParameteri_ = nullptr;
    bool uploadSwapped_ = false;  // textures made by swappedTexture
    Sync lastFrame_ = nullptr;
    SDL_BlendMode premulMode_, addMode_, subMode_;
    int maxTexture_ = 4096;
    int viewW_ = 0, viewH_ = 0;
    std::uint64_t frame_ = 0;
    std::unordered_map<const void*, CachedRaster> cache_;
    // The entry (its key) of each silhouette being made, by the job's own key: the
    // address of the entry's silhouette.
    std::unordered_map<const void*, const void*> silhouetteOf_;
    size_t textureBytes_ = 0;
    size_t freedBytes_ = 0;  // by textures and rasters let go since the heap was last trimmed
#if defined(__GLIBC__)
    std::uint64_t settledFrames_ = 0;  // in a row with nothing on its way or waiting to go
#endif
    struct Pass {
        SDL_Texture* tex;
        SDL_BlendMode mode;
        size_t first, count;  // in frameVerts_
    };
    static constexpr int kTile = 8;  // view pixels a side of a tile of the cull
    std::vector<Item> items_;
    std::vector<Pass> passes_;
    std::vector<SDL_Vertex> frameVerts_;
    std::vector<std::uint8_t> covered_;  // of the cull's tiles, row by row
    int tilesW_ = 0, tilesH_ = 0;
    FrameStats frameStats_;  // of the last frame's cull
    std::vector<SDL_Texture*> retired_;  // let go by the frame being made
    std::vector<SDL_Texture*> fenced_;   // let go by frames whose drawing was or is waited for next
    size_t deletable_ = 0;               // the first of them, whose drawing is done
    std::vector<SDL_Vertex> verts_;
    std::vector<int> indices_;
    std::vector<std::uint32_t> scratch_;
    struct Waiting {
        size_t item;
        const void* key;
        Matrix m;
        ColorTransform ct;
        double alpha;
        Rect shows;
    };
    std::vector<Waiting> waiting_;
    // Finished rasters not uploaded yet, oldest first.
    std::unordered_map<const void*, Upload> toUpload_;
    std::vector<SDL_FPoint> bandUv_, bandPos_;
    std::deque<const void*> uploadOrder_;
    std::unique_ptr<RasterWorker> worker_;
    RasterCache rasters_;  // after the worker: cancels what it asked of it first
    size_t idleBudget_;
    bool sync_ = false;  // draw no stand-ins: wait for every raster
    std::vector<SDL_FPoint> pos_;
    SDL_Texture* batchTex_ = nullptr;
    SDL_BlendMode batchMode_ = SDL_BLENDMODE_NONE;
    SDL_Texture* captureTarget_ = nullptr;
    int captureW_ = 0, captureH_ = 0;
    SDL_Texture* imageTarget_ = nullptr;
    int imageW_ = 0, imageH_ = 0;
};

int driverIndex(const char* name) {
    for (int i = 0; i < SDL_GetNumRenderDrivers(); ++i) {
        SDL_RendererInfo info;
        if (SDL_GetRenderDriverInfo(i, &info) == 0 && std::string(info.name) == name) return i;
    }
    return -1;
}

SDL_Renderer* tryRenderer(SDL_Window* w, int index, Uint32 flags) {
    if (index < 0) return nullptr;
    SDL_Renderer* r = SDL_CreateRenderer(w, index, flags);
    if (!r) return nullptr;
    SDL_RendererInfo info;
    if (SDL_GetRendererInfo(r, &info) != 0 || !(info.flags & SDL_RENDERER_TARGETTEXTURE)) {
        SDL_DestroyRenderer(r);
        return nullptr;
    }
    return r;
}

// OpenGL first, then any accelerated driver with target textures, then software.
SDL_Renderer* openRenderer(SDL_Window* w, bool vsync) {
    Uint32 accel = SDL_RENDERER_ACCELERATED | SDL_RENDERER_TARGETTEXTURE | (vsync ? SDL_RENDERER_PRESENTVSYNC : 0);
    if (SDL_Renderer* r = tryRenderer(w, driverIndex("opengl"), accel)) return r;
    int software = driverIndex("software");
    for (int i = 0; i < SDL_GetNumRenderDrivers(); ++i) {
        if (i == software) continue;
        if (SDL_Renderer* r = tryRenderer(w, i, accel)) return r;
    }
    return tryRenderer(w, software, SDL_RENDERER_SOFTWARE | SDL_RENDERER_TARGETTEXTURE);
}

}  // namespace

WindowSize fitToDisplay(int displayW, int displayH) {
    // Whole pixels, rounded down, so the window never passes 90 % of either side.
    const long long w = displayW * 9LL / 10, h = displayH * 9LL / 10;
    if (w * 9 > h * 16) return {static_cast<int>(h * 16 / 9), static_cast<int>(h)};
    return {static_cast<int>(w), static_cast<int>(w * 9 / 16)};
}

std::unique_ptr<Renderer> createGLRenderer(const WindowOptions& opts) {
#if defined(__GLIBC__)
    // Rasters and textures of a megabyte or more get pages of their own, handed back as
    // each goes; left to itself the heap raises this limit once the first is freed, and
    // keeps them.
    mallopt(M_MMAP_THRESHOLD, kOwnPagesFrom);
#endif
    if (opts.headless && !std::getenv("SDL_VIDEODRIVER")) SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
    // Choosing a driver by index turns batching off unless asked for.
    SDL_SetHint(SDL_HINT_RENDER_BATCHING, "1");
    SDL_SetHint(SDL_HINT_RENDER_VSYNC, opts.headless ? "0" : "1");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        std::fprintf(stderr, "video: %s\n", SDL_GetError());
        return nullptr;
    }
    Uint32 flags = SDL_WINDOW_OPENGL;
    if (opts.headless) flags |= SDL_WINDOW_HIDDEN;
    // The renderer draws in the screen's own pixels (a phone's browser has two or three
    // per point); SDL hands the mouse over in them too.
    else if (opts.windowed) flags |= SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
    else flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    int w = opts.width, h = opts.height;
    SDL_DisplayMode mode;
    // The window opens centred on the first display.
    if (opts.windowed && opts.fitDisplay && SDL_GetDesktopDisplayMode(0, &mode) == 0) {
        WindowSize fit = fitToDisplay(mode.w, mode.h);
        w = fit.width;
        h = fit.height;
    }
    SDL_Window* window =
        SDL_CreateWindow(opts.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, w, h, flags);
    if (!window) {
        std::fprintf(stderr, "window: %s\n", SDL_GetError());
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        return nullptr;
    }
    SDL_Renderer* renderer = openRenderer(window, !opts.headless);
    if (!renderer) {
        std::fprintf(stderr, "renderer: %s\n", SDL_GetError());
        SDL_DestroyWindow(window);
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        return nullptr;
    }
    // Rasters hold premultiplied colour; renderers without custom blending get straight alpha.
    SDL_Texture* probe = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, 1, 1);
    bool premultiplied =
        probe && SDL_SetTextureBlendMode(probe, SDL_ComposeCustomBlendMode(SDL_BLENDFACTOR_ONE, SDL_BLENDFACTOR_ONE_MINUS_SRC_ALPHA,
                                                                          SDL_BLENDOPERATION_ADD, SDL_BLENDFACTOR_ONE,
                                                                          SDL_BLENDFACTOR_ONE_MINUS_SRC_ALPHA,
                                                                          SDL_BLENDOPERATION_ADD)) == 0;
    if (probe) SDL_DestroyTexture(probe);
    return std::make_unique<GLRenderer>(window, renderer, premultiplied);
}

}  // namespace eng
