// Level 7, dress-up: the baby stands in its room and the child dresses it by taps. A bottom panel
// holds six clothing categories in a horizontal scroll list; a tap on a category slides in that
// category's side panel, a vertical list of items; a tap on an item puts it on the baby. Once an
// item of every category has been worn, the settings panel's next button shows, and the hint hand
// points at it.
//
// Categories (arrays are indexed from 0, so index k - 1 is category k): 1 dresses, 2 trousers,
// 3 tops (10 items each), 4 socks, 5 ribbons, 6 bibs (5 items each). A dress takes off trousers
// and top; trousers or a top take off the dress.
//
// Panel_Busy: -1 until the opening demonstration ends (no tap counts), 1 while a side panel comes
// in and shows its list, 0 once it has. A tap on a category counts from the end of the opening
// on; a tap on an item of the panel in view counts at once, except while that panel still
// arrives or runs its demonstration scroll: then it is answered as soon as the scroll ends.
#pragma once

#include <functional>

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
    // Locks the lists while an overlay of the settings panel is open (the squeeze runs on its own).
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
    int Shown_Category = 0;  // the category whose side panel is in view, or on its way in; 0 none
    int Waiting_Item = 0;    // an item tapped while its panel arrives: 100 x category + item; 0 none

  private:
    void Build_Bottom_Panel();
    void Register_State();
    void Category_Tapped(int k);
    void Item_Tapped(int k, int i);
    // Every list takes touches, or none does.
    void Lists_Enabled(bool on);
    // The opening scroll of a list, from one end to the other; the list takes no touch meanwhile.
    // `then` runs when it has arrived.
    void Demonstrate(pn::ui::ScrollView* list, std::function<void()> then = {});
    static constexpr float kDemoSeconds = 2.0f;
    // From the item that completes the outfit to the hand at the next button: its praise has played.
    static constexpr float kNextHintAfter = 2.0f;
    // The shelf's cream window in the shelf picture's own space (x from its left edge, the list's
    // bottom): the category list shows its tiles only there, never on the shelf's rim.
    static constexpr float kShelfWindowLeft = 38, kShelfWindowRight = 1022, kShelfListBottom = 89;
};
