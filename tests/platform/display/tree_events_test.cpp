// The display tree and its events: what happens when handlers change the tree
// or the listener lists while an event is in flight, and how lifetimes work.
#include "platform/display/Container.h"
#include "platform/display/Graphics.h"
#include "platform/display/InputRouter.h"
#include "platform/display/Stage.h"

#include <gtest/gtest.h>

using namespace plat;

namespace {

// The rectangle starts at the sprite's own origin, so x and y give its top left corner in the
// parent: box("inner", 10, 10, 20, 10) covers x 10..30 and y 10..20 there. The filled shape is
// what gives hit tests and bounds something to work on.
Ref<Sprite> box(const std::string& name, double x, double y, double w, double h)
{
    auto s = Sprite::create();
    s->setName(name);
    s->setPosition(x, y);
    s->graphics().beginFill(0x336699);
    s->graphics().drawRect(0, 0, w, h);
    return s;
}

// A counted object with a member function as handler, for the form of addEventListener that takes
// a receiver and a method. Its lifetime can be watched through a WeakRef.
class Receiver : public RefCounted {
public:
    static Ref<Receiver> create() { return adopt(new Receiver()); }
    void onEvent(Event&) { ++calls; }
    int calls = 0;
};

} // namespace

TEST(Lifetime, RemovingOnlyDetachesAndTheObjectLivesWhileHeld)
{
    auto parent = Sprite::create();
    WeakRef<Sprite> weakChild;
    int added = 0;
    {
        auto child = box("c", 0, 0, 10, 10);
        weakChild = WeakRef<Sprite>(child);
        // Counts both additions, the first one and the one after the detach, which shows that
        // removal does not clear listeners.
        child->addEventListener(EventType::ADDED, [&](Event&) { ++added; });
        parent->addChild(child);
    }
    ASSERT_TRUE(weakChild.alive()); // the parent holds it
    // A strong reference has to be taken before removeChild: the parent holds the only other one,
    // and the child would die on removal.
    Ref<Sprite> held = weakChild.lock();
    parent->removeChild(held.get());
    EXPECT_EQ(held->parent(), nullptr);
    parent->addChild(held); // listeners stay across a detach
    EXPECT_EQ(added, 2);
    parent->removeChild(held.get());
    // The child is detached by now, so this drops its last reference.
    held = nullptr;
    EXPECT_FALSE(weakChild.alive());
}

TEST(Lifetime, HandlerMayDropTheLastReferenceToItsOwnObject)
{
    auto stage = Stage::create();
    WeakRef<Sprite> weak;
    {
        auto b = box("b", 0, 0, 50, 50);
        weak = WeakRef<Sprite>(b);
        // Reaches the object through the event. Capturing the Ref in a listener stored on b would
        // keep b alive and defeat the test.
        b->addEventListener(EventType::MOUSE_DOWN, [&](Event& e) {
            // The last strong reference is the stage's: removing it here must not free b under the dispatch.
            static_cast<DisplayObject*>(e.currentTarget())->removeFromParent();
        });
        stage->addChild(b);
    }
    stage->input().pointerDown(10, 10);
    // The release comes after the pressed object has left the tree, so the router has to finish a
    // press whose target is gone.
    stage->input().pointerUp(10, 10);
    EXPECT_FALSE(weak.alive());
}

TEST(Listeners, AddedTwiceCountsOnceAndDeadReceiverIsSkipped)
{
    auto s = Sprite::create();
    auto r = Receiver::create();
    s->addEventListener("ping", r.get(), &Receiver::onEvent);
    // Same event type, receiver and method as the line above, so it is the same registration and
    // one dispatch makes one call.
    s->addEventListener("ping", r.get(), &Receiver::onEvent);
    s->dispatchEvent(Event("ping"));
    EXPECT_EQ(r->calls, 1);

    WeakRef<Receiver> w(r);
    r = nullptr;
    // Proves that the sprite does not own its receivers: clearing r was enough to free the object
    // although it was still registered.
    EXPECT_FALSE(w.alive());
    s->dispatchEvent(Event("ping")); // must not touch the freed receiver
    // The dead entry no longer counts as a listener once a dispatch has passed over it.
    EXPECT_FALSE(s->hasEventListener("ping"));
}

