// baby-preview: draws posed skeletons with the engine's skeleton runtime and a small software
// rasteriser, so the baby can be looked at without the game.
//
//   baby-preview ASSET_DIR OUT.png [--scale S] [--columns N] POSE...
//   baby-preview ASSET_DIR OUT.png --scene X,Y,S [--mark X,Y]... POSE
//
// A POSE is ANIMATION[@SECONDS][:CHANGES], CHANGES a comma list applied after the animation is
// set: "slot=attachment" shows, "slot=" hides, "slot%0.5" sets the slot's alpha, and the words
// "standard", "bare" and "clap" apply the game's outfits. --scene draws one pose on a 640 x 1136
// design screen with the skeleton's origin at (X, Y) and scale S, and --mark crosses design
// points there (y up), to check the art against the places a scene aims at. Example:
//   baby-preview build/assets shot.png idle_cry@0.4:bare,diaper_2=diaper_2 idle_Happy@1:standard
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "engine/files.h"
#include "engine/log.h"
#include "engine/skeleton/skeleton.h"
#include "engine/texture.h"

namespace {

// Pixels are stored row by row with the top row first, so the channels of (x, y) start at (y * w +
// x) * 3. There is no alpha: the background is opaque and everything is blended straight onto it.
struct Canvas {
    int w, h;
    std::vector<float> px;  // RGB, straight
    Canvas(int w_, int h_, pn::Color4F bg) : w(w_), h(h_), px(size_t(w_) * h_ * 3) {
        for (size_t i = 0; i < size_t(w) * h; ++i)
            px[i * 3] = bg.r, px[i * 3 + 1] = bg.g, px[i * 3 + 2] = bg.b;
    }
};

// Bilinear lookup that returns straight (not premultiplied) colour. Neighbours outside the image
// are clamped to its edge, and an empty image gives opaque magenta so that missing art stands out.
pn::Color4F sample(const pn::Image& img, float u, float v) {
    if (img.empty()) return {1, 0, 1, 1};
    // Texel centres lie at half coordinates, hence the 0.5. In an image 4 wide, u = 0.375 gives x
    // = 1.0, which is texel 1 with no blending.
    float x = u * img.width - 0.5f, y = v * img.height - 0.5f;
    int x0 = int(std::floor(x)), y0 = int(std::floor(y));
    float fx = x - x0, fy = y - y0;
    float acc[4] = {0, 0, 0, 0};
    for (int dy = 0; dy < 2; ++dy)
        for (int dx = 0; dx < 2; ++dx) {
            int sx = std::clamp(x0 + dx, 0, img.width - 1), sy = std::clamp(y0 + dy, 0, img.height - 1);
            float wgt = (dx ? fx : 1 - fx) * (dy ? fy : 1 - fy);
            const uint8_t* p = &img.rgba[(size_t(sy) * img.width + sx) * 4];
            float a = p[3] / 255.0f;
            // Colour is weighted by alpha so that the hidden colour of transparent texels does not
            // bleed into edges. Halfway between opaque white and transparent black the sums are
            // 0.5 with alpha 0.5, and the division below gives back white at half alpha.
            acc[0] += p[0] / 255.0f * a * wgt;
            acc[1] += p[1] / 255.0f * a * wgt;
            acc[2] += p[2] / 255.0f * a * wgt;
            acc[3] += a * wgt;
        }
    // Fully transparent neighbourhoods must leave here, as the division below would be by zero.
    if (acc[3] <= 0) return {0, 0, 0, 0};
    return {acc[0] / acc[3], acc[1] / acc[3], acc[2] / acc[3], acc[3]};
}

// Fills one triangle by testing each pixel centre in its bounding box. (ox, oy) is the canvas
// position of the skeleton's origin. Skeleton y points up and canvas y down, so y is subtracted.
void drawTriangle(Canvas& c, const pn::Vertex* v, const pn::Image& img, bool additive, float ox, float oy,
                  float scale) {
    float x[3], y[3];
    for (int i = 0; i < 3; ++i) x[i] = ox + v[i].pos.x * scale, y[i] = oy - v[i].pos.y * scale;
    // Twice the signed area. Its sign follows the winding, and dividing by it makes the weights of
    // inside points positive for either winding, so no triangles are culled.
    float area = (x[1] - x[0]) * (y[2] - y[0]) - (x[2] - x[0]) * (y[1] - y[0]);
    if (std::fabs(area) < 1e-6f) return;
    // The box is cut to the canvas, which keeps the writes below inside px. A triangle wholly
    // outside gets an empty range.
    int minX = std::max(0, int(std::floor(std::min({x[0], x[1], x[2]}))));
    int maxX = std::min(c.w - 1, int(std::ceil(std::max({x[0], x[1], x[2]}))));
    int minY = std::max(0, int(std::floor(std::min({y[0], y[1], y[2]}))));
    int maxY = std::min(c.h - 1, int(std::ceil(std::max({y[0], y[1], y[2]}))));
    for (int py = minY; py <= maxY; ++py)
        for (int pxl = minX; pxl <= maxX; ++pxl) {
            float qx = pxl + 0.5f, qy = py + 0.5f;
            float w0 = ((x[1] - qx) * (y[2] - qy) - (x[2] - qx) * (y[1] - qy)) / area;
            float w1 = ((x[2] - qx) * (y[0] - qy) - (x[0] - qx) * (y[2] - qy)) / area;
            float w2 = 1 - w0 - w1;
            if (w0 < 0 || w1 < 0 || w2 < 0) continue;
            float u = w0 * v[0].uv.x + w1 * v[1].uv.x + w2 * v[2].uv.x;
            float vv = w0 * v[0].uv.y + w1 * v[1].uv.y + w2 * v[2].uv.y;
            pn::Color4F t = sample(img, u, vv);
            // The tint is flat: the first vertex's colour serves the whole triangle, while uv is
            // interpolated.
            pn::Color4F k = pn::toColor4F(v[0].color);
            float a = t.a * k.a;
            if (a <= 0) continue;
            float* d = &c.px[(size_t(py) * c.w + pxl) * 3];
            float s[3] = {t.r * k.r, t.g * k.g, t.b * k.b};
            // With d = 0.8, s = 0.5 and a = 0.6, additive gives 1.1, capped to 1, and normal
            // blending gives 0.32 + 0.3 = 0.62.
            for (int i = 0; i < 3; ++i)
                d[i] = additive ? std::min(1.0f, d[i] + s[i] * a) : d[i] * (1 - a) + s[i] * a;
        }
}

// Items are applied from left to right, so later ones override earlier ones:
// "bare,diaper_2=diaper_2" clears the outfit first and then shows one slot. Empty items are
// skipped, and unreadable ones are reported without stopping the rest.
void applyChanges(pn::skel::Skeleton& sk, const std::string& changes) {
    auto set = [&](const char* slot, const char* att) { sk.setAttachment(slot, att); };
    size_t pos = 0;
    while (pos <= changes.size()) {
        size_t comma = changes.find(',', pos);
        std::string item = changes.substr(pos, comma == std::string::npos ? std::string::npos : comma - pos);
        if (item == "standard") {
            set("diaper_2", "0"), set("diaper_3", ""), set("diaper_4", ""), set("diaper_5", "diaper_5"),
                set("oil", "");
        } else if (item == "clap") {
            set("oil", ""), set("diaper_2", ""), set("diaper_3", ""), set("diaper_4", ""),
                set("diaper_5", "diaper_5");
        } else if (item == "bare") {
            set("diaper_2", ""), set("diaper_3", ""), set("diaper_4", ""), set("diaper_5", ""),
                set("oil", "");
        } else if (size_t eq = item.find('='); eq != std::string::npos) {
            // '=' is looked for before '%', so an item holding both is taken as an attachment
            // change.
            sk.setAttachment(item.substr(0, eq), item.substr(eq + 1));
        } else if (size_t pc = item.find('%'); pc != std::string::npos) {
            if (pn::skel::Slot* s = sk.findSlot(item.substr(0, pc)))
                s->setAlpha(std::strtof(item.c_str() + pc + 1, nullptr));
        } else if (!item.empty()) {
            std::fprintf(stderr, "baby-preview: cannot read \"%s\"\n", item.c_str());
        }
        if (comma == std::string::npos) break;
        pos = comma + 1;
    }
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 4) {
        std::fprintf(stderr, "usage: baby-preview ASSET_DIR OUT.png [--scale S] [--columns N] POSE...\n");
        return 2;
    }
    // Must come before the skeleton is loaded, since loadFiles is given bare file names.
    pn::Files::instance().setAssetDir(argv[1]);
    std::string out = argv[2];
    float scale = 0.35f;
    int columns = 4;
    // Becomes true only when all three numbers of --scene are read. The third goes into the same
    // scale that --scale sets, so the later option wins.
    bool scene = false;
    float sceneX = 0, sceneY = 0;
    std::vector<pn::Vec2> marks;
    std::vector<std::string> poses;
    for (int i = 3; i < argc; ++i) {
        std::string a = argv[i];
        if (a == "--scale" && i + 1 < argc)
            scale = std::strtof(argv[++i], nullptr);
        else if (a == "--columns" && i + 1 < argc)
            columns = std::atoi(argv[++i]);
        else if (a == "--scene" && i + 1 < argc)
            scene = std::sscanf(argv[++i], "%f,%f,%f", &sceneX, &sceneY, &scale) == 3;
        else if (a == "--mark" && i + 1 < argc) {
            pn::Vec2 m;
            if (std::sscanf(argv[++i], "%f,%f", &m.x, &m.y) == 2) marks.push_back(m);
        } else
            poses.push_back(a);
    }
    auto data = pn::skel::SkeletonData::loadFiles("baby.json", "baby.atlas");
    if (!data) return 1;
    const float cellW = scene ? 640 : 620 * scale, cellH = scene ? 1136 : 1000 * scale;
    // Kept at 1 or more because the row count and the cell positions divide by it.
    const int cols = scene ? 1 : std::max(1, std::min(columns, int(poses.size())));
    // Rounds up: 5 poses in 4 columns give (5 + 3) / 4 = 2 rows.
    const int rows = scene ? 1 : int((poses.size() + cols - 1) / cols);
    if (scene && poses.size() > 1) poses.resize(1);
    Canvas canvas(int(cellW * cols), int(cellH * rows), {1.0f, 0.96f, 0.9f, 1});
    std::vector<pn::skel::DrawBatch> batches;
    for (size_t i = 0; i < poses.size(); ++i) {
        std::string name = poses[i], changes;
        if (size_t colon = name.find(':'); colon != std::string::npos)
            changes = name.substr(colon + 1), name.resize(colon);
        float t = 0;
        if (size_t at = name.find('@'); at != std::string::npos)
            t = std::strtof(name.c_str() + at + 1, nullptr), name.resize(at);
        // A new skeleton for each pose keeps one pose's changes from reaching the next; only the
        // loaded data is shared.
        pn::skel::Skeleton sk(data);
        if (!sk.setAnimation(0, name, true))
            std::fprintf(stderr, "baby-preview: no animation %s\n", name.c_str());
        applyChanges(sk, changes);
        // Step like the game does, one frame at a time.
        for (float done = 0; done + 1e-4f < t;) {
            // The last step is shortened to land on t: 0.04 s runs as two steps of 1/60 and one of
            // about 0.0067. The small tolerance in the loop test avoids an extra step caused by
            // rounding.
            float dt = std::min(1 / 60.0f, t - done);
            sk.update(dt);
            done += dt;
        }
        sk.buildBatches(batches);
        // The origin sits mid-cell, 90 scaled units above the cell's bottom. At scale 0.35 with 4
        // columns, pose index 5 is in column 1, row 1, at about (325.5, 668.5).
        float ox = (i % cols) * cellW + cellW / 2, oy = (i / cols) * cellH + cellH - 90 * scale;
        if (scene) ox = sceneX, oy = 1136 - sceneY;
        for (const auto& b : batches) {
            // A batch without a texture gets an empty image, which sample() paints magenta.
            const pn::Image img = b.texture ? b.texture->image() : pn::Image();
            bool additive = b.blend.dst == pn::BlendFunc::kOne;
            for (size_t k = 0; k + 2 < b.triangles.size(); k += 3)
                drawTriangle(canvas, &b.triangles[k], img, additive, ox, oy, scale);
        }
        pn::Rect r = sk.bounds();
        std::printf("%s@%.2f bounds (%.0f, %.0f) %.0f x %.0f, %zu batch(es)\n", name.c_str(), t, r.minX(),
                    r.minY(), r.size.width, r.size.height, batches.size());
    }
    // Marks are drawn after the poses so that the art cannot cover them.
    for (pn::Vec2 m : marks)
        for (int d = -8; d <= 8; ++d)
            for (int w = -1; w <= 1; ++w) {
                // Index 0 is the horizontal bar and index 1 the vertical one, each 17 pixels long
                // and 3 thick.
                int px[2] = {int(m.x) + d, int(m.x) + w}, py[2] = {int(1136 - m.y) + w, int(1136 - m.y) + d};
                // A mark may lie partly or wholly off the canvas, so every pixel is checked before
                // it is written.
                for (int k = 0; k < 2; ++k)
                    if (px[k] >= 0 && py[k] >= 0 && px[k] < canvas.w && py[k] < canvas.h) {
                        float* c = &canvas.px[(size_t(py[k]) * canvas.w + px[k]) * 3];
                        c[0] = 1, c[1] = 0, c[2] = 0;
                    }
            }
    pn::Image img;
    img.width = canvas.w;
    img.height = canvas.h;
    img.rgba.resize(size_t(canvas.w) * canvas.h * 4);
    for (size_t p = 0; p < size_t(canvas.w) * canvas.h; ++p) {
        // Adding 0.5 rounds to the nearest byte instead of cutting down: 0.5 becomes 128.
        for (int c = 0; c < 3; ++c)
            img.rgba[p * 4 + c] = uint8_t(std::clamp(canvas.px[p * 3 + c], 0.0f, 1.0f) * 255 + 0.5f);
        img.rgba[p * 4 + 3] = 255;
    }
    // The exit status is 1 when loading or saving fails and 2 for bad usage. An unknown animation
    // or change is only reported on stderr.
    return img.savePng(out) ? 0 : 1;
}
