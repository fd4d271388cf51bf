// The tool table: one ToolDef row per tool of an activity, carrying every field of the tool with
// its default, so a row names only what differs. The kit's pick, move, release and hint walk the
// table (kit/activity_scene.h); a scene's own code keeps its timed sequences and popups.
//
// Steps and tools are named by the scene's own enums (`enum class Step`, `enum class Tool`): a
// row says `.step = Step::Soap, .tool = Tool::Soap`, never a bare number.
//
// Kinds of rows, told apart by their fields:
//   drag tool    a tool and an icon: picked from the icon, dragged, let go or completed
//   tap          no tool, an icon: a touch on the icon at its step runs `done` at once
//   finger       no icon: at its step every move of a finger that picked nothing works the tool
//                (rubbing by hand); a release parks what followed the finger
//   hint only    no icon, no in-hand sprite, no work: only gives its step a hint
//
// A drag tool completes on the first move whose probe box (Hit_Tip, at the finger plus `probe`)
// meets a target's box while that target `counts`: the hand empties, the probe is parked, the
// loop sound stops, and the target's `done` runs. A tool with several targets to work (spots,
// nails, smears) says when it is `finished`: each target met does its own work and the tool stays
// in hand until `finished` holds; then the hand empties and `finish` runs. A gauge tool instead
// counts a move only while the gauge runs no animation: the first counted move starts `loopSound`
// and the baby's protest, every counted move steps the gauge and calls `rub`, and the counted move
// that finds the gauge full completes the tool (21 counted moves).
//
// A release without success: the hand empties, the loop sound stops, Hit_Tip and the followers
// are parked, `released` runs; the in-hand sprite flies to `home` in `homeSeconds` (0.2 s), and
// while it flies the tool cannot be taken; then it is parked (unless it is the icon itself), the
// mark and the companions show the tool available again, Tool_Step becomes `restores` (default:
// the row's step), `returned` runs and, with `releaseHint`, the step's hint shows. A row that
// `keepsOnRelease` stays where it was let go, still held: the next drag, from any touch-down,
// moves it again.
//
// Hints are derived from the row unless it gives its own: a drag tool's hint runs from where the
// tool is taken (its icon, or where it lies while held) to where the finger must be for the
// tool's working point to meet its target (the target's centre, or `hint.aim`, minus the probe's
// offset); a gauge tool's hint then rubs there; a tap row's hint taps its icon; a finger row's hint
// rubs round its target. Every hint point is where the hint hand's fingertip goes.
//
// Example (the bath's soap):
//   {.step = Step::Soap, .tool = Tool::Soap, .icon = Tool3_Icon, .mark = Mark::Visible,
//    .inHand = Soap, .followers = {Soap_Bubbles}, .zone = Vec2(328, 721), .zoneOpacity = 255,
//    .counts = [this] { return Target_Zone->getOpacity() != 0; }, .gauge = true,
//    .loopSound = "snd_Soap_Rub.mp3", .rub = [this] { Soap_Rub(); }, .done = [this] { Soap_Done(); }},
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/math.h"
#include "engine/node.h"

// A step or a tool of a scene by the scene's own name for it: a value of one of the scene's
// enums. Only enumerations convert, so a row or a call cannot carry a bare number that another
// part of the scene reads differently; the kit keeps the number (Tool_Step and Selected_Tool, as
// the dump shows them).
class Named {
  public:
    constexpr Named() = default;
    template <class E, std::enable_if_t<std::is_enum_v<E>, int> = 0>
    constexpr Named(E e) : value_(static_cast<int>(e)) {}
    constexpr int value() const { return value_; }  // the number
    friend constexpr bool operator==(Named a, Named b) { return a.value_ == b.value_; }

  private:
    int value_ = 0;
};

