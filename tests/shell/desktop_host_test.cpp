// The desktop host's image saving: ScreenShot.png from the writable directory into the pictures
// directory, never over an earlier picture.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "bridge/desktop_host.h"
#include "engine/files.h"
#include "engine/log.h"
#include "engine/trace.h"
#include "tests/driver_harness.h"

namespace {

namespace fs = std::filesystem;

// Runs the host's image saving against two temporary directories, one as the game's writable
// directory and one holding the pictures folder. The writable directory, the environment variable
// and the log switch belong to the whole process, so they are set before each test and put back
// after it. A test writes ScreenShot.png, asks for a save through the host's call interface, and
// then looks at what arrived in the pictures folder. The plain tests further down do not use this
// fixture: they check how the pictures folder is chosen, and restore the environment themselves.
class DesktopHostSave : public ::testing::Test {
  protected:
    void SetUp() override {
        pn::setLogToStderr(false);
        oldWritable_ = pn::Files::instance().writableDir();
        pn::Files::instance().setWritableDir(data_.path());
        const char* old = std::getenv("XDG_PICTURES_DIR");
        // Copied at once, because setenv below may invalidate the pointer getenv gave. The flag
        // beside it tells an unset variable from one set to nothing, which TearDown has to restore
        // differently.
        oldPictures_ = old ? old : "";
        hadPictures_ = old != nullptr;
        pictures_ = pics_.file("Pictures");  // made by the host when it saves
        setenv("XDG_PICTURES_DIR", pictures_.c_str(), 1);
    }
    // gtest calls this before the fixture's members are destroyed, so the writable directory no
    // longer points into data_ when data_ goes.
    void TearDown() override {
        pn::Files::instance().setWritableDir(oldWritable_);
        if (hadPictures_)
            setenv("XDG_PICTURES_DIR", oldPictures_.c_str(), 1);
        else
            unsetenv("XDG_PICTURES_DIR");
        pn::setLogToStderr(true);
    }
    size_t saved() const {
        std::error_code ec;
        size_t n = 0;
        // With the error code, a folder that does not exist yet gives an empty range instead of an
        // exception, so the count is 0 before the first save.
        for (auto& e : fs::directory_iterator(pictures_, ec))
            if (e.path().extension() == ".png") ++n;
        return n;
    }
    void save(const pn::HostArg& arg) {
        // The host finds the method by class, name and JNI signature; this signature means one
        // string argument and no result.
        host_.call("org/pebblenest/game/AppActivity", "SaveImageAndroidJNI", "(Ljava/lang/String;)V", {arg});
    }

