// The window's OS events as the engine sees them, and the window platform itself on SDL's dummy
// video driver.
#include <string>
#include <vector>

#include "engine/sdl/sdl_audio.h"
#include "engine/sdl/sdl_input.h"
#include "window_test_support.h"

namespace pn::test {
namespace {

// Writes what the engine is told as short words.
class Recorder : public PlatformEvents {
  public:
    void onInput(const InputEvent& e) override {
        if (e.kind == InputEvent::Kind::Touch) {
            // The phase indexes this array, so the words must stand in the order of the enum's
            // values.
            const char* ph[] = {"began", "moved", "ended", "cancelled"};
            // Positions are cut to whole pixels, so the cases use coordinates that come out whole
            // after scaling.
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

// Here which is the mouse button, while mouse fills the event's own which field, the device.
// SDL_TOUCH_MOUSEID there marks a mouse event that SDL made from a finger.
SDL_Event button(Uint32 type, int x, int y, Uint8 which = SDL_BUTTON_LEFT, Uint32 mouse = 0) {
    // The zeroed event keeps fields that a helper does not set from carrying random values into
    // the input code.
    SDL_Event e{};
    e.type = type;
    e.button.button = which;
    e.button.which = mouse;
    e.button.x = x;
    e.button.y = y;
    return e;
}
SDL_Event motion(int x, int y, Uint32 mouse = 0) {
    SDL_Event e{};
    e.type = SDL_MOUSEMOTION;
    e.motion.which = mouse;
    e.motion.x = x;
    e.motion.y = y;
    return e;
}
// A finger at a position normalised to the window, on touch device 7 unless said.
SDL_Event finger(Uint32 type, SDL_FingerID id, float x, float y, SDL_TouchID device = 7) {
    SDL_Event e{};
    e.type = type;
    // Device and finger id together tell one finger from another, since two devices may use the
    // same finger id.
    e.tfinger.touchId = device;
    e.tfinger.fingerId = id;
    e.tfinger.x = x;
    e.tfinger.y = y;
    return e;
}
SDL_Event key(Uint32 type, SDL_Keycode k, bool repeat = false) {
    SDL_Event e{};
    e.type = type;
    e.key.keysym.sym = k;
    // SDL sets this on the key-downs it repeats while a key is held; the input code must drop
    // those.
    e.key.repeat = repeat;
    return e;
}
SDL_Event quit() {
    SDL_Event e{};
    e.type = SDL_QUIT;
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
    // Positions double on the way in: a press at 10,20 is logged as 20,40. In the one-finger case
    // the second press and the second release are dropped, so the touch ends at the first release,
    // 3,3 doubled to 6,6. Key 6 is the back key, and closing the window sends only its release.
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
        {"closing the window asks, as the back key does", {window(SDL_WINDOWEVENT_CLOSE)}, {"release 6"}},
        {"only a quit request (a signal) quits", {quit()}, {"quit"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh input for each case, so that a finger left down or a background state cannot
        // leak into the next.
        SdlInput in;
        // The window is 320 x 568 units at two pixels a unit, which makes 640 x 1136 pixels. The
        // frame fills all of it, so there are no bars here.
        in.setView(SdlInput::View{320, 568, 2, 2, {0, 0, 640, 1136}});  // high DPI: two pixels a unit
        Recorder rec;
        for (const auto& e : c.events) in.handle(e, rec);
        EXPECT_EQ(rec.log, c.expected);
    }
}

// Fingers and the mouse in a letterboxed window: 400 x 400 units with the frame in the middle
// 200 units (pixels at 1:1), bars left and right.
TEST(SdlInput, FingersAndTheMouseThroughTheLetterbox) {
    constexpr Uint32 fromTouch = SDL_TOUCH_MOUSEID;
    struct Case {
        const char* name;
        std::vector<SDL_Event> events;
        std::vector<std::string> expected;
    };
    // A finger at 0.5, 0.25 is at 200,100 in the window, and taking off the 100-pixel left bar
    // gives 100,100. Where a touch starts decides its fate: begun in a bar it stays ignored even
    // when it moves into the frame, begun in the frame it is held to the edge. So 380,100 becomes
    // 200,100, and 20,420 becomes 0,400.
    const Case cases[] = {
        {"a finger is a touch in frame pixels",
         {finger(SDL_FINGERDOWN, 31, 0.5f, 0.25f), finger(SDL_FINGERMOTION, 31, 0.55f, 0.3f),
          finger(SDL_FINGERUP, 31, 0.6f, 0.5f)},
         {"began 100,100 #0", "moved 120,120 #0", "ended 140,200 #0"}},
        {"each finger its own id, the lowest free one",
         {finger(SDL_FINGERDOWN, 31, 0.3f, 0.1f), finger(SDL_FINGERDOWN, 32, 0.4f, 0.1f),
          finger(SDL_FINGERUP, 31, 0.3f, 0.1f), finger(SDL_FINGERDOWN, 33, 0.5f, 0.1f),
          finger(SDL_FINGERMOTION, 32, 0.4f, 0.2f), finger(SDL_FINGERUP, 32, 0.4f, 0.2f),
          finger(SDL_FINGERUP, 33, 0.5f, 0.1f)},
         {"began 20,40 #0", "began 60,40 #1", "ended 20,40 #0", "began 100,40 #0", "moved 60,80 #1",
          "ended 60,80 #1", "ended 100,40 #0"}},
        {"the same finger id on two devices is two fingers",
         {finger(SDL_FINGERDOWN, 1, 0.3f, 0.1f, 7), finger(SDL_FINGERDOWN, 1, 0.4f, 0.1f, 8),
          finger(SDL_FINGERUP, 1, 0.4f, 0.1f, 8)},
         {"began 20,40 #0", "began 60,40 #1", "ended 60,40 #1"}},
        {"mouse events made up from a finger do not count twice",
         {finger(SDL_FINGERDOWN, 31, 0.5f, 0.5f),
          button(SDL_MOUSEBUTTONDOWN, 200, 200, SDL_BUTTON_LEFT, fromTouch),
          finger(SDL_FINGERMOTION, 31, 0.5f, 0.6f), motion(200, 240, fromTouch),
          finger(SDL_FINGERUP, 31, 0.5f, 0.6f),
          button(SDL_MOUSEBUTTONUP, 200, 240, SDL_BUTTON_LEFT, fromTouch)},
         {"began 100,200 #0", "moved 100,240 #0", "ended 100,240 #0"}},
        {"finger events made up from the mouse do not count twice",
         {button(SDL_MOUSEBUTTONDOWN, 150, 100), finger(SDL_FINGERDOWN, 0, 0.375f, 0.25f, SDL_MOUSE_TOUCHID),
          finger(SDL_FINGERUP, 0, 0.375f, 0.25f, SDL_MOUSE_TOUCHID), button(SDL_MOUSEBUTTONUP, 150, 100)},
         {"began 50,100 #0", "ended 50,100 #0"}},
        {"the mouse and a finger at once",
         {button(SDL_MOUSEBUTTONDOWN, 150, 100), finger(SDL_FINGERDOWN, 31, 0.5f, 0.5f),
          button(SDL_MOUSEBUTTONUP, 150, 100), finger(SDL_FINGERUP, 31, 0.5f, 0.5f)},
         {"began 50,100 #0", "began 100,200 #1", "ended 50,100 #0", "ended 100,200 #1"}},
        {"a press in a bar starts nothing, nor do its moves and release",
         {button(SDL_MOUSEBUTTONDOWN, 50, 100), motion(150, 100), button(SDL_MOUSEBUTTONUP, 150, 100),
          finger(SDL_FINGERDOWN, 31, 0.9f, 0.5f), finger(SDL_FINGERMOTION, 31, 0.5f, 0.5f),
          finger(SDL_FINGERUP, 31, 0.5f, 0.5f)},
         {}},
        {"a drag into a bar stays on the frame's edge",
         {button(SDL_MOUSEBUTTONDOWN, 150, 100), motion(380, 100), motion(150, -30),
          button(SDL_MOUSEBUTTONUP, 20, 420), finger(SDL_FINGERDOWN, 31, 0.5f, 0.5f),
          finger(SDL_FINGERUP, 31, 0.99f, 0.5f)},
         {"began 50,100 #0", "moved 200,100 #0", "moved 50,0 #0", "ended 0,400 #0", "began 100,200 #0",
          "ended 200,200 #0"}},
        {"losing focus ends the touches that are down",
         {button(SDL_MOUSEBUTTONDOWN, 150, 100), finger(SDL_FINGERDOWN, 31, 0.5f, 0.5f),
          finger(SDL_FINGERMOTION, 31, 0.5f, 0.6f), window(SDL_WINDOWEVENT_FOCUS_LOST),
          finger(SDL_FINGERUP, 31, 0.5f, 0.6f), button(SDL_MOUSEBUTTONUP, 150, 100)},
         {"began 50,100 #0", "began 100,200 #1", "moved 100,240 #1", "ended 50,100 #0", "ended 100,240 #1",
          "background"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        SdlInput in;
        // The frame starts at x 100 and is 200 wide, so window x from 100 to 300 is the game and
        // the rest is bars.
        in.setView(SdlInput::View{400, 400, 1, 1, {100, 0, 200, 400}});
        Recorder rec;
        for (const auto& e : c.events) in.handle(e, rec);
        EXPECT_EQ(rec.log, c.expected);
    }
}

TEST(SdlInput, SixteenTouchesAtMost) {
    SdlInput in;
    in.setView(SdlInput::View{400, 400, 1, 1, {0, 0, 400, 400}});
    Recorder rec;
    // Fingers 100 to 115 take touches 0 to 15. Finger 116 finds none free and is dropped without a
    // word in the log, so the last entry is still touch 15.
    for (int i = 0; i < 17; ++i) in.handle(finger(SDL_FINGERDOWN, 100 + i, 0.5f, 0.5f), rec);
    EXPECT_EQ(in.touchesDown(), SdlInput::kMaxTouches);
    EXPECT_EQ(rec.log.back(), "began 200,200 #15");
    // Lifting a finger that never got a touch must not free one that belongs to another finger.
    in.handle(finger(SDL_FINGERUP, 116, 0.5f, 0.5f), rec);  // the one that found no touch
    EXPECT_EQ(in.touchesDown(), SdlInput::kMaxTouches);
    // Finger 103 held touch 3, so lifting it makes 3 the lowest free id, and the next finger takes
    // it.
    in.handle(finger(SDL_FINGERUP, 103, 0.5f, 0.5f), rec);
    in.handle(finger(SDL_FINGERDOWN, 200, 0.25f, 0.5f), rec);
    EXPECT_EQ(rec.log.back(), "began 100,200 #3");
}

TEST(SdlInput, TheWindowsOwnRequests) {
    // No view is set, because none of the events below carries a position.
    SdlInput in;
    Recorder rec;
    EXPECT_EQ(in.handle(key(SDL_KEYDOWN, SDLK_F11), rec), SdlInput::Request::ToggleFullscreen);
    // A repeat must ask for nothing, or holding F11 down would switch the window back and forth.
    EXPECT_EQ(in.handle(key(SDL_KEYDOWN, SDLK_F11, true), rec), SdlInput::Request::None);
    EXPECT_EQ(in.handle(key(SDL_KEYUP, SDLK_F11), rec), SdlInput::Request::None);
    EXPECT_EQ(in.handle(window(SDL_WINDOWEVENT_SIZE_CHANGED), rec), SdlInput::Request::Resized);
    EXPECT_EQ(in.handle(window(SDL_WINDOWEVENT_MOVED), rec), SdlInput::Request::Moved);
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    // A quit goes both ways, as the returned request and as a call to the engine. The requests
    // before it leave nothing in the recorder, as the next check shows.
    EXPECT_EQ(in.handle(quit, rec), SdlInput::Request::Quit);
    EXPECT_EQ(rec.log, std::vector<std::string>{"quit"});
}

// A real window on SDL's dummy video driver: portrait, fitted to the (small) dummy screen, drawing,
// reading back the frame it showed, and turning pushed OS events into input.
TEST(SdlWindow, OpensFitsDrawsAndListens) {
    useDummyDrivers();
    // Building the string needs the variable to be set, so the driver call comes first. The sizes
    // checked below hold only for the dummy driver's screen.
    if (std::string(std::getenv("SDL_VIDEODRIVER")) != "dummy")
        GTEST_SKIP() << "only on the dummy video driver";
    setLogToStderr(false);
    // Declared before the platform, so it is still there when the window closes.
    ConfigHome config;  // where the window remembers its size
    auto* d = Director::getInstance();
    d->reset();
    PlatformOptions o;
    std::string error;
    auto p = createPlatform(o, error);
    ASSERT_NE(p, nullptr) << error;
    EXPECT_FALSE(p->headless());
    Size f = p->frameSize();
    EXPECT_LE(f.height, 768) << "the dummy screen is 1024 x 768";
    // The frame is a whole number of pixels, so the ratio can only come close to 640 : 1136.
    EXPECT_NEAR(f.width / f.height, 640.0 / 1136.0, 0.01) << "the aspect is kept";

    d->setFrameSize(f);
    d->setRenderer(p->renderer());
    Scene* scene = Scene::create();
    scene->addChild(LayerColor::create(Color4B(0, 200, 0, 255)));
    d->runWithScene(scene);
    // One pass of the loop draws the scene and present shows it; only then can the pixels be read
    // back as the shown frame.
    d->mainLoop(1.0f / 60);
    p->present();
    Image shown = p->renderer()->readPixels();
    EXPECT_EQ(shown.width, int(f.width));
    EXPECT_TRUE(colorNear(shown.pixel(shown.width / 2, shown.height / 2), Color4B(0, 200, 0, 255)));

    Recorder rec;
    SDL_Event down = button(SDL_MOUSEBUTTONDOWN, 10, 20);
    // SDL copies the event into its queue, so a local variable is enough.
    SDL_PushEvent(&down);
    SDL_Event up = key(SDL_KEYUP, SDLK_ESCAPE);
    SDL_PushEvent(&up);
    p->pollEvents(rec);
    // The window has the game's own shape and one pixel a unit, so 10,20 arrives unchanged. The
    // key's release is passed on though no press came before it.
    EXPECT_EQ(rec.log, (std::vector<std::string>{"began 10,20 #0", "release 6"}));

    // A new window size goes out through the events, and the frame follows it: the largest
    // rectangle of the game's aspect inside the window (282 x 500 in 300 x 500).
    SDL_Window* w = nullptr;
    // The platform is not asked for its SDL window; trying ids from 1 upwards finds it.
    for (Uint32 id = 1; id < 1000 && !w; ++id) w = SDL_GetWindowFromID(id);
    ASSERT_NE(w, nullptr);
    SDL_SetWindowSize(w, 300, 500);
    rec.log.clear();
    p->pollEvents(rec);
    // 500 x 640 / 1136 is 281.7, rounded to 282, which leaves narrow bars in a window 300 wide.
    EXPECT_EQ(rec.log, std::vector<std::string>{"resize 282,500"});
    EXPECT_EQ(p->frameSize(), Size(282, 500));

    auto audio = p->makeAudio();
    EXPECT_NE(audio, nullptr);
    // The audio goes before the platform that made it.
    audio.reset();
    // The director still holds the scene and the platform's renderer. Both have to be let go, and
    // the usual frame size put back, before the platform is destroyed, or later tests would draw
    // through a dead renderer.
    d->reset();
    d->setRenderer(nullptr);
    d->setFrameSize(Size(640, 1136));
    p.reset();
    setLogToStderr(true);
}

// Fingers pushed as SDL events through the window reach the dispatcher as touches in design points.
TEST_F(SdlWindowTest, FingersReachTheDispatcherThroughTheLetterbox) {
    // The remembered size has to be in place before the window opens, as it is read then.
    config.write(R"({"x": 50, "y": 40, "width": 600, "height": 600, "fullscreen": false})");
    auto p = open();
    ASSERT_NE(p, nullptr);
    // 600 x 600 keeps the frame's 640 : 1136 with bars left and right.
    ASSERT_EQ(p->frameSize(), Size(338, 600));
    // The bars share the 262 pixels left over, so the frame begins at x 131.
    const float left = (600 - 338) / 2;
    auto* d = Director::getInstance();
    d->setFrameSize(p->frameSize());
    d->setRenderer(p->renderer());
    Scene* scene = Scene::create();
    Node* layer = Node::create();
    scene->addChild(layer);
    d->runWithScene(scene);
    std::vector<std::string> lists;
    // Makes one listener callback for each phase. It adds one string per call, so the list shows
    // which touches arrived together as well as where.
    auto record = [&](const char* phase) {
        return [&lists, phase](const std::vector<Touch*>& touches, Event*) {
            std::string s = phase;
            // Going from design points to window fractions and back loses a little, so the
            // positions are rounded before they are compared.
            for (Touch* t : touches)
                s += " " + std::to_string(t->getID()) + "@" +
                     std::to_string(int(std::lround(t->getLocation().x))) + "," +
                     std::to_string(int(std::lround(t->getLocation().y)));
            lists.push_back(s);
        };
    };
    auto* all = EventListenerTouchAllAtOnce::create();
    all->onTouchesBegan = record("began");
    all->onTouchesMoved = record("moved");
    all->onTouchesEnded = record("ended");
    d->getEventDispatcher()->addEventListenerWithSceneGraphPriority(all, layer);

    // A finger at a design point, normalised to the 600 x 600 window.
    auto push = [&](Uint32 type, SDL_FingerID id, float x, float y) {
        // Design y counts from the bottom and SDL's from the top, hence the flip; the frame is as
        // high as the window, so the pixel height cancels out. For 320,568 this gives (131 + 169)
        // / 600 = 0.5 and 568 / 1136 = 0.5.
        SDL_Event e = finger(type, id, (left + x * 338 / 640) / 600, (1136 - y) / 1136);
        SDL_PushEvent(&e);
    };
    auto mouseFromTouch = [](Uint32 type, int x, int y) {
        SDL_Event e = button(type, x, y, SDL_BUTTON_LEFT, SDL_TOUCH_MOUSEID);
        SDL_PushEvent(&e);
    };
    ToDirector sink;
    auto frame = [&] {  // as the window loop runs
        // Polling comes first, so the events pushed before a frame reach the listeners in that
        // same frame.
        p->pollEvents(sink);
        d->mainLoop(1.0f / 60);
        p->present();
    };
    // Run before the first push, so events from opening the window cannot mix with the fingers
    // below.
    frame();  // whatever the window said when it opened

    push(SDL_FINGERDOWN, 500, 320, 568);
    mouseFromTouch(SDL_MOUSEBUTTONDOWN, 300, 300);
    push(SDL_FINGERDOWN, 501, 160, 284);
    // Design x -100 falls on window pixel 78, left of the frame's edge at 131. The finger gets no
    // touch, and its later move into the frame is ignored as well.
    push(SDL_FINGERDOWN, 502, -100, 568);  // in the left bar
    frame();
    push(SDL_FINGERMOTION, 500, 330, 600);
    push(SDL_FINGERMOTION, 501, 170, 300);
    push(SDL_FINGERMOTION, 502, 170, 300);
    frame();
    push(SDL_FINGERUP, 501, 170, 300);
    frame();
    // Design x 900 would lie beyond the window's right edge. The touch began in the frame, so it
    // goes on, held at the frame's edge, 640.
    push(SDL_FINGERMOTION, 500, 900, 600);  // slides off into the right bar
    frame();
    push(SDL_FINGERUP, 500, 900, 600);
    mouseFromTouch(SDL_MOUSEBUTTONUP, 590, 300);
    frame();
    // Touches that change in the same frame come in one call, so the two presses make one entry.
    // The mouse copies add none, and the two releases, in different frames, make one entry each.
    EXPECT_EQ(lists, (std::vector<std::string>{"began 0@320,568 1@160,284", "moved 0@330,600 1@170,300",
                                               "ended 1@170,300", "moved 0@640,600", "ended 0@640,600"}));
    p.reset();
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
    // Sounds are decoded as in a window (the same work), on SDL's dummy driver, and never played.
    auto audio = p->makeAudio();
    // The cast shows that headless mode uses the real SDL audio class, only silent, and not some
    // empty replacement.
    auto* sdl = dynamic_cast<SdlAudio*>(audio.get());
    ASSERT_NE(sdl, nullptr);
    EXPECT_TRUE(sdl->silent());
    // SDL has a current audio driver only once audio is initialised, so this is asked after
    // makeAudio.
    EXPECT_STREQ(SDL_GetCurrentAudioDriver(), "dummy");
}

}  // namespace
}  // namespace pn::test
