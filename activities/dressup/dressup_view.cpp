#include "activities/dressup/dressup_view.h"

#include <cstdio>
#include <string>
#include <vector>

#include "app/globals.h"
#include "engine/actions.h"
#include "engine/audio.h"
#include "engine/director.h"
#include "engine/events.h"
#include "engine/inspect.h"
#include "engine/skeleton_node.h"
#include "screens/setting_panel.h"

using namespace pn;
using pn::ui::Button;
using pn::ui::Ref;
using pn::ui::ScrollView;
using pn::ui::Widget;

namespace {

// One clothing category: its item pictures, the slot families an item shows and the families
// taken off before it (numbered like the category's items), and where its praise bursts.
struct Category {
    // A printf format with one %d, filled with the item number counted from 1.
    const char* itemImage;
    // Formats filled with the tapped item's number. A row may name two families, as the fourth
    // does, so that one tap fills two slots.
    std::vector<const char*> shows;
    // Emptied for the numbers 1 to itemCount of the tapped category, not of the family's own
    // category. This works because the families that cross categories (Dress, Pant, Top) have ten
    // items each, as do the categories that clear them.
    std::vector<const char*> hides;
    Vec2 particle;
};

// Row k - 1 belongs to category k, so the order here must follow the button images and itemCount.
// Example: item 4 of category 1 empties Dress_1 to Dress_10, Pant_1 to Pant_10 and Top_1 to
// Top_10, then fills Dress_4.
const Category kCategory[DressupView::kCategories] = {
    {"V7_Side_Tool1_%d.png", {"Dress_%d"}, {"Dress_%d", "Pant_%d", "Top_%d"}, {280, 505}},
    {"V7_Side_Tool2_%d.png", {"Pant_%d"}, {"Pant_%d", "Dress_%d"}, {280, 505}},
    {"V7_Side_Tool3_%d.png", {"Top_%d"}, {"Top_%d", "Dress_%d"}, {280, 505}},
    {"V7_Side_Tool4_%d.png",
     {"Shocks_Left_%d", "Shocks_Right_%d"},
     {"Shocks_Left_%d", "Shocks_Right_%d"},
     {274, 453}},
    {"V7_Side_Tool5_%d.png", {"Ribbon_%d"}, {"Ribbon_%d"}, {226, 812}},
    {"V7_Side_Tool6_%d.png", {"Eat_%d"}, {"Eat_%d"}, {280, 544}},
};

std::string numbered(const char* format, int n) {
    // snprintf cuts a longer result short, so a finished name must fit in 63 characters; a cut
    // name would no longer match its image or slot.
    char buf[64];
    std::snprintf(buf, sizeof buf, format, n);
    return buf;
}

const Vec2 kBottomPanelIn(318, 108);
const Vec2 kBottomPanelOut(318, -500);
// A function, so that Max_Gap_WIDTH is read at the time of the call; a constant at namespace level
// would keep whatever it held during static initialisation.
Vec2 sidePanelOut() {
    return {Max_Gap_WIDTH + 1000, 637};
}
Vec2 sidePanelIn() {
    return {Max_Gap_WIDTH + 555, 637};
}

}  // namespace

Scene* DressupView::createScene() {
    return Scene_Of<DressupView>();
}

bool DressupView::init() {
    if (!Kit_Init(Activity::Dressup)) return false;
    Panel_Busy = -1;
    for (bool& done : Category_Done) done = false;

    Background = Add("Background", "V7_BG.png", Vec2(320, 568), 1, 0);
    Create_Baby();
    Build_Bottom_Panel();
    SetSidePanel();
    // No hints while the child dresses the baby; the hand shows only the way on at the end.
    Create_Hint_Hand();
    Embed_Setting_Panel();
    Register_State();

    // The bottom panel rises, its list runs from its right end to its left once, then taps count.
    Bottom_Panel->runAction(Sequence::create(
        DelayTime::create(0.5f), MoveTo::create(0.5f, kBottomPanelIn), CallFunc::create([this] {
            Demonstrate(Category_List);
            Bottom_Panel->runAction(
                Sequence::create(DelayTime::create(1.5f), CallFunc::create([this] { Panel_Busy = 0; })));
        })));
    Schedule_Idle(0.5f);
    Start_Squeeze();

    // The back key may open the exit dialog as a touch on the back button does: the lists lock
    // until it is closed again.
    auto* keys = EventListenerKeyboard::create();
    keys->onKeyReleased = [this](KeyCode key, Event*) {
        if (key == KeyCode::BACK) scheduleUpdate();
    };
    Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(keys, this);
    return true;
}

