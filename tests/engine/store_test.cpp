// Key-value store durability: defaults, persistence, damaged files, interrupted writes.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <string>
#include <thread>
#include <vector>

#include "engine/files.h"
#include "engine/log.h"
#include "engine/store.h"
#include "engine/trace.h"
#include "tests/driver_harness.h"
#include "tests/engine/engine_test_support.h"

namespace pn::test {
namespace {

namespace fs = std::filesystem;

// Runs the settings store on a fresh temporary directory for each fixture test, and damages,
// interrupts or blocks its file on purpose. UserDefault and Files are process-wide singletons, so
// the fixture redirects the writable directory first and resets the store after, and puts the
// directory back at the end. A test usually plants raw text or flushes values, calls reload() to
// act as the next run of the program, then checks the values read, the files left and the log
// lines captured. The tests of two writers and of the default directory go below the store and
// call the file functions directly.
class StoreTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // mkdtemp replaces the six X's in place, so it needs a mutable buffer, and the path is
        // only valid once the call has returned.
        std::string tmpl = (fs::temp_directory_path() / "pn_store_XXXXXX").string();
        ASSERT_NE(mkdtemp(tmpl.data()), nullptr);
        dir = tmpl;
        previousDir = Files::instance().writableDirSetting();
        Files::instance().setWritableDir(dir.string());
        // The reset follows the redirect, so that the next getInstance() cannot answer with values
        // or a path from an earlier test.
        UserDefault::getInstance()->reset();
    }
    void TearDown() override {
        UserDefault::getInstance()->reset();
        Files::instance().setWritableDir(previousDir);
        std::error_code ec;
        // The error_code overload reports a failed removal instead of throwing out of the
        // teardown.
        fs::remove_all(dir, ec);
    }
    void write(const std::string& name, const std::string& text) {
        // The unnamed stream closes at the end of the statement, so the text is in the file before
        // a following reload() looks for it.
        std::ofstream(dir / name, std::ios::binary) << text;
    }
    std::vector<std::string> files() const {
        std::vector<std::string> out;
        for (auto& e : fs::directory_iterator(dir)) out.push_back(e.path().filename().string());
        return out;
    }
    // A new run of the program: what is loaded comes from the file.
    static UserDefault* reload() {
        // Values set but not flushed are lost here. Tests go on with the returned pointer, not
        // with one taken before the reset.
        UserDefault::getInstance()->reset();
        return UserDefault::getInstance();
    }

    fs::path dir;
    std::string previousDir;
    LogCapture capture;
    // An alias for the capture's own lines, so logs.clear() empties the capture itself.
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
    // The default is the opposite of the stored value: a key that had been dropped would read true
    // and fail here.
    EXPECT_FALSE(u->getBoolForKey("MusicOn", true)) << "false is stored, not dropped";
    EXPECT_TRUE(u->getBoolForKey("Unlocked_3"));
    EXPECT_FALSE(u->getBoolForKey("Never"));

    u->setBoolForKey("SoundOn", false);
    ASSERT_TRUE(u->flush());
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
        std::string text;
        // Counts the lines of the load and the three reads together, so damage reported again at
        // every read would fail the case.
        int logLines;
        bool soundOn;
    };
    // The binary case passes its length, 5, because the text begins with a NUL byte and would
    // otherwise be taken as an empty string, repeating the case above it.
    const Case cases[] = {
        {"truncated", "{\"SoundOn\": tr", 1, false},
        {"garbage", "not json at all {{{", 1, false},
        {"empty", "", 1, false},
        {"binary", std::string("\0\xff\xfe\x01{", 5), 1, false},
        {"not an object", "[true, false]", 1, false},
        // Values of another type are no settings we wrote: reported as damage; the good ones stay.
        {"wrong value types", "{\"First_Time\": \"yes\", \"SoundOn\": 0, \"MusicOn\": null}", 1, false},
        {"one wrong value among good ones", "{\"SoundOn\": true, \"MusicOn\": 1}", 1, true},
        {"intact", "{\"SoundOn\": true}", 0, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        logs.clear();
        write(UserDefault::kFileName, c.text);
        auto* u = reload();
        EXPECT_EQ(u->getBoolForKey("SoundOn"), c.soundOn);
        EXPECT_FALSE(u->getBoolForKey("Other"));
        EXPECT_EQ(u->getBoolForKey("SoundOn"), c.soundOn);
        EXPECT_EQ(int(logs.size()), c.logLines);
        // The next flush replaces the damage.
        u->setBoolForKey("Fixed", true);
        ASSERT_TRUE(u->flush());
        EXPECT_TRUE(reload()->getBoolForKey("Fixed"));
        fs::remove(dir / UserDefault::kFileName);
    }
}

