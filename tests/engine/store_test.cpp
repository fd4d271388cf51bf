// Key-value store durability: defaults, persistence, damaged files, interrupted writes.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/files.h"
#include "engine/log.h"
#include "engine/store.h"
#include "engine/trace.h"
#include "tests/engine/engine_test_support.h"

namespace pn::test {
namespace {

namespace fs = std::filesystem;

// Gives each test a fresh directory. The file settings and the store are shared by the whole
// process, so both are put back afterwards.
class StoreTest : public ::testing::Test {
  protected:
    void SetUp() override {
        std::string tmpl = (fs::temp_directory_path() / "pn_store_XXXXXX").string();
        // mkdtemp replaces the X characters in place, so it needs a writable string, and the path
        // is valid only after the call.
        ASSERT_NE(mkdtemp(tmpl.data()), nullptr);
        dir = tmpl;
        previousDir = Files::instance().writableDirSetting();
        Files::instance().setWritableDir(dir.string());
        // Reset after the directory is switched, so that values from the earlier directory do not
        // carry over.
        UserDefault::getInstance()->reset();
    }
    void TearDown() override {
        // The test's values are dropped before the previous directory is back, so a later flush
        // cannot write them there.
        UserDefault::getInstance()->reset();
        Files::instance().setWritableDir(previousDir);
        // With an error code remove_all reports failure instead of throwing, so a failed clean-up
        // does not fail the test.
        std::error_code ec;
        fs::remove_all(dir, ec);
    }
    void write(const std::string& name, const std::string& text) {
        // The unnamed stream is destroyed at the end of the statement, which closes the file
        // before anyone reads it. Binary mode keeps the bytes as given.
        std::ofstream(dir / name, std::ios::binary) << text;
    }
    // The directory is listed in no fixed order, which is fine while the tests expect one name at
    // most.
    std::vector<std::string> files() const {
        std::vector<std::string> out;
        for (auto& e : fs::directory_iterator(dir)) out.push_back(e.path().filename().string());
        return out;
    }
    // A new run of the program: what is loaded comes from the file.
    static UserDefault* reload() {
        // Tests go on with the pointer returned here, not with one taken before the reset.
        UserDefault::getInstance()->reset();
        return UserDefault::getInstance();
    }

