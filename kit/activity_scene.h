// The activity kit: where an activity scene is declared. A scene derives from ActivityScene, names
// its activity to Kit_Init (its row of the kit table, kit/kit_config.h), builds its nodes between
// the kit's set-up steps and declares its tools as a table (kit/tool_table.h). The kit's touch-began
// picks from the table, touch-moved drags and tests the held tool, touch-ended lets it go, and the
// hint hand shows the hint of the current step's row; the scene's code keeps only its timed
// sequences and popups, started from the rows' `done`.
//
// Set-up order inside the scene's init:
//   Kit_Init(Activity::Bath)                 layer, music volume, touch listener, globals, counters
//   Create_Baby() + own nodes                background, baby, tools, ... (Add names each one)
//   Create_Progress_Gauge()                  scenes with a gauge
//   Create_Hint_Hand()
//   Create_Hit_Sprites(target)
//   Declare_Tools({...})                     the tool table, once its nodes exist
//   HandMoveCall()                           the hint of step 0 (some scenes wait for an opening)
//   Embed_Setting_Panel()
//   Start_Squeeze()
//
// One owner for each piece of state:
//   the hand       what is in the hand (Selected_Tool, Held_Row) is written only by the kit: a
//                  pick, a release, a completion, or Hold_Tool / Empty_Hand from a sequence
//   the step       Tool_Step is written only by Begin_Step (the scene waits for a step) and
//                  Busy_Step (a busy value while a sequence runs: nothing is picked, no hint)
//   input          Hold_Input_While names the nodes whose actions hold every touch back
//
// Guidance and pokes come with the kit, for every activity. While a step waits (Waiting_Step) and
// the child makes no progress for five seconds, the step's hint shows again if the hand is not
// already showing it; off while an overlay is open or a sequence of the layer (After) runs, and
// the clock holds while a finger rests on the glass. A tool held with no finger down (one that
// stays where it was let go, or that a sequence gave back to the hand) waits for its next move,
// and the hint shows that move. A touch that takes nothing and lands where the baby shows
// (Touch_Began) gives a giggle (a sniffle from a crying baby) and a small squash of the baby that
// leaves its place and pose as they were, at most once a second.
//
// Node state is the mark of availability: an icon is available while it is visible, or while its
// opacity is exactly 255; a picked one gets 254.
#pragma once

#include <functional>
#include <initializer_list>
#include <string>
#include <vector>

#include "app/levels.h"
#include "app/scene_shell.h"
#include "engine/events.h"
#include "engine/math.h"
#include "engine/node.h"
#include "kit/baby.h"
#include "kit/kit_config.h"
#include "kit/tool_table.h"

namespace pn {
class Animate;
class ParticleSystemQuad;
class ProgressTimer;
class SkeletonAnimation;
}  // namespace pn

