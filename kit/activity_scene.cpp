#include "kit/activity_scene.h"
#include "screens/shell_util.h"

#include <nlohmann/json.hpp>

#include "app/globals.h"
#include "bridge/bridge.h"
#include "engine/actions.h"
#include "engine/audio.h"
#include "engine/director.h"
#include "engine/inspect.h"
#include "engine/particles.h"
#include "engine/progress_timer.h"
#include "engine/random.h"
#include "engine/skeleton_node.h"
#include "screens/setting_panel.h"

using namespace pn;

KitConfig kitConfigFor(Activity activity) {
    using namespace baby_anim;
    KitConfig c;
    switch (activity) {
        case Activity::Daycare:
            c.level = 1;
            c.panel = &V1;
            c.panelName = "V1";
            c.babyScene = BabyScene::Daycare;
            c.particleZ = 500;
            c.gaugeInSound = "PanelIn.mp3";
            c.gaugeOutSound = "PanelOut.mp3";
            c.moodOutfit = BabyOutfit::Bare;
            break;
        case Activity::Feeding:
            c.level = 2;
            c.panel = &V2;
            c.panelName = "V2";
            c.babyScene = BabyScene::Feeding;
            c.gaugeInSound = "tools_comes.mp3";
            c.gaugeOutSound = "tool_fly_back.mp3";
            c.moodOutfit = BabyOutfit::Feeding;
            break;
        case Activity::Bath:
            c.level = 3;
            c.panel = &V3;
            c.panelName = "V3";
            c.babyScene = BabyScene::Bath;
            c.praiseExcellent = "excellent.mp3";
            c.gaugeInSound = "tools_comes.mp3";
            c.gaugeOutSound = "tool_fly_back.mp3";
            c.idleAnimations = {kNormalStill};
            c.clapping = true;
            break;
        case Activity::Doctor:
            c.level = 4;
            c.panel = &V4;
            c.panelName = "V4";
            c.babyScene = BabyScene::Doctor;
            c.hitScale = 3;
            c.idleAnimations = {kNormal};
            c.pleasedAnimation = kHappy;
            c.displeasedAnimation = kSad;
            break;
        case Activity::Sleeping:
            c.level = 6;
            c.panel = &V5;
            c.panelName = "V5";
            c.babyScene = BabyScene::Sleeping;
            c.hitScale = 3;
            c.idleAnimations = {kNormalStill};
            break;
        case Activity::Dressup:
            c.level = 7;
            c.panel = &V6;
            c.panelName = "V6";
            c.babyScene = BabyScene::Dressup;
            c.tapSound = false;
            c.idleAnimations = {kHappy, kHappyArmsUp};
            c.idleOutfit = BabyOutfit::Bare;
            c.idleRepeatAfter = 3;
            c.moodOutfit = BabyOutfit::Bare;
            break;
        case Activity::ToyWorkshop:
            c.level = 8;
            c.panel = &V11;
            c.panelName = "V11";
            c.babyScene = BabyScene::ToyWorkshop;
            c.setsMusicVolume = false;
            c.touchOneByOne = true;
            c.tapHidesHint = true;
            c.praiseExcellent = "excellent.mp3";
            c.toolCompleteSound = false;
            c.particleScaled = false;
            c.idleAnimations = {kHappy};
            c.pleasedAnimation = kHappy;
            c.clapping = true;
            c.clappingReturnAfter = 3;
            break;
    }
    return c;
}

ActivityScene::ActivityScene() {
    Win_Size = Director::getInstance()->getWinSize();
}

ActivityScene::~ActivityScene() = default;

// ---------------------------------------------------------------- set-up

