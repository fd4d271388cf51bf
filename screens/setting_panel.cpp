/*
 * Builds the edge buttons, the settings popup and the exit dialog laid over a scene, and turns
 * touches and the back key into their actions. init() creates both popups once at scale 0; opening
 * and closing them is a change of scale. A touch goes first to the gate if it is open, then to the
 * settings popup, then to the edge buttons, while the exit dialog's menu and the back key have
 * listeners of their own. IS_OPEN_SETTING and IS_OPEN_EXIT are shared with the scene. Animated
 * openings and closings run with Panel_Listener off, and their last step turns it on again.
 */
#include "screens/setting_panel.h"

#include "app/globals.h"
#include "app/routes.h"
#include "app/shell_nodes.h"
#include "bridge/bridge.h"
#include "engine/actions.h"
#include "engine/audio.h"
#include "engine/director.h"
#include "engine/inspect.h"
#include "engine/log.h"
#include "engine/menu.h"
#include "engine/store.h"
#include "engine/window_mode.h"
#include "screens/parent_gate.h"

using namespace pn;

namespace {

// startMusic() compares this name with currentMusic() as well as playing it, so both uses must
// stay the same string.
constexpr const char* kMusicFile = "MainBgSound.mp3";
constexpr const char* kSwitchOn = "Setting_Soundon.png";
constexpr const char* kSwitchOff = "Setting_Soundoff.png";
constexpr const char* kLockOn = "Setting_lock_on.png";
constexpr const char* kLockOff = "Setting_lock_off.png";

// A part of a popup, named `name` for the dump of `owner`.
Sprite* popupPart(Node* owner, const char* name, Sprite* popup, const char* file, Vec2 pos) {
    // Scale 1 at z 0 inside the popup: positions are in the popup's own points and the part grows
    // and shrinks with it. The home and resume buttons depend on this scale, since SettingTouch()
    // acts on them at exactly 1.0.
    return shell::addNamed(owner, name, popup, file, pos, 1, 0);
}

// The music on: the same track carries on across scenes (a paused one resumes where it was); it
// starts from its beginning only when another track, or none, was playing.
void startMusic() {
    auto* audio = SimpleAudioEngine::getInstance();
    const bool same = audio->currentMusic() == kMusicFile;
    // With this track paused the condition is false, so nothing restarts and the resume below
    // picks it up. With no track, or another one, it is true and the track plays from the start,
    // looping.
    if (!(same && (audio->isBackgroundMusicPlaying() || audio->isBackgroundMusicPaused())))
        audio->playBackgroundMusic(kMusicFile, true);
    if (!audio->isBackgroundMusicPlaying()) audio->resumeBackgroundMusic();
}

}  // namespace

// `slot` must outlive the panel, because its address is kept and onExit() writes through it. If
// creation fails the slot becomes null and null is returned.
SettingPanel* SettingPanel::Embed(Node* sceneLayer, SettingPanel*& slot) {
    auto* panel = SettingPanel::create();
    slot = panel;
    if (panel) {
        panel->slot_ = &slot;
        sceneLayer->addChild(panel, 200);
    }
    return panel;
}

// Scale 0 gives an empty box, so boxHits() can no longer find the button. The exit dialog's
// More_Item is a separate node and stays.
void SettingPanel::Hide_More_Button() {
    More_Button->setScale(0);
}

// Without the back button the exit dialog can still be opened by the back key. Call this after
// init(), which creates the three nodes.
void SettingPanel::Hide_Back_Home_Resume() {
    Back_Button->setScale(0);
    Home_Button->setScale(0);
    Resume_Button->setScale(0);
}

// onTouchesBegan() tests for exactly 255, so a half-faded button would not act.
void SettingPanel::Show_Next_Button() {
    Next_Button->setOpacity(255);
}

