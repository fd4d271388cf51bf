/*
 * Runs an activity in which a finger takes tools and uses them on a baby, step by step, from a
 * table of rows. A touch picks the row whose step equals step_ and whose icon lies under the
 * finger; hand_ then holds that row's index, moves place its sprites and test a probe against its
 * targets, and a hit either advances the gauge or empties the hand and runs the row's work. A
 * released tool flies home, and its landing puts the step back. Beside this, a clock on the layer
 * counts quiet time and shows the hint hand again, its path worked out from the same rows.
 * Kit_Init has to come first, since the rest reads config_, and Declare_Tools before a pick can
 * find anything.
 */
#include "kit/activity_scene.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <nlohmann/json.hpp>
#include <set>
#include <tuple>
#include <utility>

#include "app/globals.h"
#include "app/pokes.h"
#include "engine/actions.h"
#include "engine/audio.h"
#include "engine/director.h"
#include "engine/inspect.h"
#include "engine/log.h"
#include "engine/particles.h"
#include "engine/progress_timer.h"
#include "engine/random.h"
#include "engine/skeleton_node.h"
#include "engine/sound_lengths.h"
#include "engine/texture.h"
#include "screens/setting_panel.h"

using namespace pn;

namespace {

// Tags of the kit's own actions.
constexpr int kSequenceTag = 0x5e9;    // an After of the layer
constexpr int kHomeFlightTag = 0x5ea;  // a released tool flying home

// Calls its function with every frame's time, forever: the kit's clock. An action of the layer,
// so a cancellation of the scene's callbacks leaves it running.
class KitClock final : public Action {
  public:
    explicit KitClock(std::function<void(float)> tick) : tick_(std::move(tick)) {}
    bool isDone() const override { return false; }
    double advance(double dt) override {
        tick_(float(dt));
        return -1;
    }

  private:
    std::function<void(float)> tick_;
};

// Middle of a box; hints aim at it and start from it.
Vec2 centreOf(const Rect& r) {
    return Vec2(r.midX(), r.midY());
}

// Keeps the hint hand on a node that moves, in the layer's space, every frame, forever.
class Track final : public Action {
  public:
    // The function is asked anew every frame, so whatever node it reads must stay alive as long as
    // this action runs.
    explicit Track(std::function<Vec2()> where) : where_(std::move(where)) {}
    bool isDone() const override { return false; }
    double advance(double) override {
        if (target_) target_->setPosition(where_());
        return -1;
    }

  private:
    std::function<Vec2()> where_;
};

// A box hit test: inclusive, an empty box is never hit, and the box counts as grown about its
// centre to at least `minSize`.
bool boxHit(const Rect& box, const Vec2& p, const Size& minSize) {
    // Tested before the box grows: otherwise an empty box would be widened to `minSize` and could
    // be hit. A 20 by 30 box centred on (100, 100) with a `minSize` of 60 by 60 is hit from 70 to
    // 130 on both axes.
    if (box.size.width <= 0 || box.size.height <= 0) return false;
    const float w = std::max(box.size.width, minSize.width), h = std::max(box.size.height, minSize.height);
    return Rect(box.midX() - w / 2, box.midY() - h / 2, w, h).containsPoint(p);
}

// Auto reads as "none" too: Hint_Of turns an Auto hint into one of the other kinds before it is
// shown.
const char* kindName(Hint::Kind k) {
    switch (k) {
        case Hint::Kind::Tap:
            return "tap";
        case Hint::Kind::Drag:
            return "drag";
        case Hint::Kind::Rub:
            return "rub";
        case Hint::Kind::None:
        case Hint::Kind::Auto:
            break;
    }
    return "none";
}

}  // namespace

// ---------------------------------------------------------------- set-up

bool ActivityScene::Kit_Init(Activity activity) {
    // Fails when there is no configuration for the activity, and then nothing of the scene has
    // been set up.
    const KitConfig* row = kitConfigFor(activity);
    return row && Kit_Init(*row);
}

bool ActivityScene::Kit_Init(const KitConfig& row) {
    if (!Layer::init()) return false;
    // Copied before anything else, because the music, the touch listener and the activity number
    // below are all read from config_.
    config_ = row;
    Praise_Excellent = config_.praiseExcellent;
    if (config_.setsMusicVolume) Quiet_Music();
    Listen_For_Touches(config_.overlayGuard, config_.touchOneByOne);

    // The smaller of the two ratios, so that a 640 by 1136 layout fits both ways: a 768 by 1024
    // window gives 1.2 and about 0.90, and 0.90 is used.
    Fit_Scale = std::min(Win_Size.width / 640.0f, Win_Size.height / 1136.0f);
    Enter_Activity(activityNumber(config_.activity));
    Set_Step(0);
    hand_ = {};
    Progress_Started = 0;
    Loop_Sound_On = 0;
    Register_Kit_State();
    Start_Guidance();
    return true;
}

// Publishes the scene's state to the inspector. Some names differ from the members behind them:
// step_ appears as Tool_Step and hand_.tool as Selected_Tool. The addresses and the captured
// `this` point into this scene, so they hold good for its lifetime and no longer.
void ActivityScene::Register_Kit_State() {
    auto& ins = inspector();
    ins.state("Win_Size", [this] { return toJson(Win_Size); });
    ins.watch("Fit_Scale", &Fit_Scale);
    ins.watch("Touch_Point", &Touch_Point);
    ins.watch("Tool_Step", &step_);
    ins.watch("Selected_Tool", &hand_.tool);
    ins.watch("Progress_Started", &Progress_Started);
    ins.watch("Loop_Sound_Id", &Loop_Sound_Id);
    ins.watch("Loop_Sound_On", &Loop_Sound_On);
    ins.watch("Quiet_Time", &Quiet_Time);
    ins.state("Touch_Listener", [this] {
        return nlohmann::json{{"enabled", Touch_Listener && Touch_Listener->isEnabled()}};
    });
    // The path the hint hand's fingertip was last given, so a script can follow it.
    ins.state("Hint", [this] {
        nlohmann::json points = nlohmann::json::array();
        for (const Vec2& p : shownHint_.points) points.push_back(toJson(p));
        return nlohmann::json{{"kind", kindName(shownHint_.kind)}, {"points", points}};
    });
    shell::memberHandle(ins, "Last_Particle", &Last_Particle);
}

void ActivityScene::Create_Baby() {
    Baby = Name("Baby", ::Create_Baby(this, config_.babyScene));
}

