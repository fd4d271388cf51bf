// Bad command lines and bad scripts given to the built game: each one is refused with a message
// that names it and the exit status the driver documents (2), never a crash, never a silent run.
// A few inputs that look odd but are fine (a byte-order mark, CRLF line ends) run.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/driver_harness.h"

namespace {

// Checks how the game refuses bad input by running it once for each row of a table and comparing
// what comes back. A row holds extra command-line arguments, the script's exact bytes, the
// expected exit status and a piece of the expected output. The single test writes the script to a
// file, passes that file and then the row's arguments, and inspects the status and the captured
// output. The status also picks the checks: rows expecting 2 must meet two more conditions on the
// message. A new case therefore needs only a new row.
struct BadInput {
    const char* name;
    // This order lets a row replace even the script file the test passes: with {"--script", "/"}
    // the later value counts, and the file written for that row goes unused.
    std::vector<std::string> args;  // after the harness's own (a repeated option wins)
    std::string script;
    // 2 for a refusal or 0 for a normal run; 2 also turns on the prefix and length checks in the
    // test.
    int status;
    // Matched as a substring, so a row may give just the stable start of a message. It must not be
    // null, since it goes straight to std::string::find.
    const char* message;  // part of what the game writes, "" for nothing in particular
};

// Builds the text around a one-character string because a literal converted to std::string ends at
// its first NUL. For "frames 2\nwait 1" and "5\n" the result has 18 bytes, with the NUL between 1
// and 5. A reader that stopped at the NUL would see a valid "wait 1", which is the mistake these
// rows look for.
std::string nul(const std::string& before, const std::string& after) {
    return before + std::string(1, '\0') + after;
}

const BadInput kInputs[] = {
    // --- command line ---
    {"unknown option", {"--fast"}, "quit\n", 2, "unknown argument '--fast'"},
    {"option without its value", {"--seed"}, "quit\n", 2, "missing value after --seed"},
    {"window without a size", {"--window", "640"}, "quit\n", 2, "bad --window value '640'"},
    {"window of zero", {"--window", "0x0"}, "quit\n", 2, "bad --window"},
    {"window too large", {"--window", "99999x99999"}, "quit\n", 2, "bad --window"},
    {"window negative", {"--window", "-640x1136"}, "quit\n", 2, "bad --window"},
    {"window in hexadecimal", {"--window", "0x280x0x470"}, "quit\n", 2, "bad --window"},
    {"window fractional", {"--window", "640.5x1136"}, "quit\n", 2, "bad --window"},
    {"seed negative", {"--seed", "-1"}, "quit\n", 2, "bad --seed value '-1'"},
    {"seed in hexadecimal", {"--seed", "0x10"}, "quit\n", 2, "bad --seed value '0x10'"},
    {"seed not a number", {"--seed", "many"}, "quit\n", 2, "bad --seed"},
    {"run-for negative", {"--run-for", "-3"}, "quit\n", 2, "bad --run-for value '-3'"},
    {"run-for not finite", {"--run-for", "inf"}, "quit\n", 2, "bad --run-for"},
    {"run-for in hexadecimal", {"--run-for", "0x10"}, "quit\n", 2, "bad --run-for"},
    {"host item without a value", {"--host", "online"}, "quit\n", 2, "bad --host item 'online'"},
    {"host key unknown", {"--host", "colour=red"}, "quit\n", 2, "bad --host item 'colour=red'"},
    {"host online not 0 or 1", {"--host", "online=yes"}, "quit\n", 2, "bad --host item"},
    {"host banner not a number", {"--host", "banner=tall"}, "quit\n", 2, "bad --host item"},
    {"script is a directory", {"--script", "/"}, "", 2, "cannot read script '/': it is a directory"},
    {"script missing", {"--script", "/nonexistent/script.txt"}, "", 2, "cannot read script"},
    {"trace cannot be opened", {"--trace", "/nonexistent/trace.jsonl"}, "quit\n", 2, "cannot open trace"},
    {"data directory is a file", {"--data-dir", "/dev/null"}, "quit\n", 2, "cannot use data directory"},
    {"data directory cannot be made",
     {"--data-dir", "/proc/pn-data"},
     "quit\n",
     2,
     "cannot use data directory"},
    {"asset directory missing", {"--assets", "/nonexistent/assets"}, "quit\n", 2, "is not a directory"},
    {"data directory empty", {"--data-dir", ""}, "quit\n", 2, "empty value after --data-dir"},
    {"asset directory empty", {"--assets", ""}, "quit\n", 2, "empty value after --assets"},
    // --- script lines ---
    {"unknown command", {}, "wait 0.1\nfly 10 10\n", 2, "script line 2: unknown command 'fly'"},
    {"command in capitals", {}, "WAIT 1\n", 2, "script line 1: unknown command 'WAIT'"},
    {"wait without seconds", {}, "wait\n", 2, "script line 1: expected 'wait SECONDS'"},
    {"wait with two numbers", {}, "wait 1 2\n", 2, "script line 1"},
    {"wait negative", {}, "wait -1\n", 2, "script line 1"},
    {"wait for days", {}, "wait 1000000\n", 2, "script line 1"},
    {"wait in hexadecimal", {}, "wait 0x10\n", 2, "script line 1: expected 'wait SECONDS': wait 0x10"},
    {"wait infinite", {}, "wait inf\n", 2, "script line 1"},
    {"wait not a number", {}, "wait nan\n", 2, "script line 1"},
    {"wait with a unit", {}, "wait 2s\n", 2, "script line 1"},
    {"wait with a comma", {}, "wait 1,5\n", 2, "script line 1"},
    {"NUL inside a number", {}, nul("frames 2\nwait 1", "5\n"), 2, "script line 2: a NUL byte"},
    {"NUL in a file name", {}, nul("dump /tmp/a", "b.json\n"), 2, "script line 1: a NUL byte"},
    {"frames fractional", {}, "frames 1.5\n", 2, "script line 1: expected 'frames N'"},
    {"frames negative", {}, "frames -2\n", 2, "script line 1"},
    {"frames in exponent form too many", {}, "frames 1e9\n", 2, "script line 1"},
    {"tap with one number", {}, "tap 10\n", 2, "script line 1: expected 'tap X Y'"},
    {"tap with three numbers", {}, "tap 10 20 30\n", 2, "script line 1"},
    {"tap far away", {}, "tap 1e8 0\n", 2, "script line 1"},
    {"down without numbers", {}, "down\n", 2, "script line 1: expected 'down X Y'"},
    {"move with a word", {}, "move left 20\n", 2, "script line 1"},
    {"up in hexadecimal", {}, "up 0x1 2\n", 2, "script line 1"},
    {"drag with four numbers", {}, "drag 1 2 3 4\n", 2, "script line 1: expected 'drag X1 Y1 X2 Y2 SECONDS'"},
    {"drag for hours", {}, "drag 1 2 3 4 50000\n", 2, "script line 1"},
    {"drag backwards in time", {}, "drag 1 2 3 4 -1\n", 2, "script line 1"},
    {"key without a code", {}, "key\n", 2, "script line 1: expected 'key back' or 'key N'"},
    {"key by an unknown name", {}, "key escape\n", 2, "script line 1"},
    {"key code negative", {}, "key -6\n", 2, "script line 1"},
    {"key code huge", {}, "key 100000\n", 2, "script line 1"},
    {"background with an argument", {}, "background now\n", 2, "'background' takes no arguments"},
    {"quit with an argument", {}, "quit 0\n", 2, "'quit' takes no arguments"},
    {"host without a value", {}, "host online\n", 2, "script line 1: expected 'host KEY VALUE'"},
    {"host key unknown", {}, "frames 1\nhost weather rain\n", 2, "script line 2: bad host setting"},
    {"host online not 0 or 1", {}, "host online 2\n", 2, "script line 1: bad host setting"},
    {"host banner not a number", {}, "host banner high\n", 2, "script line 1: bad host setting"},
    {"scene without a name", {}, "scene\n", 2, "script line 1: expected 'scene NAME'"},
    {"scene with two names", {}, "scene MainScreen LevelScreen\n", 2, "script line 1"},
    {"scene unknown",
     {},
     "frames 1\n\nscene NoSuchScreen\n",
     2,
     "script line 3: unknown scene 'NoSuchScreen'"},
    {"scene in lower case", {}, "scene mainscreen\n", 2, "unknown scene 'mainscreen'"},
    {"dump without a file", {}, "dump\n", 2, "script line 1: expected 'dump FILE'"},
    {"dump into a missing directory", {}, "dump /nonexistent/d.json\n", 2, "script line 1: cannot write"},
    {"shot without a file", {}, "shot\n", 2, "script line 1: expected 'shot FILE'"},
    {"shot into a missing directory", {}, "shot /nonexistent/s.png\n", 2, "script line 1"},
    {"bad line after many good ones",
     {},
     "wait 0.1\nframes 2\ntap 1 1\n# note\n\nkey back\nhop\n",
     2,
     "script line 7"},
    {"byte-order mark before a bad line", {}, "\xEF\xBB\xBFwait 0.1\nwait x\n", 2, "script line 2"},
    {"byte-order mark in the middle", {}, "wait 0.1\n\xEF\xBB\xBFwait 0.1\n", 2, "script line 2"},
    {"binary garbage", {}, "\x7f\x45\x4c\x46\x02\x01\x01\n", 2, "script line 1: unknown command"},
    {"a line of a megabyte",
     {},
     "wait 0.1\n" + std::string(1 << 20, 'x') + "\nwait 0.1\n",
     2,
     "script line 2: longer than 65536 bytes: xxxxxxxxxx"},
    // --- odd but fine ---
    {"byte-order mark", {}, "\xEF\xBB\xBFwait 0.1\nquit\n", 0, ""},
    {"CRLF line ends", {}, "wait 0.1\r\ntap 10 10\r\nquit\r\n", 0, ""},
    {"signs, fractions and exponents", {}, "wait +.05\ntap -0 1e2\ndrag 1.5 2 3 4 5e-2\nquit\n", 0, ""},
    {"comments and blank lines only", {}, "# nothing to do\n\n   \n\t# still nothing\n", 0, ""},
};

TEST(BadInputs, EachIsRefusedWithAMessageAndStatus2) {
    // One directory serves the whole table, and every row overwrites the same script.txt.
    driver::TempDir dir;
    for (const auto& c : kInputs) {
        // All rows fail at the same source lines, so the row's name is what tells them apart in a
        // failure report.
        SCOPED_TRACE(c.name);
        // Made anew for each row so that one row's arguments don't carry over to the next.
        driver::RunOptions o;
        // Bounds rows such as "wait 1000000", which could run on for very long if the game
        // accepted them.
        o.timeoutSeconds = 60;
        // The script goes to the game as written (the harness would rewrite its dump lines).
        const std::string file = dir.file("script.txt");
        // Binary mode keeps CRLF, NUL and byte-order mark bytes unchanged. The unnamed stream is
        // destroyed at the end of this statement, which flushes and closes the file before the
        // game starts.
        std::ofstream(file, std::ios::binary) << c.script;
        o.withArg("--script").withArg(file);
        for (const auto& a : c.args) o.withArg(a);
        // The script text is empty here because the real script arrives through the --script
        // argument above.
        auto r = driver::run("", o);
        EXPECT_EQ(r.exitCode, c.status) << r.output;
        // An empty message is found at position 0, so rows without one pass this check whatever
        // the output.
        EXPECT_NE(r.output.find(c.message), std::string::npos) << r.output;
        // Sanitizer reports carry this word in their tool names, as in AddressSanitizer. Looking
        // for it catches a memory error even when the status and message are as expected.
        EXPECT_EQ(r.output.find("Sanitizer"), std::string::npos) << r.output;
        if (c.status == 2) {
            // The prefix shows that the game itself reported the problem.
            EXPECT_NE(r.output.find("pebblenest: "), std::string::npos) << r.output;
            // The megabyte row needs this limit: its bad line has 1,048,576 characters, so echoing
            // it whole would far exceed 1000 bytes, while a message quoting only its beginning
            // fits.
            EXPECT_LT(r.output.size(), 1000u) << "a message, not the input repeated";
        }
    }
}

}  // namespace
