// Persistent key-value store of booleans. An absent key reads false. The file lives in the
// writable directory and is replaced through the atomic writer on flush (engine/files.h), so a
// crash or a power cut in the middle of a write leaves the old contents or the new ones, never a
// mix, and two games on one directory never share a temporary file. The temporary files of
// interrupted writes are removed at the first load. The file is read only when it is a regular
// file of at most kMaxFileSize bytes; one that is not, cannot be read, or is damaged (not a JSON
// object, or a value that is not a boolean) reads as empty, with one log line. Without a writable
// directory (no home) the values live in memory for the run.
#pragma once

#include <map>
#include <string>

namespace pn {

class UserDefault {
  public:
    static UserDefault* getInstance();
    static constexpr const char* kFileName = "settings.json";
    // The largest settings file read: a few keys take a hundred bytes.
    static constexpr size_t kMaxFileSize = 64 * 1024;

    bool getBoolForKey(const std::string& key, bool defaultValue = false);
    void setBoolForKey(const std::string& key, bool value);
    // Writes the file now. Returns false when it could not be written (or there is no directory).
    bool flush();

    // Forgets what was loaded, so the next read loads the file again (tests, new data dir).
    void reset();
    // The settings file's path; "" when there is no writable directory.
    std::string filePath() const;

    // The file's text to values: false for text that is not a JSON object of booleans (`values`
    // then holds the boolean entries of an object, and nothing for anything else).
    static bool parse(const std::string& text, std::map<std::string, bool>& values);

  private:
    void load();
    bool loaded_ = false;
    std::map<std::string, bool> values_;
};

}  // namespace pn