void ActivityScene::Create_Progress_Gauge() {
    // Built 1000 to the right of its place in view, which is the distance Progress_Entry_Exit
    // moves it. The node's name holds the gauge's state: "CLOSE" while it is out, "OPEN" once it
    // has been sent in.
    Progress_Back = Add("Progress_Back", "progressbar_back1.png",
                        Vec2(Max_Gap_WIDTH + 599.04f + 1000, 562.02f), Item_Scale, 5);
    Progress_Back->setName("CLOSE");

    Progress_Bar = Name("Progress_Bar", ProgressTimer::create(Sprite::create("progressbar_fill1.png")));
    Progress_Bar->setType(ProgressTimer::Type::BAR);
    const Size back = Progress_Back->getContentSize();
    Progress_Bar->setPosition(back.width / 2, back.height / 2);
    // The change rate has no x part, so progress alters the bar's height and leaves its width
    // alone.
    Progress_Bar->setBarChangeRate(Vec2(0, 1));
    Progress_Bar->setMidpoint(Vec2(1, 0));
    Progress_Bar->setPercentage(0);
    Progress_Back->addChild(Progress_Bar, 5);
}

void ActivityScene::Create_Hint_Hand() {
    Hint_Hand = Name("Hint_Hand", Sprite::create("Hand_indication.png"));
    // The hand turns and pulses about its fingertip, which is where every hint point is.
    const Size s = Hint_Hand->getContentSize();
    // An anchor is a fraction of the node's size, so the fingertip's place in the picture is
    // divided by that size. A picture without a size would mean a division by zero, and the hand
    // then keeps the anchor it has.
    if (s.width > 0 && s.height > 0)
        Hint_Hand->setAnchorPoint(Vec2(kHandTipX / s.width, kHandTipY / s.height));
    Hint_Hand->setScale(Item_Scale);
    Hint_Hand->setRotation(90);
    Hint_Hand->setPosition(kParkingPoint);
    addChild(Hint_Hand, 100);
}

// Makes the two sprites whose boxes decide a hit: the tip that travels with the finger and the
// zone it has to meet. The tip waits at the parking point until a move places it. Their low z
// order of -200 puts them beneath the rest of the layer.
void ActivityScene::Create_Hit_Sprites(const Vec2& target) {
    Hit_Tip = Add(config_.hitTipName, "CloseNormal.png", kParkingPoint, config_.hitScale, -200);
    Target_Zone = Add(config_.targetZoneName, "CloseNormal.png", target, config_.hitScale, -200);
}

// Replaces the table. hand_ and taken_ are indexed by row, so both start afresh: an index kept
// from the old table would name a different tool.
void ActivityScene::Declare_Tools(std::vector<ToolDef> rows) {
    Tools = std::move(rows);
    taken_.assign(Tools.size(), 0);
    hand_ = {};
}

void ActivityScene::Embed_Setting_Panel() {
    if (!config_.panel) return;
    Panel = Embed_Panel(*config_.panel, config_.panelName);
}

// Sets the nodes whose running actions block touches (see Input_Held). The list replaces the
// former one, and it holds plain pointers, so the nodes must live as long as they are listed.
void ActivityScene::Hold_Input_While(std::initializer_list<const Node*> nodes) {
    holdInput_.assign(nodes.begin(), nodes.end());
}

// Sets the nodes drawn on the baby, which Poke_Baby treats as part of it. This too replaces the
// former list.
void ActivityScene::On_The_Baby(std::vector<Node*> nodes) {
    onBaby_ = std::move(nodes);
}

// ---------------------------------------------------------------- kit operations

void ActivityScene::Tap_Sound() {
    if (config_.tapHidesHint) Hide_Hint_Hand();
    if (config_.tapSound) shell::playSound("item_pick_up.mp3");
}

void ActivityScene::ToolComplete_Sound() {
    if (config_.toolCompleteSound) shell::playSound("particle.mp3");
}

void ActivityScene::CallPartical(const Vec2& position, const std::string& file) {
    Last_Particle = Burst(position, file, config_.particleZ, config_.particleScaled ? Fit_Scale : 1.0f);
}

// Starts an idle animation, picked at random when there are several, and books its own next call
// if the configuration asks for repeats. The booking is a scheduled callback, so Cancel_Callbacks
// ends the chain until Schedule_Idle or another call starts it again.
void ActivityScene::Charcter_Random_Animation() {
    if (config_.idleAnimations.empty() || !Baby) return;
    const int n = int(config_.idleAnimations.size());
    const char* idle = n == 1 ? config_.idleAnimations[0] : config_.idleAnimations[randomInt(1, n) - 1];
    Set_Baby_Mood(Baby, idle, true, config_.idleOutfit);
    if (config_.idleRepeatAfter > 0)
        scheduleOnce([this](float) { Charcter_Random_Animation(); }, config_.idleRepeatAfter,
                     "Charcter_Random_Animation");
}

void ActivityScene::Charcter_Clapping_Animation() {
    if (!config_.clapping) return;
    shell::playSound("Claping.mp3");
    // Cancelled before Start_Clapping: a pending idle would cut the clapping short, and cancelling
    // afterwards would drop the return to idle that Start_Clapping books.
    Cancel_Callbacks();
    Start_Clapping();
}

void ActivityScene::Start_Clapping() {
    Set_Baby_Mood(Baby, baby_anim::kClappingStill, config_.clappingLoops, BabyOutfit::Clapping);
    if (config_.clappingReturnAfter > 0)
        scheduleOnce([this](float) { Charcter_Random_Animation(); }, config_.clappingReturnAfter,
                     "Charcter_Random_Animation");
}

void ActivityScene::Level_Complete() {
    // config_.panel points at the variable that holds the panel, so it is read here, at the time
    // of use; without it the scene's own Panel serves.
    Show_Next_Button(config_.panel ? *config_.panel : Panel);
    auto* p = ParticleSystemQuad::create("explosion23.plist");
    p->setPosition(config_.completeBurstAt.value_or(Vec2(Win_Size.width * 0.5f, Win_Size.height * 0.5f)));
    addChild(p, 200);
    shell::playSound("cheer_star.mp3");
    float cheer = 2.0f;
    knownSoundLength("cheer_star.mp3", cheer);
    // The hand waits for the cheer to end and 0.3 seconds more; with a length of 2 seconds it
    // comes after 2.3.
    Point_At_Next_Button(cheer + 0.3f);
}

void ActivityScene::Point_At_Next_Button(float delay) {
    runAction(Sequence::create(DelayTime::create(delay), CallFunc::create([this] {
                                   // Looked up when the delay is over and not when it is set, so a
                                   // panel made or removed in between is seen as it is then.
                                   SettingPanel* panel = config_.panel ? *config_.panel : Panel;
                                   if (!panel || !Hint_Hand) return;
                                   const Node* next = panel->Next_Button;
                                   const Size size = next->getContentSize();
                                   // The button lies in the panel's space and the hint hand in the
                                   // layer's, so its centre goes through world space to get from
                                   // one to the other.
                                   const Vec2 button = convertToNodeSpace(
                                       next->convertToWorldSpace(Vec2(size.width / 2, size.height / 2)));
                                   // Turned to point up, the fingertip on the button: the hand
                                   // reaches it from below.
                                   Show_Hint(Hint::tap(button, -90));
                               })));
}

