// The program's front end: command line, the window loop, and the headless scripted driver with
// its trace and scene dump. The game plugs in through GameHooks.
#pragma once

#include <functional>
#include <istream>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/math.h"
#include "engine/render.h"

namespace pn {

class Scene;
class Platform;
struct PlatformOptions;

struct GameHooks {
    std::function<void()> launch;      // the launch entry, run once before the first frame
    std::function<void()> background;  // the application goes to the background
    std::function<void()> foreground;  // ... and comes back
    // A scene by the class name of its layer, built with its createScene(); null if unknown.
    std::function<Scene*(const std::string&)> createScene;
    // Every name createScene knows, for `--list-scenes`.
    std::function<std::vector<std::string>()> sceneNames;
    // Desktop host answers: `--host k=v,...` and the script's `host KEY VALUE`. False when the key
    // or value is not understood.
    std::function<bool(const std::string& key, const std::string& value)> hostSet;
    // Opens the window (or the offscreen target of headless runs); null falls back to no picture.
    std::function<std::unique_ptr<Platform>(const PlatformOptions&, std::string&)> makePlatform;
    // Told once the platform is up, before the launch entry: whether the run has a window.
    std::function<void(bool headless)> platformReady;
    std::string version = "0";
    // The program's name: messages, usage and the per-user data directory.
    std::string programName = "game";
    // --help: what the program is (after the usage line) and notes after the options.
    std::string about, notes;
    // A file every build of the assets holds: a directory without it does not hold them.
    std::string assetMarker;
    // The window's title ("" for the program's name) and the design size the window shows.
    std::string windowTitle;
    // The desktop entry's name (the window's class and app id) and the window's icon among the assets.
    std::string appId, iconAsset;
    Size designSize{640, 1136};
    // The fonts the game asks for by name, and the files that stand for them.
    FontTable fonts;
    // Whether the game's own setting asks for kiosk mode; read once the data directory is known,
    // before the window opens (`--kiosk` turns it on for a run whatever this says).
    std::function<bool()> kioskSetting;
};

struct DriverOptions {
    bool headless = false;
    std::string script, trace, dataDir, assets, hostSpec;
    int width = 640, height = 1136;
    uint64_t seed = 1;
    bool seedGiven = false;
    double runFor = 10;
    bool strictAssets = false;
    // Headless: draw every frame, not only the frames something reads (for measuring).
    bool drawEveryFrame = false;
    // One JSON line a frame with its update and draw times ("" for none).
    std::string frameTimes;
    // The window: 1 full screen (--fullscreen), 0 a window (--windowed), -1 as it was left.
    int fullscreen = -1;
    // Kiosk mode for this run (see window_mode.h).
    bool kiosk = false;
    // No sound device at all: the game plays silently, its settings untouched.
    bool mute = false;
    // The window's input written as a driver script ("" for none).
    std::string record;
};

// One parsed script command.
struct ScriptCommand {
    int line = 0;
    std::string op;
    std::vector<double> nums;
    std::string text;   // file, scene name, host key
    std::string text2;  // host value
};

// Parses arguments ("--opt value" and "--opt=value", getopt_long); returns false with a message
// naming the bad argument.
bool parseArguments(const std::vector<std::string>& args, DriverOptions& out, std::string& error,
                    bool& exitNow, std::string& exitText);

// The longest script line taken; a longer one is refused (and never held whole in memory).
inline constexpr size_t kMaxScriptLine = 64 * 1024;

// A script's lines, one at a time, so a script of any length costs one line of memory: the line
// ending (LF or CRLF) and a byte-order mark at the very start are dropped, and a line longer than
// kMaxScriptLine keeps only its start (tooLong()).
class ScriptReader {
  public:
    explicit ScriptReader(std::istream& in) : in_(in) {}
    // The next line; false at the end.
    bool next(std::string& line);
    int lineNumber() const { return lineNo_; }
    bool tooLong() const { return tooLong_; }

  private:
    std::istream& in_;
    int lineNo_ = 0;
    bool tooLong_ = false;
};

// Parses one line (number `lineNo`) into `out`; `blank` for a blank or comment line. False with a
// message naming the line (and quoting its start) for a bad one.
bool parseScriptLine(std::string line, int lineNo, bool tooLong, ScriptCommand& out, bool& blank,
                     std::string& error);
// Parses a whole script held in memory (tests, fuzzing); false with a message naming the line.
bool parseScript(const std::string& text, std::vector<ScriptCommand>& out, std::string& error);

// Where the built assets may be, in the order they are tried: the directory given with --assets
// (and then no other), `assets/` next to the binary (a build tree), `../share/PROGRAM/assets`
// from the binary (an install, whatever its prefix).
std::vector<std::string> assetSearchPath(const std::string& given, const std::string& binaryDir,
                                         const std::string& programName);
// Whether a directory holds a build of the assets: it has the marker file every build has.
bool holdsAssets(const std::string& dir, const std::string& marker);
// Where a window build keeps its window's size, place and full-screen state:
// xdgConfigHome()/<program>/window.json, "" without a home (then nothing is kept).
std::string windowStateFile(const std::string& programName);
// The running binary's directory, symbolic links resolved (argv[0]'s when that cannot be read).
std::string binaryDirectory(const char* argv0);

// The scene dump as described in the driver's documentation.
nlohmann::json dumpScene();

// Runs the program; returns the exit status.
int runProgram(int argc, char** argv, GameHooks hooks);

}  // namespace pn