// Only a regular file of a sane size is read: a FIFO would hang the launch, a link to /dev/zero
// would be read until memory runs out.
TEST_F(StoreTest, OnlyARegularFileOfBoundedSizeIsRead) {
    struct Case {
        const char* name;
        std::function<void(const fs::path&)> make;
        const char* why;
    };
    const Case cases[] = {
        {"a FIFO", [](const fs::path& p) { ASSERT_EQ(mkfifo(p.c_str(), 0600), 0); }, "not a regular file"},
        {"a link to /dev/zero", [](const fs::path& p) { fs::create_symlink("/dev/zero", p); },
         "not a regular file"},
        {"a directory", [](const fs::path& p) { fs::create_directory(p); }, "not a regular file"},
        {"too large",
         [](const fs::path& p) {
             // The padding sits inside the braces, so the text is valid JSON that says true. It is
             // 16 + kMaxFileSize + 1 bytes long, 17 over the limit, and only the size check can
             // make SoundOn read false.
             std::ofstream(p) << "{\"SoundOn\": true" << std::string(UserDefault::kMaxFileSize, ' ') << "}";
         },
         "larger than"},
    };
    const fs::path file = dir / UserDefault::kFileName;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        logs.clear();
        c.make(file);
        auto* u = reload();
        EXPECT_FALSE(u->getBoolForKey("SoundOn"));
        ASSERT_EQ(logs.size(), 1u);
        EXPECT_NE(logs[0].find(c.why), std::string::npos) << logs[0];
        EXPECT_NE(logs[0].find("starting with defaults"), std::string::npos) << logs[0];
        // remove_all also takes the directory case, and removes a symbolic link itself, not what
        // it points to.
        fs::remove_all(file);
    }
    // A link to a good file is read, and a flush replaces the file it names, keeping the link.
    std::ofstream(dir / "real.json") << "{\"SoundOn\": true}";
    // The relative target is resolved from the link's own directory, not from the working
    // directory.
    fs::create_symlink("real.json", file);
    auto* u = reload();
    EXPECT_TRUE(u->getBoolForKey("SoundOn"));
    u->setBoolForKey("MusicOn", true);
    ASSERT_TRUE(u->flush());
    // Renaming a temporary file onto the link's own path would have put a regular file in its
    // place.
    EXPECT_TRUE(fs::is_symlink(file));
    EXPECT_TRUE(reload()->getBoolForKey("MusicOn"));
}

TEST_F(StoreTest, WriteInterruptedByACrashKeepsThePreviousContentsAndTheNextStartClearsItsTrace) {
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
    write(tmp, "{\"First_Ti");
    // The half-written text must not be taken as settings just because no finished file exists.
    EXPECT_FALSE(reload()->getBoolForKey("First_Time"));
    EXPECT_TRUE(files().empty());
}

// Every name a cut write may have left, this version's and the older ones', goes at the next start;
// a temporary file a live writer holds (another game on the same directory) stays.
TEST_F(StoreTest, TheStartRemovesEveryLeftoverButALiveWritersFile) {
    const std::string name = UserDefault::kFileName;
    write(name, "{\"SoundOn\": true}");
    for (const std::string leftover : {".tmp", ".tmp4242", ".tmp-4242-7", ".tmp-1-1"})
        write(name + leftover, "{\"So");
    const std::string live = (dir / (name + ".tmp-99999-3")).string();
    int fd = ::open(live.c_str(), O_WRONLY | O_CREAT, 0600);
    ASSERT_GE(fd, 0);
    // The lock marks the writer as live, not the file's name. flock belongs to the open file
    // description, so it conflicts with a lock tried through another open even in this same
    // process, which lets the test play the other game.
    ASSERT_EQ(flock(fd, LOCK_EX), 0);
    write("other.json.tmp-1-1", "not ours to remove");
    EXPECT_TRUE(reload()->getBoolForKey("SoundOn"));
    auto left = files();
    // Directory order is unspecified. The expected list is written in sorted order, so it relies
    // on kFileName sorting after "other.json.tmp-1-1".
    std::sort(left.begin(), left.end());
    EXPECT_EQ(left, (std::vector<std::string>{"other.json.tmp-1-1", name, name + ".tmp-99999-3"}));
    EXPECT_EQ(logs.size(), 4u) << "one line for each file removed";
    ::close(fd);
    // Closing the descriptor released the lock, so this start may remove the file.
    EXPECT_TRUE(reload()->getBoolForKey("SoundOn"));
    EXPECT_FALSE(fs::exists(live)) << "once its writer is gone, it is a leftover too";
}

