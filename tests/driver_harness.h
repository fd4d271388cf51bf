// Runs the game binary headless with a script and hands back what it did: the exit status, the
// trace events and the scene dumps. For end-to-end tests of scenes and routes.
//
//   auto r = driver::run("wait 3.5\ntap 138 259\nwait 1\ndump level\n",
//   driver::RunOptions().withHost("online=1")); r.dump("level")["scene"] == "LevelScreen"
//
// Scene tests build their scripts with driver::Script (touches at design points, waits, dumps and
// screenshots, with the frame count kept) and read dumps with member, step, stateInt, isParked and
// pos, the trace with plays (see the end of this file).
//
// In the script, `dump NAME` writes a dump that the result keeps under NAME (a bare `dump` is
// numbered "0", "1", ...); `shot NAME.png` with a relative name writes into the run's directory. Each run
// gets a fresh data directory unless RunOptions::dataDir names one (use driver::TempDir to share one between
// runs). The binary and the assets come from the PN_BINARY and PN_ASSET_DIR compile definitions.
//
// Every run also checks what its frames cost the main thread (the --frame-times lines): after a scene's
// first frame no picture is decoded or converted and no sound decoded on the main thread (a stutter a
// child would see or hear); a test that passes its own --frame-times, or limits the size of the files
// the run may write, goes unchecked.
//
// With PN_SAVE_SCRIPTS=DIR every run's script is also written to DIR/<Suite>.<Test>.txt (-2, -3, ... for
// later runs of the same test), its first line `# args: ...` naming the run's options: the walkthrough
// benchmark plays them.
#pragma once

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>
#include <algorithm>
#include <cmath>
#include <csignal>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <nlohmann/json.hpp>
#include <set>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

namespace driver {

using nlohmann::json;

// A directory that is removed with everything in it when the object goes away (kept when the
// environment variable PN_KEEP_TEST_FILES is set, for looking at a failure).
class TempDir {
  public:
    TempDir() {
        std::string base = (std::filesystem::temp_directory_path() / "pn-test-XXXXXX").string();
        std::vector<char> buf(base.begin(), base.end());
        buf.push_back('\0');
        if (!mkdtemp(buf.data())) throw std::runtime_error("cannot make a temporary directory");
        path_ = buf.data();
    }
    ~TempDir() {
        if (std::getenv("PN_KEEP_TEST_FILES")) {
            std::fprintf(stderr, "kept %s\n", path_.c_str());
        } else {
            std::error_code ec;
            std::filesystem::remove_all(path_, ec);
        }
    }
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;
    const std::string& path() const { return path_; }
    std::string file(const std::string& name) const { return path_ + "/" + name; }

  private:
    std::string path_;
};

struct RunOptions {
    std::string window;   // --window WxH; empty: the default 640x1136
    std::string host;     // --host spec, e.g. "online=1,icon=YES"
    std::string dataDir;  // --data-dir; empty: a fresh one for this run
    uint64_t seed = 1;    // --seed
    std::vector<std::string> extraArgs;
    std::map<std::string, std::string> env;  // extra environment of the game process
    int timeoutSeconds = 120;
    // A disk that is full past this many bytes a file (0: no limit): the game's writes beyond it
    // fail with EFBIG, as on a full disk (RLIMIT_FSIZE, with SIGXFSZ ignored).
    long long fileSizeLimit = 0;

    RunOptions& withWindow(std::string w) {
        window = std::move(w);
        return *this;
    }
    RunOptions& withHost(std::string spec) {
        host = std::move(spec);
        return *this;
    }
    RunOptions& withDataDir(std::string dir) {
        dataDir = std::move(dir);
        return *this;
    }
    RunOptions& withSeed(uint64_t s) {
        seed = s;
        return *this;
    }
    RunOptions& withArg(std::string a) {
        extraArgs.push_back(std::move(a));
        return *this;
    }
    RunOptions& withEnv(const std::string& k, std::string v) {
        env[k] = std::move(v);
        return *this;
    }
};

// A full disk for this process while it lives: a write that takes a file past `bytes` fails with
// EFBIG, as on a full disk (RLIMIT_FSIZE, with SIGXFSZ ignored). For in-process tests of writers.
class FullDisk {
  public:
    explicit FullDisk(long long bytes) {
        getrlimit(RLIMIT_FSIZE, &old_);
        oldSignal_ = signal(SIGXFSZ, SIG_IGN);
        struct rlimit limit = old_;
        limit.rlim_cur = rlim_t(bytes);
        setrlimit(RLIMIT_FSIZE, &limit);
    }
    ~FullDisk() {
        setrlimit(RLIMIT_FSIZE, &old_);
        signal(SIGXFSZ, oldSignal_);
    }
    FullDisk(const FullDisk&) = delete;
    FullDisk& operator=(const FullDisk&) = delete;