    fs::path dir;
    std::string previousDir;
    LogCapture capture;
    // Refers to the lines inside the capture, so the capture must be declared first, and clearing
    // this clears the capture.
    std::vector<std::string>& logs = capture.lines;
};

TEST_F(StoreTest, AbsentKeyReadsFalse) {
    auto* u = UserDefault::getInstance();
    EXPECT_FALSE(u->getBoolForKey("SoundOn"));
    EXPECT_TRUE(u->getBoolForKey("SoundOn", true)) << "an explicit default is honoured";
    EXPECT_TRUE(logs.empty()) << "no file yet is not an error";
}

TEST_F(StoreTest, FlushedValuesSurviveANewLoad) {
    auto* u = UserDefault::getInstance();
    u->setBoolForKey("SoundOn", true);
    u->setBoolForKey("MusicOn", false);
    u->setBoolForKey("Unlocked_3", true);
    EXPECT_TRUE(u->getBoolForKey("SoundOn")) << "readable before the flush";
    ASSERT_TRUE(u->flush());
    u = reload();
    EXPECT_TRUE(u->getBoolForKey("SoundOn"));
    EXPECT_FALSE(u->getBoolForKey("MusicOn", true)) << "false is stored, not dropped";
    EXPECT_TRUE(u->getBoolForKey("Unlocked_3"));
    EXPECT_FALSE(u->getBoolForKey("Never"));

    u->setBoolForKey("SoundOn", false);
    ASSERT_TRUE(u->flush());
    // The default is true, so a lost key would read true and only a stored false passes.
    EXPECT_FALSE(reload()->getBoolForKey("SoundOn", true));
    EXPECT_TRUE(logs.empty());
}

TEST_F(StoreTest, FlushLeavesNoTemporaryFiles) {
    auto* u = UserDefault::getInstance();
    for (int i = 0; i < 5; ++i) {
        u->setBoolForKey("k" + std::to_string(i), i % 2 == 0);
        ASSERT_TRUE(u->flush());
    }
    EXPECT_EQ(files(), std::vector<std::string>{UserDefault::kFileName});
}

TEST_F(StoreTest, DamagedFileReadsAsEmptyWithOneLogLine) {
    struct Case {
        const char* name;
        // A string rather than a char pointer, because the binary case starts with a zero byte and
        // has to state its length of 5.
        std::string text;
        int logLines;
        bool soundOn;
    };
    // Text that does not parse, or whose top level is not an object, costs one log line. A valid
    // object with a number under the key costs none, and the key then reads as absent.
    const Case cases[] = {
        {"truncated", "{\"SoundOn\": tr", 1, false},
        {"garbage", "not json at all {{{", 1, false},
        {"empty", "", 1, false},
        {"binary", std::string("\0\xff\xfe\x01{", 5), 1, false},
        {"not an object", "[true, false]", 1, false},
        {"wrong value types are ignored", "{\"SoundOn\": 1, \"MusicOn\": true}", 0, false},
        {"intact", "{\"SoundOn\": true}", 0, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        logs.clear();
        write(UserDefault::kFileName, c.text);
        auto* u = reload();
        EXPECT_EQ(u->getBoolForKey("SoundOn"), c.soundOn);
        EXPECT_FALSE(u->getBoolForKey("Other"));
        // Reading again before the lines are counted shows that damage is reported once per load
        // and not once per read.
        EXPECT_EQ(u->getBoolForKey("SoundOn"), c.soundOn);
        EXPECT_EQ(int(logs.size()), c.logLines);
        // The next flush replaces the damage.
        u->setBoolForKey("Fixed", true);
        ASSERT_TRUE(u->flush());
        EXPECT_TRUE(reload()->getBoolForKey("Fixed"));
        fs::remove(dir / UserDefault::kFileName);
    }
}

TEST_F(StoreTest, WriteInterruptedByACrashKeepsThePreviousContentsAndTheNextStartClearsItsTrace) {
    // Must match the name the store writes to, since both the clean-up and the log line are
    // checked against it.
    const std::string tmp = std::string(UserDefault::kFileName) + ".tmp";
    auto* u = UserDefault::getInstance();
    u->setBoolForKey("SoundOn", true);
    ASSERT_TRUE(u->flush());
    // What a write cut short leaves behind: a half-written temporary file.
    write(tmp, "{\"SoundOn\": fa");
    u = reload();
    EXPECT_TRUE(u->getBoolForKey("SoundOn"));
    EXPECT_EQ(files(), std::vector<std::string>{UserDefault::kFileName})
        << "removed at start, before any write";
    ASSERT_EQ(logs.size(), 1u);
    EXPECT_NE(logs[0].find(tmp), std::string::npos) << logs[0];
    u->setBoolForKey("MusicOn", true);
    ASSERT_TRUE(u->flush());
    EXPECT_EQ(files(), std::vector<std::string>{UserDefault::kFileName});
    EXPECT_TRUE(reload()->getBoolForKey("MusicOn"));

    // The very first write was cut short: nothing but the temporary file exists.
    fs::remove(dir / UserDefault::kFileName);
    // The text breaks off inside the key. With no main file to fall back on, the store must start
    // empty and not take this as data.
    write(tmp, "{\"First_Ti");
    EXPECT_FALSE(reload()->getBoolForKey("First_Time"));
    EXPECT_TRUE(files().empty());
}

TEST_F(StoreTest, UnwritableDirectoryFailsQuietly) {
    write("blocker", "a file where a directory should be");
    // A path below a regular file cannot be created whatever the user's rights, unlike a directory
    // that is only write-protected.
    Files::instance().setWritableDir((dir / "blocker" / "sub").string());
    auto* u = reload();
    u->setBoolForKey("SoundOn", true);
    EXPECT_FALSE(u->flush());
    EXPECT_TRUE(u->getBoolForKey("SoundOn")) << "the value is kept in memory";
    // One line for the load, the failed flush and the read together.
    EXPECT_EQ(logs.size(), 1u);
}

}  // namespace
}  // namespace pn::test
