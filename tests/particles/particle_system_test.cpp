/*
 * Runs particle systems for set times and compares counts, positions, sizes, colours and draw
 * calls with values worked out by hand. Most tests change a few keys of stillEmitter and pass it
 * to load, which writes the plist, creates the system and adds it to the scene; seconds and frames
 * then advance the scene. Results are read from particles(), in the system's own space, or from a
 * RecordingRenderer, in scene space.
 */
#include <nlohmann/json.hpp>

#include "engine/actions.h"
#include "engine/random.h"
#include "particle_test_support.h"

namespace pn::test {
namespace {

class ParticleSystemTest : public SceneTest {
  protected:
    // spark.png is the texture that stillEmitter names, and the fixed seed makes the random spread
    // the same on each run.
    void SetUp() override {
        SceneTest::SetUp();
        writePng("spark.png", 16, 16);
        seedRandom(7);
    }

    // A system from a file written from `p`, not added anywhere.
    ParticleSystemQuad* loadDetached(const Plist& p) {
        // gtest builds a new fixture for each test, so names start again at p0.plist; within a
        // test the counter keeps a second system from overwriting the first one's file.
        std::string name = "p" + std::to_string(counter++) + ".plist";
        writeAsset(name, p.xml());
        auto* ps = ParticleSystemQuad::create(name);
        EXPECT_TRUE(ps->isLoaded());
        return ps;
    }
    // The same, added to `parent` (the scene by default).
    ParticleSystemQuad* load(const Plist& p, Node* parent = nullptr) {
        auto* ps = loadDetached(p);
        (parent ? parent : scene)->addChild(ps);
        return ps;
    }

    // Centres of the quads drawn for `root`.
    std::vector<Vec2> drawnCentres(Node* root) {
        RecordingRenderer r;
        r.drawNode(root);
        std::vector<Vec2> c;
        // A quad is two triangles, six vertices in all, and vertices 0 and 2 are opposite corners,
        // so their mean is the centre. The loop tests i + 5 < size() because size() - 6 would wrap
        // round to a huge value on an empty list.
        for (auto& call : r.calls)
            for (size_t i = 0; i + 5 < call.vertices.size(); i += 6)
                c.push_back((call.vertices[i].pos + call.vertices[i + 2].pos) * 0.5f);
        return c;
    }

