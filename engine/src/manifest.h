// The small manifests the asset pipeline writes beside the assets: one line a file, its name and
// then whole numbers, tab separated ("picture-sizes.txt", "sound-lengths.txt").
#pragma once

#include <string>
#include <unordered_map>
#include <vector>

namespace pn::manifest {

using Entries = std::unordered_map<std::string, std::vector<int>>;

// The lines "NAME<TAB>N1<TAB>...<TAB>Nk" with k = `fields` numbers, each in [lo, hi]; any other line
// is skipped. The name is everything before the last k tabs.
Entries parse(const std::string& text, size_t fields, int lo, int hi);

// The manifest `file` of the current asset directory, parsed as parse() does, read once per
// directory. Empty when the file is absent: a manifest is optional, and its absence is no
// missing asset.
const Entries& ofAssetDir(const std::string& file, size_t fields, int lo, int hi);

}  // namespace pn::manifest
