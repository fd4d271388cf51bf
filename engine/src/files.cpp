#include "engine/files.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <vector>

#include "engine/log.h"

namespace fs = std::filesystem;

namespace pn {

Files& Files::instance() {
    static Files f;
    return f;
}

namespace {

// An absolute path from the variable, or the home directory's `fallback`; "" for neither.
std::string xdgHome(const char* variable, const char* fallback) {
    const char* v = std::getenv(variable);
    if (v && v[0] == '/') return v;
    const char* home = std::getenv("HOME");
    if (home && home[0] == '/') return std::string(home) + "/" + fallback;
    return "";
}

std::string errnoText() {
    return std::strerror(errno);
}

// Sets *why (when asked for) and gives false.
bool failWith(std::string* why, const std::string& text) {
    if (why) *why = text;
    return false;
}

// Writes all of `bytes` to `fd`, through short writes and interruptions.
bool writeAll(int fd, const std::string& bytes) {
    size_t done = 0;
    while (done < bytes.size()) {
        ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            if (n == 0) errno = EIO;
            return false;
        }
        done += size_t(n);
    }
    return true;
}

bool sameFile(const struct stat& a, const struct stat& b) {
    return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

// The temporary files of `path`: "<name>.tmp" and whatever follows (the writer's "-<pid>-<n>", and
// the older names "<name>.tmp" and "<name>.tmp<pid>").
bool isTemporaryOf(const std::string& entry, const std::string& name) {
    const std::string prefix = name + ".tmp";
    return entry.size() >= prefix.size() && entry.compare(0, prefix.size(), prefix) == 0;
}

// The regular file (or the name not yet taken) a symbolic link names, so the file is replaced and
// the link kept; the path as given otherwise. A link to anything else (a device, a directory) is
// replaced itself: a rename never lands on a device.
std::string followLink(const std::string& path) {
    std::error_code ec;
    if (!fs::is_symlink(path, ec)) return path;
    fs::path target = fs::read_symlink(path, ec);
    if (ec) return path;
    if (target.is_relative()) target = fs::path(path).parent_path() / target;
    auto status = fs::status(target, ec);
    if (!fs::exists(status)) return target.lexically_normal().string();
    if (!fs::is_regular_file(status)) return path;
    fs::path real = fs::canonical(path, ec);
    return ec ? path : real.string();
}

}  // namespace

std::string xdgDataHome() {
    return xdgHome("XDG_DATA_HOME", ".local/share");
}

std::string xdgConfigHome() {
    return xdgHome("XDG_CONFIG_HOME", ".config");
}

std::string defaultWritableDir() {
    std::string base = xdgDataHome();
    return base.empty() ? "" : base + "/" + Files::instance().programName() + "/";
}

void Files::setWritableDir(const std::string& dir) {
    writableDir_ = dir;
    // Callers can append a file name directly, because a non-empty directory always ends in a
    // slash.
    if (!writableDir_.empty() && writableDir_.back() != '/') writableDir_ += '/';
}

std::string Files::writableDir() {
    if (writableDir_.empty()) {
        std::string dir = defaultWritableDir();
        if (dir.empty()) {
            logOnce(
                "no home directory (HOME names no absolute path, nor does XDG_DATA_HOME): settings are "
                "kept in memory for this run and no picture is saved");
            return "";
        }
        setWritableDir(dir);
    }
    std::error_code ec;
    fs::create_directories(writableDir_, ec);
    return writableDir_;
}

bool Files::assetExists(const std::string& name) const {
    // Names with a slash are refused, so subdirectories cannot be addressed.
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

bool Files::readSmallFile(const std::string& path, size_t limit, std::string& out, std::string& why) {
    out.clear();
    // Non-blocking, so a FIFO's open returns at once; it is refused below.
    int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd < 0) return failWith(&why, errnoText());
    struct stat st {};
    bool ok = fstat(fd, &st) == 0;
    if (!ok) {
        why = errnoText();
    } else if (!S_ISREG(st.st_mode)) {
        ok = failWith(&why, "not a regular file");
    } else if (uint64_t(st.st_size) > limit) {
        ok = failWith(&why, "larger than " + std::to_string(limit) + " bytes");
    }
    if (ok) {
        // The size may change under us: never more than limit + 1 bytes.
        out.resize(limit + 1);
        size_t got = 0;
        while (got < out.size()) {
            ssize_t n = ::read(fd, &out[got], out.size() - got);
            if (n < 0 && errno == EINTR) continue;
            if (n < 0) {
                ok = failWith(&why, errnoText());
                break;
            }
            if (n == 0) break;
            got += size_t(n);
        }
        out.resize(got);
        if (ok && got > limit) ok = failWith(&why, "larger than " + std::to_string(limit) + " bytes");
    }
    ::close(fd);
    if (!ok) out.clear();
    return ok;
}

namespace {

// The atomic writer; `makeParent` makes the directory the file goes in.
bool writeAtomically(const std::string& given, const std::string& bytes, std::string* why, bool makeParent) {
    static std::atomic<unsigned> counter{0};
    const std::string path = followLink(given);
    std::error_code ec;
    fs::path parent = fs::path(path).parent_path();
    if (makeParent && !parent.empty()) fs::create_directories(parent, ec);
    const std::string stem = path + ".tmp-" + std::to_string(::getpid()) + "-";
    std::string tmp;
    int fd = -1;
    // A name of our own, created exclusively and locked. A start that sweeps leftovers takes only
    // unlocked files; should it take ours between our open and our lock, the name no longer leads
    // to our file, and we take another.
    for (int attempt = 0; attempt < 100 && fd < 0; ++attempt) {
        tmp = stem + std::to_string(++counter);
        fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd < 0) {
            if (errno == EEXIST) continue;
            return failWith(why, errnoText());
        }
        struct stat mine {
        }, named{};
        if (flock(fd, LOCK_EX) != 0 || fstat(fd, &mine) != 0 || ::stat(tmp.c_str(), &named) != 0 ||
            !sameFile(mine, named)) {
            ::close(fd);
            fd = -1;
        }
    }
    if (fd < 0) return failWith(why, "no temporary file could be made beside it");
    bool ok = writeAll(fd, bytes) && fsync(fd) == 0;
    std::string reason = ok ? "" : errnoText();
    if (ok && std::rename(tmp.c_str(), path.c_str()) != 0) {
        ok = false;
        reason = errnoText();
    }
    if (!ok) ::unlink(tmp.c_str());
    // Closing drops the lock; a close that fails after a good fsync loses nothing.
    ::close(fd);
    if (!ok) return failWith(why, reason);
    // The rename lives in the directory: sync it too. Some file systems cannot sync a directory;
    // the rename has happened all the same.
    int dir = ::open(parent.empty() ? "." : parent.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir >= 0) {
        fsync(dir);
        ::close(dir);
    }
    if (Files::writeListener()) Files::writeListener()(path);
    return true;
}

}  // namespace

