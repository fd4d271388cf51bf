// atlas-pack: packs part pictures (PNG) into atlas page images and writes the atlas text that
// the skeleton runtime reads.
//
//   atlas-pack [options] --out DIR --name NAME (PNG files... | --inputs LISTFILE)
//
// Each input becomes one region named after its file stem. Transparent borders are trimmed
// (the region keeps its original size and offset), pictures taller than wide may be turned a
// quarter counter-clockwise to pack tighter (--rotate), and regions that do not fit on one page
// spill onto further pages NAME.png, NAME_2.png, ... The atlas text goes to DIR/NAME.atlas.
//
// Options: --max-size N (page edge limit, default 2048), --max-pages N (fail when more are
// needed), --padding N (pixels between regions, default 2), --rotate, --legacy (write
// xy/size/orig/offset instead of bounds/offsets).
// Output depends only on the inputs, so a rebuild gives the same files.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <png.h>

#include "engine/png_encode.h"

#define STB_RECT_PACK_IMPLEMENTATION
#include <stb/stb_rect_pack.h>

namespace {

// One input picture and its place in the atlas. The pixels and w, h stay upright for its whole
// life; a turn is only a flag until main copies the pixels onto the page.
struct Picture {
    std::string name;
    int origW = 0, origH = 0;
    int trimX = 0, trimY = 0, w = 0, h = 0;  // trimmed box, from the top-left
    std::vector<unsigned char> pixels;       // trimmed, upright, RGBA
    bool rotated = false;
    // A page below 0 means not placed yet; main uses that to find what is left for the next page.
    int page = -1, x = 0, y = 0;  // packed place (top-left) on the page
    // Size as it lies on the page: a turned 30 x 80 picture takes 80 x 30.
    int packedW() const { return rotated ? h : w; }
    int packedH() const { return rotated ? w : h; }
};

// A maxPages of 0 means no limit.
struct Options {
    std::string outDir, name;
    int maxSize = 2048, maxPages = 0, padding = 2;
    bool rotate = false, legacy = false;
    std::vector<std::string> inputs;
};

[[noreturn]] void die(const std::string& msg) {
    std::fprintf(stderr, "atlas-pack: %s\n", msg.c_str());
    std::exit(1);
}

// Region name for a path: "parts/arm.png" gives "arm". A name without ".png" is kept whole.
std::string stem(const std::string& path) {
    size_t slash = path.find_last_of('/');
    std::string base = slash == std::string::npos ? path : path.substr(slash + 1);
    size_t dot = base.rfind(".png");
    return dot == std::string::npos ? base : base.substr(0, dot);
}

// A PNG file as RGBA, rows top to bottom (libpng, the library the game reads pictures with).
std::vector<unsigned char> readPng(const std::string& path, int& w, int& h) {
    // libpng's simplified reader needs the struct zeroed and its version set before the first
    // call.
    png_image image;
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    std::vector<unsigned char> px;
    if (png_image_begin_read_from_file(&image, path.c_str())) {
        // Set between the two read calls, this makes libpng convert whatever the file holds to
        // four 8-bit channels, which the alpha test and the offsets in loadPicture count on.
        image.format = PNG_FORMAT_RGBA;
        px.resize(PNG_IMAGE_SIZE(image));
        if (png_image_finish_read(&image, nullptr, px.data(), 0, nullptr)) {
            w = int(image.width);
            h = int(image.height);
            return px;
        }
    }
    // A failure of either read step ends here; die does not return, so the function needs no
    // result on this path.
    std::string why = image.message;
    png_image_free(&image);
    die("cannot read " + path + ": " + why);
}

Picture loadPicture(const std::string& path, bool allowRotate) {
    int w = 0, h = 0;
    std::vector<unsigned char> px = readPng(path, w, h);
    Picture p;
    p.name = stem(path);
    p.origW = w;
    p.origH = h;
    // The box starts inside out, so the first visible pixel sets all four edges and x1 stays -1
    // when there is none. Visible pixels in columns 2 to 5 and rows 3 to 4 give trimX 2, trimY 3,
    // w 4, h 2.
    int x0 = w, y0 = h, x1 = -1, y1 = -1;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            if (px[(size_t(y) * w + x) * 4 + 3] != 0) {
                x0 = std::min(x0, x), x1 = std::max(x1, x);
                y0 = std::min(y0, y), y1 = std::max(y1, y);
            }
    if (x1 < 0) x0 = y0 = 0, x1 = y1 = 0;  // fully transparent: keep one pixel
    p.trimX = x0, p.trimY = y0, p.w = x1 - x0 + 1, p.h = y1 - y0 + 1;
    p.pixels.resize(size_t(p.w) * p.h * 4);
    // Copied row by row because a source row is w pixels wide and a trimmed one only p.w.
    for (int y = 0; y < p.h; ++y)
        std::memcpy(&p.pixels[size_t(y) * p.w * 4], &px[(size_t(y + y0) * w + x0) * 4], size_t(p.w) * 4);
    // Decided on the trimmed size, so a tall file whose drawn part is wide stays upright, as does
    // a square one.
    p.rotated = allowRotate && p.h > p.w;
    return p;
}

// Packs as many of `todo` as fit into a w x h page; returns the indices placed.
std::vector<size_t> tryPack(std::vector<Picture>& pics, const std::vector<size_t>& todo, int w, int h,
                            int pad) {
    // With at least one node per pixel of width, stb_rect_pack works on exact widths instead of
    // rounding them up.
    std::vector<stbrp_node> nodes(w);
    stbrp_context ctx;
    stbrp_init_target(&ctx, w, h, nodes.data(), int(nodes.size()));
    std::vector<stbrp_rect> rects(todo.size());
    for (size_t i = 0; i < todo.size(); ++i) {
        const Picture& p = pics[todo[i]];
        rects[i].id = int(i);
        // Padding is added once to each side length and the picture is then moved in by half of
        // it. With padding 2 each picture has one free pixel on every side, so two neighbours are
        // 2 apart.
        rects[i].w = p.packedW() + pad;
        rects[i].h = p.packedH() + pad;
    }
    stbrp_pack_rects(&ctx, rects.data(), int(rects.size()));
    std::vector<size_t> placed;
    for (const stbrp_rect& r : rects)
        if (r.was_packed) {
            // Each try overwrites the places of the one before, and `page` is left alone, so main
            // can call this again with a larger page.
            Picture& p = pics[todo[r.id]];
            p.x = r.x + pad / 2;
            p.y = r.y + pad / 2;
            placed.push_back(todo[r.id]);
        }
    return placed;
}

// Transparent pixels next to drawn ones take their neighbours' colour, so filtering at the
// edges of a region does not pull in black.
void bleed(std::vector<unsigned char>& img, int w, int h) {
    // Each pass spreads colour one pixel further: a drawn edge in column 10 fills column 11 in the
    // first pass and column 12 in the second. Alpha stays 0, so nothing new becomes visible.
    for (int pass = 0; pass < 2; ++pass) {
        // Neighbours are read from a copy; reading the image being changed would let colour run
        // along the scan direction within one pass.
        std::vector<unsigned char> src = img;
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                unsigned char* d = &img[(size_t(y) * w + x) * 4];
                // Drawn pixels are never changed. In the second pass a non-zero colour marks a
                // transparent pixel as already filled, so it is kept here and serves as a source
                // below.
                if (src[(size_t(y) * w + x) * 4 + 3] != 0 || (pass > 0 && (d[0] | d[1] | d[2]))) continue;
                int sum[3] = {0, 0, 0}, count = 0;
                for (int dy = -1; dy <= 1; ++dy)
                    for (int dx = -1; dx <= 1; ++dx) {
                        int nx = x + dx, ny = y + dy;
                        if ((dx | dy) == 0 || nx < 0 || ny < 0 || nx >= w || ny >= h) continue;
                        const unsigned char* s = &src[(size_t(ny) * w + nx) * 4];
                        if (s[3] == 0 && !(pass > 0 && (s[0] | s[1] | s[2]))) continue;
                        sum[0] += s[0], sum[1] += s[1], sum[2] += s[2];
                        ++count;
                    }
                if (count)
                    for (int c = 0; c < 3; ++c) d[c] = static_cast<unsigned char>(sum[c] / count);
            }
    }
}

