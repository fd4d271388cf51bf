// Particle description files written by the tests, and the embedded-image encoding.
#pragma once

#include <zlib.h>

#include <string>
#include <utility>
#include <vector>

#include "../widgets/widget_test_support.h"
#include "engine/particles.h"

namespace pn::test {

// Builds plist text key by key. Keys keep the order in which they were first set and appear once
// each, and the setters return *this, so a test can take stillEmitter() and override a value in
// the same expression. Keys and values go into the XML unescaped, so an & or < in them becomes
// markup.
class Plist {
  public:
    Plist& real(const std::string& key, double v) { return raw(key, "<real>" + number(v) + "</real>"); }
    Plist& integer(const std::string& key, int v) {
        return raw(key, "<integer>" + std::to_string(v) + "</integer>");
    }
    Plist& str(const std::string& key, const std::string& v) {
        return raw(key, "<string>" + v + "</string>");
    }
    // Sets a key to a value element given as XML (replacing an earlier value of the key).
    Plist& raw(const std::string& key, const std::string& valueXml) {
        for (auto& kv : items_)
            if (kv.first == key) {
                kv.second = valueXml;
                return *this;
            }
        items_.emplace_back(key, valueXml);
        return *this;
    }
    Plist& remove(const std::string& key) {
        // Removing a key that was not set changes nothing.
        std::erase_if(items_, [&](const auto& kv) { return kv.first == key; });
        return *this;
    }
    std::string xml() const {
        std::string s =
            "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
            "<!DOCTYPE plist PUBLIC \"-//Apple//DTD PLIST 1.0//EN\" "
            "\"http://www.apple.com/DTDs/PropertyList-1.0.dtd\">\n"
            "<plist version=\"1.0\">\n<dict>\n";
        for (auto& [k, v] : items_) s += "    <key>" + k + "</key>\n    " + v + "\n";
        return s + "</dict>\n</plist>\n";
    }

  private:
    static std::string number(double v) {
        char buf[64];
        // Nine significant digits bring a float back unchanged after the trip through text, and
        // large values stay short: 1e35 becomes 1e+35.
        std::snprintf(buf, sizeof buf, "%.9g", v);
        return buf;
    }
    std::vector<std::pair<std::string, std::string>> items_;
};

// A still emitter: 100 particles of 2 s (50 a second), forever, size 10, white, no motion.
inline Plist stillEmitter() {
    Plist p;
    p.real("duration", -1)
        .integer("maxParticles", 100)
        .real("particleLifespan", 2)
        .integer("emitterType", 0)
        .real("startParticleSize", 10)
        .real("finishParticleSize", -1)
        .real("startColorRed", 1)
        .real("startColorGreen", 1)
        .real("startColorBlue", 1)
        .real("startColorAlpha", 1)
        .real("finishColorRed", 1)
        .real("finishColorGreen", 1)
        .real("finishColorBlue", 1)
        .real("finishColorAlpha", 1)
        .integer("blendFuncSource", 770)
        .integer("blendFuncDestination", 771)
        .str("textureFileName", "spark.png");
    return p;
}

inline std::string gzip(const std::string& in) {
    z_stream s{};
    // Adding 16 to the window bits asks zlib for a gzip wrapper. The buffer is sized from
    // deflateBound, so one deflate call with Z_FINISH can write the whole stream, and the resize
    // cuts off the unused tail.
    deflateInit2(&s, 9, Z_DEFLATED, 16 + MAX_WBITS, 8, Z_DEFAULT_STRATEGY);
    std::string out(deflateBound(&s, uLong(in.size())) + 32, '\0');
    s.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(in.data()));
    s.avail_in = uInt(in.size());
    s.next_out = reinterpret_cast<Bytef*>(out.data());
    s.avail_out = uInt(out.size());
    deflate(&s, Z_FINISH);
    out.resize(s.total_out);
    deflateEnd(&s);
    return out;
}

inline std::string base64(const std::string& in) {
    static const char* digits = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string out;
    size_t i = 0;
    for (; i + 2 < in.size(); i += 3) {
        // Three bytes make 24 bits, read off as four digits of 6 bits. The uint8_t casts matter
        // where char is signed: a byte of 0x80 or more would otherwise spread its sign over the
        // others.
        uint32_t v = uint8_t(in[i]) << 16 | uint8_t(in[i + 1]) << 8 | uint8_t(in[i + 2]);
        for (int k = 18; k >= 0; k -= 6) out += digits[(v >> k) & 63];
    }
    // One or two bytes are left over when the length is not a multiple of three, and = pads the
    // group to four: "M" gives TQ== and "Ma" gives TWE=. Empty input takes neither branch.
    if (i + 1 == in.size()) {
        uint32_t v = uint8_t(in[i]) << 16;
        out += std::string{digits[v >> 18], digits[(v >> 12) & 63], '=', '='};
    } else if (i + 2 == in.size()) {
        uint32_t v = uint8_t(in[i]) << 16 | uint8_t(in[i + 1]) << 8;
        out += std::string{digits[v >> 18], digits[(v >> 12) & 63], digits[(v >> 6) & 63], '='};
    }
    return out;
}

// PNG bytes of a solid image.
inline std::string pngBytes(int w, int h, Color4B c, const std::string& scratchPath) {
    // Goes through a file at scratchPath, which stays behind; a caller that minds must delete it.
    solidImage(w, h, c).savePng(scratchPath);
    return readBytes(scratchPath);
}

}  // namespace pn::test
