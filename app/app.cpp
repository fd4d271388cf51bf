#include "app/app.h"

#include <memory>

#include "app/globals.h"
#include "app/routes.h"
#include "app/scene_table.h"
#include "bridge/desktop_host.h"
#include "engine/audio.h"
#include "engine/director.h"
#include "engine/driver.h"
#include "engine/host.h"
#include "engine/platform.h"
#include "engine/store.h"

namespace pn {

bool applicationDidFinishLaunching() {
    auto* d = Director::getInstance();
    Device_SIZE = d->getFrameSize();
    d->setDisplayStats(false);
    d->setAnimationInterval(1.0 / 60);
    d->setDesignResolutionSize(640, 1136, ResolutionPolicy::EXACT_FIT);

    // Fit factors: how much taller (or wider) the window is than 640 : 1136.
    float ratio = (Device_SIZE.height * 640.0f) / (Device_SIZE.width * 1136.0f);
    Max_ScaleX = ratio;
    if (ratio > 1) {
        Max_ScaleX = 1;
        Max_ScaleY = 1 / ratio;
    }
    Max_Gap_HEIGHT = 0;
    Max_Gap_WIDTH = 0;

    auto* store = UserDefault::getInstance();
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
    auto host = std::make_shared<DesktopHost>();
    HostCalls::instance().setProvider(host);
    registerGlobalsForDump();
    GameHooks hooks;
    hooks.version = "0.1.0";
    hooks.makePlatform = createPlatform;
    hooks.launch = [] { applicationDidFinishLaunching(); };
    hooks.background = applicationDidEnterBackground;
    hooks.foreground = applicationWillEnterForeground;
    hooks.createScene = [](const std::string& name) { return Routes::createSceneByName(name); };
    hooks.sceneNames = [] {
        std::vector<std::string> names;
        for (const auto& e : sceneTable()) names.push_back(e.name);
        return names;
    };
    // In a window build an online host shows its simulated advertisements.
    hooks.platformReady = [host](bool headless) {
        if (!headless) host->enableSimulatedAds();
    };
    hooks.hostSet = [host](const std::string& k, const std::string& v) { return host->set(k, v); };
    return runProgram(argc, argv, hooks);
}

}  // namespace pn
