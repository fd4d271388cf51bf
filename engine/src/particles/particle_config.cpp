// Reading particle description files: the property-list XML and the embedded texture image.
#include <zlib.h>

#include <cctype>
#include <charconv>
#include <cmath>
#include <cstring>
#include <pugixml.hpp>
#include <string_view>

#include "engine/particles.h"
#include "engine/png_decode.h"
#include "engine/text_number.h"

namespace pn {

namespace {

// The result is a view into the caller's text and must not outlive it. The casts matter because
// isspace is undefined for negative char values, which UTF-8 bytes can be.
std::string_view trim(std::string_view s) {
    while (!s.empty() && std::isspace(static_cast<unsigned char>(s.front()))) s.remove_prefix(1);
    while (!s.empty() && std::isspace(static_cast<unsigned char>(s.back()))) s.remove_suffix(1);
    return s;
}

// One <key>'s value as the element that follows it.
struct Value {
    // Both views borrow from the parsed XML document, so a Value is good only while that document
    // lives.
    std::string_view kind;  // element name: real, integer, string, true, false, ...
    std::string_view text;
};

// Numbers may come as real, integer or string elements, and true and false read as 1 and 0, so a
// flag can be written either way. Other elements, such as a nested dict, are refused, as are
// infinities and NaN.
bool toNumber(const Value& v, double& out) {
    if (v.kind == "true") {
        out = 1;
        return true;
    }
    if (v.kind == "false") {
        out = 0;
        return true;
    }
    if (v.kind != "real" && v.kind != "integer" && v.kind != "string") return false;
    std::string_view s = trim(v.text);
    if (!s.empty() && s.front() == '+') s.remove_prefix(1);
    // Blank text and a lone plus sign both end up here.
    if (s.empty()) return false;
    return readFloatingPoint(s, out) && std::isfinite(out);
}

// Takes the double as read, so that 770.5 is refused here and not cut to 770 by the cast in apply.
bool isGlBlendFactor(double v) {
    // zero, one, and GL_SRC_COLOR .. GL_SRC_ALPHA_SATURATE
    return v == 0 || v == 1 || (v >= 768 && v <= 776 && v == std::floor(v));
}

// Chooses how apply checks a value and where it goes. Only Float uses the member pointers of
// Field; the other kinds have their targets written out in apply.
enum class Kind { Float, Int, Bool, Str, Mode, Blend };

// One row of the key table. A Float row has exactly one target: f alone, color with channel, or
// vec with axis. The pairs are followed in two steps, first to the struct inside the config and
// then to its component. Targets that are not used stay null, which is what apply tests.
struct Field {
    const char* key;
    Kind kind;
    float ParticleConfig::*f = nullptr;
    float Color4F::*channel = nullptr;  // for colour fields: which channel of `color`
    Color4F ParticleConfig::*color = nullptr;
    float Vec2::*axis = nullptr;  // for vector fields
    Vec2 ParticleConfig::*vec = nullptr;
};

Field num(const char* k, float ParticleConfig::*f) {
    return {k, Kind::Float, f};
}
// Fills Field by position, with nullptr for the members it passes over, so a change to the order
// of Field's members must be carried into these helpers.
Field col(const char* k, Color4F ParticleConfig::*c, float Color4F::*ch) {
    return {k, Kind::Float, nullptr, ch, c};
}
Field vec(const char* k, Vec2 ParticleConfig::*v, float Vec2::*a) {
    return {k, Kind::Float, nullptr, nullptr, nullptr, a, v};
}
Field other(const char* k, Kind kind) {
    return {k, kind};
}

// The table that ties file keys to config members. The radius keys cross over: maxRadius fills
// startRadius and minRadius fills endRadius, so a particle in radius mode moves from the maximum
// to the minimum over its life.
const std::vector<Field>& fields() {
    using C = ParticleConfig;
    // Built on the first call and shared from then on. A key should stand here once, because apply
    // stops at the first match.
    static const std::vector<Field> f = {
        num("duration", &C::duration),
        other("maxParticles", Kind::Int),
        num("particleLifespan", &C::life),
        num("particleLifespanVariance", &C::lifeVar),
        other("emitterType", Kind::Mode),
        num("angle", &C::angle),
        num("angleVariance", &C::angleVar),
        num("speed", &C::speed),
        num("speedVariance", &C::speedVar),
        vec("gravityx", &C::gravity, &Vec2::x),
        vec("gravityy", &C::gravity, &Vec2::y),
        num("radialAcceleration", &C::radialAccel),
        num("radialAccelVariance", &C::radialAccelVar),
        num("tangentialAcceleration", &C::tangentialAccel),
        num("tangentialAccelVariance", &C::tangentialAccelVar),
        other("rotationIsDir", Kind::Bool),
        num("maxRadius", &C::startRadius),
        num("maxRadiusVariance", &C::startRadiusVar),
        num("minRadius", &C::endRadius),
        num("minRadiusVariance", &C::endRadiusVar),
        num("rotatePerSecond", &C::rotatePerSecond),
        num("rotatePerSecondVariance", &C::rotatePerSecondVar),
        vec("sourcePositionx", &C::sourcePosition, &Vec2::x),
        vec("sourcePositiony", &C::sourcePosition, &Vec2::y),
        vec("sourcePositionVariancex", &C::posVar, &Vec2::x),
        vec("sourcePositionVariancey", &C::posVar, &Vec2::y),
        num("startParticleSize", &C::startSize),
        num("startParticleSizeVariance", &C::startSizeVar),
        num("finishParticleSize", &C::endSize),
        num("finishParticleSizeVariance", &C::endSizeVar),
        num("rotationStart", &C::startSpin),
        num("rotationStartVariance", &C::startSpinVar),
        num("rotationEnd", &C::endSpin),
        num("rotationEndVariance", &C::endSpinVar),
        col("startColorRed", &C::startColor, &Color4F::r),
        col("startColorGreen", &C::startColor, &Color4F::g),
        col("startColorBlue", &C::startColor, &Color4F::b),
        col("startColorAlpha", &C::startColor, &Color4F::a),
        col("startColorVarianceRed", &C::startColorVar, &Color4F::r),
        col("startColorVarianceGreen", &C::startColorVar, &Color4F::g),
        col("startColorVarianceBlue", &C::startColorVar, &Color4F::b),
        col("startColorVarianceAlpha", &C::startColorVar, &Color4F::a),
        col("finishColorRed", &C::endColor, &Color4F::r),
        col("finishColorGreen", &C::endColor, &Color4F::g),
        col("finishColorBlue", &C::endColor, &Color4F::b),
        col("finishColorAlpha", &C::endColor, &Color4F::a),
        col("finishColorVarianceRed", &C::endColorVar, &Color4F::r),
        col("finishColorVarianceGreen", &C::endColorVar, &Color4F::g),
        col("finishColorVarianceBlue", &C::endColorVar, &Color4F::b),
        col("finishColorVarianceAlpha", &C::endColorVar, &Color4F::a),
        other("blendFuncSource", Kind::Blend),
        other("blendFuncDestination", Kind::Blend),
        other("textureFileName", Kind::Str),
        other("textureImageData", Kind::Str),
    };
    return f;
}

// Applies one key; false with `error` set when its value is unusable. Unknown keys are ignored.
bool apply(std::string_view key, const Value& v, ParticleConfig& c, bool& sawMax, bool& sawLife,
           std::string& error) {
    for (const Field& f : fields()) {
        if (key != f.key) continue;
        // Always returns false, so a check can set the message and leave apply in one statement.
        auto bad = [&](const char* why) {
            error = std::string("key ") + f.key + ": " + why;
            return false;
        };
        // Strings are dealt with before toNumber, which would refuse a file name as not being a
        // number.
        if (f.kind == Kind::Str) {
            if (v.kind != "string") return bad("not a string");
            (key == "textureFileName" ? c.textureFileName : c.textureImageData) = std::string(trim(v.text));
            return true;
        }
        double d = 0;
        if (!toNumber(v, d)) return bad("not a finite number");
        switch (f.kind) {
            case Kind::Float:
                // A float holds values up to about 3.4e38, so this limit keeps the casts below in
                // range with room to spare for later arithmetic.
                if (std::fabs(d) > 1e30) return bad("out of range");
                if (f.f) c.*(f.f) = float(d);
                if (f.color) (c.*(f.color)).*(f.channel) = float(d);
                if (f.vec) (c.*(f.vec)).*(f.axis) = float(d);
                // parseParticleConfig refuses a file without this key; a default in the config
                // could not be told from a value that was read.
                if (key == "particleLifespan") sawLife = true;
                break;
            case Kind::Int:
                // Checked before the cast, so the int always fits. A fraction is cut off: 10.9
                // gives 10 particles.
                if (d < 0 || d > kMaxParticlesPerSystem) return bad("out of range");
                c.maxParticles = int(d);
                sawMax = true;
                break;
            case Kind::Bool:
                c.rotationIsDir = d != 0;
                break;
            case Kind::Mode:
                if (d != 0 && d != 1) return bad("must be 0 or 1");
                c.mode = d == 0 ? ParticleConfig::Mode::Gravity : ParticleConfig::Mode::Radius;
                break;
            case Kind::Blend:
                if (!isGlBlendFactor(d)) return bad("not a blend factor");
                (key == "blendFuncSource" ? c.blend.src : c.blend.dst) = uint32_t(d);
                break;
            // Cannot be reached, as strings returned above; it is listed so that the switch covers
            // each Kind.
            case Kind::Str:
                break;
        }
        return true;
    }
    return true;
}

// Accepts the standard alphabet and the URL one, which has - and _ in place of + and /. Gives -1
// for other characters.
int base64Digit(unsigned char ch) {
    if (ch >= 'A' && ch <= 'Z') return ch - 'A';
    if (ch >= 'a' && ch <= 'z') return ch - 'a' + 26;
    if (ch >= '0' && ch <= '9') return ch - '0' + 52;
    if (ch == '+' || ch == '-') return 62;
    if (ch == '/' || ch == '_') return 63;
    return -1;
}

// Collects six bits a digit and writes a byte whenever eight are there. For TQ== the digits are 19
// and 16, so acc is 1232 with 12 bits; shifting out the 4 spare bits gives 77, the letter M. White
// space is skipped anywhere, and missing padding is accepted. On false, out may hold the bytes
// decoded so far.
bool base64Decode(const std::string& in, std::string& out) {
    out.clear();
    out.reserve(in.size() / 4 * 3);
    uint32_t acc = 0;
    int bits = 0;
    bool padding = false;
    for (unsigned char ch : in) {
        if (std::isspace(ch)) continue;
        if (ch == '=') {
            padding = true;
            continue;
        }
        int d = base64Digit(ch);
        if (d < 0 || padding) return false;  // stray character, or data after the padding
        // Bits already written drift off the top of acc, which is harmless for an unsigned value:
        // at most 12 low bits still matter.
        acc = (acc << 6) | uint32_t(d);
        bits += 6;
        if (bits >= 8) {
            bits -= 8;
            out.push_back(char((acc >> bits) & 0xff));
        }
    }
    return bits < 6;  // a lone trailing digit carries no whole byte
}

// Unpacks through a fixed buffer, since the full size is not known beforehand. The caller passes
// error empty: a text already in it would be kept in place of the message about damaged data. On
// false, out may hold part of the result.
bool inflateAll(const std::string& in, std::string& out, std::string& error) {
    z_stream s{};
    // 32: detect gzip or zlib headers.
    if (inflateInit2(&s, 32 + MAX_WBITS) != Z_OK) {
        error = "inflate failed to start";
        return false;
    }
    s.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(in.data()));
    s.avail_in = uInt(in.size());
    out.clear();
    char buf[16384];
    int rc = Z_OK;
    while (rc != Z_STREAM_END) {
        s.next_out = reinterpret_cast<Bytef*>(buf);
        s.avail_out = sizeof buf;
        rc = inflate(&s, Z_NO_FLUSH);
        if (rc != Z_OK && rc != Z_STREAM_END) break;
        size_t got = sizeof buf - s.avail_out;
        // Tested before the append, so out never grows past the limit however far a small input
        // expands.
        if (out.size() + got > kMaxParticleImageBytes) {
            rc = Z_MEM_ERROR;
            error = "image too large";
            break;
        }
        out.append(buf, got);
        // No progress and nothing left to read: the stream is truncated.
        if (rc == Z_OK && got == 0 && s.avail_in == 0) {
            rc = Z_DATA_ERROR;
            break;
        }
    }
    // The loop is left only by its condition or by break, so this releases zlib's state on success
    // and on failure alike.
    inflateEnd(&s);
    if (rc != Z_STREAM_END) {
        if (error.empty()) error = "compressed data is damaged";
        return false;
    }
    return true;
}

}  // namespace