TEST(Listeners, ChangesDuringDispatch)
{
    struct Case {
        const char* what;
        int expectFirst, expectSecond, expectLate;
    };
    // first removes second / first adds late / first removes itself
    auto s = Sprite::create();
    int first = 0, second = 0, late = 0;
    // Declared ahead of the first listener, which captures it by reference; the real id is known
    // only after the second listener has been added.
    ListenerId secondId = 0;
    s->addEventListener("e", [&](Event&) {
        ++first;
        s->removeEventListener(secondId);
        // Runs on both dispatches and so adds a new listener each time.
        s->addEventListener("e", [&](Event&) { ++late; });
    });
    secondId = s->addEventListener("e", [&](Event&) { ++second; });
    s->dispatchEvent(Event("e"));
    EXPECT_EQ(first, 1);
    EXPECT_EQ(second, 0) << "a listener removed before its turn does not run";
    EXPECT_EQ(late, 0) << "a listener added during dispatch waits for the next one";
    // The late listener added during the first dispatch runs now, while the one added during this
    // dispatch waits, so late is 1 and not 2. The first listener also removes secondId again here,
    // an id that is already gone.
    s->dispatchEvent(Event("e"));
    EXPECT_EQ(late, 1);

    auto t = Sprite::create();
    int selfCalls = 0;
    ListenerId selfId = 0;
    // Captured by reference because the id is assigned after the lambda is made. The listener
    // removes itself while it is running, and the second dispatch then finds nothing to call.
    selfId = t->addEventListener("e", [&](Event&) { ++selfCalls; t->removeEventListener(selfId); });
    t->dispatchEvent(Event("e"));
    t->dispatchEvent(Event("e"));
    EXPECT_EQ(selfCalls, 1);
}

TEST(Bubbling, ChainIsFixedBeforeTheFirstListenerAndTargetIsKept)
{
    auto root = Sprite::create();
    root->setName("root");
    auto mid = Sprite::create();
    mid->setName("mid");
    auto leaf = box("leaf", 0, 0, 5, 5);
    root->addChild(mid);
    mid->addChild(leaf);

    std::vector<std::string> seen;
    // Detaches the leaf from mid in the first handler. If parents were looked up as the event went
    // along, mid and root would not be reached.
    leaf->addEventListener("tap", [&](Event& e) {
        seen.push_back("leaf");
        mid->removeChild(leaf.get()); // the chain was fixed already
    });
    // Logs both ends of the event: target() stays the leaf while currentTarget() is the object
    // whose listener runs, hence "mid:leaf:mid".
    mid->addEventListener("tap", [&](Event& e) {
        seen.push_back("mid:" + static_cast<DisplayObject*>(e.target())->name() + ":" +
                       static_cast<DisplayObject*>(e.currentTarget())->name());
    });
    root->addEventListener("tap", [&](Event& e) {
        seen.push_back("root");
        EXPECT_EQ(e.eventPhase(), EventPhase::Bubbling);
    });
    // The second argument makes the event bubble; without it the parents would not hear it.
    leaf->dispatchEvent(Event("tap", true));
    EXPECT_EQ(seen, (std::vector<std::string>{"leaf", "mid:leaf:mid", "root"}));

    seen.clear();
    mid->addEventListener("stop", [&](Event& e) { seen.push_back("mid"); e.stopPropagation(); });
    root->addEventListener("stop", [&](Event&) { seen.push_back("root"); });
    // Sent from mid, as the leaf is no longer below it. mid stops the event, so root's listener
    // does not run.
    mid->dispatchEvent(Event("stop", true));
    EXPECT_EQ(seen, std::vector<std::string>{"mid"});
}

TEST(Tree, ChildIndicesAndPaths)
{
    auto root = Sprite::create();
    root->setName("Popup");
    auto dialog = Sprite::create();
    dialog->setName("_dialog");
    auto in = Sprite::create();
    in->setName("_in");
    auto close = box("close_btn", 0, 0, 5, 5);
    root->addChild(dialog);
    dialog->addChild(in);
    in->addChild(close);

    // A path is a list of names joined by dots and starts below the object asked, so "Popup"
    // itself is not part of it.
    EXPECT_EQ(root->child<Sprite>("_dialog._in.close_btn"), close.get());
    // findChild() answers a missing path with null, child() with an error. The first suits
    // optional parts, the second parts that must be there.
    EXPECT_EQ(root->findChild("_dialog._out.close_btn"), nullptr);
    try {
        root->child("_dialog._out.close_btn");
        FAIL() << "expected a developer error";
    } catch (const DeveloperError& e) {
        std::string msg = e.what();
        EXPECT_NE(msg.find("_dialog._out.close_btn"), std::string::npos) << msg;
        EXPECT_NE(msg.find("_out"), std::string::npos) << msg;
        // The object the search began from is named too, since the same path may be used on many
        // objects.
        EXPECT_NE(msg.find("Popup"), std::string::npos) << msg;
    }

    auto a = box("a", 0, 0, 1, 1), b = box("b", 0, 0, 1, 1), c = box("c", 0, 0, 1, 1);
    auto p = Sprite::create();
    p->addChild(a);
    p->addChild(b);
    // The order is now c, a, b.
    p->addChildAt(c, 0);
    EXPECT_EQ(p->getChildIndex(c.get()), 0);
    // Moving c to index 2 shifts the others down and gives a, b, c.
    p->setChildIndex(c.get(), 2);
    EXPECT_EQ(p->getChildAt(2), c.get());
    // a leaves its place before it is put on top, so the order becomes b, c, a and the number of
    // children stays 3.
    p->addChild(a); // re-adding moves to the top
    EXPECT_EQ(p->getChildAt(2), a.get());
    EXPECT_TRUE(p->contains(a.get()));
    // An object counts as containing itself.
    EXPECT_TRUE(p->contains(p.get()));
    root->addChild(a); // moves between parents
    // a went to root, which took it out of p and left b and c.
    EXPECT_EQ(p->numChildren(), 2);
    EXPECT_EQ(a->parent(), root.get());
    // root is a's parent, so this would close the tree into a ring, and walks up or down it would
    // have no end.
    EXPECT_THROW(a->addChild(Ref<DisplayObject>(root)), DeveloperError);
    p->removeChildren();
    EXPECT_EQ(p->numChildren(), 0);
}

