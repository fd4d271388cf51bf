// The praise voice, in-process on the kit's small activity: one line at a time, a line that
// would come over a second late dropped, never the same line twice in a row; and the manifest of
// sound lengths it times the lines by.
#include <gtest/gtest.h>

#include <string>

#include "app/praise.h"
#include "engine/files.h"
#include "engine/sound_lengths.h"
#include "tests/kit/kit_test_support.h"

namespace {

using namespace kit_test;

class PraiseVoice : public KitTest {
  protected:
    // The praise line started since the last clear, or "" (the kit's scene plays nothing else here).
    std::string said() {
        auto p = played();
        rec->calls.clear();
        return p.empty() ? "" : p.back();
    }
    static float lengthOf(const std::string& file) {
        float s = 0;
        EXPECT_TRUE(knownSoundLength(file, s)) << file;
        return s;
    }
};

TEST_F(PraiseVoice, ALineWaitsForTheLastOrIsDroppedWhenOverASecondLate) {
    kit->Appriciation_Sound();
    const std::string first = said();
    ASSERT_FALSE(first.empty());
    const float firstLength = lengthOf(first);

    // Asked for half a second before the first ends: it waits, then starts as the first ends.
    seconds(firstLength - 0.5f);
    kit->Appriciation_Sound();
    EXPECT_EQ(said(), "") << "not over the first";
    EXPECT_NEAR(praise::busyFor(), 0.5f + lengthOf("woow_01.mp3"), 1.0f);
    seconds(0.4f);
    EXPECT_EQ(said(), "");
    seconds(0.15f);
    const std::string second = said();
    ASSERT_FALSE(second.empty()) << "the waiting line starts when the first ends";
    EXPECT_NE(second, first);

    // Asked for while the second has just begun: it would come over a second late, so it is dropped.
    kit->Appriciation_Sound();
    seconds(lengthOf(second) + 0.1f);
    EXPECT_EQ(said(), "") << "dropped, not played later";

    // Once the voice is free a line starts at once.
    EXPECT_FLOAT_EQ(praise::busyFor(), 0);
    kit->Appriciation_Sound();
    EXPECT_NE(said(), "");
}

TEST_F(PraiseVoice, AWaitingLineGoesWithItsScene) {
    kit->Appriciation_Sound();
    const std::string first = said();
    seconds(lengthOf(first) - 0.3f);
    kit->Appriciation_Sound();  // waits 0.3 s on this scene
    show(KitFixtureScene::create());
    seconds(1.0f);
    EXPECT_EQ(said(), "") << "the line waited on the scene that left";
    EXPECT_FLOAT_EQ(praise::busyFor(), 0) << "and does not keep the voice busy";
}

// Every praise line of the game has its length in the manifest, as the decoder plays it.
TEST_F(PraiseVoice, TheManifestKnowsEveryLine) {
    for (const char* f :
         {"awesome1.mp3", "Excellent.mp3", "excellent.mp3", "fantastic.mp3", "good_job_01.mp3", "nice.mp3",
          "perfect-04.mp3", "Superb.mp3", "well_done_01.mp3", "woow_01.mp3"}) {
        const float s = lengthOf(f);
        EXPECT_GT(s, 0.5f) << f;
        EXPECT_LT(s, 3.0f) << f;
    }
    float s = 0;
    EXPECT_FALSE(knownSoundLength("no_such_sound.mp3", s));
}

// In a language folder the praise is that language's recording: its own length is the one known.
TEST_F(PraiseVoice, TheLanguageFoldersLineComesFirst) {
    const float english = lengthOf("well_done_01.mp3");
    const float click = lengthOf("btn_click.mp3");
    std::string text;
    ASSERT_TRUE(Files::readFile(std::string(PN_ASSET_DIR) + "/" + kSoundLengthsFile, text));
    const std::string line = "\nde/well_done_01.mp3\t";
    const auto at = text.find(line);
    if (at == std::string::npos) GTEST_SKIP() << "no German praise in this build";
    const float german = std::stof(text.substr(at + line.size())) / 1000;
    Files::instance().setLanguage("de");
    EXPECT_FLOAT_EQ(lengthOf("well_done_01.mp3"), german);
    EXPECT_NE(german, english);
    EXPECT_FLOAT_EQ(lengthOf("btn_click.mp3"), click) << "no German click: the flat one";
    Files::instance().setLanguage("");
    EXPECT_FLOAT_EQ(lengthOf("well_done_01.mp3"), english);
}

}  // namespace
