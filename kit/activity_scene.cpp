#include "kit/activity_scene.h"

#include <nlohmann/json.hpp>
#include <tuple>

#include "app/globals.h"
#include "app/pokes.h"
#include "engine/actions.h"
#include "engine/audio.h"
#include "engine/director.h"
#include "engine/inspect.h"
#include "engine/particles.h"
#include "engine/progress_timer.h"
#include "engine/random.h"
#include "engine/skeleton_node.h"
#include "engine/sound_lengths.h"
#include "screens/setting_panel.h"

using namespace pn;

namespace {

// Tag of the kit's After sequences on the layer.
constexpr int kSequenceTag = 0x5e9;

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

}  // namespace

// ---------------------------------------------------------------- set-up

bool ActivityScene::Kit_Init(const KitConfig& config) {
    if (!Layer::init()) return false;
    config_ = config;
    Praise_Excellent = config_.praiseExcellent;
    if (config_.setsMusicVolume) Quiet_Music();
    Listen_For_Touches(config_.overlayGuard, config_.touchOneByOne);

    Fit_Scale = std::min(Win_Size.width / 640.0f, Win_Size.height / 1136.0f);
    Enter_Activity(config_.level);
    Tool_Step = 0;
    Selected_Tool = 0;
    Progress_Started = 0;
    Loop_Sound_On = 0;
    Register_Kit_Members();
    Start_Guidance();
    return true;
}

void ActivityScene::Register_Kit_Members() {
    auto& ins = inspector();
    ins.state("Win_Size", [this] { return toJson(Win_Size); });
    ins.watch("Fit_Scale", &Fit_Scale);
    ins.watch("Touch_Point", &Touch_Point);
    ins.watch("Tool_Step", &Tool_Step);
    ins.watch("Selected_Tool", &Selected_Tool);
    ins.watch("Progress_Started", &Progress_Started);
    ins.watch("Loop_Sound_Id", &Loop_Sound_Id);
    ins.watch("Loop_Sound_On", &Loop_Sound_On);
    ins.watch("Quiet_Time", &Quiet_Time);
    ins.state("Touch_Listener", [this] {
        return nlohmann::json{{"enabled", Touch_Listener && Touch_Listener->isEnabled()}};
    });
    ins.member("Baby", &Baby);
    ins.member("Hint_Hand", &Hint_Hand);
    ins.member(config_.hitTipName, &Hit_Tip);
    ins.member(config_.targetZoneName, &Target_Zone);
    ins.member("Progress_Back", &Progress_Back);
    ins.member("Progress_Bar", &Progress_Bar);
    shell::memberHandle(ins, "Last_Particle", &Last_Particle);
}

void ActivityScene::Create_Baby() {
    Baby = ::Create_Baby(this, config_.babyScene);
}

void ActivityScene::Create_Progress_Gauge() {
    Progress_Back = Sprite::create("progressbar_back1.png");
    Progress_Back->setPosition(Max_Gap_WIDTH + 599.04f + 1000, 562.02f);
    Progress_Back->setScale(Item_Scale);
    Progress_Back->setName("CLOSE");
    addChild(Progress_Back, 5);

    Progress_Bar = ProgressTimer::create(Sprite::create("progressbar_fill1.png"));
    Progress_Bar->setType(ProgressTimer::Type::BAR);
    const Size back = Progress_Back->getContentSize();
    Progress_Bar->setPosition(back.width / 2, back.height / 2);
    Progress_Bar->setBarChangeRate(Vec2(0, 1));
    Progress_Bar->setMidpoint(Vec2(1, 0));
    Progress_Bar->setPercentage(0);
    Progress_Back->addChild(Progress_Bar, 5);
}

void ActivityScene::Create_Hint_Hand() {
    Hint_Hand = Sprite::create("Hand_indication.png");
    Hint_Hand->setScale(Item_Scale);
    Hint_Hand->setRotation(90);
    Hint_Hand->setPosition(kParkingPoint);
    addChild(Hint_Hand, 100);
}

