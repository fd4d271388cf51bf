#include "bridge/web_host.h"

#include <map>

#include "bridge/host_methods.h"
#include "engine/files.h"
#include "engine/log.h"

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif

namespace pn {

namespace {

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
    // A page has no store and no exit prompt of its own.
    if (method == "moreApps" || method == "launchMarket" || method == "popup1") return false;
    return isHostMethod(method, sig);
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