    driver::TempDir data_, pics_;
    std::string pictures_, oldWritable_, oldPictures_;
    bool hadPictures_ = false;
    pn::DesktopHost host_;
};

TEST_F(DesktopHostSave, CopiesTheScreenshotAndKeepsEarlierOnes) {
    ASSERT_TRUE(host_.has("org/pebblenest/game/AppActivity", "SaveImageAndroidJNI", "(Ljava/lang/String;)V"));
    // The unnamed stream is destroyed at the end of the statement, so the file is flushed and
    // closed before the save reads it.
    std::ofstream(data_.file("ScreenShot.png")) << "picture one";
    save(std::string("ScreenShot.png"));
    ASSERT_EQ(saved(), 1u);
    std::ofstream(data_.file("ScreenShot.png")) << "picture two";
    save(std::string("ScreenShot.png"));
    EXPECT_EQ(saved(), 2u);
    // "picture one" and "picture two" are both 11 bytes long, so one size fits either file and an
    // empty or cut copy shows.
    for (auto& e : fs::directory_iterator(pictures_)) EXPECT_EQ(fs::file_size(e.path()), 11u) << e.path();
}

TEST_F(DesktopHostSave, NothingToSaveOrABadNameSavesNothing) {
    save(std::string("ScreenShot.png"));  // not captured yet
    // From here on the screenshot exists, so the plain name would find a file and the calls below
    // have to be refused for their argument: a path out of the directory, an empty name, a number.
    std::ofstream(data_.file("ScreenShot.png")) << "picture";
    save(std::string("../ScreenShot.png"));
    save(std::string(""));
    save(7);
    EXPECT_EQ(saved(), 0u);
}

// A full disk: the copy fails whole, says so, and "picture saved" is not logged.
TEST_F(DesktopHostSave, ASaveOnAFullDiskIsReportedAsFailed) {
    // Written before the limit is in force: the 50000 bytes are well past the 20000 that the copy
    // may reach.
    std::ofstream(data_.file("ScreenShot.png")) << std::string(50000, 'p');
    std::vector<std::string> logged;
    pn::Trace::instance().setObserver([&](const nlohmann::json& e) {
        if (e.value("ev", "") == "log") logged.push_back(e.value("text", ""));
    });
    {
        driver::FullDisk full(20000);
        save(std::string("ScreenShot.png"));
    }
    // The observer holds a reference to the local `logged`, so it must be taken off before the
    // test returns.
    pn::Trace::instance().setObserver(nullptr);
    ASSERT_EQ(logged.size(), 1u);
    EXPECT_NE(logged[0].find("desktop host: cannot save the picture to " + pictures_), std::string::npos)
        << logged[0];
    EXPECT_NE(logged[0].find("File too large"), std::string::npos) << logged[0];
    std::error_code ec;
    // is_empty gives false on an error, so this also needs the folder to exist: the failed save
    // has made it but left nothing in it.
    EXPECT_TRUE(fs::is_empty(pictures_, ec)) << "no picture, cut or whole, and no temporary file";
}

TEST(DesktopHostPictures, FallsBackToHomePictures) {
    const char* old = std::getenv("XDG_PICTURES_DIR");
    std::string keep = old ? old : "";
    unsetenv("XDG_PICTURES_DIR");
    const char* home = std::getenv("HOME");
    if (home && *home) {
        EXPECT_EQ(pn::DesktopHost::picturesDir(), std::string(home) + "/Pictures");
    }
    if (old) setenv("XDG_PICTURES_DIR", keep.c_str(), 1);
}

// A localised desktop names its pictures folder in user-dirs.dirs; the environment variable, when
// set, still wins, and a file that names none leaves ~/Pictures.
TEST(DesktopHostPictures, TheDesktopsOwnPicturesFolder) {
    struct Case {
        const char* lines;
        const char* expected;  // under HOME
    };
    // In turn: a comment and another folder's line are passed over, the last of two lines for
    // pictures wins, a file without such a line gives the default, and so does a relative path.
    const Case cases[] = {
        {"# written by "
         "xdg-user-dirs-update\nXDG_DESKTOP_DIR=\"$HOME/Schreibtisch\"\nXDG_PICTURES_DIR=\"$HOME/Bilder\"\n",
         "/Bilder"},
        {"XDG_PICTURES_DIR=\"$HOME/Images\"\nXDG_PICTURES_DIR=\"$HOME/Photos\"\n", "/Photos"},
        {"XDG_MUSIC_DIR=\"$HOME/Musik\"\n", "/Pictures"},
        {"XDG_PICTURES_DIR=\"relative/dir\"\n", "/Pictures"},
    };
    driver::TempDir home;
    auto keep = [](const char* k) {
        const char* v = std::getenv(k);
        return std::pair<bool, std::string>(v != nullptr, v ? v : "");
    };
    auto oldHome = keep("HOME"), oldConfig = keep("XDG_CONFIG_HOME"), oldPictures = keep("XDG_PICTURES_DIR");
    setenv("HOME", home.path().c_str(), 1);
    // Without this variable the settings are looked up in .config under HOME, which is now the
    // temporary directory.
    unsetenv("XDG_CONFIG_HOME");
    unsetenv("XDG_PICTURES_DIR");
    fs::create_directories(home.file(".config"));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.lines);
        // Opening the file truncates it, so each case replaces the lines of the one before. The
        // loop passes only if picturesDir reads the file anew on each call.
        std::ofstream(home.file(".config/user-dirs.dirs")) << c.lines;
        EXPECT_EQ(pn::DesktopHost::picturesDir(), home.path() + c.expected);
    }
    setenv("XDG_PICTURES_DIR", "/srv/pictures", 1);
    EXPECT_EQ(pn::DesktopHost::picturesDir(), "/srv/pictures");
    // The checks above are EXPECTs, which do not leave the test on a failure, so the restoring
    // below is still reached.
    auto restore = [](const char* k, const std::pair<bool, std::string>& v) {
        if (v.first)
            setenv(k, v.second.c_str(), 1);
        else
            unsetenv(k);
    };
    restore("HOME", oldHome);
    restore("XDG_CONFIG_HOME", oldConfig);
    restore("XDG_PICTURES_DIR", oldPictures);
}

}  // namespace
