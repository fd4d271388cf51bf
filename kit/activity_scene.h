// The activity kit: where an activity scene is declared. A scene derives from ActivityScene, hands
// its row of the kit table (kit/kit_config.h) to Kit_Init, builds its nodes between the kit's
// set-up steps and declares its tools as a table (kit/tool_table.h). The kit's touch-began picks
// from the table, touch-moved drags and tests the held tool, touch-ended lets it go, and the hint
// hand shows the hint of the current step's row; the scene's code keeps only its timed sequences
// and popups, started from the rows' `done`.
//
// Set-up order inside the scene's init:
//   Kit_Init(kitConfigFor(Activity::Bath))   layer, music volume, touch listener, globals, counters
//   Create_Baby() + own nodes                background, baby, tools, ...
//   Create_Progress_Gauge()                  scenes with a gauge
//   Create_Hint_Hand()
//   Create_Hit_Sprites(target)
//   Declare_Tools({...})                     the tool table, once its nodes exist
//   HandMoveCall()                           the hint of step 0 (some scenes wait for an opening)
//   Embed_Setting_Panel()
//   Start_Squeeze()
//
// Guidance and pokes come with the kit, for every activity. While a step waits (Waiting_Step) and
// the child makes no progress for five seconds, the step's hint shows again if the hand is not
// already showing it; off while an overlay is open, never with a tool in hand or while a sequence
// of the layer (After) runs, and the clock holds while a finger rests on the glass. A touch that
// takes nothing and lands where the baby shows (Touch_Began) gives a giggle, at most one a second.
//
// Node state is the mark of availability: an icon is available while it is visible, or while its
// opacity is exactly 255; a picked one gets 254. Negative Tool_Step values mark busy times; a step
// advances only through Begin_Step, called at the end of the scene's own sequences.
#pragma once

#include <functional>
#include <initializer_list>
#include <string>
#include <vector>

#include "app/scene_shell.h"
#include "engine/events.h"
#include "engine/math.h"
#include "engine/node.h"
#include "kit/baby.h"
#include "kit/kit_config.h"
#include "kit/tool_table.h"

namespace pn {
class ParticleSystemQuad;
class ProgressTimer;
class SkeletonAnimation;
}  // namespace pn

class ActivityScene : public SceneShell {
  public:
    // --- kit operations ---
    virtual void Tap_Sound();   // the pick-up sound (and, in some scenes, the hint hidden)
    void ToolComplete_Sound();  // "particle.mp3" where the scene has it
    // A burst of `file` at `position` that removes itself after 3 s (kept in Last_Particle).
    void CallPartical(const pn::Vec2& position, const std::string& file);
    virtual void Charcter_Random_Animation();    // the return to idle
    virtual void Charcter_Clapping_Animation();  // "Claping.mp3", callbacks cancelled, the celebration
    // The next button, the big burst, the cheer; once the cheer has played, the hint hand taps
    // at the next button.
    virtual void Level_Complete();
    void Progress_Entry_Exit();    // slides the gauge in ("CLOSE") or out ("OPEN")
    virtual void HandMoveCall();   // the hint of the current step
    virtual void TouchOnSprite();  // the pick: the first row of the table that takes Touch_Point

    // --- kit members ---
    float Fit_Scale = 1;                               // min(window / design) per axis
    int Tool_Step = 0;                                 // the current task; negative while busy
    int Selected_Tool = 0;                             // the held tool's number; 0 none
    int Progress_Started = 0;                          // 1 while a gauge task is under way
    pn::SkeletonAnimation* Baby = nullptr;             // the baby
    pn::Sprite* Hint_Hand = nullptr;                   // the hint hand
    pn::Sprite* Hit_Tip = nullptr;                     // the probe at an offset from the finger
    pn::Sprite* Target_Zone = nullptr;                 // the invisible target of the current step
    pn::Sprite* Progress_Back = nullptr;               // the gauge's frame
    pn::ProgressTimer* Progress_Bar = nullptr;         // the gauge
    NodeHandle<pn::ParticleSystemQuad> Last_Particle;  // the newest CallPartical burst, while it lives
    SettingPanel* Panel = nullptr;                     // the scene's settings panel
    unsigned Loop_Sound_Id = 0;                        // the looping sound of a working gauge tool
    int Loop_Sound_On = 0;                             // 1 while it plays
    std::vector<ToolDef> Tools;                        // the scene's tool table

