#include "sdl_audio.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>

#include "engine/files.h"
#include "engine/log.h"

namespace pn {

namespace {

constexpr int kChannels = 32;
constexpr int kMaxChannels = 256;

int mixVolume(float v) {
    return int(std::lround(std::clamp(v, 0.0f, 1.0f) * MIX_MAX_VOLUME));
}

}  // namespace

std::unique_ptr<SdlAudio> SdlAudio::open(std::string& error) {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        error = SDL_GetError();
        return nullptr;
    }
    Mix_Init(MIX_INIT_MP3);
    if (Mix_OpenAudio(44100, MIX_DEFAULT_FORMAT, 2, 1024) != 0) {
        error = Mix_GetError();
        Mix_Quit();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return nullptr;
    }
    std::unique_ptr<SdlAudio> a(new SdlAudio());
    int n = Mix_AllocateChannels(kChannels);
    a->channelIds_.assign(size_t(n), 0);
    a->channelGain_.assign(size_t(n), 1.0f);
    Mix_Volume(-1, MIX_MAX_VOLUME);
    Mix_VolumeMusic(MIX_MAX_VOLUME);
    return a;
}

SdlAudio::~SdlAudio() {
    Mix_HaltChannel(-1);
    Mix_HaltMusic();
    if (music_) Mix_FreeMusic(music_);
    for (auto& [name, c] : chunks_)
        if (c) Mix_FreeChunk(c);
    Mix_CloseAudio();
    Mix_Quit();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

// ---------------- music ----------------

void SdlAudio::playMusic(const std::string& file, bool loop) {
    Mix_HaltMusic();
    musicPaused_ = false;
    if (!music_ || file != musicFile_) {
        if (music_) Mix_FreeMusic(music_);
        music_ = nullptr;
        musicFile_ = file;
        std::string path = Files::instance().assetPath(file);
        if (path.empty()) return;
        music_ = Mix_LoadMUS(path.c_str());
        if (!music_) {
            logOnce("music " + file + " cannot be played: " + Mix_GetError());
            return;
        }
    }
    Mix_VolumeMusic(mixVolume(musicVolume_));
    if (Mix_PlayMusic(music_, loop ? -1 : 0) != 0)
        logOnce("music " + file + " cannot be played: " + Mix_GetError());
}

void SdlAudio::pauseMusic() {
    musicPaused_ = true;
    Mix_PauseMusic();
}

void SdlAudio::resumeMusic() {
    musicPaused_ = false;
    Mix_ResumeMusic();
}

void SdlAudio::stopMusic() {
    musicPaused_ = false;
    Mix_HaltMusic();
}

void SdlAudio::setMusicVolume(float v) {
    musicVolume_ = std::clamp(v, 0.0f, 1.0f);
    Mix_VolumeMusic(mixVolume(musicVolume_));
}

// ---------------- effects ----------------

Mix_Chunk* SdlAudio::chunk(const std::string& file) {
    auto it = chunks_.find(file);
    // A file that was missing is looked at again once it is there (a page's files arrive late).
    if (it != chunks_.end() && (it->second || !missing_.count(file) || !Files::instance().assetExists(file)))
        return it->second;
    Mix_Chunk* c = nullptr;
    std::string path = Files::instance().assetPath(file);
    if (path.empty())
        missing_.insert(file);
    else {
        missing_.erase(file);
        // The file is closed here: SDL_mixer does not close it when it cannot decode it.
        if (SDL_RWops* rw = SDL_RWFromFile(path.c_str(), "rb")) {
            c = Mix_LoadWAV_RW(rw, 0);
            SDL_RWclose(rw);
        }
        if (!c) logOnce("sound " + file + " cannot be decoded: " + Mix_GetError());
    }
    chunks_[file] = c;
    return c;
}

void SdlAudio::applyVolume(int ch) {
    Mix_Volume(ch, mixVolume(effectsVolume_ * channelGain_[size_t(ch)]));
}

int SdlAudio::freeChannel() {
    int ch = Mix_GroupAvailable(-1);
    if (ch >= 0 || channels() >= kMaxChannels) return ch;
    int before = channels();
    int n = Mix_AllocateChannels(std::min(kMaxChannels, before * 2));
    channelIds_.resize(size_t(n), 0);
    channelGain_.resize(size_t(n), 1.0f);
    for (int i = before; i < n; ++i) applyVolume(i);
    return Mix_GroupAvailable(-1);
}

void SdlAudio::playEffect(unsigned id, const std::string& file, bool loop, float pitch, float pan,
                          float gain) {
    (void)pitch;
    Mix_Chunk* c = chunk(file);
    if (!c) return;
    int ch = freeChannel();
    if (ch < 0 || ch >= channels()) {
        logOnce("sound: every channel is busy; dropped " + file);
        return;
    }
    channelIds_[size_t(ch)] = id;
    channelGain_[size_t(ch)] = std::isfinite(gain) ? std::clamp(gain, 0.0f, 1.0f) : 1.0f;
    applyVolume(ch);
    float p = std::isfinite(pan) ? std::clamp(pan, -1.0f, 1.0f) : 0.0f;
    auto left = Uint8(std::lround(255 * (p > 0 ? 1 - p : 1))),
         right = Uint8(std::lround(255 * (p < 0 ? 1 + p : 1)));
    Mix_SetPanning(ch, left, right);  // 255, 255 removes a previous play's panning
    if (Mix_PlayChannel(ch, c, loop ? -1 : 0) < 0) {
        channelIds_[size_t(ch)] = 0;
        logOnce("sound " + file + " cannot be played: " + Mix_GetError());
    }
}

int SdlAudio::channelOf(unsigned id) const {
    for (int ch = 0; ch < channels(); ++ch)
        if (channelIds_[size_t(ch)] == id && Mix_Playing(ch)) return ch;
    return -1;
}

void SdlAudio::stopEffect(unsigned id) {
    if (id == 0) return;
    for (int ch = 0; ch < channels(); ++ch) {
        if (channelIds_[size_t(ch)] != id) continue;
        if (Mix_Playing(ch)) Mix_HaltChannel(ch);
        channelIds_[size_t(ch)] = 0;
    }
}

void SdlAudio::stopAllEffects() {
    Mix_HaltChannel(-1);
    std::fill(channelIds_.begin(), channelIds_.end(), 0u);
}

void SdlAudio::setEffectsVolume(float v) {
    effectsVolume_ = std::clamp(v, 0.0f, 1.0f);
    for (int ch = 0; ch < channels(); ++ch) applyVolume(ch);
}

void SdlAudio::preloadEffect(const std::string& file) {
    chunk(file);
}

void SdlAudio::pauseAll() {
    Mix_Pause(-1);
    Mix_PauseMusic();
}

void SdlAudio::resumeAll() {
    Mix_Resume(-1);
    if (!musicPaused_) Mix_ResumeMusic();
}

}  // namespace pn
