// Assets that arrive after the start. A browser page downloads the files each scene needs when the
// player heads there (or in the background); a scene whose files are not there yet is not built
// then: a black stand-in waits for them and then gives way to it. Where every file is at hand (the
// desktop, headless runs) nothing is ever waited for.
#pragma once

#include <functional>
#include <string>

namespace pn {

class Scene;

class LateAssets {
  public:
    // Whether the files of the scene named `scene` (the class name of its layer) are at hand; it
    // may start fetching them. Set by a platform whose files come late; unset, everything is there.
    static std::function<bool(const std::string& scene)>& readyCheck();
    static bool ready(const std::string& scene);
    // A black scene that, once `scene`'s files are at hand, replaces itself (without a transition)
    // with the scene make() builds then.
    static Scene* waitFor(const std::string& scene, std::function<Scene*()> make);
};

}  // namespace pn
