#pragma once

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Geometry.h"

namespace eng {

// Vector art as loaded from the symbol library. Paths use absolute SVG commands
// M, L, C, Q and Z.
struct RGBA {
    double r = 0, g = 0, b = 0, a = 1;  // 0..1
};

struct GradientStop {
    double offset = 0;
    RGBA color;
};

struct Paint {
    enum class Kind { None, Solid, Linear, Radial } kind = Kind::None;
    RGBA color;
    // Linear: (x1,y1)->(x2,y2). Radial: centre (x1,y1), radius r.
    double x1 = 0, y1 = 0, x2 = 0, y2 = 0, r = 0;
    std::vector<GradientStop> stops;
};

struct PathCmd {
    char op;  // 'M', 'L', 'C', 'Q', 'Z'
    double v[6] = {0, 0, 0, 0, 0, 0};
};

struct PathData {
    std::vector<PathCmd> cmds;
    Paint fill;
    Paint stroke;
    double strokeWidth = 0;
    bool evenOdd = false;
};

struct ShapeData {
    std::string id;
    std::vector<PathData> paths;
    Rect bounds;  // of the fills and strokes, in the shape's own units
};

struct TextStyle {
    std::string font = "Comic Neue";
    double size = 20;
    bool bold = true;
    RGBA color{1, 1, 1, 1};
    std::optional<RGBA> outline;  // drawn behind the fill
    double outlineWidth = 0;
    std::string align = "center";  // left, center, right
    double width = 200, height = 40;  // the field's box; text is centred vertically
    bool multiline = false;
    // A box filled behind the text and a one-unit line around it (input fields).
    std::optional<RGBA> background;
    std::optional<RGBA> border;
};

struct TextData {
    std::string id;
    TextStyle style;
    std::string text;
    bool editable = false;
    int maxChars = 0;  // 0: no limit
};

struct KeyTransform {
    double x = 0, y = 0, sx = 1, sy = 1, rot = 0, alpha = 1;
    double tint[8] = {1, 1, 1, 1, 0, 0, 0, 0};  // colour multipliers then offsets
};

struct KeyFrame {
    int start = 1;     // first frame, from 1
    int duration = 1;  // frames it covers
    std::string symbol;  // symbol id to place (empty: nothing, a blank keyframe)
    std::string name;    // instance name
    KeyTransform tf;
    bool tween = false;  // interpolate towards the next keyframe of the layer
    std::string ease;    // "" linear, "in", "out", "inout" (quadratic)
    int childFrame = 0;  // if >0, the placed clip is sent to that frame when placed
};

struct Layer {
    std::string name;
    std::vector<KeyFrame> keys;  // sorted by start
};

struct TimelineData {
    std::string id;
    int totalFrames = 1;
    std::vector<std::pair<int, std::string>> labels;  // frame -> label, sorted by frame
    std::vector<int> stops;                          // frames that stop the clip
    std::vector<Layer> layers;                       // bottom first
    bool isClip = true;  // false: a plain container (a "sprite") without a timeline

    int frameOfLabel(const std::string& label) const {
        for (auto& [f, l] : labels)
            if (l == label) return f;
        return 0;
    }
};

}  // namespace eng
