// libFuzzer target: the skeleton JSON loader, then posing and drawing whatever it accepts.
#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

#include "engine/log.h"
#include "engine/skeleton/skeleton.h"

namespace {

const std::shared_ptr<pn::skel::Atlas>& fixtureAtlas() {
    // Loaded on the first call and shared by later inputs. Region b adds rotation and offsets to
    // the plain case of a.
    static auto atlas = pn::skel::Atlas::load(
        "page.png\nsize: 64,64\na\n  bounds: 0,0,16,16\nb\n  bounds: 16,0,8,16\n  rotate: 90\n  offsets: "
        "1,2,20,20\n",
        "fuzz.atlas");
    return atlas;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    pn::setLogToStderr(false);
    std::string_view text(reinterpret_cast<const char*>(data), size);
    // Half the inputs load with an atlas so that region lookups run too.
    auto skeleton =
        pn::skel::SkeletonData::loadJson(text, "fuzz.json", (size & 1) ? fixtureAtlas() : nullptr);
    if (!skeleton) return 0;
    pn::skel::Skeleton sk(skeleton);
    std::vector<pn::skel::DrawBatch> batches;
    int played = 0;
    for (const auto& anim : skeleton->animations()) {
        // Caps the work one input can cause at eight animations.
        if (++played > 8) break;
        // Odd turns loop, even ones do not: the first animation loops, the second plays once.
        sk.setAnimation(0, anim.name, played & 1);
        // No time at all, one ordinary frame, longer jumps, and a huge step.
        for (float dt : {0.0f, 0.016f, 0.3f, 1.7f, 1e6f}) {
            sk.update(dt);
            sk.buildBatches(batches, {1, 1, 1, 0.5f});
            (void)sk.bounds();
        }
    }
    for (const auto& slot : skeleton->slots()) {
        // The name is tried on each slot, whether or not the skeleton has such an attachment.
        sk.setAttachment(slot.name, "a");
        sk.clearAttachment(slot.name);
    }
    sk.buildBatches(batches);
    return 0;
}
