// Touch and key dispatch: order, claiming and swallowing, skipped listeners, coordinates.
#include <functional>
#include <string>
#include <vector>

#include "engine_test_support.h"

namespace pn::test {
namespace {

// Tests place nodes under the running scene, attach listeners whose callbacks append to the shared
// log or to a local list, queue input on the director and compare what was recorded with the
// expected sequence. Queued input is delivered only when frames() steps the main loop, so where a
// test steps decides which events share a frame. The scene and the log last for a whole test, so
// table-driven tests take each case's nodes out again before the next one, and began() empties the
// log after reading it.
class EventsTest : public EngineTest {
  public:
    EventDispatcher* dispatcher() { return Director::getInstance()->getEventDispatcher(); }

    // Attaches a listener that logs each phase under the given name. The claim argument is what
    // onTouchBegan returns, which decides whether this listener follows the touch further; swallow
    // asks to keep a claimed touch from later listeners. The callbacks copy name and claim because
    // they run long after this call has returned, but they reach the log through the fixture.
    EventListenerTouchOneByOne* oneByOne(Node* n, const std::string& name, bool claim = true,
                                         bool swallow = false) {
        auto* l = EventListenerTouchOneByOne::create();
        l->setSwallowTouches(swallow);
        l->onTouchBegan = [this, name, claim](Touch*, Event*) {
            log.push_back(name + ".began");
            return claim;
        };
        l->onTouchMoved = [this, name](Touch*, Event*) { log.push_back(name + ".moved"); };
        l->onTouchEnded = [this, name](Touch*, Event*) { log.push_back(name + ".ended"); };
        l->onTouchCancelled = [this, name](Touch*, Event*) { log.push_back(name + ".cancelled"); };
        dispatcher()->addEventListenerWithSceneGraphPriority(l, n);
        return l;
    }
    // The callbacks of this kind return nothing, so such a listener can neither claim nor swallow
    // a touch.
    EventListenerTouchAllAtOnce* allAtOnce(Node* n, const std::string& name) {
        auto* l = EventListenerTouchAllAtOnce::create();
        l->onTouchesBegan = [this, name](const std::vector<Touch*>& t, Event*) {
            // A list that does not hold exactly one touch is logged with a question mark. The
            // entry then no longer ends in ".began", so it matches no expected log and began()
            // leaves it out.
            log.push_back(name + ".began" + (t.size() == 1 ? "" : "?"));
        };
        l->onTouchesMoved = [this, name](const std::vector<Touch*>&, Event*) {
            log.push_back(name + ".moved");
        };
        l->onTouchesEnded = [this, name](const std::vector<Touch*>&, Event*) {
            log.push_back(name + ".ended");
        };
        dispatcher()->addEventListenerWithSceneGraphPriority(l, n);
        return l;
    }
    // Began, moved and ended at one point, each in its own frame.
    void gesture(float x = 50, float y = 50) {
        queueTouch(TouchPhase::Began, x, y);
        frames(1);
        queueTouch(TouchPhase::Moved, x + 5, y);
        frames(1);
        queueTouch(TouchPhase::Ended, x + 5, y);
        frames(1);
    }
    // Probes which listeners a new touch reaches, and in what order. The end is queued in the same
    // frame so that a listener that claims the touch holds no claim when the next probe starts.
    std::vector<std::string> began() {
        queueTouch(TouchPhase::Began, 50, 50);
        queueTouch(TouchPhase::Ended, 50, 50);
        frames(1);
        std::vector<std::string> out;
        // The suffix ".began" has 6 characters, so "child.began" is cut to "child"; entries of
        // other phases are dropped.
        for (auto& e : log)
            if (e.ends_with(".began")) out.push_back(e.substr(0, e.size() - 6));
        log.clear();
        return out;
    }