// A pattern of the hint hand, repeated forever until the next hint or a pick. Points are where the
// hand's fingertip goes, in the scene layer's space.
struct Hint {
    enum class Kind {
        Auto,  // derived from the row (see the file's head); `aim` may name the target point
        None,  // the step shows no hint (the hand is left as it is)
        Tap,   // a pulse on points[0]
        Drag,  // from points[0] to points[1], then back at once
        Rub,   // along the path, ending where it began
    };
    Kind kind = Kind::Auto;          // how the hand moves
    std::vector<pn::Vec2> points{};  // the fingertip's points
    float rotation = 90;             // the hand's rotation in degrees (its look only)
    float legSeconds = 0.5f;         // rub: the time of each leg of the path
    std::optional<pn::Vec2> aim{};   // Auto: where the tool's working point goes on its target
    std::optional<pn::Vec2> from{};  // Auto: where on the tool the finger takes it (default: its centre)
    bool rubsAtEnd = false;          // drag: rubs round its end before it starts again
    const pn::Node* on = nullptr;    // tap: the node it pulses on, followed as it moves (a mosquito)

    // No hint for the step.
    static Hint none() { return {Kind::None}; }
    // A pulse at `at`: scale down in 0.2 s, back in 0.4 s.
    static Hint tap(pn::Vec2 at, float rotation = 90) { return {Kind::Tap, {at}, rotation}; }
    // A pulse on a node that moves, following it.
    static Hint tapOn(const pn::Node* node, pn::Vec2 now, float rotation = 90) {
        Hint h{Kind::Tap, {now}, rotation};
        h.on = node;
        return h;
    }
    // From `from` to `to` in 1.0 s, then back at once.
    static Hint drag(pn::Vec2 from, pn::Vec2 to, float rotation = 90) {
        return {Kind::Drag, {from, to}, rotation};
    }
    // Along the path, `legSeconds` a leg, ending where it began.
    static Hint rub(std::vector<pn::Vec2> path, float rotation = 90, float legSeconds = 0.5f) {
        return {Kind::Rub, std::move(path), rotation, legSeconds};
    }
    // Derived from the row, with the tool's working point going to `aim` on the target.
    static Hint aimAt(pn::Vec2 aim, float rotation = 90) {
        Hint h{Kind::Auto, {}, rotation};
        h.aim = aim;
        return h;
    }
    // Derived from the row: the finger takes the tool at `from` (a point on it) and brings its
    // working point to `aim` (a point on its target).
    static Hint between(pn::Vec2 from, pn::Vec2 aim, float rotation = 90) {
        Hint h = aimAt(aim, rotation);
        h.from = from;
        return h;
    }
    // Derived from the row, the finger taking the tool at `from`.
    static Hint takenAt(pn::Vec2 from, float rotation = 90) {
        Hint h{Kind::Auto, {}, rotation};
        h.from = from;
        return h;
    }
    // Derived from the row, the hand turned by `rotation`.
    static Hint turned(float rotation) { return {Kind::Auto, {}, rotation}; }
    // True when the pattern shows anything (a derived one shows once the kit has made its points).
    bool shows() const { return kind != Kind::None && kind != Kind::Auto && !points.empty(); }
};

// How a tool's icon carries its availability.
enum class Mark {
    None,     // always available at its step
    Visible,  // available while visible; a pick hides it
    Opacity,  // available at opacity exactly 255; a pick sets 254 (looks the same)
};

// A further target of a tool, tested after the row's own (the doctor's second eye, a spot).
struct ToolTarget {
    pn::Node* node = nullptr;        // the box the probe must meet
    std::function<bool()> counts{};  // the target takes the tool only while this holds
    std::function<void()> done{};    // what a hit does
};

// One tool of a scene. Fields are in the order a row is read: the pick, the drag, the work, the
// release, the hint.
struct ToolDef {
    // --- pick ---
    Named step{};                         // the Tool_Step it answers
    Named tool{};                         // Selected_Tool while held; none: a tap or a finger row
    pn::Node* icon = nullptr;             // what a touch must hit; null: a finger row
    Mark mark = Mark::None;               // how availability is read
    pn::Node* markNode = nullptr;         // the node carrying the mark (null: the icon)
    std::function<bool()> when{};         // a further condition for the pick and the hint
    std::optional<pn::Rect> area{};       // a further place of the layer where a touch takes it
    std::vector<pn::Node*> companions{};  // hidden with the pick, shown again by a release
    pn::Size touchSize{};                 // a touch counts this far about the icon's centre at least
    bool pickSound = true;                // the pick plays Tap_Sound
    std::function<void()> picked{};       // further work of the pick
    bool pickMoves = true;                // the pick puts the in-hand sprite at the finger
    // The in-hand sprite keeps the offset from the finger it had where it was taken (it does not
    // jump to the finger), and the probe is measured from the sprite, not the finger.
    bool grabs = false;
    std::optional<Named> heldStep{};  // Tool_Step while the tool is in hand (a busy value)

