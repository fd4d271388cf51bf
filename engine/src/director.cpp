#include "engine/director.h"

#include <algorithm>
#include <chrono>
#include <unordered_set>

#include "engine/audio.h"
#include "engine/log.h"
#include "engine/render.h"
#include "engine/texture.h"

namespace pn {

TransitionFade* TransitionFade::create(float duration, Scene* scene) {
    return make<TransitionFade>(duration < 0 ? 0 : duration, retain(scene));
}

TransitionFade* TransitionFade::create(float duration, Scene* scene, const Color3B& color) {
    auto* t = create(duration, scene);
    t->color_ = color;
    return t;
}

Director* Director::getInstance() {
    // Never destroyed: nodes may be released during static destruction and still ask for it.
    static Director* d = new Director();
    return d;
}

void Director::reset() {
    auto drop = [](std::shared_ptr<Scene>& s) {
        if (!s) return;
        if (s->isRunning()) s->onExit();
        s->cleanup();
        s.reset();
    };
    drop(outgoing_);
    if (transition_) {
        auto in = retain(transition_->inScene());
        drop(in);
    }
    transition_.reset();
    drop(running_);
    drop(next_);
    drop(afterTransition_);
    if (notification_) {
        if (notification_->isRunning()) notification_->onExit();
        notification_->cleanup();
        notification_.reset();
    }
    input_.clear();
    scheduler_.clear();
    dispatcher_.removeAllEventListeners();
    actionTargets_.clear();
    animating_ = true;
    ended_ = false;
    frames_ = 0;
    time_ = 0;
    AutoreleasePool::drain();
}

void Director::setRenderer(Renderer* r) {
    renderer_ = r;
    TextureCache::instance().setLayout(r ? r->pixelLayout() : PixelLayout());
}

void Director::setDesignResolutionSize(float w, float h, ResolutionPolicy) {
    design_ = Size(w, h);
}

Vec2 Director::convertToGL(const Vec2& px) const {
    float fw = frame_.width > 0 ? frame_.width : design_.width;
    float fh = frame_.height > 0 ? frame_.height : design_.height;
    return {px.x * design_.width / fw, design_.height - px.y * design_.height / fh};
}

Vec2 Director::convertToUI(const Vec2& p) const {
    return {p.x * frame_.width / design_.width, (design_.height - p.y) * frame_.height / design_.height};
}

Scene* Director::getRunningScene() const {
    if (transition_) return transition_->inScene();
    return running_.get();
}

void Director::runWithScene(Scene* scene) {
    if (!scene) return;
    if (running_ || transition_) {
        replaceScene(scene);
        return;
    }
    if (onReplaceRequested) onReplaceRequested(scene, "none", 0);
    next_ = retain(scene);
}

void Director::replaceScene(Scene* scene) {
    if (!scene) return;
    auto* fade = dynamic_cast<TransitionFade*>(scene);
    if (onReplaceRequested) {
        if (fade)
            onReplaceRequested(fade->inScene(), "fade", fade->duration());
        else
            onReplaceRequested(scene, "none", 0);
    }
    if (transition_)
        afterTransition_ = retain(scene);
    else
        next_ = retain(scene);
}

void Director::setRunning(std::shared_ptr<Scene> s) {
    if (running_ && running_ != s) {
        auto old = running_;
        if (old->isRunning()) old->onExit();
        old->cleanup();
        AutoreleasePool::add(old);
        sceneLeft_ = true;
    }
    running_ = std::move(s);
}

void Director::applyPendingScene() {
    if (transition_ || !next_) return;
    auto scene = std::move(next_);
    next_.reset();
    if (auto fade = std::dynamic_pointer_cast<TransitionFade>(scene)) {
        auto in = retain(fade->inScene());
        if (!in) return;
        if (in == running_) {
            // Fading to the scene that already runs: nothing to swap.
            return;
        }
        transition_ = fade;
        transitionElapsed_ = 0;
        outgoing_ = running_;
        running_.reset();
        if (!in->isRunning()) in->onEnter();
        return;
    }
    if (scene == running_) return;
    setRunning(scene);
    if (!running_->isRunning()) running_->onEnter();
    running_->onEnterTransitionDidFinish();
}

void Director::finishTransition() {
    auto in = retain(transition_->inScene());
    auto out = std::move(outgoing_);
    outgoing_.reset();
    transition_.reset();
    if (out) {
        if (out->isRunning()) out->onExit();
        out->cleanup();
        AutoreleasePool::add(out);
        sceneLeft_ = true;
    }
    running_ = in;
    if (running_) running_->onEnterTransitionDidFinish();
    if (afterTransition_) {
        next_ = std::move(afterTransition_);
        afterTransition_.reset();
    }
}

void Director::setNotificationNode(Node* n) {
    if (notification_ && notification_->isRunning()) notification_->onExit();
    notification_ = retain(n);
    if (notification_) notification_->onEnter();
}

void Director::registerActionTarget(Node* n) {
    // A node registers once; the list is pruned while stepping.
    for (auto it = actionTargets_.rbegin(); it != actionTargets_.rend() && it - actionTargets_.rbegin() < 4;
         ++it)
        if (!it->expired() && it->lock().get() == n) return;
    actionTargets_.push_back(retain(n));
}

void Director::stepActions(float dt) {
    std::vector<std::shared_ptr<Node>> nodes;
    nodes.reserve(actionTargets_.size());
    std::vector<std::weak_ptr<Node>> keep;
    keep.reserve(actionTargets_.size());
    for (auto& w : actionTargets_) {
        auto n = w.lock();
        if (!n || !n->hasActions()) continue;
        // Drop duplicates cheaply: a node may have registered more than once.
        if (n->stepMark_ == frames_ + 1) continue;
        n->stepMark_ = frames_ + 1;
        nodes.push_back(n);
        keep.push_back(w);
    }
    actionTargets_ = std::move(keep);
    for (auto& n : nodes) n->stepActions(dt);
}

namespace {
constexpr uint64_t kTextureSweepFrames = 120;
}

void Director::mainLoop(float dt) {
    if (!animating_ || ended_) return;
    applyPendingScene();

    // Input is off while a transition runs. Touches of one phase queued one after another (fingers
    // that moved in the same frame) go out together, lowest id first, so an all-at-once listener
    // gets them in one list; a second event of the same finger starts a new list.
    std::vector<TouchPoint> batch;
    TouchPhase batchPhase = TouchPhase::Began;
    auto flush = [&] {
        if (batch.empty()) return;
        std::stable_sort(batch.begin(), batch.end(), [](auto& a, auto& b) { return a.id < b.id; });
        dispatcher_.dispatchTouches(batchPhase, batch);
        batch.clear();
    };
    while (!input_.empty()) {
        InputEvent e = input_.front();
        input_.pop_front();
        if (inputFilter && inputFilter(e)) continue;
        if (transition_) continue;
        if (e.kind == InputEvent::Kind::Touch) {
            bool again = std::any_of(batch.begin(), batch.end(), [&](auto& p) { return p.id == e.id; });
            if (e.phase != batchPhase || again) flush();
            batchPhase = e.phase;
            batch.push_back(TouchPoint{e.id, convertToGL(e.viewPixel), e.viewPixel});
        } else {
            flush();
            dispatcher_.dispatchKey(KeyCode(e.key), e.kind == InputEvent::Kind::KeyPressed);
        }
    }
    flush();

    scheduler_.beginFrame();
    stepActions(dt);
    scheduler_.runUpdates(dt);
    scheduler_.runTimers(dt);

    if (transition_) {
        transitionElapsed_ += dt;
        if (transitionElapsed_ + 1e-7 >= transition_->duration()) finishTransition();
    }

    ++frames_;
    time_ = double(frames_) * interval_;
    lastDrawMs_ = 0;
    if (renderer_) {
        auto start = std::chrono::steady_clock::now();
        drawScene();
        lastDrawMs_ =
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    }
    AutoreleasePool::drain();
    if (sceneLeft_) {
        // The scene that left is gone now: so are the textures that only it used.
        sceneLeft_ = false;
        TextureCache::instance().removeUnused();
        SimpleAudioEngine::getInstance()->previousSceneLeft();
    } else if (frames_ % kTextureSweepFrames == 0) {
        // Pictures a scene has switched away from (a door's frames, a jug's fill levels) go too,
        // every few seconds; one shown again is decoded again.
        TextureCache::instance().removeUnused();
    }
    // No scene is leaving any more: the rest of the running scene's pictures are decoded now.
    if (!transition_ && !next_) TextureCache::instance().startWaitingDecodes();
}

void Director::drawRunningScene(Renderer& r) {
    Scene* s = getRunningScene();
    if (s) s->visit(r, Affine::identity());
}

namespace {

// Geometry that covers some of the design space (a sprite at scale 0, one parked far off screen or
// beside it does not).
bool onScreen(const Vertex* v, int count, Size design) {
    if (count <= 0) return false;
    float x0 = v[0].pos.x, x1 = x0, y0 = v[0].pos.y, y1 = y0;
    for (int i = 1; i < count; ++i) {
        x0 = std::min(x0, v[i].pos.x), x1 = std::max(x1, v[i].pos.x);
        y0 = std::min(y0, v[i].pos.y), y1 = std::max(y1, v[i].pos.y);
    }
    return x1 > x0 && y1 > y0 && x1 > 0 && y1 > 0 && x0 < design.width && y0 < design.height;
}

// Visits a scene as drawing would and hands each texture it would draw to the renderer's prepare(),
// up to a budget of pixels a frame.
class Preparer : public Renderer {
  public:
    Preparer(Renderer& r, long budget, Size design) : target_(r), budget_(budget), design_(design) {}
    void beginFrame(Color4B) override {}
    void endFrame() override {}
    void drawTriangles(const Texture* t, const Vertex* v, int count, BlendFunc) override {
        if (!t || !onScreen(v, count, design_)) return;
        t->want(v, count);
        if (!t || budget_ <= 0 || !t->pixelsReady() || !seen_.insert(t).second) return;
        if (t->gpuOwner == 0 || t->hasPixels()) budget_ -= long(t->width()) * t->height();
        target_.prepare(t);
    }
    void pushClip(const Rect&) override {}
    void popClip() override {}
    Image readPixels() override { return {}; }
    bool beginOffscreen(int, int, Color4B) override { return false; }
    Image endOffscreen() override { return {}; }

