// The audio facade: music state, effect ids, stopping, volumes.
#include <gtest/gtest.h>

#include <algorithm>
#include <deque>
#include <memory>
#include <string>

#include "engine/audio.h"

namespace pn::test {
namespace {

// Checks the audio facade against a backend that writes down calls instead of making sound. SetUp
// gives the shared engine a new RecordingAudio and keeps the raw pointer rec to it; the engine
// owns the object, so rec is good only until the backend is replaced. The engine is a singleton,
// so its state is reset before and after each test. Tests call the facade, then compare its
// answers with the calls and loops that the backend recorded.
class AudioTest : public ::testing::Test {
  protected:
    void SetUp() override {
        auto backend = std::make_unique<RecordingAudio>();
        rec = backend.get();
        audio()->setBackend(std::move(backend));
        audio()->resetState();
    }
    void TearDown() override {
        audio()->setBackend(nullptr);
        audio()->resetState();
    }
    static SimpleAudioEngine* audio() { return SimpleAudioEngine::getInstance(); }
    bool called(const std::string& call) const {
        return std::find(rec->calls.begin(), rec->calls.end(), call) != rec->calls.end();
    }
    RecordingAudio* rec = nullptr;
};

TEST_F(AudioTest, MusicIsPlayingOnlyBetweenPlayAndPauseOrStop) {
    struct Step {
        const char* op;
        bool playing;
    };
    // The steps run on one engine, so each result depends on those before it: resume after pause
    // plays again, but resume after stop does not.
    const Step steps[] = {
        {"start", false}, {"pause", false},  {"resume", false},  // nothing to resume before the first play
        {"play", true},   {"pause", false},  {"pause", false},  {"resume", true}, {"resume", true},
        {"stop", false},  {"resume", false}, {"play", true},    {"play", true},
    };
    for (const auto& s : steps) {
        std::string op = s.op;
        if (op == "play") audio()->playBackgroundMusic("MainBgSound.mp3", true);
        if (op == "pause") audio()->pauseBackgroundMusic();
        if (op == "resume") audio()->resumeBackgroundMusic();
        if (op == "stop") audio()->stopBackgroundMusic();
        EXPECT_EQ(audio()->isBackgroundMusicPlaying(), s.playing) << "after " << op;
    }
    EXPECT_TRUE(called("music play MainBgSound.mp3 loop"));
    EXPECT_EQ(audio()->currentMusic(), "MainBgSound.mp3");
}

TEST_F(AudioTest, EffectsGetNewIdsAndStopByIdOrAll) {
    unsigned a = audio()->playEffect("btn_click.mp3");
    unsigned b = audio()->playEffect("water.mp3", true);
    unsigned c = audio()->playEffect("splash.mp3", true, 1.2f, 0.5f, 0.8f);
    EXPECT_NE(a, b);
    EXPECT_NE(b, c);
    EXPECT_NE(a, c);
    // Only the two looping effects are tracked here; the one-shot click is not among them.
    EXPECT_EQ(rec->loops.size(), 2u);
    audio()->stopEffect(b);
    EXPECT_EQ(rec->loops.count(b), 0u);
    EXPECT_EQ(rec->loops.count(c), 1u);
    audio()->stopAllEffects();
    EXPECT_TRUE(rec->loops.empty()) << "stop all ends loops too";
}

TEST_F(AudioTest, EffectsAtVolumeZeroAreStillPlayed) {
    audio()->setEffectsVolume(0);
    EXPECT_EQ(audio()->getEffectsVolume(), 0);
    unsigned id = audio()->playEffect("btn_click.mp3");
    EXPECT_GT(id, 0u);
    EXPECT_TRUE(called("play btn_click.mp3"));
}

TEST_F(AudioTest, VolumesStayWithinZeroToOne) {
    // Pairs of value set and value read back: -1 is raised to 0, 3 is lowered to 1, and values in
    // range are unchanged.
    const std::pair<float, float> cases[] = {{-1, 0}, {0, 0}, {0.25f, 0.25f}, {1, 1}, {3, 1}};
    for (auto [in, out] : cases) {
        audio()->setEffectsVolume(in);
        audio()->setBackgroundMusicVolume(in);
        EXPECT_EQ(audio()->getEffectsVolume(), out) << in;
        EXPECT_EQ(audio()->getBackgroundMusicVolume(), out) << in;
    }
}

// A window's sound device opens after the first frame: it is told what still holds from before.
TEST_F(AudioTest, ALateBackendHearsWhatStillHolds) {
    // Without a backend the engine must still remember the calls and hand out effect ids.
    audio()->setBackend(nullptr);
    audio()->preloadEffect("pop.mp3");
    audio()->setBackgroundMusicVolume(0.3f);
    audio()->playBackgroundMusic("song.mp3", true);
    audio()->pauseBackgroundMusic();
    unsigned loop = audio()->playEffect("running.wav", true);
    audio()->playEffect("once.mp3");  // long over by then
    unsigned stopped = audio()->playEffect("stopped.wav", true);
    audio()->stopEffect(stopped);
    auto backend = std::make_unique<RecordingAudio>();
    rec = backend.get();
    audio()->setBackend(std::move(backend));
    // The order matters: the volume comes before the music starts, and the pause after it. The
    // finished one-shot and the stopped loop are left out.
    const std::deque<std::string> expected = {"music volume 0.300000", "preload pop.mp3",
                                              "music play song.mp3 loop", "music pause",
                                              "play running.wav loop"};
    EXPECT_EQ(rec->calls, expected);
    // The loop is passed on under the id returned earlier, so a caller can still stop it with that
    // id.
    EXPECT_EQ(rec->loops.count(loop), 1u);
}

// An overlay holds the loops: everything goes quiet, and the loops nobody stopped meanwhile come
// back under their own ids, so the scene's later stop by id still ends them.
TEST_F(AudioTest, HeldLoopsComeBackUnderTheirIdsUnlessStoppedMeanwhile) {
    unsigned blender = audio()->playEffect("blender.wav", true);
    unsigned fan = audio()->playEffect("fan.mp3", true);
    unsigned oven = audio()->playEffect("oven.mp3", true);
    audio()->playEffect("click.mp3");
    audio()->holdLoops();
    EXPECT_TRUE(rec->loops.empty()) << "silent while held";
    EXPECT_EQ(audio()->heldLoops().size(), 3u);
    audio()->stopEffect(fan);  // the fan's time ran out under the overlay
    audio()->resumeHeldLoops();
    EXPECT_EQ(rec->loops.count(blender), 1u);
    EXPECT_EQ(rec->loops.count(oven), 1u);
    EXPECT_EQ(rec->loops.count(fan), 0u);
    EXPECT_TRUE(audio()->heldLoops().empty());
    audio()->stopEffect(blender);
    EXPECT_EQ(rec->loops.count(blender), 0u) << "the old id still stops it";

    // Stopping everything forgets what was held; a second resume brings nothing back.
    audio()->holdLoops();
    audio()->stopAllEffects();
    audio()->resumeHeldLoops();
    EXPECT_TRUE(rec->loops.empty());
}

// The recording backend keeps the latest calls only: a long run does not grow it without end.
TEST(RecordingAudio, KeepsTheLatestCalls) {
    RecordingAudio rec;
    // Ten calls more than the limit, so the entries 0 to 9 are dropped and "play 10" becomes the
    // oldest.
    for (size_t i = 0; i < RecordingAudio::kMaxCalls + 10; ++i)
        rec.playEffect(unsigned(i), std::to_string(i), false, 1, 0, 1);
    ASSERT_EQ(rec.calls.size(), RecordingAudio::kMaxCalls);
    EXPECT_EQ(rec.calls.front(), "play 10");
    EXPECT_EQ(rec.calls.back(), "play " + std::to_string(RecordingAudio::kMaxCalls + 9));
}

}  // namespace
}  // namespace pn::test