// Resets out to the defaults, then applies the keys in file order, so a repeated key ends with its
// last value. The first unusable value stops the reading and leaves out partly filled; use it only
// when the result is true.
bool parseParticleConfig(const char* data, size_t size, ParticleConfig& out, std::string& error) {
    out = ParticleConfig();
    error.clear();
    if (!data || size == 0) {
        error = "empty file";
        return false;
    }
    pugi::xml_document doc;
    pugi::xml_parse_result res = doc.load_buffer(data, size, pugi::parse_default, pugi::encoding_auto);
    if (!res) {
        error = std::string("not XML (") + res.description() + " at byte " + std::to_string(res.offset) + ")";
        return false;
    }
    pugi::xml_node root = doc.document_element();
    // A file may also have dict as its root, without the plist around it.
    pugi::xml_node dict = std::strcmp(root.name(), "plist") == 0 ? root.child("dict") : root;
    if (std::strcmp(dict.name(), "dict") != 0) {
        error = "no <plist><dict>";
        return false;
    }
    bool sawMax = false, sawLife = false;
    // Takes the children in pairs, a key and the element after it. Comments and other nodes that
    // are not elements may stand between them.
    for (pugi::xml_node n = dict.first_child(); n; n = n.next_sibling()) {
        if (n.type() != pugi::node_element) continue;
        if (std::strcmp(n.name(), "key") != 0) {
            error = std::string("<") + n.name() + "> without a <key>";
            return false;
        }
        std::string_view key = trim(n.child_value());
        pugi::xml_node v = n.next_sibling();
        while (v && v.type() != pugi::node_element) v = v.next_sibling();
        // Two keys in a row mean the first has no value; without this test the second key would be
        // taken as that value and the pairs would slip by one.
        if (!v || std::strcmp(v.name(), "key") == 0) {
            error = "key " + std::string(key) + ": no value";
            return false;
        }
        if (!apply(key, Value{v.name(), v.child_value()}, out, sawMax, sawLife, error)) return false;
        // Moves on to the value, so that the loop's own step goes to the next key.
        n = v;
    }
    // The emission rate is worked out from maxParticles and the lifespan, so both must be given.
    if (!sawMax) {
        error = "key maxParticles: missing";
        return false;
    }
    if (!sawLife) {
        error = "key particleLifespan: missing";
        return false;
    }
    return true;
}

