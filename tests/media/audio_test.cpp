// Sound through SDL_mixer on SDL's dummy audio driver: which channel plays which effect id, volumes,
// music state, and files that are missing or broken.
#include <cmath>
#include <cstdint>
#include <fstream>
#include <string>
#include <vector>

#include "engine/sdl/sdl_audio.h"
#include "media_test_support.h"

namespace pn::test {
namespace {

// A mono 16-bit WAV of a quiet tone.
void writeWav(const std::string& path, double seconds) {
    const int rate = 22050;
    // Two seconds give 44100 samples, and at two bytes each 88200 bytes of data.
    const int n = int(seconds * rate);
    std::vector<int16_t> pcm(static_cast<size_t>(n));
    for (int i = 0; i < n; ++i) pcm[size_t(i)] = int16_t(2000 * std::sin(i * 2 * 3.14159265 * 440 / rate));
    // The numbers go out in the host's byte order, which is the order WAV asks for on a
    // little-endian machine.
    auto u32 = [](std::ofstream& f, uint32_t v) { f.write(reinterpret_cast<const char*>(&v), 4); };
    auto u16 = [](std::ofstream& f, uint16_t v) { f.write(reinterpret_cast<const char*>(&v), 2); };
    std::ofstream f(path, std::ios::binary);
    uint32_t bytes = uint32_t(n * 2);
    f.write("RIFF", 4);
    // The RIFF size leaves out its own first 8 bytes: 4 for WAVE, 24 for the format chunk and 8
    // for the data header make 36, and the samples come on top.
    u32(f, 36 + bytes);
    f.write("WAVEfmt ", 8);
    u32(f, 16);
    u16(f, 1);
    u16(f, 1);
    u32(f, rate);
    u32(f, rate * 2);
    u16(f, 2);
    u16(f, 16);
    f.write("data", 4);
    u32(f, bytes);
    f.write(reinterpret_cast<const char*>(pcm.data()), bytes);
}

class SdlAudioTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // The drivers have to be chosen before SdlAudio::open below, which opens the device.
        useDummyDrivers();
        setLogToStderr(false);
        Files::instance().setAssetDir(assets.str());
        writeWav(assets.file("tone.wav"), 2.0);
        // Sounds are recognised by their content, whatever the name says.
        writeWav(assets.file("IH19_knifeMOve (1).mp3"), 2.0);
        // The temporary stream is closed at the end of the statement, so the file is complete
        // before anything reads it.
        std::ofstream(assets.file("broken.mp3")) << "not a sound";
        std::string error;
        audio = SdlAudio::open(error);
        // A skip in SetUp leaves out the test body but still runs TearDown, where resetting an
        // empty audio pointer does nothing.
        if (!audio) GTEST_SKIP() << "no audio device: " << error;
    }
    void TearDown() override {
        audio.reset();
        setLogToStderr(true);
    }

    // Members are destroyed in reverse order, so the guard goes last, after the scratch directory.
    // It is also made before SetUp changes the asset directory.
    FilesGuard guard;
    ScratchDir assets{"audio"};
    std::unique_ptr<SdlAudio> audio;
};

TEST_F(SdlAudioTest, StopByIdStopsOnlyThatEffect) {
    // Both effects loop, so a channel that comes free further down was stopped and did not just
    // run out.
    audio->playEffect(1, "tone.wav", true, 1, 0, 1);
    audio->playEffect(2, "IH19_knifeMOve (1).mp3", true, 1, 0, 1);
    int first = audio->channelOf(1), second = audio->channelOf(2);
    ASSERT_GE(first, 0);
    ASSERT_GE(second, 0);
    EXPECT_NE(first, second);

    audio->stopEffect(99);
    EXPECT_GE(audio->channelOf(1), 0) << "an unknown id stops nothing";
    audio->stopEffect(1);
    EXPECT_EQ(audio->channelOf(1), -1);
    EXPECT_EQ(audio->channelOf(2), second);

    // Effect 3 may take effect 1's channel; stopping 1 again must leave 3 alone.
    audio->playEffect(3, "tone.wav", true, 1, 0, 1);
    audio->stopEffect(1);
    EXPECT_GE(audio->channelOf(3), 0);

    audio->stopAllEffects();
    EXPECT_EQ(audio->channelOf(2), -1);
    EXPECT_EQ(audio->channelOf(3), -1);
    // Three effects were played from two files: 1 and 3 share the chunk of tone.wav. Stopping
    // effects does not drop their chunks.
    EXPECT_EQ(audio->cachedEffects(), 2u) << "one chunk per file";
}

