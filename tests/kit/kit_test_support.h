// A small activity built on the kit, run in-process: three tools on three steps, driven by real
// touches through the engine's input queue.
//   step 0: a drop tool marked by visibility (Selected_Tool 1), completes on the first hit
//   step 1: a tool marked by opacity, the icon itself is dragged (Selected_Tool 2)
//   step 2: a gauge tool (Selected_Tool 3), 21 counted rubs
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/actions.h"
#include "engine/progress_timer.h"
#include "kit/activity_scene.h"
#include "tests/in_process_world.h"

namespace kit_test {

using namespace pn;

inline SettingPanel* Fixture_Panel = nullptr;
// When set, the next fixture scene takes this scene's row of the kit table (panel global
// included) instead of the bath's row with a panel global of its own.
inline const Activity* Fixture_Activity = nullptr;

inline const Vec2 kDropIcon(100, 150), kOpacityIcon(320, 150), kGaugeIcon(540, 150);
inline const Vec2 kTarget(320, 800);
inline const Vec2 kHome(320, 300);  // where the opacity tool returns

class KitFixtureScene : public ActivityScene {
  public:
    PN_CREATE_FUNC(KitFixtureScene)
    const char* className() const override { return "KitFixtureScene"; }

    // The fixture's steps and tools.
    enum class Step : int { Drop = 0, Opacity = 1, Gauge = 2, Tap = 3, Empty = 7, Dropped = -1, Rubbed = -2 };
    enum class Tool : int { Drop = 1, Opacity = 2, Sponge = 3 };

    bool init() override {
        KitConfig c = *kitConfigFor(Fixture_Activity ? *Fixture_Activity : Activity::Bath);
        if (!Fixture_Activity) {
            c.panel = &Fixture_Panel;
            c.panelName = "Fixture_Panel";
        }
        if (!Kit_Init(c)) return false;
        Create_Baby();
        Drop_Icon = icon(kDropIcon);
        Opacity_Icon = icon(kOpacityIcon);
        Gauge_Icon = icon(kGaugeIcon);
        Drop_Tool = icon(kParkingPoint);
        Sponge = icon(kParkingPoint);
        Create_Progress_Gauge();
        Create_Hint_Hand();
        Create_Hit_Sprites(kTarget);
        Declare_Tools({
            {.step = Step::Drop,
             .tool = Tool::Drop,
             .icon = Drop_Icon,
             .mark = Mark::Visible,
             .inHand = Drop_Tool,
             .done = [this] { Drop_Done(); },
             .hint = Hint::drag(kDropIcon, kTarget)},
            // The icon itself is dragged; it never completes.
            {.step = Step::Opacity,
             .tool = Tool::Opacity,
             .icon = Opacity_Icon,
             .mark = Mark::Opacity,
             .inHand = Opacity_Icon,
             .counts = [] { return false; },
             .home = kHome,
             .hint = Hint::drag(kOpacityIcon, kTarget)},
            {.step = Step::Gauge,
             .tool = Tool::Sponge,
             .icon = Gauge_Icon,
             .mark = Mark::Visible,
             .inHand = Sponge,
             .gauge = true,
             .loopSound = "rub_loop.mp3",
             .rub = [this] { ++Counted; },
             .done = [this] { Rub_Done(); },
             .hint = Hint::rub({{200, 800}, {320, 900}, {440, 800}})},
            {.step = Step::Tap, .hint = Hint::tap({320, 568})},
        });
        HandMoveCall();
        Embed_Setting_Panel();
        Start_Squeeze();
        return true;
    }

    // The drop tool's completion: a busy step while the next tool slides in.
    void Drop_Done() {
        Finish_Task(kTarget, Step::Dropped);
        Send_Home(Drop_Tool, kDropIcon, 0.5f, [this] {
            Drop_Icon->setVisible(true);
            Swap_Tools({.out = {Drop_Icon},
                        .in = {{Opacity_Icon, kOpacityIcon + Vec2(0, 10)}},
                        .next = Step::Opacity});
        });
    }

    void Rub_Done() {
        Finish_Task(kTarget, Step::Rubbed);
        After(1.0f, [this] { Begin_Step(Step::Tap); });
    }

    // A step by its number, for the tests' tables (Tool_Step itself is the kit's).
    void Go_To(int step) { Begin_Step(static_cast<Step>(step), StepHint::Later); }

    // Test access to the protected kit helpers.
    using ActivityScene::Declare_Tools;
    using ActivityScene::Schedule_Idle;
    using ActivityScene::Show_Hint;
    using ActivityScene::Tip_Meets;

    Sprite* Drop_Icon = nullptr;
    Sprite* Opacity_Icon = nullptr;
    Sprite* Gauge_Icon = nullptr;
    Sprite* Drop_Tool = nullptr;
    Sprite* Sponge = nullptr;
    int Counted = 0;

  private:
    Sprite* icon(const Vec2& at) {
        auto* s = Sprite::create("CloseNormal.png");
        s->setContentSize(Size(100, 100));
        s->setPosition(at);
        addChild(s, 1);
        return s;
    }
};

// Runs scenes in-process with a recording audio backend and the built assets.
class KitWorld : public in_process::WorldTest {};

// The fixture scene, running.
class KitTest : public KitWorld {
  protected:
    void SetUp() override {
        KitWorld::SetUp();
        kit = show(KitFixtureScene::create());
        ASSERT_NE(kit, nullptr);
        rec->calls.clear();
    }

    KitFixtureScene* kit = nullptr;
};

}  // namespace kit_test
