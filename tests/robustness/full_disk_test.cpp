// Writes on a full disk: a picture, a scene dump, the trace and the frame times that cannot be
// written completely are reported as failed (status 2 and a message naming the file), and a file
// written before stays whole: the atomic writer replaces it only with a complete new one.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "tests/driver_harness.h"

namespace {

namespace fs = std::filesystem;

// The driver's own output files, on a disk that is full past 20 KB a file: a screenshot of the
// main screen takes about 250 KB and its dump about 30 KB; the short run's trace fits.
TEST(FullDisk, AFailedSaveIsReportedAndLeavesTheOldFileWhole) {
    struct Case {
        const char* name;
        std::string file;
        const char* command;
    };
    driver::TempDir dir;
    const Case cases[] = {
        {"screenshot", dir.file("picture.png"), "shot"},
        {"scene dump", dir.file("scene.json"), "dump"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Written as it is: the harness would move dumps into its own directory.
        const std::string script = dir.file("script.txt");
        std::ofstream(script) << "wait 3.5\n" << c.command << " " << c.file << "\n";
        driver::RunOptions o;
        o.withArg("--script").withArg(script);
        auto good = driver::run("", o);
        ASSERT_EQ(good.exitCode, 0) << good.output;
        const std::string before = driver::detail::readFile(c.file);
        ASSERT_GT(before.size(), 20000u);

        o.fileSizeLimit = 20000;
        auto full = driver::run("", o);
        EXPECT_EQ(full.exitCode, 2) << full.output;
        EXPECT_NE(full.output.find("script line 2: cannot write '" + c.file + "': File too large"),
                  std::string::npos)
            << full.output;
        EXPECT_EQ(driver::detail::readFile(c.file), before) << "the old file, whole";
        std::vector<std::string> left;
        for (const auto& e : fs::directory_iterator(dir.path())) left.push_back(e.path().filename().string());
        std::sort(left.begin(), left.end());
        for (const auto& name : left)
            EXPECT_EQ(name.find(".tmp"), std::string::npos) << "no temporary file left: " << name;
    }
}

// Records the run was asked for that a full device swallows: each makes the run fail, none exits 0.
TEST(FullDisk, RecordsThatCannotBeWrittenFailTheRun) {
    struct Case {
        const char* name;
        std::vector<std::string> args;
        std::string script;
        const char* message;
    };
    const Case cases[] = {
        {"dump",
         {},
         "wait 0.1\ndump /dev/full\n",
         "script line 2: cannot write '/dev/full': No space left on device"},
        {"shot",
         {},
         "wait 0.1\nshot /dev/full\n",
         "script line 2: cannot write '/dev/full': No space left on device"},
        {"frame times",
         {"--frame-times", "/dev/full"},
         "frames 3\n",
         "cannot write frame times to '/dev/full': No space left on device"},
        {"trace",
         {"--trace", "/dev/full"},
         "wait 1\n",
         "cannot write trace '/dev/full': No space left on device"},
    };
    driver::TempDir dir;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string script = dir.file("script.txt");
        std::ofstream(script) << c.script;
        driver::RunOptions o;
        o.withArg("--script").withArg(script);
        for (const auto& a : c.args) o.withArg(a);
        auto r = driver::run("", o);
        EXPECT_EQ(r.exitCode, 2) << r.output;
        EXPECT_NE(r.output.find(c.message), std::string::npos) << r.output;
    }
}

}  // namespace