// Goes from base64 to bytes, through inflate unless they already are a PNG, and then to pixels.
// Each failure returns false with a message that names the key, and out stays empty.
bool decodeParticleImage(const std::string& base64, Image& out, std::string& error) {
    out = Image();
    std::string raw;
    if (!base64Decode(base64, raw) || raw.empty()) {
        error = "key textureImageData: not base64";
        return false;
    }
    std::string png;
    // The embedded bytes may be a plain PNG or one packed with gzip or zlib; the PNG signature
    // tells which.
    bool bare = hasPngSignature(reinterpret_cast<const uint8_t*>(raw.data()), raw.size());
    if (bare) {
        png = std::move(raw);
    } else if (!inflateAll(raw, png, error)) {
        error = "key textureImageData: " + error;
        return false;
    }
    // Refuse absurd sizes from the header before the decoder allocates for them.
    const auto* p = reinterpret_cast<const uint8_t*>(png.data());
    uint32_t w = 0, h = 0;
    if (!pngHeaderSize(p, png.size(), w, h)) {
        error = "key textureImageData: not a PNG image";
        return false;
    }
    if (w == 0 || h == 0 || w > uint32_t(kMaxParticleImageSide) || h > uint32_t(kMaxParticleImageSide)) {
        error = "key textureImageData: image size out of range";
        return false;
    }
    out = Image::decode(p, png.size());
    if (out.empty()) {
        error = "key textureImageData: PNG cannot be decoded";
        return false;
    }
    return true;
}

}  // namespace pn