bool ActivityScene::Kit_Init(const KitConfig& config) {
    if (!Layer::init()) return false;
    config_ = config;
    auto* audio = SimpleAudioEngine::getInstance();
    if (config_.setsMusicVolume && audio->isBackgroundMusicPlaying()) audio->setBackgroundMusicVolume(0.1f);

    auto* dispatcher = Director::getInstance()->getEventDispatcher();
    if (config_.touchOneByOne) {
        auto* l = EventListenerTouchOneByOne::create();
        l->onTouchBegan = [this](Touch* t, Event* e) {
            onTouchesBegan({t}, e);
            return true;
        };
        l->onTouchMoved = [this](Touch* t, Event* e) { onTouchesMoved({t}, e); };
        l->onTouchEnded = [this](Touch* t, Event* e) { onTouchesEnded({t}, e); };
        Touch_Listener = l;
    } else {
        auto* l = EventListenerTouchAllAtOnce::create();
        l->onTouchesBegan = [this](const auto& t, Event* e) { onTouchesBegan(t, e); };
        l->onTouchesMoved = [this](const auto& t, Event* e) { onTouchesMoved(t, e); };
        l->onTouchesEnded = [this](const auto& t, Event* e) { onTouchesEnded(t, e); };
        Touch_Listener = l;
    }
    dispatcher->addEventListenerWithSceneGraphPriority(Touch_Listener, this);

    Fit_Scale = std::min(Win_Size.width / 640.0f, Win_Size.height / 1136.0f);
    IS_MAIN = 0;
    IS_LEVELSCREEN = 0;
    IS_MINIGAME = 0;
    SEL_LVL = config_.level;
    Tool_Step = 0;
    Selected_Tool = 0;
    Progress_Started = 0;
    Loop_Sound_On = 0;
    Register_Kit_Members();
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
    ins.state("Touch_Listener", [this] {
        return nlohmann::json{{"enabled", Touch_Listener && Touch_Listener->isEnabled()}};
    });
    ins.member("Baby", &Baby);
    ins.member("Hint_Hand", &Hint_Hand);
    ins.member("Hit_Tip", &Hit_Tip);
    ins.member("Target_Zone", &Target_Zone);
    ins.member("Progress_Back", &Progress_Back);
    ins.member("Progress_Bar", &Progress_Bar);
    // The last particle removes itself after 3 s; only a live one is named.
    ins.memberList(
        "Last_Particle",
        [this] {
            auto alive = lastParticleRef_.lock();
            return alive ? std::vector<Node*>{alive.get()} : std::vector<Node*>{};
        },
        false);
    ins.member(config_.panelName, &Panel);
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

void ActivityScene::Embed_Setting_Panel() {
    Panel = SettingPanel::Embed(this, *config_.panel);
    if (Panel) Panel->Hide_More_Button();
}

void ActivityScene::Start_Squeeze() {
    setAnchorPoint(Vec2(0.5f, 0));
    scheduleUpdate();
}

// ---------------------------------------------------------------- kit operations

void ActivityScene::Tap_Sound() {
    if (config_.tapHidesHint) Hide_Hint_Hand();
    if (config_.tapSound) shell::playSound("item_pick_up.mp3");
}

void ActivityScene::Appriciation_Sound() {
    const char* praise[9] = {
        "awesome1.mp3",   "",           "fantastic.mp3",    "good_job_01.mp3", "nice.mp3",
        "perfect-04.mp3", "Superb.mp3", "well_done_01.mp3", "woow_01.mp3"};
    praise[1] = config_.praiseExcellent;
    shell::playSound(praise[randomInt(1, 9) - 1]);
}

void ActivityScene::ToolComplete_Sound() {
    if (config_.toolCompleteSound) shell::playSound("particle.mp3");
}

void ActivityScene::CallPartical(const Vec2& position, const std::string& file) {
    auto* p = ParticleSystemQuad::create(file);
    Last_Particle = p;
    lastParticleRef_ = retain<Node>(p);
    p->setVisible(true);
    addChild(p, config_.particleZ);
    p->setPosition(position);
    if (config_.particleScaled) p->setScale(Fit_Scale);
    p->runAction(Sequence::create(DelayTime::create(3), RemoveSelf::create()));
}

void ActivityScene::Charcter_Random_Animation() {
    if (config_.idleAnimations.empty() || !Baby) return;
    Baby->stopAllActions();
    const int n = int(config_.idleAnimations.size());
    const char* idle = n == 1 ? config_.idleAnimations[0] : config_.idleAnimations[randomInt(1, n) - 1];
    Baby->setAnimation(0, idle, true);
    Dress_Baby(Baby, config_.idleOutfit);
    if (config_.idleRepeatAfter > 0)
        scheduleOnce([this](float) { Charcter_Random_Animation(); }, config_.idleRepeatAfter,
                     "Charcter_Random_Animation");
}

void ActivityScene::Charcter_Clapping_Animation() {
    if (!config_.clapping) return;
    shell::playSound("Claping.mp3");
    Cancel_Callbacks();
    if (Baby) {
        Baby->stopAllActions();
        Baby->setAnimation(0, baby_anim::kClappingStill, config_.clappingLoops);
        Dress_Baby(Baby, BabyOutfit::Clapping);
    }
    if (config_.clappingReturnAfter > 0)
        scheduleOnce([this](float) { Charcter_Random_Animation(); }, config_.clappingReturnAfter,
                     "Charcter_Random_Animation");
}

void ActivityScene::Level_Complete() {
    if (SettingPanel* panel = config_.panel ? *config_.panel : Panel) panel->Show_Next_Button();
    auto* p = ParticleSystemQuad::create("explosion23.plist");
    p->setPosition(Win_Size.width * 0.5f, Win_Size.height * 0.5f);
    addChild(p, 200);
    shell::playSound("cheer_star.mp3");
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

void ActivityScene::HandMoveCall() {
    Show_Hint(Hint_For_Step(Tool_Step));
}

void ActivityScene::update(float) {
    setScaleY(BridgeClass::scaleMyView());
}

// ---------------------------------------------------------------- touches

Vec2 ActivityScene::touchPoint(const std::vector<Touch*>& touches) const {
    return convertTouchToNodeSpace(touches.front());
}

void ActivityScene::onTouchesBegan(const std::vector<Touch*>& touches, Event*) {
    if (touches.empty()) return;
    Touch_Point = touchPoint(touches);
    if (IS_OPEN_SETTING == 1 || IS_OPEN_EXIT == 1) return;
    TouchOnSprite();
}

void ActivityScene::onTouchesMoved(const std::vector<Touch*>& touches, Event*) {
    if (touches.empty()) return;
    const Vec2 p = touchPoint(touches);
    if (IS_OPEN_SETTING == 1 || IS_OPEN_EXIT == 1) return;
    Tool_Move(p);
}

void ActivityScene::onTouchesEnded(const std::vector<Touch*>& touches, Event*) {
    if (touches.empty()) return;
    const Vec2 p = touchPoint(touches);
    if (IS_OPEN_SETTING == 1 || IS_OPEN_EXIT == 1) return;
    Tool_Release(p);
}

// ---------------------------------------------------------------- tools

bool ActivityScene::Is_Available(const Node* icon, Mark mark) {
    return mark == Mark::Visible ? icon->isVisible() : icon->getOpacity() == 255;
}

void ActivityScene::Set_Available(Node* icon, Mark mark) {
    if (mark == Mark::Visible)
        icon->setVisible(true);
    else
        icon->setOpacity(255);
}

void ActivityScene::Set_Unavailable(Node* icon, Mark mark) {
    if (mark == Mark::Visible)
        icon->setVisible(false);
    else
        icon->setOpacity(254);
}

void ActivityScene::Park(Node* node) {
    if (node) node->setPosition(kParkingPoint);
}

bool ActivityScene::Can_Pick(const Node* icon, Mark mark, int step) const {
    return icon && icon->getBoundingBox().containsPoint(Touch_Point) && Tool_Step == step &&
           Is_Available(icon, mark);
}

bool ActivityScene::Try_Pick(Node* icon, Mark mark, int step, int tool, Node* inHand, bool gaugeTool) {
    if (!Can_Pick(icon, mark, step)) return false;
    Tap_Sound();
    Hide_Hint_Hand();
    Set_Unavailable(icon, mark);
    if (gaugeTool) Start_Gauge();
    if (inHand) inHand->setPosition(Touch_Point);
    Selected_Tool = tool;
    return true;
}

void ActivityScene::Hide_Hint_Hand() {
    if (!Hint_Hand) return;
    Hint_Hand->setVisible(false);
    Hint_Hand->stopAllActions();
    Hint_Hand->setPosition(kParkingPoint);
}

bool ActivityScene::Hit_Target() const {
    return Hit_Tip && Target_Zone && Hit_Tip->getBoundingBox().intersectsRect(Target_Zone->getBoundingBox());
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

// ---------------------------------------------------------------- timing and movement

void ActivityScene::After(float delay, std::function<void()> fn) {
    runAction(Sequence::create(DelayTime::create(delay), CallFunc::create(std::move(fn))));
}

void ActivityScene::Slide(Node* node, const Vec2& to, float delay, std::function<void()> then) {
    std::vector<Action*> steps;
    if (delay > 0) steps.push_back(DelayTime::create(delay));
    steps.push_back(MoveTo::create(0.5f, to));
    if (then) steps.push_back(CallFunc::create(std::move(then)));
    node->runAction(Sequence::create(steps));
}

void ActivityScene::Send_Home(Node* inHand, const Vec2& home, float seconds, std::function<void()> then) {
    inHand->runAction(Sequence::create(MoveTo::create(seconds, home), CallFunc::create([inHand, then] {
                                           Park(inHand);
                                           if (then) then();
                                       })));
}

void ActivityScene::Release_Tool(const Release& r) {
    Selected_Tool = 0;
    if (r.stopLoopSound) Stop_Loop_Sound();
    Park(Hit_Tip);
    if (!r.inHand) return;
    bool inHandIsIcon = false;
    for (auto& [icon, mark] : r.icons) inHandIsIcon = inHandIsIcon || icon == r.inHand;
    auto icons = r.icons;
    const int step = r.step;
    Node* inHand = r.inHand;
    r.inHand->runAction(Sequence::create(MoveTo::create(0.2f, r.home), CallFunc::create([=, this] {
                                             if (!inHandIsIcon) Park(inHand);
                                             for (auto& [icon, mark] : icons) Set_Available(icon, mark);
                                             Tool_Step = step;
                                             HandMoveCall();
                                         })));
}

// ---------------------------------------------------------------- hint hand

void ActivityScene::Show_Hint(const Hint& hint) {
    if (hint.kind == Hint::Kind::None || hint.points.empty() || !Hint_Hand) return;
    Hint_Hand->stopAllActions();
    Hint_Hand->setVisible(true);
    Hint_Hand->setRotation(hint.rotation);
    // A pulse stopped half way would leave the hand small.
    Hint_Hand->setScale(Item_Scale);
    const auto& p = hint.points;
    Hint_Hand->setPosition(p.front());
    switch (hint.kind) {
        case Hint::Kind::Tap:
            Hint_Hand->runAction(RepeatForever::create(
                Sequence::create(ScaleTo::create(0.2f, 0.5f), ScaleTo::create(0.4f, Item_Scale))));
            break;
        case Hint::Kind::Drag:
            if (p.size() < 2) return;
            Hint_Hand->runAction(
                RepeatForever::create(Sequence::create(MoveTo::create(1.0f, p[1]), MoveTo::create(0, p[0]))));
            break;
        case Hint::Kind::Rub: {
            std::vector<Action*> legs;
            for (size_t i = 1; i < p.size(); ++i) legs.push_back(MoveTo::create(0.5f, p[i]));
            if (!(p.back() == p.front())) legs.push_back(MoveTo::create(0.5f, p.front()));
            if (!legs.empty()) Hint_Hand->runAction(RepeatForever::create(Sequence::create(legs)));
            break;
        }
        case Hint::Kind::None:
            break;
    }
}
