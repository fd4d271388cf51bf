// The baby: one skeletal node per scene, built from "baby.json" / "baby.atlas". Its mood is the
// animation on track 0, its dress the attachments of a few named slots. Every mood change is
// followed by an outfit in the same call, because a new animation may key attachments of its own.
#pragma once

#include <string>

#include "engine/math.h"

namespace pn {
class Node;
class SkeletonAnimation;
}  // namespace pn

// Animation names, exactly as the skeleton defines them.
namespace baby_anim {
inline constexpr const char* kNormalStill = "idle_Normal_without_breathing";
inline constexpr const char* kNormal = "idle_Normal";
inline constexpr const char* kHappy = "idle_Happy";
inline constexpr const char* kHappyStill = "idle_Happy_without_breathing";
inline constexpr const char* kHappyArmsUp = "idle_Happy_Left_up_Right";
inline constexpr const char* kSad = "idle_sad";
inline constexpr const char* kSadStill = "idle_sad_without_breathing";
inline constexpr const char* kCry = "idle_cry";
inline constexpr const char* kEating = "idle_Eating";
inline constexpr const char* kHairDryer = "idle_Hair_dryer";
inline constexpr const char* kClappingStill = "idle_Clapping_without_breathing";
}  // namespace baby_anim

// Face slots and the attachments code sets on them.
namespace baby_face {
inline constexpr const char* kEyes = "Eyes";
inline constexpr const char* kEyesClosed = "eyes_closed";
}  // namespace baby_face

enum class BabyOutfit {
    Standard,   // diaper_2 -> "0", diaper_3/4 hidden, diaper_5 shown, oil hidden
    Clapping,   // oil, diaper_2/3/4 hidden, diaper_5 shown
    Bare,       // the four diapers and oil hidden
    Feeding,    // standard, then the bib cloth "Food_Cloth" shown
    Peekaboo,   // diaper_2 shown, diaper_3/4/5 and oil hidden
    Soiled,     // the daycare's soiled diaper: the same slots as Peekaboo
    Fastening,  // the open clean diaper: diaper_3 shown; diaper_2/4/5 and oil hidden
    Oiled,      // the clapping outfit with oil shown
};

// The scenes that show a baby, each with its own placement and start state.
enum class BabyScene { Bath, Daycare, Feeding, Doctor, Sleeping, Dressup, ToyWorkshop, Peekaboo };

struct BabyStart {
    pn::Vec2 position;
    float scale;
    int z;
    bool explicitZ;  // false: added without a z-order (the toy workshop)
    const char* animation;
    BabyOutfit outfit;
};

const BabyStart& babyStart(BabyScene scene);

// Creates the baby, adds it to `layer` and starts it as the scene's table row says (looping).
pn::SkeletonAnimation* Create_Baby(pn::Node* layer, BabyScene scene);

// Applies an outfit's slot settings in their fixed order.
void Dress_Baby(pn::SkeletonAnimation* baby, BabyOutfit outfit);

// Asleep: the eyes closed and kept closed through every mood (the moods' blinks and faces pass
// them by); false lets the moods open them again from their next face key.
void Close_Eyes(pn::SkeletonAnimation* baby, bool closed = true);

// The tag of an action that belongs to a mood (a shake, a wobble): a mood change stops those.
inline constexpr int kMoodActionTag = 0x4d6f6f64;

// Stops the actions of the mood before (those tagged kMoodActionTag), sets the animation on track 0,
// then dresses the baby. The scene's own moves of the baby (a release's flight home, a jump onto a
// scale, a fade into bed) run on: their ends give the step back or put the baby in its place.
void Set_Baby_Mood(pn::SkeletonAnimation* baby, const std::string& animation, bool loop, BabyOutfit outfit);
