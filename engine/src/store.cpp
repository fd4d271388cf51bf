#include "engine/store.h"

#include <filesystem>
#include <nlohmann/json.hpp>

#include "engine/files.h"
#include "engine/log.h"
#include "engine/trace.h"

namespace pn {

UserDefault* UserDefault::getInstance() {
    static auto* u = new UserDefault();
    return u;
}

std::string UserDefault::filePath() const {
    std::string dir = Files::instance().writableDir();
    return dir.empty() ? "" : dir + kFileName;
}

// Drops values not yet flushed; the next access reads the file again.
void UserDefault::reset() {
    loaded_ = false;
    values_.clear();
}

bool UserDefault::parse(const std::string& text, std::map<std::string, bool>& values) {
    values.clear();
    auto j = nlohmann::json::parse(text, nullptr, false);
    if (j.is_discarded() || !j.is_object()) return false;
    // A value of another type is no setting we wrote: the file is damaged, but the settings it
    // still holds (a parent's sound switch, say) are kept; the others read as their defaults.
    bool whole = true;
    for (auto& [k, v] : j.items()) {
        if (v.is_boolean())
            values[k] = v.get<bool>();
        else
            whole = false;
    }
    return whole;
}

void UserDefault::load() {
    if (loaded_) return;
    loaded_ = true;
    values_.clear();
    std::string path = filePath(), text, why;
    if (path.empty()) return;  // no home: kept in memory (said once by Files)
    // A write cut short (a kill, a crash, a power cut) leaves its temporary file: the settings
    // file itself still holds the last complete write.
    for (const auto& tmp : Files::removeLeftovers(path))
        log("settings: removed %s left by an unfinished write", tmp.c_str());
    std::error_code ec;
    if (!std::filesystem::exists(std::filesystem::symlink_status(path, ec))) return;
    if (!Files::readSmallFile(path, kMaxFileSize, text, why)) {
        log("settings file %s cannot be read (%s); starting with defaults", path.c_str(), why.c_str());
        return;
    }
    if (!parse(text, values_))
        log(values_.empty() ? "settings file %s is damaged; starting with defaults"
                            : "settings file %s is damaged; keeping the settings it still holds",
            path.c_str());
}

bool UserDefault::getBoolForKey(const std::string& key, bool defaultValue) {
    load();
    auto it = values_.find(key);
    return it == values_.end() ? defaultValue : it->second;
}

void UserDefault::setBoolForKey(const std::string& key, bool value) {
    // Must come before the assignment, since a later first load would clear the new value.
    load();
    values_[key] = value;
    Trace::instance().emit({{"ev", "store"}, {"key", key}, {"value", value}});
}

bool UserDefault::flush() {
    load();
    Trace::instance().emit({{"ev", "flush"}});
    std::string path = filePath();
    if (path.empty()) return false;
    nlohmann::json j = nlohmann::json::object();
    for (auto& [k, v] : values_) j[k] = v;
    std::string why;
    if (!Files::writeFileAtomically(path, j.dump(2) + "\n", &why)) {
        log("settings file %s cannot be written (%s)", path.c_str(), why.c_str());
        return false;
    }
    return true;
}

}  // namespace pn
