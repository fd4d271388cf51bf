// The tool table: one ToolDef row per tool of an activity, carrying every field of the tool with
// its default, so a row names only what differs. The kit's pick, move, release and hint walk the
// table (kit/activity_scene.h); a scene's own code keeps its timed sequences and popups.
//
// Kinds of rows, told apart by their fields:
//   drag tool    tool != 0 and an icon: picked from the icon, dragged, let go or completed
//   tap          tool == 0 and an icon: a touch on the icon at its step runs `done` at once
//   finger       no icon: at its step every move of a finger that picked nothing works the tool
//                (rubbing by hand); a release parks what followed the finger
//   hint only    no icon, no in-hand sprite, no work: only gives its step a hint
//
// A drag tool completes on the first move whose probe (Hit_Tip) box meets the target's box while
// `counts` holds: the kit sets Selected_Tool 0 and calls `done`. A gauge tool instead counts such a
// move only while the gauge runs no animation: the first counted move starts `loopSound` and the
// baby's protest, every counted move steps the gauge and calls `rub`, and the counted move that
// finds the gauge full calls `done` (21 counted moves).
//
// A release without success: Selected_Tool 0, the loop sound stopped, Hit_Tip and the followers
// parked; the in-hand sprite flies to `home` in `homeSeconds` (0.2 s); then it is parked (unless it
// is the icon itself), the mark and the companions show the tool available again, Tool_Step becomes
// `restores` and, with `releaseHint`, the hint of that step shows. A row that `keepsOnRelease`
// stays where it was let go, still held: the next drag, from any touch-down, moves it again.
//
// Example (the bath's soap):
//   {.step = 3, .tool = 3, .icon = Tool3_Icon, .mark = Mark::Visible, .inHand = Soap,
//    .followers = {Soap_Bubbles}, .zone = Vec2(328, 721), .zoneOpacity = 255,
//    .counts = [this] { return Target_Zone->getOpacity() != 0; }, .gauge = true,
//    .loopSound = "snd_Soap_Rub.mp3", .rub = [this] { Soap_Rub(); }, .done = [this] { Soap_Done(); },
//    .hint = Hint::drag({g + 407, 249}, {299, 740})},
#pragma once

#include <functional>
#include <optional>
#include <vector>

#include "engine/math.h"
#include "engine/node.h"

// A pattern of the hint hand, repeated forever until the next hint or a pick.
struct Hint {
    enum class Kind { None, Tap, Drag, Rub };
    Kind kind = Kind::None;          // None leaves the hand as it is
    std::vector<pn::Vec2> points{};  // tap: the point; drag: from, to; rub: the path
    float rotation = 90;             // the hand's rotation in degrees
    float legSeconds = 0.5f;         // rub: the time of each leg of the path

    // A pulse at `at`: scale down in 0.2 s, back in 0.4 s.
    static Hint tap(pn::Vec2 at, float rotation = 90) { return {Kind::Tap, {at}, rotation}; }
    // From the tool to the target in 1.0 s, then back at once.
    static Hint drag(pn::Vec2 from, pn::Vec2 to, float rotation = 90) {
        return {Kind::Drag, {from, to}, rotation};
    }
    // Along the path, `legSeconds` a leg, ending where it began.
    static Hint rub(std::vector<pn::Vec2> path, float rotation = 90, float legSeconds = 0.5f) {
        return {Kind::Rub, std::move(path), rotation, legSeconds};
    }
    // True when the pattern shows anything.
    bool shows() const { return kind != Kind::None && !points.empty(); }
};

// How a tool's icon carries its availability.
enum class Mark {
    None,     // always available at its step
    Visible,  // available while visible; a pick hides it
    Opacity,  // available at opacity exactly 255; a pick sets 254 (looks the same)
};

// A further target of a tool, tested after the row's own (the doctor's second eye).
struct ToolTarget {
    pn::Node* node = nullptr;        // the box the probe must meet
    std::function<bool()> counts{};  // the target takes the tool only while this holds
    std::function<void()> done{};    // what a hit does
};

// One tool of a scene. Fields are in the order a row is read: the pick, the drag, the work, the
// release, the hint.
struct ToolDef {
    // --- pick ---
    int step = 0;                         // the Tool_Step it answers
    int tool = 0;                         // Selected_Tool while held; 0: a tap or a finger row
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

    // --- in the finger ---
    pn::Node* inHand = nullptr;                            // follows the finger (may be the icon itself)
    std::vector<pn::Node*> moreInHand{};                   // further sprites that move and fly home with it
    std::vector<std::pair<pn::Node*, pn::Vec2>> linked{};  // the same, each kept at its offset from it
    pn::Vec2 handOffset{};                                 // the in-hand sprite at the finger plus this
    std::vector<pn::Node*> followers{};                    // at the finger too; parked by a release
    pn::Vec2 probe{};                                      // Hit_Tip at the finger plus this
    std::function<bool(const pn::Vec2&)> follows{};        // the finger moves the tool only where this holds
    // A tool on a guide: given the finger's point first; true when it has placed itself and the
    // move is done with (the kit then neither moves nor tests it).
    std::function<bool(const pn::Vec2&)> guide{};

    // --- target and work ---
    std::optional<pn::Vec2> zone{};        // where Target_Zone goes when the step begins
    std::optional<uint8_t> zoneOpacity{};  // and its opacity then
    pn::Node* target = nullptr;            // the box the probe must meet (null: Target_Zone)
    std::function<bool()> counts{};        // a hit counts only while this holds
    std::vector<ToolTarget> orTargets{};   // further targets, tested in order after the first
    bool gauge = false;                    // a gauge tool (21 counted moves)
    float gaugeSeconds = 0.1f;             // the gauge's animation per counted move
    const char* loopSound = nullptr;       // gauge tool: looping from its first counted move
    bool protests = true;                  // gauge tool: the first counted move makes the baby protest
    std::function<void()> moved{};         // further work of every move, before the hit test
    std::function<void()> rub{};           // gauge tool: every counted move
    std::function<void()> done{};          // the hit, the full gauge, or the tap

    // --- release ---
    std::optional<pn::Vec2> home{};        // where the in-hand sprite flies back (default: the icon's place)
    std::function<pn::Vec2()> liveHome{};  // instead, a place read when the tool is let go
    float homeSeconds = 0.2f;              // the flight back
    bool keepsOnRelease = false;           // a release leaves the tool where it is, still in hand
    std::optional<int> restores{};         // the step a release gives back (default: its own)
    bool releaseHint = true;               // a release shows that step's hint again
    std::function<void()> returned{};      // further work once it is back

    // --- hint ---
    Hint hint{};                       // the hint of its step
    std::function<Hint()> liveHint{};  // instead, a hint read from the scene when it shows

    pn::Node* marked() const { return markNode ? markNode : icon; }  // the node whose mark is read and set
};

// A change of tools in the panel: `out` slides off to the right (x = Max_Gap_WIDTH + 1000, its own
// y) after `outDelay`, each of `in` slides to its place after `inDelay` (0.5 s each), and the end of
// the last slide begins step `next`.
struct ToolSwap {
    std::vector<pn::Node*> out{};                      // the used tool's icons
    std::vector<std::pair<pn::Node*, pn::Vec2>> in{};  // the next tool's icons and their places
    int next = 0;                                      // the step that begins
    float outDelay = 0.5f;                             // before the icons leave
    float inDelay = 1.0f;                              // before the next ones come
    std::function<void()> then{};                      // further work once step `next` has begun
};