    const KitConfig& config() const { return config_; }    // the scene's row of the kit table
    int Held_Row() const { return held_; }                 // the table index of the held tool, or -1
    const ToolDef* Step_Row(int step) const;               // the row giving a step its hint, or null
    const Hint& Shown_Hint() const { return shownHint_; }  // the pattern the hint hand was last given

    // --- guidance and pokes ---
    static constexpr float kQuietSeconds = 5;  // a waiting step's hint shows again after this
    static constexpr float kPokeGap = 1;       // seconds from one giggle to the next, at least
    float Quiet_Time = 0;                      // seconds the waiting step has gone without progress
    // The step the scene waits at for the child, or -1 while nothing waits (a busy step, a tool
    // in hand, a sequence of the layer). Scenes with steps of their own answer with those; a
    // scene-wide busy condition (a tray still sliding) belongs here too.
    virtual int Waiting_Step() const;
    // Shows the waiting step's hint again (HandMoveCall).
    virtual void Repeat_Hint();

  protected:
    // --- set-up steps ---
    bool Kit_Init(const KitConfig& config);  // layer, music, listener, Fit_Scale, globals, counters
    void Create_Baby();                      // the baby, placed and started as its scene's table says
    void Create_Progress_Gauge();            // the gauge, 1000 points right of its place, "CLOSE"
    void Create_Hint_Hand();                 // the hint hand, parked, rotation 90
    void Create_Hit_Sprites(const pn::Vec2& target);  // Hit_Tip (parked) and Target_Zone at `target`
    void Declare_Tools(std::vector<ToolDef> rows);    // the tool table
    void Embed_Setting_Panel();                       // the panel into its global, More Apps hidden
    using SceneShell::Start_Squeeze;

    // --- the table walk (the default touch handling; scenes may call them from their own) ---
    void Touch_Began() override;                       // TouchOnSprite(), then a poke if it took nothing
    void Touch_Moved(const pn::Vec2& point) override;  // Tool_Move(point)
    void Touch_Ended(const pn::Vec2& point) override;  // Tool_Release(point)
    // A busy time of the scene's own (a tray still sliding, a bite under way): while it holds the
    // touches do nothing at all (a move does not move the held tool, a release does not send it
    // home: the next drag carries it on), and no step waits for the child.
    virtual bool Input_Held() const { return false; }
    static bool Any_Moving(std::initializer_list<const pn::Node*> nodes);  // one of them runs an action
    virtual void Tool_Move(const pn::Vec2& point);     // drags the held tool (or the step's finger row)
    virtual void Tool_Release(const pn::Vec2& point);  // lets the held tool go (or ends a finger rub)
    bool Pick_Tool();                         // the first row that takes Touch_Point; false when none
    bool Can_Pick(const ToolDef& row) const;  // step, icon box, mark and condition hold
    void Take(int row);                       // the pick of a row (a tap runs its `done`)
    void Begin_Step(int step);                // Target_Zone to the step's zone, Tool_Step, the hint
    // A sequence puts tool number `tool` back in the hand without a pick (the next drag, from any
    // touch-down, moves it), or with 0 empties the hand.
    void Hold_Tool(int tool);

    // --- tools ---
    static bool Is_Available(const pn::Node* icon, Mark mark);  // the mark reads available
    static void Set_Available(pn::Node* icon, Mark mark);       // visible, or opacity 255
    static void Set_Unavailable(pn::Node* icon, Mark mark);     // hidden, or opacity 254
    static void Park(pn::Node* node);                           // far off screen
    void Hide_Hint_Hand();                                      // invisible, still, parked
    bool Tip_Meets(const pn::Node* target) const;               // Hit_Tip's box meets target's

