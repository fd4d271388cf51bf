// The baby: posing and building its triangles for one frame, through the skeleton node.
#include <benchmark/benchmark.h>

#include <cstdlib>

#include "engine/director.h"
#include "engine/files.h"
#include "engine/log.h"
#include "engine/render.h"
#include "engine/skeleton_node.h"

using namespace pn;

namespace {

// Takes the triangles as a backend would, without rasterising them.
class CountingRenderer : public Renderer {
  public:
    void beginFrame(Color4B) override {}
    void endFrame() override {}
    void drawTriangles(const Texture*, const Vertex* v, int count, BlendFunc) override {
        // The sum runs over the whole benchmark and is divided by the iteration count at the end,
        // so 3000 vertices in 10 iterations are reported as 300 per frame.
        vertices += count;
        // Marks the vertex pointer as used, so the compiler cannot drop the work that produced it.
        benchmark::DoNotOptimize(v);
    }
    void pushClip(const Rect&) override {}
    void popClip() override {}
    Image readPixels() override { return {}; }
    bool beginOffscreen(int, int, Color4B) override { return false; }
    Image endOffscreen() override { return {}; }
    long vertices = 0;
};

void BM_BabyPoseAndDraw(benchmark::State& state, const char* animation) {
    setLogToStderr(false);
    const char* dir = std::getenv("PN_ASSET_DIR");
    Files::instance().setAssetDir(dir ? dir : "assets");
    auto* d = Director::getInstance();
    // Drops whatever scene an earlier benchmark in the same process left in the director.
    d->reset();
    auto* scene = Scene::create();
    auto* baby = SkeletonAnimation::createWithJsonFile("baby.json", "baby.atlas", 1);
    // The skeleton is null when its files could not be loaded; the benchmark then ends before the
    // pointer is used for posing.
    if (!baby->skeleton()) {
        state.SkipWithError("no baby asset (set PN_ASSET_DIR to build/assets)");
        return;
    }
    baby->setPosition(331.95f, 345.81f);
    baby->setScale(0.7f);
    scene->addChild(baby, 1);
    baby->setAnimation(0, animation, true);
    baby->setAttachment("Dress_3", "Dress_3");
    d->runWithScene(scene);
    // One frame runs ahead of the timed loop, so work that only a first frame does stays out of
    // the measurement.
    d->mainLoop(1.0f / 60);
    CountingRenderer r;
    for (auto _ : state) {
        // Stepping the node and visiting the scene directly, instead of calling mainLoop, keeps
        // the director's own frame work out of the timing.
        baby->update(1.0f / 60);
        scene->visit(r, Affine::identity());
    }
    state.counters["vertices/frame"] = double(r.vertices) / double(state.iterations());
    d->reset();
}
BENCHMARK_CAPTURE(BM_BabyPoseAndDraw, crying, "idle_cry")->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_BabyPoseAndDraw, hair_dryer, "idle_Hair_dryer")->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_BabyPoseAndDraw, clapping, "idle_Clapping_without_breathing")
    ->Unit(benchmark::kMicrosecond);

}  // namespace
