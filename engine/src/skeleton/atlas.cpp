/*
 * Parses a texture atlas text into pages and regions and works out each region's texture
 * coordinates. Atlas::load runs a Parser over the text line by line, and a small state machine
 * decides whether a line names a page, names a region or sets a field of the one last named. A
 * region is gathered in one place and stored only when the next name, a blank line or the end of
 * the text closes it, because its fields may come in any order. The first error ends the parse and
 * no atlas is returned. Page pictures are fetched later, on first use.
 */
#include "engine/skeleton/atlas.h"

#include <charconv>
#include <cmath>

#include "engine/files.h"
#include "engine/log.h"
#include "engine/text_number.h"

namespace pn::skel {

namespace {

constexpr int kMaxPixels = 65535;

std::string_view trim(std::string_view s) {
    size_t b = 0, e = s.size();
    while (b < e && (s[b] == ' ' || s[b] == '\t' || s[b] == '\r')) ++b;
    while (e > b && (s[e - 1] == ' ' || s[e - 1] == '\t' || s[e - 1] == '\r')) --e;
    return s.substr(b, e - b);
}

bool isKeyChar(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
}

// "key: value" with an identifier key; anything else is a name line.
bool splitField(std::string_view line, std::string_view& key, std::string_view& value) {
    // Only the first colon counts. "size: 64, 32" gives the key "size", while "ui/a:b" has a slash
    // before the colon, which no key may hold, so the whole line stays a name.
    size_t colon = line.find(':');
    if (colon == std::string_view::npos) return false;
    std::string_view k = trim(line.substr(0, colon));
    if (k.empty()) return false;
    for (char c : k)
        if (!isKeyChar(c)) return false;
    key = k;
    value = trim(line.substr(colon + 1));
    return true;
}

// Comma-separated numbers; exactly `n` of them.
template <typename T>
bool parseList(std::string_view value, T* out, int n) {
    int count = 0;
    while (true) {
        size_t comma = value.find(',');
        std::string_view item = trim(value.substr(0, comma));
        // The count is checked before anything is parsed, so out is never written past n entries.
        // An empty item fails too, as in "1,,2".
        if (count >= n || item.empty()) return false;
        const char* b = item.data();
        const char* e = b + item.size();
        // std::from_chars and readFloatingPoint both refuse a leading plus, so it is stepped over
        // here.
        if (*b == '+') ++b;
        if constexpr (std::is_floating_point_v<T>) {
            if (!readFloatingPoint(std::string_view(b, size_t(e - b)), out[count])) return false;
        } else {
            auto r = std::from_chars(b, e, out[count]);
            if (r.ec != std::errc() || r.ptr != e) return false;
        }
        if constexpr (std::is_floating_point_v<T>) {
            // strtod reads "inf" and "nan" as numbers, so they are turned away here, before they
            // can reach the geometry.
            if (!std::isfinite(out[count]) || std::fabs(out[count]) > 1e6f) return false;
        } else {
            if (out[count] < -kMaxPixels || out[count] > kMaxPixels) return false;
        }
        ++count;
        if (comma == std::string_view::npos) break;
        value = value.substr(comma + 1);
    }
    return count == n;
}

// Serves one parse: run is called once on a fresh object. The text is a view and the file name a
// reference, so both must outlive the parser.
class Parser {
  public:
    Parser(std::string_view text, const std::string& file) : text_(text), file_(file) {}

    std::shared_ptr<Atlas> run(std::vector<AtlasPage>& pages, std::vector<AtlasRegion>& regions) {
        pages_ = &pages;
        regions_ = &regions;
        size_t pos = 0;
        // The end position itself is allowed, so a text that ends in a newline gives one last
        // empty line, and an empty text gives a single one and then fails for having no page.
        while (pos <= text_.size() && error_.empty()) {
            size_t nl = text_.find('\n', pos);
            std::string_view raw = text_.substr(pos, nl == std::string_view::npos ? text_.npos : nl - pos);
            ++line_;
            handleLine(raw);
            if (nl == std::string_view::npos) break;
            pos = nl + 1;
        }
        // Without a newline at the end no empty line has closed the last region, so it is closed
        // here. After one, this call does nothing.
        if (error_.empty()) finishRegion();
        if (error_.empty() && pages.empty()) fail("no page in the file");
        if (!error_.empty()) {
            log("atlas %s: %s", file_.c_str(), error_.c_str());
            return nullptr;
        }
        return std::make_shared<Atlas>();
    }

  private:
    // ExpectPage holds at the start and after a blank line, InPage while a page's own fields are
    // read, InRegion from a region's name until finishRegion, which goes back to InPage.
    enum class State { ExpectPage, InPage, InRegion };

