/*
 * Gives scene layers their common behaviour: score and progress display, a help card, touch
 * handling, the settings panel, particle bursts and the navigation globals. Touches arrive at one
 * listener, pass through Began, Moved or Ended, and reach the scene's Touch_ methods unless the
 * guard blocks that phase while an overlay is open. The help functions share a HelpPopup and use
 * the help button's opacity as their open or closed mark. addHelpPopup pauses the layer's own
 * listeners and closeHelp resumes them, so the two belong together.
 */
#include "app/scene_shell.h"

#include <algorithm>

#include "app/globals.h"
#include "app/praise.h"
#include "app/scene_maker.h"
#include "app/scene_sounds.h"
#include "bridge/bridge.h"
#include "engine/actions.h"
#include "engine/audio.h"
#include "engine/director.h"
#include "engine/particles.h"
#include "screens/setting_panel.h"

using namespace pn;

namespace shell {

Label* addScoreLabel(Node* parent, const std::string& text, Vec2 pos) {
    auto* l = Label::createWithTTF(text, "MyriadPro-Regular.otf", 80);
    l->setTextColor(Color4B(255, 255, 51, 255));
    l->enableOutline(Color4B(255, 255, 255, 255), 1);
    l->setPosition(pos);
    l->setScale(Item_Scale);
    parent->addChild(l, 12);
    return l;
}

// Fills from the left: score 3 of 5 icons makes indices 0 to 2 full and 3 and 4 empty. A score
// above the count fills the row, and 0 or less empties it.
void ProgressRow::show(int score) const {
    for (size_t i = 0; i < icons.size(); ++i) icons[i]->setTexture(int(i) < score ? full : empty);
}

// Icons stand 38 units apart, so the third (i = 2) is 76 to the right of `first`. The row keeps
// both image names for show.
ProgressRow addProgressRow(Node* parent, const std::string& name, const std::string& empty,
                           const std::string& full, int count, Vec2 first) {
    ProgressRow row{{}, empty, full};
    for (int i = 0; i < count; ++i)
        row.icons.push_back(addNamed(parent, indexed(name, size_t(i)), parent, empty,
                                     first + Vec2(38.0f * float(i), 0), 0.6f, 12));
    return row;
}

// Builds the dim and the card at scale 0, so nothing shows until openHelp grows them. Their z of
// 100 and 101 puts them above the score label and the progress icons at 12.
HelpPopup addHelpPopup(Node* layer, const std::string& image, Sprite* button, std::function<void()> onClose) {
    HelpPopup h;
    h.button = button;
    Size win = Director::getInstance()->getWinSize();
    h.dim =
        addNamed(layer, "Help_Dim", layer, "Nail_Back_bg.png", Vec2(win.width / 2, win.height / 2), 0, 100);
    h.popup = addNamed(layer, "Help_Popup", layer, image, Vec2(320, 568), 0, 101);
    h.close = named(layer, "Close_Button",
                    MenuItemImage::create("CloseBtn.png", "CloseBtn.png",
                                          [onClose = std::move(onClose)](MenuItem*) { onClose(); }));
    h.close->setPosition(902, 830);
    h.menu = named(layer, "Close_Menu", Menu::create(h.close, nullptr));
    // With the menu at the card's origin, the X's 902, 830 is in the card's own space and scales
    // with it: at the open scale of 0.6 it lies about 541, 498 from the card's lower left corner.
    h.menu->setPosition(0, 0);
    h.popup->addChild(h.menu);
    auto* dispatcher = Director::getInstance()->getEventDispatcher();
    // Pauses the listeners attached to the layer itself; the card's listener below is attached to
    // the popup, so it can still close the help.
    dispatcher->pauseEventListenersForTarget(layer);
    // A tap anywhere on the card closes it, as the X does: claimed where it begins on the card
    // (the X's menu comes first), closing where it ends still on it.
    auto* card = EventListenerTouchOneByOne::create();
    card->setSwallowTouches(true);
    Sprite* popup = h.popup;
    auto onCard = [popup](Touch* t) {
        // A closed card has scale 0 and must not claim touches meant for the scene.
        return popup->getScaleX() > 0 &&
               shell::boxHits(popup, popup->getParent()->convertToNodeSpace(t->getLocation()));
    };
    card->onTouchBegan = [onCard](Touch* t, Event*) { return onCard(t); };
    card->onTouchEnded = [onCard, close = h.close](Touch* t, Event*) {
        if (onCard(t)) close->activate();
    };
    dispatcher->addEventListenerWithSceneGraphPriority(card, popup);
    return h;
}

// Grows the card and the dim together in 0.25 s, with `touches` off until the dim has finished.
// Running actions are stopped first, so an earlier opening cannot compete with this one.
void openHelp(const HelpPopup& h, Vec2 dimScale, EventListener* touches) {
    // Any opacity other than 255 makes tapHelpButton refuse the tap; 250 looks almost the same to
    // the eye.
    h.button->setOpacity(250);
    touches->setEnabled(false);
    h.popup->stopAllActions();
    h.dim->stopAllActions();
    h.popup->runAction(ScaleTo::create(0.25f, Item_Scale));
    h.dim->runAction(Sequence::create(ScaleTo::create(0.25f, dimScale.x, dimScale.y),
                                      CallFunc::create([touches] { touches->setEnabled(true); })));
}

// Only answers the tap with a small bounce and returns true; opening the card is left to the
// caller. `point` is in the space of the button's parent.
bool tapHelpButton(const HelpPopup& h, Vec2 point) {
    if (h.button->getOpacity() != 255 || !boxHits(h.button, point)) return false;
    h.button->runAction(Sequence::create(ScaleTo::create(0.15f, 0.7f), ScaleTo::create(0.15f, Item_Scale)));
    return true;
}

void closeHelp(const HelpPopup& h, Node* layer, EventListener* touches) {
    // Comes before the click sound, which it would otherwise cut off.
    SimpleAudioEngine::getInstance()->stopAllEffects();
    playSound("btn_click.mp3");
    Director::getInstance()->getEventDispatcher()->resumeEventListenersForTarget(layer);
    h.popup->stopAllActions();
    h.dim->stopAllActions();
    h.popup->setScale(0);
    h.dim->setScale(0);
    h.button->setOpacity(255);
    // A close while the help still grows has stopped the step that would turn touches on.
    touches->setEnabled(true);
}

}  // namespace shell

