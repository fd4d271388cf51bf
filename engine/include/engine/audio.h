// Audio: one background music track and fire-and-forget or looped sound effects with ids.
// The facade keeps the state the game can ask for (is-playing, volumes, ids) and writes every
// operation to the trace; a backend makes the sound (SDL_mixer in the window build, nothing in
// headless runs, where the same decoding is done without a device). is-playing is false before the
// first play and while paused. At effects volume 0 effects are still played, silently.
//
// Effects a scene may play are named when it is built (prepareEffects, not traced: it changes
// nothing the game sees) and decoded then on the worker pool, so no first play waits for a decoder;
// the effects neither that scene nor the one before it named are let go, and once the scene before
// has left (previousSceneLeft()) those only it named go too. A play of an effect no one
// prepared decodes it on the main thread: mainThreadSoundDecodes() counts those.
//
// Holding the loops (an overlay over a scene that carries on): holdLoops() stops every effect and
// remembers the looped ones under their ids; resumeHeldLoops() starts again, from their beginning
// and under the same ids, those that nobody stopped meanwhile (stopEffect of a held id, or
// stopAllEffects, forgets it). So the scene's own stop by id still finds its loop.
#pragma once

#include <cstdint>
#include <deque>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace pn {

class AudioBackend {
  public:
    virtual ~AudioBackend() = default;
    virtual void playMusic(const std::string& file, bool loop) = 0;
    virtual void pauseMusic() = 0;
    virtual void resumeMusic() = 0;
    virtual void stopMusic() = 0;
    virtual void setMusicVolume(float v) = 0;
    virtual void playEffect(unsigned id, const std::string& file, bool loop, float pitch, float pan,
                            float gain) = 0;
    virtual void stopEffect(unsigned id) = 0;
    virtual void stopAllEffects() = 0;
    virtual void setEffectsVolume(float v) = 0;
    virtual void preloadEffect(const std::string& file) = 0;
    // The effects the scene being built may play: decoded off the main thread before their first
    // play; those named by neither this call nor the one before may be let go.
    virtual void prepareEffects(const std::vector<std::string>& files) { (void)files; }
    // The scene before the last prepareEffects() has left: the effects only it named may go (not
    // while they play).
    virtual void previousSceneLeft() {}
    virtual void pauseAll() {}
    virtual void resumeAll() {}
};

class SimpleAudioEngine {
  public:
    static SimpleAudioEngine* getInstance();
    // Attaches a backend (null detaches). A backend attached late (the window's sound device opens
    // after the first frame) is told what still holds: the volumes, the preloaded effects, the
    // music (and whether it is paused) and the looped effects still playing.
    void setBackend(std::unique_ptr<AudioBackend> b);
    AudioBackend* backend() const { return backend_.get(); }
    void resetState();

    void playBackgroundMusic(const std::string& file, bool loop = false);
    void stopBackgroundMusic();
    void pauseBackgroundMusic();
    void resumeBackgroundMusic();
    bool isBackgroundMusicPlaying() const { return musicPlaying_; }
    // True between a pause and the next resume, play or stop.
    bool isBackgroundMusicPaused() const { return musicPaused_; }
    void setBackgroundMusicVolume(float v);
    float getBackgroundMusicVolume() const { return musicVolume_; }
    const std::string& currentMusic() const { return musicFile_; }

    unsigned playEffect(const std::string& file, bool loop = false, float pitch = 1.0f, float pan = 0.0f,
                        float gain = 1.0f);
    void stopEffect(unsigned id);
    void stopAllEffects();
    // Stops every effect, keeping the looped ones to be started again (see the top of the file).
    void holdLoops();
    // Starts again the held loops nobody has stopped since, under their ids.
    void resumeHeldLoops();
    // The looped effects held now, by id.
    const std::map<unsigned, std::string>& heldLoops() const { return held_; }
    void setEffectsVolume(float v);
    float getEffectsVolume() const { return effectsVolume_; }
    void preloadEffect(const std::string& file);
    // The effects the scene being built may play (see above).
    void prepareEffects(const std::vector<std::string>& files);
    // The scene before the one last prepared has left (the director, when a scene has gone).
    void previousSceneLeft();
    // Effects decoded on the main thread at their play since the program started.
    static uint64_t mainThreadSoundDecodes();
    // Counts one (the backends).
    static void countMainThreadDecode();

  private:
    std::unique_ptr<AudioBackend> backend_;
    bool musicPlaying_ = false;
    bool musicPaused_ = false;
    bool musicLoop_ = false;
    std::string musicFile_;
    std::set<std::string> preloaded_;
    std::vector<std::string> prepared_, preparedBefore_;  // the last two scenes' effects
    std::map<unsigned, std::string> loops_;               // looped effects sounding, by id
    std::map<unsigned, std::string> held_;                // looped effects held (holdLoops), by id
    float musicVolume_ = 1.0f;
    float effectsVolume_ = 1.0f;
    unsigned nextId_ = 1;
};

// Records the latest calls (the last kMaxCalls) and the loops still sounding; makes no sound
// (headless runs, tests, and a window without a sound device).
class RecordingAudio : public AudioBackend {
  public:
    void playMusic(const std::string& f, bool loop) override;
    void pauseMusic() override { record("music pause"); }
    void resumeMusic() override { record("music resume"); }
    void stopMusic() override { record("music stop"); }
    void setMusicVolume(float v) override;
    void playEffect(unsigned id, const std::string& f, bool loop, float pitch, float pan,
                    float gain) override;
    void stopEffect(unsigned id) override;
    void stopAllEffects() override;
    void setEffectsVolume(float v) override;
    void preloadEffect(const std::string& f) override { record("preload " + f); }

    static constexpr size_t kMaxCalls = 1000;
    std::deque<std::string> calls;          // oldest first
    std::map<unsigned, std::string> loops;  // looped effects still playing, by id

  private:
    void record(std::string call);
};

}  // namespace pn