// Toggles the gauge between in and out. The name changes at once, before the slide has ended, and
// the move is relative, so calls must come in pairs: one call too many leaves the gauge on the
// wrong side for the rest of the task.
void ActivityScene::Progress_Entry_Exit() {
    if (!Progress_Back) return;
    const bool entering = Progress_Back->getName() == "CLOSE";
    Progress_Back->setName(entering ? "OPEN" : "CLOSE");
    const char* sound = entering ? config_.gaugeInSound : config_.gaugeOutSound;
    if (sound) shell::playSound(sound);
    Progress_Back->runAction(
        EaseOut::create(MoveBy::create(0.5f, Vec2(entering ? -1000.0f : 1000.0f, 0)), 1.0f));
}

// Shows the hint for whatever the scene wants now: the held tool's row or, with an empty hand, the
// first row on offer. When no row has one, the hand stays as it is.
void ActivityScene::HandMoveCall() {
    const int row = Hint_Row();
    if (row >= 0) Show_Hint(Hint_Of(Tools[size_t(row)]));
}

int ActivityScene::Times_Taken(int row) const {
    return row >= 0 && size_t(row) < taken_.size() ? taken_[size_t(row)] : 0;
}

// ---------------------------------------------------------------- the table walk

void ActivityScene::Touch_Began() {
    // Set even while input is held, and before Waiting_Step is asked: with a tool in hand and the
    // finger down the scene is not waiting, so touching the baby with a held tool does not poke
    // it.
    fingerDown_ = true;
    if (Input_Held()) return;
    // What a touch can change. picks_ is part of it because a row without a tool number can be
    // taken and leave both the step and the hand as they were; without the count such a pick would
    // also poke the baby.
    const auto state = [this] { return std::make_tuple(step_, hand_.tool, picks_, Waiting_Step()); };
    const auto before = state();
    TouchOnSprite();
    if (state() == before) Poke_Baby();
}

void ActivityScene::Touch_Moved(const Vec2& p) {
    if (!Input_Held()) Tool_Move(p);
}

void ActivityScene::Touch_Ended(const Vec2& p) {
    // Cleared even while input is held, or the quiet clock would go on believing that a finger is
    // down. The release itself is skipped in that case.
    fingerDown_ = false;
    if (!Input_Held()) Tool_Release(p);
}

// True while any listed node still has an action running, for instance one that is sliding.
// Touches then pick, move and release nothing, and no step counts as waiting.
bool ActivityScene::Input_Held() const {
    for (const Node* n : holdInput_)
        if (n && n->getNumberOfRunningActions() > 0) return true;
    return false;
}

void ActivityScene::TouchOnSprite() {
    Pick_Tool();
}

bool ActivityScene::Flying_Home(const ToolDef& r) const {
    for (const Flight& f : flying_)
        if (&Tools[size_t(f.row)] == &r) return true;
    return false;
}

// Ends a flight home: parks the sprites, puts the icon back and, if `now` is set, enters `step`.
// With `now` false the step is left alone, because a newly taken tool has already set it.
void ActivityScene::Land(int row, int step, bool now) {
    // The flight goes first: while it is listed, Row_Available refuses the row, and the hint asked
    // for by Enter_Step below could not choose it.
    flying_.erase(
        std::remove_if(flying_.begin(), flying_.end(), [row](const Flight& f) { return f.row == row; }),
        flying_.end());
    const ToolDef& r = Tools[size_t(row)];
    // Where the icon itself is what the finger carries, it has just flown to its place and must
    // not be parked.
    if (r.inHand != r.icon) {
        Park(r.inHand);
        for (Node* n : r.moreInHand) Park(n);
        for (auto& [n, offset] : r.linked) Park(n);
    }
    Set_Available(r.marked(), r.mark);
    for (Node* c : r.companions) c->setVisible(true);
    if (r.returned) r.returned();
    if (now) Enter_Step(step, r.releaseHint ? StepHint::Now : StepHint::Later);
}

void ActivityScene::Land_Now(const Node* inHand) {
    // A tool taken while another flies home in the same sprite: the other lands at once (its icon
    // back, its step left to the new tool), and its flight ends.
    for (size_t i = 0; i < flying_.size(); ++i) {
        if (flying_[i].inHand != inHand) continue;
        // A copy, because Land erases this entry from flying_ and a reference would dangle.
        const Flight f = flying_[i];
        Land(f.row, f.step, false);
        const_cast<Node*>(inHand)->stopAllActionsByTag(kHomeFlightTag);
        return;
    }
}

// Whether a row is on offer, its step aside: its icon not marked as taken, its own condition met,
// and its sprite not still on the way home. A row without an icon has no mark to fail.
bool ActivityScene::Row_Available(const ToolDef& r) const {
    if (r.icon && !Is_Available(r.marked(), r.mark)) return false;
    if (r.when && !r.when()) return false;
    return !Flying_Home(r);
}

bool ActivityScene::Can_Pick(const ToolDef& r) const {
    // A row without an icon cannot be picked; it is worked with the bare finger and found by
    // Finger_Row.
    if (!r.icon || step_ != r.step.value()) return false;
    const bool touched =
        boxHit(Layer_Box(r.icon), Touch_Point, r.touchSize) || (r.area && r.area->containsPoint(Touch_Point));
    return touched && Row_Available(r);
}

// Takes the first row that fits, in table order, so where icons overlap the earlier row wins and
// one touch takes one tool.
bool ActivityScene::Pick_Tool() {
    for (size_t i = 0; i < Tools.size(); ++i) {
        if (!Can_Pick(Tools[i])) continue;
        Take(int(i));
        return true;
    }
    return false;
}