namespace {

// Calls its function every frame, forever: an action of the layer, so that no cancellation of the
// scene's callbacks (the kit cancels them at every task) and no stop of its update ends it.
class EveryFrame final : public Action {
  public:
    explicit EveryFrame(std::function<void()> fn) : fn_(std::move(fn)) {}
    bool isDone() const override { return false; }
    double advance(double) override {
        fn_();
        return -1;
    }

  private:
    std::function<void()> fn_;
};

}  // namespace

SceneShell::SceneShell() {
    Win_Size = Director::getInstance()->getWinSize();
}

// Asks the bridge for the factor anew at each call, so a change of the view shows at the next
// frame.
void SceneShell::Squeeze() {
    setScaleY(BridgeClass::scaleMyView());
}

void SceneShell::update(float) {}

void SceneShell::Appriciation_Sound() {
    praise::say(this, Praise_Excellent);
}

// Loads by the layer's class name before the sounds and bursts are needed. The pictures are held
// in Burst_Pictures for as long as the layer keeps them there; a file that gives no texture is
// left out.
void SceneShell::Prepare_Scene(SceneShell* layer) {
    SimpleAudioEngine::getInstance()->prepareEffects(sceneSounds(layer->className()));
    for (const std::string& file : sceneParticles(layer->className()))
        if (TexturePtr t = ParticleSystemQuad::preload(file)) layer->Burst_Pictures.push_back(std::move(t));
}

void SceneShell::Start_Squeeze() {
    // Anchored at the bottom centre, a change of the vertical scale keeps the bottom edge in place
    // and moves the top.
    setAnchorPoint(Vec2(0.5f, 0));
    Squeeze();
    runAction(make<EveryFrame>([this] { Squeeze(); }));
    scheduleUpdate();
}

bool SceneShell::Overlay_Open() {
    return IS_OPEN_SETTING == 1 || IS_OPEN_EXIT == 1;
}

// `level` is the activity number, not the level button. NextButton and LoadingExit later look up
// the following activity by it, so sleeping passes 6 and leads to DressupView.
void SceneShell::Enter_Activity(int level) {
    IS_MAIN = 0;
    IS_LEVELSCREEN = 0;
    IS_MINIGAME = 0;
    SEL_LVL = level;
}

// Leaves SEL_LVL alone, while ExitYes recognises a mini-game by IS_MINIGAME being 1 to 3 with
// IS_MAIN and IS_LEVELSCREEN at 0.
void SceneShell::Enter_Mini_Game(int game) {
    IS_MINIGAME = game;
    IS_LEVELSCREEN = 0;
    IS_MAIN = 0;
}

void SceneShell::Quiet_Music(float volume) {
    auto* audio = SimpleAudioEngine::getInstance();
    if (audio->isBackgroundMusicPlaying()) audio->setBackgroundMusicVolume(volume);
}

