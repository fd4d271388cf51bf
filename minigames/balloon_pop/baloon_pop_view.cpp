/*
 * Runs a timed balloon game with two sets of seven sprites that are reused throughout. Two
 * launchers, one per set, reschedule themselves and draw from one shared step counter, which
 * decides the balloon that rises next. A tap hides the balloons it hits, adds to the score and
 * shows a burst, while the hidden sprite finishes its flight and waits for its next turn. A timer
 * on the layer starts the finale, after which the launchers let their chains end. Sprites, labels
 * and timings must be ready before the first launch, so init starts the launchers after building
 * them.
 */
#include "minigames/balloon_pop/baloon_pop_view.h"
#include "app/scene_shell.h"

#include <algorithm>
#include <string>

#include "app/globals.h"
#include "app/routes.h"
#include "bridge/bridge.h"
#include "engine/actions.h"
#include "engine/audio.h"
#include "engine/director.h"
#include "engine/inspect.h"
#include "engine/label.h"
#include "engine/particles.h"
#include "screens/setting_panel.h"

using namespace pn;

namespace {

// Per balloon (index n - 1): the slow set's column, the fast set's image number and column.
const float kSlowX[7] = {320, 230, 200, 220, 420, 310, 350};
// Indexed like kFastX, by the balloon's place in the set: index 3 shows picture 1 and rises at x =
// 450. The burst sprites read the same array, so a pop matches its balloon.
const int kFastImage[7] = {7, 4, 5, 1, 6, 2, 3};
const float kFastX[7] = {540, 490, 410, 450, 500, 180, 100};

// Both sets travel 1900 units, so the rise times alone set the speed: 5 seconds gives the slow set
// 380 units a second, 4 seconds gives the fast set 475.
constexpr float kSlowRestY = -500, kSlowTopY = 1400;
constexpr float kFastRestY = -400, kFastTopY = 1500;
constexpr float kBalloonScale = 0.4f;
constexpr int kBalloonZ = 5;
constexpr float kGameTime = 50.0f;

std::string balloonImage(int n) {
    return "BV_Baloon_" + std::to_string(n) + ".png";
}

// The burst of balloon picture n, shown for a moment at the pop, then faded.
std::string popImage(int n) {
    return "BV_Baloon_Pop_" + std::to_string(n) + ".png";
}
constexpr float kPopShown = 0.12f, kPopFade = 0.15f;

// Bursts are made once, hidden and parked, and then reused by each pop of their balloon.
Sprite* addPop(Node* layer, int image) {
    auto* s = Sprite::create(popImage(image));
    s->setScale(kBalloonScale);
    s->setPosition(kParkingPoint);
    s->setVisible(false);
    layer->addChild(s, kBalloonZ);
    return s;
}

Label* scoreLabel(const std::string& text, Color3B colour, Vec2 pos) {
    auto* label = Label::createWithTTF(text, "MyriadPro-Regular.otf", 80);
    label->setAlignment(TextHAlignment::CENTER);
    label->setTextColor(Color4B(colour, 255));
    label->enableOutline(Color4B(255, 255, 255, 255), 1);
    label->setScale(Item_Scale);
    label->setPosition(pos);
    return label;
}

}  // namespace

Scene* BaloonPopView::createScene() {
    return Scene_Of<BaloonPopView>();
}