// Takes a row: marks its icon as taken, brings in the gauge, dresses and places the sprites, then
// fills the hand. A row whose tool number is 0 does not enter the hand; its work runs at once,
// which makes it a plain tap.
void ActivityScene::Take(int index) {
    const ToolDef& r = Tools[size_t(index)];
    ++picks_;
    ++taken_[size_t(index)];
    // The busy step comes first so that a row's own held step can replace it: with both set, step_
    // ends as the held step and not as -1.
    if (config_.busyOnPick) Set_Step(-1);
    if (r.heldStep) Set_Step(r.heldStep->value());
    if (r.pickSound) Tap_Sound();
    // Before the held hint is shown further down, which would otherwise be hidden again straight
    // away.
    Hide_Hint_Hand();
    Set_Unavailable(r.marked(), r.mark);
    for (Node* c : r.companions) c->setVisible(false);
    if (r.gauge) {
        // A gauge shown only while held comes in with every pick; otherwise once a task.
        if (config_.gaugeWhileHeld && Progress_Started)
            Progress_Entry_Exit();
        else
            Start_Gauge();
    }
    if (r.inHand) {
        // Before the sprite is dressed and placed: landing the earlier tool parks this same
        // sprite, and done later it would pull the new tool out of the hand.
        Land_Now(r.inHand);
        if (auto* s = dynamic_cast<Sprite*>(r.inHand); s && !r.inHandImage.empty())
            s->setTexture(r.inHandImage);
        if (r.inHandAnchor) r.inHand->setAnchorPoint(*r.inHandAnchor);
    }
    if (r.grabs && r.inHand) {
        // Keeps the sprite's offset from the finger, so it does not jump when grabbed. A sprite at
        // (300, 400) touched at (310, 420) gives (-10, -20), and with the finger at (350, 500) it
        // is placed at (340, 480). Read after the anchor is set above.
        grab_ = Layer_Point(r.inHand) - Touch_Point;
    } else if (r.pickMoves) {
        const Vec2 at = Touch_Point + r.handOffset;
        if (r.inHand) Place(r.inHand, at);
        for (Node* n : r.moreInHand) Place(n, at);
        for (auto& [n, offset] : r.linked) Place(n, at + offset);
    }
    if (r.picked) r.picked();
    if (r.tool.value() != 0) {
        Fill_Hand(index);
        if (r.heldHint.shows()) Show_Hint(r.heldHint);
    } else if (r.done) {
        r.done();
    }
}

// The row worked with the bare finger in the present step, or null. Tool_Move and Tool_Release
// turn to it when the hand is empty.
const ToolDef* ActivityScene::Finger_Row() const {
    for (const ToolDef& r : Tools)
        if (r.isFinger() && r.step.value() == step_) return &r;
    return nullptr;
}

// Carries the held row, or the finger's row, to `p` and tests its targets. A row can refuse the
// point through `follows`, or deal with the whole move itself through `guide`, and in both cases
// nothing below runs.
void ActivityScene::Tool_Move(const Vec2& p) {
    const ToolDef* r = hand_.row >= 0 ? &Tools[size_t(hand_.row)] : Finger_Row();
    if (!r || (r->follows && !r->follows(p))) return;
    if (r->guide && r->guide(p)) return;
    const Vec2 at = r->grabs ? p + grab_ : p + r->handOffset;
    if (r->inHand) Place(r->inHand, at);
    for (Node* n : r->moreInHand) Place(n, at);
    for (auto& [n, offset] : r->linked) Place(n, at + offset);
    for (Node* f : r->followers) Place(f, p);
    // The tip is measured from the finger unless the sprite was grabbed. With the finger at (100,
    // 200), a hand offset of (0, 50) and a probe of (10, 30), the sprite goes to (100, 250) and
    // the tip to (110, 230), not (110, 280).
    if (Hit_Tip) Hit_Tip->setPosition((r->grabs ? at : p) + r->probe);
    if (r->moved) r->moved();
    // The row's work may have ended the tool (or a sequence taken it away).
    if (r == (hand_.row >= 0 ? &Tools[size_t(hand_.row)] : Finger_Row())) Test_Targets(*r);
}

// The box that has to touch a target: a part of the in-hand sprite where the row defines one, else
// the tip's box.
Rect ActivityScene::Probe_Box(const ToolDef& r) const {
    if (r.probeArea && r.inHand) return r.probeArea(Layer_Box(r.inHand));
    return Layer_Box(Hit_Tip);
}

// Tests the probe against the row's targets and acts on a hit. With a gauge, the first target met
// counts a rub; with no `finished`, it completes the row; with `finished`, the work of the first
// target met, or of all those met under everyTarget, runs and the row completes once `finished`
// says so. Returns whether a target was met, even if the gauge was still busy.
bool ActivityScene::Test_Targets(const ToolDef& r) {
    if (r.probeArea ? !r.inHand : !Hit_Tip) return false;
    const Rect probe = Probe_Box(r);
    struct Target {
        Rect box;
        std::function<bool()> counts;
        std::function<void()> done;
    };
    std::vector<Target> targets;
    // Boxes and functions are copied out before any work runs, since that work may move nodes or
    // change the table while the loop is still going.
    targets.push_back(
        {r.targetArea ? r.targetArea() : Layer_Box(r.target ? r.target : Target_Zone), r.counts, r.done});
    for (const ToolTarget& t : r.orTargets) targets.push_back({Layer_Box(t.node), t.counts, t.done});
    // The row may go with the work it starts: keep what the end needs.
    const bool gauge = r.gauge, every = r.everyTarget;
    const std::function<bool()> finished = r.finished;
    const std::function<void()> finish = r.finish;
    bool any = false;
    for (const Target& t : targets) {
        if (!t.box.intersectsRect(probe) || (t.counts && !t.counts())) continue;
        any = true;
        if (gauge) {
            // A rub counts when the bar has finished its last advance, so however fast the finger
            // moves, progress goes at the pace of gaugeSeconds.
            if (Gauge_Idle()) Count_Rub(r, t.done);
            return true;
        }
        if (!finished) {
            Complete(t.done);
            return true;
        }
        if (t.done) t.done();
        if (!every) break;
    }
    if (any && finished && finished()) Complete(finish);
    return any;
}

void ActivityScene::Count_Rub(const ToolDef& r, const std::function<void()>& done) {
    // Read before the bar advances, so the move that fills the bar does not complete the task; the
    // next counted one does. From 0 in steps of 5, twenty moves reach 100 and the twenty-first
    // completes.
    const bool full = Gauge_Full();
    if (r.loopSound && !Loop_Sound_On) {
        Start_Loop_Sound(r.loopSound);
        // Inside the loop sound's test, so the baby protests when the rubbing starts and not again
        // with every counted move.
        if (r.protests) Protest();
    }
    Gauge_Step(r.gaugeSeconds);
    if (r.rub) r.rub();
    if (full) Complete(done);
}

void ActivityScene::Complete(const std::function<void()>& done) {
    // The held row may go with the table's next change: keep the work before letting go.
    const std::function<void()> work = done;
    // The hand is emptied before the work runs, so the work may itself put a tool in the hand with
    // Hold_Tool without having it taken away here.
    Empty_Hand();
    if (work) work();
}

// A held tool goes home unless its row keeps it in hand after the finger lifts. With an empty
// hand, a finger row's sprites are parked and its hint may be shown again.
void ActivityScene::Tool_Release(const Vec2&) {
    if (hand_.row >= 0) {
        if (Tools[size_t(hand_.row)].keepsOnRelease) return;
        Let_Go(hand_.row);
        return;
    }
    const ToolDef* finger = Finger_Row();
    if (!finger) return;
    Park(Hit_Tip);
    Stop_Loop_Sound();
    Park(finger->inHand);
    for (Node* f : finger->followers) Park(f);
    if (finger->released) finger->released();
    if (finger->releaseHint) HandMoveCall();
}

