/*
 * Plays a timeline by keeping one child object per layer in step with the current frame. Each call
 * of advanceTimeline either runs the script of the frame the clip starts on or moves one frame
 * through enterFrame, which places the children, applies the stops and only then runs the frame's
 * script. placed_ remembers the key frame and object last used on each layer, so an object lives
 * on across frames while its symbol and name stay the same. The factory and the class scripts are
 * shared by all clips; without a factory, the layers of a clip stay empty.
 */
#include "MovieClip.h"

#include <algorithm>

namespace eng {

namespace {
MovieClip::Factory& factory() {
    static MovieClip::Factory f;
    return f;
}
std::map<std::string, std::map<int, FrameScript>>& classScripts() {
    static std::map<std::string, std::map<int, FrameScript>> s;
    return s;
}
const std::vector<std::pair<int, std::string>> noLabels;

// Maps progress 0..1 to eased progress; an unknown name is linear. At t = 0.25, "in" gives 0.0625,
// "out" 0.4375 and "inout" 0.125.
double applyEase(const std::string& ease, double t) {
    if (ease == "in") return t * t;
    if (ease == "out") return 1 - (1 - t) * (1 - t);
    if (ease == "inout") return t < 0.5 ? 2 * t * t : 1 - 2 * (1 - t) * (1 - t);
    return t;
}

// A key covers its start but not its end: start 5 with duration 3 holds frames 5 to 7. Null means
// that the layer has a gap at this frame.
const KeyFrame* keyAt(const Layer& layer, int frame) {
    for (auto& k : layer.keys)
        if (frame >= k.start && frame < k.start + k.duration) return &k;
    return nullptr;
}

// Compares addresses, so `key` must point into this layer's own list. The last key has no
// successor and gives null.
const KeyFrame* keyAfter(const Layer& layer, const KeyFrame* key) {
    for (size_t i = 0; i + 1 < layer.keys.size(); ++i)
        if (&layer.keys[i] == key) return &layer.keys[i + 1];
    return nullptr;
}
}  // namespace

MovieClip::MovieClip(std::shared_ptr<const TimelineData> data) : data_(std::move(data)) {
    if (data_) {
        playing_ = data_->isClip && data_->totalFrames > 1;
        // constructFrame indexes placed_ by layer, so it must have its full size first.
        placed_.resize(data_->layers.size());
        // Only places the children: frame 1's script waits for advanceTimeline, because runScript
        // needs a shared_ptr that owns the clip and none exists during construction.
        constructFrame();
        if (std::find(data_->stops.begin(), data_->stops.end(), 1) != data_->stops.end())
            playing_ = false;
    } else {
        playing_ = false;
    }
}

void MovieClip::setFactory(Factory f) { factory() = std::move(f); }

int MovieClip::totalFrames() const { return data_ ? data_->totalFrames : 1; }

const std::vector<std::pair<int, std::string>>& MovieClip::labels() const {
    return data_ ? data_->labels : noLabels;
}

// Relies on the labels being in frame order, since the last match in the list wins. With labels on
// 1 and 10, frame 12 gives the one on 10.
std::string MovieClip::currentLabel() const {
    std::string best;
    for (auto& [f, l] : labels())
        if (f <= frame_) best = l;
    return best;
}

std::string MovieClip::currentFrameLabel() const {
    for (auto& [f, l] : labels())
        if (f == frame_) return l;
    return "";
}

bool MovieClip::hasLabel(const std::string& label) const { return frameOfLabel(label) > 0; }

int MovieClip::frameOfLabel(const std::string& label) const {
    return data_ ? data_->frameOfLabel(label) : 0;
}

void MovieClip::gotoAndPlay(int frame) {
    // Set before entering, so that a stop on the target frame, or its script, can still halt the
    // clip.
    playing_ = true;
    enterFrame(frame, true);
}

void MovieClip::gotoAndPlay(const std::string& label) {
    // Frames count from 1, so 0 means an unknown label; the clip then keeps both its frame and its
    // playing state.
    if (int f = frameOfLabel(label)) gotoAndPlay(f);
}

void MovieClip::gotoAndStop(int frame) {
    playing_ = false;
    enterFrame(frame, true);
    // The frame's script may have called play(); the stop asked for here wins.
    playing_ = false;
}

void MovieClip::gotoAndStop(const std::string& label) {
    if (int f = frameOfLabel(label)) gotoAndStop(f);
}

// Past either end the frame is clamped: the clip stays where it is, but stops and runs that
// frame's script again.
void MovieClip::nextFrame() { gotoAndStop(frame_ + 1); }
void MovieClip::prevFrame() { gotoAndStop(frame_ - 1); }

void MovieClip::addFrameScript(int frame, FrameScript fn) {
    if (fn) scripts_[frame] = std::move(fn);
    else scripts_.erase(frame);
}

void MovieClip::addClassFrameScript(const std::string& artClass, int frame, FrameScript fn) {
    classScripts()[artClass][frame] = std::move(fn);
}

void MovieClip::clearClassFrameScripts() { classScripts().clear(); }

// Copies the scripts into the clip, replacing its own on the same frames. Class scripts added
// later do not reach a clip already treated.
void MovieClip::applyClassScripts(MovieClip& clip) {
    auto it = classScripts().find(clip.getArtClass());
    if (it == classScripts().end()) return;
    for (auto& [f, fn] : it->second) clip.scripts_[f] = fn;
}

void MovieClip::enterFrame(int frame, bool runIt) {
    frame = std::clamp(frame, 1, totalFrames());
    bool changed = frame != frame_;
    frame_ = frame;
    // Entering the frame already shown leaves the children alone, though its stop and script below
    // still apply.
    if (changed) constructFrame();
    if (data_ && std::find(data_->stops.begin(), data_->stops.end(), frame_) != data_->stops.end())
        playing_ = false;
    if (runIt) {
        started_ = true;
        runScript();
    }
}

void MovieClip::runScript() {
    auto it = scripts_.find(frame_);
    // Nine scripts of one clip may be nested; a tenth is skipped. This ends a chain of frames
    // whose scripts send the clip back and forth.
    if (it == scripts_.end() || scriptDepth_ > 8) return;
    // Keep the script and the clip alive while it runs: it may replace either.
    auto fn = it->second;
    auto keep = shared_from_this();
    ++scriptDepth_;
    fn(*this);
    --scriptDepth_;
}

void MovieClip::advanceTimeline() {
    // A script may drop the last other reference to this clip, which is still needed for the base
    // class call below.
    auto keep = shared_from_this();
    if (!started_) {
        // A clip's first frame runs its script on the first display frame it sees.
        started_ = true;
        runScript();
    } else if (playing_ && totalFrames() > 1) {
        enterFrame(frame_ >= totalFrames() ? 1 : frame_ + 1, true);
    }
    Container::advanceTimeline();
}

void MovieClip::constructFrame() {
    if (!data_) return;
    for (size_t i = 0; i < data_->layers.size(); ++i) {
        const Layer& layer = data_->layers[i];
        Placed& p = placed_[i];
        const KeyFrame* key = keyAt(layer, frame_);
        // A key with an empty symbol is a deliberate blank and clears the layer just as a gap
        // does.
        if (!key || key->symbol.empty()) {
            if (p.obj) removeChild(p.obj.get());
            p = {};
            continue;
        }
        bool keyChanged = p.key != key;
        // An object that code has removed or moved to another parent is not reused. A new key with
        // the same symbol and name keeps the object, so a child clip goes on playing.
        bool sameInstance = p.obj && p.obj->getParent() == this &&
                            (p.key == key || (p.key->symbol == key->symbol && p.key->name == key->name));
        if (!sameInstance) {
            if (p.obj) removeChild(p.obj.get());
            p.obj = factory() ? factory()(key->symbol) : nullptr;
            if (!p.obj) {
                // With no object stored, the next constructFrame asks the factory again.
                p.key = key;
                continue;
            }
            p.obj->setName(key->name);
            // Above the nearest lower layer's object, below everything else.
            size_t at = 0;
            // Lower layers were settled earlier in this pass, so their child indexes are current.
            // If the nearest one sits at index 2, the new object goes to 3; with none, it goes to
            // 0.
            for (size_t j = i; j-- > 0;)
                if (placed_[j].obj && placed_[j].obj->getParent() == this) {
                    at = static_cast<size_t>(getChildIndex(placed_[j].obj.get())) + 1;
                    break;
                }
            addChildAt(p.obj, at);
            if (key->childFrame > 0)
                if (auto* clip = dynamic_cast<MovieClip*>(p.obj.get())) clip->gotoAndStop(key->childFrame);
            // Code may have removed the object in the middle of a key, so the key can be unchanged
            // while the new object still needs its transform.
            keyChanged = true;
        }
        p.key = key;
        if (!keyChanged && !key->tween) continue;
        // Once code has moved the object, the timeline leaves its position, alpha and tint alone.
        if (p.obj->transformTouchedByCode()) continue;
        KeyTransform tf = key->tf;
        const KeyFrame* next = key->tween ? keyAfter(layer, key) : nullptr;
        if (next && !next->symbol.empty()) {
            // For a key with start 1 and duration 10, frame 6 gives 0.5 and frame 10 gives 0.9
            // before easing; the full value comes with the next key itself.
            double t = applyEase(key->ease, static_cast<double>(frame_ - key->start) / key->duration);
            auto lerp = [t](double a, double b) { return a + (b - a) * t; };
            const KeyTransform& n = next->tf;
            tf.x = lerp(tf.x, n.x);
            tf.y = lerp(tf.y, n.y);
            tf.sx = lerp(tf.sx, n.sx);
            tf.sy = lerp(tf.sy, n.sy);
            tf.rot = lerp(tf.rot, n.rot);
            tf.alpha = lerp(tf.alpha, n.alpha);
            for (int c = 0; c < 8; ++c) tf.tint[c] = lerp(tf.tint[c], n.tint[c]);
        }
        p.obj->setTransformFromTimeline(tf.x, tf.y, tf.sx, tf.sy, tf.rot);
        p.obj->setAlpha(tf.alpha);
        p.obj->setColorTransform({tf.tint[0], tf.tint[1], tf.tint[2], tf.tint[3], tf.tint[4],
                                  tf.tint[5], tf.tint[6], tf.tint[7]});
    }
}

}  // namespace eng