bool BaloonPopView::init() {
    if (!Layer::init()) return false;

    Enter_Mini_Game(3);
    Quiet_Music();
    Listen_For_Touches();
    Scale_X = Win_Size.width / 640.0f;
    Scale_Y = Win_Size.height / 1136.0f;
    // The smaller ratio keeps scaled things within both dimensions: a 768 by 1024 window gives 1.2
    // and about 0.90, so Fit_Scale is about 0.90.
    Fit_Scale = std::min(Scale_X, Scale_Y);

    Background = Add("Background", "BaloonPopBg.png", Vec2(Win_Size.width / 2, Win_Size.height / 2), 1, 0);
    Score_Panel = Add("Score_Panel", "ScorePanel.png", Vec2(320, 1073), Item_Scale, 10);

    Caption_Label = Name("Caption_Label", scoreLabel("Score :", Color3B(255, 255, 255), Vec2(280, 1070)));
    addChild(Caption_Label, 12);
    Score_Label = Name("Score_Label", scoreLabel("0", Color3B(255, 255, 51), Vec2(390, 1070)));
    addChild(Score_Label, 12);

    for (int i = 0; i < 7; ++i) {
        const size_t k = size_t(i);
        Slow_Balloons[i] = Add(shell::indexed("Slow_Balloons", k), balloonImage(i + 1),
                               Vec2(kSlowX[i], kSlowRestY), kBalloonScale, kBalloonZ);
        Fast_Balloons[i] = Add(shell::indexed("Fast_Balloons", k), balloonImage(i + 1),
                               Vec2(kFastX[i], kFastRestY), kBalloonScale, kBalloonZ);
    }
    // Only the picture changes here; column and index stay, so the first fast balloon goes from
    // picture 1 to picture 7 and still rises at x = 540.
    for (int i = 0; i < 7; ++i) Fast_Balloons[i]->setTexture(balloonImage(kFastImage[i]));
    // Over every balloon.
    for (int i = 0; i < 7; ++i) {
        // The bursts share the balloons' z-order, so they must be added after all the balloons to
        // be drawn over them.
        Slow_Pops[i] = Name(shell::indexed("Slow_Pops", size_t(i)), addPop(this, i + 1));
        Fast_Pops[i] = Name(shell::indexed("Fast_Pops", size_t(i)), addPop(this, kFastImage[i]));
    }

    Launch_Step = 1;
    Slow_Rise_Time = 5.0f;
    Launch_Interval = 1.0f;
    Fast_Rise_Time = 4.0f;

    // The two calls share Launch_Step, so it must be set before them: the fast set takes step 1
    // and the slow set step 2, then 3 and 4 a second later. With seven steps and two draws a
    // second, the fast set goes 1, 3, 5, 7, 2, 4, 6. A given balloon is due again after about 7
    // seconds, longer than either rise, so it is back at rest by then.
    MoveOneByOne();
    moveRandom();

    Score = 0;
    Score_Label->setString("0");

    runAction(Sequence::create(DelayTime::create(kGameTime), CallFunc::create([this] { GameOver(); })));

    Embed_Panel(V7, "V7");
    // Balloons rise behind the settings and back buttons: a tap on a balloon pops it there, and
    // the buttons take only the taps that hit none.
    if (V7) V7->Scene_Takes = [this](Vec2 world) { return Balloon_At(convertToNodeSpace(world)); };
    Start_Squeeze();

    Register_State();
    return true;
}

void BaloonPopView::Register_State() {
    auto& ins = inspector();
    ins.state("Win_Size", [this] { return toJson(Win_Size); });
    ins.watch("Scale_X", &Scale_X);
    ins.watch("Scale_Y", &Scale_Y);
    ins.watch("Fit_Scale", &Fit_Scale);
    ins.watch("Launch_Step", &Launch_Step);
    ins.watch("Slow_Rise_Time", &Slow_Rise_Time);
    ins.watch("Launch_Interval", &Launch_Interval);
    ins.watch("Fast_Rise_Time", &Fast_Rise_Time);
    ins.watch("Score", &Score);
    ins.watch("Touch_Point", &Touch_Point);
    // The listener pointer is tested first, so a missing listener reads as disabled.
    ins.state("Touch_Listener", [this] {
        return nlohmann::json{{"enabled", Touch_Listener && Touch_Listener->isEnabled()}};
    });
    shell::memberHandle(ins, "Last_Particle", &Last_Particle);
}

// ---------------------------------------------------------------- launchers

int BaloonPopView::Next_Launch_Step() {
    const int n = Launch_Step;
    // Steps run from 1 to 7 and wrap, so callers subtract 1 for an array index.
    Launch_Step = n >= 7 ? 1 : n + 1;
    return n;
}

// Show undoes the hiding done by a pop or by the previous flight. The balloon is hidden again
// before the zero-second move, so its jump back to the start is not seen.
void BaloonPopView::Launch(Sprite* balloon, float time, const Vec2& top, const Vec2& rest) {
    balloon->runAction(
        Sequence::create(Show::create(), MoveTo::create(time, top), Hide::create(), MoveTo::create(0, rest)));
}