// Effects a scene names when it is built are decoded off the main thread, so their first play decodes
// nothing; an effect nobody named is decoded at its play (and counted). Effects neither of the last two
// scenes named go, and once the scene before has left those only it named go too, unless a channel
// still plays them or they were preloaded.
TEST_F(SdlAudioTest, PreparedEffectsPlayWithoutADecodeAndUnwantedOnesGo) {
    writeWav(assets.file("a.wav"), 0.2);
    writeWav(assets.file("b.wav"), 0.2);
    writeWav(assets.file("loop.wav"), 0.2);
    writeWav(assets.file("kept.wav"), 0.2);
    audio->preloadEffect("kept.wav");
    // The counter is shared by the whole process, so only differences from this value are
    // compared. It is read after the preload, which keeps that decode out of the sums.
    const uint64_t before = SimpleAudioEngine::mainThreadSoundDecodes();
    audio->prepareEffects({"a.wav", "loop.wav"});
    audio->playEffect(1, "a.wav", false, 1, 0, 1);
    audio->playEffect(2, "loop.wav", true, 1, 0, 1);
    EXPECT_EQ(SimpleAudioEngine::mainThreadSoundDecodes(), before);
    ASSERT_GE(audio->channelOf(1), 0);
    audio->playEffect(3, "tone.wav", false, 1, 0, 1);
    EXPECT_EQ(SimpleAudioEngine::mainThreadSoundDecodes(), before + 1) << "nobody named it";
    // The four are kept, a, loop and tone.
    EXPECT_EQ(audio->cachedEffects(), 4u);

    // A playing effect keeps its chunk, so a and tone are stopped here to leave nothing but the
    // scene before holding them. The loop plays on and must outlive the change.
    audio->stopEffect(1);
    audio->stopEffect(3);
    audio->prepareEffects({"b.wav"});
    EXPECT_EQ(audio->cachedEffects(), 5u) << "the scene before still has its effects";
    audio->previousSceneLeft();
    EXPECT_EQ(audio->cachedEffects(), 3u) << "it has left: b, the loop still playing, the preloaded one";
    audio->prepareEffects({"b.wav"});
    EXPECT_EQ(audio->cachedEffects(), 3u) << "b, the loop still playing, the preloaded one";
    EXPECT_GE(audio->channelOf(2), 0);
    audio->stopEffect(2);
    // With the loop stopped, nothing holds its chunk any more. The scene just before still named
    // b, so b and the preloaded one remain.
    audio->prepareEffects({});
    EXPECT_EQ(audio->cachedEffects(), 2u);
    audio->playEffect(4, "kept.wav", false, 1, 0, 1);
    EXPECT_EQ(SimpleAudioEngine::mainThreadSoundDecodes(), before + 1);
}

TEST_F(SdlAudioTest, EffectsVolumeReachesEveryChannelOldAndNew) {
    audio->setEffectsVolume(0.5f);
    int start = audio->channels();
    std::vector<unsigned> ids;
    // Eight more looping effects than there are channels: none ends by itself, so the engine has
    // to add channels, and these must take the volume set before they existed.
    for (unsigned id = 1; id <= unsigned(start) + 8; ++id) audio->playEffect(id, "tone.wav", true, 1, 0, 1);
    EXPECT_GT(audio->channels(), start) << "more channels when all are busy";
    for (unsigned id = 1; id <= unsigned(start) + 8; ++id) {
        int ch = audio->channelOf(id);
        ASSERT_GE(ch, 0) << "effect " << id;
        // A volume of -1 only asks for the current value. Half of MIX_MAX_VOLUME, which is 128,
        // gives 64.
        EXPECT_EQ(Mix_Volume(ch, -1), MIX_MAX_VOLUME / 2) << "channel " << ch;
    }
    audio->setEffectsVolume(0);
    EXPECT_EQ(Mix_Volume(audio->channelOf(1), -1), 0);
    EXPECT_GE(audio->channelOf(1), 0) << "silent, still playing";
    // An effect started while the volume is 0 must be silent too: its own gain of 0.5 is
    // multiplied by 0.
    audio->playEffect(500, "tone.wav", false, 1, 0, 0.5f);
    EXPECT_EQ(Mix_Volume(audio->channelOf(500), -1), 0);
}

TEST_F(SdlAudioTest, MissingAndBrokenFilesAreSkipped) {
    Files::instance().setStrict(true);
    int missingBefore = Files::instance().missingCount();
    audio->playEffect(1, "no-such-sound.mp3", false, 1, 0, 1);
    audio->preloadEffect("no-such-sound.mp3");
    audio->playEffect(2, "broken.mp3", true, 1, 0, 1);
    audio->playMusic("no-such-music.mp3", true);
    EXPECT_FALSE(audio->hasMusic());
    audio->playMusic("broken.mp3", true);
    EXPECT_EQ(audio->channelOf(1), -1);
    EXPECT_EQ(audio->channelOf(2), -1);
    EXPECT_FALSE(audio->hasMusic());
    // The missing sound is asked for twice, by play and by preload, but counts once, and the
    // missing music makes two. broken.mp3 exists, so it is not counted.
    EXPECT_EQ(Files::instance().missingCount() - missingBefore, 2) << "each missing file once";
}

TEST_F(SdlAudioTest, MusicPlaysPausesResumesAndStops) {
    audio->setMusicVolume(0.25f);
    audio->playMusic("tone.wav", true);
    ASSERT_TRUE(audio->hasMusic());
    EXPECT_TRUE(Mix_PlayingMusic());
    EXPECT_EQ(Mix_VolumeMusic(-1), MIX_MAX_VOLUME / 4);
    audio->pauseMusic();
    EXPECT_TRUE(Mix_PausedMusic());
    audio->resumeMusic();
    EXPECT_FALSE(Mix_PausedMusic());
    // Pausing everything and resuming it must bring back music that was playing, whereas the pause
    // before it was the game's own.
    audio->pauseAll();
    audio->resumeAll();
    EXPECT_FALSE(Mix_PausedMusic()) << "the game had not paused it";
    audio->stopMusic();
    EXPECT_FALSE(Mix_PlayingMusic());
    audio->playMusic("tone.wav", false);
    EXPECT_TRUE(Mix_PlayingMusic());
}

}  // namespace
}  // namespace pn::test