void DressupView::Build_Bottom_Panel() {
    Bottom_Panel = Add("Bottom_Panel", "V7_Bottompanel.png", kBottomPanelOut, Item_Scale, 10);

    // The list's view is the shelf's window: a tile scrolled past it is clipped at the rim.
    const Size panel = Bottom_Panel->getContentSize();
    Category_List = Name("Category_List", ScrollView::create());
    Category_List->setContentSize(Size(kShelfWindowRight - kShelfWindowLeft, panel.height));
    Category_List->setInnerContainerSize(Size(2200, panel.height));
    Category_List->setDirection(ScrollView::Direction::HORIZONTAL);
    Category_List->setBounceEnabled(false);
    Category_List->setScrollBarEnabled(false);
    Category_List->setPosition(kShelfWindowLeft, kShelfListBottom);
    Bottom_Panel->addChild(Category_List);

    Size button;
    for (int k = 1; k <= kCategories; ++k) {
        const std::string image = numbered("V7_BotomPanel_Tool%d.png", k);
        auto* b = Name(shell::indexed("Category_Buttons", size_t(k - 1)), Button::create(image, image));
        b->setTag(k);
        if (k == 1) button = b->getContentSize();
        b->setPosition(Vec2(300 + (button.width + 70) * (k - 1), button.height * 0.5f));
        b->addTouchEventListener([this](Ref* s, Widget::TouchEventType t) { onScrollViewAction(s, t); });
        Category_List->addChild(b);
        Category_Buttons[k - 1] = b;
    }
}

void DressupView::SetSidePanel() {
    for (int k = 1; k <= kCategories; ++k) {
        auto* panel = Add(shell::indexed("Side_Panels", size_t(k - 1)), "V7_Sidepanel.png", sidePanelOut(),
                          Item_Scale, 10);
        Side_Panels[k - 1] = panel;

        const Size size = panel->getContentSize();
        auto* list = Name(shell::indexed("Item_Lists", size_t(k - 1)), ScrollView::create());
        list->setContentSize(Size(size.width, size.height - 50));
        list->setInnerContainerSize(Size(size.width, k <= 3 ? 2000 : 1150));
        list->setDirection(ScrollView::Direction::VERTICAL);
        list->setBounceEnabled(false);
        list->setScrollBarEnabled(false);
        list->setPosition(55, 20);
        panel->addChild(list);
        Item_Lists[k - 1] = list;

        Size item;
        const float base = k <= 3 ? 50 : 70;
        for (int i = 1; i <= itemCount(k); ++i) {
            const std::string image = numbered(kCategory[k - 1].itemImage, i);
            auto* b = Name(shell::indexed(shell::indexed("Item_Buttons", size_t(k - 1)), size_t(i - 1)),
                           Button::create(image, image));
            b->setTag(100 * k + i);
            if (i == 1) item = b->getContentSize();
            b->setPosition(Vec2(item.width * 0.5f, base + (item.height + 50) * (i - 1)));
            b->addTouchEventListener([this](Ref* s, Widget::TouchEventType t) { onScrollViewAction(s, t); });
            list->addChild(b);
            Item_Buttons[k - 1][i - 1] = b;
        }
    }
}

void DressupView::Register_State() {
    auto& ins = inspector();
    ins.watch("Panel_Busy", &Panel_Busy);
    ins.watch("Shown_Category", &Shown_Category);
    ins.watch("Waiting_Item", &Waiting_Item);
    ins.state("Category_Done",
              [this] { return nlohmann::json(std::vector<bool>(Category_Done, Category_Done + 6)); });
}

void DressupView::PanelIN(int k) {
    // Categories may be tapped one after another at once: a panel still coming in turns back, and
    // only the chosen panel's own arrival runs on.
    for (Sprite* p : Side_Panels) p->stopAllActions();
    for (int j = 1; j <= kCategories; ++j)
        if (j != k) Side_Panels[j - 1]->runAction(MoveTo::create(0.5f, sidePanelOut()));
    Sprite* panel = Side_Panels[k - 1];
    ScrollView* list = Item_Lists[k - 1];
    panel->runAction(
        Sequence::create(DelayTime::create(0.5f), MoveTo::create(0.5f, sidePanelIn()),
                         CallFunc::create([this, panel, list, k] {
                             Demonstrate(list, [this, k] {
                                 // The item tapped while the list still moved is put on now.
                                 const int waiting = Waiting_Item;
                                 Waiting_Item = 0;
                                 if (waiting / 100 == k && Shown_Category == k && !Overlay_Open())
                                     Item_Tapped(k, waiting % 100);
                             });
                             panel->runAction(Sequence::create(DelayTime::create(1.5f),
                                                               CallFunc::create([this] { Panel_Busy = 0; })));
                         })));
}

