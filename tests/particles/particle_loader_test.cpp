/*
 * Checks how particle description files become a ParticleConfig and what a system does when that
 * fails. Some tests parse XML text through the fixture and read the fields back; others write a
 * plist to the asset folder, create a ParticleSystemQuad by name and look at its state, texture
 * and log. The input comes from the Plist builder and the gzip and base64 helpers, so many cases
 * differ from a working emitter in one key. The image tests also call decodeParticleImage directly
 * to see its error text.
 */
#include <functional>

#include "particle_test_support.h"

namespace pn::test {
namespace {

class ParticleLoaderTest : public SceneTest {
  protected:
    // Uses EXPECT because a gtest ASSERT cannot return from a function that has a result. After a
    // failed parse the caller still gets c, so later checks may fail too, after the parser's error
    // text.
    ParticleConfig parse(const std::string& xml) {
        ParticleConfig c;
        std::string error;
        EXPECT_TRUE(parseParticleConfig(xml.data(), xml.size(), c, error)) << error;
        return c;
    }
};

using Getter = std::function<float(const ParticleConfig&)>;
// One table row: value is written under key, and get reads back the field that key should have
// filled, as a float.
struct KeyCase {
    const char* key;
    double value;
    Getter get;
};

TEST_F(ParticleLoaderTest, ReadsEveryKey) {
    using C = const ParticleConfig&;
    // Neighbouring rows hold different values, such as 0.1 for startColorRed and 0.2 for
    // startColorGreen, so a key stored in the next field shows up.
    const KeyCase cases[] = {
        {"duration", 2.5, [](C c) { return c.duration; }},
        {"maxParticles", 321, [](C c) { return float(c.maxParticles); }},
        {"particleLifespan", 1.25, [](C c) { return c.life; }},
        {"particleLifespanVariance", 0.5, [](C c) { return c.lifeVar; }},
        {"angle", 90, [](C c) { return c.angle; }},
        {"angleVariance", 15, [](C c) { return c.angleVar; }},
        {"speed", 120, [](C c) { return c.speed; }},
        {"speedVariance", 30, [](C c) { return c.speedVar; }},
        {"gravityx", -7, [](C c) { return c.gravity.x; }},
        {"gravityy", -300, [](C c) { return c.gravity.y; }},
        {"radialAcceleration", 11, [](C c) { return c.radialAccel; }},
        {"radialAccelVariance", 3, [](C c) { return c.radialAccelVar; }},
        {"tangentialAcceleration", -12, [](C c) { return c.tangentialAccel; }},
        {"tangentialAccelVariance", 4, [](C c) { return c.tangentialAccelVar; }},
        {"maxRadius", 200, [](C c) { return c.startRadius; }},
        {"maxRadiusVariance", 20, [](C c) { return c.startRadiusVar; }},
        {"minRadius", 10, [](C c) { return c.endRadius; }},
        {"minRadiusVariance", 2, [](C c) { return c.endRadiusVar; }},
        {"rotatePerSecond", 45, [](C c) { return c.rotatePerSecond; }},
        {"rotatePerSecondVariance", 5, [](C c) { return c.rotatePerSecondVar; }},
        {"sourcePositionx", 160, [](C c) { return c.sourcePosition.x; }},
        {"sourcePositiony", 240, [](C c) { return c.sourcePosition.y; }},
        {"sourcePositionVariancex", 8, [](C c) { return c.posVar.x; }},
        {"sourcePositionVariancey", 9, [](C c) { return c.posVar.y; }},
        {"startParticleSize", 32, [](C c) { return c.startSize; }},
        {"startParticleSizeVariance", 6, [](C c) { return c.startSizeVar; }},
        {"finishParticleSize", 4, [](C c) { return c.endSize; }},
        {"finishParticleSizeVariance", 1, [](C c) { return c.endSizeVar; }},
        {"rotationStart", 10, [](C c) { return c.startSpin; }},
        {"rotationStartVariance", 20, [](C c) { return c.startSpinVar; }},
        {"rotationEnd", 30, [](C c) { return c.endSpin; }},
        {"rotationEndVariance", 40, [](C c) { return c.endSpinVar; }},
        {"startColorRed", 0.1, [](C c) { return c.startColor.r; }},
        {"startColorGreen", 0.2, [](C c) { return c.startColor.g; }},
        {"startColorBlue", 0.3, [](C c) { return c.startColor.b; }},
        {"startColorAlpha", 0.4, [](C c) { return c.startColor.a; }},
        {"startColorVarianceRed", 0.05, [](C c) { return c.startColorVar.r; }},
        {"startColorVarianceGreen", 0.06, [](C c) { return c.startColorVar.g; }},
        {"startColorVarianceBlue", 0.07, [](C c) { return c.startColorVar.b; }},
        {"startColorVarianceAlpha", 0.08, [](C c) { return c.startColorVar.a; }},
        {"finishColorRed", 0.5, [](C c) { return c.endColor.r; }},
        {"finishColorGreen", 0.6, [](C c) { return c.endColor.g; }},
        {"finishColorBlue", 0.7, [](C c) { return c.endColor.b; }},
        {"finishColorAlpha", 0.8, [](C c) { return c.endColor.a; }},
        {"finishColorVarianceRed", 0.01, [](C c) { return c.endColorVar.r; }},
        {"finishColorVarianceGreen", 0.02, [](C c) { return c.endColorVar.g; }},
        {"finishColorVarianceBlue", 0.03, [](C c) { return c.endColorVar.b; }},
        {"finishColorVarianceAlpha", 0.04, [](C c) { return c.endColorVar.a; }},
        {"blendFuncSource", 1, [](C c) { return float(c.blend.src); }},
        {"blendFuncDestination", 771, [](C c) { return float(c.blend.dst); }},
    };
    Plist p;
    for (const KeyCase& k : cases) p.real(k.key, k.value);
    // These three do not fit the float table and are checked by hand below. The spaces around
    // fire.png are there to be trimmed.
    p.integer("emitterType", 1).raw("rotationIsDir", "<true/>").str("textureFileName", " fire.png ");
    p.str("unknownKeyFromANewerEditor", "ignored");
    ParticleConfig c = parse(p.xml());
    for (const KeyCase& k : cases) EXPECT_FLOAT_EQ(k.get(c), float(k.value)) << k.key;
    EXPECT_EQ(c.mode, ParticleConfig::Mode::Radius);
    EXPECT_TRUE(c.rotationIsDir);
    EXPECT_EQ(c.textureFileName, "fire.png");
}

TEST_F(ParticleLoaderTest, AcceptsTheValueTypesEditorsWrite) {
    Plist p;
    // Apart from angle, each element has another type than the builder's own setters would give
    // it: a count as a real, a speed as text with spaces, a flag as an integer. The leading plus
    // in +45 must be read as well.
    p.raw("maxParticles", "<real>50</real>")
        .raw("particleLifespan", "<integer>2</integer>")
        .raw("speed", "<string> 12.5 </string>")
        .raw("angle", "<real>+45</real>")
        .raw("emitterType", "<real>0</real>")
        .raw("rotationIsDir", "<integer>1</integer>");
    ParticleConfig c = parse(p.xml());
    EXPECT_EQ(c.maxParticles, 50);
    EXPECT_EQ(c.life, 2);
    EXPECT_EQ(c.speed, 12.5f);
    EXPECT_EQ(c.angle, 45);
    EXPECT_EQ(c.mode, ParticleConfig::Mode::Gravity);
    EXPECT_TRUE(c.rotationIsDir);

    // A bare <dict> root, and defaults for absent keys.
    std::string bare =
        "<dict><key>maxParticles</key><integer>5</integer>"
        "<key>particleLifespan</key><real>1</real></dict>";
    ParticleConfig d = parse(bare);
    EXPECT_EQ(d.maxParticles, 5);
    // -1 means no time limit in duration and "same as the start size" in endSize, so a file
    // without these keys gives an endless emitter with particles of constant size.
    EXPECT_EQ(d.duration, -1);
    EXPECT_EQ(d.endSize, -1);
    EXPECT_EQ(d.blend, BlendFunc::alpha());
    EXPECT_EQ(d.startColor.a, 1);
}

TEST_F(ParticleLoaderTest, BrokenFilesAreRefusedWithOneLineAndEmitNothing) {
    // Three images that fail for different reasons: notGzip is good base64 but cannot be inflated,
    // truncated is a gzip stream cut after 20 bytes and so has no end, and notPng inflates well
    // but holds no PNG.
    std::string notGzip = base64("definitely not compressed");
    std::string scratch = (assets / "scratch.png").string();
    std::string png = pngBytes(4, 4, {255, 0, 0, 255}, scratch);
    std::string truncated = base64(gzip(png).substr(0, 20));
    std::string notPng = base64(gzip("GIF89a and so on"));
    struct Case {
        const char* what;
        std::string content;
        const char* mention;  // the key, or another word the log line names
    };
    // The numeric rows test separate limits. 1e999 is beyond a double, while 1e35 still fits a
    // float and 1e9 a 32-bit int, so those two need a range check and not just a failed
    // conversion. Rows built on stillEmitter change or remove one key, which leaves that key as
    // the reason for the refusal.
    const Case cases[] = {
        {"empty file", "", "empty"},
        {"not XML", "this is not <xml", "XML"},
        {"no dict", "<plist><array/></plist>", "dict"},
        {"key without value",
         "<plist><dict><key>maxParticles</key><integer>5</integer><key>speed</key></dict></plist>", "speed"},
        {"value without key", "<plist><dict><real>1</real></dict></plist>", "key"},
        {"not a number", stillEmitter().raw("speed", "<real>fast</real>").xml(), "speed"},
        {"trailing junk", stillEmitter().raw("angle", "<real>12abc</real>").xml(), "angle"},
        {"nan", stillEmitter().raw("gravityy", "<real>nan</real>").xml(), "gravityy"},
        {"overflow", stillEmitter().raw("speed", "<real>1e999</real>").xml(), "speed"},
        {"huge", stillEmitter().real("speed", 1e35).xml(), "speed"},
        {"emitter type", stillEmitter().integer("emitterType", 3).xml(), "emitterType"},
        {"negative count", stillEmitter().integer("maxParticles", -5).xml(), "maxParticles"},
        {"absurd count", stillEmitter().real("maxParticles", 1e9).xml(), "maxParticles"},
        {"blend", stillEmitter().integer("blendFuncSource", 12345).xml(), "blendFuncSource"},
        {"missing count", stillEmitter().remove("maxParticles").xml(), "maxParticles"},
        {"missing life", stillEmitter().remove("particleLifespan").xml(), "particleLifespan"},
        {"texture name not a string", stillEmitter().real("textureFileName", 3).xml(), "textureFileName"},
        {"image not base64", stillEmitter().str("textureImageData", "@@@@").xml(), "textureImageData"},
        {"image not compressed", stillEmitter().str("textureImageData", notGzip).xml(), "textureImageData"},
        {"image truncated", stillEmitter().str("textureImageData", truncated).xml(), "textureImageData"},
        {"image not PNG", stillEmitter().str("textureImageData", notPng).xml(), "textureImageData"},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A name per case, broken0.plist, broken1.plist and so on, keeps the files apart and lets
        // the log check tie the line to its case.
        std::string name = "broken" + std::to_string(n++) + ".plist";
        writeAsset(name, c.content);
        // Cleared just before create, so the single line expected below covers both the load and a
        // second of frames: the error must not be logged again on each update.
        logs.clear();
        // create returns an object even for a refused file; isLoaded tells the difference.
        auto* ps = ParticleSystemQuad::create(name);
        ASSERT_NE(ps, nullptr);
        scene->addChild(ps);
        seconds(1);
        EXPECT_FALSE(ps->isLoaded());
        EXPECT_EQ(ps->getParticleCount(), 0);
        // ASSERT, since logs[0] is read next and does not exist in an empty log.
        ASSERT_EQ(logs.size(), 1u);
        EXPECT_NE(logs[0].find(name), std::string::npos) << logs[0];
        EXPECT_NE(logs[0].find(c.mention), std::string::npos) << logs[0];
    }

    // A missing file is reported once per name by the file lookup.
    static int runs = 0;
    // The counter lives as long as the process, so a repeated run asks for nowhere1.plist after
    // nowhere0.plist. With a fixed name the second run would find the single report already used
    // up.
    std::string nowhere = "nowhere" + std::to_string(runs++) + ".plist";
    logs.clear();
    auto* missing = ParticleSystemQuad::create(nowhere);
    EXPECT_FALSE(missing->isLoaded());
    EXPECT_EQ(logsMentioning(nowhere), 1);
}

TEST_F(ParticleLoaderTest, EmbeddedImageStandsInForAnAbsentTextureFile) {
    std::string png = pngBytes(3, 2, {0, 255, 0, 255}, (assets / "scratch.png").string());
    std::filesystem::remove(assets / "scratch.png");
    // Editors wrap the base64 text over lines.
    std::string data = base64(gzip(png));
    // Puts a line break after each 40 characters. The step is 41 because the inserted break moves
    // the rest along by one: breaks land at 40, 81, 122.
    for (size_t i = 40; i < data.size(); i += 41) data.insert(i, "\n");
    writeAsset("embedded.plist",
               stillEmitter().str("textureFileName", "glow.png").str("textureImageData", data).xml());
    auto* ps = ParticleSystemQuad::create("embedded.plist");
    ASSERT_TRUE(ps->isLoaded());
    ASSERT_TRUE(ps->getTexture());
    // The decoded image is registered under textureFileName, though the test wrote no file of that
    // name.
    EXPECT_EQ(ps->getTexture()->name(), "glow.png");
    EXPECT_EQ(ps->getTexture()->size(), Size(3, 2));
    EXPECT_EQ(ps->getTexture()->image().pixel(2, 1), Color4B(0, 255, 0, 255));
    EXPECT_TRUE(TextureCache::instance().has("glow.png"));
    EXPECT_EQ(ps->imageName(), "glow.png");
    EXPECT_EQ(ps->config().textureImageData, "") << "the text is dropped once decoded";

    // A second system shares the registered texture.
    auto* again = ParticleSystemQuad::create("embedded.plist");
    EXPECT_EQ(again->getTexture(), ps->getTexture());

    // A plain zlib stream and a bare PNG are accepted too.
    Image img;
    std::string error;
    // compressBound gives the most room compress may need. len goes in as the room available and
    // comes back as the bytes written; the resize then drops the unused zeros, which would
    // otherwise be encoded too.
    std::string zlibbed(compressBound(uLong(png.size())), '\0');
    uLongf len = uLongf(zlibbed.size());
    compress(reinterpret_cast<Bytef*>(zlibbed.data()), &len, reinterpret_cast<const Bytef*>(png.data()),
             uLong(png.size()));
    zlibbed.resize(len);
    EXPECT_TRUE(decodeParticleImage(base64(zlibbed), img, error)) << error;
    EXPECT_TRUE(decodeParticleImage(base64(png), img, error)) << error;
    EXPECT_EQ(img.width, 3);
}

TEST_F(ParticleLoaderTest, TextureFileWinsOverEmbeddedImage) {
    writePng("flare.png", 8, 8);
    std::string png = pngBytes(3, 2, {0, 255, 0, 255}, (assets / "scratch.png").string());
    writeAsset(
        "both.plist",
        stillEmitter().str("textureFileName", "flare.png").str("textureImageData", base64(gzip(png))).xml());
    auto* ps = ParticleSystemQuad::create("both.plist");
    ASSERT_TRUE(ps->getTexture());
    // The sizes tell the sources apart: 8 x 8 is the file, 3 x 2 the embedded image.
    EXPECT_EQ(ps->getTexture()->size(), Size(8, 8));
}

// The header string is built with an explicit length of 29 because its bytes include zeros; from
// the literal alone it would stop at the first zero, after 8 bytes. No pixel data follows, so the
// claimed size has to be enough for the refusal.
TEST_F(ParticleLoaderTest, RefusesImagesTooLargeToDecode) {
    // A PNG header claiming 100000 x 10 pixels.
    std::string header("\x89PNG\r\n\x1a\n\0\0\0\x0dIHDR\0\x01\x86\xa0\0\0\0\x0a\x08\x06\0\0\0", 29);
    Image img;
    std::string error;
    EXPECT_FALSE(decodeParticleImage(base64(gzip(header)), img, error));
    EXPECT_NE(error.find("size"), std::string::npos) << error;
    // More than the inflate cap.
    std::string zeros(kMaxParticleImageBytes + 1000, '\0');
    // Zeros compress very well, so the gzip data is small; the cap has to be checked on the bytes
    // that come out.
    EXPECT_FALSE(decodeParticleImage(base64(gzip(zeros)), img, error));
    EXPECT_NE(error.find("too large"), std::string::npos) << error;
}

}  // namespace
}  // namespace pn::test