bool SettingPanel::init() {
    if (!Layer::init()) return false;
    IS_OPEN_EXIT = 0;
    IS_OPEN_SETTING = 0;

    BridgeClass::Hide_Banner_Ad();
    BridgeClass::Show_Top_Banner_Ad();

    Panel_Layer = shell::named(this, "Panel_Layer", Layer::create());
    addChild(Panel_Layer);

    // A larger G moves the left column further left and the next button further right: with G = 50
    // they stand at x = 18 and x = 530.
    const float G = Max_Gap_WIDTH;
    Back_Button = shell::addNamed(this, "Back_Button", Panel_Layer, "Back_btn.png",
                                  Vec2(68.019218f - G, 1042.28f), Item_Scale, 200);

    Next_Button = shell::addNamed(this, "Next_Button", Panel_Layer, "Back_btn.png", Vec2(G + 480, 1040),
                                  Item_Scale, 200);
    Next_Button->setFlippedX(true);
    // The button is in place and pulsing from the start, but opacity 0 keeps it unseen and
    // untouchable until Show_Next_Button().
    Next_Button->setOpacity(0);
    Next_Button->runAction(RepeatForever::create(
        Sequence::create(ScaleTo::create(0.5f, Item_Scale - 0.1f), ScaleTo::create(0.6f, Item_Scale))));

    Setting_Button = shell::addNamed(this, "Setting_Button", Panel_Layer, "setting_btn.png",
                                     Vec2(68.019218f - G, 940.766f), Item_Scale, 200);
    More_Button = shell::addNamed(this, "More_Button", Panel_Layer, "More_Apps.png",
                                  Vec2(68.019218f - G, 843), Item_Scale, 200);

    Icon_Frame = shell::addNamed(this, "Icon_Frame", this, "MS_BoxAds2.png", Vec2(565, 1090), 1, 2);
    Icon_Frame->setVisible(false);

    // In these mini-games settings and back share one row at y = 990, 100 points apart, instead of
    // standing in the left column. The icon frame moves before Call_Icon_Ad() first reads its
    // position a second later.
    if (IS_MINIGAME >= 1 && IS_MINIGAME <= 3) {
        Icon_Frame->setPosition(70, 1115);
        Setting_Button->setPosition(G + 145, 990);
        Back_Button->setPosition(G + 245, 990);
    }

    scheduleOnce([this](float) { Call_Icon_Ad(); }, 1.0f, "Call_Icon_Ad");

    CreateSettingLayer();
    // Both popups must exist before the store check below, which hides More_Item along with
    // More_Button.
    ExitPopup1();

    // Where the host has no store, a "More apps" button would do nothing.
    if (!BridgeClass::HasStore()) {
        More_Button->setScale(0);
        More_Button->setVisible(false);
        More_Item->setVisible(false);
        More_Item->setEnabled(false);
    }

    Gate = shell::named(this, "Gate", ParentGate::create());
    // Panel_Layer is added without a z-order, so 10 puts the gate above it; the 200s used for
    // buttons and popups count only inside Panel_Layer.
    addChild(Gate, 10);

    // Kept in a member so that touches can be switched off during animations. The key listener is
    // not switched with it, so onKeyReleased() has to check for running animations itself.
    Panel_Listener = listenForTouches(this);
    auto* dispatcher = Director::getInstance()->getEventDispatcher();

    auto* keys = EventListenerKeyboard::create();
    keys->onKeyReleased = [this](KeyCode k, Event* e) { onKeyReleased(k, e); };
    dispatcher->addEventListenerWithSceneGraphPriority(keys, this);

    return true;
}

void SettingPanel::onExit() {
    IS_OPEN_EXIT = 0;
    IS_OPEN_SETTING = 0;
    // The next scene may be built, and its panel stored in the same slot, before this one leaves,
    // as when replaceScene() is given a finished scene. Clearing without the comparison would wipe
    // out the newer panel.
    if (slot_ && *slot_ == this) *slot_ = nullptr;
    Layer::onExit();
}

