// Engine core costs: one frame of many animated nodes, and one touch through many listeners.
#include <benchmark/benchmark.h>

#include "engine/actions.h"
#include "engine/director.h"
#include "engine/events.h"
#include "engine/log.h"

using namespace pn;

namespace {

// Resets the shared director first, so nothing from an earlier benchmark is left in it. With no
// renderer set, the timings leave the drawing backend out. The one frame run here keeps
// first-frame work out of the caller's loop.
Scene* freshScene() {
    auto* d = Director::getInstance();
    d->reset();
    d->setRenderer(nullptr);
    auto* s = Scene::create();
    d->runWithScene(s);
    d->mainLoop(1.0f / 60);
    return s;
}

// Every node runs a repeating sequence of moves and scales, as scene decorations do.
void BM_FrameOf10000AnimatedNodes(benchmark::State& state) {
    setLogToStderr(false);
    Scene* s = freshScene();
    auto* layer = Layer::create();
    s->addChild(layer);
    for (int i = 0; i < 10000; ++i) {
        auto* n = Node::create();
        n->setContentSize(Size(10, 10));
        n->setPosition(float(i % 640), float(i % 1136));
        layer->addChild(n);
        // One round takes 0.5 + 0.3 + 0.5 + 0.3 = 1.6 s, or 96 frames, and ends at the starting
        // place and scale, so the nodes do not drift however long the run. The nullptr ends the
        // argument list.
        n->runAction(RepeatForever::create(
            Sequence::create(MoveBy::create(0.5f, Vec2(10, 0)), ScaleTo::create(0.3f, 1.2f),
                             MoveBy::create(0.5f, Vec2(-10, 0)), ScaleTo::create(0.3f, 1.0f), nullptr)));
    }
    auto* d = Director::getInstance();
    // The first frame with the new actions runs untimed.
    d->mainLoop(1.0f / 60);
    for (auto _ : state) d->mainLoop(1.0f / 60);
    // Counts one item per node and frame, so the reported rate is nodes per second.
    state.SetItemsProcessed(state.iterations() * 10000);
    d->reset();
}
BENCHMARK(BM_FrameOf10000AnimatedNodes)->Unit(benchmark::kMillisecond);

// A touch (began and ended) visits 200 one-by-one listeners, none of which claims it.
void BM_TouchThrough200Listeners(benchmark::State& state) {
    setLogToStderr(false);
    Scene* s = freshScene();
    auto* d = Director::getInstance();
    for (int i = 0; i < 200; ++i) {
        auto* n = Node::create();
        n->setContentSize(Size(20, 20));
        n->setPosition(float(i * 3 % 600), float(i * 5 % 1100));
        s->addChild(n, i % 7);
        auto* l = EventListenerTouchOneByOne::create();
        // The hit test is worked out before "&& false" refuses the touch, so its cost is part of
        // the measurement.
        l->onTouchBegan = [n](Touch* t, Event*) {
            return n->getBoundingBox().containsPoint(n->getParent()->convertToNodeSpace(t->getLocation())) &&
                   false;
        };
        d->getEventDispatcher()->addEventListenerWithSceneGraphPriority(l, n);
    }
    d->mainLoop(1.0f / 60);
    auto* disp = d->getEventDispatcher();
    for (auto _ : state) {
        // Began and ended come in pairs with the same id, so no touch is still open when the next
        // iteration starts.
        disp->dispatchTouch(TouchPhase::Began, 0, Vec2(320, 568), Vec2(320, 568));
        disp->dispatchTouch(TouchPhase::Ended, 0, Vec2(320, 568), Vec2(320, 568));
    }
    d->reset();
}
BENCHMARK(BM_TouchThrough200Listeners)->Unit(benchmark::kMicrosecond);

}  // namespace
