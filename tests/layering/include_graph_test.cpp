// The game's include graph, read from the sources: a module is a header and its .cpp together
// (app/scene_shell.h + app/scene_shell.cpp); module A uses B when one of A's files includes B's
// header. The shell sits under every scene: nothing it uses may use it back (no cycle through it),
// and none of the scenes' own code is within its reach (it makes scenes through the maker the app
// hands it).
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

using Graph = std::map<std::string, std::set<std::string>>;

// The game library's directories (CMakeLists.txt's PN_GAME_SOURCES).
const char* const kGameDirs[] = {"app", "bridge", "screens", "kit", "activities", "minigames"};

std::string withoutExtension(const std::string& path) {
    const size_t dot = path.rfind('.');
    return dot == std::string::npos ? path : path.substr(0, dot);
}

Graph readGraph() {
    const fs::path root = PN_SOURCE_DIR;
    std::map<std::string, std::vector<fs::path>> files;
    for (const char* dir : kGameDirs)
        for (const auto& e : fs::recursive_directory_iterator(root / dir)) {
            const std::string ext = e.path().extension().string();
            if (ext != ".h" && ext != ".cpp") continue;
            files[withoutExtension(fs::relative(e.path(), root).generic_string())].push_back(e.path());
        }
    Graph g;
    const std::regex include(R"(^\s*#\s*include\s+"([^"]+)\")");
    for (const auto& [module, paths] : files) {
        g[module];
        for (const fs::path& p : paths) {
            std::ifstream in(p);
            std::string line;
            std::smatch m;
            while (std::getline(in, line))
                if (std::regex_search(line, m, include)) {
                    const std::string used = withoutExtension(m[1].str());
                    if (used != module && files.count(used)) g[module].insert(used);
                }
        }
    }
    return g;
}

// The modules reachable from `from`, each with the path that reaches it first.
std::map<std::string, std::vector<std::string>> reach(const Graph& g, const std::string& from) {
    std::map<std::string, std::vector<std::string>> paths;
    std::vector<std::string> todo = {from};
    paths[from] = {from};
    while (!todo.empty()) {
        const std::string m = todo.back();
        todo.pop_back();
        for (const std::string& next : g.at(m)) {
            if (paths.count(next)) continue;
            paths[next] = paths[m];
            paths[next].push_back(next);
            todo.push_back(next);
        }
    }
    return paths;
}

std::string joined(const std::vector<std::string>& path) {
    std::string s;
    for (const auto& m : path) s += (s.empty() ? "" : " -> ") + m;
    return s;
}

const std::string kShell = "app/scene_shell";

TEST(IncludeGraph, ReadsTheShellAndWhatItUses) {
    const Graph g = readGraph();
    ASSERT_TRUE(g.count(kShell)) << "the sources are where PN_SOURCE_DIR says";
    EXPECT_TRUE(g.at(kShell).count("app/shell_nodes")) << "the reader sees the shell's includes";
    EXPECT_TRUE(g.at(kShell).count("screens/setting_panel"));
}

TEST(IncludeGraph, NothingTheShellUsesUsesTheShellBack) {
    const Graph g = readGraph();
    for (const auto& [module, path] : reach(g, kShell)) {
        if (module == kShell) continue;
        if (g.at(module).count(kShell))
            ADD_FAILURE() << "a cycle through the shell: " << joined(path) << " -> " << kShell;
    }
}

TEST(IncludeGraph, TheShellReachesNoScenesCode) {
    const Graph g = readGraph();
    for (const auto& [module, path] : reach(g, kShell)) {
        const bool sceneCode = module.rfind("activities/", 0) == 0 || module.rfind("minigames/", 0) == 0 ||
                               module.rfind("kit/", 0) == 0 || module == "app/scene_table";
        EXPECT_FALSE(sceneCode) << "the shell reaches " << joined(path);
    }
}

}  // namespace
