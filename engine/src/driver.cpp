#include "engine/driver.h"

#include <getopt.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <deque>
#include <filesystem>
#include <fstream>
#include <future>
#include <iostream>
#include <optional>
#include <sstream>

#include "engine/audio.h"
#include "engine/director.h"
#include "engine/files.h"
#include "engine/inspect.h"
#include "engine/log.h"
#include "engine/platform.h"
#include "engine/random.h"
#include "engine/store.h"
#include "engine/texture.h"
#include "engine/trace.h"
#include "engine/window_mode.h"
#include "engine/workers.h"

namespace pn {

namespace fs = std::filesystem;

namespace {

// The usage text under the program's name.
std::string usage(const std::string& program) {
    std::string pad(program.size() + 8, ' ');
    return "usage: " + program + " [--fullscreen | --windowed] [--kiosk] [--mute] [--data-dir=DIR]\n" + pad +
           "[--record=FILE] [--assets=DIR] [--window=WxH] [--seed=N] [--host=SPEC]\n" + pad +
           "[--headless] [--script=FILE|-] [--trace=FILE|-] [--run-for=SECONDS]\n" + pad +
           "[--strict-assets] [--draw-every-frame] [--frame-times=FILE] [--list-scenes]\n" + pad +
           "[--version] [--help]\n";
}

// The options, under the program's name (the defaults name its directories): first what a parent
// at the computer uses, then what a bug report and the tests use. "--opt=value" and "--opt value"
// are the same.
std::string optionsHelp(const std::string& n) {
    return "Playing:\n"
           "  --fullscreen         open full screen (F11 switches while playing)\n"
           "  --windowed           open in a window (the first time as large as the screen allows)\n"
           "  --kiosk              full screen, the whole keyboard kept by the game, never minimised,\n"
           "                       the way out left to the game (see below)\n"
           "  --mute               no sound and no music this time (the game's switches stay as set)\n"
           "  --data-dir=DIR       settings and the last screen capture (default $XDG_DATA_HOME/" +
           n +
           ")\n"
           "  --record=FILE        write this play's touches and keys as a script the headless\n"
           "                       driver replays (for a bug report)\n"
           "\n"
           "Bug reports and tests:\n"
           "  --headless           no window and no sound, on a simulated clock\n"
           "  --script=FILE|-      the commands of a headless run (- reads standard input)\n"
           "  --trace=FILE|-       what the game did, one JSON object a line (- is standard output)\n"
           "  --assets=DIR         the built assets (default assets/ next to the program, then\n"
           "                       ../share/" +
           n +
           "/assets from it)\n"
           "  --window=WxH         the window's size in pixels, and so its shape (default 640x1136)\n"
           "  --seed=N             seed of the game's random numbers\n"
           "  --host=SPEC          the desktop host's answers, e.g. online=1,banner=90\n"
           "  --run-for=SECONDS    length of a headless run without a script (default 10)\n"
           "  --strict-assets      a missing asset fails the run\n"
           "  --draw-every-frame   headless: draw every frame, as a window does (for measuring)\n"
           "  --frame-times=FILE   one JSON line a frame with its update and draw times (in a window\n"
           "                       also the present and the time between presents)\n"
           "  --list-scenes        print the scene names the script's scene command knows, and exit\n"
           "  --version            print the version and exit\n"
           "  --help               print this help and exit\n";
}

// The whole --help text: usage, what the program is, its options, the game's notes.
std::string help(const GameHooks& h) {
    // The two texts of the game are optional, and each brings its own blank line, so leaving one
    // out leaves no gap.
    std::string out = usage(h.programName);
    if (!h.about.empty()) out += "\n" + h.about;
    out += "\n" + optionsHelp(h.programName);
    if (!h.notes.empty()) out += "\n" + h.notes;
    return out;
}

// Decimal numbers only: an optional sign, digits with an optional fraction, an optional decimal
// exponent ("1.5", "-.25", "2e-3"). No hexadecimal, no "inf" or "nan", and the whole text: a
// byte that is not part of the number (a NUL among them) makes it no number.
bool parseNumber(const std::string& s, double& out) {
    // The grammar is checked by hand before strtod runs, because strtod alone would also take
    // leading blanks, hexadecimal, "inf" and "nan", and would stop quietly at trailing text.
    size_t i = 0, n = s.size();
    // Steps over a run of digits and returns how many there were, which may be none; the callers
    // decide whether none is allowed.
    auto digits = [&] {
        size_t from = i;
        while (i < n && s[i] >= '0' && s[i] <= '9') ++i;
        return i - from;
    };
    if (i < n && (s[i] == '+' || s[i] == '-')) ++i;
    size_t whole = digits(), fraction = 0;
    if (i < n && s[i] == '.') {
        ++i;
        fraction = digits();
    }
    // Digits on one side of the point are enough, so "5." and ".5" both pass while "." and "+" do
    // not.
    if (whole + fraction == 0) return false;
    if (i < n && (s[i] == 'e' || s[i] == 'E')) {
        ++i;
        if (i < n && (s[i] == '+' || s[i] == '-')) ++i;
        if (digits() == 0) return false;
    }
    if (i != n) return false;
    // A number can fit the grammar and still be too large: "1e999" becomes infinity and is refused
    // on the next line. By then out has been overwritten, so callers must not use it after a false
    // return.
    out = std::strtod(s.c_str(), nullptr);
    return std::isfinite(out);
}

// Accepts whole numbers from 0 to 9999999 by value, not by spelling: "2.0" and "1e3" pass as 2 and
// 1000, "2.5" does not. The upper limit keeps a later conversion to int in range.
bool parseCount(const std::string& s, double& out) {
    return parseNumber(s, out) && out >= 0 && out == std::floor(out) && out < 1e7;
}

// Runs of blanks count as one separator, and a blank line gives an empty list, which parseScript
// uses to skip it.
std::vector<std::string> splitWords(const std::string& line) {
    std::istringstream in(line);
    std::vector<std::string> w;
    std::string x;
    while (in >> x) w.push_back(x);
    return w;
}

}  // namespace

bool parseArguments(const std::vector<std::string>& args, DriverOptions& o, std::string& error, bool& exitNow,
                    std::string& exitText) {
    exitNow = false;
    // getopt_long: "--opt value" and "--opt=value" alike. It works on C strings and keeps its place
    // in globals: a copy of the words, and a fresh start (optind 0) for every call.
    enum : int {
        kHeadless = 256,
        kStrictAssets,
        kDrawEveryFrame,
        kFrameTimes,
        kVersion,
        kListScenes,
        kScript,
        kTrace,
        kDataDir,
        kAssets,
        kHost,
        kWindow,
        kSeed,
        kRunFor,
        kFullscreen,
        kWindowed,
        kKiosk,
        kMute,
        kRecord
    };
    static const option kLong[] = {
        {"headless", no_argument, nullptr, kHeadless},
        {"strict-assets", no_argument, nullptr, kStrictAssets},
        {"draw-every-frame", no_argument, nullptr, kDrawEveryFrame},
        {"frame-times", required_argument, nullptr, kFrameTimes},
        {"help", no_argument, nullptr, 'h'},
        {"version", no_argument, nullptr, kVersion},
        {"list-scenes", no_argument, nullptr, kListScenes},
        {"script", required_argument, nullptr, kScript},
        {"trace", required_argument, nullptr, kTrace},
        {"data-dir", required_argument, nullptr, kDataDir},
        {"assets", required_argument, nullptr, kAssets},
        {"host", required_argument, nullptr, kHost},
        {"window", required_argument, nullptr, kWindow},
        {"seed", required_argument, nullptr, kSeed},
        {"run-for", required_argument, nullptr, kRunFor},
        {"fullscreen", no_argument, nullptr, kFullscreen},
        {"windowed", no_argument, nullptr, kWindowed},
        {"kiosk", no_argument, nullptr, kKiosk},
        {"mute", no_argument, nullptr, kMute},
        {"record", required_argument, nullptr, kRecord},
        {nullptr, 0, nullptr, 0},
    };
    std::vector<std::string> words;
    words.reserve(args.size() + 1);
    words.push_back("pn");
    words.insert(words.end(), args.begin(), args.end());
    std::vector<char*> argv;
    for (auto& w : words) argv.push_back(w.data());
    argv.push_back(nullptr);
    const int argc = int(words.size());
    opterr = 0;
    optind = 0;
    int mode = -1;  // --fullscreen (1) or --windowed (0), whichever came last
    for (;;) {
        // '+': stop at the first word that is no option (it is then refused below); ':': a missing
        // value is told apart from an unknown option.
        int c = getopt_long(argc, argv.data(), "+:h", kLong, nullptr);
        if (c == -1) break;
        const std::string word = optind - 1 < argc ? words[size_t(optind - 1)] : std::string();
        const std::string v = optarg ? optarg : "";
        // A file or directory option given an empty value (often an unset shell variable) would
        // count as not given and fall back to the user's own files: refused instead.
        const bool names =
            c == kFrameTimes || c == kScript || c == kTrace || c == kDataDir || c == kAssets || c == kRecord;
        if (names && v.empty()) {
            for (const option* l = kLong; l->name; ++l)
                if (l->val == c)
                    error = std::string("empty value after --") + l->name + " (name a file or directory)";
            return false;
        }
        switch (c) {
            case ':':
                error = "missing value after " + word.substr(0, word.find('='));
                return false;
            case '?':
                error = "unknown argument '" + word + "'";
                return false;
            case kHeadless:
                o.headless = true;
                break;
            case kStrictAssets:
                o.strictAssets = true;
                break;
            case kDrawEveryFrame:
                o.drawEveryFrame = true;
                break;
            case kFrameTimes:
                o.frameTimes = v;
                break;
            case kScript:
                o.script = v;
                break;
            case kTrace:
                o.trace = v;
                break;
            case kDataDir:
                o.dataDir = v;
                break;
            case kAssets:
                o.assets = v;
                break;
            case kHost:
                o.hostSpec = v;
                break;
            case kRecord:
                o.record = v;
                break;
            case kFullscreen:
                mode = 1;
                break;
            case kWindowed:
                mode = 0;
                break;
            case kKiosk:
                o.kiosk = true;
                break;
            case kMute:
                o.mute = true;
                break;
            case 'h':
            case kVersion:
            case kListScenes:
                exitNow = true;
                exitText = c == 'h' ? "help" : c == kVersion ? "version" : "scenes";
                return true;
            case kWindow: {
                auto x = v.find('x');
                double w, h;
                if (x == std::string::npos || !parseCount(v.substr(0, x), w) ||
                    !parseCount(v.substr(x + 1), h) || w < 1 || h < 1 || w > 16384 || h > 16384) {
                    error = "bad --window value '" + v + "' (expected WxH, e.g. 640x1136)";
                    return false;
                }
                o.width = int(w);
                o.height = int(h);
                break;
            }
            case kSeed: {
                char* end = nullptr;
                unsigned long long n = std::strtoull(v.c_str(), &end, 10);
                if (v.empty() || v[0] < '0' || v[0] > '9' || !end || *end) {
                    error = "bad --seed value '" + v + "'";
                    return false;
                }
                o.seed = n;
                o.seedGiven = true;
                break;
            }
            case kRunFor: {
                double s;
                if (!parseNumber(v, s) || s < 0 || s > 1e6) {
                    error = "bad --run-for value '" + v + "'";
                    return false;
                }
                o.runFor = s;
                break;
            }
            default:
                error = "unknown argument '" + word + "'";
                return false;
        }
    }
    if (optind < argc) {
        error = "unknown argument '" + words[size_t(optind)] + "'";
        return false;
    }
    if (o.kiosk && mode == 0) {
        error = "--kiosk plays full screen: it cannot be --windowed";
        return false;
    }
    o.fullscreen = mode;
    return true;
}

bool ScriptReader::next(std::string& line) {
    line.clear();
    std::streambuf* buf = in_.rdbuf();
    if (!buf || buf->sgetc() == std::char_traits<char>::eof()) return false;
    ++lineNo_;
    tooLong_ = false;
    for (int c = buf->sbumpc(); c != std::char_traits<char>::eof() && c != '\n'; c = buf->sbumpc()) {
        // Past the limit the rest of the line is skipped, never held.
        if (line.size() < kMaxScriptLine)
            line.push_back(char(c));
        else
            tooLong_ = true;
    }
    if (!line.empty() && line.back() == '\r') line.pop_back();
    // Editors may start a UTF-8 file with a byte-order mark: it is no part of the first line.
    if (lineNo_ == 1 && line.compare(0, 3, "\xEF\xBB\xBF") == 0) line.erase(0, 3);
    return true;
}

bool parseScriptLine(std::string raw, int lineNo, bool tooLong, ScriptCommand& c, bool& blank,
                     std::string& error) {
    blank = false;
    // What a message repeats of the line: its start, enough to find it.
    auto quoted = [](const std::string& text) {
        constexpr size_t kShown = 80;
        return text.size() <= kShown ? text : text.substr(0, kShown) + "...";
    };
    if (tooLong) {
        error = "script line " + std::to_string(lineNo) + ": longer than " + std::to_string(kMaxScriptLine) +
                " bytes: " + quoted(raw);
        return false;
    }
    if (raw.find('\0') != std::string::npos) {
        error = "script line " + std::to_string(lineNo) + ": a NUL byte in the line";
        return false;
    }
    // A '#' at the start of a word starts a comment that runs to the end of the line.
    for (size_t i = 0; i < raw.size(); ++i)
        if (raw[i] == '#' && (i == 0 || raw[i - 1] == ' ' || raw[i - 1] == '\t')) {
            raw.erase(i);
            break;
        }
    auto w = splitWords(raw);
    if (w.empty()) {
        blank = true;
        return true;
    }
    c = ScriptCommand();
    c.line = lineNo;
    c.op = w[0];
    auto fail = [&](const std::string& why) {
        error = "script line " + std::to_string(lineNo) + ": " + why + ": " + quoted(raw);
        return false;
    };
    auto nums = [&](size_t n) {
        if (w.size() != n + 1) return false;
        for (size_t i = 1; i <= n; ++i) {
            double d;
            if (!parseNumber(w[i], d) || std::fabs(d) > 1e7) return false;
            c.nums.push_back(d);
        }
        return true;
    };
    // The rest of the line after the command word (file names may contain spaces).
    auto rest = [&]() {
        auto p = raw.find(w[0]) + w[0].size();
        auto s = raw.substr(p);
        s.erase(0, s.find_first_not_of(" \t"));
        s.erase(s.find_last_not_of(" \t") + 1);
        return s;
    };
    const std::string& op = c.op;
    if (op == "wait") {
        if (!nums(1) || c.nums[0] < 0 || c.nums[0] > 1e5) return fail("expected 'wait SECONDS'");
    } else if (op == "frames") {
        if (!nums(1) || c.nums[0] < 0 || c.nums[0] != std::floor(c.nums[0]))
            return fail("expected 'frames N'");
    } else if (op == "down" || op == "move" || op == "up" || op == "tap") {
        if (!nums(2)) return fail("expected '" + op + " X Y'");
    } else if (op == "drag") {
        if (!nums(5) || c.nums[4] < 0 || c.nums[4] > 1e4) return fail("expected 'drag X1 Y1 X2 Y2 SECONDS'");
    } else if (op == "key") {
        if (w.size() != 2) return fail("expected 'key back' or 'key N'");
        double d;
        if (w[1] == "back")
            c.nums.push_back(6);
        else if (parseCount(w[1], d) && d < 100000)
            c.nums.push_back(d);
        else
            return fail("expected 'key back' or 'key N'");
    } else if (op == "background" || op == "foreground" || op == "quit") {
        if (w.size() != 1) return fail("'" + op + "' takes no arguments");
    } else if (op == "host") {
        if (w.size() < 3) return fail("expected 'host KEY VALUE'");
        c.text = w[1];
        std::string r = rest();
        r = r.substr(r.find(w[1]) + w[1].size());
        r.erase(0, r.find_first_not_of(" \t"));
        c.text2 = r;
    } else if (op == "scene") {
        if (w.size() != 2) return fail("expected 'scene NAME'");
        c.text = w[1];
    } else if (op == "dump" || op == "shot") {
        c.text = rest();
        if (c.text.empty()) return fail("expected '" + op + " FILE'");
    } else {
        return fail("unknown command '" + op + "'");
    }
    return true;
}

bool parseScript(const std::string& text, std::vector<ScriptCommand>& out, std::string& error) {
    std::istringstream in(text);
    ScriptReader reader(in);
    std::string raw;
    while (reader.next(raw)) {
        ScriptCommand c;
        bool blank = false;
        if (!parseScriptLine(raw, reader.lineNumber(), reader.tooLong(), c, blank, error)) return false;
        if (!blank) out.push_back(std::move(c));
    }
    return true;
}

// ---------------- dump ----------------

namespace {

// Walks the tree from n downwards, parents before children. emplace keeps the first entry, so a
// node named by several inspectors keeps the name given by the one reached first, the outermost on
// its path.
void collectMembers(Node* n, std::map<const Node*, std::string>& names) {
    if (auto* ins = n->findInspector())
        for (auto& [node, name] : ins->memberNames()) names.emplace(node, name);
    for (auto& c : n->getChildren()) collectMembers(c.get(), names);
}

nlohmann::json colorJson(const Color3B& c) {
    return nlohmann::json::array({c.r, c.g, c.b});
}

// Adds n and then its subtree to one flat list. The id is taken on entry and the entry is pushed
// before the children are visited, so with a counter from 0 and an empty list a node's id is also
// its index in the list, and a parent always comes before its children.
void dumpNode(Node* n, const nlohmann::json& parent, Node* layer,
              const std::map<const Node*, std::string>& members, int& nextId, nlohmann::json& out) {
    int id = nextId++;
    nlohmann::json j;
    j["id"] = id;
    j["parent"] = parent;
    j["type"] = n->typeName();
    auto m = members.find(n);
    // Nodes that no inspector names keep the key with null, so readers can rely on it being there;
    // debug_name, by contrast, appears only when it is set.
    j["member"] = m == members.end() ? nlohmann::json(nullptr) : nlohmann::json(m->second);
    j["name"] = n->getName();
    j["tag"] = n->getTag();
    if (!n->getDebugName().empty()) j["debug_name"] = n->getDebugName();
    std::string img = n->imageName();
    j["image"] = img.empty() ? nlohmann::json(nullptr) : nlohmann::json(img);
    j["pos"] = toJson(n->getPosition());
    j["anchor"] = toJson(n->getAnchorPoint());
    j["size"] = toJson(n->getContentSize());
    j["scale"] = nlohmann::json::array({n->getScaleX(), n->getScaleY()});
    j["rotation"] = n->getRotation();
    j["z"] = n->getLocalZOrder();
    Rect box = n->getBoundingBox();
    j["box"] = toJson(box);
    // The bounding box is in the parent's coordinates, so it is the parent's transform, not the
    // node's own, that carries it to the layer. For a direct child of the layer the box is already
    // in layer coordinates and needs no change. The layer itself, and nodes outside it, get null.
    if (layer && n != layer && layer->isAncestorOf(n)) {
        Affine toLayer =
            n->getParent() == layer ? Affine::identity() : n->getParent()->getNodeToAncestorTransform(layer);
        j["layer_box"] = toJson(toLayer.applyRect(box));
    } else {
        j["layer_box"] = nullptr;
    }
    j["opacity"] = n->getOpacity();
    j["visible"] = n->isVisible();
    bool flip = false;
    // Only sprites can be flipped; other nodes report false so that the key is present for all of
    // them.
    if (auto* s = dynamic_cast<Sprite*>(n)) flip = s->isFlippedX();
    j["flipX"] = flip;
    j["color"] = colorJson(n->getColor());
    j["actions"] = n->getNumberOfRunningActions();
    // Runs after the common keys are set, so a node type can add its own or replace one of these.
    n->dumpExtra(j);
    out.push_back(std::move(j));
    // Visiting in draw order makes siblings appear in the list in the order they are painted.
    for (Node* c : n->childrenInDrawOrder()) dumpNode(c, id, layer, members, nextId, out);
}

// Every node of scene `s`, depth first in draw order, ids from `next` on.
nlohmann::json dumpTree(Scene* s, int& next) {
    nlohmann::json nodes = nlohmann::json::array();
    if (!s) return nodes;
    Node* layer = s->mainLayer();
    std::map<const Node*, std::string> members;
    if (layer) collectMembers(layer, members);
    dumpNode(s, nullptr, layer, members, next, nodes);
    return nodes;
}

}  // namespace

nlohmann::json dumpScene() {
    auto* d = Director::getInstance();
    nlohmann::json j;
    j["t"] = d->time();
    j["f"] = d->frameCount();
    Scene* s = d->getRunningScene();
    Node* layer = s ? s->mainLayer() : nullptr;
    j["scene"] = layer ? nlohmann::json(layer->className()) : nlohmann::json(nullptr);
    j["transition"] = d->isInTransition();
    j["globals"] = Inspector::globals();
    j["state"] =
        layer && layer->findInspector() ? layer->findInspector()->stateJson() : nlohmann::json::object();
    int next = 0;
    j["nodes"] = dumpTree(s, next);
    // During a transition the scene on its way out is shown until half-way: its class and its nodes
    // (numbered on after the running scene's, so every id in the dump is one node).
    Scene* out = d->getOutgoingScene();
    Node* outLayer = out ? out->mainLayer() : nullptr;
    if (out)
        j["outgoing"] = {
            {"scene", outLayer ? nlohmann::json(outLayer->className()) : nlohmann::json(nullptr)},
            {"state", outLayer && outLayer->findInspector() ? outLayer->findInspector()->stateJson()
                                                            : nlohmann::json::object()},
            {"nodes", dumpTree(out, next)}};
    else
        j["outgoing"] = nullptr;
    return j;
}

// ---------------- running ----------------

namespace {

// Writes the input of a window's play as a driver script that a headless run replays frame for
// frame. A script command gives each touch phase and key a frame of its own, so while recording the
// window does the same: the input waits in a queue and one event goes to each frame (moves of a
// finger that has not been delivered yet are merged, as one frame would merge them anyway). Keys
// pressed (not released) go along with the next event: the game reads only releases. Background
// and foreground take no frame, in the window as in the script. Only the first finger (touch 0) can
// be written; other fingers are played but noted as comments.
class Recorder {
  public:
    explicit Recorder(std::ostream& out) : out_(out) {}

