// A copy of the built asset directory made of symbolic links, in which a test removes a file or
// puts another in its place, to run the game against damaged or missing assets.
#pragma once

#include <filesystem>
#include <fstream>
#include <string>

#include "tests/driver_harness.h"

namespace robustness {

class AssetFarm {
  public:
    AssetFarm() {
        namespace fs = std::filesystem;
        for (const auto& e : fs::directory_iterator(PN_ASSET_DIR))
            fs::create_symlink(e.path(), fs::path(dir_.path()) / e.path().filename());
    }
    const std::string& path() const { return dir_.path(); }
    void remove(const std::string& name) { std::filesystem::remove(dir_.file(name)); }
    void replace(const std::string& name, const std::string& bytes) {
        remove(name);
        std::ofstream(dir_.file(name), std::ios::binary) << bytes;
    }
    // Run options that point the game at this directory.
    driver::RunOptions options() const { return driver::RunOptions().withArg("--assets").withArg(path()); }

  private:
    driver::TempDir dir_;
};

}  // namespace robustness
