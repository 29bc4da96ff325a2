/*
 * Keeps an ordered list of children, shares their ownership, and passes timeline steps, stage
 * events, bounds and hit tests down the tree. A child's parent_ is a plain back pointer that must
 * change together with the list. Listeners and frame scripts can alter the tree in mid-call, so
 * the methods that run them work on copies or hold an extra reference.
 */
#include "Container.h"

#include <algorithm>
#include <deque>

namespace eng {

Container::~Container() {
    // Children may be held elsewhere and outlive this container, so their back pointers must not
    // dangle.
    for (auto& c : children_) c->parent_ = nullptr;
}

void Container::addChild(DisplayObjectPtr child) { addChildAt(std::move(child), children_.size()); }

void Container::addChildAt(DisplayObjectPtr child, size_t index) {
    if (!child || child.get() == this) return;
    bool wasOnStage = child->onStage();
    if (child->parent_ == this) {
        // Re-adding moves the child within the stacking order.
        auto it = std::find(children_.begin(), children_.end(), child);
        // The index counts positions after this removal: in A, B, C, moving A to 2 gives B, C, A.
        // No stage event follows, as the child never left.
        children_.erase(it);
    } else if (child->parent_) {
        auto keep = child;
        child->parent_->removeChild(child.get());
        // Leaving the old parent has already reported any removal from the stage, so arriving here
        // must count as a fresh addition.
        wasOnStage = false;
    }
    index = std::min(index, children_.size());
    children_.insert(children_.begin() + static_cast<long>(index), child);
    child->parent_ = this;
    if (!wasOnStage && onStage()) child->onAddedToStage();
}

void Container::removeChild(DisplayObject* child) {
    auto it = std::find_if(children_.begin(), children_.end(),
                           [&](const DisplayObjectPtr& c) { return c.get() == child; });
    if (it == children_.end()) return;
    // Keeps the child alive through its listener and the erase, even if the list held the last
    // reference.
    auto keep = *it;
    if (onStage()) keep->onRemovedFromStage();
    // The listener may have moved it already.
    it = std::find(children_.begin(), children_.end(), keep);
    if (it != children_.end()) children_.erase(it);
    // If the listener gave the child a new parent, that link must survive.
    if (keep->parent_ == this) keep->parent_ = nullptr;
}

void Container::removeChildren() {
    while (!children_.empty()) removeChild(children_.back().get());
}

int Container::getChildIndex(const DisplayObject* child) const {
    for (size_t i = 0; i < children_.size(); ++i)
        if (children_[i].get() == child) return static_cast<int>(i);
    return -1;
}

// Reorders without stage events; as in addChildAt, the index applies to the list with the child
// taken out.
void Container::setChildIndex(DisplayObject* child, size_t index) {
    int cur = getChildIndex(child);
    if (cur < 0) return;
    auto keep = children_[static_cast<size_t>(cur)];
    children_.erase(children_.begin() + cur);
    index = std::min(index, children_.size());
    children_.insert(children_.begin() + static_cast<long>(index), keep);
}

DisplayObjectPtr Container::getChildByName(const std::string& name) const {
    for (auto& c : children_)
        if (c->getName() == name) return c;
    return nullptr;
}

DisplayObjectPtr Container::getDescendant(const std::string& path) const {
    auto dot = path.find('.');
    if (dot != std::string::npos) {
        // Resolves one name at a time: "a.b.c" finds "a", then looks for "b.c" inside it. A first
        // part that is missing or not a container gives null.
        auto first = getDescendant(path.substr(0, dot));
        auto* c = dynamic_cast<Container*>(first.get());
        return c ? c->getDescendant(path.substr(dot + 1)) : nullptr;
    }
    // Breadth first, so that a part nested in unnamed art groups is still found.
    std::deque<const Container*> queue{this};
    while (!queue.empty()) {
        const Container* c = queue.front();
        queue.pop_front();
        for (auto& child : c->children_) {
            if (child->getName() == path) return child;
            if (auto* cc = dynamic_cast<const Container*>(child.get())) queue.push_back(cc);
        }
    }
    return nullptr;
}

Rect Container::localBounds() const {
    Rect r;
    for (auto& c : children_) {
        if (!c->isVisible()) continue;
        // Child bounds are in the child's own coordinates, so its matrix maps them into this
        // container's before joining.
        r = r.united(c->localMatrix().apply(c->localBounds()));
    }
    return r;
}

bool Container::hitTestLocal(Point p) const {
    for (auto it = children_.rbegin(); it != children_.rend(); ++it) {
        auto& c = *it;
        if (!c->isVisible()) continue;
        // The inverse matrix takes the point into the child's space: for a child shifted by 50, x
        // = 60 is tested as 10.
        if (c->hitTestLocal(c->localMatrix().inverted().apply(p))) return true;
    }
    return false;
}

void Container::advanceTimeline() {
    // Copy: a frame script may change the children.
    auto kids = children_;
    // The parent check skips children that an earlier script removed; those added meanwhile wait
    // for the next call.
    for (auto& c : kids)
        if (c->getParent() == this) c->advanceTimeline();
}

// Visits each object before its own descendants, over a copy so that `fn` may change the list.
void Container::forEachDescendant(const std::function<void(DisplayObject&)>& fn) {
    auto kids = children_;
    for (auto& c : kids) {
        fn(*c);
        if (auto* cc = dynamic_cast<Container*>(c.get())) cc->forEachDescendant(fn);
    }
}

void Container::onAddedToStage() {
    DisplayObject::onAddedToStage();
    auto kids = children_;
    for (auto& c : kids)
        if (c->getParent() == this) c->onAddedToStage();
}

// Children hear of the removal before the container itself, the reverse of the order on adding.
void Container::onRemovedFromStage() {
    auto kids = children_;
    for (auto& c : kids) c->onRemovedFromStage();
    DisplayObject::onRemovedFromStage();
}

}  // namespace eng
