#pragma once

#include <map>
#include <memory>
#include <utility>
#include <vector>

#include "Container.h"
#include "TextField.h"

namespace eng {

struct KeyEvent {
    int code = 0;  // design key codes: 65 for A, 76 for L; BACK for the device back key
    bool down = true;
    bool defaultPrevented = false;
};

// The top of the display tree, in device pixels. Routes touches and keys.
class Stage : public Container {
public:
    static constexpr int KEY_BACK = 0x01000004;  // the device back key (Escape on a desktop)

    Stage();
    ~Stage() override;
    static Stage* current();

    int width() const { return w_; }
    int height() const { return h_; }
    void setSize(int w, int h);

    // Touch input in device pixels.
    void touchBegin(int id, Point p);
    void touchMove(int id, Point p);
    void touchEnd(int id, Point p);
    // Topmost touch-enabled visible object at a stage point.
    DisplayObject* hitTest(Point p);

    void key(KeyEvent& e) { keys.emit(e); }
    void textInput(const std::string& utf8);
    void keyBackspace();

    void setFocus(TextField* field);
    TextField* focus() const { return focus_.lock().get(); }

    Signal<KeyEvent&> keys;
    // Every touch-down, wherever it lands, after the object under it has had it; one that
    // object stopped is not passed on.
    Signal<int, Point> touchesBegin;
    Signal<int, Point> touchesMove;  // every touch move, wherever it is
    Signal<int, Point> touchesEnd;
    Signal<int, int> resized;
    Signal<> enterFrame;  // once per display frame, after the timelines advanced
    // A file handed to the game: dropped on its window, or on the browser's page.
    Signal<const std::string&> fileDropped;
    // Once per frame before the clock moves, right after the input events: where a
    // recorded input is fed, at the same point of the frame as a live one arrives.
    Signal<> frameStart;
    // Events raised on the display root by name (sound events, for one).
    Signal<const std::string&> named;

    // Wall-clock milliseconds the last whole frame took (input, logic and drawing),
    // reported by the application loop.
    double lastFrameTime() const { return frameMs_; }
    void recordFrameTime(double ms) { frameMs_ = ms; }

    // Content about to be drawn with the matrix `m` (in stage pixels): a renderer may
    // make its rasters ahead. The next frame drawn takes the list.
    struct DrawSoon {
        std::weak_ptr<DisplayObject> object;
        Matrix matrix;
    };
    void drawSoon(const std::shared_ptr<DisplayObject>& o, const Matrix& m);
    std::vector<DrawSoon> takeDrawSoon() { return std::exchange(drawSoon_, {}); }

    const char* typeName() const override { return "Stage"; }

private:
    std::vector<DrawSoon> drawSoon_;
    int w_ = 1280, h_ = 720;
    double frameMs_ = 0;
    struct Touch {
        // What the touch began on, then its ancestors: a clip that changes frame under a
        // finger replaces the pressed piece, and the press then belongs to what remains.
        std::vector<std::weak_ptr<DisplayObject>> down;
        bool inside = true;
    };
    static std::shared_ptr<DisplayObject> pressed(const Touch& t);
    std::map<int, Touch> touches_;
    std::weak_ptr<TextField> focus_;
};

}  // namespace eng