    void input(const InputEvent& e) {
        if (e.kind == InputEvent::Kind::Touch && e.phase == TouchPhase::Moved && !queue_.empty()) {
            Entry& last = queue_.back();
            if (last.what == Entry::Input && last.event.kind == InputEvent::Kind::Touch &&
                last.event.phase == TouchPhase::Moved && last.event.id == e.id) {
                last.event = e;
                return;
            }
        }
        queue_.push_back(Entry{Entry::Input, e});
    }
    void background() { queue_.push_back(Entry{Entry::Background, {}}); }
    void foreground() { queue_.push_back(Entry{Entry::Foreground, {}}); }

    // Before a frame: hands the director what that frame gets, runs the entries that take no frame.
    template <class Bg, class Fg>
    void beforeFrame(Bg&& onBackground, Fg&& onForeground) {
        auto* d = Director::getInstance();
        while (!queue_.empty()) {
            Entry e = queue_.front();
            queue_.pop_front();
            if (e.what != Entry::Input) {
                catchUp();
                line(e.what == Entry::Background ? "background" : "foreground");
                if (e.what == Entry::Background)
                    onBackground();
                else
                    onForeground();
                continue;
            }
            d->queueInput(e.event);
            if (e.event.kind == InputEvent::Kind::KeyPressed) continue;
            catchUp();
            line(command(e.event));
            ++covered_;
            break;
        }
    }
    void afterFrame() { ++frames_; }
    // The frames after the last event, so the replay ends where the play did.
    void finish() {
        catchUp();
        out_.flush();
    }
    bool failed() const { return !out_; }

