#include "engine/files.h"

#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <vector>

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

std::string Files::languageForLocale() const {
    std::vector<std::string> wanted;
    auto env = [](const char* k) {
        const char* v = std::getenv(k);
        return std::string(v ? v : "");
    };
    // As gettext reads them: LANGUAGE only counts when a locale is set at all.
    std::string locale = env("LC_ALL");
    if (locale.empty()) locale = env("LC_MESSAGES");
    if (locale.empty()) locale = env("LANG");
    if (locale.empty() || locale == "C" || locale == "POSIX" || locale.compare(0, 2, "C.") == 0) return "";
    std::string list = env("LANGUAGE");
    for (size_t at = 0; at <= list.size() && !list.empty();) {
        size_t colon = list.find(':', at);
        wanted.push_back(list.substr(at, colon == std::string::npos ? std::string::npos : colon - at));
        if (colon == std::string::npos) break;
        at = colon + 1;
    }
    wanted.push_back(locale);
    for (std::string w : wanted) {
        w = w.substr(0, w.find_first_of(".@"));
        if (w.empty() || w.find('/') != std::string::npos || w.find("..") != std::string::npos) continue;
        std::string lang = w.substr(0, w.find('_'));
        if (lang == "en") return "";  // the flat set is English
        std::error_code ec;
        for (const std::string& folder : {w, lang})
            if (!folder.empty() && fs::is_directory(fs::path(assetDir_) / folder, ec)) return folder;
    }
    return "";
}

std::string Files::assetPath(const std::string& name) {
    if (!language_.empty() && !name.empty() && name.find('/') == std::string::npos) {
        std::error_code ec;
        fs::path local = fs::path(assetDir_) / language_ / name;
        if (fs::is_regular_file(local, ec)) return local.string();
    }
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