void ActivityScene::Create_Hit_Sprites(const Vec2& target) {
    Hit_Tip = Sprite::create("CloseNormal.png");
    Hit_Tip->setScale(config_.hitScale);
    Hit_Tip->setPosition(kParkingPoint);
    addChild(Hit_Tip, -200);

    Target_Zone = Sprite::create("CloseNormal.png");
    Target_Zone->setScale(config_.hitScale);
    Target_Zone->setPosition(target);
    addChild(Target_Zone, -200);
}

void ActivityScene::Declare_Tools(std::vector<ToolDef> rows) {
    Tools = std::move(rows);
    held_ = -1;
}

void ActivityScene::Embed_Setting_Panel() {
    if (!config_.panel) return;
    Panel = Embed_Panel(*config_.panel, config_.panelName);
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
    Show_Next_Button(config_.panel ? *config_.panel : Panel);
    auto* p = ParticleSystemQuad::create("explosion23.plist");
    p->setPosition(config_.completeBurstAt.value_or(Vec2(Win_Size.width * 0.5f, Win_Size.height * 0.5f)));
    addChild(p, 200);
    shell::playSound("cheer_star.mp3");
    float cheer = 2.0f;
    knownSoundLength("cheer_star.mp3", cheer);
    Point_At_Next_Button(cheer + 0.3f);
}

void ActivityScene::Point_At_Next_Button(float delay) {
    runAction(Sequence::create(DelayTime::create(delay), CallFunc::create([this] {
                                   SettingPanel* panel = config_.panel ? *config_.panel : Panel;
                                   if (!panel || !Hint_Hand) return;
                                   const Node* next = panel->Next_Button;
                                   const Size size = next->getContentSize();
                                   const Vec2 button = convertToNodeSpace(
                                       next->convertToWorldSpace(Vec2(size.width / 2, size.height / 2)));
                                   // Turned to point up, the fingertip lies 50 left of and 50 above
                                   // the hand's place: it reaches the button from below.
                                   Show_Hint(Hint::tap(button + Vec2(50, -50), -90));
                               })));
}

void ActivityScene::Progress_Entry_Exit() {
    if (!Progress_Back) return;
    const bool entering = Progress_Back->getName() == "CLOSE";
    Progress_Back->setName(entering ? "OPEN" : "CLOSE");
    const char* sound = entering ? config_.gaugeInSound : config_.gaugeOutSound;
    if (sound) shell::playSound(sound);
    Progress_Back->runAction(
        EaseOut::create(MoveBy::create(0.5f, Vec2(entering ? -1000.0f : 1000.0f, 0)), 1.0f));
}

const ToolDef* ActivityScene::Step_Row(int step) const {
    for (const ToolDef& r : Tools) {
        if (r.step != step || (r.when && !r.when())) continue;
        if (r.liveHint || r.hint.shows()) return &r;
    }
    return nullptr;
}

void ActivityScene::HandMoveCall() {
    if (const ToolDef* r = Step_Row(Tool_Step)) Show_Hint(r->liveHint ? r->liveHint() : r->hint);
}

// ---------------------------------------------------------------- the table walk

void ActivityScene::Touch_Began() {
    fingerDown_ = true;
    if (Input_Held()) return;
    const auto state = [this] { return std::make_tuple(Tool_Step, Selected_Tool, picks_, Waiting_Step()); };
    const auto before = state();
    TouchOnSprite();
    if (state() == before) Poke_Baby();
}

void ActivityScene::Touch_Moved(const Vec2& p) {
    if (!Input_Held()) Tool_Move(p);
}

void ActivityScene::Touch_Ended(const Vec2& p) {
    fingerDown_ = false;
    if (!Input_Held()) Tool_Release(p);
}

bool ActivityScene::Any_Moving(std::initializer_list<const Node*> nodes) {
    for (const Node* n : nodes)
        if (n && n->getNumberOfRunningActions() > 0) return true;
    return false;
}

void ActivityScene::TouchOnSprite() {
    Pick_Tool();
}