// The handler gives the child a new parent while the old one is still removing it. The removal has
// to accept that move and not clear the parent afterwards.
TEST(Tree, RemovedHandlerThatReparentsWins)
{
    auto p1 = Sprite::create(), p2 = Sprite::create();
    auto c = box("c", 0, 0, 1, 1);
    p1->addChild(c);
    bool once = false;
    c->addEventListener(EventType::REMOVED, [&](Event&) {
        // The move to p2 can itself raise REMOVED again. std::exchange sets the flag and returns
        // its old value, so the first call goes on and later ones return at once.
        if (std::exchange(once, true)) return;
        p2->addChild(c);
    });
    p1->removeChild(c.get());
    EXPECT_EQ(c->parent(), p2.get());
    EXPECT_EQ(p1->numChildren(), 0);
}

TEST(Geometry, BoundsAndCoordinatesUnderTransforms)
{
    auto stage = Stage::create();
    auto outer = Sprite::create();
    outer->setPosition(100, 50);
    outer->setScale(2);
    auto inner = box("inner", 10, 10, 20, 10);
    outer->addChild(inner);
    stage->addChild(outer);

    Rect r = inner->getBounds(stage.get());
    // outer doubles and then shifts: x is 100 + 2 * 10 = 120, y is 50 + 2 * 10 = 70, and the 20 by
    // 10 box becomes 40 by 20.
    EXPECT_DOUBLE_EQ(r.x, 120);
    EXPECT_DOUBLE_EQ(r.y, 70);
    EXPECT_DOUBLE_EQ(r.width, 40);
    EXPECT_DOUBLE_EQ(r.height, 20);
    // Width is the extent of the content after outer's own scale, 20 * 2, and leaves out the gap
    // of 10 between outer's origin and the box.
    EXPECT_DOUBLE_EQ(outer->width(), 40);
    // 5 in inner is 15 in outer, and 100 + 2 * 15 = 130 on the stage. globalToLocal must lead back
    // to the same point.
    Point g = inner->localToGlobal({5, 5});
    EXPECT_DOUBLE_EQ(g.x, 130);
    Point l = inner->globalToLocal(g);
    EXPECT_NEAR(l.x, 5, 1e-9);
    EXPECT_NEAR(l.y, 5, 1e-9);

    inner->setRotation(90);
    // setMatrix() has to recover rotation and scale from the plain numbers, so the copy is checked
    // through those properties.
    Matrix m = inner->matrix();
    auto copy = Sprite::create();
    copy->setMatrix(m);
    EXPECT_NEAR(copy->rotation(), 90, 1e-9);
    EXPECT_NEAR(copy->scaleX(), 1, 1e-9);
    auto mirrored = Sprite::create();
    // A mirror can be read as scaleY -1, or as scaleX -1 with a half turn. The test therefore
    // looks at the resulting matrix and not at rotation or scale.
    mirrored->setMatrix(Matrix{1, 0, 0, -1, 0, 0});
    EXPECT_TRUE(mirrored->matrix() == (Matrix{1, 0, 0, -1, 0, 0}) ||
                std::abs(mirrored->matrix().d + 1) < 1e-9);
    // Setting a width changes the scale: 80 / 10 = 8. Had the unrotated width of 20 been used, the
    // result would be 4.
    outer->setWidth(80); // inner, turned a quarter, is 10 wide in outer's space
    EXPECT_NEAR(outer->scaleX(), 8, 1e-9);
}

