// Sound through SDL2_mixer (window builds): one music track and effects on mixer channels.
//
// Effects: a chunk cache by file name, filled on the worker pool for the effects a scene names when
// it is built (prepareEffects) and for preloads, so a play finds its chunk decoded (a play of an
// effect nobody named decodes it on the spot, counted); the chunks neither of the last two scenes
// named, that no channel plays, are freed. Each play takes a free channel (more are allocated when
// all are busy) and the channel remembers the effect id, so stopping an id stops its channel only
// while that channel still plays it.
//
// Silent (headless runs): the mixer is opened on SDL's dummy driver and effects are decoded as in a
// window, so the work is the same, but nothing is played (and no music is loaded). Volume: effects volume x
// the play's gain on every channel. Pitch is not supported and ignored. Files come from the asset directory;
// a missing one is logged once (and counted in strict mode) and skipped.
#pragma once

#include <SDL_mixer.h>

#include <future>
#include <memory>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "engine/audio.h"

namespace pn {

class SdlAudio : public AudioBackend {
  public:
    // Opens the audio device (silent: the dummy driver, nothing played); null (with the reason in
    // `error`) when it cannot.
    static std::unique_ptr<SdlAudio> open(std::string& error, bool silent = false);
    ~SdlAudio() override;
    SdlAudio(const SdlAudio&) = delete;
    SdlAudio& operator=(const SdlAudio&) = delete;

    void playMusic(const std::string& file, bool loop) override;
    void pauseMusic() override;
    void resumeMusic() override;
    void stopMusic() override;
    void setMusicVolume(float v) override;
    void playEffect(unsigned id, const std::string& file, bool loop, float pitch, float pan,
                    float gain) override;
    void stopEffect(unsigned id) override;
    void stopAllEffects() override;
    void setEffectsVolume(float v) override;
    void preloadEffect(const std::string& file) override;
    void prepareEffects(const std::vector<std::string>& files) override;
    void previousSceneLeft() override;
    void pauseAll() override;
    void resumeAll() override;

    // For tests and diagnostics.
    int channelOf(unsigned id) const;  // -1 unless a channel is playing it
    int channels() const { return int(channelIds_.size()); }
    bool hasMusic() const { return music_ != nullptr; }
    bool silent() const { return silent_; }
    size_t cachedEffects() const { return chunks_.size(); }

  private:
    // A chunk being decoded on a worker, or decoded (null: missing or undecodable).
    struct Effect {
        std::shared_future<Mix_Chunk*> chunk;
        std::shared_ptr<std::string> error;  // why it could not be decoded, until logged
        uint64_t wanted = 0;                 // the last prepareEffects() call that named it (~0: preloaded)
        bool missing = false;                // its file was not there (looked at again when it is)
        bool reported = false;               // ... and that was logged and counted
    };
    SdlAudio() = default;
    // Starts decoding `file` on a worker (`here`: on this thread, now) unless it is known.
    Effect& start(const std::string& file, bool here = false);
    Mix_Chunk* chunk(const std::string& file);
    void freeUnwanted();
    void applyVolume(int channel);
    int freeChannel();

    std::unordered_map<std::string, Effect> chunks_;
    uint64_t scenes_ = 0;  // prepareEffects() calls
    uint64_t left_ = 0;    // the prepareEffects() call whose scene before has left
    bool silent_ = false;
    Mix_Music* music_ = nullptr;
    std::string musicFile_;
    bool musicPaused_ = false;
    float musicVolume_ = 1, effectsVolume_ = 1;
    std::vector<unsigned> channelIds_;  // effect id last started on each channel
    std::vector<float> channelGain_;
};

}  // namespace pn