Options parseArgs(int argc, char** argv) {
    Options o;
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        // Takes the following argument and moves `i` past it, so the loop does not read an
        // option's value as an input file.
        auto next = [&]() -> std::string {
            if (i + 1 >= argc) die("missing value after " + a);
            return argv[++i];
        };
        if (a == "--out")
            o.outDir = next();
        else if (a == "--name")
            o.name = next();
        else if (a == "--max-size")
            o.maxSize = std::atoi(next().c_str());
        else if (a == "--padding")
            o.padding = std::atoi(next().c_str());
        else if (a == "--max-pages")
            o.maxPages = std::atoi(next().c_str());
        else if (a == "--rotate")
            o.rotate = true;
        else if (a == "--legacy")
            o.legacy = true;
        else if (a == "--inputs") {
            // One path per line, blank lines skipped. The paths add to those given on the command
            // line.
            std::ifstream in(next());
            if (!in) die("cannot read the input list");
            for (std::string line; std::getline(in, line);)
                if (!line.empty()) o.inputs.push_back(line);
        } else if (a.size() > 2 && a[0] == '-' && a[1] == '-')
            die("unknown option " + a);
        else
            o.inputs.push_back(a);
    }
    if (o.outDir.empty() || o.name.empty() || o.inputs.empty())
        die("usage: atlas-pack [--max-size N] [--max-pages N] [--padding N] [--rotate] [--legacy] --out DIR "
            "--name NAME "
            "(PNG... | --inputs LIST)");
    if (o.maxSize < 16 || o.maxSize > 16384 || o.padding < 0 || o.padding > 64) die("bad size or padding");
    return o;
}

}  // namespace

