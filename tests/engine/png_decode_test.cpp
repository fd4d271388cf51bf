// The picture decoder: every PNG colour type to straight RGBA, and everything else refused with a
// reason and no picture (among them the three files that broke the old decoder); the texture
// cache turns a refusal into one log line and a placeholder of the picture's recorded size.
#include <gtest/gtest.h>
#include <zlib.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "engine/files.h"
#include "engine/log.h"
#include "engine/picture_sizes.h"
#include "engine/png_decode.h"
#include "engine/texture.h"
#include "tests/driver_harness.h"
#include "tests/engine/engine_test_support.h"

namespace pn::test {
namespace {

using Bytes = std::string;

// PNG stores its numbers with the highest byte first: 300 becomes 0, 0, 1, 44.
Bytes be32(uint32_t v) {
    return {char(v >> 24), char(v >> 16), char(v >> 8), char(v)};
}

// The length field counts the data alone, while the checksum covers the type and the data. An
// empty chunk such as IEND therefore has length 0 but still a checksum over its four type letters.
Bytes chunk(const char* type, const Bytes& data) {
    Bytes body = Bytes(type, 4) + data;
    uLong crc = crc32(0, reinterpret_cast<const Bytef*>(body.data()), uInt(body.size()));
    return be32(uint32_t(data.size())) + body + be32(uint32_t(crc));
}

Bytes deflate(const Bytes& raw) {
    // n goes in as the capacity, the worst case for this input, and compress() changes it to the
    // bytes written. Without the resize below, the chunk would carry trailing zeros.
    uLongf n = compressBound(uLong(raw.size()));
    Bytes out(n, '\0');
    compress(reinterpret_cast<Bytef*>(out.data()), &n, reinterpret_cast<const Bytef*>(raw.data()),
             uLong(raw.size()));
    out.resize(n);
    return out;
}

// None of the eight bytes is zero, so building the string from a plain literal loses nothing.
const Bytes kSignature = "\x89PNG\r\n\x1a\n";

// A PNG of the given header, extra chunks before the image data, and filtered scanlines.
Bytes png(uint32_t w, uint32_t h, int depth, int colour, const Bytes& scanlines, const Bytes& extra = "",
          int interlace = 0) {
    // The header is 13 bytes: width, height, then depth, colour type, compression, filter and
    // interlace method. Later tests rely on this length for their offsets.
    Bytes ihdr = be32(w) + be32(h) + Bytes{char(depth), char(colour), 0, 0, char(interlace)};
    return kSignature + chunk("IHDR", ihdr) + extra + chunk("IDAT", deflate(scanlines)) + chunk("IEND", "");
}

Bytes bytes(std::initializer_list<int> v) {
    Bytes b;
    for (int x : v) b += char(x);
    return b;
}

Image decode(const Bytes& b, std::string* why = nullptr) {
    return Image::decode(reinterpret_cast<const uint8_t*>(b.data()), b.size(), why);
}

std::string fixture(const std::string& name) {
    // Binary mode keeps the bytes as they are. A file that cannot be opened gives an empty string
    // and no error here.
    std::ifstream in(std::string(PN_TEST_DATA) + "/pictures/" + name, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

struct Pixel {
    int x, y;
    Color4B rgba;
};

TEST(PngDecode, EveryColourTypeBecomesStraightRgba) {
    struct Case {
        const char* name;
        Bytes file;
        int w, h;
        // Only the listed pixels are compared; y counts down from the top row.
        std::vector<Pixel> pixels;
    };
    // Each scanline starts with its filter byte. In the "sub" row the first pixel has no left
    // neighbour, so 5, 6, 7 come out unchanged. The palette row picks entry 1 (1, 2, 3 with alpha
    // 0) and then entry 0 (9, 8, 7 with alpha 255). Of 16-bit samples the high byte remains:
    // 0x1234 gives 0x12. In 1-bit grey, 0xaa is 10101010, so pixel 0 is white and pixel 1 black,
    // while pixel 8 is the top bit of the second byte.
    const Case cases[] = {
        {"rgba",
         png(2, 1, 8, 6, bytes({0, 255, 0, 0, 255, 1, 2, 3, 128})),
         2,
         1,
         {{0, 0, {255, 0, 0, 255}}, {1, 0, {1, 2, 3, 128}}}},
        {"rgb, second row filtered (sub)",
         png(1, 2, 8, 2, bytes({0, 10, 20, 30, 1, 5, 6, 7})),
         1,
         2,
         {{0, 0, {10, 20, 30, 255}}, {0, 1, {5, 6, 7, 255}}}},
        {"grey",
         png(3, 1, 8, 0, bytes({0, 0, 128, 255})),
         3,
         1,
         {{0, 0, {0, 0, 0, 255}}, {1, 0, {128, 128, 128, 255}}, {2, 0, {255, 255, 255, 255}}}},
        {"grey and alpha", png(1, 1, 8, 4, bytes({0, 200, 50})), 1, 1, {{0, 0, {200, 200, 200, 50}}}},
        {"palette with transparency",
         png(2, 1, 8, 3, bytes({0, 1, 0}),
             chunk("PLTE", bytes({9, 8, 7, 1, 2, 3})) + chunk("tRNS", bytes({255, 0}))),
         2,
         1,
         {{0, 0, {1, 2, 3, 0}}, {1, 0, {9, 8, 7, 255}}}},
        {"16-bit rgb keeps its values",
         png(1, 1, 16, 2, bytes({0, 0x12, 0x34, 0x80, 0x00, 0xff, 0xff})),
         1,
         1,
         {{0, 0, {0x12, 0x80, 0xff, 255}}}},
        {"text and a profile are skipped",
         png(1, 1, 8, 0, bytes({0, 77}),
             chunk("tEXt", "Title\0pebble") + chunk("zTXt", "Big\0\0" + deflate(std::string(100000, 'x'))) +
                 chunk("iCCP", "p\0\0" + deflate("not a profile"))),
         1,
         1,
         {{0, 0, {77, 77, 77, 255}}}},
        {"1-bit grey",
         png(9, 1, 1, 0, bytes({0, 0xaa, 0x80})),
         9,
         1,
         {{0, 0, {255, 255, 255, 255}}, {1, 0, {0, 0, 0, 255}}, {8, 0, {255, 255, 255, 255}}}},
        // Adam7 passes of a 3 x 3 grey picture, each scanline with its filter byte.
        {"interlaced",
         png(3, 3, 8, 0, bytes({0, 1, 0, 2, 0, 3, 4, 0, 5, 0, 6, 0, 7, 8, 9}), "", 1),
         3,
         3,
         {{0, 0, {1, 1, 1, 255}},
          {2, 0, {2, 2, 2, 255}},
          {1, 0, {5, 5, 5, 255}},
          {1, 1, {8, 8, 8, 255}},
          {2, 2, {4, 4, 4, 255}}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::string why;
        Image img = decode(c.file, &why);
        // The size checks are assertions, so a refused picture ends the test here and the pixel
        // reads below stay inside the buffer.
        ASSERT_EQ(img.width, c.w) << why;
        ASSERT_EQ(img.height, c.h);
        ASSERT_EQ(img.rgba.size(), size_t(c.w * c.h * 4));
        for (const auto& p : c.pixels) {
            Color4B got = img.pixel(p.x, p.y);
            // Widened to int so that a mismatch prints as numbers and not as characters.
            EXPECT_EQ((std::vector<int>{got.r, got.g, got.b, got.a}),
                      (std::vector<int>{p.rgba.r, p.rgba.g, p.rgba.b, p.rgba.a}))
                << "pixel " << p.x << "," << p.y;
        }
    }
}

TEST(PngDecode, EverythingElseIsRefusedWithAReason) {
    const Bytes good = png(2, 1, 8, 6, bytes({0, 1, 2, 3, 4, 5, 6, 7, 8}));
    Bytes badCrc = good;
    // The checksum starts at offset 29: 8 bytes of signature, 4 of length, 4 of type and 13 of
    // header data.
    badCrc[29] ^= 1;  // inside the header chunk's checksum
    struct Case {
        const char* name;
        Bytes file;
        // Searching for "" matches at position 0, so such a case only demands that some reason was
        // given.
        const char* why;  // part of the reason, or "" for libpng's own words
    };
    // Offsets and limits behind the cases: good.substr(8, 25) is the complete header chunk, 4 + 4
    // + 13 + 4 bytes. 5000 x 5000 stays under 8192 on each side but makes 25 million pixels. The
    // "too large" pictures carry no scanlines, so their size has to be judged before the pixels
    // are decoded. 4096 x 4096 is refused for its data and not its size.
    const Case cases[] = {
        // The files that broke the old decoder: a JPEG named .png that overflowed its Huffman
        // table, a PNG with an empty first image chunk (memcpy to a null pointer), and a PNG
        // whose image chunk claims 2 GiB (as large an allocation).
        {"JPEG saved as .png (28 bytes)", fixture("jpeg_huffman_28.png"), "not a PNG"},
        {"empty first image chunk (67 bytes)", fixture("png_empty_idat_67.png"), ""},
        {"image chunk claiming 2 GiB (663 bytes)", fixture("png_huge_chunk_663.png"), "runs past the end"},
        {"text chunk claiming 2 GiB",
         kSignature + chunk("IHDR", be32(16000) + be32(16000) + bytes({8, 6, 0, 0, 0})) + be32(0x7e000000) +
             "iTXtT",
         "runs past the end"},
        {"nothing", "", "not a PNG"},
        {"signature only", kSignature, ""},
        {"GIF", "GIF89a\x01\x00\x01\x00\x00\x00\x00;", "not a PNG"},
        {"signature with one byte wrong", "\x89PNG\r\n\x1a\r" + good.substr(8), "not a PNG"},
        {"cut in the middle", good.substr(0, good.size() / 2), ""},
        {"header checksum wrong", badCrc, ""},
        {"no image data", kSignature + good.substr(8, 25) + chunk("IEND", ""), ""},
        {"zero width", png(0, 1, 8, 6, bytes({0})), ""},
        {"wider than 8192", png(8193, 1, 8, 0, ""), "too large"},
        {"more than 16 million pixels", png(5000, 5000, 8, 0, ""), "too large"},
        {"a few bytes claiming 4096 x 4096", png(4096, 4096, 8, 6, bytes({0, 1, 2, 3})), "too little data"},
        {"image data too short for its size", png(4, 4, 8, 6, bytes({0, 1, 2})), ""},
        {"garbage after the signature", kSignature + Bytes(40, '\x7f'), ""},
    };
    // Guards the fixtures: a missing file reads as empty and would also be refused, for a reason
    // that has nothing to do with the intended damage.
    ASSERT_EQ(cases[0].file.size(), 28u);
    ASSERT_EQ(cases[1].file.size(), 67u);
    ASSERT_EQ(cases[2].file.size(), 663u);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::string why;
        Image img = decode(c.file, &why);
        EXPECT_TRUE(img.empty());
        // A refusal must not hand back pixels that were decoded before the fault was met.
        EXPECT_TRUE(img.rgba.empty());
        EXPECT_FALSE(why.empty());
        EXPECT_NE(why.find(c.why), std::string::npos) << why;
    }
    // Shows that the cases cut from or altered in this file fail because of the damage and not
    // because of the builder.
    EXPECT_EQ(decode(good).width, 2) << "the unbroken original decodes";
}

TEST(PictureSizes, ManifestLinesAndWhatIsSkipped) {
    // Kept are the plain line, the one with a carriage return, and the last one, which has no
    // newline and sits on the limit of 8192. Skipped are lines with no tabs, no name, a zero,
    // negative or oversized side, or text after the number.
    auto sizes = parsePictureSizes(
        "BackBtn.png\t120\t96\n"
        "name with spaces (1).png\t10\t20\r\n"
        "no tabs at all\n"
        "\t5\t5\n"
        "zero.png\t0\t5\n"
        "huge.png\t9000\t5\n"
        "text.png\t12\t12px\n"
        "minus.png\t-3\t4\n"
        "edge.png\t1\t8192");
    // Counted before the lookups below, since operator[] would insert an entry for any name that
    // is missing.
    EXPECT_EQ(sizes.size(), 3u);
    EXPECT_EQ(sizes["BackBtn.png"], std::make_pair(120, 96));
    EXPECT_EQ(sizes["name with spaces (1).png"], std::make_pair(10, 20));
    EXPECT_EQ(sizes["edge.png"], std::make_pair(1, 8192));
}

class PicturePlaceholder : public ::testing::Test {
  protected:
    void SetUp() override {
        // Files and TextureCache are shared by the whole process, so the old directory is
        // remembered and put back in TearDown().
        previousAssets = Files::instance().assetDir();
        Files::instance().setAssetDir(dir.path());
        // Textures cached by an earlier test would otherwise be served in place of the files in
        // this directory.
        TextureCache::instance().clear();
    }
    void TearDown() override {
        TextureCache::instance().clear();
        Files::instance().setAssetDir(previousAssets);
    }
    void write(const std::string& name, const std::string& bytes) {
        // The stream is a temporary, so the file is flushed and closed by the end of this
        // statement and can be read at once.
        std::ofstream(dir.file(name), std::ios::binary) << bytes;
    }
    driver::TempDir dir;
    std::string previousAssets;
    LogCapture capture;
    // A reference into capture, which must stay declared above it so that it is constructed first.
    std::vector<std::string>& logs = capture.lines;
};

TEST_F(PicturePlaceholder, TakesTheRecordedSizeAndLogsOneLine) {
    // Unknown_pic.png is left out of the manifest on purpose, to reach the 64 x 64 fallback while
    // a manifest exists.
    write(kPictureSizesFile, "Gone_pic.png\t380\t440\nBroken_pic.png\t100\t50\n");
    write("Broken_pic.png", fixture("jpeg_huffman_28.png"));
    write("Good_pic.png", png(3, 2, 8, 0, bytes({0, 1, 2, 3, 0, 4, 5, 6})));
    struct Case {
        const char* file;
        int w, h;
        bool placeholder;
        const char* log;
    };
    const Case cases[] = {
        {"Gone_pic.png", 380, 440, true, "missing asset: Gone_pic.png"},
        {"Broken_pic.png", 100, 50, true, "image Broken_pic.png cannot be decoded: not a PNG file"},
        {"Unknown_pic.png", 64, 64, true, "missing asset: Unknown_pic.png"},
        {"Good_pic.png", 3, 2, false, nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        logs.clear();
        TexturePtr t = TextureCache::instance().get(c.file);
        EXPECT_EQ(t->width(), c.w);
        EXPECT_EQ(t->height(), c.h);
        EXPECT_EQ(t->isPlaceholder(), c.placeholder);
        if (c.log) {
            // Asserted before logs[0] is read, which would be out of range if nothing had been
            // logged.
            ASSERT_EQ(logs.size(), 1u);
            EXPECT_EQ(logs[0], c.log);
            EXPECT_EQ(t->image().pixel(c.w / 2, c.h / 2).r, 255) << "magenta inside";
            EXPECT_EQ(t->image().pixel(0, 0).r, 128) << "a darker border";
        } else {
            EXPECT_TRUE(logs.empty());
        }
        // The second request must add no line, so the placeholder itself is remembered and the
        // file is not tried again.
        TextureCache::instance().get(c.file);
        EXPECT_EQ(logs.size(), c.log ? 1u : 0u) << "once per picture";
    }
}

TEST_F(PicturePlaceholder, WithoutAManifestA64By64Box) {
    // The directory is still empty here. The 380 x 440 recorded for this name in the test above
    // must not carry over.
    TexturePtr t = TextureCache::instance().get("Gone_pic.png");
    EXPECT_TRUE(t->isPlaceholder());
    EXPECT_EQ(t->size(), Size(64, 64));
}

}  // namespace
}  // namespace pn::test
