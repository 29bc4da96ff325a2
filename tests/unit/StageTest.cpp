/*
 * Feeds a Stage touches, typed text and backspaces, and checks which object answers. The tests
 * build small trees of containers and rectangles, press and release at stage points under a touch
 * id, and compare what the listeners saw. StageFixture owns the stage, the log that record()
 * writes to and the subscriptions, so listeners stay connected for the length of a test.
 */
#include <gtest/gtest.h>

#include "engine/ArtData.h"
#include "engine/Shape.h"
#include "engine/Stage.h"
#include "engine/TextField.h"

namespace {

using eng::EventType;

std::shared_ptr<eng::Shape> box(double x, double y, double w, double h) {
    return eng::Shape::rectangle(x, y, w, h, {1, 0, 0, 1});
}

struct StageFixture : ::testing::Test {
    std::shared_ptr<eng::Stage> stage = std::make_shared<eng::Stage>();
    std::vector<std::string> log;
    std::vector<eng::Subscription> subs;
    // Logs an event for the object it was aimed at and ignores what bubbles up from children. A
    // logged "holder:tap" therefore means that the tap's target was the holder itself.
    void record(eng::DisplayObject& o, const std::string& who) {
        for (auto t : {EventType::TouchBegin, EventType::TouchEnd, EventType::TouchRollOut, EventType::Tap})
            subs.push_back(o.on(t, [this, who, t](eng::Event& e) {
                if (e.currentTarget != e.target) return;
                static const char* names[] = {"begin", "end", "out", "tap"};
                // The enum value is the index, so TouchBegin, TouchEnd, TouchRollOut and Tap must
                // keep the values 0 to 3 in that order. An enumerator put ahead of them would
                // shift the names.
                log.push_back(who + ":" + names[static_cast<int>(t)]);
            }));
    }
};

TEST_F(StageFixture, TouchesReachTheTopmostObjectAndBubble) {
    auto group = std::make_shared<eng::Container>();
    auto below = box(0, 0, 100, 100);
    auto above = box(50, 50, 100, 100);
    group->addChild(below);
    group->addChild(above);
    stage->addChild(group);
    record(*below, "below");
    record(*above, "above");
    int bubbled = 0;
    subs.push_back(group->on(EventType::TouchBegin, [&](eng::Event&) { ++bubbled; }));

    // Both boxes cover (75, 75), and the one added later lies on top. The second touch, at (10,
    // 10), is inside the lower box alone.
    stage->touchBegin(1, {75, 75});
    stage->touchEnd(1, {75, 75});
    stage->touchBegin(2, {10, 10});
    stage->touchEnd(2, {10, 10});
    EXPECT_EQ(log, (std::vector<std::string>{"above:begin", "above:end", "above:tap", "below:begin", "below:end",
                                             "below:tap"}));
    // The group is never the target here, so its count comes from bubbling: one TouchBegin from
    // each box.
    EXPECT_EQ(bubbled, 2);
}

TEST_F(StageFixture, TouchFlagsForObjectsAndChildren) {
    auto group = std::make_shared<eng::Container>();
    auto child = box(0, 0, 100, 100);
    group->addChild(child);
    stage->addChild(group);
    EXPECT_EQ(stage->hitTest({10, 10}), child.get());
    group->setChildrenTouchEnabled(false);
    // With its children shut off, the group takes the hit itself over the area they cover.
    EXPECT_EQ(stage->hitTest({10, 10}), group.get());
    group->setTouchEnabled(false);
    EXPECT_EQ(stage->hitTest({10, 10}), nullptr);
    group->setChildrenTouchEnabled(true);
    child->setTouchEnabled(false);
    // The group's own flag is still off from the step before, so with the child off as well nobody
    // is left to take the hit.
    EXPECT_EQ(stage->hitTest({10, 10}), nullptr);
    child->setTouchEnabled(true);
    group->setVisible(false);
    EXPECT_EQ(stage->hitTest({10, 10}), nullptr);
}

TEST_F(StageFixture, LeavingTheAreaRollsOutAndGivesNoTap) {
    auto a = box(0, 0, 100, 100);
    stage->addChild(a);
    record(*a, "a");
    stage->touchBegin(3, {50, 50});
    stage->touchMove(3, {60, 60});
    stage->touchMove(3, {300, 300});
    stage->touchMove(3, {50, 50});  // back inside: no second roll-out, still no tap
    stage->touchEnd(3, {300, 300});
    // The release at (300, 300) is off the box, so no "end" is logged either.
    EXPECT_EQ(log, (std::vector<std::string>{"a:begin", "a:out"}));
}

TEST_F(StageFixture, APressedPieceReplacedOrLeftUnderTheFingerLeavesTheTapToItsHolder) {
    // A clip changing frame swaps its pieces while the finger is down.
    auto holder = std::make_shared<eng::Container>();
    auto piece = box(0, 0, 100, 100);
    holder->addChild(piece);
    stage->addChild(holder);
    record(*holder, "holder");
    int taps = 0;
    subs.push_back(holder->on(EventType::Tap, [&](eng::Event&) { ++taps; }));
    stage->touchBegin(4, {50, 50});
    piece->removeFromParent();
    // The new box covers the same area, so the release lands on a different child of the same
    // holder than the press did.
    holder->addChild(box(0, 0, 100, 100));
    stage->touchMove(4, {55, 55});
    stage->touchEnd(4, {55, 55});
    EXPECT_EQ(taps, 1);
    EXPECT_EQ(log, (std::vector<std::string>{"holder:tap"}));

    // Pressed on one piece, released on another that has grown under the finger: the
    // holder of both takes the tap.
    auto other = box(100, 0, 100, 100);
    holder->addChild(other);
    record(*other, "other");
    stage->touchBegin(6, {50, 50});
    stage->touchEnd(6, {150, 50});
    EXPECT_EQ(taps, 2);
    // The end goes to the object under the release point, while the tap goes to the parent shared
    // by the pressed and the released piece.
    EXPECT_EQ(log, (std::vector<std::string>{"holder:tap", "other:end", "holder:tap"}));
    other->removeFromParent();

    // Released outside what remains of the press: no tap.
    stage->touchBegin(5, {50, 50});
    // The front child is the box just pressed, since the other one was taken out above.
    holder->children().front()->removeFromParent();
    holder->addChild(box(0, 0, 100, 100));
    stage->touchEnd(5, {300, 300});
    EXPECT_EQ(taps, 2);
}

TEST_F(StageFixture, TransformsMapBetweenLocalAndGlobal) {
    auto outer = std::make_shared<eng::Container>();
    outer->setPosition(640, 360);
    outer->setScale(2);
    auto inner = box(-10, -10, 20, 20);
    inner->setPosition(100, 0);
    inner->setRotation(90);
    outer->addChild(inner);
    stage->addChild(outer);
    auto g = inner->localToGlobal({10, 0});
    // Traced outwards: (10, 0) turned by 90 degrees is (0, 10), moved by the inner position (100,
    // 10), doubled (200, 20), and moved by the outer position (840, 380).
    EXPECT_NEAR(g.x, 840, 1e-9);
    EXPECT_NEAR(g.y, 380, 1e-9);
    auto l = inner->globalToLocal(g);
    EXPECT_NEAR(l.x, 10, 1e-9);
    EXPECT_NEAR(l.y, 0, 1e-9);
    auto b = inner->getBounds();
    // Bounds are in stage units: the side of 20 is doubled by the outer scale, and a quarter turn
    // keeps the square's width.
    EXPECT_NEAR(b.w, 40, 1e-9);
    EXPECT_NEAR(b.cx(), 840, 1e-9);
    EXPECT_EQ(stage->hitTest({840, 370}), inner.get());
}

TEST_F(StageFixture, EditableFieldsTakeFocusAndUtf8Input) {
    eng::TextData data;
    data.editable = true;
    data.maxChars = 5;
    data.style.width = 100;
    data.style.height = 30;
    auto field = std::make_shared<eng::TextField>(data);
    stage->addChild(field);
    int changes = 0;
    subs.push_back(field->on(EventType::Change, [&](eng::Event&) { ++changes; }));
    stage->textInput("x");  // no focus yet
    EXPECT_EQ(field->getText(), "");
    stage->touchBegin(1, {10, 10});
    stage->touchEnd(1, {10, 10});
    EXPECT_EQ(stage->focus(), field.get());
    stage->textInput("Joã");
    stage->textInput("ozinho");
    EXPECT_EQ(field->getText(), "Joãoz");  // five characters, the accent counting as one
    stage->keyBackspace();
    EXPECT_EQ(field->getText(), "João");
    stage->keyBackspace();
    // The two bytes are the UTF-8 form of one accented letter, so a backspace has to remove whole
    // characters, not bytes.
    EXPECT_EQ(field->getText(), "Jo\xc3\xa3");
    // Two accepted inputs and two backspaces. The text typed without focus raised no Change.
    EXPECT_EQ(changes, 4);
    stage->touchBegin(1, {500, 500});
    EXPECT_EQ(stage->focus(), nullptr);
}

TEST_F(StageFixture, ListenersMayRemoveObjectsWhileEventsRun) {
    auto a = box(0, 0, 100, 100);
    stage->addChild(a);
    subs.push_back(a->on(EventType::TouchBegin, [&](eng::Event&) { a->removeFromParent(); }));
    int removed = 0;
    subs.push_back(a->on(EventType::Removed, [&](eng::Event&) { ++removed; }));
    stage->touchBegin(1, {10, 10});
    // The release arrives when the pressed object has already left the stage, and must not raise a
    // second Removed.
    stage->touchEnd(1, {10, 10});
    EXPECT_EQ(a->getParent(), nullptr);
    EXPECT_EQ(removed, 1);
}

}  // namespace
