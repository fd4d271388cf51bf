/*
 * Puts up a lock that opens only after a finger has rested on its ring for kHoldSeconds. Open
 * stores two callbacks, shows the layer and starts update, which adds up the time while holding_
 * is set; the touch methods set and clear that flag. An opening ends in one callback at most:
 * onPass once the hold is complete, or onCancel from Cancel.
 */
#include "screens/parent_gate.h"

#include <cmath>

#include "app/shell_nodes.h"
#include "engine/actions.h"
#include "engine/inspect.h"

using namespace pn;

namespace {
constexpr const char* kDotOff = "Gate_Dot_Off.png";
constexpr const char* kDotOn = "Gate_Dot_On.png";
constexpr const char* kLockShut = "Gate_Lock.png";
constexpr const char* kLockOpen = "Gate_Lock_Open.png";
}  // namespace

bool ParentGate::init() {
    if (!Layer::init()) return false;
    const Vec2 centre(kCentreX, kCentreY);
    Gate_Dim = shell::addNamed(this, "Gate_Dim", this, "Setting_Backbg.png", Vec2(320, 568), 1, 0);
    Gate_Card = shell::addNamed(this, "Gate_Card", this, "Gate_Card.png", centre, 1, 1);
    Gate_Lock = shell::addNamed(this, "Gate_Lock", this, kLockShut, centre, 1, 3);
    Gate_Close = shell::addNamed(this, "Gate_Close", this, "Setting_close.png",
                                 Vec2(kCentreX + 205, kCentreY + 205), 0.6f, 3);
    for (int i = 0; i < kDots; ++i) {
        // Clockwise from the top, as a clock's hand goes.
        float a = float(i) * 2 * float(M_PI) / kDots;
        // Sine for x and cosine for y put angle 0 at the top; a quarter turn, with sine 1, lies to
        // the right.
        Vec2 at(kCentreX + kRingRadius * std::sin(a), kCentreY + kRingRadius * std::cos(a));
        Gate_Dots[i] = shell::addNamed(this, shell::indexed("Gate_Dots", size_t(i)), this, kDotOff, at, 1, 2);
    }
    setVisible(false);

    auto& ins = inspector();
    ins.watch("Gate_Open", &open_);
    ins.watch("Gate_Held", &held_);
    return true;
}

void ParentGate::Open(std::function<void()> onPass, std::function<void()> onCancel) {
    onPass_ = std::move(onPass);
    onCancel_ = std::move(onCancel);
    open_ = true;
    holding_ = false;
    held_ = 0;
    ShowDots(0);
    Gate_Lock->setTexture(kLockShut);
    Gate_Lock->setScale(1);
    setVisible(true);
    scheduleUpdate();
}

// Shared end of both outcomes. It calls neither callback, so Cancel and update do that themselves
// afterwards.
void ParentGate::Close() {
    open_ = false;
    holding_ = false;
    held_ = 0;
    setVisible(false);
    unscheduleUpdate();
    Gate_Lock->stopAllActions();
}

void ParentGate::Cancel() {
    if (!open_) return;
    Close();
    // Taken out, and the other slot cleared, before the call, so done may call Open again without
    // its new callbacks being wiped.
    auto done = std::move(onCancel_);
    onPass_ = nullptr;
    if (done) done();
}

bool ParentGate::OnRing(Vec2 p) const {
    float dx = p.x - kCentreX, dy = p.y - kCentreY;
    return dx * dx + dy * dy <= kRingRadius * kRingRadius;
}

void ParentGate::ShowDots(int lit) {
    lit_ = lit;
    for (int i = 0; i < kDots; ++i) Gate_Dots[i]->setTexture(i < lit ? kDotOn : kDotOff);
}

// Progress is lost, not paused. Sliding back onto the ring doesn't resume it, as only TouchBegan
// sets holding_.
void ParentGate::LetGo() {
    holding_ = false;
    held_ = 0;
    ShowDots(0);
    Gate_Lock->stopAllActions();
    Gate_Lock->setScale(1);
}

void ParentGate::TouchBegan(Vec2 p) {
    if (!open_) return;
    if (OnRing(p)) {
        holding_ = true;
        held_ = 0;
        ShowDots(0);
        // The padlock gives under the finger: it is being pressed.
        Gate_Lock->stopAllActions();
        Gate_Lock->runAction(ScaleTo::create(0.15f, 0.92f));
        shell::playSound("btn_click.mp3");
    } else {
        // The cross, or anywhere off the ring: not now.
        shell::playSound("btn_click.mp3");
        Cancel();
    }
}

void ParentGate::TouchMoved(Vec2 p) {
    if (open_ && holding_ && !OnRing(p)) LetGo();
}

void ParentGate::TouchEnded() {
    if (open_ && holding_) LetGo();
}

void ParentGate::update(float dt) {
    if (!open_ || !holding_) return;
    held_ += dt;
    // With 8 dots and a 2 s hold, for example, 0.5 s lights 2. The 1e-4 lets a sum a hair short of
    // a step count, and min caps a long frame at kDots.
    int lit = std::min(kDots, int(std::floor(held_ / kHoldSeconds * kDots + 1e-4f)));
    if (lit != lit_) {
        ShowDots(lit);
        shell::playSound("btn_click.mp3");
    }
    if (held_ + 1e-4f < kHoldSeconds) return;
    Gate_Lock->setTexture(kLockOpen);
    // Closed before the callback runs, so pass finds the gate shut and may open it again.
    Close();
    auto pass = std::move(onPass_);
    onCancel_ = nullptr;
    if (pass) pass();
}
