// Every scene class the game has, by the class name of its layer.
#pragma once

#include <vector>

namespace pn {
class Scene;
}

struct SceneEntry {
    const char* name;
    pn::Scene* (*create)();
};

const std::vector<SceneEntry>& sceneTable();
