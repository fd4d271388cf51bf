/*
 * Keeps boolean settings in memory and stores them as one JSON object in the writable directory.
 * The file is read on first use, by whichever of the getter, setter or flush comes first. Setting
 * a value changes memory alone; it reaches the disk at the next flush, which rewrites the whole
 * file.
 */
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
    return Files::instance().writableDir() + kFileName;
}

// Drops values not yet flushed; the next access reads the file again.
void UserDefault::reset() {
    loaded_ = false;
    values_.clear();
}

bool UserDefault::parse(const std::string& text, std::map<std::string, bool>& values) {
    values.clear();
    // With exceptions turned off, bad JSON comes back as a discarded value. Entries that are not
    // booleans are skipped: {"a": true, "b": 1} yields just a, and the next flush writes the file
    // without b.
    auto j = nlohmann::json::parse(text, nullptr, false);
    if (j.is_discarded() || !j.is_object()) return false;
    for (auto& [k, v] : j.items())
        if (v.is_boolean()) values[k] = v.get<bool>();
    return true;
}

void UserDefault::load() {
    if (loaded_) return;
    // Set before reading, so a missing or damaged file is tried and logged once, not on every
    // access.
    loaded_ = true;
    values_.clear();
    std::string path = filePath(), text;
    std::error_code ec;
    // A write cut short (a kill, a crash, a power cut) leaves its temporary file: the settings
    // file itself still holds the last complete write.
    std::string tmp = path + ".tmp";
    if (std::filesystem::exists(tmp, ec)) {
        std::filesystem::remove(tmp, ec);
        log("settings: removed %s left by an unfinished write", tmp.c_str());
    }
    if (!std::filesystem::exists(path, ec)) return;
    if (!Files::readFile(path, text)) {
        log("settings file %s cannot be read; starting with defaults", path.c_str());
        return;
    }
    if (!parse(text, values_)) log("settings file %s is damaged; starting with defaults", path.c_str());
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
    // Without this, a flush before any other access would replace the saved settings with an empty
    // object.
    load();
    Trace::instance().emit({{"ev", "flush"}});
    nlohmann::json j = nlohmann::json::object();
    for (auto& [k, v] : values_) j[k] = v;
    std::string text = j.dump(2) + "\n";
    std::string path = filePath();
    // A fixed temporary name, so that the next start finds and removes one a kill left behind.
    if (!Files::writeFileAtomically(path, text, path + ".tmp")) {
        log("settings file %s cannot be written", path.c_str());
        return false;
    }
    return true;
}

}  // namespace pn