TEST(HitTest, TargetRules)
{
    struct Case {
        const char* what;
        double alpha;
        bool visible;
        bool parentMouseChildren;
        bool leafMouseEnabled;
        const char* expected; // name of the target, "" for none
    };
    const Case cases[] = {
        {"plain hit goes to the leaf", 1, true, true, true, "leaf"},
        {"alpha 0 is still hit", 0, true, true, true, "leaf"},
        {"invisible is not hit", 1, false, true, true, ""},
        {"mouseChildren off makes the parent the target", 1, true, false, true, "parent"},
        {"mouseEnabled off passes to the parent", 1, true, true, false, "parent"},
    };
    // A new stage for each row keeps the flags of one case from reaching the next.
    for (const auto& c : cases) {
        auto stage = Stage::create();
        auto parent = Sprite::create();
        parent->setName("parent");
        parent->setPosition(100, 100);
        parent->setRotation(90); // leaf spans x 80..100, y 100..120 on the stage
        auto leaf = box("leaf", 0, 0, 20, 20);
        leaf->setAlpha(c.alpha);
        leaf->setVisible(c.visible);
        leaf->setMouseEnabled(c.leafMouseEnabled);
        parent->setMouseChildren(c.parentMouseChildren);
        parent->addChild(leaf);
        stage->addChild(parent);
        // Relative to the parent this point is (-10, 10), and undoing the quarter turn gives (10,
        // 10), the middle of the leaf.
        DisplayObject* t = stage->input().hitTarget(90, 110);
        // No target is turned into an empty name, so the invisible row can be compared like the
        // others.
        EXPECT_EQ(t ? t->name() : std::string(), c.expected) << c.what;
        // This point maps to (10, -10) in the leaf, just outside it. Without the rotation it would
        // be a hit, so the check shows that the turn is applied.
        EXPECT_EQ(stage->input().hitTarget(110, 110), nullptr) << c.what << " (outside after rotation)";
    }
}

TEST(HitTest, AContainerTakingNoInputAtAllLetsThePointerThroughToWhatIsBehind)
{
    auto stage = Stage::create();
    auto behind = box("behind", 0, 0, 100, 100);
    // Has no drawing of its own, so it can be hit only through coverShape, which lies over the
    // whole of behind.
    auto cover = Sprite::create();
    cover->setName("cover");
    cover->addChild(box("coverShape", 0, 0, 100, 100));
    stage->addChild(behind);
    stage->addChild(cover);
    cover->setMouseChildren(false);
    EXPECT_EQ(stage->input().hitTarget(50, 50), cover.get()) << "mouseChildren off alone: the cover is the target";
    // With both flags off neither the cover nor its child can be a target, so the search goes on
    // to the object below.
    cover->setMouseEnabled(false);
    EXPECT_EQ(stage->input().hitTarget(50, 50), behind.get());
    // mouseEnabled is still off, but it concerns the cover itself and does not shut out its
    // children.
    cover->setMouseChildren(true);
    EXPECT_EQ(stage->input().hitTarget(50, 50)->name(), "coverShape") << "its children still take input";
}

TEST(HitTest, ShapeFlagAndHitArea)
{
    auto stage = Stage::create();
    auto round = Sprite::create();
    round->setName("round");
    round->graphics().beginFill(0xffffff);
    round->graphics().drawCircle(50, 50, 50);
    stage->addChild(round);
    EXPECT_TRUE(round->hitTestPoint(5, 5, false)); // inside the bounds
    // From (5, 5) to the centre is about 63.6, more than the radius of 50, though the point lies
    // within the bounds 0..100.
    EXPECT_FALSE(round->hitTestPoint(5, 5, true)); // outside the circle
    EXPECT_TRUE(round->hitTestPoint(50, 50, true));
    // hitTarget() goes by the drawn shape and not the bounds, so the empty corner catches nothing.
    EXPECT_EQ(stage->input().hitTarget(5, 5), nullptr);

    auto area = box("area", 0, 0, 200, 200);
    auto button = Sprite::create();
    button->setName("button");
    button->addChild(area);
    button->setHitArea(area);
    // The area is also a child of the button. With its own input off, a hit on it counts for the
    // button.
    area->setMouseEnabled(false);
    stage->addChild(button);
    EXPECT_EQ(stage->input().hitTarget(150, 150), button.get());
}

