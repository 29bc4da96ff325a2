#pragma once

#include <map>
#include <memory>
#include <string>
#include <unordered_map>

#include "Events.h"
#include "Geometry.h"

namespace eng {

class Container;
class Stage;

// Base of everything on screen: a transform, opacity, visibility, colour transform,
// touch flags and listeners. Owned by its parent through shared_ptr.
class DisplayObject : public std::enable_shared_from_this<DisplayObject> {
public:
    DisplayObject();
    virtual ~DisplayObject();
    DisplayObject(const DisplayObject&) = delete;
    DisplayObject& operator=(const DisplayObject&) = delete;

    const std::string& getName() const { return name_; }
    void setName(std::string n) { name_ = std::move(n); }
    // The art class this object was built from ("" for code-made objects).
    const std::string& getArtClass() const { return artClass_; }
    void setArtClass(std::string c) { artClass_ = std::move(c); }

    double getX() const { return x_; }
    double getY() const { return y_; }
    void setX(double v) { x_ = v; touchTransform(); }
    void setY(double v) { y_ = v; touchTransform(); }
    void setPosition(double x, double y) { x_ = x; y_ = y; touchTransform(); }
    double getScaleX() const { return sx_; }
    double getScaleY() const { return sy_; }
    void setScaleX(double v) { sx_ = v; touchTransform(); }
    void setScaleY(double v) { sy_ = v; touchTransform(); }
    void setScale(double v) { sx_ = sy_ = v; touchTransform(); }
    double getRotation() const { return rot_; }  // degrees
    void setRotation(double v) { rot_ = v; touchTransform(); }
    double getAlpha() const { return alpha_; }
    void setAlpha(double v) { alpha_ = v; }
    bool isVisible() const { return visible_; }
    void setVisible(bool v) { visible_ = v; }
    const ColorTransform& getColorTransform() const { return color_; }
    ColorTransform& colorTransform() { return color_; }
    void setColorTransform(const ColorTransform& c) { color_ = c; }

    bool isTouchEnabled() const { return touchEnabled_; }
    void setTouchEnabled(bool v) { touchEnabled_ = v; }

    // Named numeric properties for tweens and effects ("x", "y", "scaleX", "scaleY",
    // "rotation", "alpha", "redOffset", "greenOffset", "blueOffset", "alphaOffset").
    // Unknown names read 0 and write nothing.
    virtual double getProperty(const std::string& prop) const;
    virtual void setProperty(const std::string& prop, double v);

    // Free-form per-object memory for game code (remembered scales and such).
    std::unordered_map<std::string, double>& userData() { return user_; }

    Container* getParent() const { return parent_; }
    Stage* getStage() const;
    bool onStage() const { return getStage() != nullptr; }
    void removeFromParent();

    Matrix localMatrix() const;
    Matrix globalMatrix() const;  // to stage (device pixel) coordinates
    Point localToGlobal(Point p) const;
    Point globalToLocal(Point p) const;

    // Bounds in this object's own coordinates; and in the coordinates of `space`
    // (nullptr: stage).
    virtual Rect localBounds() const { return {}; }
    Rect getBounds(const DisplayObject* space = nullptr) const;

    // Whether a point in local coordinates is on the object's drawn content.
    virtual bool hitTestLocal(Point p) const { return localBounds().contains(p); }

    // Event listeners; the subscription removes the listener when dropped.
    [[nodiscard]] Subscription on(EventType type, Listener fn);
    // Runs the listeners for this object only (no bubbling).
    void dispatch(Event& e);
    // Dispatches to this object and then to each ancestor until stopped.
    void dispatchBubbling(Event& e);
    bool hasListeners(EventType type) const;

    // Called once per display frame before listeners and tweens run.
    virtual void advanceTimeline() {}
    // Bumped whenever the drawn content changes; renderers key caches on it.
    unsigned contentVersion() const { return contentVersion_; }
    // Asks renderers to draw the content again (focus changes, for one).
    void invalidate() { ++contentVersion_; }

    virtual const char* typeName() const { return "DisplayObject"; }

protected:
    friend class Container;
    void bumpContent() { ++contentVersion_; }
    // Lets timelines know that code has moved a child itself.
    virtual void touchTransform() { transformTouched_ = true; }
    bool transformTouched_ = false;
    virtual void onAddedToStage();
    virtual void onRemovedFromStage();

private:
    std::string name_, artClass_;
    double x_ = 0, y_ = 0, sx_ = 1, sy_ = 1, rot_ = 0, alpha_ = 1;
    bool visible_ = true, touchEnabled_ = true;
    ColorTransform color_;
    Container* parent_ = nullptr;
    std::unordered_map<std::string, double> user_;
    std::map<EventType, Signal<Event&>> listeners_;
    unsigned contentVersion_ = 0;

public:
    // Timelines set transforms without counting as code changes.
    void setTransformFromTimeline(double x, double y, double sx, double sy, double rot);
    bool transformTouchedByCode() const { return transformTouched_; }
};

using DisplayObjectPtr = std::shared_ptr<DisplayObject>;

}  // namespace eng