// Creates the popup closed, then applies the stored music and sound choices to both the switch
// pictures and the audio, so each new panel starts in step with the store.
void SettingPanel::CreateSettingLayer() {
    Setting_Dim =
        shell::addNamed(this, "Setting_Dim", Panel_Layer, "Setting_Backbg.png", Vec2(320, 568), 0, 200);
    Setting_Popup = shell::addNamed(this, "Setting_Popup", Panel_Layer, "Setting_Popup.png",
                                    Vec2(319.999f, 388.159f), 0, 200);

    Setting_Title =
        popupPart(this, "Setting_Title", Setting_Popup, "Setting_title.png", Vec2(508.011f, 788.538f));
    Close_Button =
        popupPart(this, "Close_Button", Setting_Popup, "Setting_close.png", Vec2(909.942f, 779.95f));
    Sound_Text =
        popupPart(this, "Sound_Text", Setting_Popup, "Setting_sound_txt.png", Vec2(286.433f, 524.019f));
    Sound_Switch = popupPart(this, "Sound_Switch", Setting_Popup, kSwitchOn, Vec2(757.93f, 524.019f));
    Music_Text =
        popupPart(this, "Music_Text", Setting_Popup, "Setting_music_txt.png", Vec2(286.433f, 362.56f));
    Music_Switch = popupPart(this, "Music_Switch", Setting_Popup, kSwitchOn, Vec2(757.93f, 362.56f));
    // The padlock sits in the popup's top left corner, across from the close button.
    Lock_Switch = popupPart(this, "Lock_Switch", Setting_Popup, kLockOff, Vec2(106.058f, 779.95f));
    ShowLock();
    Home_Button = popupPart(this, "Home_Button", Setting_Popup, "Setting_home.png", Vec2(315.633f, 141.841f));
    Resume_Button =
        popupPart(this, "Resume_Button", Setting_Popup, "Setting_resume.png", Vec2(671.188f, 141.841f));

    auto* store = UserDefault::getInstance();
    auto* audio = SimpleAudioEngine::getInstance();
    if (store->getBoolForKey(kMusicOn)) {
        Music_Switch->setTexture(kSwitchOn);
        startMusic();
    } else {
        Music_Switch->setTexture(kSwitchOff);
        // Paused rather than stopped, so startMusic() can later carry on from the same place.
        audio->pauseBackgroundMusic();
    }
    if (store->getBoolForKey(kSoundOn)) {
        audio->setEffectsVolume(1.0f);
        Sound_Switch->setTexture(kSwitchOn);
    } else {
        Sound_Switch->setTexture(kSwitchOff);
        audio->setEffectsVolume(0.0f);
    }
}

void SettingPanel::ExitPopup1() {
    Exit_Dim = shell::addNamed(this, "Exit_Dim", Panel_Layer, "Setting_Backbg.png", Vec2(320, 568), 0, 200);
    Exit_Popup =
        shell::addNamed(this, "Exit_Popup", Panel_Layer, "Exit_popup.png", Vec2(319.999f, 305.159f), 0, 200);

    Yes_Item =
        shell::named(this, "Yes_Item",
                     MenuItemImage::create("Exit_yes.png", "Exit_yes.png", [this](auto*) { YesClick(); }));
    Yes_Item->setPosition(273.911f, 165.034f);
    No_Item = shell::named(this, "No_Item",
                           MenuItemImage::create("Exit_no.png", "Exit_no.png", [this](auto*) { NoClick(); }));
    No_Item->setPosition(559.042f, 165.034f);
    More_Item =
        shell::named(this, "More_Item",
                     MenuItemImage::create("More_Apps.png", "More_Apps.png", [this](auto*) { MoreApp(); }));
    More_Item->setPosition(795.219f, 176.199f);

    Exit_Menu = shell::named(this, "Exit_Menu", Menu::create(Yes_Item, No_Item, More_Item, nullptr));
    // With the menu at the popup's origin, the item positions above read as points of the popup.
    Exit_Menu->setPosition(0, 0);
    Exit_Popup->addChild(Exit_Menu);
}

void SettingPanel::Tap_Sound() {
    shell::playSound("btn_click.mp3");
}

void SettingPanel::Touch_Enable() {
    Panel_Listener->setEnabled(true);
}
// Stops the panel's own handlers, and with them the gate's supply of touches, so it must not be
// off while the gate is waiting for a hold.
void SettingPanel::Touch_Disable() {
    Panel_Listener->setEnabled(false);
}