// Lets go of a held row and flies its sprites home. The step is not put back here but in Land, at
// the end of the flight; until then Flying_Home keeps the row from being picked again.
void ActivityScene::Let_Go(int row) {
    const ToolDef& r = Tools[size_t(row)];
    hand_ = {};
    Stop_Loop_Sound();
    Park(Hit_Tip);
    for (Node* f : r.followers) Park(f);
    // Slides the gauge out while Progress_Started stays set, so the progress survives and Take
    // brings the same gauge back with the next pick.
    if (r.gauge && config_.gaugeWhileHeld) Progress_Entry_Exit();
    if (r.released) r.released();
    // A row with nothing in hand ends here: there is no flight, so no landing and no change of
    // step.
    if (!r.inHand) return;
    // Home is the live position if the row has one, then the fixed one, then where the icon
    // stands, and for a row without an icon where the sprite is now.
    const Vec2 home = r.liveHome ? r.liveHome() : r.home ? *r.home : Layer_Point(r.icon ? r.icon : r.inHand);
    const int step = r.restores ? r.restores->value() : r.step.value();
    const float t = r.homeSeconds;
    if (r.homeSound) shell::playSound(r.homeSound);
    auto flight = [this, t](Node* n, const Vec2& to) {
        // `to` is in the layer's space, while MoveTo works in that of the node's parent, so a node
        // deeper in the tree needs the point converted.
        Vec2 local = to;
        if (Node* parent = n->getParent(); parent && parent != this)
            parent->tryConvertToNodeSpace(convertToWorldSpace(to), local);
        Action* a = MoveTo::create(t, local);
        a->setTag(kHomeFlightTag);
        return a;
    };
    for (Node* n : r.moreInHand) n->runAction(flight(n, home));
    for (auto& [n, offset] : r.linked) n->runAction(flight(n, home + offset));
    // Listed before the landing action starts, since Land and Land_Now find the flight by this
    // entry. The step is stored with it, so a landing needs nothing from hand_, which may hold
    // another tool by then.
    flying_.push_back({r.inHand, row, step});
    Action* back = Sequence::create(flight(r.inHand, home),
                                    CallFunc::create([this, row, step] { Land(row, step, true); }));
    // The tag goes on the whole sequence, so when Land_Now stops it the landing call goes too and
    // the tool does not land twice.
    back->setTag(kHomeFlightTag);
    r.inHand->runAction(back);
}

// ---------------------------------------------------------------- the step and the hand

void ActivityScene::Set_Step(int value) {
    step_ = value;
}

void ActivityScene::Begin_Step(Named step, StepHint hint) {
    Enter_Step(step.value(), hint);
}

// Changes the step and, on a real change, moves the target zone to the first row of that step
// which gives one. Entering the present step again leaves the zone where it is.
void ActivityScene::Enter_Step(int value, StepHint hint) {
    if (value != step_ && Target_Zone)
        for (const ToolDef& r : Tools) {
            if (r.step.value() != value || !r.zone) continue;
            Target_Zone->setPosition(*r.zone);
            if (r.zoneOpacity) Target_Zone->setOpacity(*r.zoneOpacity);
            break;
        }
    Set_Step(value);
    // Last, because the hint is worked out from step_ and from where the target zone now stands.
    if (hint == StepHint::Now) HandMoveCall();
}

void ActivityScene::Busy_Step(Named busy) {
    Set_Step(busy.value());
}

void ActivityScene::Fill_Hand(int row) {
    hand_ = {row, Tools[size_t(row)].tool.value()};
}

// Puts a tool in the hand without a pick: no icon is marked, no pick is counted and the step
// stays. Returns false and leaves the hand alone if no row has the tool; the number 0 stands for
// no tool and is not searched for.
bool ActivityScene::Hold_Tool(Named tool) {
    int found = -1;
    if (tool.value() != 0)
        for (size_t i = 0; i < Tools.size(); ++i) {
            if (!(Tools[i].tool == tool)) continue;
            // A row of the present step wins over an earlier one. If rows 2 and 5 share the tool,
            // row 5 is held in row 5's step and row 2 in a step that neither has.
            if (found < 0 || Tools[i].step.value() == step_) found = int(i);
            if (Tools[i].step.value() == step_) break;
        }
    if (found < 0) {
        static std::set<std::pair<std::string, int>> reported;
        // Logged once for a class and tool, so that a call repeated in play does not flood the
        // log.
        if (reported.insert({className(), tool.value()}).second)
            pn::log("%s: no tool %d in the table to hold; the hand stays as it was", className(),
                    tool.value());
        return false;
    }
    if (Node* n = Tools[size_t(found)].inHand) Land_Now(n);
    Fill_Hand(found);
    return true;
}

void ActivityScene::Empty_Hand() {
    hand_ = {};
    Park(Hit_Tip);
    Stop_Loop_Sound();
}

// ---------------------------------------------------------------- tools

bool ActivityScene::Is_Available(const Node* icon, Mark mark) {
    switch (mark) {
        case Mark::Visible:
            return icon->isVisible();
        case Mark::Opacity:
            return icon->getOpacity() == 255;
        case Mark::None:
            break;
    }
    return true;
}

void ActivityScene::Set_Available(Node* icon, Mark mark) {
    if (mark == Mark::Visible)
        icon->setVisible(true);
    else if (mark == Mark::Opacity)
        icon->setOpacity(255);
}

void ActivityScene::Set_Unavailable(Node* icon, Mark mark) {
    if (mark == Mark::Visible)
        icon->setVisible(false);
    else if (mark == Mark::Opacity)
        icon->setOpacity(254);
}

void ActivityScene::Park(Node* node) {
    if (node) node->setPosition(kParkingPoint);
}

// Hides the hand and ends its movement. shownHint_ is kept, so whether a hint is on show has to be
// asked of Hint_Showing.
void ActivityScene::Hide_Hint_Hand() {
    if (!Hint_Hand) return;
    Hint_Hand->setVisible(false);
    Hint_Hand->stopAllActions();
    Hint_Hand->setPosition(kParkingPoint);
}

bool ActivityScene::Tip_Meets(const Node* target) const {
    return Hit_Tip && target && Layer_Box(Hit_Tip).intersectsRect(Layer_Box(target));
}

// A node's box in the layer's space, so that boxes from different parents can be compared. A
// missing node gives an empty box, and a node outside the layer's tree keeps the box it has in its
// own parent.
Rect ActivityScene::Layer_Box(const Node* node) const {
    if (!node) return Rect();
    const Rect box = node->getBoundingBox();
    const Node* parent = node->getParent();
    if (!parent || parent == this || !isAncestorOf(parent)) return box;
    // The parent's transform and not the node's own: the bounding box already includes the node's
    // scale and rotation.
    return parent->getNodeToAncestorTransform(this).applyRect(box);
}

