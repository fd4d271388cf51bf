// The game window on SDL's dummy video driver: its size, position and full-screen state remembered
// between runs; the remembered state's file, how it is fitted to the displays, and the letterbox.
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "engine/driver.h"
#include "engine/sdl/sdl_window.h"
#include "engine/trace.h"
#include "tests/driver_harness.h"
#include "window_test_support.h"

namespace pn::test {
namespace {

// F11 pressed, and the window's events handled.
void pressF11(Platform& p) {
    // The braces zero the rest of the event, so it carries no modifier and no repeat count.
    // SDL_PushEvent copies it into SDL's queue, and nothing reacts until pollEvents takes it out
    // again.
    SDL_Event f11{};
    f11.type = SDL_KEYDOWN;
    f11.key.keysym.sym = SDLK_F11;
    SDL_PushEvent(&f11);
    ToDirector sink;
    p.pollEvents(sink);
}

// Three runs share one state file: the first writes it, the second starts from it and goes full
// screen, the third must come up full screen from the file alone, as open() without arguments asks
// for neither mode.
TEST_F(SdlWindowTest, RemembersItsSizePositionAndFullScreen) {
    auto p = open();
    ASSERT_NE(p, nullptr);
    SDL_Window* w = theWindow();
    ASSERT_NE(w, nullptr);
    int ww = 0, wh = 0;
    SDL_GetWindowSize(w, &ww, &wh);
    EXPECT_EQ(wh, 720) << "the first run fits the portrait window on the 1024 x 768 dummy screen";
    // Only the agreement between window and function is checked here; LetterboxAndMinimum pins the
    // numbers themselves.
    SDL_Point minimum = minimumWindowSize(640, 1136);
    SDL_GetWindowMinimumSize(w, &ww, &wh);
    EXPECT_EQ(ww, minimum.x);
    EXPECT_EQ(wh, minimum.y);
    SDL_SetWindowSize(w, 500, 700);
    SDL_SetWindowPosition(w, 30, 40);
    // The platform has to be gone before the file is read: the expected state is the one the
    // window had when it closed.
    p.reset();
    auto saved = config.read();
    EXPECT_EQ(saved, nlohmann::json::parse(R"({"x":30,"y":40,"width":500,"height":700,"fullscreen":false})"));

    p = open();
    // The old pointer died with the first platform, so the new window has to be looked up again.
    w = theWindow();
    int x = 0, y = 0;
    SDL_GetWindowPosition(w, &x, &y);
    SDL_GetWindowSize(w, &ww, &wh);
    EXPECT_EQ(std::vector<int>({x, y, ww, wh}), std::vector<int>({30, 40, 500, 700}));
    // The frame is the largest 640:1136 box in the 500 x 700 window. The height binds: 700 * 640 /
    // 1136 = 394.4, so 394 wide.
    EXPECT_EQ(p->frameSize(), Size(394, 700));

    // F11: full screen; the size to come back to stays the window's.
    pressF11(*p);
    EXPECT_TRUE(SDL_GetWindowFlags(w) & SDL_WINDOW_FULLSCREEN);
    ToDirector sink;
    // The switch to full screen can queue window events of its own. Handling them before the close
    // shows that they do not replace the remembered 500 x 700.
    p->pollEvents(sink);
    p.reset();
    EXPECT_EQ(config.read(),
              nlohmann::json::parse(R"({"x":30,"y":40,"width":500,"height":700,"fullscreen":true})"));

    p = open();
    EXPECT_TRUE(SDL_GetWindowFlags(theWindow()) & SDL_WINDOW_FULLSCREEN);
    p.reset();
}

// --fullscreen and --windowed win over the state the window was left in, and are not a state to
// remember; kiosk mode is full screen, ignores F11 and leaves the remembered state as it was.
TEST_F(SdlWindowTest, FullScreenOrWindowedAsAskedAndKioskMode) {
    // The window is looked up on each call because every open() makes a new one. SDL's desktop
    // full-screen flag contains this bit too, so either kind of full screen counts.
    auto isFull = [] { return bool(SDL_GetWindowFlags(theWindow()) & SDL_WINDOW_FULLSCREEN); };
    // The file says full screen while the next run asks for a window, so only the option can
    // explain the result.
    config.write(R"({"x": 30, "y": 40, "width": 500, "height": 700, "fullscreen": true})");
    auto p = open(0);
    EXPECT_FALSE(isFull()) << "--windowed";
    // Destroyed before the next open(): in a plain p = open(1) the new platform would be created
    // while the old one still lived, and theWindow(), which returns the lowest id, could find the
    // old window.
    p = nullptr;
    p = open(1);
    EXPECT_TRUE(isFull()) << "--fullscreen";
    p = nullptr;
    // Now the file says windowed, so the full screen seen below can come only from kiosk mode.
    config.write(R"({"x": 30, "y": 40, "width": 500, "height": 700, "fullscreen": false})");
    p = open(-1, true);
    EXPECT_TRUE(isFull()) << "--kiosk";
    pressF11(*p);
    EXPECT_TRUE(isFull()) << "F11 does nothing in kiosk mode";
    p->setKiosk(false);
    EXPECT_FALSE(isFull()) << "out of kiosk mode: back to the window it was";
    // Kiosk mode is entered again so that the window closes in it; closing as a plain window would
    // prove nothing about what kiosk mode saves.
    p->setKiosk(true);
    EXPECT_TRUE(isFull());
    p = nullptr;
    EXPECT_EQ(config.read()["fullscreen"], false) << "kiosk mode's full screen is not remembered";
}

TEST_F(SdlWindowTest, ADamagedStateFileIsIgnoredWithOneLogLine) {
    // The text lacks its closing brace, so it is not valid JSON at all, quite apart from the width
    // being a string.
    config.write(R"({"x": 30, "y": 40, "width": "wide")");
    std::vector<std::string> logged;
    Trace::instance().setObserver([&](const nlohmann::json& e) {
        std::string text = e.value("text", "");
        // Startup may log other lines; only those naming the state file count towards the one
        // expected.
        if (e.value("ev", "") == "log" && text.find("window.json") != std::string::npos)
            logged.push_back(text);
    });
    auto p = open();
    // The observer holds a reference to the local vector, so it is removed before the assertions,
    // which can leave the test early.
    Trace::instance().setObserver(nullptr);
    ASSERT_NE(p, nullptr);
    int ww = 0, wh = 0;
    SDL_GetWindowSize(theWindow(), &ww, &wh);
    EXPECT_EQ(wh, 720) << "the default size";
    ASSERT_EQ(logged.size(), 1u);
    EXPECT_EQ(logged[0], "window state file " + config.stateFile() +
                             " is damaged; opening the window at its default size");
    p.reset();
    EXPECT_EQ(config.read().value("height", 0), 720) << "the next run's state replaces it";
}

// What a kill while the last run saved its state left: the state before, and temporary files of
// this version's and older names. The next start removes them, one log line each.
TEST_F(SdlWindowTest, TheStartRemovesWhatAnInterruptedSaveLeft) {
    // A sound state file, so that no line about damage joins the three about removed files.
    config.write(R"({"x": 30, "y": 40, "width": 500, "height": 700})");
    const std::string dir = std::filesystem::path(config.stateFile()).parent_path().string();
    for (const char* leftover : {"window.json.tmp4242", "window.json.tmp-4242-1", "window.json.tmp"})
        std::ofstream(dir + "/" + leftover) << R"({"x": 3)";
    std::vector<std::string> logged;
    Trace::instance().setObserver([&](const nlohmann::json& e) {
        // Unlike the test above, nothing is filtered by file name: three lines in all means one
        // for each leftover and no other.
        if (e.value("ev", "") == "log") logged.push_back(e.value("text", ""));
    });
    auto p = open();
    Trace::instance().setObserver(nullptr);
    ASSERT_NE(p, nullptr);
    std::vector<std::string> left;
    // Listed while the window is still open, so the removal belongs to the start and not to the
    // save at closing. A single expected name makes the directory's order irrelevant.
    for (const auto& e : std::filesystem::directory_iterator(dir))
        left.push_back(e.path().filename().string());
    EXPECT_EQ(left, std::vector<std::string>{"window.json"});
    EXPECT_EQ(logged.size(), 3u);
    int ww = 0, wh = 0;
    SDL_GetWindowSize(theWindow(), &ww, &wh);
    EXPECT_EQ(wh, 700) << "the state saved before";
    p.reset();
}

// No session bus named and none running: the window names an address libdbus has no transport
// for, so it starts no bus of its own (dbus-launch --autolaunch); a bus that runs is left to it.
// (tools/strace-check --window watches the real thing under Xvfb: no process started.)
TEST_F(SdlWindowTest, NoSessionBusIsAutolaunched) {
    driver::ScopedEnv env;
    ScratchDir run("run");
    const std::string bus = run.file("bus");
    int sock = socket(AF_UNIX, SOCK_STREAM, 0);
    ASSERT_GE(sock, 0);
    sockaddr_un addr{};
    addr.sun_family = AF_UNIX;
    std::snprintf(addr.sun_path, sizeof addr.sun_path, "%s", bus.c_str());
    // Binding is enough to put a socket file at the path; nothing listens on it, and the test
    // needs only its presence.
    ASSERT_EQ(bind(sock, reinterpret_cast<sockaddr*>(&addr), sizeof addr), 0);
    // A null stands for an unset variable, in the inputs as well as in the expected address.
    struct Case {
        const char *address, *runtime, *after;
    };
    // The table keeps a bare pointer into this string, so it must outlive the loop.
    const std::string runDir = run.str();
    const Case cases[] = {
        {nullptr, nullptr, "disabled:"},
        {nullptr, "/nonexistent-run", "disabled:"},
        {nullptr, runDir.c_str(), nullptr},  // the user's bus at $XDG_RUNTIME_DIR/bus: libdbus finds it
        {"unix:path=/run/user/1000/bus", nullptr, "unix:path=/run/user/1000/bus"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.address ? c.address : "(unset)") + " " +
                     (c.runtime ? c.runtime : "(unset)"));
        env.set("DBUS_SESSION_BUS_ADDRESS", c.address);
        env.set("XDG_RUNTIME_DIR", c.runtime);
        auto p = open();
        ASSERT_NE(p, nullptr);
        // Opening the window changes this process's own environment, so the result is read back
        // with getenv. Null is turned into text first, since a std::string cannot be built from
        // it.
        const char* now = std::getenv("DBUS_SESSION_BUS_ADDRESS");
        EXPECT_EQ(now ? std::string(now) : "(unset)", c.after ? std::string(c.after) : "(unset)");
        p.reset();
    }
    close(sock);
}

TEST(WindowState, FileContents) {
    struct Case {
        const char* text;
        bool valid;
    };
    // A negative x is allowed and "fullscreen" may be left out. Among the rejected texts are an
    // array, a missing height, a zero or huge size, a fraction, a position beyond the range of int
    // and a flag that is not a boolean.
    const Case cases[] = {
        {R"({"x": -20, "y": 40, "width": 500, "height": 700, "fullscreen": true})", true},
        {R"({"x": 0, "y": 0, "width": 500, "height": 700})", true},
        {"", false},
        {"[500, 700]", false},
        {R"({"x": 0, "y": 0, "width": 500})", false},
        {R"({"x": 0, "y": 0, "width": 0, "height": 700})", false},
        {R"({"x": 0, "y": 0, "width": 500, "height": 99999})", false},
        {R"({"x": 0, "y": 0, "width": 500.5, "height": 700})", false},
        {R"({"x": 0, "y": 1e12, "width": 500, "height": 700})", false},
        {R"({"x": 0, "y": 0, "width": 500, "height": 700, "fullscreen": "yes"})", false},
    };
    ScratchDir dir("state");
    setLogToStderr(false);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        // The stream is a temporary, closed at the end of the statement, so the text is on disk
        // before it is loaded.
        std::ofstream(dir.file("window.json")) << c.text;
        EXPECT_EQ(loadWindowState(dir.file("window.json")).has_value(), c.valid);
    }
    setLogToStderr(true);
    EXPECT_FALSE(loadWindowState(dir.file("absent.json")).has_value());