  private:
    Renderer& target_;
    long budget_;
    Size design_;
    std::unordered_set<const Texture*> seen_;
};

// Pixels of textures a fade prepares a frame (about a millisecond of copying).
constexpr long kPrepareBudget = 512 * 1024;

// Visits a scene as drawing would and tells whether every texture it would draw has its pixels.
class Readiness : public Renderer {
  public:
    explicit Readiness(Size design) : design_(design) {}
    void beginFrame(Color4B) override {}
    void endFrame() override {}
    void drawTriangles(const Texture* t, const Vertex* v, int count, BlendFunc) override {
        if (!t || !onScreen(v, count, design_)) return;
        t->want(v, count);
        if (!t->pixelsReady()) ready = false;
    }
    void pushClip(const Rect&) override {}
    void popClip() override {}
    Image readPixels() override { return {}; }
    bool beginOffscreen(int, int, Color4B) override { return false; }
    Image endOffscreen() override { return {}; }
    bool ready = true;

  private:
    Size design_;
};

}  // namespace

bool Director::drawScene() {
    Renderer& r = *renderer_;
    TextureCache& cache = TextureCache::instance();
    cache.setWaitsForPictures(r.waitsForPictures());
    if (frame_.width > 0 && frame_.height > 0)
        cache.setPixelsPerPoint(std::max(frame_.width / design_.width, frame_.height / design_.height));
    Scene* show = running_.get();
    double f = 1;
    if (transition_) {
        double d = transition_->duration();
        f = d > 0 ? std::clamp(transitionElapsed_ / d, 0.0, 1.0) : 1.0;
        show = f < 0.5 ? outgoing_.get() : transition_->inScene();
    }
    if (show && show != shownScene_.lock().get() && !r.waitsForPictures()) {
        Readiness check(design_);
        show->visit(check, Affine::identity());
        if (!check.ready && held_ < kHoldFrames) {
            ++held_;
            return false;
        }
    }
    held_ = 0;
    shownScene_ = show ? retain(show) : nullptr;
    r.beginFrame(Color4B(0, 0, 0, 255));
    if (transition_) {
        if (show) show->visit(r, Affine::identity());
        // While the old scene fades out, the new one's textures are made ready a few at a time.
        if (f < 0.5 && transition_->inScene()) {
            Preparer prep(r, kPrepareBudget, design_);
            transition_->inScene()->visit(prep, Affine::identity());
        }
        float a = float(f < 0.5 ? f * 2 : (1 - f) * 2);
        Color3B c = transition_->color();
        Vertex v[6];
        Vec2 p[4] = {{0, 0}, {design_.width, 0}, {design_.width, design_.height}, {0, design_.height}};
        int order[6] = {0, 1, 2, 0, 2, 3};
        for (int i = 0; i < 6; ++i) v[i] = {p[order[i]], {0, 0}, Color4B(c, uint8_t(std::lround(a * 255)))};
        r.drawTriangles(nullptr, v, 6, BlendFunc::alpha());
    } else if (show) {
        show->visit(r, Affine::identity());
    }
    if (notification_) notification_->visit(r, Affine::identity());
    r.endFrame();
    return true;
}

}  // namespace pn