Vec2 ActivityScene::Layer_Point(const Node* node) const {
    if (!node) return Vec2();
    const Node* parent = node->getParent();
    if (!parent || parent == this || !isAncestorOf(parent)) return node->getPosition();
    return parent->getNodeToAncestorTransform(this).apply(node->getPosition());
}

// The reverse of Layer_Point: puts a node at a point given in the layer's space, whatever its
// parent. If the point cannot be converted, the node stays where it was.
void ActivityScene::Place(Node* node, const Vec2& p) {
    if (!node) return;
    Node* parent = node->getParent();
    if (!parent || parent == this) {
        node->setPosition(p);
        return;
    }
    Vec2 local;
    if (parent->tryConvertToNodeSpace(convertToWorldSpace(p), local)) node->setPosition(local);
}

// ---------------------------------------------------------------- gauge

void ActivityScene::Start_Gauge() {
    // Once a task: the flag stays set until Finish_Gauge, so taking the tool again neither empties
    // the bar nor toggles the gauge back out.
    if (Progress_Started != 0) return;
    Progress_Started = 1;
    if (Progress_Bar) Progress_Bar->setPercentage(0);
    Progress_Entry_Exit();
}

bool ActivityScene::Gauge_Idle() const {
    return !Progress_Bar || Progress_Bar->getNumberOfRunningActions() == 0;
}

bool ActivityScene::Gauge_Full() const {
    return Progress_Bar && Progress_Bar->getPercentage() >= 100;
}

// Adds 5 to the bar over `seconds`. The bar's running action is also what Gauge_Idle looks at, so
// it holds back the next rub until it has ended.
void ActivityScene::Gauge_Step(float seconds) {
    if (Progress_Bar) Progress_Bar->runAction(ProgressTo::create(seconds, Progress_Bar->getPercentage() + 5));
}

void ActivityScene::Finish_Gauge() {
    Progress_Started = 0;
    if (Progress_Bar) {
        // Stops an advance still under way, which would otherwise go on setting the percentage
        // after it is put to 100.
        Progress_Bar->stopAllActions();
        Progress_Bar->setPercentage(100);
    }
    Progress_Entry_Exit();
}

// ---------------------------------------------------------------- sounds and moods

void ActivityScene::Start_Loop_Sound(const std::string& file) {
    // One loop at a time: a second start would overwrite Loop_Sound_Id, and the first loop could
    // no longer be stopped.
    if (Loop_Sound_On) return;
    Loop_Sound_On = 1;
    Loop_Sound_Id = SimpleAudioEngine::getInstance()->playEffect(file, true, 1.0f, 0.0f, 1.0f);
}

void ActivityScene::Stop_Loop_Sound() {
    if (!Loop_Sound_On) return;
    Loop_Sound_On = 0;
    SimpleAudioEngine::getInstance()->stopEffect(Loop_Sound_Id);
}

void ActivityScene::Set_Mood(const std::string& animation, bool loop) {
    Set_Baby_Mood(Baby, animation, loop, config_.moodOutfit);
}

void ActivityScene::Set_Mood(const std::string& animation, bool loop, BabyOutfit outfit) {
    Set_Baby_Mood(Baby, animation, loop, outfit);
}

void ActivityScene::Laugh_And_Please() {
    shell::playSound("laughs_babby.mp3");
    Set_Mood(config_.pleasedAnimation);
}

void ActivityScene::Laugh_Then_Idle() {
    Laugh_And_Please();
    // Cancelled before the idle is booked, since the other order would cancel that too and leave
    // the baby laughing. Whatever else the scene had scheduled is dropped with it.
    Cancel_Callbacks();
    Schedule_Idle(1);
}

void ActivityScene::Praise_At(const Vec2& at) {
    Laugh_Then_Idle();
    Celebrate_Tool(at);
}

void ActivityScene::Protest(const std::string& sound) {
    shell::playSound(sound);
    Set_Mood(config_.displeasedAnimation);
}

void ActivityScene::Cancel_Callbacks() {
    unscheduleAllCallbacks();
}

void ActivityScene::Schedule_Idle(float delay) {
    scheduleOnce([this](float) { Charcter_Random_Animation(); }, delay, "Charcter_Random_Animation");
}

void ActivityScene::Celebrate_Tool(const Vec2& position, const std::string& particle) {
    ToolComplete_Sound();
    Appriciation_Sound();
    CallPartical(position, particle);
}

void ActivityScene::Tool_Done(const Vec2& at) {
    Stop_Loop_Sound();
    // Asked first because Finish_Gauge toggles the gauge: with none started, it would slide one in
    // instead of out.
    if (Progress_Started) Finish_Gauge();
    Celebrate_Tool(at);
}

// Ends a task in one call: the baby laughs, the gauge goes out, the tool leaves the hand and the
// scene takes a busy step. The caller has to begin the next step itself, for instance through
// After or Swap_Tools.
void ActivityScene::Finish_Task(const Vec2& at, Named busy) {
    Laugh_Then_Idle();
    Tool_Done(at);
    Empty_Hand();
    Busy_Step(busy);
}

// ---------------------------------------------------------------- timing and movement

void ActivityScene::After(float delay, std::function<void()> fn) {
    Action* a = Sequence::create(DelayTime::create(delay), CallFunc::create(std::move(fn)));
    a->setTag(kSequenceTag);
    runAction(a);
}

// Moves a node to a point in its parent's space, after an optional delay, and then calls `then`.
// Being an action of the node, it counts for Input_Held if that node is listed there.
void ActivityScene::Slide(Node* node, const Vec2& to, float delay, std::function<void()> then,
                          float seconds) {
    std::vector<Action*> steps;
    if (delay > 0) steps.push_back(DelayTime::create(delay));
    steps.push_back(MoveTo::create(seconds, to));
    if (then) steps.push_back(CallFunc::create(std::move(then)));
    node->runAction(Sequence::create(steps));
}

void ActivityScene::Slide_Out(Node* node, float delay, std::function<void()> then) {
    // The height is read now, not when the delay is over, so a node moved in the meantime still
    // leaves at the height it had at this call.
    Slide(node, Vec2(Max_Gap_WIDTH + 1000, node->getPositionY()), delay, std::move(then));
}

// Flies a sprite to `home` and parks it, apart from the table: no flight is listed and no step
// changes. It is parked before `then` runs, so `then` may place it anew.
void ActivityScene::Send_Home(Node* inHand, const Vec2& home, float seconds, std::function<void()> then) {
    inHand->runAction(Sequence::create(MoveTo::create(seconds, home), CallFunc::create([inHand, then] {
                                           Park(inHand);
                                           if (then) then();
                                       })));
}