int main(int argc, char** argv) {
    Options opt = parseArgs(argc, argv);
    std::vector<Picture> pics;
    for (const std::string& in : opt.inputs) pics.push_back(loadPicture(in, opt.rotate));
    // Sorting by name makes the result independent of the order of the arguments, and puts equal
    // names side by side for the check below.
    std::sort(pics.begin(), pics.end(), [](const Picture& a, const Picture& b) { return a.name < b.name; });
    for (size_t i = 1; i < pics.size(); ++i)
        if (pics[i].name == pics[i - 1].name) die("two inputs are named " + pics[i].name);
    // The padding counts too: with a limit of 2048 and padding 2, the longest packed edge is 2046.
    // A larger picture would fit on no page.
    for (const Picture& p : pics)
        if (p.packedW() + opt.padding > opt.maxSize || p.packedH() + opt.padding > opt.maxSize)
            die(p.name + " is larger than a page");

    // Indices into `pics` still without a page; `pics` must not be reordered from here on.
    std::vector<size_t> todo(pics.size());
    for (size_t i = 0; i < todo.size(); ++i) todo[i] = i;
    struct Page {
        std::string file;
        int w, h;
    };
    std::vector<Page> pages;
    while (!todo.empty()) {
        // Smallest page (in steps of 64) that takes everything left, else a full page.
        double area = 0;
        for (size_t i : todo)
            area += double(pics[i].packedW() + opt.padding) * (pics[i].packedH() + opt.padding);
        // Starting guess: a square of the total area plus 5 percent, rounded up to 64. Ten 98 x 98
        // pictures with padding 2 cover 100000, the root of 105000 is about 324, so the side is
        // 384.
        int side = std::min(opt.maxSize, std::max(64, int(std::ceil(std::sqrt(area * 1.05) / 64)) * 64));
        int w = side, h = side;
        std::vector<size_t> placed;
        // Height and width grow in turn, which keeps the page nearly square. In the example above
        // 384 x 384 holds only nine, three to a row, and 384 x 448 takes all ten. A partial result
        // is accepted only at the full page size.
        while (true) {
            placed = tryPack(pics, todo, w, h, opt.padding);
            if (placed.size() == todo.size() || (w >= opt.maxSize && h >= opt.maxSize)) break;
            if (h <= w && h < opt.maxSize)
                h = std::min(opt.maxSize, h + 64);
            else
                w = std::min(opt.maxSize, w + 64);
        }
        // Every round must place something, or the outer loop would never end.
        if (placed.empty()) die("packing failed");
        int page = int(pages.size());
        std::string file = opt.name + (page == 0 ? "" : "_" + std::to_string(page + 1)) + ".png";
        pages.push_back({file, w, h});
        // Set only once the page size is final, since earlier tries placed pictures too.
        for (size_t i : placed) pics[i].page = page;
        std::vector<size_t> rest;
        for (size_t i : todo)
            if (pics[i].page < 0) rest.push_back(i);
        todo.swap(rest);
    }
    // Checked before anything is written, so going over the limit leaves existing files as they
    // were.
    if (opt.maxPages > 0 && int(pages.size()) > opt.maxPages)
        die("the pictures need " + std::to_string(pages.size()) + " pages, more than --max-pages allows");

    for (size_t pg = 0; pg < pages.size(); ++pg) {
        const Page& page = pages[pg];
        std::vector<unsigned char> img(size_t(page.w) * page.h * 4, 0);
        for (const Picture& p : pics) {
            if (p.page != int(pg)) continue;
            for (int iy = 0; iy < p.h; ++iy)
                for (int ix = 0; ix < p.w; ++ix) {
                    // A quarter turn counter-clockwise: the picture's top-left lands bottom-left.
                    int px = p.rotated ? iy : ix, py = p.rotated ? p.w - 1 - ix : iy;
                    // For a turned picture 2 wide and 3 high, the top-left pixel (0, 0) goes to
                    // (0, 1) and the top-right (1, 0) to (0, 0), inside a 3 x 2 place.
                    std::memcpy(&img[(size_t(p.y + py) * page.w + p.x + px) * 4],
                                &p.pixels[(size_t(iy) * p.w + ix) * 4], 4);
                }
        }
        // Runs after every picture of the page is in, because it tells gaps from drawn pixels by
        // their alpha.
        bleed(img, page.w, page.h);
        std::string path = opt.outDir + "/" + page.file;
        // Written beside the target and then renamed, so a failed write does not leave a
        // half-written page under the final name.
        std::string tmp = path + ".part";
        std::string png, why;
        if (!pn::encodePng(page.w, page.h, img.data(), png, why)) die("cannot write " + path + ": " + why);
        std::ofstream out(tmp, std::ios::binary);
        out.write(png.data(), std::streamsize(png.size()));
        // Closed before the test, so an error while flushing the last bytes is seen as well.
        out.close();
        if (!out) die("cannot write " + path);
        if (std::rename(tmp.c_str(), path.c_str()) != 0) die("cannot write " + path);
    }

    std::ostringstream out;
    for (size_t pg = 0; pg < pages.size(); ++pg) {
        if (pg) out << "\n";
        out << pages[pg].file << "\n";
        out << "size: " << pages[pg].w << ", " << pages[pg].h << "\n";
        out << "format: RGBA8888\nfilter: Linear, Linear\nrepeat: none\n";
        for (const Picture& p : pics) {
            if (p.page != int(pg)) continue;
            // The atlas measures the vertical offset from the bottom of the original: height 100,
            // trimY 10 and h 60 give 30.
            int offX = p.trimX, offY = p.origH - (p.trimY + p.h);
            // Comparing sizes is enough: a box as large as the original can only have zero
            // offsets.
            bool trimmed = p.w != p.origW || p.h != p.origH;
            out << p.name << "\n";
            if (opt.legacy) {
                out << "  rotate: " << (p.rotated ? "true" : "false") << "\n";
                out << "  xy: " << p.x << ", " << p.y << "\n";
                out << "  size: " << p.w << ", " << p.h << "\n";
                out << "  orig: " << p.origW << ", " << p.origH << "\n";
                out << "  offset: " << offX << ", " << offY << "\n";
                out << "  index: -1\n";
            } else {
                // Width and height are the upright ones even for a turned region; the reader swaps
                // them when it sees the rotate line.
                out << "  bounds: " << p.x << ", " << p.y << ", " << p.w << ", " << p.h << "\n";
                if (trimmed)
                    out << "  offsets: " << offX << ", " << offY << ", " << p.origW << ", " << p.origH
                        << "\n";
                if (p.rotated) out << "  rotate: 90\n";
            }
        }
    }
    std::string atlasPath = opt.outDir + "/" + opt.name + ".atlas";
    std::string tmp = atlasPath + ".part";
    {
        // The enclosing block closes the stream before the rename below. The text goes out after
        // all page images, so it never names a page that is still to be written.
        std::ofstream f(tmp, std::ios::binary);
        f << out.str();
        if (!f) die("cannot write " + atlasPath);
    }
    if (std::rename(tmp.c_str(), atlasPath.c_str()) != 0) die("cannot write " + atlasPath);
    std::size_t regions = pics.size();
    std::printf("atlas-pack: %zu regions on %zu page(s) -> %s\n", regions, pages.size(), atlasPath.c_str());
    return 0;
}
