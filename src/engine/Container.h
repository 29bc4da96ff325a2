#pragma once

#include <functional>
#include <vector>

#include "DisplayObject.h"

namespace eng {

// A display object with children in stacking order (first is bottom).
class Container : public DisplayObject {
public:
    Container() = default;
    // Children kept alive elsewhere (by a tween, say) must not point back here.
    ~Container() override;
    void addChild(DisplayObjectPtr child);
    void addChildAt(DisplayObjectPtr child, size_t index);
    void removeChild(DisplayObject* child);
    void removeChildren();
    size_t numChildren() const { return children_.size(); }
    DisplayObjectPtr getChildAt(size_t i) const { return i < children_.size() ? children_[i] : nullptr; }
    int getChildIndex(const DisplayObject* child) const;
    void setChildIndex(DisplayObject* child, size_t index);
    const std::vector<DisplayObjectPtr>& children() const { return children_; }

    // First direct child with that instance name.
    DisplayObjectPtr getChildByName(const std::string& name) const;
    // A path of instance names separated by dots ("manos.dedoIzq.caras"); each name is
    // the first descendant of that name below the previous one, searched breadth-first.
    DisplayObjectPtr getDescendant(const std::string& path) const;
    template <typename T>
    std::shared_ptr<T> get(const std::string& path) const {
        return std::dynamic_pointer_cast<T>(getDescendant(path));
    }

    // Whether touches may reach the children (the object itself still may be hit).
    bool areChildrenTouchEnabled() const { return touchChildren_; }
    void setChildrenTouchEnabled(bool v) { touchChildren_ = v; }

    Rect localBounds() const override;
    bool hitTestLocal(Point p) const override;
    void advanceTimeline() override;

    // Calls fn on every descendant, depth first, parents before children.
    void forEachDescendant(const std::function<void(DisplayObject&)>& fn);

    const char* typeName() const override { return "Container"; }

protected:
    void onAddedToStage() override;
    void onRemovedFromStage() override;
    std::vector<DisplayObjectPtr> children_;

private:
    bool touchChildren_ = true;
};

using ContainerPtr = std::shared_ptr<Container>;

}  // namespace eng