TEST(Touch, PressSlideAndRelease)
{
    auto stage = Stage::create();
    auto a = box("a", 0, 0, 100, 100), b = box("b", 200, 0, 100, 100);
    stage->addChild(a);
    stage->addChild(b);
    std::vector<std::string> log;
    // Both boxes log all eight event types under their own name, so one list shows the order
    // across objects.
    for (auto* o : {a.get(), b.get()})
        for (const char* t : {EventType::MOUSE_DOWN, EventType::MOUSE_UP, EventType::MOUSE_OVER, EventType::MOUSE_OUT,
                              EventType::ROLL_OVER, EventType::ROLL_OUT, EventType::CLICK, EventType::MOUSE_MOVE})
            o->addEventListener(t, [&log, o](Event& e) { log.push_back(o->name() + ":" + e.type()); });

    // Touch input has no hover: a move without a press sends no events and leaves mouseX() at 0.
    stage->input().pointerMove(50, 50); // hovering without a press: nothing
    EXPECT_TRUE(log.empty());
    EXPECT_EQ(stage->mouseX(), 0);

    stage->input().pointerDown(50, 50);
    EXPECT_EQ(stage->mouseX(), 50);
    stage->input().pointerMove(250, 50); // slide onto b
    stage->input().pointerUp(250, 50);   // released on another object: no click
    // The press first enters a and then sends mouseDown. The slide leaves a before it enters b,
    // and mouseMove goes to b. After mouseUp the finger is gone, so b gets mouseOut and rollOut as
    // well.
    const std::vector<std::string> expected = {
        "a:mouseOver", "a:rollOver", "a:mouseDown", "a:mouseOut", "a:rollOut", "b:mouseOver", "b:rollOver",
        "b:mouseMove", "b:mouseUp", "b:mouseOut", "b:rollOut"};
    EXPECT_EQ(log, expected);

    log.clear();
    stage->input().pointerDown(20, 20);
    stage->input().pointerUp(25, 25);
    // Pressed and released at different points of the same object, which still makes a click.
    EXPECT_NE(std::find(log.begin(), log.end(), "a:click"), log.end());
}

TEST(Touch, LocalCoordinatesFollowTheCurrentTarget)
{
    auto stage = Stage::create();
    auto outer = Sprite::create();
    outer->setPosition(100, 100);
    auto inner = box("inner", 10, 10, 50, 50);
    outer->addChild(inner);
    stage->addChild(outer);
    // -1 differs from both expected values, so a listener that did not run would be noticed.
    double innerX = -1, outerX = -1;
    inner->addEventListener(EventType::MOUSE_DOWN, [&](Event& e) { innerX = static_cast<MouseEvent&>(e).localX(); });
    outer->addEventListener(EventType::MOUSE_DOWN, [&](Event& e) { outerX = static_cast<MouseEvent&>(e).localX(); });
    stage->input().pointerDown(130, 130);
    // One press reaches both listeners by bubbling, and localX() is worked out for the object now
    // handling it: 130 - 110 = 20 in inner, 130 - 100 = 30 in outer.
    EXPECT_DOUBLE_EQ(innerX, 20);
    EXPECT_DOUBLE_EQ(outerX, 30);
}

TEST(FrameEvents, BroadcastReachesObjectsOffTheDisplayAndSkipsDeadOnes)
{
    int offList = 0, late = 0;
    // Is not put on a stage at any point; having an ENTER_FRAME listener is enough to be reached.
    auto lonely = Sprite::create();
    // Declared outside the handler so that the sprite made there outlives it and can hear the next
    // broadcast.
    Ref<Sprite> joiner;
    lonely->addEventListener(EventType::ENTER_FRAME, [&](Event&) {
        ++offList;
        if (!joiner) {
            joiner = Sprite::create();
            joiner->addEventListener(EventType::ENTER_FRAME, [&](Event&) { ++late; });
        }
    });
    {
        // Dies at the end of this block. Registering for frame events must not keep it alive or
        // leave a pointer to it behind.
        auto doomed = Sprite::create();
        doomed->addEventListener(EventType::ENTER_FRAME, [&](Event&) { ADD_FAILURE() << "dead object reached"; });
    }
    FrameBroadcast::broadcast();
    EXPECT_EQ(offList, 1);
    EXPECT_EQ(late, 0) << "added during a broadcast: runs from the next frame";
    FrameBroadcast::broadcast();
    EXPECT_EQ(late, 1);
    // lonely is still alive, so the last broadcast checks that removing the listeners is enough:
    // offList stays at the 2 reached in the second one.
    lonely->removeEventListeners(EventType::ENTER_FRAME);
    joiner = nullptr;
    FrameBroadcast::broadcast();
    EXPECT_EQ(offList, 2);
}