    std::vector<std::string> log;
    std::vector<std::shared_ptr<Object>> keep;  // nodes and scenes a case holds outside the scene
};

// The one-by-one listeners here all refuse the touch, so nothing stops it and the names returned
// by began() are the full visiting order.
TEST_F(EventsTest, SceneGraphPriorityVisitsTheTopMostNodeFirst) {
    struct Case {
        const char* name;
        std::function<void(EventsTest&, Node* root)> build;
        std::vector<std::string> order;
    };
    const Case cases[] = {
        {"siblings by z, then order of addition",
         [](EventsTest& t, Node* root) {
             // The z values are 0, 1, 0 and -1. The highest, b, comes first; c precedes a because
             // a later sibling of equal z lies on top; d is last.
             t.oneByOne(t.addNode({100, 100}, root, 0), "a", false);
             t.oneByOne(t.addNode({100, 100}, root, 1), "b", false);
             t.oneByOne(t.addNode({100, 100}, root, 0), "c", false);
             t.oneByOne(t.addNode({100, 100}, root, -1), "d", false);
         },
         {"b", "c", "a", "d"}},
        {"children with negative z lie below their parent",
         [](EventsTest& t, Node* root) {
             // The listener of the lowest node is added first and yet called last, so position in
             // the tree counts and not the order of registration.
             Node* p = t.addNode({100, 100}, root);
             t.oneByOne(t.addNode({100, 100}, p, -1), "below", false);
             t.oneByOne(p, "parent", false);
             t.oneByOne(t.addNode({100, 100}, p, 1), "above", false);
             t.oneByOne(t.addNode({100, 100}, p, 0), "zero", false);
         },
         {"above", "zero", "parent", "below"}},
        {"a child of a lower sibling stays below the higher sibling",
         [](EventsTest& t, Node* root) {
             // A z value ranks a node only among its siblings. The child's 50 does not lift it
             // over "high", whose 1 beats the 0 of their common level.
             Node* low = t.addNode({100, 100}, root, 0);
             t.oneByOne(t.addNode({100, 100}, low, 50), "lowChild", false);
             t.oneByOne(low, "low", false);
             t.oneByOne(t.addNode({100, 100}, root, 1), "high", false);
         },
         {"high", "lowChild", "low"}},
        {"z changed after adding",
         [](EventsTest& t, Node* root) {
             // With equal z, b would come first as the later sibling. The z change comes after
             // both listeners were added, so the order must not be fixed at registration.
             Node* a = t.addNode({100, 100}, root);
             t.oneByOne(a, "a", false);
             t.oneByOne(t.addNode({100, 100}, root), "b", false);
             a->setLocalZOrder(2);
         },
         {"a", "b"}},
        {"listeners of one node in the order they were added",
         [](EventsTest& t, Node* root) {
             // Listeners on one node run oldest first, the reverse of the rule for siblings of
             // equal z.
             Node* a = t.addNode({100, 100}, root);
             t.oneByOne(a, "first", false);
             t.oneByOne(a, "second", false);
         },
         {"first", "second"}},
        {"every one-by-one listener before any all-at-once listener",
         [](EventsTest& t, Node* root) {
             // The kind of listener outranks z: bottomOne at 0 is called before topAll at 10.
             // Within the all-at-once kind, z decides again.
             t.allAtOnce(t.addNode({100, 100}, root, 10), "topAll");
             t.oneByOne(t.addNode({100, 100}, root, 0), "bottomOne", false);
             t.allAtOnce(t.addNode({100, 100}, root, -5), "bottomAll");
         },
         {"bottomOne", "topAll", "bottomAll"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Node* root = addNode();
        c.build(*this, root);
        EXPECT_EQ(began(), c.order);
        // Takes the case's listeners out of dispatch with their nodes; otherwise they would show
        // up in the next case's order.
        root->removeFromParent();
    }
}

TEST_F(EventsTest, ClaimingAndSwallowing) {
    struct Listener {
        bool claim, swallow;
    };
    struct Case {
        const char* name;
        Listener top, bottom;
        std::vector<std::string> log;
    };
    // Within each phase the order is top, bottom, all, so a touch that both claim without
    // swallowing leaves nine entries. In the third case the top's swallow flag has no effect
    // because it refuses the touch; the bottom one claims and swallows, so "all" sees nothing of
    // any phase. "all" receives moved and ended without any claim.
    const Case cases[] = {
        {"a swallowed touch reaches no later listener",
         {true, true},
         {true, false},
         {"top.began", "top.moved", "top.ended"}},
        {"claimed without swallowing goes on",
         {true, false},
         {true, false},
         {"top.began", "bottom.began", "all.began", "top.moved", "bottom.moved", "all.moved", "top.ended",
          "bottom.ended", "all.ended"}},
        {"swallowing needs a claim",
         {false, true},
         {true, true},
         {"top.began", "bottom.began", "bottom.moved", "bottom.ended"}},
        {"unclaimed touches get no moved or ended",
         {false, false},
         {false, false},
         {"top.began", "bottom.began", "all.began", "all.moved", "all.ended"}},
        {"a lower listener swallows",
         {true, false},
         {true, true},
         {"top.began", "bottom.began", "top.moved", "bottom.moved", "top.ended", "bottom.ended"}},
        {"only the claiming listener follows the touch",
         {false, false},
         {true, false},
         {"top.began", "bottom.began", "all.began", "bottom.moved", "all.moved", "bottom.ended",
          "all.ended"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Node* root = addNode();
        oneByOne(addNode({100, 100}, root, 0), "bottom", c.bottom.claim, c.bottom.swallow);
        oneByOne(addNode({100, 100}, root, 1), "top", c.top.claim, c.top.swallow);
        // It has the highest z of the three and is still called last, because one-by-one listeners
        // go first.
        allAtOnce(addNode({100, 100}, root, 2), "all");
        gesture();
        EXPECT_EQ(log, c.log);
        // gesture() leaves the log as it is, unlike began(), so it has to be emptied by hand.
        log.clear();
        root->removeFromParent();
    }
}

// The target and its child both listen, and each case then changes the target or its listener. The
// child comes first in the unchanged case because a child with z 0 lies above its parent.
// Comparing both names shows whether a change affects the target alone or its subtree as well.
TEST_F(EventsTest, SkippedListeners) {
    struct Case {
        const char* name;
        std::function<void(EventsTest&, Node* target, EventListener* l)> apply;
        std::vector<std::string> reached;
    };
    const Case cases[] = {
        {"nothing special", [](EventsTest&, Node*, EventListener*) {}, {"child", "target"}},
        {"paused target",
         [](EventsTest& t, Node* n, EventListener*) { t.dispatcher()->pauseEventListenersForTarget(n); },
         {"child"}},
        {"paused target with its children",
         [](EventsTest& t, Node* n, EventListener*) {
             // The second argument extends the pause to the children. The case above omits it, and
             // there the child is still reached.
             t.dispatcher()->pauseEventListenersForTarget(n, true);
         },
         {}},
        {"paused and resumed",
         [](EventsTest& t, Node* n, EventListener*) {
             t.dispatcher()->pauseEventListenersForTarget(n, true);
             t.dispatcher()->resumeEventListenersForTarget(n, true);
         },
         {"child", "target"}},
        {"disabled listener", [](EventsTest&, Node*, EventListener* l) { l->setEnabled(false); }, {"child"}},
        {"invisible target",
         [](EventsTest&, Node* n, EventListener*) { n->setVisible(false); },
         {"child", "target"}},
        {"transparent target at scale 0",
         [](EventsTest&, Node* n, EventListener*) {
             // Dispatch considers neither opacity nor size: a node scaled to nothing still
             // receives the touch at 50, 50. Deciding whether a touch hits the node is therefore
             // up to the callback.
             n->setOpacity(0);
             n->setScale(0);
         },
         {"child", "target"}},
        {"taken out of the scene",
         [](EventsTest& t, Node* n, EventListener*) {
             // The reference is taken before the removal so that the node outlives its parent's
             // hold on it. It then still exists when the touch is sent, and being outside the
             // scene is the reason it gets nothing.
             t.keep.push_back(retain(n));
             n->removeFromParentAndCleanup(false);
         },
         {}},
        {"moved to a scene that is not running",
         [](EventsTest& t, Node* n, EventListener*) {
             // This scene is never run, so having a scene as parent is not enough: it must be the
             // running one. Both objects are kept, since the running scene holds neither of them
             // any more.
             Scene* other = Scene::create();
             t.keep.push_back(retain(other));
             t.keep.push_back(retain(n));
             n->removeFromParentAndCleanup(false);
             other->addChild(n);
         },
         {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Node* target = addNode();
        auto* l = oneByOne(target, "target", false);
        oneByOne(addNode({100, 100}, target), "child", false);
        // Applied after both listeners were added, so each change has to take effect on existing
        // registrations.
        c.apply(*this, target, l);
        EXPECT_EQ(began(), c.reached);
        target->removeFromParent();
    }
}

TEST_F(EventsTest, NodeThatNeverEnteredTheSceneGetsNothing) {
    // The test holds the node itself because no parent does until it is added to the scene below.
    auto outside = retain(Node::create());
    oneByOne(outside.get(), "outside", true);
    oneByOne(addNode(), "inside", false);
    EXPECT_EQ(began(), std::vector<std::string>{"inside"});
    // The listener added earlier becomes active once its node enters, with no second registration.
    // At z 5 it precedes "inside" at 0, and as it claims without swallowing, both are reached.
    scene->addChild(outside.get(), 5);
    EXPECT_EQ(began(), (std::vector<std::string>{"outside", "inside"}));
}

TEST_F(EventsTest, ClaimEndsWhenTheListenerIsPausedMidTouch) {
    Node* n = addNode();
    oneByOne(n, "n", true);
    queueTouch(TouchPhase::Began, 50, 50);
    frames(1);
    // The touch is still held at this point. Its end arrives during the pause, so the listener
    // never learns of it.
    dispatcher()->pauseEventListenersForTarget(n);
    queueTouch(TouchPhase::Ended, 50, 50);
    frames(1);
    dispatcher()->resumeEventListenersForTarget(n);
    // No new touch has begun, so these two events could be logged only if the claim had survived
    // the pause.
    queueTouch(TouchPhase::Moved, 50, 50);
    queueTouch(TouchPhase::Ended, 50, 50);
    frames(1);
    EXPECT_EQ(log, std::vector<std::string>{"n.began"}) << "the old claim is gone";
}

TEST_F(EventsTest, NewTouchVoidsAClaimWhoseEndNeverCame) {
    Node* n = addNode();
    // The callback captures this by reference, so the test can change its answer between the two
    // touches.
    bool claim = true;
    auto* l = EventListenerTouchOneByOne::create();
    l->onTouchBegan = [&](Touch*, Event*) {
        log.push_back("began");
        return claim;
    };
    l->onTouchMoved = [&](Touch*, Event*) { log.push_back("moved"); };
    l->onTouchEnded = [&](Touch*, Event*) { log.push_back("ended"); };
    dispatcher()->addEventListenerWithSceneGraphPriority(l, n);
    queueTouch(TouchPhase::Began, 50, 50);  // claimed; its end is lost
    frames(1);
    claim = false;
    // This has the same finger id as the lost touch, since queueTouch defaults to 0. If the
    // earlier claim still counted, the move and the end that follow would be logged although this
    // touch was refused.
    queueTouch(TouchPhase::Began, 60, 60);
    queueTouch(TouchPhase::Moved, 70, 70);
    queueTouch(TouchPhase::Ended, 70, 70);
    frames(1);
    EXPECT_EQ(log, (std::vector<std::string>{"began", "began"}));
}

TEST_F(EventsTest, ListenerRemovedDuringDispatchIsNotCalled) {
    Node* top = addNode({100, 100}, nullptr, 1);
    Node* bottom = addNode({100, 100}, nullptr, 0);
    auto* l = EventListenerTouchOneByOne::create();
    // The removal happens in the middle of dispatch, when both listeners of the lower node are
    // still waiting for their turn. Returning false keeps the touch going, so the removal is the
    // only thing that can stop it from reaching them.
    l->onTouchBegan = [this, bottom](Touch*, Event*) {
        log.push_back("top.began");
        bottom->removeFromParent();
        return false;
    };
    dispatcher()->addEventListenerWithSceneGraphPriority(l, top);
    oneByOne(bottom, "bottom", true);
    allAtOnce(bottom, "bottomAll");
    // The whole gesture is sent so that a late moved or ended call to the removed all-at-once
    // listener would show up too.
    gesture();
    EXPECT_EQ(log, std::vector<std::string>{"top.began"});
}

TEST_F(EventsTest, TouchesArriveInDesignPointsPerAxis) {
    struct Case {
        Size frame;
        Vec2 pixel, point;
    };
    // Pixels count from the top left, design points from the bottom left of 640 by 1136, and each
    // axis has its own scale. For a 320x568 frame both double: x is 160 * 2 = 320 and y is (568 -
    // 142) * 2 = 852. For 1280x1136 only x is halved, so 640 becomes 320, and y turns 0 into 1136.
    const Case cases[] = {
        {{640, 1136}, {100, 136}, {100, 1000}},
        {{320, 568}, {160, 142}, {320, 852}},
        {{1280, 1136}, {640, 0}, {320, 1136}},
        {{750, 1334}, {0, 1334}, {0, 0}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.frame.width) + "x" + std::to_string(c.frame.height));
        Director::getInstance()->setFrameSize(c.frame);
        Vec2 location, view;
        Node* n = addNode();
        auto* l = EventListenerTouchOneByOne::create();
        l->onTouchBegan = [&](Touch* t, Event*) {
            location = t->getLocation();
            view = t->getLocationInView();
            return false;
        };
        dispatcher()->addEventListenerWithSceneGraphPriority(l, n);
        // The event is built by hand because queueTouch would first convert from design points,
        // using the inverse of the mapping tested here. The fields left at their defaults make it
        // a touch that begins.
        InputEvent e;
        e.viewPixel = c.pixel;
        Director::getInstance()->queueInput(e);
        frames(1);
        // The design point results from scaling and is compared with a tolerance, while the view
        // location must be the queued pixel exactly.
        EXPECT_NEAR(location.x, c.point.x, 1e-3);
        EXPECT_NEAR(location.y, c.point.y, 1e-3);
        EXPECT_EQ(view, c.pixel);
        n->removeFromParent();
    }
}

TEST_F(EventsTest, TouchKeepsItsStartAndPreviousLocation) {
    std::vector<Vec2> seen;
    Node* n = addNode();
    auto* l = EventListenerTouchOneByOne::create();
    l->onTouchBegan = [](Touch*, Event*) { return true; };
    l->onTouchMoved = [&](Touch* t, Event*) {
        seen.push_back(t->getStartLocation());
        seen.push_back(t->getPreviousLocation());
        seen.push_back(t->getDelta());
    };
    dispatcher()->addEventListenerWithSceneGraphPriority(l, n);
    // All three events share one frame, yet each move must be delivered separately with its own
    // previous location.
    queueTouch(TouchPhase::Began, 10, 20);
    queueTouch(TouchPhase::Moved, 15, 30);
    queueTouch(TouchPhase::Moved, 25, 30);
    frames(1);
    // Each move adds three entries: start, previous and delta. The first goes from 10, 20 to 15,
    // 30, a delta of 5, 10; the second starts from 15, 30 and has a delta of 10, 0. The start
    // stays at 10, 20 throughout.
    EXPECT_EQ(seen, (std::vector<Vec2>{{10, 20}, {10, 20}, {5, 10}, {10, 20}, {15, 30}, {10, 0}}));
}

// Fingers queued in one frame reach an all-at-once listener in one list per phase, lowest id
// first; a second event of the same finger opens a new list; a finger that a swallowing one-by-one
// listener claimed is left out of the list.
TEST_F(EventsTest, SeveralFingersReachAllAtOnceListenersInOneList) {
    struct Queued {
        TouchPhase phase;
        int id;
    };
    struct Case {
        const char* name;
        bool swallowFirstFinger;
        std::vector<Queued> queued;
        std::vector<std::string> lists;
    };
    using P = TouchPhase;
    // In the first case finger 1 is queued before finger 0, yet the lists read 0,1. In the third,
    // the lift of finger 1 separates the two moves, so they are not joined into "moved 0,2"; none
    // of those fingers began, and the listener is still told.
    const Case cases[] = {
        {"two fingers down, moving and up together",
         false,
         {{P::Began, 1}, {P::Began, 0}, {P::Moved, 0}, {P::Moved, 1}, {P::Ended, 1}, {P::Ended, 0}},
         {"began 0,1", "moved 0,1", "ended 0,1"}},
        {"one finger moving twice in a frame",
         false,
         {{P::Began, 0}, {P::Moved, 0}, {P::Moved, 0}, {P::Ended, 0}},
         {"began 0", "moved 0", "moved 0", "ended 0"}},
        {"a finger lifts while another moves",
         false,
         {{P::Moved, 0}, {P::Ended, 1}, {P::Moved, 2}},
         {"moved 0", "ended 1", "moved 2"}},
        {"the claimed finger is not in the list",
         true,
         {{P::Began, 0}, {P::Began, 1}, {P::Moved, 0}, {P::Moved, 1}, {P::Ended, 0}, {P::Ended, 1}},
         {"began 1", "moved 1", "ended 1"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Node* n = addNode();
        std::vector<std::string> lists;
        // Makes one callback per phase. It refers to the case's own list and copies the phase
        // pointer, which stays valid after the call because a string literal is passed.
        auto record = [&](const char* phase) {
            return [&lists, phase](const std::vector<Touch*>& touches, Event*) {
                std::string s = phase;
                // A space precedes the first id and a comma each further one, as in "moved 0,1".
                for (size_t i = 0; i < touches.size(); ++i)
                    s += (i ? "," : " ") + std::to_string(touches[i]->getID());
                lists.push_back(s);
            };
        };
        auto* all = EventListenerTouchAllAtOnce::create();
        all->onTouchesBegan = record("began");
        all->onTouchesMoved = record("moved");
        all->onTouchesEnded = record("ended");
        dispatcher()->addEventListenerWithSceneGraphPriority(all, n);
        // This listener is added after the all-at-once one on the same node and still sees each
        // touch first, so it can take finger 0 out of the lists. It refuses finger 1, which goes
        // on.
        if (c.swallowFirstFinger) {
            auto* one = EventListenerTouchOneByOne::create();
            one->setSwallowTouches(true);
            one->onTouchBegan = [](Touch* t, Event*) { return t->getID() == 0; };
            dispatcher()->addEventListenerWithSceneGraphPriority(one, n);
        }
        // Everything is queued before the single step below, because events can be grouped only
        // within one frame. The id shifts x, so finger 2 is at 102.
        for (const auto& q : c.queued) queueTouch(q.phase, 100.0f + float(q.id), 200, q.id);
        frames(1);
        EXPECT_EQ(lists, c.lists);
        n->removeFromParent();
    }
}

TEST_F(EventsTest, KeyReleasedReachesKeyboardListenersWithTheBackCode) {
    std::vector<int> codes;
    Node* n = addNode();
    auto* k = EventListenerKeyboard::create();
    k->onKeyReleased = [&](KeyCode c, Event*) { codes.push_back(int(c)); };
    dispatcher()->addEventListenerWithSceneGraphPriority(k, n);
    InputEvent e;
    e.kind = InputEvent::Kind::KeyReleased;
    // The raw number 6 must arrive as KeyCode::BACK.
    e.key = 6;
    Director::getInstance()->queueInput(e);
    frames(1);
    // The same release is sent again while the node is paused. The single code expected at the end
    // shows that pausing silences keyboard listeners as well as touch listeners.
    dispatcher()->pauseEventListenersForTarget(n);
    Director::getInstance()->queueInput(e);
    frames(1);
    EXPECT_EQ(codes, std::vector<int>{int(KeyCode::BACK)});
}

}  // namespace
}  // namespace pn::test