bool Files::writeFileAtomically(const std::string& path, const std::string& bytes, std::string* why) {
    return writeAtomically(path, bytes, why, true);
}

bool Files::writeOutput(const std::string& path, const std::string& bytes, std::string* why) {
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0 || S_ISREG(st.st_mode))
        return writeAtomically(path, bytes, why, false);
    if (S_ISDIR(st.st_mode)) return failWith(why, "it is a directory");
    int fd = ::open(path.c_str(), O_WRONLY | O_TRUNC | O_CLOEXEC | O_NOCTTY);
    if (fd < 0) return failWith(why, errnoText());
    bool ok = writeAll(fd, bytes);
    std::string reason = ok ? "" : errnoText();
    if (::close(fd) != 0 && ok) {
        ok = false;
        reason = errnoText();
    }
    return ok || failWith(why, reason);
}

namespace {

// The atomic writer's own temporary names: "<name>.tmp-<digits>-<digits>".
bool isWritersTemporary(const std::string& entry) {
    size_t at = entry.rfind(".tmp-");
    if (at == std::string::npos || at == 0) return false;
    size_t dash = entry.find('-', at + 5);
    auto digits = [&](size_t from, size_t to) {
        return to > from && entry.find_first_not_of("0123456789", from) >= to;
    };
    return dash != std::string::npos && digits(at + 5, dash) && digits(dash + 1, entry.size());
}

// Removes the entries of `dir` that `match` takes and no live writer holds.
std::vector<std::string> removeUnheld(const fs::path& dir,
                                      const std::function<bool(const std::string&)>& match) {
    std::vector<std::string> removed;
    std::error_code ec;
    for (fs::directory_iterator it(dir.empty() ? fs::path(".") : dir, ec), end; !ec && it != end;
         it.increment(ec)) {
        const std::string entry = it->path().filename().string();
        if (!match(entry)) continue;
        const std::string p = it->path().string();
        int fd = ::open(p.c_str(), O_RDONLY | O_NONBLOCK | O_NOFOLLOW | O_CLOEXEC | O_NOCTTY);
        if (fd < 0) {
            // A symbolic link or something unreadable under a temporary name: no writer's file.
            if (errno == ELOOP && ::unlink(p.c_str()) == 0) removed.push_back(p);
            continue;
        }
        struct stat mine {
        }, named{};
        // Held by a live writer: its lock is on it. Checked again after the lock that the name
        // still leads to the file locked (the writer may have renamed it in between).
        if (flock(fd, LOCK_EX | LOCK_NB) == 0 && fstat(fd, &mine) == 0 && ::lstat(p.c_str(), &named) == 0 &&
            sameFile(mine, named) && ::unlink(p.c_str()) == 0)
            removed.push_back(p);
        ::close(fd);
    }
    return removed;
}

}  // namespace

std::vector<std::string> Files::removeLeftovers(const std::string& given) {
    const std::string path = followLink(given);
    const std::string name = fs::path(path).filename().string();
    return removeUnheld(fs::path(path).parent_path(),
                        [&](const std::string& entry) { return isTemporaryOf(entry, name); });
}

std::vector<std::string> Files::removeLeftoversIn(const std::string& dir) {
    return removeUnheld(fs::path(dir), isWritersTemporary);
}

std::function<void(const std::string&)>& Files::writeListener() {
    static std::function<void(const std::string&)> listener;
    return listener;
}

}  // namespace pn