    WindowState s{-20, 40, 500, 700, true};
    // Neither "deep" nor "er" exists yet, so saving has to create the parent directories.
    ASSERT_TRUE(saveWindowState(dir.file("deep/er/window.json"), s));
    auto back = loadWindowState(dir.file("deep/er/window.json"));
    ASSERT_TRUE(back.has_value());
    EXPECT_EQ(std::vector<int>({back->x, back->y, back->width, back->height, back->fullscreen}),
              std::vector<int>({-20, 40, 500, 700, 1}));
}

TEST(WindowState, ThePathFollowsTheXdgRules) {
    struct Case {
        const char *config, *home, *path;
    };
    // A relative XDG_CONFIG_HOME is passed over in favour of HOME, and with no usable HOME either
    // the path is empty.
    const Case cases[] = {
        {"/cfg", "/home/kid", "/cfg/pebblenest/window.json"},
        {nullptr, "/home/kid", "/home/kid/.config/pebblenest/window.json"},
        {"relative/cfg", "/home/kid", "/home/kid/.config/pebblenest/window.json"},
        {"", "/home/kid", "/home/kid/.config/pebblenest/window.json"},
        {nullptr, nullptr, ""},
        {nullptr, "relative", ""},
    };
    // Copied before the loop, since the pointer getenv returns may not survive a later setenv.
    std::string oldConfig = std::getenv("XDG_CONFIG_HOME") ? std::getenv("XDG_CONFIG_HOME") : "";
    std::string oldHome = std::getenv("HOME") ? std::getenv("HOME") : "";
    auto set = [](const char* name, const char* value) {
        if (value)
            setenv(name, value, 1);
        else
            unsetenv(name);
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.config ? c.config : "(unset)") + " " + (c.home ? c.home : "(unset)"));
        set("XDG_CONFIG_HOME", c.config);
        set("HOME", c.home);
        // EXPECT and not ASSERT: a failure must still reach the lines after the loop that put the
        // environment back.
        EXPECT_EQ(windowStateFile("pebblenest"), c.path);
    }
    set("XDG_CONFIG_HOME", oldConfig.empty() ? nullptr : oldConfig.c_str());
    set("HOME", oldHome.empty() ? nullptr : oldHome.c_str());
    // An empty path means there is nowhere to save, which is reported as false.
    EXPECT_FALSE(saveWindowState("", WindowState{0, 0, 500, 700, false}));
}