// Two games on one data directory, both toggling: every write succeeds and the file stays whole.
TEST_F(StoreTest, TwoWritersNeverShareATemporaryFile) {
    const std::string path = (dir / UserDefault::kFileName).string();
    auto toggle = [&](int n, bool& allGood) {
        allGood = true;
        for (int i = 0; i < n; ++i) {
            std::string text = i % 2 ? "{\"SoundOn\": true}\n" : "{\"SoundOn\": false}\n";
            // The write stands left of &&, so it runs even after an earlier failure and the
            // contention lasts for all n rounds.
            allGood = Files::writeFileAtomically(path, text) && allGood;
        }
    };
    // The fork comes before the second thread starts: a child copies only the calling thread, and
    // a lock held by another one would stay locked in it forever.
    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        bool good = false;
        toggle(300, good);
        // _exit ends the child at once, without returning into the test, whose teardown would
        // delete the directory the parent is still using.
        _exit(good ? 0 : 1);
    }
    bool a = false, b = false;
    std::thread other([&] { toggle(300, b); });
    toggle(300, a);
    // Both writers must have finished before b is read and the files are listed; a write still
    // running would show its temporary file.
    other.join();
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "the other process's writes";
    EXPECT_TRUE(a && b) << "this process's two writers";
    EXPECT_EQ(files(), std::vector<std::string>{UserDefault::kFileName});
    std::map<std::string, bool> values;
    std::string text;
    ASSERT_TRUE(Files::readFile(path, text));
    // Which writer comes last is open, so only the file's wholeness is checked, not its value.
    EXPECT_TRUE(UserDefault::parse(text, values)) << text;
}

// No home directory: said once, and the settings live in memory; nothing lands in the working
// directory.
TEST_F(StoreTest, WithoutAHomeTheSettingsStayInMemory) {
    driver::ScopedEnv env;
    const fs::path cwd = fs::current_path();
    // Working inside the test directory makes a stray relative write show up in files().
    fs::current_path(dir);
    Files::instance().setWritableDir("");
    for (const auto& [home, data] : std::vector<std::pair<const char*, const char*>>{
             {nullptr, nullptr}, {"", "relative/data"}, {"relative/home", nullptr}}) {
        SCOPED_TRACE(std::string(home ? home : "(unset)") + " " + (data ? data : "(unset)"));
        env.set("HOME", home);
        env.set("XDG_DATA_HOME", data);
        EXPECT_EQ(defaultWritableDir(), "");
        auto* u = reload();
        EXPECT_EQ(u->filePath(), "");
        u->setBoolForKey("SoundOn", true);
        EXPECT_FALSE(u->flush());
        EXPECT_TRUE(u->getBoolForKey("SoundOn")) << "kept for the run";
    }
    EXPECT_TRUE(files().empty()) << "nothing written in the working directory";
    EXPECT_LE(logs.size(), 1u) << "said once";
    // Moved back before the teardown deletes the directory the process would otherwise be standing
    // in.
    fs::current_path(cwd);
    Files::instance().setWritableDir(dir.string());
}

// Where the settings go by default: the XDG rules, a relative value ignored.
TEST(WritableDir, FollowsTheXdgRules) {
    struct Case {
        const char *data, *home, *dir;
    };
    // An absolute XDG_DATA_HOME wins, even with no HOME. Otherwise an absolute HOME gets
    // .local/share: "relative/data" with "/home/kid" gives "/home/kid/.local/share/game/". With
    // neither, the result is empty.
    const Case cases[] = {
        {"/data", "/home/kid", "/data/game/"},
        {nullptr, "/home/kid", "/home/kid/.local/share/game/"},
        {"relative/data", "/home/kid", "/home/kid/.local/share/game/"},
        {"", "/home/kid", "/home/kid/.local/share/game/"},
        {"/data", nullptr, "/data/game/"},
        {nullptr, nullptr, ""},
        {nullptr, "", ""},
        {"relative/data", "relative/home", ""},
    };
    // The program name is the last part of each expected path and is shared by the whole process,
    // so it is saved here and put back after the loop.
    const std::string program = Files::instance().programName();
    Files::instance().setProgramName("game");
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.data ? c.data : "(unset)") + " " + (c.home ? c.home : "(unset)"));
        driver::ScopedEnv env;
        env.set("XDG_DATA_HOME", c.data);
        env.set("HOME", c.home);
        EXPECT_EQ(defaultWritableDir(), c.dir);
    }
    Files::instance().setProgramName(program);
}

TEST_F(StoreTest, UnwritableDirectoryFailsQuietly) {
    write("blocker", "a file where a directory should be");
    // A path through a regular file cannot be created by any user, whereas permission bits would
    // not stop a test run as root.
    Files::instance().setWritableDir((dir / "blocker" / "sub").string());
    auto* u = reload();
    u->setBoolForKey("SoundOn", true);
    EXPECT_FALSE(u->flush());
    EXPECT_TRUE(u->getBoolForKey("SoundOn")) << "the value is kept in memory";
    // One line covers both the load and the failed flush.
    EXPECT_EQ(logs.size(), 1u);
}

}  // namespace
}  // namespace pn::test
