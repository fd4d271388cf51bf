// The activity kit: what every activity scene carries under the same names. A scene derives from
// ActivityScene, hands its KitConfig (the scene's row of the kit's per-scene differences) to
// Kit_Init, builds its own nodes between the kit's set-up steps, and overrides TouchOnSprite,
// Tool_Move, Tool_Release and Hint_For_Step.
//
// Set-up order inside the scene's init:
//   Kit_Init(config)            layer, music volume, touch listener, Fit_Scale, globals, counters
//   Create_Baby() + own nodes   background, baby, tools, ...
//   Create_Progress_Gauge()     scenes with a gauge
//   Create_Hint_Hand()
//   Create_Hit_Sprites(target)  then HandMoveCall() for step 0
//   Embed_Setting_Panel()
//   Start_Squeeze()
//
// Node state is the mark of availability: a tool icon is available while it is visible, or while
// its opacity is exactly 255; a picked one gets 254. Negative Tool_Step values mark busy times.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/events.h"
#include "engine/math.h"
#include "engine/node.h"
#include "kit/baby.h"

class SettingPanel;

namespace pn {
class ParticleSystemQuad;
class ProgressTimer;
class SkeletonAnimation;
}  // namespace pn

// The activity scenes the kit serves.
enum class Activity { Daycare, Feeding, Bath, Doctor, Sleeping, Dressup, ToyWorkshop };

// One scene's row of the kit's per-scene differences.
struct KitConfig {
    int level = 0;                   // written into SEL_LVL
    SettingPanel** panel = nullptr;  // the level's panel global (V1 .. V11)
    const char* panelName = "";      // its name, for the dump
    BabyScene babyScene = BabyScene::Bath;
    bool setsMusicVolume = true;                    // music volume 0.1 in init (all but the toy workshop)
    bool touchOneByOne = false;                     // one-by-one listener instead of all-at-once
    bool tapSound = true;                           // Tap_Sound plays "item_pick_up.mp3"
    bool tapHidesHint = false;                      // Tap_Sound first hides the hint hand
    const char* praiseExcellent = "Excellent.mp3";  // praise number 2
    bool toolCompleteSound = true;                  // ToolComplete_Sound plays "particle.mp3"
    int particleZ = 50;                             // CallPartical's z-order
    bool particleScaled = true;                     // CallPartical scales by Fit_Scale
    float hitScale = 2;                             // Hit_Tip and Target_Zone scale
    const char* gaugeInSound = nullptr;             // Progress_Entry_Exit sounds (null: silent)
    const char* gaugeOutSound = nullptr;
    // Return to idle: no animation means the scene has none; several are drawn at random.
    std::vector<const char*> idleAnimations;
    BabyOutfit idleOutfit = BabyOutfit::Standard;
    float idleRepeatAfter = 0;  // > 0: the return to idle reschedules itself
    // The outfit every other mood change of the scene re-applies.
    BabyOutfit moodOutfit = BabyOutfit::Standard;
    const char* pleasedAnimation = baby_anim::kHappyStill;
    const char* displeasedAnimation = baby_anim::kSadStill;
    // Celebration.
    bool clapping = false;
    bool clappingLoops = true;
    float clappingReturnAfter = 0;  // > 0: back to idle after that many seconds
};

// The kit's table of per-scene differences.
KitConfig kitConfigFor(Activity activity);

// A pattern of the hint hand for one step.
struct Hint {
    enum class Kind { None, Tap, Drag, Rub };
    Kind kind = Kind::None;
    std::vector<pn::Vec2> points;  // tap: the point; drag: from, to; rub: the path
    float rotation = 90;

    static Hint tap(pn::Vec2 at, float rotation = 90) { return {Kind::Tap, {at}, rotation}; }
    static Hint drag(pn::Vec2 from, pn::Vec2 to, float rotation = 90) {
        return {Kind::Drag, {from, to}, rotation};
    }
    static Hint rub(std::vector<pn::Vec2> path, float rotation = 90) {
        return {Kind::Rub, std::move(path), rotation};
    }
};

// How a tool icon carries its availability.
enum class Mark { Visible, Opacity };

class ActivityScene : public pn::Layer {
  public:
    ActivityScene();
    ~ActivityScene() override;

    // --- kit operations ---
    virtual void Tap_Sound();
    void Appriciation_Sound();
    void ToolComplete_Sound();
    void CallPartical(const pn::Vec2& position, const std::string& file);
    virtual void Charcter_Random_Animation();
    virtual void Charcter_Clapping_Animation();
    virtual void Level_Complete();
    void Progress_Entry_Exit();
    virtual void HandMoveCall();
    void update(float dt) override;
    // The scene's tool picker, called from touch-began with Touch_Point set.
    virtual void TouchOnSprite() {}

    void onTouchesBegan(const std::vector<pn::Touch*>& touches, pn::Event* event);
    void onTouchesMoved(const std::vector<pn::Touch*>& touches, pn::Event* event);
    void onTouchesEnded(const std::vector<pn::Touch*>& touches, pn::Event* event);

