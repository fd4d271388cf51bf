#include "bridge/desktop_host.h"

#include <cstdlib>
#include <ctime>
#include <filesystem>

#include "engine/files.h"
#include "engine/log.h"

namespace pn {

namespace {
// Every method the game may call, by name and signature.
const std::map<std::string, std::string>& knownMethods() {
    static const std::map<std::string, std::string> m = {
        {"interstitialAd", "()V"},   {"RewardVideoAD", "()V"},       {"bannerAdTop", "()V"},
        {"bannerAdBottom", "()V"},   {"hideBanner", "()V"},          {"bannerHeight", "()Ljava/lang/String;"},
        {"showRectangleBanner", "(I)V"}, {"rectangleBannerHide", "()V"}, {"showIconAd", "(IIII)V"},
        {"isIconLoaded", "()Ljava/lang/String;"}, {"ShowAlertAD", "()V"}, {"isAlertLoaded", "()Ljava/lang/String;"},
        {"moreApps", "()V"},         {"launchMarket", "()V"},        {"popup1", "()V"},
        {"SaveImageAndroidJNI", "(Ljava/lang/String;)V"}, {"ShareImageAndroidJNI", "(Ljava/lang/String;)V"},
        {"isConnectedToInternet", "()Z"},
    };
    return m;
}

bool parseInt(const std::string& s, int& out) {
    if (s.empty()) return false;
    char* end = nullptr;
    long v = std::strtol(s.c_str(), &end, 10);
    if (*end || v < 0 || v > 100000) return false;
    out = int(v);
    return true;
}

// Copies `name` from the writable directory into the pictures directory under a name of its own,
// so that earlier pictures are kept.
void saveImage(const std::vector<HostArg>& args) {
    namespace fs = std::filesystem;
    const std::string* name = args.empty() ? nullptr : std::get_if<std::string>(&args[0]);
    if (!name || name->empty() || name->find('/') != std::string::npos) {
        log("desktop host: SaveImageAndroidJNI needs a file name");
        return;
    }
    fs::path from = fs::path(Files::instance().writableDir()) / *name;
    fs::path dir = DesktopHost::picturesDir();
    std::error_code ec;
    if (!fs::is_regular_file(from, ec)) {
        log("desktop host: no %s to save", from.c_str());
        return;
    }
    fs::create_directories(dir, ec);
    char stamp[32];
    std::time_t now = std::time(nullptr);
    std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", std::localtime(&now));
    fs::path to = dir / ("PebbleNest-" + std::string(stamp) + ".png");
    for (int i = 2; fs::exists(to, ec); ++i)
        to = dir / ("PebbleNest-" + std::string(stamp) + "-" + std::to_string(i) + ".png");
    if (fs::copy_file(from, to, ec))
        log("desktop host: picture saved to %s", to.c_str());
    else
        log("desktop host: cannot save the picture to %s", to.c_str());
}
}  // namespace

std::string DesktopHost::picturesDir() {
    if (const char* p = std::getenv("XDG_PICTURES_DIR"); p && *p) return p;
    const char* home = std::getenv("HOME");
    return std::string(home && *home ? home : ".") + "/Pictures";
}

bool DesktopHost::set(const std::string& key, const std::string& value) {
    if (key == "online") {
        if (value != "0" && value != "1") return false;
        online = value == "1";
    } else if (key == "banner") {
        return parseInt(value, banner);
    } else if (key == "icon") {
        icon = value;
    } else if (key == "overlay") {
        overlay = value;
    } else if (key == "text") {
        auto sp = value.find(' ');
        if (sp == std::string::npos || sp == 0) return false;
        text[value.substr(0, sp)] = value.substr(sp + 1);
    } else if (key == "missing") {
        if (value.empty()) return false;
        missing.insert(value);
    } else {
        return false;
    }
    return true;
}

bool DesktopHost::has(const std::string&, const std::string& method, const std::string& sig) {
    if (missing.count(method)) return false;
    auto it = knownMethods().find(method);
    return it != knownMethods().end() && it->second == sig;
}

HostResult DesktopHost::call(const std::string&, const std::string& method, const std::string&,
                             const std::vector<HostArg>& args) {
    HostResult r;
    r.found = true;
    if (method == "SaveImageAndroidJNI") {
        saveImage(args);
        return r;
    }
    if (method == "moreApps" || method == "launchMarket" || method == "ShareImageAndroidJNI" ||
        method == "popup1") {
        log("desktop host: %s is not available on the desktop", method.c_str());
        return r;
    }
    auto t = text.find(method);
    if (t != text.end()) {
        r.text = t->second;
        r.flag = t->second == "1" || t->second == "true";
        return r;
    }
    if (method == "isConnectedToInternet") r.flag = online;
    else if (method == "bannerHeight") r.text = std::to_string(banner);
    else if (method == "isIconLoaded") r.text = icon;
    else if (method == "isAlertLoaded") r.text = overlay;
    return r;
}

}  // namespace pn
