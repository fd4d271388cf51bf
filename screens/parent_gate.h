// The grown-ups' gate: a padlock in a ring of twelve dots over a dimmed screen. Pressing the padlock
// and holding it for three seconds lights the dots one by one; letting go, or sliding off the ring,
// puts them out again. When the ring is full the gate closes and its action runs. A tap anywhere
// else, the cross or the back key closes it without the action. A toddler's taps, mashing and
// quick drags never hold still that long on one spot; a parent does it at once, and the padlock
// says "not for you" without a word to read.
//
// The settings panel owns one and puts it in front of quitting in kiosk mode, of the settings popup
// in kiosk mode, and of the kiosk switch. Touches reach it through the panel's touch handlers, in
// the gate's own space (the panel's).
#pragma once

#include <functional>

#include "engine/node.h"

class ParentGate : public pn::Layer {
  public:
    PN_CREATE_FUNC(ParentGate)
    bool init() override;
    const char* className() const override { return "ParentGate"; }
    void update(float dt) override;

    // Seconds the padlock must be held, and how many dots the ring has.
    static constexpr float kHoldSeconds = 3.0f;
    static constexpr int kDots = 12;
    // The padlock's place (panel points) and the ring's radius; a finger that strays further than
    // the ring from the padlock lets go.
    static constexpr float kCentreX = 320, kCentreY = 600, kRingRadius = 150;

    // Shows the gate; `onPass` runs when the ring fills, `onCancel` when it is closed without.
    void Open(std::function<void()> onPass, std::function<void()> onCancel);
    // Closes the gate without its action (the back key, the cross, a tap outside).
    void Cancel();
    bool IsOpen() const { return open_; }

    // The first touch, in the gate's space.
    void TouchBegan(pn::Vec2 p);
    void TouchMoved(pn::Vec2 p);
    void TouchEnded();

    pn::Sprite* Gate_Dim = nullptr;
    pn::Sprite* Gate_Card = nullptr;
    pn::Sprite* Gate_Lock = nullptr;
    pn::Sprite* Gate_Close = nullptr;
    pn::Sprite* Gate_Dots[kDots] = {};

  private:
    void Close();
    void LetGo();
    void ShowDots(int lit);
    bool OnRing(pn::Vec2 p) const;

    bool open_ = false;
    bool holding_ = false;
    float held_ = 0;
    int lit_ = 0;
    std::function<void()> onPass_, onCancel_;
};