    // --- in the finger ---
    pn::Node* inHand = nullptr;                            // follows the finger (may be the icon itself)
    std::string inHandImage{};                             // the picture the pick gives the in-hand sprite
    std::optional<pn::Vec2> inHandAnchor{};                // and its anchor then
    std::vector<pn::Node*> moreInHand{};                   // further sprites that move and fly home with it
    std::vector<std::pair<pn::Node*, pn::Vec2>> linked{};  // the same, each kept at its offset from it
    pn::Vec2 handOffset{};                                 // the in-hand sprite at the finger plus this
    std::vector<pn::Node*> followers{};                    // at the finger too; parked by a release
    pn::Vec2 probe{};                                      // Hit_Tip at the finger plus this
    // Instead of Hit_Tip, the probe is this part of the in-hand sprite's box (the box given).
    std::function<pn::Rect(const pn::Rect&)> probeArea{};
    std::function<bool(const pn::Vec2&)> follows{};  // the finger moves the tool only where this holds
    // A tool on a guide: given the finger's point first; true when it has placed itself and the
    // move is done with (the kit then neither moves nor tests it).
    std::function<bool(const pn::Vec2&)> guide{};

    // --- target and work ---
    std::optional<pn::Vec2> zone{};          // where Target_Zone goes when the step begins
    std::optional<uint8_t> zoneOpacity{};    // and its opacity then
    pn::Node* target = nullptr;              // the box the probe must meet (null: Target_Zone)
    std::function<pn::Rect()> targetArea{};  // instead, this rectangle of the layer
    std::function<bool()> counts{};          // a hit counts only while this holds
    std::vector<ToolTarget> orTargets{};     // further targets, tested in order after the first
    bool everyTarget = false;                // a move works every target it meets, not only the first
    bool gauge = false;                      // a gauge tool (21 counted moves)
    float gaugeSeconds = 0.1f;               // the gauge's animation per counted move
    const char* loopSound = nullptr;         // gauge tool: looping from its first counted move
    bool protests = true;                    // gauge tool: the first counted move makes the baby protest
    std::function<void()> moved{};           // further work of every move, before the hit test
    std::function<void()> rub{};             // gauge tool: every counted move
    std::function<void()> done{};            // the hit, the full gauge, or the tap
    std::function<bool()> finished{};        // several targets: in hand until this holds after a hit
    std::function<void()> finish{};          // then this runs

    // --- release ---
    std::optional<pn::Vec2> home{};        // where the in-hand sprite flies back (default: the icon's place)
    std::function<pn::Vec2()> liveHome{};  // instead, a place read when the tool is let go
    float homeSeconds = 0.2f;              // the flight back
    const char* homeSound = nullptr;       // played as it flies back
    bool keepsOnRelease = false;           // a release leaves the tool where it is, still in hand
    std::optional<Named> restores{};       // the step a release gives back (default: its own)
    bool releaseHint = true;               // a release shows that step's hint again
    std::function<void()> released{};      // further work of a release, at once
    std::function<void()> returned{};      // further work once it is back

    // --- hint ---
    Hint hint{};                       // the hint of its step (derived unless it says otherwise)
    std::function<Hint()> liveHint{};  // instead, a hint read from the scene when it shows
    Hint heldHint = Hint::none();      // shown from the pick on while the finger holds the tool

    pn::Node* marked() const { return markNode ? markNode : icon; }  // the node whose mark is read and set
    bool isFinger() const { return !icon && (inHand || done); }      // a finger row
};

// A change of tools in the panel: `out` slides off to the right (x = Max_Gap_WIDTH + 1000, its own
// y) after `outDelay`, each of `in` slides to its place after `inDelay` (0.5 s each), and the end of
// the last slide begins step `next`.
struct ToolSwap {
    std::vector<pn::Node*> out{};                      // the used tool's icons
    std::vector<std::pair<pn::Node*, pn::Vec2>> in{};  // the next tool's icons and their places
    Named next{};                                      // the step that begins
    float outDelay = 0.5f;                             // before the icons leave
    float inDelay = 1.0f;                              // before the next ones come
    std::function<void()> then{};                      // further work once step `next` has begun
};
