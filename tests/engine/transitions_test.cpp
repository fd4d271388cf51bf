// Scene replacement: plain swaps, fades, and replacements asked for while a fade runs.
#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "engine/actions.h"
#include "engine_test_support.h"

namespace pn::test {
namespace {

// Scenes and touch listeners write to one shared log as "name.event", so a test can compare the
// order of events across scenes.
class TransitionsTest : public EngineTest {
  public:
    // A logging scene with one full-window node that counts its touches. The test holds it, so it
    // can still be asked whether it runs after the director let it go.
    LoggingScene* makeScene(const std::string& name) {
        auto* s = LoggingScene::create(&log, name);
        held.push_back(retain<Scene>(s));
        Node* n = Node::create();
        n->setContentSize(Size(640, 1136));
        s->addChild(n);
        auto* l = EventListenerTouchOneByOne::create();
        // The name is captured by value because the listener outlives this call.
        l->onTouchBegan = [this, name](Touch*, Event*) {
            log.push_back(name + ".touch");
            return true;
        };
        Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(l, n);
        return s;
    }
    // Replaces the fixture's scene with `s` and enters it.
    void show(Scene* s) {
        Director::getInstance()->replaceScene(s);
        frames(1);
        ASSERT_TRUE(s->isRunning());
        // Drops the entries made by entering, so that a test's expected log starts from a settled
        // scene.
        log.clear();
    }
    int countOf(const std::string& entry) const { return int(std::count(log.begin(), log.end(), entry)); }
    // The node added by makeScene is the first child. A scene without children must not be passed.
    static Node* content(Scene* s) { return s->getChildren().front().get(); }

