#include "engine/files.h"

#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "engine/log.h"

namespace fs = std::filesystem;

namespace pn {

Files& Files::instance() {
    static Files f;
    return f;
}

std::string defaultWritableDir() {
    const std::string& name = Files::instance().programName();
    const char* xdg = std::getenv("XDG_DATA_HOME");
    if (xdg && *xdg) return std::string(xdg) + "/" + name + "/";
    const char* home = std::getenv("HOME");
    return std::string(home && *home ? home : ".") + "/.local/share/" + name + "/";
}

void Files::setWritableDir(const std::string& dir) {
    writableDir_ = dir;
    if (!writableDir_.empty() && writableDir_.back() != '/') writableDir_ += '/';
}

std::string Files::writableDir() {
    if (writableDir_.empty()) setWritableDir(defaultWritableDir());
    std::error_code ec;
    fs::create_directories(writableDir_, ec);
    return writableDir_;
}

bool Files::assetExists(const std::string& name) const {
    if (name.empty() || name.find('/') != std::string::npos) return false;
    std::error_code ec;
    return fs::is_regular_file(fs::path(assetDir_) / name, ec);
}

std::string Files::assetPath(const std::string& name) {
    if (assetExists(name)) return (fs::path(assetDir_) / name).string();
    ++missing_;
    logOnce("missing asset: " + name);
    return "";
}

bool Files::readAsset(const std::string& name, std::string& out) {
    std::string p = assetPath(name);
    return !p.empty() && readFile(p, out);
}

bool Files::readFile(const std::string& path, std::string& out) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    std::ostringstream ss;
    ss << in.rdbuf();
    out = ss.str();
    return true;
}

bool Files::writeFileAtomically(const std::string& path, const std::string& text,
                                const std::string& tmpName) {
    std::error_code ec;
    fs::path parent = fs::path(path).parent_path();
    if (!parent.empty()) fs::create_directories(parent, ec);
    // By default one temporary file per process, so two games closing at once do not write into
    // each other's.
    std::string tmp = tmpName.empty() ? path + ".tmp" + std::to_string(::getpid()) : tmpName;
    FILE* f = std::fopen(tmp.c_str(), "wb");
    if (!f) return false;
    bool ok = std::fwrite(text.data(), 1, text.size(), f) == text.size();
    ok = std::fflush(f) == 0 && ok;
    ok = fsync(fileno(f)) == 0 && ok;
    ok = std::fclose(f) == 0 && ok;
    if (ok) fs::rename(tmp, path, ec);
    if (!ok || ec) {
        fs::remove(tmp, ec);
        return false;
    }
    // The rename lives in the directory: sync it too. Some file systems cannot sync a directory;
    // the rename has happened all the same.
    int dir = ::open(parent.empty() ? "." : parent.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir >= 0) {
        fsync(dir);
        ::close(dir);
    }
    if (writeListener()) writeListener()(path);
    return true;
}

std::function<void(const std::string&)>& Files::writeListener() {
    static std::function<void(const std::string&)> listener;
    return listener;
}

}  // namespace pn