    // Keeps the first error only, since a later one may merely follow from it.
    void fail(const std::string& what) {
        if (error_.empty()) error_ = what;
    }
    void failLine(const std::string& what) { fail("line " + std::to_string(line_) + ": " + what); }

    void handleLine(std::string_view raw) {
        std::string_view line = trim(raw);
        if (line.empty()) {
            finishRegion();
            state_ = State::ExpectPage;
            return;
        }
        // The trimmed line is not empty, so raw has a first character to look at.
        bool indented = raw[0] == ' ' || raw[0] == '\t';
        std::string_view key, value;
        bool field = splitField(line, key, value);
        if (indented && !field) return failLine("expected \"key: value\"");
        switch (state_) {
            case State::ExpectPage:
                if (field) return failLine("expected a page image name before \"" + std::string(key) + "\"");
                pages_->push_back({});
                pages_->back().name = std::string(line);
                pageLine_ = line_;
                state_ = State::InPage;
                return;
            case State::InPage:
                if (field) return pageField(key, value);
                // The size must be known before the first region, because finishRegion divides by
                // it to get texture coordinates.
                if (!checkPage()) return;
                startRegion(line);
                return;
            case State::InRegion:
                if (field) return regionField(key, value);
                finishRegion();
                if (error_.empty()) startRegion(line);
                return;
        }
    }

    bool checkPage() {
        AtlasPage& p = pages_->back();
        if (p.width <= 0 || p.height <= 0) {
            fail("line " + std::to_string(pageLine_) + ": page \"" + p.name + "\" has no size");
            return false;
        }
        return true;
    }

    void pageField(std::string_view key, std::string_view value) {
        AtlasPage& p = pages_->back();
        if (key == "size") {
            int v[2];
            if (!parseList(value, v, 2) || v[0] <= 0 || v[1] <= 0) return failLine("bad page size");
            p.width = v[0];
            p.height = v[1];
        } else if (key == "format") {
            p.format = std::string(value);
        } else if (key == "filter") {
            size_t comma = value.find(',');
            p.minFilter = std::string(trim(value.substr(0, comma)));
            p.magFilter = comma == value.npos ? p.minFilter : std::string(trim(value.substr(comma + 1)));
        } else if (key == "repeat") {
            p.repeat = std::string(value);
        } else if (key == "pma") {
            if (value != "true" && value != "false") return failLine("bad value for pma");
            p.pma = value == "true";
        }
        // Other page fields (scale, ...) do not change how we draw.
    }

    void startRegion(std::string_view name) {
        region_ = AtlasRegion{};
        region_.name = std::string(name);
        // An index rather than a pointer, because the page vector may move its elements as it
        // grows.
        region_.page = int(pages_->size()) - 1;
        hasSize_ = hasOrig_ = false;
        regionLine_ = line_;
        state_ = State::InRegion;
    }

    void regionField(std::string_view key, std::string_view value) {
        AtlasRegion& r = region_;
        auto bad = [&] { failLine("bad value for \"" + std::string(key) + "\""); };
        if (key == "rotate") {
            if (value == "true" || value == "90")
                r.degrees = 90;
            else if (value == "false" || value == "0")
                r.degrees = 0;
            else if (value == "180")
                r.degrees = 180;
            else if (value == "270")
                r.degrees = 270;
            else
                bad();
        } else if (key == "xy") {
            int v[2];
            if (!parseList(value, v, 2)) return bad();
            r.x = v[0];
            r.y = v[1];
        } else if (key == "size") {
            int v[2];
            if (!parseList(value, v, 2) || v[0] < 0 || v[1] < 0) return bad();
            r.width = v[0];
            r.height = v[1];
            hasSize_ = true;
        } else if (key == "bounds") {
            int v[4];
            if (!parseList(value, v, 4) || v[2] < 0 || v[3] < 0) return bad();
            r.x = v[0];
            r.y = v[1];
            r.width = v[2];
            r.height = v[3];
            hasSize_ = true;
        } else if (key == "orig") {
            int v[2];
            if (!parseList(value, v, 2) || v[0] < 0 || v[1] < 0) return bad();
            r.origWidth = v[0];
            r.origHeight = v[1];
            hasOrig_ = true;
        } else if (key == "offset") {
            float v[2];
            if (!parseList(value, v, 2)) return bad();
            r.offsetX = v[0];
            r.offsetY = v[1];
        } else if (key == "offsets") {
            float v[4];
            // The four values are read as floats, for which parseList allows up to 1e6, so the two
            // sizes need the pixel limit here. Their fractions are cut off below: 12.7 becomes 12.
            if (!parseList(value, v, 4) || v[2] < 0 || v[3] < 0 || v[2] > kMaxPixels || v[3] > kMaxPixels)
                return bad();
            r.offsetX = v[0];
            r.offsetY = v[1];
            r.origWidth = int(v[2]);
            r.origHeight = int(v[3]);
            hasOrig_ = true;
        } else if (key == "index") {
            int v;
            if (!parseList(value, &v, 1)) return bad();
            r.index = v;
        }
        // split, pad and custom values do not matter to region attachments.
    }