  private:
    struct Entry {
        enum What { Input, Background, Foreground } what;
        InputEvent event;
    };
    void catchUp() {
        if (frames_ > covered_) line("frames " + std::to_string(frames_ - covered_));
        covered_ = frames_;
    }
    void line(const std::string& text) { out_ << text << std::endl; }
    static std::string number(float v) {
        char buf[32];
        std::snprintf(buf, sizeof buf, "%.9g", double(v));
        return buf;
    }
    std::string command(const InputEvent& e) const {
        if (e.kind == InputEvent::Kind::KeyReleased)
            return e.key == 6 ? "key back" : "key " + std::to_string(e.key);
        Vec2 p = Director::getInstance()->convertToGL(e.viewPixel);
        const char* phase = e.phase == TouchPhase::Began   ? "down"
                            : e.phase == TouchPhase::Moved ? "move"
                                                           : "up";
        std::string cmd = std::string(phase) + " " + number(p.x) + " " + number(p.y);
        if (e.id != 0) return "frames 1  # finger " + std::to_string(e.id) + ": " + cmd;
        return cmd;
    }

    std::ostream& out_;
    std::deque<Entry> queue_;
    uint64_t frames_ = 0;   // frames run
    uint64_t covered_ = 0;  // frames the written lines account for
};

class Runner : public PlatformEvents {
  public:
    Runner(const GameHooks& h, Platform& p) : hooks(h), platform(p) {}

