/*
 * Turns raw touches and typed text into events on the display tree. A touch-down searches the tree
 * front to back and stores, under the touch id, weak references to the object hit and its
 * ancestors; moves and the release consult that record to decide on a roll-out or a tap. Typed
 * text goes to the one focused field, also held weakly, so neither record keeps a removed object
 * alive. Beside this, a list of content soon to be drawn waits for a renderer to take it.
 */
#include "Stage.h"

#include <SDL.h>

namespace eng {

namespace {
Stage* currentStage = nullptr;

// An object counts as within itself. A null `o` is within nothing, so a release over empty space
// matches no press.
bool isWithin(const DisplayObject* o, const DisplayObject* ancestor) {
    for (; o; o = o->getParent())
        if (o == ancestor) return true;
    return false;
}

DisplayObject* hitObject(DisplayObject& o, Point global) {
    if (!o.isVisible()) return nullptr;
    if (auto* c = dynamic_cast<Container*>(&o)) {
        if (c->areChildrenTouchEnabled()) {
            auto kids = c->children();
            for (auto it = kids.rbegin(); it != kids.rend(); ++it)
                if (auto* hit = hitObject(**it, global)) return hit;
            // A container with touch-enabled children is never hit itself; a miss here lets the
            // search go on to what lies behind it.
            return nullptr;
        }
        if (!o.isTouchEnabled()) return nullptr;
        return o.hitTestLocal(o.globalToLocal(global)) ? &o : nullptr;
    }
    if (!o.isTouchEnabled()) return nullptr;
    return o.hitTestLocal(o.globalToLocal(global)) ? &o : nullptr;
}
}  // namespace

Stage::Stage() { currentStage = this; }

Stage::~Stage() {
    // A newer stage may have taken the slot already and must stay registered.
    if (currentStage == this) currentStage = nullptr;
}

Stage* Stage::current() { return currentStage; }

std::shared_ptr<DisplayObject> Stage::pressed(const Touch& t) {
    for (auto& weak : t.down)
        if (auto o = weak.lock(); o && o->onStage()) return o;
    return nullptr;
}

void Stage::setSize(int w, int h) {
    if (w == w_ && h == h_) return;
    // Stored before the signal, so that handlers asking for the size get the new one.
    w_ = w;
    h_ = h;
    resized.emit(w, h);
}

DisplayObject* Stage::hitTest(Point p) {
    auto kids = children();
    for (auto it = kids.rbegin(); it != kids.rend(); ++it)
        if (auto* hit = hitObject(**it, p)) return hit;
    return nullptr;
}

void Stage::touchBegin(int id, Point p) {
    auto keep = shared_from_this();
    DisplayObject* hit = hitTest(p);
    auto* field = dynamic_cast<TextField*>(hit);
    setFocus(field && field->isEditable() ? field : nullptr);
    if (!hit) {
        // Forgets what an earlier touch with this id left, or its release could tap an old object.
        touches_.erase(id);
        touchesBegin.emit(id, p);
        return;
    }
    Touch& touch = touches_[id] = {};
    // The stage is left out, so it never gets the tap. Pressing an icon in a button in a panel
    // stores icon, button, panel: deepest first, the order in which the release tries them.
    for (DisplayObject* o = hit; o && o != this; o = o->getParent()) touch.down.push_back(o->shared_from_this());
    Event e{EventType::TouchBegin, hit};
    e.touchId = id;
    e.stage = p;
    hit->dispatchBubbling(e);
    // An object that stopped its touch-down has taken the touch for itself.
    if (!e.stopped) touchesBegin.emit(id, p);
}

void Stage::touchMove(int id, Point p) {
    auto keep = shared_from_this();
    touchesMove.emit(id, p);
    auto it = touches_.find(id);
    // `inside` is not set back when the finger returns, so a touch rolls out at most once.
    if (it == touches_.end() || !it->second.inside) return;
    auto down = pressed(it->second);
    if (!down) return;
    if (!isWithin(hitTest(p), down.get())) {
        it->second.inside = false;
        Event e{EventType::TouchRollOut, down.get()};
        e.touchId = id;
        e.stage = p;
        down->dispatchBubbling(e);
    }
}

void Stage::touchEnd(int id, Point p) {
    auto keep = shared_from_this();
    DisplayObject* hit = hitTest(p);
    std::shared_ptr<DisplayObject> down;
    if (auto it = touches_.find(id); it != touches_.end()) {
        // The tap goes to the deepest pressed object that holds the release too: a piece
        // that moved or scaled under the finger hands it to the clip around it.
        for (auto& weak : it->second.down)
            if (auto o = weak.lock(); o && o->onStage() && isWithin(hit, o.get())) {
                down = o;
                break;
            }
        // Erased before the events go out, so a handler that begins a touch with the same id keeps
        // its new record.
        touches_.erase(it);
    }
    if (hit) {
        auto hold = hit->shared_from_this();
        Event e{EventType::TouchEnd, hit};
        e.touchId = id;
        e.stage = p;
        hit->dispatchBubbling(e);
        // The tap follows the touch-end and ignores `inside`: a finger that slid off and came back
        // still taps.
        if (down) {
            Event tap{EventType::Tap, down.get()};
            tap.touchId = id;
            tap.stage = p;
            down->dispatchBubbling(tap);
        }
    }
    touchesEnd.emit(id, p);
}

void Stage::setFocus(TextField* field) {
    auto old = focus_.lock();
    if (old.get() == field) return;
    if (old) {
        Event e{EventType::FocusOut, old.get()};
        old->dispatch(e);
        old->invalidate();
    }
    focus_.reset();
    if (field) {
        focus_ = std::static_pointer_cast<TextField>(field->shared_from_this());
        Event e{EventType::FocusIn, field};
        field->dispatch(e);
        field->invalidate();
        // Headless runs have no video subsystem, and focus must work there too.
        if (SDL_WasInit(SDL_INIT_VIDEO)) SDL_StartTextInput();
    } else if (SDL_WasInit(SDL_INIT_VIDEO)) {
        SDL_StopTextInput();
    }
}

void Stage::textInput(const std::string& utf8) {
    if (auto f = focus_.lock()) f->insertText(utf8);
}

void Stage::keyBackspace() {
    if (auto f = focus_.lock()) f->backspace();
}

void Stage::drawSoon(const std::shared_ptr<DisplayObject>& o, const Matrix& m) {
    // Asked again, frame after frame, while nothing is drawn (headless runs draw only
    // their screenshots): one entry per object, the latest matrix.
    std::erase_if(drawSoon_, [](const DrawSoon& d) { return d.object.expired(); });
    for (auto& d : drawSoon_)
        if (d.object.lock() == o) {
            d.matrix = m;
            return;
        }
    drawSoon_.push_back({o, m});
}

}  // namespace eng