    // --- the gauge ---
    void Start_Gauge();                     // 0 percent and in, unless a gauge task is already under way
    bool Gauge_Idle() const;                // the gauge runs no animation
    bool Gauge_Full() const;                // the gauge shows 100 percent
    void Gauge_Step(float seconds = 0.1f);  // animates the gauge 5 percent further
    void Finish_Gauge();                    // Progress_Started 0, 100 percent, and the gauge leaves

    // --- sounds and moods ---
    void Start_Loop_Sound(const std::string& file);  // once: the gauge tool's looping sound
    void Stop_Loop_Sound();                          // stops it if it plays
    // An animation on the baby, then the scene's mood outfit.
    void Set_Mood(const std::string& animation, bool loop = true);
    void Laugh_And_Please();             // "laughs_babby.mp3" and the pleased animation
    void Laugh_Then_Idle();              // that, callbacks cancelled, the return to idle after 1 s
    void Praise_At(const pn::Vec2& at);  // Laugh_Then_Idle and Celebrate_Tool at `at`
    // The protest sound and the displeased animation.
    void Protest(const std::string& sound = "crying-10.mp3");
    void Cancel_Callbacks();                 // every scheduled callback (the squeeze too)
    void Schedule_Idle(float delay = 1.0f);  // the return to idle once, after `delay`
    // ToolComplete_Sound, Appriciation_Sound and a burst of `particle` at `position`.
    void Celebrate_Tool(const pn::Vec2& position, const std::string& particle = "All_tool_final_pa.plist");
    void Start_Clapping();  // the celebration's animation and outfit (and its return)
    // A task's end: the loop sound stopped, Laugh_Then_Idle, the gauge finished (if one runs),
    // Celebrate_Tool at `at`, Hit_Tip parked, Tool_Step `busy`, Selected_Tool 0.
    void Finish_Task(const pn::Vec2& at, int busy);

    // --- timing and movement ---
    // `fn` after `delay`, as an action of the layer: it survives Cancel_Callbacks. While one
    // waits, no step waits for the child (Waiting_Step).
    void After(float delay, std::function<void()> fn);
    bool Sequence_Running() const;  // an After of the layer waits
    // Waits `delay`, moves the node to `to` in 0.5 s, then calls `then`.
    void Slide(pn::Node* node, const pn::Vec2& to, float delay, std::function<void()> then = {});
    // The same to x = Max_Gap_WIDTH + 1000, its y kept: out of the panel.
    void Slide_Out(pn::Node* node, float delay, std::function<void()> then = {});
    // Moves the in-hand sprite to `home` in `seconds`, parks it, then calls `then`.
    void Send_Home(pn::Node* inHand, const pn::Vec2& home, float seconds, std::function<void()> then = {});
    void Swap_Tools(const ToolSwap& swap);  // the panel changes tools, then Begin_Step(swap.next)

    // --- hint patterns ---
    void Show_Hint(const Hint& hint);  // starts a pattern (None leaves the hand as it is)
    // After `delay`, the hint hand taps at the settings panel's next button, wherever the panel
    // has it (the activity is over: that is what to do next).
    void Point_At_Next_Button(float delay);

  private:
    void Register_Kit_Members();
    void Start_Guidance();          // the kit's clock, an action of the layer
    void Guidance_Frame(float dt);  // one frame of it: the quiet time, the hint again
    bool Hint_Showing() const;      // the hint hand shows a pattern
    bool Poke_Baby();               // the giggle, where the touch lands on the baby

    const ToolDef* Finger_Row() const;      // the finger row of the current step, or null
    bool Test_Targets(const ToolDef& row);  // the probe against the row's targets
    void Count_Rub(const ToolDef& row, const std::function<void()>& done);  // one counted gauge move
    void Complete(const std::function<void()>& done);  // the tool leaves the finger, `done` runs
    void Let_Go(int row);                              // a release without success

    KitConfig config_;
    int held_ = -1;
    Hint shownHint_;
    int picks_ = 0;            // rows taken so far (a touch that took one is no poke)
    int quietStep_ = -1;       // the step Quiet_Time counts for
    bool fingerDown_ = false;  // a touch began and has not ended
    double clock_ = 0;         // seconds of the scene, by the kit's clock
    double nextPokeAt_ = 0;    // no giggle before this
};