    void onInput(const InputEvent& e) override {
        if (recorder)
            recorder->input(e);
        else
            Director::getInstance()->queueInput(e);
    }
    void onBackground() override {
        if (recorder)
            recorder->background();
        else
            enterBackground();
    }
    void onForeground() override {
        if (recorder)
            recorder->foreground();
        else
            enterForeground();
    }
    void enterBackground() {
        if (hooks.background) hooks.background();
    }
    void enterForeground() {
        if (hooks.foreground) hooks.foreground();
    }
    void onQuit() override { quit = true; }
    void onResize(const Size& pixels) override { Director::getInstance()->setFrameSize(pixels); }

    void frame() {
        auto* d = Director::getInstance();
        const bool window = !platform.headless();
        if (window && paced) {
            // A script played in a window keeps the window's pace: one frame each 1/60 s.
            platform.pollEvents(*this);
            double step = d->getAnimationInterval(), now = platform.now();
            if (paceNext == 0 || now - paceNext > 0.25) paceNext = now;  // the first frame, or far behind
            for (; now < paceNext; now = platform.now()) platform.sleep(paceNext - now);
            paceNext += step;
        }
        if (audio.valid() && audio.wait_for(std::chrono::seconds(0)) == std::future_status::ready)
            SimpleAudioEngine::getInstance()->setBackend(audio.get());
        if (recorder) recorder->beforeFrame([this] { enterBackground(); }, [this] { enterForeground(); });
        const uint64_t pictures = TextureCache::mainThreadConversions(),
                       sounds = SimpleAudioEngine::mainThreadSoundDecodes();
        auto start = std::chrono::steady_clock::now();
        d->mainLoop(float(d->getAnimationInterval()));
        auto spent = std::chrono::steady_clock::now() - start;
        double presentMs = -1, gapMs = -1;
        if (window && d->getRenderer()) {
            platform.present();
            auto shownAt = std::chrono::steady_clock::now();
            presentMs = std::chrono::duration<double, std::milli>(shownAt - start - spent).count();
            if (lastShown) gapMs = std::chrono::duration<double, std::milli>(shownAt - *lastShown).count();
            lastShown = shownAt;
        }
        // Written once the frame is shown, so the file's first line also marks the first frame on screen.
        if (frameTimes)
            writeFrameTime(spent, presentMs, gapMs, TextureCache::mainThreadConversions() - pictures,
                           SimpleAudioEngine::mainThreadSoundDecodes() - sounds);
        if (!shown && d->frameCount() > 0) {
            shown = true;
            if (afterFirstFrame) afterFirstFrame();
        }
        if (d->hasEnded() && !exitTraced) {
            exitTraced = true;
            Trace::instance().emit({{"ev", "exit"}});
        }
        if (recorder) recorder->afterFrame();
    }
    bool ended() const { return quit || Director::getInstance()->hasEnded(); }