void BaloonPopView::MoveOneByOne() {
    if (Finale_Started()) return;  // the balloons in the air rise on; no new one takes off
    const int i = Next_Launch_Step() - 1;
    Launch(Fast_Balloons[i], Fast_Rise_Time, Vec2(kFastX[i], kFastTopY), Vec2(kFastX[i], kFastRestY));
    // The repeat is a fresh one-shot on the layer, so the chain ends by itself at the first call
    // that returns early.
    runAction(
        Sequence::create(DelayTime::create(Launch_Interval), CallFunc::create([this] { MoveOneByOne(); })));
}

// Nothing is drawn at random: the slow set takes the next step of the same counter as the fast
// one.
void BaloonPopView::moveRandom() {
    if (Finale_Started()) return;
    const int i = Next_Launch_Step() - 1;
    Launch(Slow_Balloons[i], Slow_Rise_Time, Vec2(kSlowX[i], kSlowTopY), Vec2(kSlowX[i], kSlowRestY));
    runAction(
        Sequence::create(DelayTime::create(Launch_Interval), CallFunc::create([this] { moveRandom(); })));
}

// ---------------------------------------------------------------- touches

bool BaloonPopView::Balloon_At(const Vec2& point) const {
    // With the finale under way no point counts as a balloon, so the panel's buttons are no longer
    // held back.
    if (Finale_Started()) return false;
    for (int i = 0; i < 7; ++i)
        for (const Sprite* b : {Slow_Balloons[i], Fast_Balloons[i]})
            if (b->isVisible() && b->getBoundingBox().containsPoint(point)) return true;
    return false;
}

void BaloonPopView::TouchOnSprite() {
    // No early exit: one tap pops every balloon under the finger. Slow balloon n, when popped,
    // keeps fast balloon n out of this round.
    for (int i = 0; i < 7; ++i) {
        // The visibility test matters because a popped balloon keeps moving unseen; without it, a
        // second tap on its path would score again.
        if (Slow_Balloons[i]->getBoundingBox().containsPoint(Touch_Point) && Slow_Balloons[i]->isVisible())
            Pop(Slow_Balloons[i], Slow_Pops[i]);
        else if (Fast_Balloons[i]->getBoundingBox().containsPoint(Touch_Point) &&
                 Fast_Balloons[i]->isVisible())
            Pop(Fast_Balloons[i], Fast_Pops[i]);
    }
}

void BaloonPopView::Pop(Sprite* balloon, Sprite* burst) {
    ++Score;
    Score_Label->setString(std::to_string(Score));
    // The rise runs on unseen; the next take-off shows the balloon again.
    balloon->setVisible(false);
    // Its burst where it was, for a moment, then it fades away.
    burst->stopAllActions();
    // The position is copied once, so the burst stays where the pop happened while the hidden
    // balloon moves on.
    burst->setPosition(balloon->getPosition());
    burst->setScale(balloon->getScaleX(), balloon->getScaleY());
    // The fade of an earlier pop leaves the burst at opacity 0, so a reused one must be made
    // opaque again.
    burst->setOpacity(255);
    burst->setVisible(true);
    burst->runAction(Sequence::create(DelayTime::create(kPopShown), FadeOut::create(kPopFade), Hide::create(),
                                      CallFunc::create([burst] { burst->setPosition(kParkingPoint); })));
    // Particles start at the finger, not at the balloon's centre: a tap that pops two balloons
    // scores 2 and sets off both effects at one point.
    CallPartical(Touch_Point, "Complt.plist");
    CallSound("Balloon.mp3");
}

void BaloonPopView::CallPartical(const Vec2& position, const std::string& file) {
    // Just the newest effect is kept, so after a double pop the handle refers to the second.
    Last_Particle = Burst(position, file, 500, Fit_Scale);
}

void BaloonPopView::CallSound(const std::string& file) {
    shell::playSound(file);
}

void BaloonPopView::GameOver() {
    Play_Finale();
}
