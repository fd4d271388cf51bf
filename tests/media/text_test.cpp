// Text: the font table, the SDL_ttf rasteriser and the Label node.
#include <filesystem>
#include <nlohmann/json.hpp>

#include "app/fonts.h"
#include "engine/label.h"
#include "media_test_support.h"

namespace pn::test {
namespace {

namespace fs = std::filesystem;

TEST(FontTable, MapsTheGamesFontsToOurs) {
    struct Case {
        const char* requested;
        const char* shipped;
    };
    // A folder in front of the name is ignored, and a name without an entry, the empty one
    // included, gets the same font as MyriadPro-Regular.otf.
    const Case cases[] = {
        {"MyriadPro-Regular.otf", "Comfortaa-Bold.ttf"},
        {"Marker_Felt.ttf", "ComicNeue-Bold.otf"},
        {"digital-7 (italic).ttf", "DSEG7Classic-BoldItalic.ttf"},
        {"fonts/Marker_Felt.ttf", "ComicNeue-Bold.otf"},
        {"Unknown-Font.ttf", "Comfortaa-Bold.ttf"},
        {"", "Comfortaa-Bold.ttf"},
        {"marker_felt.ttf", "Comfortaa-Bold.ttf"},  // names are case-sensitive
    };
    for (const auto& c : cases)
        EXPECT_EQ(fontMappingFor(gameFonts(), c.requested).shipped, c.shipped) << c.requested;
}

class FontFiles : public ::testing::Test {
  protected:
    void SetUp() override {
        setLogToStderr(false);
        Files::instance().setAssetDir(assets.str());
    }
    void TearDown() override { setLogToStderr(true); }
    // copy_file throws when the target exists, so a test can ship each name only once.
    void ship(const std::string& name, const std::string& from) { fs::copy_file(from, assets.file(name)); }

