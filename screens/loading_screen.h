// The loading screen: the first scene after launch and the waiting room in front of every
// interstitial advertisement. A bar fills in 3 s, then ReplaceScene picks the next scene from the
// navigation globals. The whole layer keeps its proportions (fit factors); no banner squeeze, no
// settings panel, no back key.
#pragma once

#include "engine/events.h"
#include "engine/node.h"

namespace pn {
class Label;
class ProgressTimer;
}  // namespace pn

class LoadingScreen : public pn::Layer {
  public:
    LoadingScreen();
    static pn::Scene* createScene();
    PN_CREATE_FUNC(LoadingScreen)
    bool init() override;
    const char* className() const override { return "LoadingScreen"; }

    // Leaves the loading screen (3 s after init).
    void ReplaceScene();

    pn::Size Win_Size;
    pn::Sprite* Background = nullptr;
    pn::Sprite* Title = nullptr;
    pn::Sprite* Progress_Back = nullptr;
    pn::ProgressTimer* Progress_Bar = nullptr;
    pn::Label* Loading_Label = nullptr;
    pn::EventListenerTouchAllAtOnce* Touch_Listener = nullptr;
    pn::Vec2 Touch_Point;
};
