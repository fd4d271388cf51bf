/*
 * Builds the baby for a scene and changes its look afterwards. A scene value selects a row of a
 * constant table, the row gives placement, looping animation and outfit, and creation ends in the
 * same dressing step that a mood change ends in. Both paths set the animation first and the outfit
 * last, so the outfit has the final word on its slots at that moment. The current mood and outfit
 * are not remembered here; they live in the node the caller passes.
 */
#include "kit/baby.h"

#include "app/globals.h"
#include "engine/node.h"
#include "engine/skeleton_node.h"

using namespace pn;

const BabyStart& babyStart(BabyScene scene) {
    using namespace baby_anim;
    // Rows are found by position, so their order must match BabyScene: Daycare has the value 1 and
    // gets the second row, at (334, 369). A scene added to the enum needs its row at the same
    // place here. The table is static, which keeps the returned reference valid after the call.
    static const BabyStart table[] = {
        /* Bath */ {Vec2(331.95f, 345.81f), 0.7f, 1, true, kNormalStill, BabyOutfit::Standard},
        /* Daycare */ {Vec2(334, 369), Item_Scale, 1, true, kHappyStill, BabyOutfit::Bare},
        /* Feeding */ {Vec2(333, 349), Item_Scale, 1, true, kHappyStill, BabyOutfit::Feeding},
        /* Doctor */ {Vec2(233, 550), Item_Scale, 1, true, kNormal, BabyOutfit::Standard},
        /* Sleeping: off screen until the scene brings it in */
        {kParkingPoint, Item_Scale, 1, true, kNormalStill, BabyOutfit::Standard},
        /* Dressup */ {Vec2(281, 347), Item_Scale, 1, true, kHappyStill, BabyOutfit::Bare},
        /* ToyWorkshop */ {Vec2(339, 321), Item_Scale, 0, false, kHappy, BabyOutfit::Standard},
        /* Peekaboo: off screen at first */
        {Vec2(20000, 20000), 0.225f, 2, true, kHappyStill, BabyOutfit::Peekaboo},
    };
    return table[static_cast<int>(scene)];
}

SkeletonAnimation* Create_Baby(Node* layer, BabyScene scene) {
    const BabyStart& s = babyStart(scene);
    auto* baby = SkeletonAnimation::createWithJsonFile("baby.json", "baby.atlas", 1);
    baby->setPosition(s.position);
    baby->setScale(s.scale);
    // ToyWorkshop is the one row with explicitZ false; its z of 0 only fills the field and is not
    // passed on.
    if (s.explicitZ)
        layer->addChild(baby, s.z);
    else
        layer->addChild(baby);
    baby->setAnimation(0, s.animation, true);
    Dress_Baby(baby, s.outfit);
    return baby;
}

void Dress_Baby(SkeletonAnimation* baby, BabyOutfit outfit) {
    if (!baby) return;
    // Each case names diaper_2 to diaper_5 and oil, with nullptr to empty a slot, so no separate
    // undressing comes between outfits: Fastening shows diaper_3, and Bare after it empties that
    // slot. Food_Cloth is set by Feeding and touched by no other case.
    switch (outfit) {
        case BabyOutfit::Standard:
        case BabyOutfit::Feeding:
            // "0" is not an attachment of every skeleton; the runtime then leaves the slot as it was.
            baby->setAttachment("diaper_2", "0");
            baby->setAttachment("diaper_3", nullptr);
            baby->setAttachment("diaper_4", nullptr);
            baby->setAttachment("diaper_5", "diaper_5");
            baby->setAttachment("oil", nullptr);
            if (outfit == BabyOutfit::Feeding) baby->setAttachment("Food_Cloth", "Food_Cloth");
            break;
        case BabyOutfit::Clapping:
        case BabyOutfit::Oiled:
            baby->setAttachment("oil", nullptr);
            baby->setAttachment("diaper_2", nullptr);
            baby->setAttachment("diaper_3", nullptr);
            baby->setAttachment("diaper_4", nullptr);
            baby->setAttachment("diaper_5", "diaper_5");
            if (outfit == BabyOutfit::Oiled) baby->setAttachment("oil", "oil");
            break;
        case BabyOutfit::Fastening:
            baby->setAttachment("diaper_3", "diaper_3");
            baby->setAttachment("diaper_2", nullptr);
            baby->setAttachment("diaper_4", nullptr);
            baby->setAttachment("diaper_5", nullptr);
            baby->setAttachment("oil", nullptr);
            break;
        case BabyOutfit::Bare:
            baby->setAttachment("diaper_2", nullptr);
            baby->setAttachment("diaper_3", nullptr);
            baby->setAttachment("diaper_4", nullptr);
            baby->setAttachment("diaper_5", nullptr);
            baby->setAttachment("oil", nullptr);
            break;
        case BabyOutfit::Peekaboo:
        case BabyOutfit::Soiled:
            baby->setAttachment("diaper_2", "diaper_2");
            baby->setAttachment("diaper_3", nullptr);
            baby->setAttachment("diaper_4", nullptr);
            baby->setAttachment("diaper_5", nullptr);
            baby->setAttachment("oil", nullptr);
            break;
    }
}

void Close_Eyes(SkeletonAnimation* baby, bool closed) {
    if (!baby) return;
    // This is a hold, not a plain setAttachment, because the keys of a later animation could
    // replace a plain setting.
    if (closed)
        baby->holdAttachment(baby_face::kEyes, baby_face::kEyesClosed);
    else
        baby->releaseAttachment(baby_face::kEyes);
}

void Set_Baby_Mood(SkeletonAnimation* baby, const std::string& animation, bool loop, BabyOutfit outfit) {
    if (!baby) return;
    baby->stopAllActionsByTag(kMoodActionTag);
    baby->setAnimation(0, animation, loop);
    Dress_Baby(baby, outfit);
}