bool ActivityScene::Can_Pick(const ToolDef& r) const {
    const bool touched = r.icon && (shell::boxHits(r.icon, Touch_Point, r.touchSize) ||
                                    (r.area && r.area->containsPoint(Touch_Point)));
    return touched && Tool_Step == r.step && Is_Available(r.marked(), r.mark) && (!r.when || r.when());
}

bool ActivityScene::Pick_Tool() {
    for (size_t i = 0; i < Tools.size(); ++i) {
        if (!Can_Pick(Tools[i])) continue;
        Take(int(i));
        return true;
    }
    return false;
}

void ActivityScene::Take(int index) {
    const ToolDef& r = Tools[size_t(index)];
    ++picks_;
    if (config_.busyOnPick) Tool_Step = -1;
    if (r.pickSound) Tap_Sound();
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
    if (r.pickMoves) {
        if (r.inHand) r.inHand->setPosition(Touch_Point);
        for (Node* n : r.moreInHand) n->setPosition(Touch_Point);
        for (auto& [n, offset] : r.linked) n->setPosition(Touch_Point + offset);
    }
    if (r.picked) r.picked();
    if (r.tool != 0) {
        Selected_Tool = r.tool;
        held_ = index;
    } else if (r.done) {
        r.done();
    }
}

const ToolDef* ActivityScene::Finger_Row() const {
    for (const ToolDef& r : Tools)
        if (!r.icon && (r.inHand || r.done) && r.step == Tool_Step) return &r;
    return nullptr;
}

void ActivityScene::Tool_Move(const Vec2& p) {
    const ToolDef* r = nullptr;
    if (Selected_Tool != 0 && held_ >= 0)
        r = &Tools[size_t(held_)];
    else if (Selected_Tool == 0)
        r = Finger_Row();
    if (!r || (r->follows && !r->follows(p))) return;
    if (r->guide && r->guide(p)) return;
    if (r->inHand) r->inHand->setPosition(p + r->handOffset);
    for (Node* n : r->moreInHand) n->setPosition(p + r->handOffset);
    for (auto& [n, offset] : r->linked) n->setPosition(p + r->handOffset + offset);
    for (Node* f : r->followers) f->setPosition(p);
    if (Hit_Tip) Hit_Tip->setPosition(p + r->probe);
    if (r->moved) r->moved();
    Test_Targets(*r);
}

bool ActivityScene::Test_Targets(const ToolDef& r) {
    auto act = [&](const std::function<void()>& done) {
        if (!r.gauge) {
            Complete(done);
        } else if (Gauge_Idle()) {
            Count_Rub(r, done);
        }
    };
    if (Tip_Meets(r.target ? r.target : Target_Zone) && (!r.counts || r.counts())) {
        act(r.done);
        return true;
    }
    for (const ToolTarget& t : r.orTargets) {
        if (Tip_Meets(t.node) && (!t.counts || t.counts())) {
            act(t.done);
            return true;
        }
    }
    return false;
}

void ActivityScene::Count_Rub(const ToolDef& r, const std::function<void()>& done) {
    const bool full = Gauge_Full();
    if (r.loopSound && !Loop_Sound_On) {
        Start_Loop_Sound(r.loopSound);
        if (r.protests) Protest();
    }
    Gauge_Step(r.gaugeSeconds);
    if (r.rub) r.rub();
    if (full) Complete(done);
}

void ActivityScene::Complete(const std::function<void()>& done) {
    // The held row may go with the table's next change: keep the work before letting go.
    const std::function<void()> work = done;
    Selected_Tool = 0;
    held_ = -1;
    if (work) work();
}

void ActivityScene::Tool_Release(const Vec2&) {
    if (Selected_Tool != 0 && held_ >= 0) {
        if (Tools[size_t(held_)].keepsOnRelease) return;
        const int row = held_;
        held_ = -1;
        Let_Go(row);
        return;
    }
    if (Selected_Tool != 0) return;
    const ToolDef* finger = Finger_Row();
    if (!finger) return;
    Park(Hit_Tip);
    Stop_Loop_Sound();
    Park(finger->inHand);
    for (Node* f : finger->followers) Park(f);
    if (finger->releaseHint) HandMoveCall();
}