void ActivityScene::Swap_Tools(const ToolSwap& s) {
    const Named next = s.next;
    auto then = s.then;
    // The step begins once the last slide has ended, every icon in its place (its hint is read
    // from where they stand).
    const bool in = !s.in.empty();
    // Shared by all the slides and counted down as they end: with three icons coming in it goes 3,
    // 2, 1, 0, and the last one begins the step. Slides out are counted only when nothing comes
    // in. The step begins from a slide's end, so at least one of the lists needs a node.
    auto left = std::make_shared<size_t>(in ? s.in.size() : s.out.size());
    auto end = [this, next, then, left] {
        if (--*left > 0) return;
        Begin_Step(next);
        if (then) then();
    };
    for (Node* n : s.out) Slide_Out(n, s.outDelay, in ? std::function<void()>() : end);
    for (const auto& [n, place] : s.in) Slide(n, place, s.inDelay, end);
}

Animate* ActivityScene::Frames(const std::vector<std::string>& files, float delay) {
    auto* a = Animation::create();
    for (const auto& f : files) a->addSpriteFrameWithFile(f);
    a->setDelayPerUnit(delay);
    return Animate::create(a);
}

// ---------------------------------------------------------------- hints

int ActivityScene::Hint_Row() const {
    if (hand_.row >= 0) return hand_.row;
    for (size_t i = 0; i < Tools.size(); ++i) {
        const ToolDef& r = Tools[i];
        if (r.step.value() != step_ || !Row_Available(r)) continue;
        if (Hint_Of(r).shows()) return int(i);
    }
    return -1;
}

// Where the finger would take hold of a row's tool: the sprite once it is in hand, before that the
// icon.
Vec2 ActivityScene::Take_Point(const ToolDef& r) const {
    const bool held = hand_.row >= 0 && &Tools[size_t(hand_.row)] == &r;
    if (held && r.inHand) return centreOf(Layer_Box(r.inHand));
    return centreOf(Layer_Box(r.icon ? r.icon : r.inHand));
}

// Where the row's tool should arrive: the hint's own point, the row's area, or the first target
// that still counts, so the hand does not point at work already done. If no target counts, the
// main one is used.
Vec2 ActivityScene::Aim_Point(const ToolDef& r, const Hint& hint) const {
    if (hint.aim) return *hint.aim;
    if (r.targetArea) return centreOf(r.targetArea());
    const Node* first = r.target ? r.target : Target_Zone;
    if (!r.counts || r.counts()) return centreOf(Layer_Box(first));
    for (const ToolTarget& t : r.orTargets)
        if (!t.counts || t.counts()) return centreOf(Layer_Box(t.node));
    return centreOf(Layer_Box(first));
}

// How far the row's probe lies from the finger. Hint_Of subtracts it from the aim so that the
// probe, not the finger, ends on the target: for an aim of (400, 300) and a probe of (10, 30), the
// finger goes to (390, 270).
Vec2 ActivityScene::Probe_Offset(const ToolDef& r, const Vec2& takePoint) const {
    if (r.grabs && r.inHand) {
        // Taken at `takePoint`, the sprite keeps its offset from the finger; the probe is on it.
        const bool held = hand_.row >= 0 && &Tools[size_t(hand_.row)] == &r;
        return (held ? grab_ : Layer_Point(r.inHand) - takePoint) + r.probe;
    }
    if (r.probeArea && r.inHand) {
        // The in-hand sprite's box with the finger at the origin, as the pick will dress it.
        Size size = r.inHand->getContentSize();
        // Before the pick the sprite may still wear another tool's picture, so the size comes from
        // the picture that Take will give it.
        if (!r.inHandImage.empty()) size = TextureCache::instance().get(r.inHandImage)->size();
        const Vec2 anchor = r.inHandAnchor.value_or(r.inHand->getAnchorPoint());
        const float sx = r.inHand->getScaleX(), sy = r.inHand->getScaleY();
        // With a size of 100 by 80, a centred anchor, scale 1 and a hand offset of (0, 50), the
        // box starts at (-50, 10) and its centre is (0, 50).
        const Rect box(r.handOffset.x - anchor.x * size.width * sx,
                       r.handOffset.y - anchor.y * size.height * sy, size.width * sx, size.height * sy);
        return centreOf(r.probeArea(box));
    }
    return r.probe;
}

// Gives a row's hint. One of a fixed kind is returned as it stands; an Auto hint is derived from
// the row: a drag for a tool, a tap for an icon without one, a rub for a bare finger, otherwise
// none.
Hint ActivityScene::Hint_Of(const ToolDef& r) const {
    Hint h = r.liveHint ? r.liveHint() : r.hint;
    if (h.kind != Hint::Kind::Auto) return h;
    Hint out;
    out.rotation = h.rotation;
    out.legSeconds = h.legSeconds;
    if (r.icon && r.tool.value() != 0) {
        const bool held = hand_.row >= 0 && &Tools[size_t(hand_.row)] == &r;
        // A fixed starting point holds for the pick; once the tool is in hand, the drag starts
        // from where the tool now is.
        const Vec2 from = h.from && !held ? *h.from : Take_Point(r);
        out.kind = Hint::Kind::Drag;
        out.points = {from, Aim_Point(r, h) - Probe_Offset(r, from)};
        out.rubsAtEnd = r.gauge;
    } else if (r.icon) {
        out.kind = Hint::Kind::Tap;
        out.points = {h.aim ? *h.aim : centreOf(Layer_Box(r.icon))};
        // A small target that moves (a touch margin says so): the hand follows it.
        if (!h.aim && r.touchSize.width > 0) out.on = r.icon;
    } else if (r.isFinger()) {
        const Vec2 c = Aim_Point(r, h) - r.probe;
        out.kind = Hint::Kind::Rub;
        // Three corners about the spot to rub. An aim of (200, 300) with a probe of (0, 10) puts
        // the middle at (200, 290) and the corners at (170, 270), (200, 315) and (230, 270).
        out.points = {c + Vec2(-30, -20), c + Vec2(0, 25), c + Vec2(30, -20)};
    } else {
        out.kind = Hint::Kind::None;
    }
    return out;
}

