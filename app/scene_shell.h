// The scene shell: what every scene of the game does, written once. Screens, mini-games and (through
// the activity kit) activities derive from SceneShell; the free helpers in namespace `shell` also
// serve nodes that are not scenes (the settings panel, popups).
//
//   banner squeeze     Start_Squeeze(): anchor (0.5, 0), then every frame for the scene's whole
//                      life the layer's vertical scale follows the bridge's squeeze factor, so a
//                      banner that comes, grows or goes later never covers the game (an action
//                      of the layer: cancelling the scene's callbacks does not end it)
//   touches            Listen_For_Touches(guard): the first touch of each phase, in the layer's
//                      own space; a phase the guard names is held back while the settings popup
//                      or the exit dialog is open (touch-began still records Touch_Point)
//   praise             Appriciation_Sound(): one of nine lines, one at a time (app/praise.h)
//   settings panel     Embed_Panel(V3, "V3"): into its global, which is cleared when the scene
//                      leaves
//   bursts             Burst(...): a particle system that removes itself after 3 s; the handle it
//                      returns is safe to hold afterwards
//   game over          Return_To("MiniLevelScreen"): a 1 s fade to another scene
//
// Nodes that may go away while a scene still refers to them are held in a NodeHandle.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/praise.h"
#include "app/shell_nodes.h"
#include "engine/events.h"
#include "engine/inspect.h"
#include "engine/label.h"
#include "engine/menu.h"
#include "engine/node.h"

class SettingPanel;

namespace pn {
class ParticleSystemQuad;
}

namespace shell {

// The touch box, in layer points, of a small target that moves (a mosquito, a germ): a small
// child's tap lands where it was a moment ago, and a tap 0.3 s late should still count most of
// the time, at the targets' own speeds.
inline constexpr float kMovingTargetTouch = 180;

// A mini-game's score text: yellow with a thin white outline, size 80 at scale Item_Scale, at
// z-order 12 of `parent`.
pn::Label* addScoreLabel(pn::Node* parent, const std::string& text, pn::Vec2 pos);

// A mini-game's score as pictures, for children who cannot read digits yet: one small picture per
// point to score (64 x 64 at scale 0.6), in a row from `first` to the right, 38 points apart,
// z-order 12. They show `empty` until the score fills them, left to right, with `full`.
struct ProgressRow {
    std::vector<pn::Sprite*> icons;
    std::string empty, full;
    void show(int score) const;  // the first `score` pictures full, the others empty
};
// Its icons are named `name`[i] for the dump of `parent`.
ProgressRow addProgressRow(pn::Node* parent, const std::string& name, const std::string& empty,
                           const std::string& full, int count, pn::Vec2 first);

// A mini-game's help popup: a full-screen dim (z 100) and the popup image (z 101) at the centre,
// both at scale 0 until opened, with a close button at (902, 830) of the popup, and the help
// button that opens it again (opacity 255 while the help is closed, 250 while it is open). A tap
// anywhere on the card closes it as the close button does (a small child does not aim for the
// X). The layer's own listeners are paused from the start until the first close; the close
// button's menu and the card have listeners of their own. The layer's dump shows them as Help_Dim,
// Help_Popup, Close_Button and Close_Menu.
struct HelpPopup {
    pn::Sprite* dim = nullptr;
    pn::Sprite* popup = nullptr;
    pn::MenuItemImage* close = nullptr;
    pn::Menu* menu = nullptr;
    pn::Sprite* button = nullptr;
};
HelpPopup addHelpPopup(pn::Node* layer, const std::string& image, pn::Sprite* button,
                       std::function<void()> onClose);
// Opens the help: the button at 250, `touches` off, the popup grows to Item_Scale and the dim to
// `dimScale` in 0.25 s (whatever still runs on them stopped first), then `touches` on again.
void openHelp(const HelpPopup& help, pn::Vec2 dimScale, pn::EventListener* touches);
// A tap at `point` on the help button while the help is closed: the button bounces. False when the
// tap misses it or the help is open.
bool tapHelpButton(const HelpPopup& help, pn::Vec2 point);
// Closes the help at once, also while it still grows: effects stopped, the click, popup and dim at
// scale 0 with their actions stopped (a grow left running would bring them back), the button at
// 255, `layer`'s listeners resumed and `touches` on.
void closeHelp(const HelpPopup& help, pn::Node* layer, pn::EventListener* touches);

// Shows a handle's node in the dump under `name` while it lives.
template <class T>
void memberHandle(pn::Inspector& ins, const std::string& name, const NodeHandle<T>* handle) {
    ins.memberList(
        name,
        [handle] {
            T* n = handle->get();
            return n ? std::vector<pn::Node*>{n} : std::vector<pn::Node*>{};
        },
        false);
}

}  // namespace shell

