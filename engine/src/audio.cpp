/*
 * Keeps the game's sound state and passes requests on to a backend when there is one. Because
 * music, loops, volumes and preparations are remembered here, a backend may arrive late:
 * setBackend replays them to it. The engine's state has no lock, so its calls belong on one
 * thread; only the decode counter is atomic. RecordingAudio stands in for a device and writes the
 * calls it gets as text.
 */
#include "engine/audio.h"

#include <algorithm>
#include <atomic>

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

// A running total that is not reset: the driver reads it before and after a frame and reports the
// difference.
static std::atomic<uint64_t> g_mainThreadDecodes{0};

uint64_t SimpleAudioEngine::mainThreadSoundDecodes() {
    return g_mainThreadDecodes.load();
}

void SimpleAudioEngine::countMainThreadDecode() {
    ++g_mainThreadDecodes;
}

SimpleAudioEngine* SimpleAudioEngine::getInstance() {
    // Not destroyed, so calls made during static destruction still find it.
    static auto* a = new SimpleAudioEngine();
    return a;
}

void SimpleAudioEngine::setBackend(std::unique_ptr<AudioBackend> b) {
    backend_ = std::move(b);
    // A null backend only detaches the old one; the state stays for the next.
    if (!backend_) return;
    // A backend starts at full volume.
    if (musicVolume_ != 1.0f) backend_->setMusicVolume(musicVolume_);
    if (effectsVolume_ != 1.0f) backend_->setEffectsVolume(effectsVolume_);
    for (const auto& f : preloaded_) backend_->preloadEffect(f);
    if (!preparedBefore_.empty()) backend_->prepareEffects(preparedBefore_);
    if (!prepared_.empty()) backend_->prepareEffects(prepared_);
    // Paused music is started first and then paused, so that a later resume has something to
    // continue.
    if (musicPlaying_ || musicPaused_) {
        backend_->playMusic(musicFile_, musicLoop_);
        if (musicPaused_) backend_->pauseMusic();
    }
    // Loops keep their ids, so a stopEffect with an id given out earlier still works. Only id and
    // file are remembered, hence the neutral pitch, pan and gain. Held loops are left for
    // resumeHeldLoops.
    for (const auto& [id, f] : loops_) backend_->playEffect(id, f, true, 1.0f, 0.0f, 1.0f);
}

// Clears the bookkeeping without telling the backend. Ids start at 1 again, so those given out
// before must not be used afterwards.
void SimpleAudioEngine::resetState() {
    musicPlaying_ = musicPaused_ = musicLoop_ = false;
    musicFile_.clear();
    preloaded_.clear();
    prepared_.clear();
    preparedBefore_.clear();
    loops_.clear();
    held_.clear();
    musicVolume_ = effectsVolume_ = 1.0f;
    nextId_ = 1;
}

void SimpleAudioEngine::playBackgroundMusic(const std::string& file, bool loop) {
    traceMusic({{"op", "play"}, {"file", file}, {"loop", loop}});
    musicFile_ = file;
    musicLoop_ = loop;
    musicPlaying_ = true;
    musicPaused_ = false;
    if (backend_) backend_->playMusic(file, loop);
}

void SimpleAudioEngine::stopBackgroundMusic() {
    traceMusic({{"op", "stop"}});
    // The file name stays, but with both flags false setBackend does not play it.
    musicPlaying_ = musicPaused_ = false;
    if (backend_) backend_->stopMusic();
}

void SimpleAudioEngine::pauseBackgroundMusic() {
    traceMusic({{"op", "pause"}});
    // Playing and paused are never both true. Pausing stopped music changes neither flag, so a
    // later resume does not mark it as playing.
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
    // Clamped before tracing, so the trace shows the value in effect: 1.5 is written as 1.
    v = std::clamp(v, 0.0f, 1.0f);
    traceMusic({{"op", "volume"}, {"value", v}});
    musicVolume_ = v;
    if (backend_) backend_->setMusicVolume(v);
}

