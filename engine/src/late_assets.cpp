/*
 * Shows an empty scene until the files of the real one are ready: the scheduled callback polls
 * ready, then builds the real scene through make and swaps it in.
 */
#include "engine/late_assets.h"

#include "engine/director.h"
#include "engine/log.h"
#include "engine/node.h"

namespace pn {

std::function<bool(const std::string&)>& LateAssets::readyCheck() {
    static std::function<bool(const std::string&)> check;
    return check;
}

bool LateAssets::ready(const std::string& scene) {
    // An unset check counts as ready.
    return !readyCheck() || readyCheck()(scene);
}

Scene* LateAssets::waitFor(const std::string& scene, std::function<Scene*()> make) {
    log("assets: waiting for the files of %s", scene.c_str());
    Scene* s = Scene::create();
    Layer* layer = Layer::create();
    s->addChild(layer);
    layer->schedule(
        [scene, make, asked = false](float) mutable {
            if (asked || !ready(scene)) return;
            asked = true;  // once: the stand-in goes with the replacement
            // If make gives null the empty scene stays up, since asked is already set.
            if (Scene* next = make()) Director::getInstance()->replaceScene(next);
        },
        0, "late-assets");
    return s;
}

}  // namespace pn