    void finishRegion() {
        // Does nothing outside a region or after an error, so callers need not check first.
        if (state_ != State::InRegion || !error_.empty()) return;
        state_ = State::InPage;
        AtlasRegion& r = region_;
        if (!hasSize_) {
            fail("line " + std::to_string(regionLine_) + ": region \"" + r.name + "\" has no size or bounds");
            return;
        }
        // A region that states no original size counts as untrimmed: its own size is the original
        // one.
        if (!hasOrig_) {
            r.origWidth = r.width;
            r.origHeight = r.height;
        }
        const AtlasPage& p = (*pages_)[r.page];
        // width and height describe the upright picture, so a quarter turn swaps them on the page:
        // a 10 x 20 region at 90 degrees covers 20 x 10 page pixels.
        bool sideways = r.degrees == 90 || r.degrees == 270;
        float pw = float(sideways ? r.height : r.width), ph = float(sideways ? r.width : r.height);
        float u = r.x / float(p.width), v = r.y / float(p.height);
        float u2 = (r.x + pw) / float(p.width), v2 = (r.y + ph) / float(p.height);
        // Page rectangle corners clockwise from the top-left; the upright picture's corner k
        // (top-left, top-right, bottom-right, bottom-left) lies on page corner k + shift.
        const float page[4][2] = {{u, v}, {u2, v}, {u2, v2}, {u, v2}};
        // At 90 the shift is 3: the upright bottom-left, corner 3, lies on page corner (3 + 3) % 4
        // = 2, the bottom-right, so the first uvs pair is (u2, v2). Unrotated, it stays on page
        // corner 3, (u, v2).
        int shift = r.degrees == 90 ? 3 : r.degrees == 180 ? 2 : r.degrees == 270 ? 1 : 0;
        const int order[4] = {3, 0, 1, 2};  // bottom-left, top-left, top-right, bottom-right
        for (int i = 0; i < 4; ++i) {
            const float* c = page[(order[i] + shift) % 4];
            r.uvs[i * 2] = c[0];
            r.uvs[i * 2 + 1] = c[1];
        }
        // region_ is left moved-from here; startRegion assigns a fresh one before any field is
        // written again.
        regions_->push_back(std::move(r));
    }

    std::string_view text_;
    const std::string& file_;
    std::vector<AtlasPage>* pages_ = nullptr;
    std::vector<AtlasRegion>* regions_ = nullptr;
    std::string error_;
    int line_ = 0, pageLine_ = 0, regionLine_ = 0;
    State state_ = State::ExpectPage;
    AtlasRegion region_;
    bool hasSize_ = false, hasOrig_ = false;
};

}  // namespace

std::shared_ptr<Atlas> Atlas::load(std::string_view text, const std::string& fileForLogs) {
    std::vector<AtlasPage> pages;
    std::vector<AtlasRegion> regions;
    std::shared_ptr<Atlas> atlas;
    try {
        atlas = Parser(text, fileForLogs).run(pages, regions);
    } catch (const std::exception& e) {
        log("atlas %s: %s", fileForLogs.c_str(), e.what());
        return nullptr;
    }
    if (!atlas) return nullptr;
    atlas->pages_ = std::move(pages);
    atlas->regions_ = std::move(regions);
    // One empty entry for each page, so pageTexture can fill them by page index.
    atlas->textures_.resize(atlas->pages_.size());
    return atlas;
}

std::shared_ptr<Atlas> Atlas::loadFile(const std::string& fileName) {
    std::string text;
    if (!Files::instance().readAsset(fileName, text)) return nullptr;
    return load(text, fileName);
}

// Searches in file order, so the first of several regions with the same name wins. The pointer
// leads into regions_ and lasts no longer than the atlas.
const AtlasRegion* Atlas::findRegion(std::string_view name) const {
    for (const AtlasRegion& r : regions_)
        if (r.name == name) return &r;
    return nullptr;
}

const TexturePtr& Atlas::pageTexture(int page) const {
    static const TexturePtr none;
    if (page < 0 || page >= int(textures_.size())) return none;
    // Keeping the pointer here also holds the picture in the cache, as TextureCache::removeUnused
    // drops only entries that nobody else shares.
    if (!textures_[page]) textures_[page] = TextureCache::instance().get(pages_[page].name);
    return textures_[page];
}

}  // namespace pn::skel
