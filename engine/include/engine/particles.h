// Particle systems made from particle description files (XML property lists as particle editors
// export them).
//
// A system emits for its duration (-1: forever) at maxParticles / particleLifespan per second
// (0 when the lifespan is not positive), never more than maxParticles alive at once. A value "v with
// variance w" is drawn uniformly from [v - w, v + w] with the engine's generator.
//
// Space: a particle is born where the system is, in the PARENT's space, and stays there: moving the
// system later moves only particles born afterwards. Its motion (speed, gravity, radius) is in the
// system's own units, so the system's scale and rotation scale and turn everything, sizes included.
// The system has no content size; its anchor does not matter.
//
// Keys absent from a file keep the defaults of ParticleConfig. A file that cannot be read or parsed
// logs one line naming the file (and the key) and gives a system that emits nothing.
//
// Drawing: one quad per particle, all in one drawTriangles call. Description files are written for
// engines whose textures carry premultiplied alpha; ours are straight, so a source blend factor of
// GL_ONE draws as GL_SRC_ALPHA (getBlendFunc() still returns the file's values).
#pragma once

#include <string>
#include <vector>

#include "engine/math.h"
#include "engine/node.h"
#include "engine/texture.h"

namespace pn {

struct ParticleConfig {
    enum class Mode { Gravity = 0, Radius = 1 };

    float duration = -1;  // seconds, -1 forever
    int maxParticles = 0;
    float life = 0, lifeVar = 0;
    Mode mode = Mode::Gravity;
    float angle = 0, angleVar = 0;  // degrees, 0 to the right, counter-clockwise

    // Gravity mode.
    float speed = 0, speedVar = 0;
    Vec2 gravity;
    float radialAccel = 0, radialAccelVar = 0;
    float tangentialAccel = 0, tangentialAccelVar = 0;
    bool rotationIsDir = false;

    // Radius mode: from the start radius to the end radius over the life (-1 end: stays at start).
    float startRadius = 0, startRadiusVar = 0;
    float endRadius = 0, endRadiusVar = 0;
    float rotatePerSecond = 0, rotatePerSecondVar = 0;  // degrees

    Vec2 sourcePosition, posVar;
    float startSize = 0, startSizeVar = 0;
    float endSize = -1, endSizeVar = 0;                                  // -1: same as the start size
    float startSpin = 0, startSpinVar = 0, endSpin = 0, endSpinVar = 0;  // degrees, clockwise
    Color4F startColor{1, 1, 1, 1}, startColorVar{0, 0, 0, 0};
    Color4F endColor{1, 1, 1, 1}, endColorVar{0, 0, 0, 0};
    BlendFunc blend;
    std::string textureFileName;
    std::string textureImageData;  // base64 of a gzip-compressed PNG, as written in the file
};

// Limits on what a file may ask for; beyond them the file is refused.
constexpr int kMaxParticlesPerSystem = 20000;
constexpr size_t kMaxParticleImageBytes = 16u << 20;  // inflated embedded image
constexpr int kMaxParticleImageSide = 4096;

// Parses a description. On failure returns false and says why in `error` (naming the key when
// there is one).
bool parseParticleConfig(const char* data, size_t size, ParticleConfig& out, std::string& error);
// Decodes `textureImageData`: base64, then gzip or zlib (or a bare PNG), then PNG.
bool decodeParticleImage(const std::string& base64, Image& out, std::string& error);

struct Particle {
    Vec2 pos;    // offset from the emitter, in the system's units
    Vec2 start;  // the system's position in the parent's space at birth
    Color4F color, deltaColor;
    float size = 0, deltaSize = 0;
    float rotation = 0, deltaRotation = 0;  // degrees, clockwise
    float timeToLive = 0;
    // Gravity mode.
    Vec2 dir;
    float radialAccel = 0, tangentialAccel = 0;
    // Radius mode.
    Vec2 origin;
    float angle = 0, degreesPerSecond = 0, radius = 0, deltaRadius = 0;  // radians
};

class ParticleSystemQuad : public Node {
  public:
    ParticleSystemQuad();
    // Loads the description file from the assets; never null.
    static ParticleSystemQuad* create(const std::string& file);
    static ParticleSystemQuad* createWithConfig(const ParticleConfig& config, TexturePtr texture = nullptr);
    // The picture a particle file draws with, asked for now (decoded on the workers): a scene that
    // bursts the file later holds it from its build, so the burst's first frame waits for no decode.
    static TexturePtr preload(const std::string& file);

    // False when the file could not be used (the system then emits nothing).
    bool isLoaded() const { return loaded_; }
    const std::string& getFile() const { return file_; }
    // Settings for particles emitted from now on.
    ParticleConfig& config() { return config_; }
    const ParticleConfig& config() const { return config_; }

    void setPosVar(const Vec2& v) { config_.posVar = v; }
    const Vec2& getPosVar() const { return config_.posVar; }
    void setDuration(float d) { config_.duration = d; }
    float getDuration() const { return config_.duration; }
    void setAutoRemoveOnFinish(bool on) { autoRemove_ = on; }
    bool isAutoRemoveOnFinish() const { return autoRemove_; }
    // Stops emitting; live particles play out.
    void stopSystem();
    // Starts over: clears every particle and emits again from time 0.
    void resetSystem();
    bool isActive() const { return active_; }
    int getParticleCount() const { return int(particles_.size()); }
    void setTotalParticles(int n);
    int getTotalParticles() const { return config_.maxParticles; }
    void setEmissionRate(float perSecond) { emissionRate_ = perSecond > 0 ? perSecond : 0; }
    float getEmissionRate() const { return emissionRate_; }
    void setBlendFunc(BlendFunc b) { config_.blend = b; }
    BlendFunc getBlendFunc() const { return config_.blend; }
    void setTexture(TexturePtr t) { texture_ = std::move(t); }
    const TexturePtr& getTexture() const { return texture_; }
    const std::vector<Particle>& particles() const { return particles_; }

    // Advances the simulation (the scheduler calls it every frame while the system runs).
    void update(float dt) override;
    // Starts it: the trace gets a "particles" "start" event (also on resetSystem() while running).
    void onEnter() override;
    void onExit() override;
    void cleanup() override;
    void visit(Renderer& r, const Affine& parentWorld, uint8_t parentOpacity) override;
    void draw(Renderer& r, const Affine& world, uint8_t opacity) override;
    const char* typeName() const override { return "Particles"; }
    std::string imageName() const override { return texture_ ? texture_->name() : ""; }
    void dumpExtra(nlohmann::json& out) const override;

  private:
    // The trace's "particles" "start" event, when it is emitting.
    void traceStart() const;
    bool initWithFile(const std::string& file);
    void initWithConfig(const ParticleConfig& config);
    void emitOne();
    void fail(const std::string& why);

    ParticleConfig config_;
    std::string file_;
    TexturePtr texture_;
    bool loaded_ = false;
    bool active_ = false;
    bool autoRemove_ = false;
    float emissionRate_ = 0;
    float elapsed_ = 0;
    float emitCounter_ = 0;
    std::vector<Particle> particles_;
    std::vector<Vertex> vertices_;  // reused every frame
    Affine parentWorld_;
};

}  // namespace pn