void SettingPanel::onTouchesBegan(const std::vector<Touch*>& touches, Event*) {
    if (touches.empty()) return;
    // The gate comes first because it can be open while IS_OPEN_SETTING or IS_OPEN_EXIT is 1;
    // checked later, its touches would land on the settings popup or be dropped.
    if (Gate->IsOpen()) {
        Gate->TouchBegan(shell::firstTouchIn(touches, Gate));
        return;
    }
    Vec2 inPanelLayer = shell::firstTouchIn(touches, Panel_Layer);
    // While the popup is at scale 0 this is kNoPoint; it is used only when the settings are open.
    Vec2 inPopup = shell::firstTouchIn(touches, Setting_Popup);

    if (IS_OPEN_SETTING == 1) {
        SettingTouch(inPopup);
        return;
    }
    // The exit menu handles its own touches.
    if (IS_OPEN_EXIT == 1) return;
    if (Scene_Takes && touches.front() && Scene_Takes(touches.front()->getLocation())) return;

    if (shell::boxHits(Setting_Button, inPanelLayer)) {
        SettingButton();
    } else if (shell::boxHits(More_Button, inPanelLayer) && More_Button->isVisible()) {
        Tap_Sound();
        BridgeClass::MoreGame();
    }

    if (shell::boxHits(Next_Button, inPanelLayer) && Next_Button->getOpacity() == 255) {
        SimpleAudioEngine::getInstance()->stopAllEffects();
        BridgeClass::Hide_Icon_Ad();
        Icon_Frame->setVisible(false);
        Tap_Sound();
        Touch_Disable();
        Routes::NextButton();
    } else if (shell::boxHits(Back_Button, inPanelLayer)) {
        OpenExitByTouch();
    }
}

void SettingPanel::SettingButton() {
    Tap_Sound();
    // Outside kiosk mode touches go off until OpenSetting() has finished its animation. In kiosk
    // mode they stay on while the gate is up, since it is fed by this panel's handlers, and go off
    // once it passes.
    if (!kioskMode()) {
        Touch_Disable();
        OpenSetting();
        return;
    }
    // The scene keeps still behind the gate as behind the popup.
    IS_OPEN_SETTING = 1;
    Gate->Open(
        [this] {
            Touch_Disable();
            OpenSetting();
        },
        [] { IS_OPEN_SETTING = 0; });
}

// Reads the mode in force, not the stored key, so LockSwitch() must call setKioskMode() before
// this.
void SettingPanel::ShowLock() {
    Lock_Switch->setTexture(kioskMode() ? kLockOn : kLockOff);
}

void SettingPanel::LockSwitch() {
    Tap_Sound();
    // Nothing changes until the ring fills, so cancelling has nothing to undo: the popup is still
    // open behind the gate and IS_OPEN_SETTING stays 1.
    Gate->Open(
        [this] {
            bool on = !kioskMode();
            auto* store = UserDefault::getInstance();
            store->setBoolForKey(kKiosk, on);
            store->flush();
            setKioskMode(on);
            ShowLock();
        },
        nullptr);
}

// `p` is in the popup's space, as the positions of its parts are. One touch works at most one
// control.
void SettingPanel::SettingTouch(Vec2 p) {
    auto* store = UserDefault::getInstance();
    auto* audio = SimpleAudioEngine::getInstance();
    if (shell::boxHits(Lock_Switch, p)) {
        LockSwitch();
    } else if (shell::boxHits(Close_Button, p)) {
        Tap_Sound();
        Touch_Disable();
        CloseSetting();
    } else if (shell::boxHits(Music_Switch, p)) {
        Tap_Sound();
        if (store->getBoolForKey(kMusicOn)) {
            store->setBoolForKey(kMusicOn, false);
            store->flush();
            Music_Switch->setTexture(kSwitchOff);
            audio->pauseBackgroundMusic();
        } else {
            store->setBoolForKey(kMusicOn, true);
            store->flush();
            startMusic();
            Music_Switch->setTexture(kSwitchOn);
        }
    } else if (shell::boxHits(Sound_Switch, p)) {
        if (store->getBoolForKey(kSoundOn)) {
            store->setBoolForKey(kSoundOn, false);
            store->flush();
            Sound_Switch->setTexture(kSwitchOff);
            audio->setEffectsVolume(0.0f);
        } else {
            store->setBoolForKey(kSoundOn, true);
            store->flush();
            audio->setEffectsVolume(1.0f);
            Sound_Switch->setTexture(kSwitchOn);
        }
        // The click comes after the volume is set, so switching the sound on is confirmed by a
        // click and switching it off is silent.
        Tap_Sound();
    } else if (shell::boxHits(Home_Button, p) && Home_Button->getScaleX() == 1.0f &&
               Home_Button->getScaleY() == 1.0f) {
        // Effects stop before the click is played; the other way round the click would be cut off
        // too.
        audio->stopAllEffects();
        Tap_Sound();
        Touch_Disable();
        BridgeClass::Hide_Icon_Ad();
        Icon_Frame->setVisible(false);
        if (Scene* s = Routes::createSceneByName("MainScreen"))
            Director::getInstance()->replaceScene(TransitionFade::create(0.5f, s));
    } else if (shell::boxHits(Resume_Button, p) && Resume_Button->getScaleX() == 1.0f &&
               Resume_Button->getScaleY() == 1.0f) {
        Tap_Sound();
        Touch_Disable();
        CloseSetting();
    }
}

