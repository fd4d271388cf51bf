// The program's front end: command line, the window loop, and the headless scripted driver with
// its trace and scene dump. The game plugs in through GameHooks.
#pragma once

#include <functional>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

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
};

struct DriverOptions {
    bool headless = false;
    std::string script, trace, dataDir, assets, hostSpec;
    int width = 640, height = 1136;
    uint64_t seed = 1;
    bool seedGiven = false;
    double runFor = 10;
    bool strictAssets = false;
};

// One parsed script command.
struct ScriptCommand {
    int line = 0;
    std::string op;
    std::vector<double> nums;
    std::string text;   // file, scene name, host key
    std::string text2;  // host value
};

// Parses arguments; returns false with a message naming the bad argument.
bool parseArguments(const std::vector<std::string>& args, DriverOptions& out, std::string& error,
                    bool& exitNow, std::string& exitText);
// Parses a script; returns false with a message naming the line.
bool parseScript(const std::string& text, std::vector<ScriptCommand>& out, std::string& error);

// The scene dump as described in the driver's documentation.
nlohmann::json dumpScene();

// Runs the program; returns the exit status.
int runProgram(int argc, char** argv, GameHooks hooks);

}  // namespace pn
