// Mini-games still played by stand-ins (see activities/standins.h).
#include "activities/standins.h"

#include "app/globals.h"

std::vector<SceneEntry>& miniGameStandins() {
    static std::vector<SceneEntry> list;
    return list;
}

// Class, activity number, mini-game number, panel global. A finished mini-game deletes its line
// and takes its place in the scene table.