    // Play: takes the OS events and runs the frames that are due on the platform's clock (fixed
    // 1/60 s steps), `most` at a time; false once the game is over.
    bool pass(int most) {
        platform.pollEvents(*this);
        for (int i = 0; i < most && platform.now() >= next && !ended(); ++i) {
            frame();
            next += interval;
        }
        if (platform.now() - next > 0.25) next = platform.now();  // fell far behind: do not spiral
        return !ended() && !Trace::instance().failed() && !(frameTimes && frameTimes->failed());
    }
    double next = 0, interval = 1.0 / 60;

    // Opens the sound device on a worker (it takes a good part of a second on some machines); the
    // audio engine gets it at the start of the first frame after it is open.
    void openAudio(std::function<std::unique_ptr<AudioBackend>()> make) {
        auto task = std::make_shared<std::packaged_task<std::unique_ptr<AudioBackend>()>>(std::move(make));
        audio = task->get_future();
        runOnWorker([task] { (*task)(); });
    }
    // Waits for a device still being opened (the end of the program).
    void closeAudio() {
        if (audio.valid()) audio.get();
    }

    // One line: the frame's update and draw; in a window also the present and the time since the
    // last present; what the main thread decoded or converted itself (pictures, sounds).
    void writeFrameTime(std::chrono::steady_clock::duration spent, double presentMs, double gapMs,
                        uint64_t pictures, uint64_t sounds) {
        auto* d = Director::getInstance();
        if (d->frameCount() == lastTimedFrame) return;  // the loop was stopped: no frame ran
        lastTimedFrame = d->frameCount();
        Scene* s = d->getRunningScene();
        Node* layer = s ? s->mainLayer() : nullptr;
        double total = std::chrono::duration<double, std::milli>(spent).count();
        double draw = d->lastDrawMs();
        auto ms = [](double v) { return std::round(v * 1e4) / 1e4; };
        nlohmann::ordered_json j = {{"f", d->frameCount()},
                                    {"scene", layer ? layer->className() : "Scene"},
                                    {"update_ms", ms(std::max(0.0, total - draw))},
                                    {"draw_ms", ms(draw)}};
        if (presentMs >= 0) j["present_ms"] = ms(presentMs);
        if (gapMs >= 0) j["gap_ms"] = ms(gapMs);
        j["main_picture_conversions"] = pictures;
        j["main_sound_decodes"] = sounds;
        frameTimes->write(j.dump());
    }