    // Built before SetUp changes the asset directory and destroyed after TearDown, which leaves
    // that directory as it is.
    FilesGuard guard;
    ScratchDir assets{"fonts"};
};

TEST_F(FontFiles, PrefersTheShippedCopyThenTheSystemOne) {
    const FontMapping& m = fontMappingFor(gameFonts(), "Marker_Felt.ttf");
    ASSERT_TRUE(fs::exists(m.system)) << "fonts-comic-neue is installed";
    EXPECT_EQ(fontFileFor(gameFonts(), "Marker_Felt.ttf"), m.system) << "no built assets";
    ship(m.shipped, m.system);
    // The same request now gives another file, so the earlier answer must not be remembered across
    // a change in the assets.
    EXPECT_EQ(fontFileFor(gameFonts(), "Marker_Felt.ttf"), assets.file(m.shipped));
}

TEST_F(FontFiles, AnUnknownNameIsUsedWhenTheAssetsHaveIt) {
    const char* dejavu = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
    ASSERT_TRUE(fs::exists(dejavu));
    ship("Extra.ttf", dejavu);
    // Taken before both lookups, since the second one finds nothing in the assets and falls back
    // to the default font's system file.
    int missing = Files::instance().missingCount();
    EXPECT_EQ(fontFileFor(gameFonts(), "Extra.ttf"), assets.file("Extra.ttf"));
    EXPECT_EQ(fontFileFor(gameFonts(), "Missing.ttf"),
              fontMappingFor(gameFonts(), "MyriadPro-Regular.otf").system);
    EXPECT_EQ(Files::instance().missingCount(), missing) << "looking for a font is not a missing asset";
}

class TextRender : public FontFiles {
  protected:
    Image render(const std::string& text, TextStyle s) { return ttf.render(text, s); }
    static TextStyle style(float size = 40) {
        TextStyle s;
        s.font = "MyriadPro-Regular.otf";
        s.size = size;
        return s;
    }
    // Each test gets a new instance, so the count of open fonts starts afresh. It is built before
    // SetUp sets the asset directory, so font files have to be looked up at render time.
    SdlText ttf{gameFonts()};
};

TEST_F(TextRender, PixelsCarryTheTextColourWithStraightAlpha) {
    TextStyle s = style();
    s.color = Color4B(10, 200, 30, 255);
    Image img = render("Hello", s);
    ASSERT_FALSE(img.empty());
    int opaque = 0;
    for (int y = 0; y < img.height; ++y)
        for (int x = 0; x < img.width; ++x) {
            // Colour is compared with the alpha set aside. Premultiplied data would fail here: an
            // edge pixel of alpha 128 would read about 5, 100, 15 instead of 10, 200, 30.
            Color4B c = img.pixel(x, y);
            if (c.a == 0) continue;
            ++opaque;
            // Edges are fainter, never darker.
            EXPECT_TRUE(colorNear(Color4B(c.r, c.g, c.b, 255), Color4B(10, 200, 30, 255), 1))
                << x << ", " << y;
        }
    // Without this, an image with no visible pixel would pass the loop.
    EXPECT_GT(opaque, 100);
}

TEST_F(TextRender, OutlineSurroundsTheText) {
    TextStyle s = style();
    s.color = Color4B(255, 0, 0, 255);
    Image plain = render("Ho", s);
    s.outline = 3;
    s.outlineColor = Color4B(0, 0, 255, 255);
    Image outlined = render("Ho", s);
    ASSERT_FALSE(plain.empty());
    // The outline adds its width on both sides, 2 * 3 = 6 pixels in each direction.
    EXPECT_EQ(outlined.width, plain.width + 6);
    EXPECT_EQ(outlined.height, plain.height + 6);
    int red = 0, blue = 0;
    for (int y = 0; y < outlined.height; ++y)
        for (int x = 0; x < outlined.width; ++x) {
            Color4B c = outlined.pixel(x, y);
            // Skips soft edges, where text, outline and background blend and neither colour is
            // pure.
            if (c.a < 250) continue;
            red += c.r > 240 && c.b < 15;
            blue += c.b > 240 && c.r < 15;
        }
    EXPECT_GT(red, 100);
    EXPECT_GT(blue, 100);
    // Where the plain text is solid, the outlined one shows the text colour (shifted by the width).
    for (int y = 0; y < plain.height; ++y)
        for (int x = 0; x < plain.width; ++x)
            if (plain.pixel(x, y).a == 255) {
                // The outline's left and top margins move the text, so plain pixel (0, 0) is found
                // at (3, 3).
                Color4B c = outlined.pixel(x + 3, y + 3);
                ASSERT_TRUE(colorNear(c, Color4B(255, 0, 0, 255), 2)) << x << ", " << y;
            }
}

TEST_F(TextRender, SizesFollowTheStyleAndTheText) {
    Image small = render("Ab", style(20)), big = render("Ab", style(60));
    // The size triples, but asking only for more than double leaves room for rounding in the glyph
    // metrics.
    EXPECT_GT(big.width, small.width * 2);
    EXPECT_GT(big.height, small.height * 2);
    Image one = render("Ab", style()), two = render("Ab\nAb", style());
    EXPECT_GT(two.height, one.height * 3 / 2) << "a second line";
    EXPECT_EQ(two.width, one.width);
    EXPECT_TRUE(render("", style()).empty());

    ship("Regular.ttf", "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf");
    TextStyle regular = style();
    regular.font = "Regular.ttf";
    // Both styles name the same font file, so the bold flag alone has to widen the text.
    TextStyle bold = regular;
    bold.bold = true;
    EXPECT_GT(render("Bold words", bold).width, render("Bold words", regular).width);
}

TEST_F(TextRender, FontsAreOpenedOncePerFileAndSize) {
    render("a", style(30));
    render("b", style(30));
    EXPECT_EQ(ttf.openFonts(), 1u);
    // A new size of the same file is a second font, and another file at size 30 is the third; the
    // text itself plays no part.
    render("c", style(31));
    TextStyle other = style(30);
    other.font = "digital-7 (italic).ttf";
    render("12", other);
    EXPECT_EQ(ttf.openFonts(), 3u);
}

// Counts the rasteriser's work and returns a box of 10 x 20 points per character.
class CountingText : public TextRasterizer {
  public:
    Image render(const std::string& text, const TextStyle& style) override {
        ++calls;
        last = style;
        // Outline on both sides, as in the real rasteriser: "00" with outline 5 gives 20 + 10 by
        // 20 + 10, so 30 x 30.
        int grow = 2 * style.outline;
        return solidImage(10 * int(text.size()) + grow, 20 + grow, style.color);
    }
    int calls = 0;
    TextStyle last;
};

class LabelTest : public ::testing::Test {
  protected:
    void SetUp() override {
        Director::getInstance()->reset();
        setTextRasterizer(&text);
    }
    void TearDown() override {
        // The rasteriser is set globally but points at a fixture member, so it has to be cleared
        // before the fixture is destroyed.
        setTextRasterizer(nullptr);
        Director::getInstance()->reset();
    }
    CountingText text;
};

TEST_F(LabelTest, SizeIsTheRenderedText) {
    Label* l = Label::createWithTTF("0000", "digital-7 (italic).ttf", 45);
    EXPECT_EQ(l->getContentSize(), Size(40, 20));
    EXPECT_EQ(l->getAnchorPoint(), Vec2(0.5f, 0.5f));
    EXPECT_EQ(text.last.font, "digital-7 (italic).ttf");
    EXPECT_EQ(text.last.size, 45);
    l->setString("00");
    EXPECT_EQ(l->getContentSize(), Size(20, 20)) << "known at once";
    EXPECT_EQ(l->getString(), "00");
    l->enableOutline(Color4B(0, 0, 0, 255), 5);
    EXPECT_EQ(l->getContentSize(), Size(30, 30));
    EXPECT_EQ(text.last.outline, 5);
    l->setString("");
    EXPECT_EQ(l->getContentSize(), Size(0, 0));
    EXPECT_EQ(l->getTexture(), nullptr);
}

TEST_F(LabelTest, RasterisesOnlyWhenSomethingChanged) {
    Label* l = Label::createWithTTF(TTFConfig("Marker_Felt.ttf", 50, 5, true), "Loading Ad...");
    EXPECT_EQ(text.calls, 1);
    EXPECT_TRUE(text.last.bold);
    EXPECT_EQ(text.last.outline, 5);
    // Setting the values it already has must not cost a render, so the count stays at the one made
    // on creation.
    l->setString("Loading Ad...");
    l->enableBold();
    l->enableOutline(Color4B(0, 0, 0, 255), 5);
    EXPECT_EQ(text.calls, 1) << "nothing changed";
    TexturePtr before = l->getTexture();
    l->setTextColor(Color4B(255, 255, 51, 255));
    EXPECT_EQ(text.calls, 1) << "a colour waits for the next draw";
    // Asking for the texture carries out the pending colour change, which takes the count from 1
    // to 2.
    EXPECT_NE(l->getTexture(), before);
    EXPECT_EQ(text.calls, 2);
    EXPECT_EQ(text.last.color, Color4B(255, 255, 51, 255));
    l->enableOutline(Color4B(255, 255, 255, 255));
    EXPECT_EQ(text.last.outline, 5) << "no width keeps the width";
    EXPECT_EQ(text.last.outlineColor, Color4B(255, 255, 255, 255));
}

TEST_F(LabelTest, WithoutARasteriserItIsEmptyUntilOneComes) {
    setTextRasterizer(nullptr);
    Label* l = Label::createWithTTF("Score :", "MyriadPro-Regular.otf", 80);
    EXPECT_EQ(l->getContentSize(), Size(0, 0));
    EXPECT_EQ(l->getTexture(), nullptr);
    setTextRasterizer(&text);
    // The label created without a rasteriser keeps its string and renders it on this request; 7
    // characters then give a width of 70.
    EXPECT_NE(l->getTexture(), nullptr);
    EXPECT_EQ(l->getContentSize(), Size(70, 20));
}

TEST_F(LabelTest, DumpShowsTheText) {
    Label* l = Label::createWithTTF("/  6", "MyriadPro-Regular.otf", 80);
    nlohmann::json j;
    // The text goes into the object passed in, with both spaces kept.
    l->dumpExtra(j);
    EXPECT_EQ(j["text"], "/  6");
    EXPECT_STREQ(l->typeName(), "Label");
}

}  // namespace
}  // namespace pn::test