    std::vector<std::string> log;
    // Declared after the log and so released before it, while the log the scenes point to still
    // exists.
    std::vector<std::shared_ptr<Scene>> held;
};

TEST_F(TransitionsTest, PlainReplacementSwapsAtTheStartOfTheNextFrame) {
    auto* a = makeScene("A");
    show(a);
    // An interval of 0 fires on every frame, so a single frame run by A after the request would
    // leave an "A.timer" entry.
    content(a)->schedule([this](float) { log.push_back("A.timer"); }, 0, "tick");
    auto* b = makeScene("B");
    content(b)->runAction(CallFunc::create([this] { log.push_back("B.action"); }));
    content(b)->schedule([this](float) { log.push_back("B.timer"); }, 0, "tick");

    Director::getInstance()->replaceScene(b);
    EXPECT_TRUE(a->isRunning()) << "nothing changes before the next frame";
    EXPECT_EQ(Director::getInstance()->getRunningScene(), a);
    frames(1);
    // The swap comes before the frame's own work. A therefore gets no timer in this frame, while
    // B's action and timer, set up before it was shown, already run. Without a fade, enter and
    // finish follow each other directly.
    EXPECT_EQ(log, (std::vector<std::string>{"A.exit", "B.enter", "B.finish", "B.action", "B.timer"}));
    EXPECT_FALSE(a->isRunning());
    EXPECT_EQ(Director::getInstance()->getRunningScene(), b);

    log.clear();
    queueTouch(TouchPhase::Began, 10, 10);
    queueTouch(TouchPhase::Ended, 10, 10);
    frames(1);
    EXPECT_EQ(countOf("A.touch"), 0) << "the old scene's listeners end with it";
    EXPECT_EQ(countOf("B.touch"), 1);
}

TEST_F(TransitionsTest, ReplacementAskedForMidFrameLetsTheRestOfTheFrameRun) {
    auto* a = makeScene("A");
    show(a);
    auto* b = makeScene("B");
    // The request comes from the action phase, and timers run later in the same frame. "A.timer"
    // in the log and no "B.enter" show that the swap waited for the next frame.
    content(a)->runAction(CallFunc::create([this, b] {
        log.push_back("A.action");
        Director::getInstance()->replaceScene(b);
    }));
    content(a)->scheduleOnce([this](float) { log.push_back("A.timer"); }, 0, "k");
    frames(1);
    EXPECT_EQ(log, (std::vector<std::string>{"A.action", "A.timer"}));
    frames(1);
    EXPECT_TRUE(b->isRunning());
    EXPECT_FALSE(a->isRunning());
}

TEST_F(TransitionsTest, FadeEntersTheNewSceneAtOnceAndKeepsTheOldOneRunningUntilTheEnd) {
    auto* a = makeScene("A");
    show(a);
    Node* oldNode = content(a);
    // 60 points in 1 s is one point per frame, so the position tells how many frames the scene has
    // run.
    oldNode->runAction(MoveBy::create(1, Vec2(60, 0)));
    int oldTimer = 0, newTimer = 0;
    oldNode->schedule([&](float) { ++oldTimer; }, 0, "tick");
    auto* b = makeScene("B");
    Node* newNode = content(b);
    newNode->runAction(MoveBy::create(1, Vec2(60, 0)));
    newNode->schedule([&](float) { ++newTimer; }, 0, "tick");

    auto* d = Director::getInstance();
    // 0.5 s is 30 frames, counting the one in which B enters. The steps below are 1, then 28, then
    // the last one.
    d->replaceScene(TransitionFade::create(0.5f, b));
    frames(1);
    EXPECT_EQ(log, std::vector<std::string>{"B.enter"});
    EXPECT_TRUE(d->isInTransition());
    EXPECT_TRUE(a->isRunning());
    EXPECT_TRUE(b->isRunning());
    EXPECT_EQ(d->getRunningScene(), b);
    EXPECT_EQ(newTimer, 1);
    EXPECT_NEAR(newNode->getPositionX(), 1, 1e-3);

    // Input is off for the whole fade, and what arrived meanwhile is not replayed later.
    queueTouch(TouchPhase::Began, 10, 10);
    queueTouch(TouchPhase::Ended, 10, 10);
    frames(28);
    EXPECT_TRUE(d->isInTransition());
    EXPECT_TRUE(a->isRunning());
    EXPECT_EQ(oldTimer, 29);
    EXPECT_NEAR(oldNode->getPositionX(), 29, 1e-3);

    frames(1);  // 0.5 s
    EXPECT_FALSE(d->isInTransition());
    EXPECT_FALSE(a->isRunning());
    EXPECT_EQ(oldTimer, 30) << "the old scene ran through the last frame of the fade";
    // Unlike in a plain swap, B's finish waits until the fade is over and A has left.
    EXPECT_EQ(log, (std::vector<std::string>{"B.enter", "A.exit", "B.finish"}));
    frames(10);
    // A stays at its 30 frames, while B has run the 30 of the fade and 10 more.
    EXPECT_EQ(oldTimer, 30);
    EXPECT_EQ(newTimer, 40);
    EXPECT_EQ(countOf("A.touch") + countOf("B.touch"), 0);

    queueTouch(TouchPhase::Began, 10, 10);
    frames(1);
    EXPECT_EQ(countOf("B.touch"), 1);
    EXPECT_EQ(countOf("A.touch"), 0);
}

TEST_F(TransitionsTest, FadeOfZeroSecondsCompletesWithinTwoFrames) {
    auto* a = makeScene("A");
    show(a);
    auto* b = makeScene("B");
    Director::getInstance()->replaceScene(TransitionFade::create(0, b));
    // Whether the fade ends in its first or second frame is left open, but the counts below
    // require B to enter and finish exactly once.
    frames(2);
    EXPECT_FALSE(Director::getInstance()->isInTransition());
    EXPECT_FALSE(a->isRunning());
    EXPECT_TRUE(b->isRunning());
    EXPECT_EQ(Director::getInstance()->getRunningScene(), b);
    EXPECT_EQ(countOf("B.enter"), 1);
    EXPECT_EQ(countOf("B.finish"), 1);
}

TEST_F(TransitionsTest, ReplacementDuringAFadeLatestWinsOnceItEnds) {
    struct Case {
        const char* name;
        // Asks for replacements while A fades to B; returns the scene that must end up running.
        std::function<Scene*(TransitionsTest&, Scene* a, Scene* b)> ask;
        // Log entries that must not appear: a request overtaken by a later one is dropped without
        // its scene being entered.
        std::vector<std::string> neverEntered;
    };
    const Case cases[] = {
        {"two plain requests",
         [](TransitionsTest& t, Scene*, Scene*) {
             auto* d = Director::getInstance();
             d->replaceScene(t.makeScene("C"));
             Scene* last = t.makeScene("D");
             d->replaceScene(last);
             return last;
         },
         {"C.enter"}},
        {"a fade then a plain request",
         [](TransitionsTest& t, Scene*, Scene*) {
             auto* d = Director::getInstance();
             d->replaceScene(TransitionFade::create(0.5f, t.makeScene("C")));
             Scene* last = t.makeScene("D");
             d->replaceScene(last);
             return last;
         },
         {"C.enter"}},
        {"a plain request then a fade",
         [](TransitionsTest& t, Scene*, Scene*) {
             auto* d = Director::getInstance();
             d->replaceScene(t.makeScene("C"));
             Scene* last = t.makeScene("D");
             d->replaceScene(TransitionFade::create(0.5f, last));
             return last;
         },
         {"C.enter"}},
        {"the incoming scene itself",
         [](TransitionsTest&, Scene*, Scene* b) {
             // B is already coming in, so the request must neither cut the fade short nor leave B
             // stopped at the end.
             Director::getInstance()->replaceScene(b);
             return b;
         },
         {}},
        {"back to the outgoing scene",
         [](TransitionsTest&, Scene* a, Scene*) {
             // A is still running as the outgoing scene when it is asked for. It must be the one
             // running after both fades, with B stopped.
             Director::getInstance()->replaceScene(TransitionFade::create(0.2f, a));
             return a;
         },
         {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto* d = Director::getInstance();
        auto* a = makeScene("A");
        show(a);
        auto* b = makeScene("B");
        d->replaceScene(TransitionFade::create(0.5f, b));
        // 10 of the 30 frames. The 5 after the request make 15, so the fade must still be on when
        // it is checked.
        frames(10);
        ASSERT_TRUE(d->isInTransition());
        Scene* last = c.ask(*this, a, b);
        frames(5);
        EXPECT_TRUE(d->isInTransition()) << "the running fade is not cut short";
        EXPECT_TRUE(b->isRunning());
        // Covers the 15 frames left of this fade and a following one of up to 30, with room to
        // spare.
        frames(120);
        EXPECT_FALSE(d->isInTransition());
        EXPECT_EQ(d->getRunningScene(), last);
        EXPECT_TRUE(last->isRunning());
        // In the last two cases the scene asked for is A or B itself, so only the other one must
        // have stopped.
        if (last != a) {
            EXPECT_FALSE(a->isRunning());
        }
        if (last != b) {
            EXPECT_FALSE(b->isRunning());
        }
        for (auto& e : c.neverEntered) EXPECT_EQ(countOf(e), 0) << e;
        log.clear();
    }
}

TEST_F(TransitionsTest, NeverMoreThanTwoScenesRunAndOneOnceSettled) {
    auto* d = Director::getInstance();
    std::vector<Scene*> all;
    auto make = [&](const std::string& name) {
        auto* s = makeScene(name);
        all.push_back(s);
        return s;
    };
    // Counts over every scene made in this test, including those whose request was overtaken.
    auto running = [&] {
        return std::count_if(all.begin(), all.end(), [](auto& s) { return s->isRunning(); });
    };
    show(make("A"));
    // A burst of requests, some of them fades, spread over frames.
    for (int i = 0; i < 12; ++i) {
        Scene* s = make("S" + std::to_string(i));
        // Every third request is a plain swap. The others fade for 0 to 0.3 s, with zero-length
        // fades at 4 and 8.
        d->replaceScene(i % 3 == 0 ? static_cast<Scene*>(s) : TransitionFade::create(0.1f * float(i % 4), s));
        // After requests 0, 5 and 10 no frame runs, so the next request overtakes them before they
        // can start.
        for (int f = 0; f < i % 5; ++f) {
            frames(1);
            EXPECT_LE(running(), 2);
            // Exactly two during a fade, so neither scene may stop early, and exactly one
            // otherwise, so there is no gap without a scene.
            EXPECT_EQ(running(), d->isInTransition() ? 2 : 1);
        }
    }
    frames(120);
    EXPECT_EQ(running(), 1);
    EXPECT_EQ(d->getRunningScene(), all.back());
}

TEST_F(TransitionsTest, ResetDuringAFadeEndsBothScenes) {
    auto* a = makeScene("A");
    show(a);
    auto* b = makeScene("B");
    Director::getInstance()->replaceScene(TransitionFade::create(1, b));
    frames(5);
    // Only 5 of the 60 frames have passed. The director names B alone as the running scene, yet A
    // has to be ended too.
    Director::getInstance()->reset();
    EXPECT_FALSE(a->isRunning());
    EXPECT_FALSE(b->isRunning());
    EXPECT_EQ(Director::getInstance()->getRunningScene(), nullptr);
    // Frames must also run when there is no scene at all.
    frames(5);
}

}  // namespace
}  // namespace pn::test
