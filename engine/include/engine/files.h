// Where files live: the read-only asset directory (one flat directory of built assets, with
// optional folders of per-language variants: de/, fr/, zh/, ...) and the per-user writable directory.
#pragma once

#include <functional>
#include <string>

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
    // Writes `text` to a temporary file beside `path`, syncs it, renames it over `path` and syncs the
    // directory, so a crash or a power cut leaves the old file or the new one, never half of one.
    // Makes the parent directory. `tmp` names the temporary file (default: one per process).
    static bool writeFileAtomically(const std::string& path, const std::string& text,
                                    const std::string& tmp = "");
    // Told the path of every file writeFileAtomically has written (a browser copies the
    // writable directory into its lasting storage then). Unset by default.
    static std::function<void(const std::string&)>& writeListener();

  private:
    std::string assetDir_ = "assets";
    std::string language_;
    std::string writableDir_;
    std::string programName_ = "game";
    bool strict_ = false;
    int missing_ = 0;
};

// $XDG_DATA_HOME/<program> or ~/.local/share/<program>.
std::string defaultWritableDir();

}  // namespace pn
