// Scenes by the class name of their layer. The app hands over its scene table once at start-up
// (app/app.cpp), so the shell, the settings panel and the routes make scenes without depending on
// every scene's code, which depends on them.
#pragma once

#include <string>

namespace pn {
class Scene;
}

namespace scene_maker {

// Makes the scene whose layer has that class name, or null.
using Maker = pn::Scene* (*)(const std::string& className);

// The maker from now on.
void install(Maker maker);
// The scene, or null for a name the maker does not know (or before install).
pn::Scene* make(const std::string& className);

}  // namespace scene_maker