unsigned SimpleAudioEngine::playEffect(const std::string& file, bool loop, float pitch, float pan,
                                       float gain) {
    // An id is given out even without a backend, so the caller can stop a loop that has not
    // sounded yet.
    unsigned id = nextId_++;
    traceSound({{"op", "play"},
                {"file", file},
                {"loop", loop},
                {"id", id},
                {"gain", gain},
                {"pitch", pitch},
                {"pan", pan}});
    // One-shot effects are not remembered: one played before a backend is set is not replayed.
    if (loop) loops_[id] = file;
    if (backend_) backend_->playEffect(id, file, loop, pitch, pan, gain);
    return id;
}

void SimpleAudioEngine::stopEffect(unsigned id) {
    traceSound({{"op", "stop"}, {"id", id}});
    loops_.erase(id);
    // Also forgets a held loop, or resumeHeldLoops would bring back one that was stopped
    // meanwhile.
    held_.erase(id);
    if (backend_) backend_->stopEffect(id);
}

void SimpleAudioEngine::stopAllEffects() {
    traceSound({{"op", "stop_all"}});
    loops_.clear();
    held_.clear();
    if (backend_) backend_->stopAllEffects();
}

static nlohmann::json idsOf(const std::map<unsigned, std::string>& loops) {
    auto ids = nlohmann::json::array();
    for (const auto& [id, file] : loops) ids.push_back(id);
    return ids;
}

void SimpleAudioEngine::holdLoops() {
    // Adds to what is already held: with loop 3 held and loop 5 started since, a second call holds
    // both.
    held_.insert(loops_.begin(), loops_.end());
    loops_.clear();
    traceSound({{"op", "hold_loops"}, {"ids", idsOf(held_)}});
    // Goes to the backend directly, as the engine's own stopAllEffects would clear held_ too.
    // One-shot effects stop as well and do not come back.
    if (backend_) backend_->stopAllEffects();
}

void SimpleAudioEngine::resumeHeldLoops() {
    // Traced before held_ is cleared, while the ids are still there.
    traceSound({{"op", "resume_loops"}, {"ids", idsOf(held_)}});
    for (const auto& [id, file] : held_) {
        loops_[id] = file;
        if (backend_) backend_->playEffect(id, file, true, 1.0f, 0.0f, 1.0f);
    }
    held_.clear();
}

void SimpleAudioEngine::setEffectsVolume(float v) {
    v = std::clamp(v, 0.0f, 1.0f);
    traceSound({{"op", "volume"}, {"value", v}});
    effectsVolume_ = v;
    if (backend_) backend_->setEffectsVolume(v);
}

void SimpleAudioEngine::preloadEffect(const std::string& file) {
    traceSound({{"op", "preload"}, {"file", file}});
    preloaded_.insert(file);
    if (backend_) backend_->preloadEffect(file);
}

void SimpleAudioEngine::prepareEffects(const std::vector<std::string>& files) {
    // Keeps two sets, since the old scene may still be shown while the new one's sounds are
    // prepared. After sets A and B, a call with C leaves B and C.
    preparedBefore_ = std::move(prepared_);
    prepared_ = files;
    if (backend_) backend_->prepareEffects(files);
}

// The director calls this at the end of a frame in which a scene left, once that scene has been
// released.
void SimpleAudioEngine::previousSceneLeft() {
    preparedBefore_.clear();
    if (backend_) backend_->previousSceneLeft();
}

void RecordingAudio::record(std::string call) {
    // Drops the oldest entry at the limit, so a long run keeps its latest calls in bounded memory.
    if (calls.size() >= kMaxCalls) calls.pop_front();
    calls.push_back(std::move(call));
}
void RecordingAudio::playMusic(const std::string& f, bool loop) {
    record("music play " + f + (loop ? " loop" : ""));
}
void RecordingAudio::setMusicVolume(float v) {
    record("music volume " + std::to_string(v));
}
void RecordingAudio::playEffect(unsigned id, const std::string& f, bool loop, float, float, float) {
    record("play " + f + (loop ? " loop" : ""));
    // Only loops are tracked, since no call reports the end of a one-shot; `loops` thus shows what
    // would still be sounding.
    if (loop) loops[id] = f;
}
void RecordingAudio::stopEffect(unsigned id) {
    record("stop " + std::to_string(id));
    loops.erase(id);
}
void RecordingAudio::stopAllEffects() {
    record("stop all");
    loops.clear();
}
void RecordingAudio::setEffectsVolume(float v) {
    record("volume " + std::to_string(v));
}

}  // namespace pn
