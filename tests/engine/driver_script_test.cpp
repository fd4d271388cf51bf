// The headless driver's script and argument parsing, and the built binary end to end.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "engine/driver.h"

namespace pn::test {
namespace {

namespace fs = std::filesystem;

// Tests the driver's input in three layers: the script parser and the argument parser called
// directly, then the built program run through a shell. The parser tests compare parsed fields for
// good text and look for the offending line or word in the message for bad text. The binary tests
// share a fixture whose temporary directory holds the script, the captured output and the files a
// run writes; run() starts the program and returns its exit status with both streams.
TEST(DriverScript, ParsesCommandsWithTheirLineNumbers) {
    const std::string text =
        "# a comment\n"
        "\n"
        "wait 1.5\r\n"
        "   frames 3\n"
        "down 10 20\n"
        "move 11.5 -2\n"
        "up 12 22\n"
        "tap 320 568\n"
        "drag 1 2 3 4 0.5\n"
        "key back\n"
        "key 27\n"
        "background\n"
        "foreground\n"
        "host online 1\n"
        "host text bannerHeight 90 px\n"
        "scene LevelScreen\n"
        "dump out dir/level dump.json\n"
        "shot shot.png\n"
        "  # indented comment\n"
        "quit\n";
    std::vector<ScriptCommand> cmds;
    std::string error;
    ASSERT_TRUE(parseScript(text, cmds, error)) << error;
    // A fatal check, because the loop below uses the index into cmds for expected as well: an
    // eighteenth command would read past the table. The 20 lines hold two comments and one blank
    // line, which leaves 17.
    ASSERT_EQ(cmds.size(), 17u);
    struct Expect {
        int line;
        const char* op;
        std::vector<double> nums;
        const char* text;
        const char* text2;
    };
    const Expect expected[] = {
        {3, "wait", {1.5}, "", ""},
        {4, "frames", {3}, "", ""},
        {5, "down", {10, 20}, "", ""},
        {6, "move", {11.5, -2}, "", ""},
        {7, "up", {12, 22}, "", ""},
        {8, "tap", {320, 568}, "", ""},
        {9, "drag", {1, 2, 3, 4, 0.5}, "", ""},
        {10, "key", {6}, "", ""},
        {11, "key", {27}, "", ""},
        {12, "background", {}, "", ""},
        {13, "foreground", {}, "", ""},
        {14, "host", {}, "online", "1"},
        {15, "host", {}, "text", "bannerHeight 90 px"},
        {16, "scene", {}, "LevelScreen", ""},
        {17, "dump", {}, "out dir/level dump.json", ""},
        {18, "shot", {}, "shot.png", ""},
        {20, "quit", {}, "", ""},
    };
    for (size_t i = 0; i < cmds.size(); ++i) {
        SCOPED_TRACE("command " + std::to_string(i));
        EXPECT_EQ(cmds[i].line, expected[i].line);
        EXPECT_EQ(cmds[i].op, expected[i].op);
        EXPECT_EQ(cmds[i].nums, expected[i].nums);
        EXPECT_EQ(cmds[i].text, expected[i].text);
        EXPECT_EQ(cmds[i].text2, expected[i].text2);
    }
}

TEST(DriverScript, EveryKindOfBadLineNamesItsLineNumber) {
    // Negative values are refused for wait, frames, key and the drag's duration, yet move accepts
    // -2 in the test above. A scene name is a single word, unlike a dump path. A coordinate of
    // 1e30 is refused although it is a finite double, and command words must be in lower case.
    const char* bad[] = {
        "bogus",
        "wait",
        "wait soon",
        "wait -1",
        "wait 1 2",
        "wait nan",
        "wait inf",
        "frames 1.5",
        "frames -2",
        "frames",
        "down 10",
        "move a b",
        "up 1 2 3",
        "tap",
        "drag 1 2 3 4",
        "drag 1 2 3 4 -1",
        "key",
        "key sideways",
        "key -3",
        "key back now",
        "background now",
        "foreground 1",
        "quit please",
        "host",
        "host online",
        "scene",
        "scene Main Screen",
        "dump",
        "shot",
        "tap 1e30 5",
        "WAIT 1",
    };
    for (const char* line : bad) {
        SCOPED_TRACE(line);
        // The bad line is the fourth, after a comment, a blank line and a good line.
        std::string text = std::string("# header\n\nwait 1\n") + line + "\nwait 1\n";
        std::vector<ScriptCommand> cmds;
        std::string error;
        EXPECT_FALSE(parseScript(text, cmds, error));
        EXPECT_NE(error.find("line 4"), std::string::npos) << error;
    }
}

// Lines come one at a time: a line past the limit keeps only its start (its message quotes that
// start, cut), and the next line is read whole with its own number.
TEST(DriverScript, LinesAreReadOneAtATimeWithALimit) {
    const std::string huge(kMaxScriptLine * 3, 'w');
    // The literal is split after the second mark because a hex escape takes in every hex digit
    // that follows, and the f of frames is one. The w of wait is not, so the first mark needs no
    // split.
    std::istringstream in("\xEF\xBB\xBFwait 1\r\n" + huge + "\n\xEF\xBB\xBF" + "frames 2\nlast");
    ScriptReader reader(in);
    std::string line;
    ASSERT_TRUE(reader.next(line));
    EXPECT_EQ(line, "wait 1") << "the byte-order mark and the CR go";
    EXPECT_FALSE(reader.tooLong());
    ASSERT_TRUE(reader.next(line));
    EXPECT_TRUE(reader.tooLong());
    EXPECT_EQ(line.size(), kMaxScriptLine) << "never more than the limit held";
    ScriptCommand c;
    bool blank = false;
    std::string error;
    // The reader only flags and cuts the long line; parseScriptLine turns the flag into the error,
    // so both the number and the flag have to be passed on.
    EXPECT_FALSE(parseScriptLine(line, reader.lineNumber(), reader.tooLong(), c, blank, error));
    EXPECT_EQ(error, "script line 2: longer than 65536 bytes: " + std::string(80, 'w') + "...");
    ASSERT_TRUE(reader.next(line));
    EXPECT_EQ(reader.lineNumber(), 3);
    EXPECT_EQ(line,
              "\xEF\xBB\xBF"
              "frames 2")
        << "a mark inside the script is no mark";
    ASSERT_TRUE(reader.next(line));
    EXPECT_EQ(line, "last") << "a last line without its newline";
    EXPECT_FALSE(reader.next(line));
    // A bad line's message quotes its start only.
    EXPECT_FALSE(parseScriptLine("fly " + huge.substr(0, 1000), 9, false, c, blank, error));
    // The 83 is 80 quoted bytes plus three dots, the same cut as for the overlong line above.
    EXPECT_EQ(error.size(), std::string("script line 9: unknown command 'fly': ").size() + 83) << error;
}

TEST(DriverArguments, GoodArguments) {
    DriverOptions o;
    std::string error, text;
    bool exitNow = true;
    ASSERT_TRUE(parseArguments({"--headless",
                                "--script",
                                "s.txt",
                                "--trace",
                                "-",
                                "--data-dir",
                                "/tmp/d",
                                "--assets",
                                "a",
                                "--window",
                                "320x568",
                                "--seed",
                                "7",
                                "--host",
                                "online=1,banner=90",
                                "--run-for",
                                "2.5",
                                "--draw-every-frame",
                                "--frame-times",
                                "f.jsonl"},
                               o, error, exitNow, text))
        << error;
    EXPECT_FALSE(exitNow);
    EXPECT_TRUE(o.headless);
    EXPECT_EQ(o.script, "s.txt");
    EXPECT_EQ(o.trace, "-");
    EXPECT_EQ(o.dataDir, "/tmp/d");
    EXPECT_EQ(o.assets, "a");
    EXPECT_EQ(o.width, 320);
    EXPECT_EQ(o.height, 568);
    EXPECT_EQ(o.seed, 7u);
    EXPECT_TRUE(o.seedGiven);
    EXPECT_EQ(o.hostSpec, "online=1,banner=90");
    EXPECT_DOUBLE_EQ(o.runFor, 2.5);
    EXPECT_TRUE(o.drawEveryFrame);
    EXPECT_EQ(o.frameTimes, "f.jsonl");

    // Both flags count as a successful parse: the result is true, with exitNow set and text
    // filled, and no error is involved.
    for (const char* flag : {"--help", "--version"}) {
        DriverOptions d;
        ASSERT_TRUE(parseArguments({flag}, d, error, exitNow, text));
        EXPECT_TRUE(exitNow) << flag;
        EXPECT_FALSE(text.empty()) << flag;
    }
}

// "--opt=value" reads as "--opt value"; the window's mode, kiosk, mute and the recording.
TEST(DriverArguments, ValuesAfterAnEqualsSignAndTheWindowsModes) {
    DriverOptions o;
    std::string error, text;
    bool exitNow = true;
    // Only the first equals sign separates an option from its value, so /tmp/a=b arrives whole.
    // The two-argument form still works beside it, as --record shows.
    ASSERT_TRUE(parseArguments({"--seed=9", "--window=320x568", "--trace=-", "--data-dir=/tmp/a=b", "--mute",
                                "--kiosk", "--fullscreen", "--record", "r.txt"},
                               o, error, exitNow, text))
        << error;
    EXPECT_EQ(o.seed, 9u);
    EXPECT_EQ(o.width, 320);
    EXPECT_EQ(o.trace, "-");
    EXPECT_EQ(o.dataDir, "/tmp/a=b");
    EXPECT_TRUE(o.mute);
    EXPECT_TRUE(o.kiosk);
    EXPECT_EQ(o.fullscreen, 1);
    EXPECT_EQ(o.record, "r.txt");

    struct Mode {
        std::vector<std::string> args;
        int fullscreen;
    };
    // fullscreen has three states: -1 when neither switch is given, 1 for fullscreen and 0 for
    // windowed. The two switches may appear together, and the last one wins, so --windowed then
    // --fullscreen gives 1.
    const Mode modes[] = {{{}, -1},
                          {{"--fullscreen"}, 1},
                          {{"--windowed"}, 0},
                          {{"--windowed", "--fullscreen"}, 1},
                          {{"--fullscreen", "--windowed"}, 0}};
    for (const auto& m : modes) {
        DriverOptions d;
        ASSERT_TRUE(parseArguments(m.args, d, error, exitNow, text)) << error;
        EXPECT_EQ(d.fullscreen, m.fullscreen) << m.args.size();
    }
}

TEST(DriverArguments, BadArgumentsAreNamed) {
    struct Case {
        std::vector<std::string> args;
        const char* named;  // what the message must mention
    };
    // Some refusals are less obvious: 0x10 reads as a width of zero, a switch such as --headless
    // takes no value after an equals sign, and --kiosk excludes --windowed although it goes with
    // --fullscreen above. An empty value fails in either spelling, --seed= or --seed followed by
    // an empty argument.
    const Case cases[] = {
        {{"--bogus"}, "--bogus"},
        {{"--headless", "extra"}, "extra"},
        {{"--script"}, "--script"},
        {{"--trace"}, "--trace"},
        {{"--window"}, "--window"},
        {{"--window", "640"}, "640"},
        {{"--window", "0x10"}, "0x10"},
        {{"--window", "axb"}, "axb"},
        {{"--window", "640x1136x2"}, "640x1136x2"},
        {{"--seed", "-1"}, "-1"},
        {{"--seed", "seven"}, "seven"},
        {{"--seed", ""}, "--seed"},
        {{"--run-for", "-1"}, "-1"},
        {{"--run-for", "forever"}, "forever"},
        {{"--run-for", "nan"}, "nan"},
        {{"--frame-times"}, "--frame-times"},
        {{"--record"}, "--record"},
        {{"--seed="}, "--seed"},
        {{"--headless=1"}, "--headless=1"},
        {{"--kiosk", "--windowed"}, "--windowed"},
        {{"-x"}, "-x"},
        // An empty path (an unset variable in a test script) is no path: never the user's own files.
        {{"--data-dir", ""}, "empty value after --data-dir"},
        {{"--assets", ""}, "empty value after --assets"},
        {{"--script", ""}, "empty value after --script"},
        {{"--trace", ""}, "empty value after --trace"},
        {{"--frame-times", ""}, "empty value after --frame-times"},
        {{"--data-dir="}, "empty value after --data-dir"},
        {{"--assets="}, "empty value after --assets"},
        {{"--record", ""}, "empty value after --record"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.args.front() + (c.args.size() > 1 ? " " + c.args[1] : ""));
        DriverOptions o;
        std::string error, text;
        bool exitNow = false;
        EXPECT_FALSE(parseArguments(c.args, o, error, exitNow, text));
        EXPECT_NE(error.find(c.named), std::string::npos) << error;
    }
}

// ---------------- the built binary ----------------

class DriverBinary : public ::testing::Test {
  protected:
    // Makes a fresh directory for each test. mkdtemp replaces the X's in place, so it gets the
    // string's own buffer, and dir is taken from the string only afterwards.
    void SetUp() override {
        std::string tmpl = (fs::temp_directory_path() / "pn_driver_XXXXXX").string();
        ASSERT_NE(mkdtemp(tmpl.data()), nullptr);
        dir = tmpl;
    }
    // The error_code overload keeps a failed removal from throwing; the result is ignored.
    void TearDown() override {
        std::error_code ec;
        fs::remove_all(dir, ec);
    }
    struct Result {
        int status = -1;
        std::string out, err;
    };
    // Runs the game headless with `script` (and extra arguments); captures its output.
    Result run(const std::string& script, const std::string& extra = "") {
        // The temporary stream closes at the end of this statement, so the script is written out
        // before the program starts.
        std::ofstream(dir / "script.txt") << script;
        // The dummy SDL drivers remove the need for a display or sound device, and the data
        // directory stays inside the test's own. extra goes in unquoted so that it can hold
        // several arguments; a caller must quote the paths in it.
        std::string cmd = "SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy '" + std::string(PN_BINARY) +
                          "' --headless --data-dir '" + (dir / "data").string() + "' --script '" +
                          (dir / "script.txt").string() + "' " + extra + " >'" + (dir / "out").string() +
                          "' 2>'" + (dir / "err").string() + "'";
        int raw = std::system(cmd.c_str());
        Result r;
        // system() returns a wait status, and WEXITSTATUS has a meaning only after a normal exit.
        // Real exit statuses run from 0 to 255, so -1 matches none of them.
        r.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
        r.out = slurp(dir / "out");
        r.err = slurp(dir / "err");
        return r;
    }
    // Reads the whole file as bytes. A file that cannot be opened gives an empty string, not an
    // exception.
    static std::string slurp(const fs::path& p) {
        std::ifstream in(p, std::ios::binary);
        std::ostringstream ss;
        ss << in.rdbuf();
        return ss.str();
    }
    fs::path dir;
};

TEST_F(DriverBinary, BadScriptLineExitsWithStatus2AndTheLineNumber) {
    struct Case {
        const char* name;
        std::string script;
        const char* line;
    };
    // The first two scripts fail in the parser. The last two are well formed and fail only when
    // the command is carried out, and the message must still name the script line.
    const Case cases[] = {
        {"unknown command", "wait 0.1\n# fine so far\nfly 10 10\nwait 1\n", "line 3"},
        {"bad number", "frames 2\nwait later\n", "line 2"},
        {"unknown scene (found while running)", "frames 1\n\nscene NoSuchScreen\n", "line 3"},
        {"bad host setting (found while running)", "host nonsense 1\n", "line 1"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Result r = run(c.script, "--trace -");
        EXPECT_EQ(r.status, 2) << r.err;
        EXPECT_NE(r.err.find(c.line), std::string::npos) << r.err;
    }
}

// A script from standard input or a pipe runs as it comes: the lines before a bad one have run
// when the bad one ends the run with status 2. One in a file is checked whole before it runs.
TEST_F(DriverBinary, AScriptFromAPipeRunsAsItComes) {
    const std::string body = "frames 5\ndump " + (dir / "before.json").string() + "\nhop\n";
    std::ofstream(dir / "piped.txt") << body;
    std::string cmd = "SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy '" + std::string(PN_BINARY) +
                      "' --headless --data-dir '" + (dir / "data").string() + "' --script - < '" +
                      (dir / "piped.txt").string() + "' 2>'" + (dir / "err").string() + "'";
    int raw = std::system(cmd.c_str());
    ASSERT_TRUE(WIFEXITED(raw));
    EXPECT_EQ(WEXITSTATUS(raw), 2);
    EXPECT_NE(slurp(dir / "err").find("script line 3: unknown command 'hop'"), std::string::npos);
    EXPECT_TRUE(fs::exists(dir / "before.json")) << "the lines before it ran";
    // Removed so that the check after the second run cannot find the file left by the first.
    fs::remove(dir / "before.json");

    Result r = run(body);
    EXPECT_EQ(r.status, 2);
    EXPECT_NE(r.err.find("script line 3"), std::string::npos) << r.err;
    EXPECT_FALSE(fs::exists(dir / "before.json")) << "a file is checked before anything runs";
}

TEST_F(DriverBinary, BadArgumentExitsWithStatus2) {
    Result r = run("frames 1\n", "--window 12by34");
    EXPECT_EQ(r.status, 2);
    EXPECT_NE(r.err.find("12by34"), std::string::npos) << r.err;
}

TEST_F(DriverBinary, GoodScriptTracesJsonLinesWithTimeAndFrame) {
    Result r = run("wait 0.5\nframes 3\nbackground\nframes 5\nforeground\nframes 2\ndump " +
                       (dir / "dump.json").string() + "\nquit\nframes 100\n",
                   "--trace -");
    ASSERT_EQ(r.status, 0) << r.err;
    std::istringstream lines(r.out);
    std::string line;
    int count = 0;
    double lastF = -1;
    while (std::getline(lines, line)) {
        SCOPED_TRACE(line);
        // With exceptions turned off, bad JSON gives a discarded value, for which is_object() is
        // false, so the fatal check below catches it.
        auto j = nlohmann::json::parse(line, nullptr, false);
        ASSERT_TRUE(j.is_object());
        ASSERT_TRUE(j.contains("t") && j["t"].is_number());
        ASSERT_TRUE(j.contains("f") && j["f"].is_number_integer());
        // The time has to follow from the frame number at 60 frames a second, not from a clock:
        // frame 30 has t 0.5.
        EXPECT_NEAR(j["t"].get<double>(), j["f"].get<double>() / 60, 1e-9);
        EXPECT_GE(j["f"].get<double>(), lastF) << "in the order things happened";
        lastF = j["f"].get<double>();
        ++count;
    }
    EXPECT_GT(count, 0) << "the launch's scene request at least";

    auto dump = nlohmann::json::parse(slurp(dir / "dump.json"), nullptr, false);
    ASSERT_TRUE(dump.is_object());
    // No frame runs while in the background.
    EXPECT_EQ(dump["f"], 30 + 3 + 2);
    EXPECT_TRUE(dump.contains("nodes"));
}

// Every frame that runs gets one line with its scene and times; the frames in the background none.
// With every frame drawn, drawing costs something in every frame.
TEST_F(DriverBinary, FrameTimesHaveALineForEveryFrame) {
    struct Case {
        const char* extra;
        bool drawn;
    };
    for (const Case c : {Case{"", false}, Case{"--draw-every-frame", true}}) {
        SCOPED_TRACE(c.extra);
        // Both passes write the same path, so the second also needs the file to be replaced:
        // appended lines would make the count 10.
        fs::path times = dir / "times.jsonl";
        Result r = run("frames 3\nbackground\nframes 5\nforeground\nframes 2\n",
                       std::string(c.extra) + " --frame-times '" + times.string() + "'");
        ASSERT_EQ(r.status, 0) << r.err;
        std::istringstream lines(slurp(times));
        std::string line;
        int count = 0, drawn = 0;
        while (std::getline(lines, line)) {
            SCOPED_TRACE(line);
            auto j = nlohmann::json::parse(line, nullptr, false);
            ASSERT_TRUE(j.is_object());
            // Lines are numbered from 1 without a gap: after frame 3 comes frame 4, although 5
            // background frames were asked for in between.
            EXPECT_EQ(j["f"], count + 1);
            EXPECT_EQ(j["scene"], "LoadingScreen");
            ASSERT_TRUE(j["update_ms"].is_number() && j["draw_ms"].is_number());
            EXPECT_GE(j["update_ms"].get<double>(), 0);
            if (j["draw_ms"].get<double>() > 0) ++drawn;
            ++count;
        }
        EXPECT_EQ(count, 5);
        if (c.drawn) {
            EXPECT_EQ(drawn, 5);
        }
    }
    // The parent directories were never made, so the file cannot be opened, and that ends the run
    // with status 2.
    Result bad = run("frames 1\n", "--frame-times '" + (dir / "no" / "such" / "dir").string() + "'");
    EXPECT_EQ(bad.status, 2);
}

}  // namespace
}  // namespace pn::test
