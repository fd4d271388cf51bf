// Every scene class the game has, by the class name of its layer.
#pragma once

#include <string>
#include <vector>

namespace pn {
class Scene;
}

struct SceneEntry {
    const char* name;
    pn::Scene* (*create)();
};

const std::vector<SceneEntry>& sceneTable();

// The scene of the table whose layer has that class name, built with its createScene() (or, while
// its files have not arrived, the stand-in that waits for them, engine/late_assets.h); null if the
// table has none. What the app installs as the scene maker (app/scene_maker.h).
pn::Scene* sceneFromTable(const std::string& className);
