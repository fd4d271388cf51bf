// The host's methods the game may call, by name and signature, as the host contract fixes them.
// Each host answers a lookup from this one table, leaving out what it does not have.
#pragma once

#include <map>
#include <string>

namespace pn {

// Name to signature of every host method the game calls.
inline const std::map<std::string, std::string>& hostMethods() {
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
        {"moreApps", "()V"},
        {"launchMarket", "()V"},
        {"popup1", "()V"},
        {"SaveImageAndroidJNI", "(Ljava/lang/String;)V"},
        {"ShareImageAndroidJNI", "(Ljava/lang/String;)V"},
        {"isConnectedToInternet", "()Z"},
    };
    return m;
}

// True when `method` with `sig` is one of the contract's methods.
inline bool isHostMethod(const std::string& method, const std::string& sig) {
    auto it = hostMethods().find(method);
    return it != hostMethods().end() && it->second == sig;
}

}  // namespace pn
