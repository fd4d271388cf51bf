#include "app/scene_table.h"

const std::vector<SceneEntry>& sceneTable() {
    static const std::vector<SceneEntry> table = {};
    return table;
}
