// Which scene follows which. The screens call these by name; the tables live here once.
#pragma once

#include <string>

namespace pn {
class Scene;
}

namespace Routes {

// A scene by the class name of its layer, built with its createScene() (the app's scene maker,
// app/scene_maker.h); null if unknown.
pn::Scene* createSceneByName(const std::string& name);
// The level table (level buttons 1..8), the next-activity table (by activity number) and the
// mini-games (1..3). Null outside the tables.
pn::Scene* levelScene(int button);
pn::Scene* nextActivityScene(int activity);
pn::Scene* miniGameScene(int number);
const char* levelSceneName(int button);
const char* nextActivityName(int activity);
const char* miniGameName(int number);

// Route A: leaving the level screen with SEL_LVL set.
void LevelLoad();
// Route B: the loading screen's exit, decided on the globals as they are now.
void LoadingExit();
// Route C: the settings panel's next button after an activity.
void NextButton();
// Route D: the exit dialog's yes button.
void ExitYes();
// Whether route D ends the program now (the main screen's dialog).
bool ExitYesEndsProgram();
// Route E: a card of the mini-game selection.
void MiniGameCard(int number);

}  // namespace Routes