    int counter = 0;
};

TEST_F(ParticleSystemTest, EmitsMaxOverLifePerSecondForItsDuration) {
    struct Case {
        const char* what;
        int max;
        float life, duration, seconds;
        float rate;  // set from code when > 0
        int expected;
        bool active;
    };
    // The default rate is max / life, 100 / 2 = 50 a second, and emission ends at the duration: 50
    // x 0.5 = 25. In the steady state births match deaths: 30 / 0.5 = 60 a second x 0.5 s of life
    // = 30. With rate 1000 the maximum of 10 decides, and with rate 20 one second gives 20.
    const Case cases[] = {
        {"forever", 100, 2, -1, 1, 0, 50, true},
        {"half a second", 100, 2, 0.5f, 1, 0, 25, false},
        {"steady state", 30, 0.5f, -1, 2, 0, 30, true},
        {"capped at max", 10, 10, -1, 1, 1000, 10, true},
        {"rate set from code", 100, 10, -1, 1, 20, 20, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto* ps = load(stillEmitter()
                            .integer("maxParticles", c.max)
                            .real("particleLifespan", c.life)
                            .real("duration", c.duration));
        EXPECT_FLOAT_EQ(ps->getEmissionRate(), c.max / c.life);
        if (c.rate > 0) ps->setEmissionRate(c.rate);
        seconds(c.seconds);
        // Off by one is allowed because the frame step decides whether the last particle is
        // already born or just dead; the maximum below has no such slack.
        EXPECT_NEAR(ps->getParticleCount(), c.expected, 1);
        EXPECT_LE(ps->getParticleCount(), c.max);
        EXPECT_EQ(ps->isActive(), c.active);
        ps->removeFromParent();
    }
}

TEST_F(ParticleSystemTest, ParticlesDieAtTheEndOfTheirLife) {
    auto* ps = load(stillEmitter().real("particleLifespan", 0.5f).real("duration", 0.2f));
    // The rate is 100 / 0.5 = 200 a second, so about 40 are born by 0.2 s and all are alive at 0.3
    // s. At 0.55 s those born before 0.05 s have died, and at 0.75 s so has the last one, due at
    // 0.7 s.
    seconds(0.3f);
    int alive = ps->getParticleCount();
    EXPECT_GT(alive, 0);
    EXPECT_FALSE(ps->isActive());
    seconds(0.25f);
    EXPECT_GT(ps->getParticleCount(), 0) << "the last ones were born near 0.2 s";
    EXPECT_LT(ps->getParticleCount(), alive) << "the first ones, born near 0 s, are gone";
    seconds(0.2f);
    EXPECT_EQ(ps->getParticleCount(), 0);
    EXPECT_EQ(ps->getParent(), scene) << "no auto-remove unless asked";
}

TEST_F(ParticleSystemTest, AutoRemoveTakesAFinishedSystemOut) {
    auto* ps = load(stillEmitter().real("particleLifespan", 0.3f).real("duration", 0.2f));
    ps->setAutoRemoveOnFinish(true);
    // The handle keeps the object alive once its parent lets go of it, so getParent can still be
    // read after the removal.
    auto keep = retain(ps);
    // The last particle is born near 0.2 s and dies near 0.5 s: 0.4 s is before that, 0.6 s after
    // it.
    seconds(0.4f);
    EXPECT_EQ(ps->getParent(), scene) << "particles still alive";
    seconds(0.2f);
    EXPECT_EQ(ps->getParent(), nullptr);

    auto* forever = load(stillEmitter());
    forever->setAutoRemoveOnFinish(true);
    auto keepForever = retain(forever);
    seconds(3);
    EXPECT_EQ(forever->getParent(), scene);
    forever->stopSystem();
    seconds(2.1f);
    EXPECT_EQ(forever->getParent(), nullptr) << "stopped, and the last particle died";
}

TEST_F(ParticleSystemTest, StopAndReset) {
    auto* ps = load(stillEmitter());
    seconds(1);
    int n = ps->getParticleCount();
    ps->stopSystem();
    EXPECT_FALSE(ps->isActive());
    // At 1.5 s the oldest particle has used 1.5 of its 2 s, so a higher count here would mean that
    // emission went on after the stop.
    seconds(0.5f);
    EXPECT_EQ(ps->getParticleCount(), n) << "no new ones, none old enough to die";
    ps->resetSystem();
    EXPECT_TRUE(ps->isActive());
    EXPECT_EQ(ps->getParticleCount(), 0);
    seconds(1);
    EXPECT_NEAR(ps->getParticleCount(), 50, 1);
    // Lowering the maximum cuts the living particles from about 50 to 10 at once, and the limit
    // still holds a second later.
    ps->setTotalParticles(10);
    EXPECT_EQ(ps->getParticleCount(), 10);
    seconds(1);
    EXPECT_EQ(ps->getParticleCount(), 10);
}

TEST_F(ParticleSystemTest, SimulatesOnlyWhileInARunningScene) {
    auto* ps = loadDetached(stillEmitter());
    auto keep = retain(ps);
    seconds(1);
    EXPECT_EQ(ps->getParticleCount(), 0) << "not in the scene yet";
    scene->addChild(ps);
    seconds(1);
    EXPECT_NEAR(ps->getParticleCount(), 50, 1);
    ps->removeFromParent();
    EXPECT_EQ(ps->getParticleCount(), 0) << "removing it ends it";
    EXPECT_FALSE(ps->isActive());
}

TEST_F(ParticleSystemTest, HiddenSystemKeepsSimulating) {
    // Placed inside the window because quads outside it are not drawn, and the last check needs
    // one quad per particle.
    auto* ps = load(stillEmitter().real("sourcePositionx", 100).real("sourcePositiony", 100));
    ps->setVisible(false);
    seconds(1);
    EXPECT_NEAR(ps->getParticleCount(), 50, 1);
    EXPECT_TRUE(drawnCentres(scene).empty());
    ps->setVisible(true);
    EXPECT_EQ(int(drawnCentres(scene).size()), ps->getParticleCount());
}

TEST_F(ParticleSystemTest, SourcePositionIsTheStartingPlaceAndMovingMovesOnlyNewParticles) {
    Node* holder = Node::create();
    holder->setPosition(50, 0);
    scene->addChild(holder);
    auto* ps = load(stillEmitter().real("sourcePositionx", 100).real("sourcePositiony", 100), holder);
    EXPECT_EQ(ps->getPosition(), Vec2(100, 100));
    seconds(0.5f);
    int old = ps->getParticleCount();
    ASSERT_GT(old, 0);
    ps->setPosition(300, 300);
    seconds(0.5f);
    int atOld = 0, atNew = 0;
    for (Vec2 c : drawnCentres(scene)) {
        // The holder's offset of (50, 0) is added to the system's position: 100 + 50 = 150 for the
        // old ones, 300 + 50 = 350 for the new. With a life of 2 s none of the old ones dies
        // during the test, so their number must match exactly.
        if (c.distance({150, 100}) < 0.01f)
            atOld++;
        else if (c.distance({350, 300}) < 0.01f)
            atNew++;
        else
            ADD_FAILURE() << "quad at " << c.x << "," << c.y;
    }
    EXPECT_EQ(atOld, old);
    EXPECT_GT(atNew, 0);
    // Moving the parent moves them all.
    holder->setPosition(0, 0);
    for (Vec2 c : drawnCentres(scene))
        EXPECT_TRUE(c.distance({100, 100}) < 0.01f || c.distance({300, 300}) < 0.01f);
}

TEST_F(ParticleSystemTest, GravityModeMotion) {
    auto* ps = load(stillEmitter()
                        .integer("maxParticles", 1)
                        .real("particleLifespan", 10)
                        .real("speed", 100)
                        .real("angle", 0)
                        .real("gravityy", -100));
    // 1000 a second fills the single place in the first frame. That frame also moves the particle,
    // so a second later its age is 1 + kDt, the time used in the formulas. y is summed frame by
    // frame and strays a little from the exact parabola, hence its wider tolerance.
    ps->setEmissionRate(1000);
    frames(1);
    ASSERT_EQ(ps->getParticleCount(), 1);
    seconds(1);
    const Particle& p = ps->particles()[0];
    EXPECT_NEAR(p.pos.x, 100 + 100 * kDt, 0.5);
    EXPECT_NEAR(p.pos.y, -0.5 * 100 * (1 + kDt) * (1 + kDt), 1.5);
    EXPECT_NEAR(p.dir.y, -100 * (1 + kDt), 0.5);
}

TEST_F(ParticleSystemTest, RadialAndTangentialAccelerationAreRelativeToTheEmitter) {
    auto* ps = load(stillEmitter()
                        .integer("maxParticles", 1)
                        .real("particleLifespan", 10)
                        .real("speed", 10)
                        .real("angle", 90)
                        .real("radialAcceleration", 50)
                        .real("tangentialAcceleration", 30));
    ps->setEmissionRate(1000);
    // Speed alone would carry the particle to about y = 10 and x = 0, so passing 20 and -5 takes
    // the two accelerations.
    seconds(1);
    const Particle& p = ps->particles()[0];
    EXPECT_GT(p.pos.y, 20) << "pushed outwards (up), beyond the 10 its speed gives";
    EXPECT_LT(p.pos.x, -5) << "turned counter-clockwise (to the left)";
}

TEST_F(ParticleSystemTest, RadiusModeMotion) {
    auto* ps = load(stillEmitter()
                        .integer("emitterType", 1)
                        .integer("maxParticles", 1)
                        .real("particleLifespan", 1)
                        .real("maxRadius", 100)
                        .real("minRadius", 0)
                        .real("rotatePerSecond", 90)
                        .real("angle", 0));
    ps->setEmissionRate(1000);
    frames(1);
    seconds(0.5f);
    ASSERT_EQ(ps->getParticleCount(), 1);
    const Particle& p = ps->particles()[0];
    // Half a life plus the first frame. The radius shrinks from 100 to 0 over 1 s while the angle
    // grows by 90 degrees a second, so at exactly 0.5 s it would be at radius 50 and 45 degrees.
    float t = 0.5f + kDt;
    EXPECT_NEAR(p.radius, 100 * (1 - t), 0.1);
    EXPECT_NEAR(p.pos.x, p.radius * std::cos(degToRad(90 * t)), 0.1);
    EXPECT_NEAR(p.pos.y, p.radius * std::sin(degToRad(90 * t)), 0.1);
}

TEST_F(ParticleSystemTest, VariancesStayWithinTheirRanges) {
    // initial gives back the value a particle was born with. Size, spin and colour change by a
    // delta per second, so one step is subtracted; dir is read as it stands, since the config
    // below sets no gravity or acceleration. Angles lie between 15 and 75, clear of the jump of
    // atan2 at 180.
    struct Range {
        const char* what;
        float centre, variance;
        std::function<float(const Particle&)> initial;
    };
    // Values at birth, undoing the one step of simulation that followed it.
    const Range ranges[] = {
        {"life", 2, 0.5f, [](const Particle& p) { return p.timeToLive + kDt; }},
        {"size", 20, 5, [](const Particle& p) { return p.size - p.deltaSize * kDt; }},
        {"spin", 30, 10, [](const Particle& p) { return p.rotation - p.deltaRotation * kDt; }},
        {"red", 0.5f, 0.25f, [](const Particle& p) { return p.color.r - p.deltaColor.r * kDt; }},
        {"alpha", 0.6f, 0.2f, [](const Particle& p) { return p.color.a - p.deltaColor.a * kDt; }},
        {"speed", 100, 40, [](const Particle& p) { return p.dir.length(); }},
        {"angle", 45, 30, [](const Particle& p) { return radToDeg(std::atan2(p.dir.y, p.dir.x)); }},
        {"x offset", 0, 15, [](const Particle& p) { return p.origin.x; }},
        {"y offset", 0, 25, [](const Particle& p) { return p.origin.y; }},
    };
    ParticleConfig c;
    c.maxParticles = 500;
    c.life = 2;
    c.lifeVar = 0.5f;
    c.startSize = 20;
    c.startSizeVar = 5;
    c.endSize = -1;
    c.startSpin = 30;
    c.startSpinVar = 10;
    c.endSpin = 30;
    c.startColor = {0.5f, 0.5f, 0.5f, 0.6f};
    c.startColorVar = {0.25f, 0, 0, 0.2f};
    c.endColor = {0.5f, 0.5f, 0.5f, 0.6f};
    c.speed = 100;
    c.speedVar = 40;
    c.angle = 45;
    c.angleVar = 30;
    c.posVar = {15, 25};
    auto* ps = ParticleSystemQuad::createWithConfig(c);
    // At a million a second one step fills all 500 places, so the particles share one age and a
    // single kDt can be undone. The system is in no scene, so update is called by hand.
    ps->setEmissionRate(1e6f);
    ps->update(kDt);
    ASSERT_EQ(ps->getParticleCount(), 500);
    for (const Range& r : ranges) {
        SCOPED_TRACE(r.what);
        float lo = 1e9f, hi = -1e9f;
        for (const Particle& p : ps->particles()) {
            float v = r.initial(p);
            lo = std::min(lo, v);
            hi = std::max(hi, v);
        }
        // The tolerance grows with the centre, as float rounding does: 0.1 for a speed around 100,
        // 0.001 for offsets around 0.
        float eps = 1e-3f * std::max(1.0f, r.centre);
        EXPECT_GE(lo, r.centre - r.variance - eps);
        EXPECT_LE(hi, r.centre + r.variance + eps);
        // For speed this asks for a value below 64 and one above 136, out of a range of 60 to 140.
        EXPECT_LT(lo, r.centre - 0.9f * r.variance) << "the whole range is used";
        EXPECT_GT(hi, r.centre + 0.9f * r.variance);
    }
    for (const Particle& p : ps->particles())
        EXPECT_FLOAT_EQ(p.deltaSize, 0) << "finish size -1: as at start";
}

TEST_F(ParticleSystemTest, SizeAndColourChangeOverTheLife) {
    auto* ps = load(stillEmitter()
                        .integer("maxParticles", 1)
                        .real("particleLifespan", 1)
                        .real("startParticleSize", 10)
                        .real("finishParticleSize", 30)
                        .real("finishColorAlpha", 0)
                        .real("finishColorRed", 0)
                        .real("sourcePositionx", 200)
                        .real("sourcePositiony", 200));
    ps->setEmissionRate(1000);
    frames(1);
    // With the frame before it this makes 0.5 s, half the life. Alpha and red go from 1 to 0, so
    // they stand at 0.5 x 255 = 127.5, about 128; green ends as it started.
    seconds(0.5f - kDt);
    RecordingRenderer r;
    r.drawNode(scene);
    ASSERT_EQ(r.calls.size(), 1u);
    const auto& v = r.calls[0].vertices;
    ASSERT_EQ(v.size(), 6u);
    EXPECT_NEAR(v[2].pos.x - v[0].pos.x, 20, 0.1) << "half way from 10 to 30";
    EXPECT_NEAR(v[0].color.a, 128, 1);
    EXPECT_NEAR(v[0].color.r, 128, 1);
    EXPECT_EQ(v[0].color.g, 255);
}

TEST_F(ParticleSystemTest, ScaleAndRotationOfTheSystemApplyToEverything) {
    auto* ps = load(stillEmitter()
                        .integer("maxParticles", 1)
                        .real("particleLifespan", 10)
                        .real("speed", 50)
                        .real("angle", 0)
                        .real("sourcePositionx", 200)
                        .real("sourcePositiony", 200));
    ps->setEmissionRate(1000);
    ps->setScale(2);
    ps->setRotation(90);  // clockwise: "to the right" now points down
    frames(1);
    seconds(1);
    // Read in the system's own space, before scale and rotation. In the scene the distance doubles
    // and points down, so a local x of 50 lands at y = 200 - 2 x 50 = 100.
    float x = ps->particles()[0].pos.x;
    RecordingRenderer r;
    r.drawNode(scene);
    ASSERT_EQ(r.calls.size(), 1u);
    const auto& v = r.calls[0].vertices;
    Vec2 centre = (v[0].pos + v[2].pos) * 0.5f;
    EXPECT_NEAR(centre.x, 200, 0.01);
    EXPECT_NEAR(centre.y, 200 - 2 * x, 0.01);
    EXPECT_NEAR(v[0].pos.distance(v[1].pos), 20, 0.01) << "size 10 at scale 2";
}

TEST_F(ParticleSystemTest, DrawsAllQuadsInOneCallWithOneReusedBuffer) {
    auto* ps = load(stillEmitter()
                        .real("sourcePositionx", 320)
                        .real("sourcePositiony", 568)
                        .real("sourcePositionVariancex", 100)
                        .integer("blendFuncSource", 1)
                        .integer("blendFuncDestination", 1));
    // 40 quads x 6 vertices = 240. The source varies by 100 either side of x = 320, and a quad
    // skipped outside the window would lower that total.
    ps->setTotalParticles(40);
    seconds(2);
    ASSERT_EQ(ps->getParticleCount(), 40);
    EXPECT_EQ(ps->getBlendFunc(), (BlendFunc{1, 1}));
    RecordingRenderer r;
    r.drawNode(scene);
    ASSERT_EQ(r.calls.size(), 1u);
    EXPECT_EQ(r.calls[0].vertices.size(), 240u);
    EXPECT_EQ(r.calls[0].texture, ps->getTexture().get());
    EXPECT_EQ(r.calls[0].blend, (BlendFunc{BlendFunc::kSrcAlpha, BlendFunc::kOne}))
        << "a source factor of one draws as source alpha with straight-alpha textures";
    // Kept as an address to compare: a system that moved its vertices to a new buffer between
    // frames would show another pointer.
    const Vertex* buffer = r.calls[0].data;
    for (int i = 0; i < 10; ++i) {
        frames(1);
        r.drawNode(scene);
        ASSERT_EQ(r.calls.size(), 1u);
        EXPECT_EQ(r.calls[0].data, buffer);
    }
}

TEST_F(ParticleSystemTest, SkipsQuadsOutsideTheWindowAndParkedSystems) {
    auto* ps = load(stillEmitter().real("sourcePositionx", 320).real("sourcePositiony", 568));
    seconds(1);
    // Particles born in the first second stay at (320, 568), and the next 50 are born at the
    // parking point. A life of 2 s keeps both groups alive, so about 100 exist and 50 are drawn.
    ps->setPosition(kParkingPoint);
    seconds(1);
    EXPECT_NEAR(ps->getParticleCount(), 100, 1);
    EXPECT_NEAR(drawnCentres(scene).size(), 50, 1) << "only those born in the window";
}

TEST_F(ParticleSystemTest, TheGamesThreeSecondEffect) {
    // A looping effect removed by an action after 3 s, as the activities do.
    auto* ps = load(stillEmitter());
    ps->runAction(Sequence::create(DelayTime::create(3), RemoveSelf::create(), nullptr));
    auto keep = retain(ps);
    // 2.9 s and 3.1 s lie on either side of the delay. The emitter has no time limit, so the
    // action is what ends it, and the handle above lets it be read afterwards.
    seconds(2.9f);
    EXPECT_EQ(ps->getParent(), scene);
    EXPECT_GT(ps->getParticleCount(), 0);
    seconds(0.2f);
    EXPECT_EQ(ps->getParent(), nullptr);
    EXPECT_EQ(ps->getParticleCount(), 0);
}

TEST_F(ParticleSystemTest, Dump) {
    auto* ps = load(stillEmitter());
    nlohmann::json j;
    ps->dumpExtra(j);
    EXPECT_STREQ(ps->typeName(), "Particles");
    EXPECT_EQ(j["file"], ps->getFile());
    EXPECT_EQ(ps->imageName(), "spark.png");
}

}  // namespace
}  // namespace pn::test