    // Script coordinates are in the director's window units with y upwards; view pixels have y
    // downwards, so y is turned over before scaling. With a 640x1136 window size and a 320x568
    // frame, (100, 136) becomes x = 50 and y = (1136 - 136) * 568 / 1136 = 500.
    Vec2 toView(double x, double y) const {
        auto* d = Director::getInstance();
        Size f = d->getFrameSize(), w = d->getWinSize();
        return Vec2(float(x * f.width / w.width), float((w.height - y) * f.height / w.height));
    }
    // Each touch event gets a frame of its own, so the phases of one gesture never share a frame;
    // a tap therefore takes two.
    void touch(TouchPhase ph, double x, double y) {
        InputEvent e;
        e.kind = InputEvent::Kind::Touch;
        e.phase = ph;
        e.viewPixel = toView(x, y);
        Director::getInstance()->queueInput(e);
        frame();
    }

    // Runs one script command; returns false with an error (exit 2) or sets `stop`.
    bool run(const ScriptCommand& c, std::string& error) {
        const std::string& op = c.op;
        auto* d = Director::getInstance();
        if (op == "wait") {
            long n = std::lround(c.nums[0] * 60);
            for (long i = 0; i < n && !ended(); ++i) frame();
        } else if (op == "frames") {
            for (long i = 0; i < long(c.nums[0]) && !ended(); ++i) frame();
        } else if (op == "down") {
            touch(TouchPhase::Began, c.nums[0], c.nums[1]);
        } else if (op == "move") {
            touch(TouchPhase::Moved, c.nums[0], c.nums[1]);
        } else if (op == "up") {
            touch(TouchPhase::Ended, c.nums[0], c.nums[1]);
        } else if (op == "tap") {
            touch(TouchPhase::Began, c.nums[0], c.nums[1]);
            if (!ended()) touch(TouchPhase::Ended, c.nums[0], c.nums[1]);
        } else if (op == "drag") {
            double x1 = c.nums[0], y1 = c.nums[1], x2 = c.nums[2], y2 = c.nums[3];
            long n = std::max(1L, std::lround(c.nums[4] * 60));
            touch(TouchPhase::Began, x1, y1);
            for (long i = 1; i <= n && !ended(); ++i) {
                double f = double(i) / double(n);
                touch(TouchPhase::Moved, x1 + (x2 - x1) * f, y1 + (y2 - y1) * f);
            }
            if (!ended()) touch(TouchPhase::Ended, x2, y2);
        } else if (op == "key") {
            InputEvent e;
            e.kind = InputEvent::Kind::KeyReleased;
            e.key = int(c.nums[0]);
            d->queueInput(e);
            frame();
        } else if (op == "background") {
            onBackground();
        } else if (op == "foreground") {
            onForeground();
        } else if (op == "host") {
            if (!hooks.hostSet || !hooks.hostSet(c.text, c.text2)) {
                error = "script line " + std::to_string(c.line) + ": bad host setting '" + c.text + " " +
                        c.text2 + "'";
                return false;
            }
        } else if (op == "scene") {
            Scene* s = hooks.createScene ? hooks.createScene(c.text) : nullptr;
            if (!s) {
                error = "script line " + std::to_string(c.line) + ": unknown scene '" + c.text + "'";
                return false;
            }
            d->replaceScene(s);
            frame();
        } else if (op == "dump") {
            std::string why;
            if (!Files::writeOutput(
                    c.text, dumpScene().dump(1, ' ', false, nlohmann::json::error_handler_t::replace) + "\n",
                    &why)) {
                error = "script line " + std::to_string(c.line) + ": cannot write '" + c.text + "': " + why;
                return false;
            }
        } else if (op == "shot") {
            Renderer* r = d->getRenderer();
            if (!r) {
                error = "script line " + std::to_string(c.line) +
                        ": shot needs rendering, which this run has not";
                return false;
            }
            Image img = r->readPixels();
            std::string why = "nothing was drawn";
            if (img.empty() || !img.savePng(c.text, &why)) {
                error = "script line " + std::to_string(c.line) + ": cannot write '" + c.text + "': " + why;
                return false;
            }
        } else if (op == "quit") {
            stop = true;
        }
        return true;
    }

