// The title screen: background, wobbling title, the baby in layers with a blinking layer, toys,
// and the play button that slides in and leads to the level selection.
#pragma once

#include <vector>

#include "engine/events.h"
#include "engine/node.h"

class MainScreen : public pn::Layer {
  public:
    MainScreen();
    static pn::Scene* createScene();
    PN_CREATE_FUNC(MainScreen)
    bool init() override;
    const char* className() const override { return "MainScreen"; }

    void onTouchesBegan(const std::vector<pn::Touch*>& touches, pn::Event* event);
    void onTouchesMoved(const std::vector<pn::Touch*>& touches, pn::Event* event);
    void onTouchesEnded(const std::vector<pn::Touch*>& touches, pn::Event* event);
    // Leaves for the level selection.
    void ReplaceScene();
    void Show_Overlay_Ad();
    // Banner squeeze.
    void update(float dt) override;

    pn::Size Win_Size;
    pn::Sprite* Background = nullptr;
    pn::Sprite* Title = nullptr;
    pn::Sprite* Char_Layers[6] = {};
    pn::Sprite* Toys_Back[2] = {};
    pn::Sprite* Toys[6] = {};
    pn::Sprite* Play_Button = nullptr;
    pn::EventListenerTouchAllAtOnce* Touch_Listener = nullptr;
    pn::Vec2 Touch_Point;
};
