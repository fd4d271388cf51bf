// Assets made per language: the folder the user's locale names is tried before the flat English
// set, for the names the game asks for, and nothing else changes.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>

#include "engine/files.h"
#include "engine/log.h"
#include "tests/driver_harness.h"

namespace {

namespace fs = std::filesystem;

// Checks which language folder is chosen from the locale variables and how asset paths fall back
// to the flat folder. The fixture points the process-wide Files object at a temporary asset folder
// with four language folders, of which only de holds a file; afterwards it restores the
// environment and the asset folder and clears the language. One test goes from the environment to
// a folder name, the other from a language set by hand to a path.
class FilesLanguage : public ::testing::Test {
  protected:
    void SetUp() override {
        pn::setLogToStderr(false);
        for (const char* k : kVars) {
            const char* v = std::getenv(k);
            // Copied before unsetenv, since the pointer from getenv may not survive it.
            if (v) saved_[k] = v;
            unsetenv(k);
        }
        oldDir_ = pn::Files::instance().assetDir();
        pn::Files::instance().setAssetDir(dir_.path());
        for (const char* d : {"de", "pt", "zh", "zh_TW"}) fs::create_directories(dir_.file(d));
        std::ofstream(dir_.file("nice.mp3")) << "en";
        std::ofstream(dir_.file("pop.mp3")) << "en";
        std::ofstream(dir_.file("de/nice.mp3")) << "de";
    }
    void TearDown() override {
        for (const char* k : kVars) {
            // A variable that was not set before the test is removed again, not left empty or with
            // a test's value.
            auto it = saved_.find(k);
            if (it != saved_.end())
                setenv(k, it->second.c_str(), 1);
            else
                unsetenv(k);
        }
        pn::Files::instance().setAssetDir(oldDir_);
        pn::Files::instance().setLanguage("");
        pn::setLogToStderr(true);
    }
    static constexpr const char* kVars[] = {"LANGUAGE", "LC_ALL", "LC_MESSAGES", "LANG"};
    driver::TempDir dir_;
    std::string oldDir_;
    std::map<std::string, std::string> saved_;
};

TEST_F(FilesLanguage, TheLocalePicksAFolderTheAssetsHave) {
    struct Case {
        std::map<std::string, std::string> env;
        const char* folder;
    };
    // LC_ALL and LC_MESSAGES each override LANG. A folder with the full name is preferred to one
    // with the language alone: zh_TW has its own, zh_CN ends at zh. A LANGUAGE list is walked in
    // order, so ja:pt_PT:de passes over ja and stops at pt, but it counts only when a locale is
    // set.
    const Case cases[] = {
        {{}, ""},
        {{{"LANG", "de_DE.UTF-8"}}, "de"},
        {{{"LANG", "de_AT@euro"}}, "de"},
        {{{"LANG", "pt_BR.UTF-8"}}, "pt"},
        {{{"LANG", "zh_CN.UTF-8"}}, "zh"},
        {{{"LANG", "zh_TW.UTF-8"}}, "zh_TW"},
        {{{"LANG", "en_GB.UTF-8"}}, ""},
        {{{"LANG", "ja_JP.UTF-8"}}, ""},  // no Japanese set: English
        {{{"LANG", "C.UTF-8"}}, ""},
        {{{"LANG", "de_DE.UTF-8"}, {"LC_MESSAGES", "fr_FR.UTF-8"}}, ""},  // LC_MESSAGES wins; no French here
        {{{"LANG", "fr_FR.UTF-8"}, {"LC_ALL", "de_CH.UTF-8"}}, "de"},
        {{{"LANG", "de_DE.UTF-8"}, {"LANGUAGE", "ja:pt_PT:de"}}, "pt"},  // the first one there
        {{{"LANGUAGE", "de"}}, ""},                                      // no locale set at all
        {{{"LANG", "../de"}}, ""},
    };
    for (const auto& c : cases) {
        for (const char* k : kVars) unsetenv(k);
        std::string shown;
        for (const auto& [k, v] : c.env) {
            setenv(k.c_str(), v.c_str(), 1);
            shown += k + "=" + v + " ";
        }
        EXPECT_EQ(pn::Files::instance().languageForLocale(), c.folder) << shown;
    }
}

TEST_F(FilesLanguage, TheLanguagesFileStandsInForTheFlatOne) {
    auto& files = pn::Files::instance();
    files.setLanguage("de");
    EXPECT_EQ(files.assetPath("nice.mp3"), dir_.file("de/nice.mp3"));
    EXPECT_EQ(files.assetPath("pop.mp3"), dir_.file("pop.mp3")) << "not made per language: the flat one";
    files.setLanguage("");
    EXPECT_EQ(files.assetPath("nice.mp3"), dir_.file("nice.mp3"));
    // The zh folder exists but is empty: the fallback to the flat file is decided for each name,
    // not by whether the folder is there.
    files.setLanguage("zh");
    EXPECT_EQ(files.assetPath("nice.mp3"), dir_.file("nice.mp3"));
    EXPECT_EQ(files.assetPath("../nice.mp3"), "") << "names stay names";
}

}  // namespace