TEST(WindowState, FittedToTodaysDisplays) {
    // Two displays side by side: the second starts at x = 1920 and is 50 pixels lower in height
    // than the first.
    const std::vector<SDL_Rect> two = {{0, 0, 1920, 1050}, {1920, 0, 1280, 1000}};
    const SDL_Point minimum{270, 480};
    struct Case {
        const char* name;
        WindowState saved;
        std::vector<SDL_Rect> displays;
        SDL_Rect rect;
        // False means the saved place is not to be used; the rectangle then still carries the old
        // x and y, but the window is centred.
        bool positioned;
    };
    // Size is fitted before position. The 1400 high window is cut to the second display's 1000,
    // which leaves only y = 0. The one at x = 1700 would end at 2200, so it moves to 1920 - 500 =
    // 1420.
    const Case cases[] = {
        {"kept where it was", {100, 80, 500, 880, false}, two, {100, 80, 500, 880}, true},
        {"on the second display", {2000, 50, 500, 880, false}, two, {2000, 50, 500, 880}, true},
        {"that display is gone: centred", {2000, 50, 500, 880, false}, {two[0]}, {2000, 50, 500, 880}, false},
        {"title bar partly above the screen: centred",
         {100, -20, 500, 880, false},
         two,
         {100, -20, 500, 880},
         false},
        {"too tall for its display: fitted and moved onto it",
         {2000, 300, 500, 1400, false},
         two,
         {2000, 0, 500, 1000},
         true},
        {"hanging off the right edge: moved onto the display",
         {1700, 100, 500, 880, false},
         {two[0]},
         {1420, 100, 500, 880},
         true},
        {"smaller than the minimum", {100, 80, 100, 100, false}, two, {100, 80, 270, 480}, true},
        {"no displays known", {100, 80, 500, 880, false}, {}, {100, 80, 500, 880}, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        WindowPlacement p = restorePlacement(c.saved, minimum, c.displays);
        EXPECT_EQ(std::vector<int>({p.rect.x, p.rect.y, p.rect.w, p.rect.h}),
                  std::vector<int>({c.rect.x, c.rect.y, c.rect.w, c.rect.h}));
        EXPECT_EQ(p.positioned, c.positioned);
    }
    EXPECT_TRUE(restorePlacement({0, 0, 500, 880, true}, minimum, two).fullscreen);
}

TEST(WindowState, LetterboxAndMinimum) {
    struct Case {
        int outW, outH, aspectW, aspectH;
        SDL_Rect box;
    };
    // For 600 x 600 the height binds: 600 * 640 / 1136 gives 338 wide, and (600 - 338) / 2 = 131
    // to the left. For 3 x 1000 the width binds: 3 * 1136 / 640 gives 5 high, and the margin of
    // 497.5 is cut to 497. An output without width gives an all-zero box, not a centred empty one.
    const Case cases[] = {
        {640, 1136, 640, 1136, {0, 0, 640, 1136}},
        {600, 600, 640, 1136, {131, 0, 338, 600}},
        {1000, 1136, 640, 1136, {180, 0, 640, 1136}},
        {640, 2000, 640, 1136, {0, 432, 640, 1136}},
        {1136, 640, 1136, 640, {0, 0, 1136, 640}},
        {3, 1000, 640, 1136, {0, 497, 3, 5}},
        {0, 500, 640, 1136, {0, 0, 0, 0}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.outW) + "x" + std::to_string(c.outH));
        SDL_Rect b = letterbox(c.outW, c.outH, c.aspectW, c.aspectH);
        EXPECT_EQ(std::vector<int>({b.x, b.y, b.w, b.h}),
                  std::vector<int>({c.box.x, c.box.y, c.box.w, c.box.h}));
    }
    // The minimum keeps the design's shape to within a pixel, 480 * 640 / 1136 being 270.4, and
    // swaps its sides for a landscape design.
    SDL_Point portrait = minimumWindowSize(640, 1136), landscape = minimumWindowSize(1136, 640);
    EXPECT_EQ(std::vector<int>({portrait.x, portrait.y, landscape.x, landscape.y}),
              std::vector<int>({270, 480, 480, 270}));
}

}  // namespace
}  // namespace pn::test