void ActivityScene::Let_Go(int row) {
    const ToolDef& r = Tools[size_t(row)];
    Selected_Tool = 0;
    Stop_Loop_Sound();
    Park(Hit_Tip);
    for (Node* f : r.followers) Park(f);
    if (r.gauge && config_.gaugeWhileHeld) Progress_Entry_Exit();
    if (!r.inHand) return;
    const Vec2 home = r.liveHome ? r.liveHome()
                      : r.home   ? *r.home
                                 : (r.icon ? r.icon->getPosition() : r.inHand->getPosition());
    const int step = r.restores ? *r.restores : r.step;
    const float t = r.homeSeconds;
    for (Node* n : r.moreInHand) n->runAction(MoveTo::create(t, home));
    for (auto& [n, offset] : r.linked) n->runAction(MoveTo::create(t, home + offset));
    r.inHand->runAction(Sequence::create(MoveTo::create(t, home), CallFunc::create([this, row, step] {
                                             const ToolDef& r = Tools[size_t(row)];
                                             if (r.inHand != r.icon) {
                                                 Park(r.inHand);
                                                 for (Node* n : r.moreInHand) Park(n);
                                                 for (auto& [n, offset] : r.linked) Park(n);
                                             }
                                             Set_Available(r.marked(), r.mark);
                                             for (Node* c : r.companions) c->setVisible(true);
                                             if (r.returned) r.returned();
                                             Tool_Step = step;
                                             if (r.releaseHint) HandMoveCall();
                                         })));
}

void ActivityScene::Hold_Tool(int tool) {
    if (tool == 0) {
        Selected_Tool = 0;
        held_ = -1;
        return;
    }
    int found = -1;
    for (size_t i = 0; i < Tools.size(); ++i) {
        if (Tools[i].tool != tool) continue;
        if (found < 0 || Tools[i].step == Tool_Step) found = int(i);
        if (Tools[i].step == Tool_Step) break;
    }
    if (found < 0) return;
    Selected_Tool = tool;
    held_ = found;
}

