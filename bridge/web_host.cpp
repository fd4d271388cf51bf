#include "bridge/web_host.h"

#include <map>

#include "engine/files.h"
#include "engine/log.h"

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif

namespace pn {

namespace {

// The methods a page answers, by name and signature.
const std::map<std::string, std::string>& pageMethods() {
    static const std::map<std::string, std::string> m = {
        {"interstitialAd", "()V"},
        {"RewardVideoAD", "()V"},
        {"bannerAdTop", "()V"},
        {"bannerAdBottom", "()V"},
        {"hideBanner", "()V"},
        {"bannerHeight", "()Ljava/lang/String;"},
        {"showRectangleBanner", "(I)V"},
        {"rectangleBannerHide", "()V"},
        {"showIconAd", "(IIII)V"},
        {"isIconLoaded", "()Ljava/lang/String;"},
        {"ShowAlertAD", "()V"},
        {"isAlertLoaded", "()Ljava/lang/String;"},
        {"SaveImageAndroidJNI", "(Ljava/lang/String;)V"},
        {"ShareImageAndroidJNI", "(Ljava/lang/String;)V"},
        {"isConnectedToInternet", "()Z"},
    };
    return m;
}

// Hands the file to the page, which offers it as a download under its own name.
void offerDownload(const std::vector<HostArg>& args) {
    const std::string* name = args.empty() ? nullptr : std::get_if<std::string>(&args[0]);
    if (!name || name->empty() || name->find('/') != std::string::npos) {
        log("web host: the picture needs a file name");
        return;
    }
    std::string path = Files::instance().writableDir() + *name;
#ifdef __EMSCRIPTEN__
    EM_ASM(
        {
            if (Module.pnOfferDownload) Module.pnOfferDownload(UTF8ToString($0), UTF8ToString($1));
        },
        path.c_str(), name->c_str());
#endif
    log("web host: %s offered as a download", name->c_str());
}

}  // namespace

bool WebHost::has(const std::string&, const std::string& method, const std::string& sig) {
    auto it = pageMethods().find(method);
    return it != pageMethods().end() && it->second == sig;
}

HostResult WebHost::call(const std::string&, const std::string& method, const std::string&,
                         const std::vector<HostArg>& args) {
    HostResult r;
    r.found = true;
    if (method == "SaveImageAndroidJNI" || method == "ShareImageAndroidJNI")
        offerDownload(args);
    else if (method == "bannerHeight")
        r.text = "0";
    else if (method == "isIconLoaded" || method == "isAlertLoaded")
        r.text = "NO";
    return r;  // connectivity: false; advertisements: nothing
}

}  // namespace pn