  private:
    struct rlimit old_ {};
    void (*oldSignal_)(int) = nullptr;
};

// Environment variables set (or, given null, unset) for as long as this lives; put back after.
class ScopedEnv {
  public:
    ScopedEnv() = default;
    ~ScopedEnv() {
        for (auto it = saved_.rbegin(); it != saved_.rend(); ++it)
            it->had ? setenv(it->name.c_str(), it->value.c_str(), 1) : unsetenv(it->name.c_str());
    }
    ScopedEnv(const ScopedEnv&) = delete;
    ScopedEnv& operator=(const ScopedEnv&) = delete;
    void set(const std::string& name, const char* value) {
        const char* old = std::getenv(name.c_str());
        saved_.push_back({name, old ? old : "", old != nullptr});
        value ? setenv(name.c_str(), value, 1) : unsetenv(name.c_str());
    }

  private:
    struct Saved {
        std::string name, value;
        bool had;
    };
    std::vector<Saved> saved_;
};

// A text field of a JSON object, or "" when it is absent or not text.
inline std::string text(const json& j, const char* key) {
    auto it = j.find(key);
    return it != j.end() && it->is_string() ? it->get<std::string>() : std::string();
}

struct RunResult {
    int exitCode = -1;
    std::vector<json> trace;
    std::vector<json> dumps;              // in script order
    std::map<std::string, size_t> named;  // dump name -> index into dumps
    std::string output;                   // what the game wrote to stdout and stderr
    // Pictures of `shot NAME` lines with a relative name: their pixel size, (0, 0) when none was
    // written. The files are kept with PN_KEEP_TEST_FILES.
    std::map<std::string, std::pair<int, int>> shots;

    const json& dump(const std::string& name) const {
        auto it = named.find(name);
        if (it == named.end()) throw std::out_of_range("no dump named '" + name + "'");
        return dumps.at(it->second);
    }

    // Trace events with this `ev` (and, when given, this `op`).
    std::vector<json> events(const std::string& ev, const std::string& op = "") const {
        std::vector<json> out;
        for (const auto& e : trace)
            if (text(e, "ev") == ev && (op.empty() || text(e, "op") == op)) out.push_back(e);
        return out;
    }
    std::vector<json> events(const std::function<bool(const json&)>& pred) const {
        std::vector<json> out;
        for (const auto& e : trace)
            if (pred(e)) out.push_back(e);
        return out;
    }
    size_t count(const std::string& ev, const std::string& op = "") const { return events(ev, op).size(); }

