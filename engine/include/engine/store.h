// Persistent key-value store of booleans. An absent key reads false. The file lives in the
// writable directory and is replaced atomically on flush: the temporary file is written, flushed
// and synced, renamed over the file, and the directory is synced, so a crash or a power cut in the
// middle of a write leaves the old contents or the new ones, never a mix. A temporary file left
// by an interrupted write is removed at the first load. A damaged or unreadable file reads as
// empty, with one log line.
#pragma once

#include <map>
#include <string>

namespace pn {

class UserDefault {
  public:
    static UserDefault* getInstance();
    static constexpr const char* kFileName = "settings.json";

    bool getBoolForKey(const std::string& key, bool defaultValue = false);
    void setBoolForKey(const std::string& key, bool value);
    // Writes the file now. Returns false when it could not be written.
    bool flush();

    // Forgets what was loaded, so the next read loads the file again (tests, new data dir).
    void reset();
    std::string filePath() const;

    // The file's text to values: false for text that is not a JSON object (entries that are not
    // booleans are skipped).
    static bool parse(const std::string& text, std::map<std::string, bool>& values);

  private:
    void load();
    bool loaded_ = false;
    std::map<std::string, bool> values_;
};

}  // namespace pn
