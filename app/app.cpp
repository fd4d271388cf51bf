/*
 * Connects the game to the engine and starts it. runGame fills a GameHooks record with texts,
 * sizes and callbacks, hands it to runProgram and returns what that returns. The launch hook leads
 * to applicationDidFinishLaunching, which sets up the display and the fit factors, stores the
 * first-run settings and runs the loading screen. The scene maker and the host provider are
 * installed before runProgram, because the launch already makes a scene by name.
 */
#include "app/app.h"

#include <memory>

#include "app/fonts.h"
#include "app/globals.h"
#include "app/routes.h"
#include "app/scene_maker.h"
#include "app/scene_table.h"
#include "bridge/desktop_host.h"
#include "bridge/web_host.h"
#include "engine/audio.h"
#include "engine/director.h"
#include "engine/driver.h"
#include "engine/host.h"
#include "engine/platform.h"
#include "engine/store.h"
#include "screens/setting_panel.h"

#ifndef PN_VERSION
// Used when the build defines no version of its own.
#define PN_VERSION "0"
#endif

namespace pn {

namespace {
const Size kDesignSize{640, 1136};

const char* kAbout =
    "PebbleNest, a baby-care game for children from two to six. It opens its window (or the whole\n"
    "screen) and plays with the mouse or a finger. With --headless the same game runs with no window\n"
    "and no sound on a simulated clock, driven by a script (see pebblenest(6)).\n";

const char* kNotes =
    "For parents:\n"
    "  Leaving: Escape, Backspace or the window's close button opens the exit dialog; the green tick\n"
    "  on the title screen ends the game. In kiosk mode the tick first shows a padlock in a ring:\n"
    "  press and hold the padlock for three seconds, until the ring is full. The padlock in the\n"
    "  settings (behind the same ring) turns kiosk mode on or off for good.\n"
    "  Files: settings in $XDG_DATA_HOME/pebblenest/settings.json (~/.local/share/pebblenest/),\n"
    "  the window's size and place in $XDG_CONFIG_HOME/pebblenest/window.json (~/.config/pebblenest/),\n"
    "  saved pictures in the desktop's pictures folder (xdg-user-dir PICTURES).\n"
    "  In the window: F11 switches full screen (not in kiosk mode).\n"
    "Exit status: 0 done, 1 internal failure or no assets found, 2 bad arguments or script.\n";
}  // namespace

bool applicationDidFinishLaunching() {
    auto* d = Director::getInstance();
    Device_SIZE = d->getFrameSize();
    d->setDisplayStats(false);
    d->setAnimationInterval(1.0 / 60);
    // EXACT_FIT stretches each axis separately to fill the window, so scenes keep to 640 by 1136
    // coordinates at any window shape; the fit factors below measure that distortion.
    d->setDesignResolutionSize(kDesignSize.width, kDesignSize.height, ResolutionPolicy::EXACT_FIT);

    // Fit factors: how much taller (or wider) the window is than 640 : 1136.
    float ratio = (Device_SIZE.height * 640.0f) / (Device_SIZE.width * 1136.0f);
    // A 768 x 1024 window gives 655360 / 872448, about 0.75: Max_ScaleX becomes 0.75 and
    // Max_ScaleY is not written. A 640 x 1420 window gives 1.25: Max_ScaleX is 1 and Max_ScaleY 1
    // / 1.25 = 0.8. Neither value written here exceeds 1.
    Max_ScaleX = ratio;
    if (ratio > 1) {
        Max_ScaleX = 1;
        Max_ScaleY = 1 / ratio;
    }
    Max_Gap_HEIGHT = 0;
    Max_Gap_WIDTH = 0;

    auto* store = UserDefault::getInstance();
    // The flag reads false until it has been stored, so sound and music are switched on at the
    // first launch only and a later choice in the settings is kept.
    if (!store->getBoolForKey(kFirstTime)) {
        store->setBoolForKey(kFirstTime, true);
        store->flush();
        store->setBoolForKey(kSoundOn, true);
        store->flush();
        store->setBoolForKey(kMusicOn, true);
        store->flush();
    }

    auto* audio = SimpleAudioEngine::getInstance();
    audio->preloadEffect("ovan_running.mp3");
    audio->preloadEffect("blendr_running.wav");
    if (audio->isBackgroundMusicPlaying()) audio->setBackgroundMusicVolume(0.3f);

    Scene* first = Routes::createSceneByName("LoadingScreen");
    // An empty scene is run when the loading screen cannot be made, so the director still has a
    // scene.
    d->runWithScene(first ? first : Scene::create());
    return true;
}

void applicationDidEnterBackground() {
    Director::getInstance()->stopAnimation();
}
void applicationWillEnterForeground() {
    Director::getInstance()->startAnimation();
}

int runGame(int argc, char** argv) {
    // Has to come before the launch hook runs: until a maker is installed, each name makes a null
    // scene.
    scene_maker::install(&sceneFromTable);
    // Shared because the platformReady and hostSet hooks keep copies of the pointer, so this host
    // lives on even when another provider replaces it.
    auto host = std::make_shared<DesktopHost>();
    HostCalls::instance().setProvider(host);
    registerGlobalsForDump();
    GameHooks hooks;
    hooks.version = PN_VERSION;
    hooks.programName = "pebblenest";
    hooks.windowTitle = "PebbleNest";
    hooks.appId = "org.pebblenest.PebbleNest";  // the desktop entry's name (dist/linux)
    hooks.iconAsset = "AppIcon_128.png";
    hooks.about = kAbout;
    hooks.notes = kNotes;
    hooks.assetMarker = "baby.json";  // the baby's skeleton: every build of the assets has it
    hooks.designSize = kDesignSize;
    hooks.fonts = gameFonts();
    hooks.makePlatform = createPlatform;
    hooks.kioskSetting = [] { return UserDefault::getInstance()->getBoolForKey(kKiosk); };
    // The wrapper drops the bool result.
    hooks.launch = [] { applicationDidFinishLaunching(); };
    hooks.background = applicationDidEnterBackground;
    hooks.foreground = applicationWillEnterForeground;
    hooks.createScene = [](const std::string& name) { return Routes::createSceneByName(name); };
    hooks.sceneNames = [] {
        std::vector<std::string> names;
        for (const auto& e : sceneTable()) names.push_back(e.name);
        return names;
    };
    hooks.platformReady = [host](bool headless) {
        if (headless) return;  // scripted runs answer as the desktop host does, in every build
#ifdef __EMSCRIPTEN__
        HostCalls::instance().setProvider(std::make_shared<WebHost>());  // a page: no ads, offline
#else
        host->enableSimulatedAds();  // in a window an online host shows its simulated advertisements
#endif
    };
    hooks.hostSet = [host](const std::string& k, const std::string& v) { return host->set(k, v); };
    return runProgram(argc, argv, hooks);
}

}  // namespace pn