void SettingPanel::onTouchesMoved(const std::vector<Touch*>& touches, Event*) {
    // The panel's own buttons act when a touch begins, so moves and ends matter to the gate alone.
    if (Gate->IsOpen() && !touches.empty()) Gate->TouchMoved(shell::firstTouchIn(touches, Gate));
}
void SettingPanel::onTouchesEnded(const std::vector<Touch*>& touches, Event*) {
    if (Gate->IsOpen() && !touches.empty()) Gate->TouchEnded();
}

void SettingPanel::OpenSetting() {
    // Set before the animation, so the scene keeps still during the half second in which the popup
    // grows.
    IS_OPEN_SETTING = 1;
    Setting_Dim->setScale(1.0f);
    Setting_Popup->runAction(Sequence::create(EaseBackOut::create(ScaleTo::create(0.5f, Item_Scale)),
                                              CallFunc::create([this] { Touch_Enable(); })));
}

void SettingPanel::CloseSetting() {
    Setting_Popup->runAction(
        Sequence::create(EaseBackIn::create(ScaleTo::create(0.5f, 0)), CallFunc::create([this] {
                             // The dim and the flag last until the popup has shrunk away, so the
                             // scene does not react to touches while it is still closing.
                             Setting_Dim->setScale(0);
                             IS_OPEN_SETTING = 0;
                             Touch_Enable();
                         })));
}

void SettingPanel::OpenExitByTouch() {
    // Quiet while the dialog asks; the scene's loops wait to come back after "no".
    SimpleAudioEngine::getInstance()->holdLoops();
    Tap_Sound();
    Touch_Disable();
    IS_OPEN_EXIT = 1;
    // Leftover actions are cleared so that the running-action count, read by CloseExitNow() and
    // onKeyReleased(), stands for this opening alone.
    Exit_Popup->stopAllActions();
    Exit_Dim->stopAllActions();
    Exit_Dim->runAction(ScaleTo::create(0.25f, 1.0f));
    Exit_Popup->runAction(
        Sequence::create(ScaleTo::create(0.25f, 0.5f), CallFunc::create([this] { Touch_Enable(); })));
    BridgeClass::Show_Box_Ad();
    Icon_Frame->setVisible(false);
}

void SettingPanel::CloseExitNow() {
    // Cutting the opening animation short also cuts its call-back that gives the panel its touches
    // back: give them back here, or the settings and back buttons would stay dead.
    const bool opening = Exit_Popup->getNumberOfRunningActions() > 0;
    // The count had to be read before this line, which brings it to 0. Once the opening has
    // finished, its call-back has already given the touches back.
    Exit_Popup->stopAllActions();
    Exit_Dim->stopAllActions();
    Exit_Popup->setScale(0);
    Exit_Dim->setScale(0);
    if (opening) Touch_Enable();
}

