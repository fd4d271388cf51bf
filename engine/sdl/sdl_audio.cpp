#include "sdl_audio.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>

#include "engine/files.h"
#include "engine/log.h"
#include "engine/workers.h"

namespace pn {

namespace {

constexpr int kChannels = 32;
constexpr int kMaxChannels = 256;

// Maps 0..1 onto the mixer's integer range of 0 to MIX_MAX_VOLUME (128), clamping first: 0.5 gives
// 64, and 1.5 gives 128.
int mixVolume(float v) {
    return int(std::lround(std::clamp(v, 0.0f, 1.0f) * MIX_MAX_VOLUME));
}

}  // namespace

std::unique_ptr<SdlAudio> SdlAudio::open(std::string& error, bool silent) {
    // Silent runs never want a device: SDL's dummy driver takes the mixer's output. Nor do they
    // want SDL's handlers of SIGINT and SIGTERM: a headless run ends by the signal itself.
    if (silent) {
        SDL_setenv("SDL_AUDIODRIVER", "dummy", 1);
        SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    }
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
    // SDL picks its sample converters at their first use, without a lock: picked here, before the
    // workers decode (and so convert) side by side.
    SDL_AudioCVT cvt;
    SDL_BuildAudioCVT(&cvt, AUDIO_S16SYS, 1, 22050, AUDIO_F32SYS, 2, 44100);
    std::unique_ptr<SdlAudio> a(new SdlAudio());
    a->silent_ = silent;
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
    for (auto& [name, e] : chunks_)
        if (Mix_Chunk* c = e.chunk.get()) Mix_FreeChunk(c);
    Mix_CloseAudio();
    Mix_Quit();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

// ---------------- music ----------------

void SdlAudio::playMusic(const std::string& file, bool loop) {
    Mix_HaltMusic();
    musicPaused_ = false;
    // A silent run plays no music: nothing to load.
    if (silent_) return;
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

namespace {

// Decodes an effect into the mixer's format (on a worker, or at a play nobody prepared); the reason
// of a failure goes into `error` (logged on the main thread: the log is the trace's).
Mix_Chunk* decode(const std::string& path, std::string& error) {
    Mix_Chunk* c = nullptr;
    // The file is closed here: SDL_mixer does not close it when it cannot decode it.
    if (SDL_RWops* rw = SDL_RWFromFile(path.c_str(), "rb")) {
        c = Mix_LoadWAV_RW(rw, 0);
        SDL_RWclose(rw);
    }
    if (!c) error = Mix_GetError();
    return c;
}

}  // namespace

SdlAudio::Effect& SdlAudio::start(const std::string& file, bool here) {
    auto it = chunks_.find(file);
    // A file that was missing is looked at again once it is there (a page's files arrive late).
    if (it != chunks_.end()) {
        if (!it->second.missing || !Files::instance().assetExists(file)) return it->second;
        chunks_.erase(it);
    }
    // Asked for by name only once: a missing file is logged (and counted) once, at a play of it; a
    // scene's list of what it may play asks for nothing by itself.
    Effect& e = chunks_[file];
    e.error = std::make_shared<std::string>();
    const bool there = Files::instance().assetExists(file);
    std::string path = there || (here && !silent_) ? Files::instance().assetPath(file) : std::string();
    if (path.empty()) {
        e.missing = true;
        e.reported = here && !silent_;
        std::promise<Mix_Chunk*> none;
        none.set_value(nullptr);
        e.chunk = none.get_future().share();
        return e;
    }
    auto task = std::make_shared<std::packaged_task<Mix_Chunk*()>>(
        [path, error = e.error] { return decode(path, *error); });
    e.chunk = task->get_future().share();
    if (here)
        (*task)();
    else
        runOnWorker([task] { (*task)(); });
    return e;
}

Mix_Chunk* SdlAudio::chunk(const std::string& file) {
    auto it = chunks_.find(file);
    if (it == chunks_.end() || (it->second.missing && Files::instance().assetExists(file))) {
        // Nobody named it (or its file has come since): decoded here, at its play.

        SimpleAudioEngine::countMainThreadDecode();
        const uint64_t wanted = it == chunks_.end() ? scenes_ : it->second.wanted;
        start(file, true).wanted = wanted;
        it = chunks_.find(file);
    }
    Effect& e = it->second;
    // A window logs and counts the missing file, once. A silent run leaves sounds out of the count
    // of missing assets, as a run without sound always did (a page's sounds may come later).
    if (e.missing && !e.reported) {
        e.reported = true;
        if (!silent_) Files::instance().assetPath(file);
    }
    Mix_Chunk* c = e.chunk.get();  // waits only for a decode still running
    if (!c && !e.error->empty()) {
        logOnce("sound " + file + " cannot be decoded: " + *e.error);
        e.error->clear();
    }
    return c;
}

void SdlAudio::prepareEffects(const std::vector<std::string>& files) {
    ++scenes_;
    for (const auto& f : files) {
        Effect& e = start(f);
        if (e.wanted != ~uint64_t(0)) e.wanted = scenes_;
    }
    freeUnwanted();
}

void SdlAudio::previousSceneLeft() {
    left_ = scenes_;
    freeUnwanted();
}

void SdlAudio::freeUnwanted() {
    for (auto it = chunks_.begin(); it != chunks_.end();) {
        Effect& e = it->second;
        bool keep = e.wanted == ~uint64_t(0) || e.wanted + (left_ == scenes_ ? 0 : 1) >= scenes_ ||
                    e.chunk.wait_for(std::chrono::seconds(0)) != std::future_status::ready;
        Mix_Chunk* c = keep ? nullptr : e.chunk.get();
        for (int ch = 0; c && !keep && ch < channels(); ++ch) keep = Mix_Playing(ch) && Mix_GetChunk(ch) == c;
        if (keep) {
            ++it;
            continue;
        }
        if (c) Mix_FreeChunk(c);
        it = chunks_.erase(it);
    }
}

// Must run after either factor changes: effects volume 0.5 with a channel gain of 0.5 gives 0.25,
// a mixer volume of 32.
void SdlAudio::applyVolume(int ch) {
    Mix_Volume(ch, mixVolume(effectsVolume_ * channelGain_[size_t(ch)]));
}

// Returns an idle channel, doubling the pool when there is none (32, 64, 128, 256), or -1 when all
// are busy at kMaxChannels.
int SdlAudio::freeChannel() {
    int ch = Mix_GroupAvailable(-1);
    if (ch >= 0 || channels() >= kMaxChannels) return ch;
    int before = channels();
    int n = Mix_AllocateChannels(std::min(kMaxChannels, before * 2));
    channelIds_.resize(size_t(n), 0);
    channelGain_.resize(size_t(n), 1.0f);
    // New channels start with gain 1, so they take on the current effects volume here.
    for (int i = before; i < n; ++i) applyVolume(i);
    return Mix_GroupAvailable(-1);
}

void SdlAudio::playEffect(unsigned id, const std::string& file, bool loop, float pitch, float pan,
                          float gain) {
    (void)pitch;
    Mix_Chunk* c = chunk(file);
    if (!c || silent_) return;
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
    // 0 marks a channel with no effect, so it is not accepted as an id to stop.
    if (id == 0) return;
    for (int ch = 0; ch < channels(); ++ch) {
        if (channelIds_[size_t(ch)] != id) continue;
        // A channel whose sound has already ended is not halted, but its old id is still cleared.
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
    start(file).wanted = ~uint64_t(0);
}

void SdlAudio::pauseAll() {
    Mix_Pause(-1);
    Mix_PauseMusic();
}

void SdlAudio::resumeAll() {
    Mix_Resume(-1);
    // Music paused through pauseMusic stays paused here; only resumeMusic, or a new play or stop,
    // clears that flag.
    if (!musicPaused_) Mix_ResumeMusic();
}

}  // namespace pn
