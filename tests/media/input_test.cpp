// The window's OS events as the engine sees them, and the window platform itself on SDL's dummy
// video driver.
#include <string>
#include <vector>

#include "engine/sdl/sdl_input.h"
#include "media_test_support.h"

namespace pn::test {
namespace {

// Writes what the engine is told as short words.
class Recorder : public PlatformEvents {
  public:
    void onInput(const InputEvent& e) override {
        if (e.kind == InputEvent::Kind::Touch) {
            const char* ph[] = {"began", "moved", "ended", "cancelled"};
            log.push_back(std::string(ph[int(e.phase)]) + " " + std::to_string(int(e.viewPixel.x)) + "," +
                          std::to_string(int(e.viewPixel.y)) + " #" + std::to_string(e.id));
        } else {
            log.push_back(std::string(e.kind == InputEvent::Kind::KeyPressed ? "press " : "release ") +
                          std::to_string(e.key));
        }
    }
    void onBackground() override { log.push_back("background"); }
    void onForeground() override { log.push_back("foreground"); }
    void onQuit() override { log.push_back("quit"); }
    void onResize(const Size& s) override {
        log.push_back("resize " + std::to_string(int(s.width)) + "," + std::to_string(int(s.height)));
    }
    std::vector<std::string> log;
};

SDL_Event button(Uint32 type, int x, int y, Uint8 which = SDL_BUTTON_LEFT) {
    SDL_Event e{};
    e.type = type;
    e.button.button = which;
    e.button.x = x;
    e.button.y = y;
    return e;
}
SDL_Event motion(int x, int y) {
    SDL_Event e{};
    e.type = SDL_MOUSEMOTION;
    e.motion.x = x;
    e.motion.y = y;
    return e;
}
SDL_Event key(Uint32 type, SDL_Keycode k, bool repeat = false) {
    SDL_Event e{};
    e.type = type;
    e.key.keysym.sym = k;
    e.key.repeat = repeat;
    return e;
}
SDL_Event window(Uint8 what) {
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = what;
    return e;
}

TEST(SdlInput, EventsBecomeTheEnginesInput) {
    struct Case {
        const char* name;
        std::vector<SDL_Event> events;
        std::vector<std::string> expected;
    };
    const Case cases[] = {
        {"a drag with the left button",
         {motion(5, 5), button(SDL_MOUSEBUTTONDOWN, 10, 20), motion(12, 24),
          button(SDL_MOUSEBUTTONUP, 14, 30), motion(40, 40)},
         {"began 20,40 #0", "moved 24,48 #0", "ended 28,60 #0"}},
        {"other buttons are not the finger",
         {button(SDL_MOUSEBUTTONDOWN, 1, 1, SDL_BUTTON_RIGHT), motion(2, 2),
          button(SDL_MOUSEBUTTONUP, 3, 3, SDL_BUTTON_RIGHT)},
         {}},
        {"one finger only",
         {button(SDL_MOUSEBUTTONDOWN, 1, 1), button(SDL_MOUSEBUTTONDOWN, 2, 2),
          button(SDL_MOUSEBUTTONUP, 3, 3), button(SDL_MOUSEBUTTONUP, 4, 4)},
         {"began 2,2 #0", "ended 6,6 #0"}},
        {"escape and backspace are the back key",
         {key(SDL_KEYDOWN, SDLK_ESCAPE), key(SDL_KEYDOWN, SDLK_ESCAPE, true), key(SDL_KEYUP, SDLK_ESCAPE),
          key(SDL_KEYDOWN, SDLK_BACKSPACE), key(SDL_KEYUP, SDLK_BACKSPACE), key(SDL_KEYUP, SDLK_a)},
         {"press 6", "release 6", "press 6", "release 6"}},
        {"minimising and losing focus go to the background once",
         {window(SDL_WINDOWEVENT_FOCUS_LOST), window(SDL_WINDOWEVENT_MINIMIZED),
          window(SDL_WINDOWEVENT_FOCUS_LOST), window(SDL_WINDOWEVENT_RESTORED),
          window(SDL_WINDOWEVENT_FOCUS_GAINED), window(SDL_WINDOWEVENT_FOCUS_GAINED)},
         {"background", "foreground"}},
        {"focus alone",
         {window(SDL_WINDOWEVENT_FOCUS_LOST), window(SDL_WINDOWEVENT_FOCUS_GAINED)},
         {"background", "foreground"}},
        {"gaining focus in the foreground changes nothing", {window(SDL_WINDOWEVENT_FOCUS_GAINED)}, {}},
        {"closing the window quits", {window(SDL_WINDOWEVENT_CLOSE)}, {"quit"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        SdlInput in;
        in.setScale(2, 2);  // a high-DPI screen: two pixels per window unit
        Recorder rec;
        for (const auto& e : c.events) in.handle(e, rec);
        EXPECT_EQ(rec.log, c.expected);
    }
}

TEST(SdlInput, TheWindowsOwnRequests) {
    SdlInput in;
    Recorder rec;
    EXPECT_EQ(in.handle(key(SDL_KEYDOWN, SDLK_F11), rec), SdlInput::Request::ToggleFullscreen);
    EXPECT_EQ(in.handle(key(SDL_KEYDOWN, SDLK_F11, true), rec), SdlInput::Request::None);
    EXPECT_EQ(in.handle(key(SDL_KEYUP, SDLK_F11), rec), SdlInput::Request::None);
    EXPECT_EQ(in.handle(window(SDL_WINDOWEVENT_SIZE_CHANGED), rec), SdlInput::Request::Resized);
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    EXPECT_EQ(in.handle(quit, rec), SdlInput::Request::Quit);
    EXPECT_EQ(rec.log, std::vector<std::string>{"quit"});
}

// A real window on SDL's dummy video driver: portrait, fitted to the (small) dummy screen, drawing,
// reading back the frame it showed, and turning pushed OS events into input.
TEST(SdlWindow, OpensFitsDrawsAndListens) {
    useDummyDrivers();
    if (std::string(std::getenv("SDL_VIDEODRIVER")) != "dummy")
        GTEST_SKIP() << "only on the dummy video driver";
    setLogToStderr(false);
    auto* d = Director::getInstance();
    d->reset();
    PlatformOptions o;
    std::string error;
    auto p = createPlatform(o, error);
    ASSERT_NE(p, nullptr) << error;
    EXPECT_FALSE(p->headless());
    Size f = p->frameSize();
    EXPECT_LE(f.height, 768) << "the dummy screen is 1024 x 768";
    EXPECT_NEAR(f.width / f.height, 640.0 / 1136.0, 0.01) << "the aspect is kept";

    d->setFrameSize(f);
    d->setRenderer(p->renderer());
    Scene* scene = Scene::create();
    scene->addChild(LayerColor::create(Color4B(0, 200, 0, 255)));
    d->runWithScene(scene);
    d->mainLoop(1.0f / 60);
    p->present();
    Image shown = p->renderer()->readPixels();
    EXPECT_EQ(shown.width, int(f.width));
    EXPECT_TRUE(colorNear(shown.pixel(shown.width / 2, shown.height / 2), Color4B(0, 200, 0, 255)));

    Recorder rec;
    SDL_Event down = button(SDL_MOUSEBUTTONDOWN, 10, 20);
    SDL_PushEvent(&down);
    SDL_Event up = key(SDL_KEYUP, SDLK_ESCAPE);
    SDL_PushEvent(&up);
    p->pollEvents(rec);
    EXPECT_EQ(rec.log, (std::vector<std::string>{"began 10,20 #0", "release 6"}));

    // A new window size goes out through the events, and the frame follows it.
    SDL_Window* w = nullptr;
    for (Uint32 id = 1; id < 1000 && !w; ++id) w = SDL_GetWindowFromID(id);
    ASSERT_NE(w, nullptr);
    SDL_SetWindowSize(w, 300, 500);
    rec.log.clear();
    p->pollEvents(rec);
    EXPECT_EQ(rec.log, std::vector<std::string>{"resize 300,500"});
    EXPECT_EQ(p->frameSize(), Size(300, 500));

    auto audio = p->makeAudio();
    EXPECT_NE(audio, nullptr);
    audio.reset();
    d->reset();
    d->setRenderer(nullptr);
    d->setFrameSize(Size(640, 1136));
    p.reset();
    setLogToStderr(true);
}

TEST(SdlHeadless, HasNoWindowAndNoSoundDevice) {
    PlatformOptions o;
    o.headless = true;
    o.width = 100;
    o.height = 200;
    std::string error;
    auto p = createPlatform(o, error);
    ASSERT_NE(p, nullptr) << error;
    EXPECT_TRUE(p->headless());
    EXPECT_EQ(p->frameSize(), Size(100, 200));
    EXPECT_NE(p->text(), nullptr);
    auto audio = p->makeAudio();
    EXPECT_NE(dynamic_cast<RecordingAudio*>(audio.get()), nullptr);
}

}  // namespace
}  // namespace pn::test