// Which touch phases an open overlay (settings popup or exit dialog) holds back.
struct TouchGuard {
    bool began = true;  // touch-began (it still records Touch_Point)
    bool moved = true;  // touch-moved
    bool ended = true;  // touch-ended
};

class SceneShell : public pn::Layer {
  public:
    SceneShell();  // Win_Size from the director

    // A new scene holding one new layer of class T: every scene's createScene.
    // The sounds the scene may play, and the pictures of its bursts, are decoded from here on, off
    // the main thread.
    template <class T>
    static pn::Scene* Scene_Of() {
        auto* scene = pn::Scene::create();
        if (auto* layer = T::create()) {
            scene->addChild(layer);
            Prepare_Scene(layer);
        }
        return scene;
    }

    // The per-frame update, started with the squeeze: nothing here (scenes may use it).
    void update(float dt) override;
    // The banner squeeze, once: the layer's vertical scale takes the bridge's squeeze factor.
    void Squeeze();
    // A praise line through the game's one praise voice (app/praise.h; line 2 is Praise_Excellent).
    void Appriciation_Sound();

    pn::Size Win_Size;                            // the director's window size
    pn::Vec2 Touch_Point;                         // the last touch-began point in the layer's space
    pn::EventListener* Touch_Listener = nullptr;  // the scene's own touch listener
    std::vector<pn::TexturePtr> Burst_Pictures;   // the pictures of its bursts, held while it runs

  protected:
    // Names the sounds of `layer`'s scene (app/scene_sounds.h) to the audio engine, and has it hold
    // the pictures of its bursts.
    static void Prepare_Scene(SceneShell* layer);
    // Anchor (0.5, 0), so the squeeze keeps the bottom edge, and start the per-frame update.
    void Start_Squeeze();
    // Registers the scene's touch listener: all at once, or one by one claiming every touch.
    void Listen_For_Touches(TouchGuard guard = {}, bool oneByOne = false);
    // Touch-began with Touch_Point set and the guard passed.
    virtual void Touch_Began() {}
    // Touch-moved and touch-ended at the point in the layer's space, the guard passed.
    virtual void Touch_Moved(const pn::Vec2& point) { (void)point; }
    virtual void Touch_Ended(const pn::Vec2& point) { (void)point; }
    // The touch being handled, in `node`'s own space (kNoPoint where it cannot be inverted).
    pn::Vec2 Touch_In(const pn::Node* node) const;
    // True while the settings popup or the exit dialog is open.
    static bool Overlay_Open();
    // The navigation globals of an activity (SEL_LVL = `level`) or of a mini-game (IS_MINIGAME).
    static void Enter_Activity(int level);
    static void Enter_Mini_Game(int game);
    // The music at `volume` while it plays: 0.1 in activities and mini-games, 0.3 on the screens.
    static void Quiet_Music(float volume = 0.1f);

    // Creates the settings panel into `global`, adds it at z 200 and shows it in the dump under
    // `name`; the global is cleared again when the scene leaves. Activities and mini-games have no
    // more-games button.
    SettingPanel* Embed_Panel(SettingPanel*& global, const char* name, bool moreGames = false);
    // The scene's task is done: the panel's next button shows and acts.
    static void Show_Next_Button(SettingPanel* panel);
    // A particle system at `position` (z-order `z`, scale `scale`) that removes itself after 3 s.
    NodeHandle<pn::ParticleSystemQuad> Burst(const pn::Vec2& position, const std::string& file, int z,
                                             float scale);
    // Leaves for the scene of that class name with a fade of `fade` seconds (the app's scene
    // maker builds it).
    void Return_To(const std::string& scene, float fade = 1.0f);

    // A sprite from `file`, placed, scaled and added at `z` to the layer (or to `parent`), shown in
    // the dump as the member `name`: each node named once, where it is built.
    pn::Sprite* Add(const std::string& name, const std::string& file, pn::Vec2 pos, float scale, int z = 0,
                    pn::Node* parent = nullptr);
    // Names a node built otherwise (a particle system, a label, a progress timer) and hands it back.
    template <class T>
    T* Name(const std::string& name, T* node) {
        return shell::named(this, name, node);
    }

    const char* Praise_Excellent = "Excellent.mp3";  // praise line 2 of this scene

  private:
    // The first touch of the list in the layer's space (and remembered for Touch_In).
    std::optional<pn::Vec2> First_Touch(const std::vector<pn::Touch*>& touches);
    void Began(const std::vector<pn::Touch*>& touches);  // the listener's phases, guarded
    void Moved(const std::vector<pn::Touch*>& touches);
    void Ended(const std::vector<pn::Touch*>& touches);

    TouchGuard guard_;                    // what an open overlay holds back
    pn::Vec2 touchWorld_ = pn::kNoPoint;  // the touch being handled, in design points
};
