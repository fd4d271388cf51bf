// Level 7, dress-up: the baby stands in its room and the child dresses it by taps. A bottom panel
// holds six clothing categories in a horizontal scroll list; a tap on a category slides in that
// category's side panel, a vertical list of items; a tap on an item puts it on the baby. Once an
// item of every category has been worn, the settings panel's next button shows.
//
// Categories (arrays are indexed from 0, so index k - 1 is category k): 1 dresses, 2 trousers,
// 3 tops (10 items each), 4 socks, 5 ribbons, 6 bibs (5 items each). A dress takes off trousers
// and top; trousers or a top take off the dress.
//
// Panel_Busy: -1 until the opening demonstration ends, 1 while a side panel comes in and shows
// its list, 0 when taps on categories and items count.
#pragma once

#include "engine/ui.h"
#include "kit/activity_scene.h"

class DressupView : public ActivityScene {
  public:
    static constexpr int kCategories = 6;
    static constexpr int kMaxItems = 10;

    static pn::Scene* createScene();
    PN_CREATE_FUNC(DressupView)
    bool init() override;
    const char* className() const override { return "DressupView"; }

    // Builds the six side panels with their item lists and item buttons.
    void SetSidePanel();
    // Slides side panel k (1 .. 6) in and the others out.
    void PanelIN(int k);
    // Touch events of every category and item button; acts on a completed tap only.
    void onScrollViewAction(pn::ui::Ref* sender, pn::ui::Widget::TouchEventType type);
    // Banner squeeze; locks the lists while an overlay of the settings panel is open.
    void update(float dt) override;
    // Touch-began: a touch on the panel's settings or back button locks the lists until the
    // overlay it opens is closed again.
    void TouchOnSprite() override;

    // Number of items of category k (1 .. 6).
    static int itemCount(int k) { return k <= 3 ? 10 : 5; }

    pn::Sprite* Background = nullptr;
    pn::Sprite* Bottom_Panel = nullptr;
    pn::ui::ScrollView* Category_List = nullptr;
    pn::ui::Button* Category_Buttons[kCategories] = {};
    pn::Sprite* Side_Panels[kCategories] = {};
    pn::ui::ScrollView* Item_Lists[kCategories] = {};
    pn::ui::Button* Item_Buttons[kCategories][kMaxItems] = {};
    int Panel_Busy = -1;
    bool Category_Done[kCategories] = {};

  private:
    void Build_Bottom_Panel();
    void Register_State();
    void Category_Tapped(int k);
    void Item_Tapped(int k, int i);
    // Every list takes touches, or none does.
    void Lists_Enabled(bool on);
    // The opening scroll of a list, from one end to the other; the list takes no touch meanwhile.
    void Demonstrate(pn::ui::ScrollView* list);
    static constexpr float kDemoSeconds = 2.0f;
};