    // --- kit members ---
    pn::Size Win_Size;
    float Fit_Scale = 1;
    pn::Vec2 Touch_Point;
    int Tool_Step = 0;
    int Selected_Tool = 0;
    int Progress_Started = 0;
    pn::SkeletonAnimation* Baby = nullptr;
    pn::Sprite* Hint_Hand = nullptr;
    pn::Sprite* Hit_Tip = nullptr;
    pn::Sprite* Target_Zone = nullptr;
    pn::Sprite* Progress_Back = nullptr;
    pn::ProgressTimer* Progress_Bar = nullptr;
    pn::ParticleSystemQuad* Last_Particle = nullptr;
    pn::EventListener* Touch_Listener = nullptr;
    SettingPanel* Panel = nullptr;
    // The looping tool sound of a gauge tool.
    unsigned Loop_Sound_Id = 0;
    int Loop_Sound_On = 0;

    const KitConfig& config() const { return config_; }

  protected:
    // --- set-up steps ---
    bool Kit_Init(const KitConfig& config);
    void Create_Baby();
    void Create_Progress_Gauge();
    void Create_Hint_Hand();
    void Create_Hit_Sprites(const pn::Vec2& target);
    void Embed_Setting_Panel();
    void Start_Squeeze();

    // --- touch hooks (the point is in the layer's own space; overlay guards already passed) ---
    virtual void Tool_Move(const pn::Vec2& point) { (void)point; }
    virtual void Tool_Release(const pn::Vec2& point) { (void)point; }
    // The hint of a step; Kind::None leaves the hand as it is.
    virtual Hint Hint_For_Step(int step) const {
        (void)step;
        return {};
    }

    // --- tools ---
    static bool Is_Available(const pn::Node* icon, Mark mark);
    static void Set_Available(pn::Node* icon, Mark mark);
    static void Set_Unavailable(pn::Node* icon, Mark mark);
    static void Park(pn::Node* node);
    // The pick rule: the icon's box holds Touch_Point, the step matches and the icon is available.
    bool Can_Pick(const pn::Node* icon, Mark mark, int step) const;
    // A pick: Tap_Sound, hint hidden, icon unavailable, the gauge started (gauge tools), the
    // in-hand sprite at Touch_Point, Selected_Tool set. False when the pick rule fails.
    bool Try_Pick(pn::Node* icon, Mark mark, int step, int tool, pn::Node* inHand, bool gaugeTool);
    void Hide_Hint_Hand();
    // Hit_Tip's box meets Target_Zone's box.
    bool Hit_Target() const;

    // --- the gauge ---
    void Start_Gauge();
    bool Gauge_Idle() const;
    bool Gauge_Full() const;
    // Animates the gauge 5 percent further.
    void Gauge_Step(float seconds = 0.1f);
    // Progress_Started 0, 100 percent, and the gauge leaves.
    void Finish_Gauge();

    // --- sounds and moods ---
    void Start_Loop_Sound(const std::string& file);
    void Stop_Loop_Sound();
    // The scene's mood outfit after the animation.
    void Set_Mood(const std::string& animation, bool loop = true);
    // "laughs_babby.mp3" and the pleased animation.
    void Laugh_And_Please();
    // The protest sound and the displeased animation.
    void Protest(const std::string& sound = "crying-10.mp3");
    // Cancels every callback scheduled on the layer (this ends the banner squeeze too).
    void Cancel_Callbacks();
    void Schedule_Idle(float delay = 1.0f);
    // ToolComplete_Sound, Appriciation_Sound and the completion particle.
    void Celebrate_Tool(const pn::Vec2& position, const std::string& particle = "All_tool_final_pa.plist");

    // --- timing and movement ---
    // Runs `fn` after `delay` seconds as an action of the layer: it survives Cancel_Callbacks.
    void After(float delay, std::function<void()> fn);
    // Waits `delay`, moves the node to `to` in 0.5 s, then calls `then`.
    void Slide(pn::Node* node, const pn::Vec2& to, float delay, std::function<void()> then = {});
    // Moves the in-hand sprite to `home` in `seconds`, parks it, then calls `then`.
    void Send_Home(pn::Node* inHand, const pn::Vec2& home, float seconds, std::function<void()> then = {});

    // A release without success: Selected_Tool 0, the loop sound stopped (if asked), Hit_Tip
    // parked; the in-hand sprite goes home in 0.2 s, is parked (unless it is one of the icons),
    // the icons become available again, the step is restored and the hint shown.
    struct Release {
        pn::Node* inHand = nullptr;
        pn::Vec2 home;
        std::vector<std::pair<pn::Node*, Mark>> icons;
        int step = 0;
        bool stopLoopSound = false;
    };
    void Release_Tool(const Release& release);

    // --- hint patterns ---
    void Show_Hint(const Hint& hint);

  private:
    void Register_Kit_Members();
    pn::Vec2 touchPoint(const std::vector<pn::Touch*>& touches) const;

    KitConfig config_;
    std::weak_ptr<pn::Node> lastParticleRef_;
};