// Whether a step's hint shows the moment the step begins.
enum class StepHint {
    Now,    // at once
    Later,  // only once the child has been quiet for a while (the kit's guidance)
};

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
    const int& Tool_Step = step_;                      // the current task; negative while busy
    const int& Selected_Tool = hand_.tool;             // the held tool's number; 0 none
    int Progress_Started = 0;                          // 1 while a gauge task is under way
    pn::SkeletonAnimation* Baby = nullptr;             // the baby
    pn::Sprite* Hint_Hand = nullptr;                   // the hint hand (its anchor at the fingertip)
    pn::Sprite* Hit_Tip = nullptr;                     // the probe at an offset from the finger
    pn::Sprite* Target_Zone = nullptr;                 // the invisible target of the current step
    pn::Sprite* Progress_Back = nullptr;               // the gauge's frame
    pn::ProgressTimer* Progress_Bar = nullptr;         // the gauge
    NodeHandle<pn::ParticleSystemQuad> Last_Particle;  // the newest CallPartical burst, while it lives
    SettingPanel* Panel = nullptr;                     // the scene's settings panel
    unsigned Loop_Sound_Id = 0;                        // the looping sound of a working gauge tool
    int Loop_Sound_On = 0;                             // 1 while it plays
    std::vector<ToolDef> Tools;                        // the scene's tool table

    const KitConfig& config() const { return config_; }  // the scene's row of the kit table
    int Held_Row() const { return hand_.row; }           // the table index of the held tool, or -1
    bool At_Step(Named step) const { return step_ == step.value(); }       // Tool_Step is `step`
    bool Holding(Named tool) const { return hand_.tool == tool.value(); }  // `tool` is in the hand
    // The row whose hint the hand shows now (the held tool's, else the first row of the step that
    // can be taken), or -1.
    int Hint_Row() const;
    // The hint of a row as it would show now, its points made (a derived hint from the row).
    Hint Hint_Of(const ToolDef& row) const;
    const Hint& Shown_Hint() const { return shownHint_; }  // the pattern the hint hand was last given
    int Times_Taken(int row) const;                        // picks and taps of a row so far
    pn::Rect Layer_Box(const pn::Node* node) const;        // a node's box in the layer's space
    pn::Vec2 Layer_Point(const pn::Node* node) const;      // a node's position in the layer's space

    // The fingertip of the hint hand, in its picture's pixels from the picture's bottom left.
    static constexpr float kHandTipX = 360, kHandTipY = 304;

    // --- the step (the only writers of Tool_Step) ---
    // The scene waits for `step`: Target_Zone goes to the step's zone (when the step is a new one,
    // not the same step resumed), Tool_Step becomes it and, `Now`, its hint shows.
    void Begin_Step(Named step, StepHint hint = StepHint::Now);
    // A sequence runs: Tool_Step takes the busy value `busy` (negative), so nothing is picked and
    // no hint shows until Begin_Step.
    void Busy_Step(Named busy);

    // --- the hand (with the pick, release and completion, the only writers of the hand) ---
    // A sequence puts `tool` back in the hand without a pick (the next drag, from any touch-down,
    // moves it): the row of that tool at the current step, else its first row. A tool the table
    // does not know is refused, with one log line; false then.
    bool Hold_Tool(Named tool);
    // The held tool's work is done (a sequence that ends it): the hand empties, the probe is
    // parked, the loop sound stops.
    void Empty_Hand();

    // --- guidance and pokes ---
    static constexpr float kQuietSeconds = 5;  // a waiting step's hint shows again after this
    static constexpr float kPokeGap = 1;       // seconds from one giggle to the next, at least
    float Quiet_Time = 0;                      // seconds the waiting step has gone without progress
    // The step the scene waits at for the child, or -1 while nothing waits (a busy step, a step
    // whose rows cannot be taken, a finger working a tool, a sequence of the layer, held input).
    // A tool held with no finger down waits at its own row's step.
    virtual int Waiting_Step() const;
    // Shows the waiting step's hint again (HandMoveCall).
    virtual void Repeat_Hint();

  protected:
    // --- set-up steps ---
    // Layer, music, listener, Fit_Scale, globals, counters, from the activity's row of the kit
    // table; false (the scene is not built) when the table has no row for it.
    bool Kit_Init(Activity activity);
    bool Kit_Init(const KitConfig& row);  // the same from a row given whole (a test's own scene)
    void Create_Baby();                   // the baby, placed and started as its scene's table says
    void Create_Progress_Gauge();         // the gauge, 1000 points right of its place, "CLOSE"
    void Create_Hint_Hand();              // the hint hand, parked, rotation 90
    void Create_Hit_Sprites(const pn::Vec2& target);  // Hit_Tip (parked) and Target_Zone at `target`
    void Declare_Tools(std::vector<ToolDef> rows);    // the tool table
    void Embed_Setting_Panel();                       // the panel into its global, More Apps hidden
    // While any of these nodes runs an action, the touches do nothing at all: a move does not
    // move the held tool, a release does not send it home (the next drag carries it on), and no
    // step waits for the child. The scene's busy times of its own (a tray still sliding, a bite).
    void Hold_Input_While(std::initializer_list<const pn::Node*> nodes);
    // What is drawn on the baby (a mess on its face, its spots): a poke there is a poke on the baby,
    // and its squash takes them along.
    void On_The_Baby(std::vector<pn::Node*> nodes);
    using SceneShell::Start_Squeeze;

    // --- the table walk (the default touch handling; scenes may call them from their own) ---
    void Touch_Began() override;                       // TouchOnSprite(), then a poke if it took nothing
    void Touch_Moved(const pn::Vec2& point) override;  // Tool_Move(point)
    void Touch_Ended(const pn::Vec2& point) override;  // Tool_Release(point)
    bool Input_Held() const;                           // a node of Hold_Input_While runs an action
    virtual void Tool_Move(const pn::Vec2& point);     // drags the held tool (or the step's finger row)
    virtual void Tool_Release(const pn::Vec2& point);  // lets the held tool go (or ends a finger rub)
    bool Pick_Tool();                         // the first row that takes Touch_Point; false when none
    bool Can_Pick(const ToolDef& row) const;  // step, icon box, mark, condition, and not flying home
    void Take(int row);                       // the pick of a row (a tap runs its `done`)

    // --- tools ---
    static bool Is_Available(const pn::Node* icon, Mark mark);  // the mark reads available
    static void Set_Available(pn::Node* icon, Mark mark);       // visible, or opacity 255
    static void Set_Unavailable(pn::Node* icon, Mark mark);     // hidden, or opacity 254
    static void Park(pn::Node* node);                           // far off screen
    void Hide_Hint_Hand();                                      // invisible, still, parked
    bool Tip_Meets(const pn::Node* target) const;               // Hit_Tip's box meets target's
    void Place(pn::Node* node, const pn::Vec2& layerPoint);     // a node at a point of the layer

    // --- the gauge ---
    void Start_Gauge();                     // 0 percent and in, unless a gauge task is already under way
    bool Gauge_Idle() const;                // the gauge runs no animation
    bool Gauge_Full() const;                // the gauge shows 100 percent
    void Gauge_Step(float seconds = 0.1f);  // animates the gauge 5 percent further
    void Finish_Gauge();                    // Progress_Started 0, 100 percent, and the gauge leaves

    // --- sounds and moods ---
    void Start_Loop_Sound(const std::string& file);  // once: the gauge tool's looping sound
    void Stop_Loop_Sound();                          // stops it if it plays
    // An animation on the baby (the mood's own actions stopped first), then the scene's mood
    // outfit, or `outfit`.
    void Set_Mood(const std::string& animation, bool loop = true);
    void Set_Mood(const std::string& animation, bool loop, BabyOutfit outfit);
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
    // A tool's work done: the loop sound stopped, the gauge finished (if one runs), Celebrate_Tool
    // at `at`. The baby's answer is the scene's.
    void Tool_Done(const pn::Vec2& at);
    // A task's end: Tool_Done at `at`, Laugh_Then_Idle, the hand empty and the probe parked,
    // Tool_Step `busy`.
    void Finish_Task(const pn::Vec2& at, Named busy);

    // --- timing and movement ---
    // `fn` after `delay`, as an action of the layer: it survives Cancel_Callbacks. While one
    // waits, no step waits for the child (Waiting_Step).
    void After(float delay, std::function<void()> fn);
    bool Sequence_Running() const;  // an After of the layer waits
    // Waits `delay`, moves the node to `to` in `seconds` (0.5 s), then calls `then`.
    void Slide(pn::Node* node, const pn::Vec2& to, float delay, std::function<void()> then = {},
               float seconds = 0.5f);
    // The same to x = Max_Gap_WIDTH + 1000, its y kept: out of the panel.
    void Slide_Out(pn::Node* node, float delay, std::function<void()> then = {});
    // Moves the in-hand sprite to `home` in `seconds`, parks it, then calls `then`.
    void Send_Home(pn::Node* inHand, const pn::Vec2& home, float seconds, std::function<void()> then = {});
    void Swap_Tools(const ToolSwap& swap);  // the panel changes tools, then Begin_Step(swap.next)
    // A frame animation over picture files, `delay` seconds a frame, keeping the last one.
    static pn::Animate* Frames(const std::vector<std::string>& files, float delay);

    // --- hint patterns ---
    void Show_Hint(const Hint& hint);  // starts a pattern (None leaves the hand as it is)
    // After `delay`, the hint hand taps at the settings panel's next button, wherever the panel
    // has it (the activity is over: that is what to do next).
    void Point_At_Next_Button(float delay);

  private:
    // What is in the hand: one record, written only by the kit.
    struct Hand {
        int row = -1;  // the table index of the held row
        int tool = 0;  // its tool number
    };

    void Register_Kit_State();
    void Start_Guidance();          // the kit's clock, an action of the layer
    void Guidance_Frame(float dt);  // one frame of it: the quiet time, the hint again
    bool Hint_Showing() const;      // the hint hand shows a pattern
    bool Hint_Stale() const;        // the pattern it shows is not the current row's any more
    bool Poke_Baby();               // the giggle and the squash, where the touch lands on the baby

    void Set_Step(int value);                      // the one write of Tool_Step
    void Enter_Step(int value, StepHint hint);     // Begin_Step by number (a release's own step)
    void Fill_Hand(int row);                       // the hand takes a row
    bool Row_Available(const ToolDef& row) const;  // the row could be taken now (its place aside)
    const ToolDef* Finger_Row() const;             // the finger row of the current step, or null
    bool Flying_Home(const ToolDef& row) const;    // its tool flies back after a release
    // The flight's end: the sprite parked, the mark and companions back, `returned`, and with
    // `now` the step given back.
    void Land(int row, int step, bool now);
    void Land_Now(const pn::Node* inHand);  // a flight in that sprite lands at once (a new tool takes it)
    pn::Rect Probe_Box(const ToolDef& row) const;  // where the probe of the held row is
    bool Test_Targets(const ToolDef& row);         // the probe against the row's targets
    void Count_Rub(const ToolDef& row, const std::function<void()>& done);  // one counted gauge move
    void Hit(const ToolDef& row, const std::function<void()>& work);        // a drop tool's hit
    void Complete(const std::function<void()>& work);  // the tool leaves the finger, `work` runs
    void Let_Go(int row);                              // a release without success

    // Where the finger takes a row's tool, and where its working point goes, in the layer.
    pn::Vec2 Take_Point(const ToolDef& row) const;
    pn::Vec2 Aim_Point(const ToolDef& row, const Hint& hint) const;
    pn::Vec2 Probe_Offset(const ToolDef& row, const pn::Vec2& takePoint) const;

    KitConfig config_;
    int step_ = 0;
    Hand hand_;
    pn::Vec2 grab_;  // a grabbing tool: its sprite's offset from the finger
    std::vector<const pn::Node*> holdInput_;
    std::vector<pn::Node*> onBaby_;
    // A released tool flying home.
    struct Flight {
        const pn::Node* inHand;
        int row;
        int step;  // the step its landing gives back
    };
    std::vector<Flight> flying_;
    std::vector<int> taken_;
    Hint shownHint_;
    int picks_ = 0;            // rows taken so far (a touch that took one is no poke)
    int quietStep_ = -1;       // the step Quiet_Time counts for
    bool fingerDown_ = false;  // a touch began and has not ended
    double clock_ = 0;         // seconds of the scene, by the kit's clock
    double nextPokeAt_ = 0;    // no giggle before this
};
