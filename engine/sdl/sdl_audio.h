// Sound through SDL2_mixer (window builds): one music track and effects on mixer channels.
//
// Effects: a chunk cache by file name; each play takes a free channel (more are allocated when all
// are busy) and the channel remembers the effect id, so stopping an id stops its channel only while
// that channel still plays it. Volume: effects volume x the play's gain on every channel. Pitch is
// not supported and ignored. Files come from the asset directory; a missing one is logged once
// (and counted in strict mode) and skipped.
#pragma once

#include <SDL_mixer.h>

#include <memory>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "engine/audio.h"

namespace pn {

class SdlAudio : public AudioBackend {
  public:
    // Opens the audio device; null (with the reason in `error`) when it cannot.
    static std::unique_ptr<SdlAudio> open(std::string& error);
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
    void pauseAll() override;
    void resumeAll() override;

    // For tests and diagnostics.
    int channelOf(unsigned id) const;  // -1 unless a channel is playing it
    int channels() const { return int(channelIds_.size()); }
    bool hasMusic() const { return music_ != nullptr; }
    size_t cachedEffects() const { return chunks_.size(); }

  private:
    SdlAudio() = default;
    Mix_Chunk* chunk(const std::string& file);
    void applyVolume(int channel);
    int freeChannel();

    std::unordered_map<std::string, Mix_Chunk*> chunks_;  // null: missing or undecodable
    std::unordered_set<std::string> missing_;             // null because the file was not there
    Mix_Music* music_ = nullptr;
    std::string musicFile_;
    bool musicPaused_ = false;
    float musicVolume_ = 1, effectsVolume_ = 1;
    std::vector<unsigned> channelIds_;  // effect id last started on each channel
    std::vector<float> channelGain_;
};

}  // namespace pn
