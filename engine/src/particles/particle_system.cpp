// The particle system node: emission, simulation and drawing.
#include <algorithm>
#include <cmath>
#include <nlohmann/json.hpp>

#include "engine/director.h"
#include "engine/files.h"
#include "engine/inspect.h"
#include "engine/log.h"
#include "engine/particles.h"
#include "engine/random.h"
#include "engine/trace.h"

namespace pn {

namespace {

// Gives v plus a random share of w to either side, so 10 with 2 lies between 8 and 12. With no
// variance it draws no random number and so leaves the random sequence alone.
float vary(float v, float w) {
    return w == 0 ? v : v + w * randomMinus1To1();
}
// NaN reads as 0.
float clamp01(float v) {
    return v > 0 ? (v < 1 ? v : 1) : 0;
}

// Both ends of a particle's colour are clamped here before emitOne takes their difference, so the
// change per second leads to a colour that can be shown.
Color4F varyColor(const Color4F& base, const Color4F& var) {
    Color4F c;
    c.r = clamp01(vary(base.r, var.r));
    c.g = clamp01(vary(base.g, var.g));
    c.b = clamp01(vary(base.b, var.b));
    c.a = clamp01(vary(base.a, var.a));
    return c;
}

}  // namespace

ParticleSystemQuad::ParticleSystemQuad() {
    anchor_ = Vec2(0.5f, 0.5f);
}

// A file that cannot be used still gives a node; it is inactive and emits nothing.
ParticleSystemQuad* ParticleSystemQuad::create(const std::string& file) {
    auto* ps = make<ParticleSystemQuad>();
    ps->initWithFile(file);
    return ps;
}

// Runs the whole load on a temporary system, which leaves the texture as the only result. It is
// null when the file fails or names and embeds no image.
TexturePtr ParticleSystemQuad::preload(const std::string& file) {
    ParticleSystemQuad ps;
    ps.initWithFile(file);
    if (ps.texture_) ps.texture_->want();
    Trace::instance().emit({{"ev", "particles"}, {"op", "preload"}, {"file", file}});
    return ps.texture_;
}

ParticleSystemQuad* ParticleSystemQuad::createWithConfig(const ParticleConfig& config, TexturePtr texture) {
    auto* ps = make<ParticleSystemQuad>();
    ps->initWithConfig(config);
    ps->texture_ = std::move(texture);
    return ps;
}

// Puts the system back to an unloaded state. With loaded_ false, resetSystem cannot make it active
// again.
void ParticleSystemQuad::fail(const std::string& why) {
    if (!why.empty()) log("particle file %s: %s", file_.c_str(), why.c_str());
    config_ = ParticleConfig();
    loaded_ = false;
    active_ = false;
    emissionRate_ = 0;
    texture_.reset();
}

bool ParticleSystemQuad::initWithFile(const std::string& file) {
    // Set before anything can go wrong, because fail puts the name in its message.
    file_ = file;
    std::string path = Files::instance().assetPath(file);
    if (path.empty()) {
        fail("");  // the file lookup has logged it
        return false;
    }
    std::string bytes;
    if (!Files::readFile(path, bytes)) {
        fail("cannot be read");
        return false;
    }
    ParticleConfig c;
    std::string error;
    if (!parseParticleConfig(bytes.data(), bytes.size(), c, error)) {
        fail(error);
        return false;
    }

    // The named file wins; the embedded image stands in when it is absent.
    auto& cache = TextureCache::instance();
    const std::string& name = c.textureFileName;
    TexturePtr tex;
    // A picture already cached under this name is reused, and that includes an embedded one added
    // below by an earlier load. A cached placeholder does not count, so the file or the embedded
    // image gets its chance.
    if (!name.empty() && cache.has(name) && !cache.get(name)->isPlaceholder()) {
        tex = cache.get(name);
    } else if (!name.empty() && Files::instance().assetExists(name)) {
        tex = cache.get(name);
    } else if (!c.textureImageData.empty()) {
        Image img;
        if (!decodeParticleImage(c.textureImageData, img, error)) {
            fail(error);
            return false;
        }
        tex = cache.add(name.empty() ? file + "#texture" : name, std::move(img));
    } else if (!name.empty()) {
        tex = cache.get(name);  // logs the missing image and gives the placeholder
    }
    // The encoded text is dropped before initWithConfig copies the config, so no node carries it
    // around.
    c.textureImageData.clear();
    c.textureImageData.shrink_to_fit();
    initWithConfig(c);
    texture_ = std::move(tex);
    return true;
}

// Also places the node at the file's source position, so a position set earlier is lost. The
// texture is left alone; the callers set it afterwards.
void ParticleSystemQuad::initWithConfig(const ParticleConfig& config) {
    config_ = config;
    config_.maxParticles = std::clamp(config_.maxParticles, 0, kMaxParticlesPerSystem);
    // At this rate births and deaths balance at the cap: 100 particles living 2 seconds give 50 a
    // second. A life of zero or less gives a rate of 0, and update then emits nothing.
    emissionRate_ = config_.life > 0 ? float(config_.maxParticles) / config_.life : 0;
    particles_.clear();
    particles_.reserve(size_t(config_.maxParticles));
    setPosition(config_.sourcePosition);
    loaded_ = true;
    active_ = true;
    elapsed_ = 0;
    emitCounter_ = 0;
}

// Ends only the emission; living particles are still moved and drawn until their time is up.
void ParticleSystemQuad::stopSystem() {
    active_ = false;
    elapsed_ = config_.duration;
    emitCounter_ = 0;
}

void ParticleSystemQuad::resetSystem() {
    active_ = loaded_;
    elapsed_ = 0;
    emitCounter_ = 0;
    particles_.clear();
    // Outside a running scene the start is traced by onEnter instead.
    if (isRunning()) traceStart();
}

void ParticleSystemQuad::traceStart() const {
    if (!active_) return;
    // position_ is in the parent's space, so it goes through the parent's transform and not the
    // node's own.
    Vec2 at = parent_ ? parent_->getNodeToWorldTransform().apply(position_) : position_;
    Trace::instance().emit({{"ev", "particles"},
                            {"op", "start"},
                            {"file", file_},
                            {"member", memberOf(this)},
                            {"pos", nlohmann::json::array({position_.x, position_.y})},
                            {"world", nlohmann::json::array({at.x, at.y})}});
}

// Changes the cap but not emissionRate_, which stays as initWithConfig worked it out.
void ParticleSystemQuad::setTotalParticles(int n) {
    n = std::clamp(n, 0, kMaxParticlesPerSystem);
    config_.maxParticles = n;
    // Cuts from the end of the list, which is not the order of age, because update fills gaps with
    // the last particle.
    if (particles_.size() > size_t(n)) particles_.resize(size_t(n));
    particles_.reserve(size_t(n));
}

// Draws the start and end values once and stores the change per second, so update only has to add.
// A size going from 10 to 30 over 2 seconds gets inv 0.5 and a deltaSize of 10.
void ParticleSystemQuad::emitOne() {
    const ParticleConfig& c = config_;
    Particle p;
    p.timeToLive = std::max(0.0f, vary(c.life, c.lifeVar));
    // Changes per second over the life (a life too short to see changes nothing).
    float inv = p.timeToLive > 1e-6f ? 1.0f / p.timeToLive : 0.0f;
    p.origin = Vec2(vary(0, c.posVar.x), vary(0, c.posVar.y));
    p.pos = p.origin;
    // Remembers where the system stood at birth, so particles already out stay behind when the
    // node moves.
    p.start = position_;

    p.color = varyColor(c.startColor, c.startColorVar);
    Color4F end = varyColor(c.endColor, c.endColorVar);
    p.deltaColor = {(end.r - p.color.r) * inv, (end.g - p.color.g) * inv, (end.b - p.color.b) * inv,
                    (end.a - p.color.a) * inv};

    p.size = std::max(0.0f, vary(c.startSize, c.startSizeVar));
    // An end size of exactly -1 means the size stays as it began; endRadius below works the same
    // way.
    float endSize = c.endSize == -1 ? p.size : std::max(0.0f, vary(c.endSize, c.endSizeVar));
    p.deltaSize = (endSize - p.size) * inv;

    p.rotation = vary(c.startSpin, c.startSpinVar);
    float endSpin = vary(c.endSpin, c.endSpinVar);
    p.deltaRotation = (endSpin - p.rotation) * inv;

    float a = degToRad(vary(c.angle, c.angleVar));
    if (c.mode == ParticleConfig::Mode::Gravity) {
        float s = vary(c.speed, c.speedVar);
        p.dir = Vec2(std::cos(a), std::sin(a)) * s;
        p.radialAccel = vary(c.radialAccel, c.radialAccelVar);
        p.tangentialAccel = vary(c.tangentialAccel, c.tangentialAccelVar);
        // Negated because rotation counts clockwise, while atan2 counts counterclockwise; draw
        // turns the sign back. Straight up is 90 degrees from atan2 and is stored as -90.
        if (c.rotationIsDir) p.rotation = -radToDeg(std::atan2(p.dir.y, p.dir.x));
    } else {
        float r0 = vary(c.startRadius, c.startRadiusVar);
        float r1 = c.endRadius == -1 ? r0 : vary(c.endRadius, c.endRadiusVar);
        p.radius = r0;
        p.deltaRadius = (r1 - r0) * inv;
        p.angle = a;
        // The stored value is in radians per second, to match angle, which is in radians too.
        p.degreesPerSecond = degToRad(vary(c.rotatePerSecond, c.rotatePerSecondVar));
        p.pos = p.origin + Vec2(std::cos(a), std::sin(a)) * r0;
    }
    particles_.push_back(p);
}

// Emits first and moves afterwards, so a new particle already goes through this step's full dt.
void ParticleSystemQuad::update(float dt) {
    // Written as a negated test so that NaN is turned away along with zero and negative steps.
    if (!(dt > 0) || !std::isfinite(dt)) return;
    const ParticleConfig& c = config_;
    const size_t cap = size_t(c.maxParticles);

    if (active_ && emissionRate_ > 0) {
        float interval = 1.0f / emissionRate_;
        // A full system saves up no emissions, so it never bursts when room frees up.
        if (particles_.size() < cap) emitCounter_ += dt;
        // With 50 a second the interval is 0.02: a step of 0.05 from zero emits two particles and
        // carries about 0.01 over, so the rate holds whatever the frame length.
        while (particles_.size() < cap && emitCounter_ > interval) {
            emitOne();
            emitCounter_ -= interval;
        }
        if (particles_.size() >= cap) emitCounter_ = std::min(emitCounter_, interval);
    }
    if (active_) {
        elapsed_ += dt;
        // A negative duration never ends by itself.
        if (c.duration >= 0 && elapsed_ >= c.duration) stopSystem();
    }

    const bool gravity = c.mode == ParticleConfig::Mode::Gravity;
    // A dead particle is overwritten by the last one and the list shortened, which moves no other
    // element. The index then stays put, because the particle moved in has not been updated yet.
    for (size_t i = 0; i < particles_.size();) {
        Particle& p = particles_[i];
        p.timeToLive -= dt;
        if (p.timeToLive <= 0) {
            p = particles_.back();
            particles_.pop_back();
            continue;
        }
        if (gravity) {
            Vec2 radial;
            float len = p.pos.length();
            // At the very centre there is no outward direction; radial stays zero and only gravity
            // acts, without a division by zero.
            if (len > 0) radial = p.pos / len;
            // The outward direction turned a quarter counterclockwise.
            Vec2 tangential(-radial.y, radial.x);
            Vec2 acc = radial * p.radialAccel + tangential * p.tangentialAccel + c.gravity;
            // The velocity changes first and the position uses the new value; swapping the two
            // lines would alter the paths.
            p.dir += acc * dt;
            p.pos += p.dir * dt;
        } else {
            p.angle += p.degreesPerSecond * dt;
            p.radius += p.deltaRadius * dt;
            // Worked out afresh from angle and radius, so errors in pos do not add up over the
            // life.
            p.pos = p.origin + Vec2(std::cos(p.angle), std::sin(p.angle)) * p.radius;
        }
        p.color.r += p.deltaColor.r * dt;
        p.color.g += p.deltaColor.g * dt;
        p.color.b += p.deltaColor.b * dt;
        p.color.a += p.deltaColor.a * dt;
        p.size = std::max(0.0f, p.size + p.deltaSize * dt);
        if (gravity && c.rotationIsDir) {
            // A particle at rest has no direction and keeps its last rotation.
            if (p.dir.x != 0 || p.dir.y != 0) p.rotation = -radToDeg(std::atan2(p.dir.y, p.dir.x));
        } else {
            p.rotation += p.deltaRotation * dt;
        }
        ++i;
    }

    // Waits for the last particle, so a stopped effect can run out before its node goes.
    if (autoRemove_ && !active_ && particles_.empty() && parent_) removeFromParent();
}

void ParticleSystemQuad::onEnter() {
    Node::onEnter();
    scheduleUpdate();
    // Emitting starts once the system is in a running scene.
    traceStart();
}

// Only pauses the system: the particles are kept and move on after the next onEnter, unless
// cleanup clears them.
void ParticleSystemQuad::onExit() {
    unscheduleUpdate();
    Node::onExit();
}

void ParticleSystemQuad::cleanup() {
    Node::cleanup();
    // Taken out of the scene: the effect is over.
    particles_.clear();
    // loaded_ stays set, so resetSystem can start the effect again.
    active_ = false;
}

void ParticleSystemQuad::visit(Renderer& r, const Affine& parentWorld, uint8_t parentOpacity) {
    // draw needs the parent's transform, since particles are anchored in the parent's space; this
    // must be stored before Node::visit.
    parentWorld_ = parentWorld;
    Node::visit(r, parentWorld, parentOpacity);
}

void ParticleSystemQuad::draw(Renderer& r, const Affine& /*world*/, uint8_t opacity) {
    if (particles_.empty() || opacity == 0) return;
    // Particles sit at their birth place in the parent's space; offsets and sizes go through the
    // system's own rotation and scale.
    Affine n2p = getNodeToParentTransform();
    // The node's rotation and scale without its translation, because each particle's start already
    // holds the node's position at birth.
    Affine own{n2p.a, n2p.b, n2p.c, n2p.d, 0, 0};
    Affine lin = parentWorld_ * own;
    lin.tx = lin.ty = 0;
    Size win = Director::getInstance()->getWinSize();
    float tint = opacity / 255.0f;
    Color4F nodeColor{color_.r / 255.0f * tint, color_.g / 255.0f * tint, color_.b / 255.0f * tint, tint};

    // Room for two triangles a particle. Skipped particles leave the tail unused, and only quads *
    // 6 vertices are passed on.
    vertices_.resize(particles_.size() * 6);  // keeps its capacity: no allocation once warm
    Vertex* v = vertices_.data();
    int quads = 0;
    for (const Particle& p : particles_) {
        float h = p.size * 0.5f;
        if (!(h > 0)) continue;
        Vec2 centre = parentWorld_.apply(p.start + own.applyVector(p.pos));
        float rad = degToRad(-p.rotation);
        float cs = std::cos(rad) * h, sn = std::sin(rad) * h;
        // Half edges of the turned quad in world space. Their absolute sums below are half the
        // width and height of its bounding box, so a rotated quad is dropped only when that whole
        // box is outside.
        Vec2 ex = lin.applyVector({cs, sn}), ey = lin.applyVector({-sn, cs});
        float rx = std::fabs(ex.x) + std::fabs(ey.x), ry = std::fabs(ex.y) + std::fabs(ey.y);
        // Off-window (or non-finite) quads are skipped.
        if (!(centre.x + rx >= 0 && centre.x - rx <= win.width && centre.y + ry >= 0 &&
              centre.y - ry <= win.height))
            continue;
        Color4B col =
            (Color4F{clamp01(p.color.r), clamp01(p.color.g), clamp01(p.color.b), clamp01(p.color.a)} *
             nodeColor)
                .toBytes();
        // The texture's v runs downwards, so the bottom corners get 1 and the top corners 0.
        Vec2 bl = centre - ex - ey, br = centre + ex - ey, tr = centre + ex + ey, tl = centre - ex + ey;
        v[0] = {bl, {0, 1}, col};
        v[1] = {br, {1, 1}, col};
        v[2] = {tr, {1, 0}, col};
        v[3] = {bl, {0, 1}, col};
        v[4] = {tr, {1, 0}, col};
        v[5] = {tl, {0, 0}, col};
        v += 6;
        ++quads;
    }
    if (quads == 0) return;
    BlendFunc blend = config_.blend;
    // With source alpha in place of one, a particle that fades out also adds less colour.
    if (blend.src == BlendFunc::kOne) blend.src = BlendFunc::kSrcAlpha;
    r.drawTriangles(texture_.get(), vertices_.data(), quads * 6, blend);
}

void ParticleSystemQuad::dumpExtra(nlohmann::json& out) const {
    out["file"] = file_;
    out["active"] = active_;
    out["count"] = particles_.size();
}

}  // namespace pn
