// Where files live: the read-only asset directory (one flat directory of built assets, with
// optional folders of per-language variants: de/, fr/, zh/, ...) and the per-user writable
// directory, and how files are read and written safely.
//
// Writes go through one atomic writer: the bytes go to a temporary file of their own beside the
// target ("<name>.tmp-<pid>-<n>", created exclusively and locked while it is written), which is
// flushed, synced and renamed over the target, and the directory is synced. A crash, a kill or a
// full disk leaves the old file or the new one, never half of one; every error is checked and a
// failed write is reported as failed. Two writers of one file, in one process or two, never share
// a temporary file. The temporary files a killed writer left are removed by removeLeftovers(),
// which the file's next reader calls: every name "<name>.tmp..." that no live writer holds.
//
// The per-user directories follow the XDG rules: a variable that holds a relative path is ignored;
// without an absolute $HOME there is no per-user directory (said once), and nothing is kept.
#pragma once

#include <functional>
#include <string>
#include <vector>

namespace pn {

class Files {
  public:
    static Files& instance();

    // The program's name; the default writable directory is named after it.
    void setProgramName(const std::string& name) { programName_ = name; }
    const std::string& programName() const { return programName_; }

    void setAssetDir(const std::string& dir) { assetDir_ = dir; }
    const std::string& assetDir() const { return assetDir_; }
    // Writable directory, with a trailing slash. Created on first use.
    void setWritableDir(const std::string& dir);
    // The writable directory with a trailing slash, made if needed; "" when there is none (no
    // home directory: said once in the log).
    std::string writableDir();
    // The writable directory as set, without filling in the default or creating it ("" if unset).
    const std::string& writableDirSetting() const { return writableDir_; }

    // The language folder of the asset directory tried first ("" for none): an asset found there
    // stands in for the flat one of the same name (the spoken praise in the player's language).
    void setLanguage(const std::string& folder) { language_ = folder; }
    const std::string& language() const { return language_; }
    // The language folder for the user's locale: the first of $LANGUAGE (a colon list), $LC_ALL,
    // $LC_MESSAGES and $LANG that names one the asset directory has, as "ll_CC" or "ll" (encoding
    // and modifier left off); "" for English, the C locale or a language without a folder.
    std::string languageForLocale() const;

    // Full path of an asset by its exact name (in the language folder first), or "" when it does
    // not exist. A missing asset is logged once; in strict mode it is also counted as an error
    // (see missingCount()).
    std::string assetPath(const std::string& name);
    bool assetExists(const std::string& name) const;
    bool readAsset(const std::string& name, std::string& out);

    // Strict mode: a missing asset is a failure of the run (tests turn it on).
    void setStrict(bool on) { strict_ = on; }
    bool strict() const { return strict_; }
    int missingCount() const { return missing_; }

    static bool readFile(const std::string& path, std::string& out);
    // Reads a file only when it is a regular file (a symbolic link to one is followed) of at most
    // `limit` bytes; false with the reason in `why` otherwise (a FIFO, a device, too large). Never
    // blocks on a FIFO and never reads more than `limit` + 1 bytes.
    static bool readSmallFile(const std::string& path, size_t limit, std::string& out, std::string& why);
    // The atomic writer (above). Makes the parent directory; a symbolic link is followed, so the
    // file it names is replaced and the link kept. False, with the reason in `why` when it is given,
    // when any step fails; the old file is then as it was.
    static bool writeFileAtomically(const std::string& path, const std::string& bytes,
                                    std::string* why = nullptr);
    // A file the user named (a dump, a screenshot): written atomically, unless the name is that of
    // something other than a regular file (a device such as /dev/stdout or /dev/full, a pipe), which
    // is written in place, every error checked. Makes no directory: a name in a missing one fails.
    static bool writeOutput(const std::string& path, const std::string& bytes, std::string* why = nullptr);
    // Removes the temporary files interrupted writes of `path` left beside it (those no live writer
    // holds); returns their paths.
    static std::vector<std::string> removeLeftovers(const std::string& path);
    // The same for every file of a directory: removes each "<name>.tmp-<pid>-<n>" the atomic writer
    // made that no live writer holds (a screenshot cut short among them); returns their paths.
    static std::vector<std::string> removeLeftoversIn(const std::string& dir);
    // Told the path of every file the atomic writer has written (a browser copies the writable
    // directory into its lasting storage then). Unset by default.
    static std::function<void(const std::string&)>& writeListener();

  private:
    std::string assetDir_ = "assets";
    std::string language_;
    std::string writableDir_;
    std::string programName_ = "game";
    bool strict_ = false;
    int missing_ = 0;
};

// $XDG_DATA_HOME, else $HOME/.local/share; $XDG_CONFIG_HOME, else $HOME/.config: only absolute
// paths count; "" when neither the variable nor HOME gives one.
std::string xdgDataHome();
std::string xdgConfigHome();
// xdgDataHome()/<program>/, or "" when there is no home.
std::string defaultWritableDir();

}  // namespace pn
