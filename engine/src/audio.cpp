#include "engine/audio.h"

#include <algorithm>

#include "engine/trace.h"

namespace pn {

static void traceSound(nlohmann::json e) {
    e["ev"] = "sound";
    Trace::instance().emit(std::move(e));
}
static void traceMusic(nlohmann::json e) {
    e["ev"] = "music";
    Trace::instance().emit(std::move(e));
}

SimpleAudioEngine* SimpleAudioEngine::getInstance() {
    static auto* a = new SimpleAudioEngine();
    return a;
}

void SimpleAudioEngine::setBackend(std::unique_ptr<AudioBackend> b) {
    backend_ = std::move(b);
}

void SimpleAudioEngine::resetState() {
    musicPlaying_ = musicPaused_ = false;
    musicFile_.clear();
    musicVolume_ = effectsVolume_ = 1.0f;
    nextId_ = 1;
}

void SimpleAudioEngine::playBackgroundMusic(const std::string& file, bool loop) {
    traceMusic({{"op", "play"}, {"file", file}, {"loop", loop}});
    musicFile_ = file;
    musicPlaying_ = true;
    musicPaused_ = false;
    if (backend_) backend_->playMusic(file, loop);
}

void SimpleAudioEngine::stopBackgroundMusic() {
    traceMusic({{"op", "stop"}});
    musicPlaying_ = musicPaused_ = false;
    if (backend_) backend_->stopMusic();
}

void SimpleAudioEngine::pauseBackgroundMusic() {
    traceMusic({{"op", "pause"}});
    if (musicPlaying_) {
        musicPlaying_ = false;
        musicPaused_ = true;
    }
    if (backend_) backend_->pauseMusic();
}

void SimpleAudioEngine::resumeBackgroundMusic() {
    traceMusic({{"op", "resume"}});
    if (musicPaused_) {
        musicPaused_ = false;
        musicPlaying_ = true;
    }
    if (backend_) backend_->resumeMusic();
}

void SimpleAudioEngine::setBackgroundMusicVolume(float v) {
    v = std::clamp(v, 0.0f, 1.0f);
    traceMusic({{"op", "volume"}, {"value", v}});
    musicVolume_ = v;
    if (backend_) backend_->setMusicVolume(v);
}

unsigned SimpleAudioEngine::playEffect(const std::string& file, bool loop, float pitch, float pan,
                                       float gain) {
    unsigned id = nextId_++;
    traceSound({{"op", "play"}, {"file", file}, {"loop", loop}, {"id", id}});
    if (backend_) backend_->playEffect(id, file, loop, pitch, pan, gain);
    return id;
}

void SimpleAudioEngine::stopEffect(unsigned id) {
    traceSound({{"op", "stop"}, {"id", id}});
    if (backend_) backend_->stopEffect(id);
}

void SimpleAudioEngine::stopAllEffects() {
    traceSound({{"op", "stop_all"}});
    if (backend_) backend_->stopAllEffects();
}

void SimpleAudioEngine::setEffectsVolume(float v) {
    v = std::clamp(v, 0.0f, 1.0f);
    traceSound({{"op", "volume"}, {"value", v}});
    effectsVolume_ = v;
    if (backend_) backend_->setEffectsVolume(v);
}

void SimpleAudioEngine::preloadEffect(const std::string& file) {
    traceSound({{"op", "preload"}, {"file", file}});
    if (backend_) backend_->preloadEffect(file);
}

void RecordingAudio::playMusic(const std::string& f, bool loop) {
    calls.push_back("music play " + f + (loop ? " loop" : ""));
}
void RecordingAudio::setMusicVolume(float v) {
    calls.push_back("music volume " + std::to_string(v));
}
void RecordingAudio::playEffect(unsigned id, const std::string& f, bool loop, float, float, float) {
    calls.push_back("play " + f + (loop ? " loop" : ""));
    if (loop) loops[id] = f;
}
void RecordingAudio::stopEffect(unsigned id) {
    calls.push_back("stop " + std::to_string(id));
    loops.erase(id);
}
void RecordingAudio::stopAllEffects() {
    calls.push_back("stop all");
    loops.clear();
}
void RecordingAudio::setEffectsVolume(float v) {
    calls.push_back("volume " + std::to_string(v));
}

}  // namespace pn
