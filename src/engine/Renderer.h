#pragma once

#include <cstddef>
#include <memory>

#include "DisplayObject.h"
#include "Image.h"

struct SDL_Window;

namespace eng {

class Stage;

// Draws the display tree. The GL implementation rasterises shapes and text once
// into textures and composites them every frame.
class Renderer {
public:
    virtual ~Renderer() = default;
    // Draws the stage into the back buffer and presents it.
    virtual void renderFrame(Stage& stage) = 0;
    // Draws the stage as the last frame showed it and reads it back.
    virtual Image capture(Stage& stage) = 0;
    // Draws one object (and its children) with the given matrix into a w x h image
    // on a transparent background.
    virtual Image drawToImage(DisplayObject& obj, const Matrix& m, int w, int h) = 0;
    virtual SDL_Window* window() = 0;

    struct TextureStats {
        std::size_t count = 0, bytes = 0;
        // Of the textures idle (not drawn for half a second), and the most of those kept.
        std::size_t idleBytes = 0, budgetBytes = 0;
        std::size_t pending = 0;  // rasters being made
        std::size_t queuedBytes = 0;  // of finished rasters waiting for their upload
    };
    virtual TextureStats textureStats() const { return {}; }
    // The last frame's sprites, and those of them left out as hidden under opaque ones.
    struct FrameStats {
        std::size_t sprites = 0, hidden = 0;
    };
    virtual FrameStats frameStats() const { return {}; }
};

struct WindowOptions {
    int width = 1280, height = 720;
    bool headless = false;
    bool windowed = false;  // desktop: resizable window instead of full screen
    // Windowed: the size is the largest 16:9 one within 90 % of the display it opens on.
    bool fitDisplay = false;
    std::string title = "Wrendle";
};

struct WindowSize {
    int width = 0, height = 0;
};
// The largest 16:9 size within 90 % of a display of that size.
WindowSize fitToDisplay(int displayW, int displayH);

// Opens the window (or the offscreen surface when headless) with an SDL GL renderer.
// Returns null and prints the reason when no renderer can be made.
std::unique_ptr<Renderer> createGLRenderer(const WindowOptions& opts);

}  // namespace eng
