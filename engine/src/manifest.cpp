/*
 * Turns tab separated lines into a map from a name to its whole numbers. ofAssetDir reads the file
 * and hands its text to parse, which checks each number with parseNumber. The result is cached by
 * file name and read again when the asset directory has changed.
 */
#include "manifest.h"

#include <charconv>
#include <map>
#include <memory>
#include <sstream>

#include "engine/files.h"

namespace pn::manifest {

namespace {

bool parseNumber(const std::string& s, int lo, int hi, int& out) {
    int v = 0;
    auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
    if (ec != std::errc() || end != s.data() + s.size() || v < lo || v > hi) return false;
    out = v;
    return true;
}

}  // namespace

Entries parse(const std::string& text, size_t fields, int lo, int hi) {
    Entries entries;
    std::istringstream in(text);
    std::string line;
    while (std::getline(in, line)) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        std::vector<int> values(fields);
        size_t end = line.size();
        bool ok = fields > 0;
        // Works from the right so that the name may hold tabs: with two fields, the parts a, b, 10
        // and 20 give 20, then 10, and leave a, tab, b as the name.
        for (size_t k = fields; ok && k-- > 0;) {
            const size_t tab = end == 0 ? std::string::npos : line.rfind('\t', end - 1);
            ok = tab != std::string::npos && tab > 0 &&
                 parseNumber(line.substr(tab + 1, end - tab - 1), lo, hi, values[k]);
            end = tab;
        }
        // A name listed twice keeps the numbers of its last good line.
        if (ok) entries[line.substr(0, end)] = std::move(values);
    }
    return entries;
}

const Entries& ofAssetDir(const std::string& file, size_t fields, int lo, int hi) {
    struct Cache {
        std::string dir;
        Entries entries;
    };
    // Never destroyed: textures may ask during static destruction.
    static auto* caches = new std::map<std::string, Cache>();
    const std::string& dir = Files::instance().assetDir();
    auto [it, fresh] = caches->try_emplace(file);
    Cache& c = it->second;
    // The numbers' count and range are not part of the key, so calls for one file must agree on
    // them.
    if (fresh || c.dir != dir) {
        c.dir = dir;
        std::string text;
        Files::readFile(dir + "/" + file, text);
        c.entries = parse(text, fields, lo, hi);
    }
    return c.entries;
}

}  // namespace pn::manifest
