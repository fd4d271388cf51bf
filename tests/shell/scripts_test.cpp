// Every driver script of tests/scripts/shell runs to its end in both window shapes, with every
// asset it asks for present, and writes its pictures at the window's size.
#include <filesystem>
#include <string>

#include "tests/shell/shell_support.h"

namespace {

namespace fs = std::filesystem;

TEST(ShellScripts, RunCleanlyInBothWindowShapes) {
    fs::path dir = fs::path(__FILE__).parent_path().parent_path() / "scripts" / "shell";
    size_t scripts = 0;
    for (const auto& entry : fs::directory_iterator(dir)) {
        if (entry.path().extension() != ".txt") continue;
        ++scripts;
        std::string script = driver::detail::readFile(entry.path().string());
        for (const char* window : {"640x1136", "1080x2340"}) {
            SCOPED_TRACE(entry.path().filename().string() + " " + window);
            auto r = driver::run(
                script,
                driver::RunOptions().withWindow(window).withHost("icon=YES").withArg("--strict-assets"));
            shell_test::expectRan(r);
            int w = std::stoi(window),
                h = std::stoi(std::string(window).substr(std::string(window).find('x') + 1));
            for (const auto& [name, size] : r.shots) EXPECT_EQ(size, std::make_pair(w, h)) << name;
        }
    }
    EXPECT_GT(scripts, 0u) << "no scripts in " << dir;
}

}  // namespace