// The guard names the phases to hold back while the settings or the exit dialog is open. Both
// listener kinds feed the same three handlers; the one-by-one kind wraps its touch in a list of
// one.
void SceneShell::Listen_For_Touches(TouchGuard guard, bool oneByOne) {
    guard_ = guard;
    if (oneByOne) {
        auto* l = EventListenerTouchOneByOne::create();
        l->onTouchBegan = [this](Touch* t, Event*) {
            Began({t});
            // Claims the touch even when the guard held it back, because a listener that returns
            // false gets no move or end for it.
            return true;
        };
        l->onTouchMoved = [this](Touch* t, Event*) { Moved({t}); };
        l->onTouchEnded = [this](Touch* t, Event*) { Ended({t}); };
        Touch_Listener = l;
    } else {
        auto* l = EventListenerTouchAllAtOnce::create();
        l->onTouchesBegan = [this](const std::vector<Touch*>& t, Event*) { Began(t); };
        l->onTouchesMoved = [this](const std::vector<Touch*>& t, Event*) { Moved(t); };
        l->onTouchesEnded = [this](const std::vector<Touch*>& t, Event*) { Ended(t); };
        Touch_Listener = l;
    }
    Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(Touch_Listener,
                                                                                          this);
}

// Only the first touch of a list counts. Its world position is kept before the conversion to the
// layer's space, so that Touch_In can convert it to another node's space.
std::optional<Vec2> SceneShell::First_Touch(const std::vector<Touch*>& touches) {
    if (touches.empty() || !touches.front()) return std::nullopt;
    touchWorld_ = touches.front()->getLocation();
    return shell::firstTouchIn(touches, this);
}

void SceneShell::Began(const std::vector<Touch*>& touches) {
    const auto p = First_Touch(touches);
    if (!p) return;
    // Stored even when the guard holds Touch_Began back. Moved and Ended pass their point on
    // without changing it, so it stays where the touch began.
    Touch_Point = *p;
    if (!(guard_.began && Overlay_Open())) Touch_Began();
}

void SceneShell::Moved(const std::vector<Touch*>& touches) {
    const auto p = First_Touch(touches);
    if (p && !(guard_.moved && Overlay_Open())) Touch_Moved(*p);
}

void SceneShell::Ended(const std::vector<Touch*>& touches) {
    const auto p = First_Touch(touches);
    if (p && !(guard_.ended && Overlay_Open())) Touch_Ended(*p);
}

// Works from the latest position First_Touch recorded, so it has a meaning only once a touch has
// arrived.
Vec2 SceneShell::Touch_In(const Node* node) const {
    Vec2 p;
    node->tryConvertToNodeSpace(touchWorld_, p);
    return p;
}

// Takes the scene's global pointer (V1 to V11) by reference, so that Embed can work on the global
// itself rather than on a copy.
SettingPanel* SceneShell::Embed_Panel(SettingPanel*& global, const char* name, bool moreGames) {
    SettingPanel* panel = SettingPanel::Embed(this, global);
    if (panel && !moreGames) panel->Hide_More_Button();
    Name(name, panel);
    return panel;
}

void SceneShell::Show_Next_Button(SettingPanel* panel) {
    if (panel) panel->Show_Next_Button();
}

// The burst removes itself after 3 seconds, so callers get a handle to test instead of a bare
// pointer that would dangle. The handle is empty when the particle file cannot be made.
NodeHandle<ParticleSystemQuad> SceneShell::Burst(const Vec2& position, const std::string& file, int z,
                                                 float scale) {
    auto* p = ParticleSystemQuad::create(file);
    if (!p) return {};
    p->setVisible(true);
    addChild(p, z);
    p->setPosition(position);
    p->setScale(scale);
    p->runAction(Sequence::create(DelayTime::create(3), RemoveSelf::create()));
    return NodeHandle<ParticleSystemQuad>(p);
}

// Has no fallback, unlike the routes: for a name the maker does not know, the present scene simply
// stays.
void SceneShell::Return_To(const std::string& scene, float fade) {
    if (Scene* s = scene_maker::make(scene))
        Director::getInstance()->replaceScene(TransitionFade::create(fade, s));
}

// The sprite is named on this layer even when another parent holds it; a null parent means the
// layer itself.
Sprite* SceneShell::Add(const std::string& name, const std::string& file, Vec2 pos, float scale, int z,
                        Node* parent) {
    return shell::addNamed(this, name, parent ? parent : this, file, pos, scale, z);
}