// Starts the hand on a hint's path, replacing whatever it was doing. The hint is remembered for
// Hint_Stale and the inspector. A hint with nothing to show leaves the hand and the remembered
// hint untouched.
void ActivityScene::Show_Hint(const Hint& hint) {
    if (!hint.shows() || !Hint_Hand) return;
    shownHint_ = hint;
    Hint_Hand->stopAllActions();
    Hint_Hand->setVisible(true);
    Hint_Hand->setRotation(hint.rotation);
    // A pulse stopped half way would leave the hand small.
    Hint_Hand->setScale(Item_Scale);
    const auto& p = hint.points;
    Hint_Hand->setPosition(p.front());
    switch (hint.kind) {
        case Hint::Kind::Tap:
            Hint_Hand->runAction(RepeatForever::create(Sequence::create(
                ScaleTo::create(0.2f, config_.tapHintScale), ScaleTo::create(0.4f, Item_Scale))));
            if (hint.on) {
                const Node* on = hint.on;
                // Keeps the distance between the hint point and the node's centre, so the hand
                // follows the node without jumping onto its middle. Track runs beside the pulse,
                // as one sets the position and the other the scale.
                const Vec2 offset = p.front() - centreOf(Layer_Box(on));
                Hint_Hand->runAction(
                    make<Track>([this, on, offset] { return centreOf(Layer_Box(on)) + offset; }));
            }
            break;
        case Hint::Kind::Drag: {
            if (p.size() < 2) return;
            // One second to the end, four rubbing legs of 0.3 seconds where asked for, then a jump
            // back in no time: a round lasts 2.2 seconds with the rubbing and 1 without.
            std::vector<Action*> legs = {MoveTo::create(1.0f, p[1])};
            // A tool that works by rubbing: the hand rubs round the end for a moment.
            if (hint.rubsAtEnd)
                for (Vec2 d : {Vec2(-20, -12), Vec2(0, 18), Vec2(20, -12), Vec2(0, 0)})
                    legs.push_back(MoveTo::create(0.3f, p[1] + d));
            legs.push_back(MoveTo::create(0, p[0]));
            Hint_Hand->runAction(RepeatForever::create(Sequence::create(legs)));
            break;
        }
        case Hint::Kind::Rub: {
            std::vector<Action*> legs;
            for (size_t i = 1; i < p.size(); ++i) legs.push_back(MoveTo::create(hint.legSeconds, p[i]));
            // Closes the path, so the next round starts without a jump. Three different points
            // make three legs; a single point makes none, and the hand then rests there.
            if (!(p.back() == p.front())) legs.push_back(MoveTo::create(hint.legSeconds, p.front()));
            if (!legs.empty()) Hint_Hand->runAction(RepeatForever::create(Sequence::create(legs)));
            break;
        }
        case Hint::Kind::None:
        case Hint::Kind::Auto:
            break;
    }
}

// ---------------------------------------------------------------- guidance and pokes

void ActivityScene::Start_Guidance() {
    runAction(make<KitClock>([this](float dt) { Guidance_Frame(dt); }));
}

bool ActivityScene::Sequence_Running() const {
    return getNumberOfRunningActionsByTag(kSequenceTag) > 0;
}

// The step the scene is waiting in for the player, or -1 while it is busy. A held tool answers
// with its row's step, since step_ may be a busy one while the tool is in hand.
int ActivityScene::Waiting_Step() const {
    if (Sequence_Running() || Input_Held()) return -1;
    // A tool held with no finger down waits for its next move.
    if (hand_.row >= 0) return fingerDown_ ? -1 : Tools[size_t(hand_.row)].step.value();
    if (step_ < 0) return -1;
    // A scene without a tool table (the dress-up's lists) waits whenever it is not busy.
    if (Tools.empty()) return step_;
    for (const ToolDef& r : Tools)
        if (r.step.value() == step_ && Row_Available(r)) return step_;
    return -1;
}

void ActivityScene::Repeat_Hint() {
    HandMoveCall();
}

bool ActivityScene::Hint_Showing() const {
    return Hint_Hand && Hint_Hand->isVisible() && Hint_Hand->getNumberOfRunningActions() > 0;
}

// Runs every frame and shows the hint again once the scene has waited kQuietSeconds in one step. A
// change of step, a busy scene or an overlay sets the count back to zero, while a finger on the
// glass merely pauses it.
void ActivityScene::Guidance_Frame(float dt) {
    clock_ += dt;
    const bool overlay = Overlay_Open();
    // Nothing rubs under an overlay: its loop stops (the exit dialog silences every sound anyway),
    // and the next counted move after it closes starts it again.
    if (overlay) Stop_Loop_Sound();
    // A touch that ends under an overlay never reports its end.
    if (overlay) fingerDown_ = false;
    const int step = overlay ? -1 : Waiting_Step();
    if (step < 0 || step != quietStep_) {
        quietStep_ = step;
        Quiet_Time = 0;
        return;
    }
    if (fingerDown_) return;  // a finger on the glass: the clock holds
    Quiet_Time += dt;
    // The small margin makes up for rounding in the sum of frame times, which could otherwise put
    // the hint off by one more frame.
    if (Quiet_Time + 1e-4f < kQuietSeconds) return;
    Quiet_Time = 0;
    // The hint again, unless the hand already shows what the step wants now (a hint shown before
    // the scene moved on, a mosquito swatted or a cut made, is shown afresh).
    if (!Hint_Showing() || Hint_Stale()) Repeat_Hint();
}

// Whether the hint on show differs from what the scene would show now. Points are compared
// exactly, so a target that has moved makes its hint stale. With no row to hint at, nothing counts
// as stale.
bool ActivityScene::Hint_Stale() const {
    const int row = Hint_Row();
    if (row < 0) return false;
    const Hint now = Hint_Of(Tools[size_t(row)]);
    return now.kind != shownHint_.kind || now.points != shownHint_.points;
}

// Answers a touch on the baby that did nothing else. It needs a scene that is waiting, no overlay,
// no finger row in this step and the gap since the last poke to be over. Returns whether the baby
// was poked.
bool ActivityScene::Poke_Baby() {
    // A finger row's step works the baby with the bare finger: that touch is the tool.
    if (!Baby || Overlay_Open() || Waiting_Step() < 0 || Finger_Row() || clock_ < nextPokeAt_) return false;
    const Node* touched = poke::topmostAt(
        this, Touch_Point, [this](const Node* n) { return n == Baby; },
        [this](const Node* n) { return n == Hint_Hand; });
    const bool onBaby = std::find(onBaby_.begin(), onBaby_.end(), touched) != onBaby_.end();
    // Something else lies on top at this point, so the touch was not for the baby.
    if (touched != Baby && !onBaby) return false;
    // A crying baby sniffles; any other giggles. Either way it squashes a little on its seat, with
    // what is drawn on it, and is as it was.
    shell::playSound(Baby->animationName() == baby_anim::kCry ? "poke_sniffle.mp3" : "poke_giggle.mp3");
    std::vector<Node*> squashed = {Baby};
    // The squash is made about the baby's position, which has meaning in its parent's space, so
    // nodes under another parent are left out.
    for (Node* n : onBaby_)
        if (n->getParent() == Baby->getParent()) squashed.push_back(n);
    poke::squash(squashed, Baby->getPosition());
    // Measured on clock_, which Guidance_Frame advances every frame, under an overlay too.
    nextPokeAt_ = clock_ + kPokeGap;
    return true;
}