    GameHooks hooks;  // a copy: a page runs the frames after runProgram has returned
    Platform& platform;
    Recorder* recorder = nullptr;
    LineWriter* frameTimes = nullptr;
    std::function<void()> afterFirstFrame;
    // A window playing a script: frames at the window's pace (paceNext: when the next one is due).
    bool paced = false;
    double paceNext = 0;
    std::optional<std::chrono::steady_clock::time_point> lastShown;
    std::future<std::unique_ptr<AudioBackend>> audio;  // the window's sound device, being opened
    uint64_t lastTimedFrame = 0;
    bool shown = false;
    bool quit = false;
    bool stop = false;
    bool exitTraced = false;
};

// Hands each item to the game at once: "online=1,banner=90" makes two calls, ("online", "1") and
// ("banner", "90"). The split is at the first '=', so a value may contain more of them. Empty
// items are skipped, and those before a bad item have already been applied when it fails.
bool applyHostSpec(GameHooks& hooks, const std::string& spec, std::string& error) {
    std::stringstream ss(spec);
    std::string item;
    while (std::getline(ss, item, ',')) {
        if (item.empty()) continue;
        auto eq = item.find('=');
        if (eq == std::string::npos || !hooks.hostSet ||
            !hooks.hostSet(item.substr(0, eq), item.substr(eq + 1))) {
            error = "bad --host item '" + item + "'";
            return false;
        }
    }
    return true;
}

}  // namespace

std::string windowStateFile(const std::string& programName) {
    std::string base = xdgConfigHome();
    return base.empty() ? "" : base + "/" + programName + "/window.json";
}

std::string binaryDirectory(const char* argv0) {
    std::error_code ec;
    // The link names the running program itself, however it was started; argv[0] is only the
    // fallback when the link cannot be read.
    fs::path exe = fs::read_symlink("/proc/self/exe", ec);
    if (ec || exe.empty()) exe = fs::absolute(argv0 ? argv0 : "", ec);
    return exe.parent_path().string();
}

// A directory given by the user is the only place searched, so a wrong --assets fails instead of
// quietly falling back to other assets. Otherwise, for a program "g" in /opt/bin, the places are
// /opt/bin/assets and then /opt/share/g/assets.
std::vector<std::string> assetSearchPath(const std::string& given, const std::string& binaryDir,
                                         const std::string& programName) {
    if (!given.empty()) return {given};
    fs::path bin(binaryDir);
    return {(bin / "assets").string(),
            (bin / ".." / "share" / programName / "assets").lexically_normal().string()};
}

// The marker file decides, so an empty or unrelated directory of the right name does not count.
// With the error code a place that does not exist gives false and no exception.
bool holdsAssets(const std::string& dir, const std::string& marker) {
    std::error_code ec;
    return fs::is_regular_file(fs::path(dir) / marker, ec);
}

int runProgram(int argc, char** argv, GameHooks hooks) {
    std::vector<std::string> args(argv + 1, argv + argc);
    DriverOptions o;
    std::string error, text;
    bool exitNow = false;
    const std::string& name = hooks.programName;
    if (!parseArguments(args, o, error, exitNow, text)) {
        std::cerr << name << ": " << error << "\n" << usage(name);
        return 2;
    }
    if (exitNow) {
        if (text == "scenes") {
            // The names the script's `scene` command knows, one a line (for tools that visit them all).
            if (hooks.sceneNames)
                for (const auto& n : hooks.sceneNames()) std::cout << n << "\n";
            return 0;
        }
        std::cout << (text == "version" ? name + " " + hooks.version + "\n" : help(hooks));
        return 0;
    }
    if (const char* s = std::getenv("PN_STRICT_ASSETS"); s && *s && std::string(s) != "0")
        o.strictAssets = true;

    // The script is read a line at a time, never whole. One in a regular file is checked to its
    // end before anything runs, then read again to run; one from standard input or a pipe runs as it
    // comes, each line checked when it is read.
    std::ifstream scriptFile;
    std::istream* scriptIn = nullptr;
    const bool haveScript = !o.script.empty();
    if (haveScript) {
        std::error_code ec;
        if (o.script == "-") {
            scriptIn = &std::cin;
        } else if (std::filesystem::is_directory(o.script, ec)) {
            std::cerr << name << ": cannot read script '" << o.script << "': it is a directory\n";
            return 2;
        } else {
            scriptFile.open(o.script, std::ios::binary);
            if (!scriptFile) {
                std::cerr << name << ": cannot read script '" << o.script << "'\n";
                return 2;
            }
            scriptIn = &scriptFile;
            if (std::filesystem::is_regular_file(o.script, ec)) {
                ScriptReader check(scriptFile);
                std::string raw;
                ScriptCommand c;
                bool blank = false;
                while (check.next(raw))
                    if (!parseScriptLine(raw, check.lineNumber(), check.tooLong(), c, blank, error)) {
                        std::cerr << name << ": " << error << "\n";
                        return 2;
                    }
                scriptFile.clear();
                scriptFile.seekg(0);
            }
        }
    }
    if (!o.trace.empty() && !Trace::instance().open(o.trace)) {
        std::cerr << name << ": cannot open trace '" << o.trace << "'\n";
        return 2;
    }
    // On the heap: a page's loop keeps it after this function has returned.
    auto frameTimes = std::make_unique<LineWriter>();
    if (!o.frameTimes.empty()) {
        if (!frameTimes->open(o.frameTimes)) {
            std::cerr << name << ": cannot write frame times to '" << o.frameTimes << "'\n";
            return 2;
        }
    }
    // The directories given must be usable: a run that cannot keep its settings, or finds no
    // asset at all, would look like success and prove nothing.
    {
        std::error_code ec;
        if (!o.dataDir.empty()) {
            std::filesystem::create_directories(o.dataDir, ec);
            if (!std::filesystem::is_directory(o.dataDir, ec) ||
                access(o.dataDir.c_str(), W_OK | X_OK) != 0) {
                std::cerr << name << ": cannot use data directory '" << o.dataDir
                          << "': not a writable directory\n";
                return 2;
            }
        }
        if (!o.assets.empty() && !std::filesystem::is_directory(o.assets, ec)) {
            std::cerr << name << ": asset directory '" << o.assets << "' is not a directory\n";
            return 2;
        }
    }
    if (!applyHostSpec(hooks, o.hostSpec, error)) {
        std::cerr << name << ": " << error << "\n";
        return 2;
    }

    // Files: the first place of the search path that holds the assets.
    auto& files = Files::instance();
    std::vector<std::string> places =
        assetSearchPath(o.assets, binaryDirectory(argc > 0 ? argv[0] : nullptr), name);
    auto found = std::find_if(places.begin(), places.end(),
                              [&](const std::string& dir) { return holdsAssets(dir, hooks.assetMarker); });
    if (found == places.end()) {
        std::string looked;
        for (const auto& p : places) looked += (looked.empty() ? "" : ", ") + p;
        std::cerr << name << ": the game's assets are not in " << looked
                  << " (build or install them, or name their directory with --assets DIR)\n";
        Trace::instance().close();
        return 1;
    }
    files.setAssetDir(*found);
    files.setProgramName(name);
    // Assets made per language (the spoken praise) in the user's language; English otherwise.
    files.setLanguage(files.languageForLocale());
    if (!files.language().empty()) log("assets in language: %s", files.language().c_str());
    if (!o.dataDir.empty()) files.setWritableDir(o.dataDir);
    // What writes cut short by the last run left in the writable directory (a screenshot's, the
    // settings'): gone before anything reads or writes there.
    if (const std::string dir = files.writableDir(); !dir.empty())
        for (const auto& tmp : Files::removeLeftoversIn(dir))
            log("removed %s left by an unfinished write", tmp.c_str());
    files.setStrict(o.strictAssets);
    const uint64_t seed = o.seedGiven ? o.seed : (o.headless ? 1 : uint64_t(std::time(nullptr)));
    seedRandom(seed);
    const bool kiosk = o.kiosk || (hooks.kioskSetting && hooks.kioskSetting());
    setKioskMode(kiosk);

    std::ofstream recordFile;
    if (!o.record.empty()) {
        recordFile.open(o.record);
        if (!recordFile) {
            std::cerr << name << ": cannot write the recording to '" << o.record << "'\n";
            return 2;
        }
    }

    PlatformOptions po;
    po.headless = o.headless;
    po.width = o.width;
    po.height = o.height;
    po.designWidth = hooks.designSize.width;
    po.designHeight = hooks.designSize.height;
    po.title = hooks.windowTitle.empty() ? name : hooks.windowTitle;
    po.appId = hooks.appId;
    po.iconAsset = hooks.iconAsset;
    po.windowStateFile = windowStateFile(name);
    po.drawEveryFrame = o.drawEveryFrame;
    po.fonts = hooks.fonts;
    po.kiosk = kiosk;
    po.fullscreen = kiosk ? 1 : o.fullscreen;
    std::unique_ptr<Platform> platform = hooks.makePlatform ? hooks.makePlatform(po, error) : nullptr;
    if (!platform) {
        if (!o.headless) {
            std::cerr << name << ": cannot open a window: " << error << "\n";
            return 1;
        }
        platform = createNullPlatform(o.width, o.height);
    }

    auto* d = Director::getInstance();
    d->setFrameSize(platform->frameSize());
    d->setRenderer(platform->renderer());
    setTextRasterizer(platform->text());
    setKioskApplier([p = platform.get()](bool on) { p->setKiosk(on); });
    // Headless runs record sound from the start. A window shows its first frame before the sound
    // device is opened; the audio engine then hands the device what the game asked for until then.
    // A muted run opens no sound device at all.
    auto makeAudio = [p = platform.get(), mute = o.mute]() -> std::unique_ptr<AudioBackend> {
        if (mute) return std::make_unique<RecordingAudio>();
        return p->makeAudio();
    };
    if (platform->headless()) SimpleAudioEngine::getInstance()->setBackend(makeAudio());
    d->onReplaceRequested = [](Scene* s, const char* transition, float duration) {
        Node* layer = s ? s->mainLayer() : nullptr;
        Trace::instance().emit({{"ev", "scene"},
                                {"name", layer ? layer->className() : "Scene"},
                                {"transition", transition},
                                {"duration", duration}});
    };

    if (hooks.platformReady) hooks.platformReady(platform->headless());
    auto runner = std::make_unique<Runner>(hooks, *platform);
    if (!platform->headless())
        runner->afterFirstFrame = [r = runner.get(), makeAudio] { r->openAudio(makeAudio); };
    runner->paced = haveScript && !platform->headless();
    if (frameTimes->isOpen()) runner->frameTimes = frameTimes.get();
    std::unique_ptr<Recorder> recorder;
    if (recordFile.is_open()) {
        // The header says how to replay: the same seed, window, host and mode.
        Size f = d->getFrameSize();
        recordFile << "# " << name << " " << hooks.version << ", recorded play. Replay it with:\n# " << name
                   << " --headless --seed=" << seed << " --window=" << int(std::lround(f.width)) << "x"
                   << int(std::lround(f.height)) << (o.hostSpec.empty() ? "" : " --host=" + o.hostSpec)
                   << (kiosk ? " --kiosk" : "") << " --script=FILE\n"
                   << "# (and a copy of the settings the play started with in --data-dir)\n";
        recorder = std::make_unique<Recorder>(recordFile);
        runner->recorder = recorder.get();
    }
    if (o.mute) log("sound and music are off for this run (--mute)");
    if (hooks.launch) hooks.launch();

    auto& trace = Trace::instance();
    // A record the run was asked for that can no longer be written ends the run: going on would
    // only look like success.
    auto lost = [&] { return trace.failed() || frameTimes->failed(); };
    int status = 0;
    if (haveScript) {
        ScriptReader reader(*scriptIn);
        std::string raw;
        ScriptCommand c;
        bool blank = false;
        while (!runner->ended() && !runner->stop && !lost() && reader.next(raw)) {
            bool good = parseScriptLine(raw, reader.lineNumber(), reader.tooLong(), c, blank, error);
            if (good && !blank) {
                if (!runner->platform.headless()) platform->pollEvents(*runner);
                good = runner->run(c, error);
            }
            if (!good) {
                std::cerr << name << ": " << error << "\n";
                status = 2;
                break;
            }
        }
    } else if (o.headless) {
        long n = std::lround(o.runFor * 60);
        for (long i = 0; i < n && !runner->ended() && !lost(); ++i) runner->frame();
    } else if (platform->ownsLoop()) {
        // A page runs the frames after this function has returned, when its stack is gone: what
        // they use stays on the heap for the page's life. A late display frame catches up a little.
        Runner* r = runner.release();
        platform.release();
        recorder.release();
        if (frameTimes->isOpen()) r->frameTimes = frameTimes.release();
        r->interval = d->getAnimationInterval();
        r->next = r->platform.now();
        r->platform.runLoop([r] { return r->pass(4); });
        return 0;
    } else {
        // Play: a real clock paces fixed 1/60 s frames.
        runner->interval = d->getAnimationInterval();
        runner->next = platform->now();
        while (runner->pass(1))
            if (double now = platform->now(); now < runner->next) platform->sleep(runner->next - now);
    }
    if (recorder) {
        recorder->finish();
        if (recorder->failed()) {
            std::cerr << name << ": cannot write the recording to '" << o.record << "'\n";
            if (status == 0) status = 2;
        }
    }
    setKioskApplier(nullptr);
    if (files.strict() && files.missingCount() > 0) {
        std::cerr << name << ": " << files.missingCount() << " missing asset request(s) in strict mode\n";
        if (status == 0) status = 1;
    }
    runner->closeAudio();
    d->reset();
    SimpleAudioEngine::getInstance()->setBackend(nullptr);
    setTextRasterizer(nullptr);
    d->setRenderer(nullptr);
    if (!trace.close()) {
        // What was asked for is lost: as bad as a file that cannot be opened.
        std::cerr << name << ": cannot write trace '" << o.trace << "': " << trace.error() << "\n";
        status = 2;
    }
    if (!frameTimes->close()) {
        std::cerr << name << ": cannot write frame times to '" << o.frameTimes << "': " << frameTimes->error()
                  << "\n";
        status = 2;
    }
    return status;
}

}  // namespace pn
