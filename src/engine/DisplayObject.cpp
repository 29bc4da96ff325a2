/*
 * Gives a display object its properties by name, its coordinate conversions and its event
 * delivery. Matrices are computed afresh by walking up parent_, so a moved ancestor needs to
 * notify nobody. Listeners sit in one Signal per event type, and bubbling repeats the
 * single-object dispatch up the same parent chain.
 */
#include "DisplayObject.h"

#include "Container.h"
#include "Stage.h"

namespace eng {

DisplayObject::DisplayObject() = default;
DisplayObject::~DisplayObject() = default;

double DisplayObject::getProperty(const std::string& p) const {
    if (p == "x") return x_;
    if (p == "y") return y_;
    if (p == "scaleX") return sx_;
    if (p == "scaleY") return sy_;
    if (p == "rotation") return rot_;
    if (p == "alpha") return alpha_;
    if (p == "redOffset") return color_.ro;
    if (p == "greenOffset") return color_.go;
    if (p == "blueOffset") return color_.bo;
    if (p == "alphaOffset") return color_.ao;
    if (p == "redMultiplier") return color_.rm;
    if (p == "greenMultiplier") return color_.gm;
    if (p == "blueMultiplier") return color_.bm;
    if (p == "alphaMultiplier") return color_.am;
    return 0;
}

void DisplayObject::setProperty(const std::string& p, double v) {
    // Position, scale and rotation go through the setters so that touchTransform records a move by
    // code; opacity and colour carry no such mark.
    if (p == "x") setX(v);
    else if (p == "y") setY(v);
    else if (p == "scaleX") setScaleX(v);
    else if (p == "scaleY") setScaleY(v);
    else if (p == "rotation") setRotation(v);
    else if (p == "alpha") alpha_ = v;
    else if (p == "redOffset") color_.ro = v;
    else if (p == "greenOffset") color_.go = v;
    else if (p == "blueOffset") color_.bo = v;
    else if (p == "alphaOffset") color_.ao = v;
    else if (p == "redMultiplier") color_.rm = v;
    else if (p == "greenMultiplier") color_.gm = v;
    else if (p == "blueMultiplier") color_.bm = v;
    else if (p == "alphaMultiplier") color_.am = v;
}

Stage* DisplayObject::getStage() const {
    const DisplayObject* o = this;
    while (o->parent_) o = o->parent_;
    return dynamic_cast<Stage*>(const_cast<DisplayObject*>(o));
}

// The parent may hold the last shared_ptr, so do not use the object afterwards unless another
// owner exists.
void DisplayObject::removeFromParent() {
    if (parent_) parent_->removeChild(this);
}

Matrix DisplayObject::localMatrix() const { return Matrix::fromTransform(x_, y_, sx_, sy_, rot_); }

Matrix DisplayObject::globalMatrix() const {
    Matrix m = localMatrix();
    // Each parent goes on the left, so the innermost transform applies first: with no scaling or
    // rotation, x 5 in a child at x 10 under a root at x 100 lands at 115.
    for (const DisplayObject* p = parent_; p; p = p->parent_) m = p->localMatrix() * m;
    return m;
}

Point DisplayObject::localToGlobal(Point p) const { return globalMatrix().apply(p); }
Point DisplayObject::globalToLocal(Point p) const { return globalMatrix().inverted().apply(p); }

Rect DisplayObject::getBounds(const DisplayObject* space) const {
    Matrix toSpace = globalMatrix();
    // Goes up to stage coordinates and down again, so space need not be an ancestor.
    if (space) toSpace = space->globalMatrix().inverted() * toSpace;
    return toSpace.apply(localBounds());
}

Subscription DisplayObject::on(EventType type, Listener fn) {
    return listeners_[type].connect(std::move(fn));
}

void DisplayObject::dispatch(Event& e) {
    auto it = listeners_.find(e.type);
    if (it == listeners_.end()) return;
    // Held so that a listener dropping the last other owner cannot destroy the object, and the
    // Signal inside it, during emit.
    auto keep = shared_from_this();
    e.currentTarget = this;
    it->second.emit(e);
}

void DisplayObject::dispatchBubbling(Event& e) {
    // Keep the whole chain alive: a listener may remove objects from the tree.
    std::vector<std::shared_ptr<DisplayObject>> chain;
    for (DisplayObject* o = this; o; o = o->parent_) chain.push_back(o->shared_from_this());
    for (auto& o : chain) {
        // The flag is tested between objects only: the remaining listeners of the object where it
        // was set still run.
        if (e.stopped) break;
        o->dispatch(e);
    }
}

bool DisplayObject::hasListeners(EventType type) const {
    auto it = listeners_.find(type);
    // A dropped subscription empties its slot but leaves the map entry, so finding the entry is
    // not enough.
    return it != listeners_.end() && !it->second.empty();
}

void DisplayObject::onAddedToStage() {
    Event e{EventType::Added, this};
    dispatch(e);
}

void DisplayObject::onRemovedFromStage() {
    Event e{EventType::Removed, this};
    dispatch(e);
}

void DisplayObject::setTransformFromTimeline(double x, double y, double sx, double sy, double rot) {
    x_ = x;
    y_ = y;
    sx_ = sx;
    sy_ = sy;
    rot_ = rot;
}

}  // namespace eng
