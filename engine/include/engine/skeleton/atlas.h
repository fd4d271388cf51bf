// Texture atlas in the text format that skeleton editors export next to their JSON: one or more
// pages (an image file name followed by page fields), each with its named regions.
//
// Both generations of the format are read: regions with `xy` + `size` (older) or `bounds`
// (newer), `orig` + `offset` or the combined `offsets`, `rotate` as false/true/0/90/180/270, and
// `index`. Unknown fields are skipped. Pages are separated by blank lines.
//
// Region geometry follows the format: `size`/`bounds` give the region's upright size; a region
// rotated by 90 or 270 degrees covers height x width pixels on its page. A rotation of 90 means
// the packer turned the picture 90 degrees counter-clockwise (`rotate: true` is the same).
// `offset` is where the trimmed picture sits inside its original `orig` box, measured from the
// original's bottom-left corner, y up.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/texture.h"

namespace pn::skel {

struct AtlasPage {
    std::string name;  // image file name, as the texture cache knows it
    int width = 0, height = 0;
    std::string format = "RGBA8888";
    std::string minFilter = "Nearest", magFilter = "Nearest";
    std::string repeat = "none";
    bool pma = false;  // colours premultiplied by alpha
};

struct AtlasRegion {
    std::string name;
    int page = 0;               // index into Atlas::pages()
    int x = 0, y = 0;           // top-left pixel on the page
    int width = 0, height = 0;  // upright size of the trimmed picture
    int origWidth = 0, origHeight = 0;
    float offsetX = 0, offsetY = 0;
    int degrees = 0;  // 0, 90, 180 or 270
    int index = -1;
    // Texture coordinates of the upright picture's corners (v down the page), in the order
    // bottom-left, top-left, top-right, bottom-right; rotation is already resolved.
    float uvs[8] = {};
};

class Atlas {
  public:
    // Parses atlas text. On a malformed file logs one line naming `fileForLogs` and the line
    // number, and returns null. Never throws.
    static std::shared_ptr<Atlas> load(std::string_view text, const std::string& fileForLogs);
    // Reads `fileName` from the asset directory and parses it.
    static std::shared_ptr<Atlas> loadFile(const std::string& fileName);

    const std::vector<AtlasPage>& pages() const { return pages_; }
    const std::vector<AtlasRegion>& regions() const { return regions_; }
    // First region of that name (any index), or null.
    const AtlasRegion* findRegion(std::string_view name) const;
    // Page image from the texture cache, fetched on first use.
    const TexturePtr& pageTexture(int page) const;

  private:
    std::vector<AtlasPage> pages_;
    std::vector<AtlasRegion> regions_;
    mutable std::vector<TexturePtr> textures_;
};

}  // namespace pn::skel