void DressupView::Demonstrate(ScrollView* list, std::function<void()> then) {
    // A touch would stop the scroll half way (the shelf with categories out of view): the list
    // takes none until it has arrived. Its buttons still see taps, which Panel_Busy holds back.
    list->setTouchEnabled(false);
    if (list == Category_List) {
        list->jumpToRight();
        list->scrollToLeft(kDemoSeconds, true);
    } else {
        list->jumpToBottom();
        list->scrollToTop(kDemoSeconds, true);
    }
    list->runAction(Sequence::create(DelayTime::create(kDemoSeconds), CallFunc::create([list, then] {
                                         list->setTouchEnabled(true);
                                         if (then) then();
                                     })));
}

void DressupView::onScrollViewAction(Ref* sender, Widget::TouchEventType type) {
    // However the settings popup or the exit dialog was opened, the lists wait for it to close.
    if (type != Widget::TouchEventType::ENDED || Panel_Busy == -1 || Overlay_Open()) return;
    for (int k = 1; k <= kCategories; ++k) {
        if (sender == Category_Buttons[k - 1]) return Category_Tapped(k);
        for (int i = 1; i <= itemCount(k); ++i) {
            if (sender != Item_Buttons[k - 1][i - 1]) continue;
            // A panel on its way out takes no tap; the one coming in answers when its list stops.
            if (k != Shown_Category) return;
            if (Item_Lists[k - 1]->isTouchEnabled() && Side_Panels[k - 1]->getNumberOfRunningActions() == 0)
                Item_Tapped(k, i);
            else
                Waiting_Item = 100 * k + i;
            return;
        }
    }
}

void DressupView::Category_Tapped(int k) {
    Panel_Busy = 1;
    Shown_Category = k;
    Waiting_Item = 0;
    for (int j = 1; j <= kCategories; ++j) {
        const std::string plain = numbered("V7_BotomPanel_Tool%d.png", j);
        Category_Buttons[j - 1]->loadTextures(plain, plain);
    }
    shell::playSound("item_selection_1.mp3");
    const std::string lit = numbered("V7_BotomPanel_Tool%d_1.png", k);
    Category_Buttons[k - 1]->loadTextures(lit, lit);
    PanelIN(k);
}

void DressupView::Item_Tapped(int k, int i) {
    const Category& c = kCategory[k - 1];
    for (const char* family : c.hides)
        for (int j = 1; j <= itemCount(k); ++j) Baby->setAttachment(numbered(family, j), nullptr);

    Category_Done[k - 1] = true;
    bool all = true;
    for (bool done : Category_Done) all = all && done;
    if (all && Panel && Panel->Next_Button->getOpacity() != 255) {
        // Dressed from head to toe: once the praise has played the hand shows the way on.
        Show_Next_Button(Panel);
        Point_At_Next_Button(kNextHintAfter);
    }

    shell::playSound("item_selection_3.mp3");
    ToolComplete_Sound();
    Appriciation_Sound();
    CallPartical(c.particle, "All_tool_final_pa.plist");

    for (const char* family : c.shows) {
        const std::string name = numbered(family, i);
        Baby->setAttachment(name, name);
    }
}

void DressupView::Lists_Enabled(bool on) {
    Category_List->setEnabled(on);
    for (ScrollView* list : Item_Lists) list->setEnabled(on);
}

void DressupView::update(float) {
    if (IS_OPEN_SETTING == 1 || IS_OPEN_EXIT == 1) {
        Lists_Enabled(false);
    } else {
        Lists_Enabled(true);
        unscheduleUpdate();
    }
}

void DressupView::TouchOnSprite() {
    // The kit's touch-began passes here even under an open overlay (this row of the kit table
    // has no began guard). A touch that may open an overlay keeps the lists locked until it is closed again.
    if (Panel && (Panel->Setting_Button->getBoundingBox().containsPoint(Touch_Point) ||
                  Panel->Back_Button->getBoundingBox().containsPoint(Touch_Point)))
        scheduleUpdate();
}