// The callers clear IS_OPEN_EXIT themselves. The back key closes the dialog by its own path,
// without the click.
void SettingPanel::Back_To_Scene() {
    // Every effect stops (a sound begun under the dialog too), the click plays, and the loops of
    // what still runs in the scene (a blender, an oven, a crying baby) come back.
    auto* audio = SimpleAudioEngine::getInstance();
    audio->holdLoops();
    Tap_Sound();
    CloseExitNow();
    audio->resumeHeldLoops();
}

void SettingPanel::onKeyReleased(KeyCode key, Event*) {
    pn::log("Key with keycode %d released", int(key));
    if (key != KeyCode::BACK) return;
    // The back key (or the window's close) steps back out of the gate, to where it was opened.
    if (Gate->IsOpen()) {
        Gate->Cancel();
        return;
    }
    // For the quarter second in which the dialog grows after a touch, the back key is ignored.
    if (Exit_Popup->getNumberOfRunningActions() > 0) return;

    // A scale other than 0 means the dialog is up, so the key closes it as "no" would, but
    // silently and with the icon advertisement asked for at once.
    if (Exit_Popup->getScaleX() != 0) {
        IS_OPEN_EXIT = 0;
        CloseExitNow();
        SimpleAudioEngine::getInstance()->resumeHeldLoops();
        BridgeClass::Hide_Box_Ad();
        Call_Icon_Ad();
    } else if (IS_OPEN_SETTING == 1 || IS_OPEN_EXIT == 1) {
        return;
    } else {
        IS_OPEN_EXIT = 1;
        SimpleAudioEngine::getInstance()->holdLoops();
        Exit_Popup->stopAllActions();
        Exit_Dim->stopAllActions();
        // Zero-length actions open the dialog without a visible growth. Touches are not switched
        // off on this path, so no call-back is needed to restore them.
        Exit_Dim->runAction(ScaleTo::create(0, 1.0f));
        Exit_Popup->runAction(ScaleTo::create(0, 0.5f));
        BridgeClass::Show_Box_Ad();
        Icon_Frame->setVisible(false);
    }
}

void SettingPanel::YesClick() {
    if (kioskMode() && Routes::ExitYesEndsProgram() && !Gate->IsOpen()) {
        // Leaving the game in kiosk mode is for grown-ups: the dialog waits behind the gate.
        Tap_Sound();
        // The exit menu listens for itself, so without this a press meant for the gate could also
        // reach yes or no. Both outcomes below enable it again.
        Exit_Menu->setEnabled(false);
        Gate->Open(
            [this] {
                Exit_Menu->setEnabled(true);
                ConfirmYes();
            },
            [this] { Exit_Menu->setEnabled(true); });
        return;
    }
    ConfirmYes();
}

// Reached straight from YesClick() or through the gate. Unlike "no", it stops the effects and does
// not bring the held loops back.
void SettingPanel::ConfirmYes() {
    IS_OPEN_EXIT = 0;
    SimpleAudioEngine::getInstance()->stopAllEffects();
    Tap_Sound();
    Routes::ExitYes();
    BridgeClass::Hide_Box_Ad();
    BridgeClass::Hide_Icon_Ad();
    Icon_Frame->setVisible(false);
}

void SettingPanel::NoClick() {
    IS_OPEN_EXIT = 0;
    Back_To_Scene();
    BridgeClass::Hide_Box_Ad();
    // The icon advertisement waits half a second after the dialog has gone.
    scheduleOnce([this](float) { Call_Icon_Ad(); }, 0.5f, "Call_Icon_Ad");
}

void SettingPanel::MoreApp() {
    IS_OPEN_EXIT = 0;
    Back_To_Scene();
    BridgeClass::MoreGame();
    BridgeClass::Hide_Box_Ad();
}

void SettingPanel::Call_Icon_Ad() {
    // The sleeping activity never shows the icon advertisement.
    if (SEL_LVL == 6) return;
    if (!Zephyra::isIconADLoaded()) return;
    // The place follows the frame: at (565, 1090) the advertisement is asked for at (565, 1100),
    // and at the mini-games' (70, 1115) at (70, 1125). The frame is shown only here, after both
    // checks have passed.
    Vec2 p = Icon_Frame->getPosition();
    BridgeClass::Show_Icon_Ad(p.x, p.y + 10, 100, 95);
    Icon_Frame->setVisible(true);
}