void ActivityScene::Begin_Step(int step) {
    for (const ToolDef& r : Tools) {
        if (r.step != step || !r.zone) continue;
        if (Target_Zone) {
            Target_Zone->setPosition(*r.zone);
            if (r.zoneOpacity) Target_Zone->setOpacity(*r.zoneOpacity);
        }
        break;
    }
    Tool_Step = step;
    HandMoveCall();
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

void ActivityScene::Hide_Hint_Hand() {
    if (!Hint_Hand) return;
    Hint_Hand->setVisible(false);
    Hint_Hand->stopAllActions();
    Hint_Hand->setPosition(kParkingPoint);
}

bool ActivityScene::Tip_Meets(const Node* target) const {
    return Hit_Tip && target && Hit_Tip->getBoundingBox().intersectsRect(target->getBoundingBox());
}

// ---------------------------------------------------------------- gauge

void ActivityScene::Start_Gauge() {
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

void ActivityScene::Gauge_Step(float seconds) {
    if (Progress_Bar) Progress_Bar->runAction(ProgressTo::create(seconds, Progress_Bar->getPercentage() + 5));
}

void ActivityScene::Finish_Gauge() {
    Progress_Started = 0;
    if (Progress_Bar) {
        Progress_Bar->stopAllActions();
        Progress_Bar->setPercentage(100);
    }
    Progress_Entry_Exit();
}

// ---------------------------------------------------------------- sounds and moods

void ActivityScene::Start_Loop_Sound(const std::string& file) {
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

void ActivityScene::Laugh_And_Please() {
    shell::playSound("laughs_babby.mp3");
    Set_Mood(config_.pleasedAnimation);
}

void ActivityScene::Laugh_Then_Idle() {
    Laugh_And_Please();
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

void ActivityScene::Finish_Task(const Vec2& at, int busy) {
    Stop_Loop_Sound();
    Laugh_Then_Idle();
    if (Progress_Started) Finish_Gauge();
    Celebrate_Tool(at);
    Park(Hit_Tip);
    Tool_Step = busy;
    Selected_Tool = 0;
}

// ---------------------------------------------------------------- timing and movement

void ActivityScene::After(float delay, std::function<void()> fn) {
    Action* a = Sequence::create(DelayTime::create(delay), CallFunc::create(std::move(fn)));
    a->setTag(kSequenceTag);
    runAction(a);
}

void ActivityScene::Slide(Node* node, const Vec2& to, float delay, std::function<void()> then) {
    std::vector<Action*> steps;
    if (delay > 0) steps.push_back(DelayTime::create(delay));
    steps.push_back(MoveTo::create(0.5f, to));
    if (then) steps.push_back(CallFunc::create(std::move(then)));
    node->runAction(Sequence::create(steps));
}

void ActivityScene::Slide_Out(Node* node, float delay, std::function<void()> then) {
    Slide(node, Vec2(Max_Gap_WIDTH + 1000, node->getPositionY()), delay, std::move(then));
}

void ActivityScene::Send_Home(Node* inHand, const Vec2& home, float seconds, std::function<void()> then) {
    inHand->runAction(Sequence::create(MoveTo::create(seconds, home), CallFunc::create([inHand, then] {
                                           Park(inHand);
                                           if (then) then();
                                       })));
}

void ActivityScene::Swap_Tools(const ToolSwap& s) {
    const int next = s.next;
    auto then = s.then;
    auto begin = [this, next, then] {
        Begin_Step(next);
        if (then) then();
    };
    for (size_t i = 0; i < s.out.size(); ++i)
        Slide_Out(s.out[i], s.outDelay,
                  s.in.empty() && i + 1 == s.out.size() ? begin : std::function<void()>());
    for (size_t i = 0; i < s.in.size(); ++i)
        Slide(s.in[i].first, s.in[i].second, s.inDelay,
              i + 1 == s.in.size() ? begin : std::function<void()>());
}

// ---------------------------------------------------------------- hint hand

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
            break;
        case Hint::Kind::Drag:
            if (p.size() < 2) return;
            Hint_Hand->runAction(
                RepeatForever::create(Sequence::create(MoveTo::create(1.0f, p[1]), MoveTo::create(0, p[0]))));
            break;
        case Hint::Kind::Rub: {
            std::vector<Action*> legs;
            for (size_t i = 1; i < p.size(); ++i) legs.push_back(MoveTo::create(hint.legSeconds, p[i]));
            if (!(p.back() == p.front())) legs.push_back(MoveTo::create(hint.legSeconds, p.front()));
            if (!legs.empty()) Hint_Hand->runAction(RepeatForever::create(Sequence::create(legs)));
            break;
        }
        case Hint::Kind::None:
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

int ActivityScene::Waiting_Step() const {
    if (Tool_Step < 0 || Selected_Tool != 0 || held_ >= 0 || Sequence_Running() || Input_Held()) return -1;
    return Tool_Step;
}

void ActivityScene::Repeat_Hint() {
    HandMoveCall();
}

bool ActivityScene::Hint_Showing() const {
    return Hint_Hand && Hint_Hand->isVisible() && Hint_Hand->getNumberOfRunningActions() > 0;
}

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
    if (Quiet_Time + 1e-4f < kQuietSeconds) return;
    Quiet_Time = 0;
    if (!Hint_Showing()) Repeat_Hint();
}

bool ActivityScene::Poke_Baby() {
    // A finger row's step works the baby with the bare finger: that touch is the tool.
    if (!Baby || Overlay_Open() || Waiting_Step() < 0 || Finger_Row() || clock_ < nextPokeAt_) return false;
    const Node* touched = poke::topmostAt(
        this, Touch_Point, [this](const Node* n) { return n == Baby; },
        [this](const Node* n) { return n == Hint_Hand; });
    if (touched != Baby) return false;
    shell::playSound("poke_giggle.mp3");
    nextPokeAt_ = clock_ + kPokeGap;
    return true;
}
