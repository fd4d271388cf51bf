#include "minigames/mini_game_scene.h"

#include <algorithm>

#include "app/globals.h"
#include "app/praise.h"
#include "engine/actions.h"
#include "engine/inspect.h"
#include "engine/particles.h"
#include "engine/skeleton_node.h"
#include "kit/baby.h"

using namespace pn;

MiniGameScene::MiniGameScene() {
    SkeletonAnimation::preload("baby.json", "baby.atlas");
}

void MiniGameScene::Play_Finale() {
    if (Finale_Started()) return;
    if (Touch_Listener) Touch_Listener->setEnabled(false);

    Finale_Baby = Name("Finale_Baby", SkeletonAnimation::createWithJsonFile("baby.json", "baby.atlas", 1));
    // Its head and clapping hands above the bottom edge, the body below it.
    Finale_Baby->setScale(Item_Scale);
    Finale_Baby->setPosition(Win_Size.width / 2, -420);
    Set_Baby_Mood(Finale_Baby, baby_anim::kClappingStill, true, BabyOutfit::Clapping);
    addChild(Finale_Baby, Finale_Z);
    Finale_Baby->runAction(EaseBackOut::create(MoveTo::create(Baby_Rise, Vec2(Win_Size.width / 2, -60))));

    // The finale's praise comes even when the last success's line still sounds: it is asked for
    // once it can follow that line within the voice's second.
    const float wait = std::max(0.0f, praise::busyFor() - praise::kMaxLate / 2);
    runAction(Sequence::create(DelayTime::create(wait), CallFunc::create([this] { Appriciation_Sound(); })));
    shell::playSound("cheer_star.mp3");
    auto* stars = ParticleSystemQuad::create("explosion23.plist");
    stars->setPosition(Win_Size.width * 0.5f, Win_Size.height * 0.5f);
    addChild(stars, 200);

    runAction(Sequence::create(DelayTime::create(Finale_Seconds),
                               CallFunc::create([this] { Return_To("MiniLevelScreen"); })));
}