    // Scene replacements as "Name/transition/duration", e.g. "LevelScreen/fade/0.5".
    std::vector<std::string> scenes() const {
        std::vector<std::string> out;
        for (const auto& e : events("scene")) {
            std::ostringstream s;
            s << text(e, "name") << "/" << text(e, "transition") << "/" << e.value("duration", -1.0);
            out.push_back(s.str());
        }
        return out;
    }
};

// The node of a dump held by the scene variable `member` (e.g. "Play_Button", "Level_Buttons[7]"),
// or null json when there is none.
inline json node(const json& dump, const std::string& member) {
    for (const auto& n : dump.at("nodes"))
        if (n["member"].is_string() && n["member"] == member) return n;
    return nullptr;
}

// The scene's main layer in a dump (the first child of the scene).
inline json sceneLayer(const json& dump) {
    const auto& nodes = dump.at("nodes");
    for (const auto& n : nodes)
        if (n["parent"] == 0) return n;
    return nullptr;
}

// Centre of a node's box in the scene layer's space, as [x, y].
inline std::pair<double, double> centre(const json& n) {
    const auto& b = n.at("layer_box");
    return {b[0].get<double>() + b[2].get<double>() / 2, b[1].get<double>() + b[3].get<double>() / 2};
}

namespace detail {

inline std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// Rewrites `dump NAME` lines to files in `dir` (names in `dumpNames`, files in `dumpFiles`) and
// relative `shot FILE` paths into `dir` (in `shotFiles`).
struct Rewritten {
    std::string script;
    std::vector<std::string> dumpNames, dumpFiles, shotNames, shotFiles;
};

inline Rewritten rewriteScript(const std::string& script, const std::string& dir) {
    Rewritten out;
    std::istringstream in(script);
    std::ostringstream text;
    std::string line;
    while (std::getline(in, line)) {
        std::istringstream words(line);
        std::string op, name;
        words >> op >> name;
        if (op == "dump") {
            if (name.empty() || name[0] == '#') name = std::to_string(out.dumpNames.size());
            std::string file = dir + "/dump-" + std::to_string(out.dumpNames.size()) + ".json";
            out.dumpNames.push_back(name);
            out.dumpFiles.push_back(file);
            text << "dump " << file << "\n";
        } else if (op == "shot" && !name.empty() && name[0] != '/') {
            out.shotNames.push_back(name);
            out.shotFiles.push_back(dir + "/" + name);
            text << "shot " << out.shotFiles.back() << "\n";
        } else {
            text << line << "\n";
        }
    }
    out.script = text.str();
    return out;
}

// Width and height of a PNG file, or (0, 0).
inline std::pair<int, int> pngSize(const std::string& path) {
    std::string head = readFile(path).substr(0, 24);
    if (head.size() < 24 || head.compare(1, 3, "PNG") != 0) return {0, 0};
    auto be = [&](size_t at) {
        return int((uint8_t(head[at]) << 24) | (uint8_t(head[at + 1]) << 16) | (uint8_t(head[at + 2]) << 8) |
                   uint8_t(head[at + 3]));
    };
    return {be(16), be(20)};
}

// PN_SAVE_SCRIPTS: keeps the script and the options it runs with.
inline void saveScript(const std::string& script, const std::vector<std::string>& options) {
    const char* dir = std::getenv("PN_SAVE_SCRIPTS");
    const auto* test = ::testing::UnitTest::GetInstance()->current_test_info();
    if (!dir || !*dir || !test) return;
    static std::map<std::string, int> runs;
    std::string name = std::string(test->test_suite_name()) + "." + test->name();
    for (char& c : name)
        if (c == '/') c = '_';
    int n = ++runs[name];
    std::ofstream out(std::string(dir) + "/" + name + (n > 1 ? "-" + std::to_string(n) : "") + ".txt");
    out << "# args:";
    for (const auto& a : options) out << " " << a;
    out << "\n" << script;
}

// After the first frame of each scene, no frame decodes or converts a picture or decodes a sound on
// the main thread.
inline void checkMainThreadWork(const std::string& frameTimes) {
    std::istringstream lines(readFile(frameTimes));
    std::string line, scene;
    int reported = 0;
    while (std::getline(lines, line)) {
        json f = json::parse(line, nullptr, false);
        if (!f.is_object()) continue;
        const std::string now = text(f, "scene");
        const bool first = now != scene;
        scene = now;
        const int pictures = f.value("main_picture_conversions", 0),
                  sounds = f.value("main_sound_decodes", 0);
        if (first || (pictures == 0 && sounds == 0) || reported++ >= 5) continue;
        ADD_FAILURE() << "frame " << f.value("f", 0) << " of " << scene << ": " << pictures
                      << " picture(s) decoded or converted and " << sounds
                      << " sound(s) decoded on the main thread";
    }
}

// Every burst a scene starts was preloaded with it (or with the scene before, still fading out):
// the pictures of its bursts are held from its build, so no burst waits for a decode.
inline void checkBurstsPreloaded(const std::vector<json>& trace) {
    std::set<std::string> building, current, before;
    int reported = 0;
    for (const json& e : trace) {
        const std::string ev = text(e, "ev"), op = text(e, "op");
        if (ev == "scene") {
            before = std::move(current);
            current = std::move(building);
            building.clear();
        } else if (ev == "particles" && op == "preload") {
            building.insert(text(e, "file"));
        } else if (ev == "particles" && op == "start") {
            const std::string file = text(e, "file");
            if (current.count(file) || before.count(file) || building.count(file) || reported++ >= 5)
                continue;
            ADD_FAILURE() << "frame " << e.value("f", 0) << ": the burst " << file
                          << " was not preloaded with its scene (app/scene_sounds.cpp)";
        }
    }
}

}  // namespace detail

// The program the runs start: PN_BINARY, or the one the environment names in PN_DRIVER_BINARY (the
// browser build's driver under Node.js runs the same tests); likewise the assets (PN_DRIVER_ASSETS).
inline std::string driverBinary() {
    const char* b = std::getenv("PN_DRIVER_BINARY");
    return b && *b ? b : PN_BINARY;
}
inline std::string driverAssets() {
    const char* a = std::getenv("PN_DRIVER_ASSETS");
    return a && *a ? a : PN_ASSET_DIR;
}

inline RunResult run(const std::string& script, const RunOptions& o = {}) {
    TempDir work;
    detail::Rewritten rw = detail::rewriteScript(script, work.path());
    std::ofstream(work.file("script.txt")) << rw.script << std::flush;
    std::string dataDir = o.dataDir.empty() ? work.file("data") : o.dataDir;
    std::vector<std::string> args = {driverBinary(), "--headless",
                                     "--script",     work.file("script.txt"),
                                     "--trace",      work.file("trace.jsonl"),
                                     "--data-dir",   dataDir,
                                     "--assets",     driverAssets(),
                                     "--seed",       std::to_string(o.seed)};
    if (!o.window.empty()) args.insert(args.end(), {"--window", o.window});
    if (!o.host.empty()) args.insert(args.end(), {"--host", o.host});
    args.insert(args.end(), o.extraArgs.begin(), o.extraArgs.end());
    detail::saveScript(script, std::vector<std::string>(args.begin() + 10, args.end()));
    // Not where the test has its own frame times, nor where it limits what the run may write.
    const std::string frameTimes = work.file("frames.jsonl");
    const bool ownTimes = std::any_of(o.extraArgs.begin(), o.extraArgs.end(),
                                      [](const std::string& a) { return a.rfind("--frame-times", 0) == 0; });
    if (!ownTimes && o.fileSizeLimit <= 0) args.insert(args.begin() + 10, {"--frame-times", frameTimes});

    // Everything the child needs is made before fork: after it, only exec-safe calls.
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    std::vector<std::string> envText;
    for (char** e = environ; *e; ++e) {
        std::string kv = *e;
        if (!o.env.count(kv.substr(0, kv.find('=')))) envText.push_back(kv);
    }
    for (const auto& [k, v] : o.env) envText.push_back(k + "=" + v);
    std::vector<char*> envp;
    for (auto& e : envText) envp.push_back(const_cast<char*>(e.c_str()));
    envp.push_back(nullptr);

    RunResult r;
    std::string outFile = work.file("output.txt");
    pid_t pid = fork();
    if (pid < 0) throw std::runtime_error("fork failed");
    if (pid == 0) {
        int fd = open(outFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        if (fd >= 0) {
            dup2(fd, 1);
            dup2(fd, 2);
            close(fd);
        }
        alarm(unsigned(o.timeoutSeconds));  // a hung run dies instead of hanging the suite
        if (o.fileSizeLimit > 0) {
            signal(SIGXFSZ, SIG_IGN);
            struct rlimit limit = {rlim_t(o.fileSizeLimit), rlim_t(o.fileSizeLimit)};
            setrlimit(RLIMIT_FSIZE, &limit);
        }
        execve(argv[0], argv.data(), envp.data());
        _exit(127);
    }
    int status = 0;
    waitpid(pid, &status, 0);
    r.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + (WIFSIGNALED(status) ? WTERMSIG(status) : 0);
    r.output = detail::readFile(outFile);

    std::istringstream trace(detail::readFile(work.file("trace.jsonl")));
    std::string line;
    while (std::getline(trace, line))
        if (!line.empty()) r.trace.push_back(json::parse(line));
    for (size_t i = 0; i < rw.dumpFiles.size(); ++i) {
        std::string text = detail::readFile(rw.dumpFiles[i]);
        if (text.empty()) continue;  // the run ended before this dump
        r.named[rw.dumpNames[i]] = r.dumps.size();
        r.dumps.push_back(json::parse(text));
    }
    for (size_t i = 0; i < rw.shotFiles.size(); ++i)
        r.shots[rw.shotNames[i]] = detail::pngSize(rw.shotFiles[i]);
    detail::checkMainThreadWork(frameTimes);
    detail::checkBurstsPreloaded(r.trace);
    return r;
}

// ---------------------------------------------------------------- scene scripts

// A point in design space (origin bottom left).
struct P {
    double x, y;
};

// A driver script built command by command, with the number of frames the commands run kept
// alongside (a `scene` line, a touch phase and a key run one frame, a tap two, a drag one a move
// plus two). Screenshots go to the directory named by the environment variable given to the
// constructor (none are taken while it is unset); without one, `shot NAME` stays relative and
// lands in the run's directory. A scene's tests derive their own script from BasicScript to add
// their own steps and keep chaining (`struct Script : driver::BasicScript<Script> {...}`).
template <class Self>
class BasicScript {
  public:
    BasicScript() = default;
    explicit BasicScript(std::string shotsEnv) : shotsEnv_(std::move(shotsEnv)) {}

    // A line as it is, running `frames` frames.
    Self& raw(const std::string& line, int frames = 0) {
        text_ += line + "\n";
        frames_ += frames;
        return self();
    }
    Self& scene(const std::string& name) { return raw("scene " + name, 1); }
    Self& wait(double s) { return cmd(int(std::lround(s * 60)), "wait %.3f", s); }
    Self& frames(int n) { return cmd(n, "frames %d", n); }
    // Runs on until the game has run `frame` frames in all (nothing when it is already there).
    Self& until(int frame) { return frame > frames_ ? frames(frame - frames_) : self(); }
    // The same on a timeline of seconds.
    Self& at(double seconds) { return until(int(std::lround(seconds * 60))); }
    Self& tap(P p) { return cmd(2, "tap %.2f %.2f", p.x, p.y); }
    Self& tap(double x, double y) { return tap(P{x, y}); }
    Self& down(P p) { return cmd(1, "down %.2f %.2f", p.x, p.y); }
    Self& move(P p) { return cmd(1, "move %.2f %.2f", p.x, p.y); }
    Self& up(P p) { return cmd(1, "up %.2f %.2f", p.x, p.y); }
    Self& drag(P a, P b, double s = 0.5) {
        return cmd(int(std::max(1L, std::lround(s * 60))) + 2, "drag %.2f %.2f %.2f %.2f %.3f", a.x, a.y, b.x,
                   b.y, s);
    }
    Self& key(const std::string& k) { return raw("key " + k, 1); }
    // One move a frame along a straight line, `frames` moves.
    Self& slide(P a, P b, int frames) {
        for (int i = 1; i <= frames; ++i)
            move({a.x + (b.x - a.x) * i / frames, a.y + (b.y - a.y) * i / frames});
        return self();
    }
    // Small circles round a point, one move a frame, for `seconds`.
    Self& rub(P c, double seconds, double radius = 12) {
        const int n = int(std::lround(seconds * 60));
        for (int i = 0; i < n; ++i) {
            const double a = i * 0.7;
            move({c.x + radius * std::cos(a), c.y + radius * std::sin(a)});
        }
        return self();
    }
    // A slow drag that rests at its end before lifting, so that a list does not fling on.
    Self& slowDrag(P a, P b, int frames = 30) {
        down(a);
        slide(a, b, frames);
        for (int i = 0; i < 12; ++i) move(b);
        return up(b);
    }
    Self& dump(const std::string& name) { return raw("dump " + name); }
    Self& shot(const std::string& name) {
        if (shotsEnv_.empty()) return raw("shot " + name);
        if (const char* dir = std::getenv(shotsEnv_.c_str()))
            raw("shot " + std::string(dir) + "/" + name + ".png");
        return self();
    }

    // From here the frame count starts again at `frames` (a game whose clock starts later).
    Self& restartClock(int frames) {
        frames_ = frames;
        return self();
    }

    int frames() const { return frames_; }
    const std::string& text() const { return text_; }

  private:
    Self& self() { return static_cast<Self&>(*this); }
    template <class... A>
    Self& cmd(int frames, const char* fmt, A... a) {
        char b[200];
        std::snprintf(b, sizeof b, fmt, a...);
        return raw(b, frames);
    }
    std::string text_;
    std::string shotsEnv_;
    int frames_ = 0;
};

// A script with nothing of its own.
class Script : public BasicScript<Script> {
  public:
    using BasicScript<Script>::BasicScript;
};

// ---------------------------------------------------------------- dump and trace readers

// The dump node held by a scene member; a member missing from the dump fails the test (and gives
// null json). node() is the silent form, for members that may be absent.
inline json member(const json& dump, const std::string& name) {
    json n = node(dump, name);
    if (n.is_null()) ADD_FAILURE() << "no node " << name << " in the dump";
    return n;
}

// A whole-number state variable of the scene, and its Tool_Step.
inline int stateInt(const json& dump, const char* name) {
    return dump.at("state").at(name).get<int>();
}
inline int step(const json& dump) {
    return stateInt(dump, "Tool_Step");
}

// A node's position, and whether it is parked far off screen.
inline P pos(const json& n) {
    return {n.at("pos")[0].get<double>(), n.at("pos")[1].get<double>()};
}
inline bool isParked(const json& n) {
    return n.at("pos")[0].get<double>() >= 1e7;
}

// The path the hint hand's fingertip was last given (the scene's "Hint" state): its kind ("tap",
// "drag", "rub" or "none") and its points in the scene layer's space.
struct HintPath {
    std::string kind;
    std::vector<P> points;
};
inline HintPath hintPath(const json& dump) {
    HintPath h;
    const json& hint = dump.at("state").at("Hint");
    h.kind = hint.at("kind").get<std::string>();
    for (const auto& p : hint.at("points")) h.points.push_back({p[0].get<double>(), p[1].get<double>()});
    return h;
}

// How often a sound effect was started.
inline size_t plays(const RunResult& r, const std::string& file) {
    return r
        .events([&](const json& e) {
            return text(e, "ev") == "sound" && text(e, "op") == "play" && text(e, "file") == file;
        })
        .size();
}

// The sounds started between two dumps of the run, in order, by file name; a stop of every sound
// counts as "stop_all". A dump's frame number is that of the frame after it: what that frame
// starts counts for the next span.
inline std::vector<std::string> soundsBetween(const RunResult& r, const json& from, const json& to) {
    const int f0 = from.at("f").get<int>(), f1 = to.at("f").get<int>();
    std::vector<std::string> out;
    for (const json& e : r.events([&](const json& e) {
             const int f = e.at("f").get<int>();
             return text(e, "ev") == "sound" && f >= f0 && f < f1 &&
                    (text(e, "op") == "play" || text(e, "op") == "stop_all");
         }))
        out.push_back(text(e, "op") == "play" ? text(e, "file") : "stop_all");
    return out;
}
// How often `what` is in `v`.
inline size_t count(const std::vector<std::string>& v, const std::string& what) {
    size_t n = 0;
    for (const auto& x : v) n += x == what;
    return n;
}

}  // namespace driver

namespace driver {

// The length of a built sound in seconds, by the asset pipeline's manifest (0 when unknown).
inline double soundSeconds(const std::string& file) {
    static const std::map<std::string, double> lengths = [] {
        std::map<std::string, double> m;
        std::ifstream in(std::string(PN_ASSET_DIR) + "/sound-lengths.txt");
        std::string line;
        while (std::getline(in, line)) {
            auto tab = line.rfind('\t');
            if (tab != std::string::npos) m[line.substr(0, tab)] = std::stod(line.substr(tab + 1)) / 1000;
        }
        return m;
    }();
    auto it = lengths.find(file);
    return it == lengths.end() ? 0 : it->second;
}

// The praise lines a run started, in order: (seconds, file).
inline std::vector<std::pair<double, std::string>> praiseLines(const RunResult& r) {
    static const std::set<std::string> lines = {
        "awesome1.mp3", "Excellent.mp3",  "excellent.mp3", "fantastic.mp3",    "good_job_01.mp3",
        "nice.mp3",     "perfect-04.mp3", "Superb.mp3",    "well_done_01.mp3", "woow_01.mp3"};
    std::vector<std::pair<double, std::string>> out;
    for (const auto& e : r.events("sound", "play"))
        if (lines.count(text(e, "file"))) out.push_back({e.at("t").get<double>(), text(e, "file")});
    return out;
}

// One praise line at a time: each starts once the one before has ended, and differs from it.
inline void expectOnePraiseAtATime(const RunResult& r) {
    const auto said = praiseLines(r);
    for (size_t i = 1; i < said.size(); ++i) {
        EXPECT_GE(said[i].first + 1e-6, said[i - 1].first + soundSeconds(said[i - 1].second) - 1.0 / 60)
            << said[i].second << " at " << said[i].first << " over " << said[i - 1].second << " at "
            << said[i - 1].first;
        EXPECT_NE(said[i].second, said[i - 1].second) << "twice in a row at " << said[i].first;
    }
}

}  // namespace driver
