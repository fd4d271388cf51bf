#include "app/app.h"

#include <memory>

#include "bridge/desktop_host.h"
#include "engine/director.h"
#include "engine/driver.h"
#include "engine/host.h"
#include "engine/platform.h"

namespace pn {

bool applicationDidFinishLaunching() {
    auto* d = Director::getInstance();
    d->setDisplayStats(false);
    d->setAnimationInterval(1.0 / 60);
    d->setDesignResolutionSize(640, 1136, ResolutionPolicy::EXACT_FIT);
    d->runWithScene(Scene::create());
    return true;
}

void applicationDidEnterBackground() { Director::getInstance()->stopAnimation(); }
void applicationWillEnterForeground() { Director::getInstance()->startAnimation(); }

int runGame(int argc, char** argv) {
    auto host = std::make_shared<DesktopHost>();
    HostCalls::instance().setProvider(host);
    GameHooks hooks;
    hooks.version = "0.1.0";
    hooks.makePlatform = createPlatform;
    hooks.launch = [] { applicationDidFinishLaunching(); };
    hooks.background = applicationDidEnterBackground;
    hooks.foreground = applicationWillEnterForeground;
    hooks.createScene = [](const std::string&) -> Scene* { return nullptr; };
    hooks.hostSet = [host](const std::string& k, const std::string& v) { return host->set(k, v); };
    return runProgram(argc, argv, hooks);
}

}  // namespace pn
