// The game window on SDL's dummy video driver, for the media tests: a scratch configuration
// directory (where the window remembers its size) and a fixture that opens windows.
#pragma once

#include <cstdlib>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>

#include "media_test_support.h"

namespace pn::test {

// Points XDG_CONFIG_HOME at a scratch directory for the test's life.
class ConfigHome {
  public:
    ConfigHome() : dir_("config") {
        const char* old = std::getenv("XDG_CONFIG_HOME");
        had_ = old != nullptr;
        if (had_) old_ = old;
        setenv("XDG_CONFIG_HOME", dir_.str().c_str(), 1);
    }
    ~ConfigHome() {
        if (had_)
            setenv("XDG_CONFIG_HOME", old_.c_str(), 1);
        else
            unsetenv("XDG_CONFIG_HOME");
    }
    std::string stateFile() const { return dir_.file("pebblenest/window.json"); }
    void write(const std::string& text) const {
        std::filesystem::create_directories(dir_.file("pebblenest"));
        std::ofstream(stateFile()) << text;
    }
    nlohmann::json read() const {
        std::string text;
        Files::readFile(stateFile(), text);
        return nlohmann::json::parse(text, nullptr, false);
    }

  private:
    ScratchDir dir_;
    bool had_ = false;
    std::string old_;
};

// The one window the platform opened (SDL numbers windows from 1 in each process).
inline SDL_Window* theWindow() {
    for (Uint32 id = 1; id < 1000; ++id)
        if (SDL_Window* w = SDL_GetWindowFromID(id)) return w;
    return nullptr;
}

// Hands the window's input to the director, as the driver does.
class ToDirector : public PlatformEvents {
  public:
    void onInput(const InputEvent& e) override { Director::getInstance()->queueInput(e); }
    void onBackground() override {}
    void onForeground() override {}
    void onQuit() override {}
};

class SdlWindowTest : public ::testing::Test {
  public:
    void SetUp() override {
        useDummyDrivers();
        if (std::string(std::getenv("SDL_VIDEODRIVER")) != "dummy")
            GTEST_SKIP() << "only on the dummy video driver";
        setLogToStderr(false);
        Director::getInstance()->reset();
        Director::getInstance()->setDesignResolutionSize(640, 1136);
    }
    void TearDown() override {
        auto* d = Director::getInstance();
        d->reset();
        d->setRenderer(nullptr);
        d->setFrameSize(Size(640, 1136));
        setLogToStderr(true);
    }
    std::unique_ptr<Platform> open(int fullscreen = -1, bool kiosk = false) {
        PlatformOptions o;
        o.windowStateFile = config.stateFile();
        o.fullscreen = fullscreen;
        o.kiosk = kiosk;
        std::string error;
        auto p = createPlatform(o, error);
        EXPECT_NE(p, nullptr) << error;
        return p;
    }

    ConfigHome config;
};

}  // namespace pn::test
