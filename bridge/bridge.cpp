/*
 * Passes the game's requests for ads, the store, picture sharing and the network state to static
 * methods of host classes, looked up through HostCalls by class, name and signature. BridgeClass
 * combines the single calls of Zephyra into what a screen needs, such as swapping a banner for a
 * box, and a BridgeCall at the head of an operation records it in the trace. Answers about rewards
 * come the other way, through free functions that hand them to one global listener. The banner
 * height the host reports is clamped here and then used for both the view's scale and the icon's
 * position.
 */
#include "bridge/bridge.h"

#include <algorithm>
#include <cstdlib>
#include <sstream>

#include "app/globals.h"
#include "engine/director.h"
#include "engine/files.h"
#include "engine/host.h"
#include "engine/log.h"
#include "engine/render.h"
#include "engine/trace.h"

using pn::HostArg;
using pn::HostCalls;
using pn::HostMethodInfo;

// Borrowed, not owned; null means nobody listens. A listener has to be removed before it is
// destroyed, or the next reward event would call a dead object.
ZephyraRewardListener* zephyraRewardListener = nullptr;

namespace {

// A variable that is set but empty counts as unset.
std::string setting(const char* env, const char* fallback) {
    const char* v = std::getenv(env);
    return v && *v ? v : fallback;
}

// Traces a bridge operation and marks it in the trace for as long as it runs: a query's identical
// repeats (the per-frame banner poll) are left out of the trace file (engine/trace.h).
class BridgeCall {
  public:
    // The scope is opened before the event is emitted, so the event belongs to it. Braced
    // arguments arrive as a JSON array, and null leaves out the "args" entry.
    explicit BridgeCall(const char* op, nlohmann::json args = nullptr, const char* cls = "BridgeClass",
                        bool query = false)
        : scope_(query, std::string(cls) + "::" + op) {
        nlohmann::json e = {{"ev", "bridge"}, {"class", cls}, {"op", op}};
        if (!args.is_null()) e["args"] = std::move(args);
        pn::Trace::instance().emit(std::move(e));
    }

  private:
    // Closes when the BridgeCall is destroyed, so callers must give it a name; a temporary would
    // end before the operation starts.
    pn::Trace::Scope scope_;
};
constexpr bool kQuery = true;

// Does nothing if the host lacks the method, so the game also runs on a host without ads. The
// signature is in JNI form and must agree with the arguments: "(I)V" takes one int and returns
// nothing.
void callVoid(const std::string& cls, const char* method, const char* sig,
              const std::vector<HostArg>& args = {}) {
    HostMethodInfo info;
    if (HostCalls::instance().getStaticMethodInfo(info, cls, method, sig))
        HostCalls::instance().callStaticVoidMethod(info, args);
}

// False means the host has no such method, and out is then left as it was.
bool callText(const std::string& cls, const char* method, std::string& out) {
    HostMethodInfo info;
    if (!HostCalls::instance().getStaticMethodInfo(info, cls, method, "()Ljava/lang/String;")) return false;
    out = HostCalls::instance().callStaticStringMethod(info);
    return true;
}

void adsVoid(const char* method) {
    callVoid(HostClasses::ads(), method, "()V");
}

float windowHeight() {
    return pn::Director::getInstance()->getWinSize().height;
}

// The banner height the layout makes room for: the host's answer, kept between 0 and a third of
// the window, so that a wild answer (2000 would turn the layer upside down, 1136 squeeze it to
// nothing) still leaves the game usable. An answer out of range is logged once for each value.
int bannerHeightForLayout() {
    // Remembers the last value logged, so a poll in every frame does not fill the log with the
    // same line.
    static int lastLogged = 0;
    const int asked = Zephyra::getBannerHeight();
    // For a window 1136 high the limit is 378: an answer of 2000 becomes 378, -5 becomes 0, and
    // 100 stays.
    const int most = int(windowHeight() / 3);
    const int used = std::clamp(asked, 0, most);
    if (used != asked && asked != lastLogged) {
        lastLogged = asked;
        pn::log("banner height %d is out of range; the layout makes room for %d", asked, used);
    }
    return used;
}

}  // namespace

// The environment is read at the first call only, as in the two functions below; a later change to
// it has no effect.
const std::string& HostClasses::activity() {
    static const std::string s = setting("PN_HOST_ACTIVITY_CLASS", "org/pebblenest/game/AppActivity");
    return s;
}
const std::string& HostClasses::ads() {
    static const std::string s = setting("PN_HOST_ADS_CLASS", "org/pebblenest/ads/ZephyraAdBridge");
    return s;
}
const std::string& HostClasses::connectivity() {
    static const std::string s = setting("PN_HOST_NET_CLASS", "org/pebblenest/game/InternetStatus");
    return s;
}

// Reads the leading integer and ignores what follows: "90px" gives 90. Empty text, text without a
// number in front and a number too large for int give 0. A negative number passes through, to be
// clamped by bannerHeightForLayout.
int parseBannerHeight(const std::string& text) {
    std::istringstream in(text);
    int h = 0;
    if (!(in >> h)) return 0;
    return h;
}

// ---------------- Zephyra ----------------

void Zephyra::showInterstitialAds() {
    BridgeCall call("showInterstitialAds", nullptr, "Zephyra");
    adsVoid("interstitialAd");
}
void Zephyra::showRewardAds() {
    BridgeCall call("showRewardAds", nullptr, "Zephyra");
    adsVoid("RewardVideoAD");
}
void Zephyra::showBannerAdsTop() {
    BridgeCall call("showBannerAdsTop", nullptr, "Zephyra");
    adsVoid("bannerAdTop");
}
void Zephyra::showBannerAdsBottom() {
    BridgeCall call("showBannerAdsBottom", nullptr, "Zephyra");
    adsVoid("bannerAdBottom");
}
void Zephyra::hideBannerAds() {
    BridgeCall call("hideBannerAds", nullptr, "Zephyra");
    adsVoid("hideBanner");
}
void Zephyra::showRectangleBanner(rectangleBannerPostion position) {
    BridgeCall call("showRectangleBanner", {int(position)}, "Zephyra");
    callVoid(HostClasses::ads(), "showRectangleBanner", "(I)V", {int(position)});
}
void Zephyra::hideRectangleBanner() {
    BridgeCall call("hideRectangleBanner", nullptr, "Zephyra");
    adsVoid("rectangleBannerHide");
}
void Zephyra::ShowOverlayAD() {
    BridgeCall call("ShowOverlayAD", nullptr, "Zephyra");
    adsVoid("ShowAlertAD");
}
void Zephyra::showMoreApps() {
    BridgeCall call("showMoreApps", nullptr, "Zephyra");
    adsVoid("moreApps");
}

void Zephyra::showIconAd(float x, float y, float w, float h) {
    // The rectangle of a centred w x h box at (x, y), in screen pixels with the origin top left.
    auto* d = pn::Director::getInstance();
    // The frame is in screen pixels and the window in design units; the scales lead from one to
    // the other.
    pn::Size frame = d->getFrameSize(), win = d->getWinSize();
    float sx = d->getScaleX(), sy = d->getScaleY();
    BridgeCall call("showIconAd", {x, y, w, h}, "Zephyra");
    // Offsets are taken from the centre, so the box stays in place when the scaled design does not
    // exactly fill the frame. With a window of 640 x 1136, a frame of 1280 x 2272 and scales of 2,
    // a box of 100 x 100 at (320, 568) gets left 540, top 1036 and a size of 200 x 200.
    float left = frame.width / 2 + (x - w / 2 - win.width / 2) * sx;
    // The window's y runs upwards, so the upper edge is y + h / 2 and is subtracted.
    float top = frame.height / 2 - (y + h / 2 - win.height / 2) * sy;
    callVoid(HostClasses::ads(), "showIconAd", "(IIII)V", {int(left), int(top), int(w * sx), int(h * sy)});
}

void Zephyra::hideIconAd() {
    // Hiding is a request for a box without width or height, so the trace also shows a showIconAd.
    showIconAd(0, 0, 0, 0);
}

bool Zephyra::isIconADLoaded() {
    BridgeCall call("isIconADLoaded", nullptr, "Zephyra", kQuery);
    std::string t;
    // Just the exact text "YES" counts; other text or a missing method means not loaded.
    return callText(HostClasses::ads(), "isIconLoaded", t) && t == "YES";
}

bool Zephyra::isOverlayADLoaded() {
    BridgeCall call("isOverlayADLoaded", nullptr, "Zephyra", kQuery);
    std::string t;
    return callText(HostClasses::ads(), "isAlertLoaded", t) && t == "YES";
}

// The host's raw answer, or 0 without the method. Layout code should go through
// bannerHeightForLayout, which keeps it in range.
int Zephyra::getBannerHeight() {
    BridgeCall call("getBannerHeight", nullptr, "Zephyra", kQuery);
    std::string t;
    return callText(HostClasses::ads(), "bannerHeight", t) ? parseBannerHeight(t) : 0;
}

// There is one slot: a new listener replaces the one before it.
void Zephyra::setZephyraRewardListener(ZephyraRewardListener* l) {
    zephyraRewardListener = l;
}
void Zephyra::removeZephyraRewardListener() {
    zephyraRewardListener = nullptr;
}

// This and the two functions below are where reward events enter; without a listener they are
// dropped.
void ZephyraOnRewardADLoaded() {
    if (zephyraRewardListener) zephyraRewardListener->onRewardAdLoaded();
}
void ZephyraOnRewardAdFailedToLoad() {
    if (zephyraRewardListener) zephyraRewardListener->onRewardAdFailedToLoad();
}
void ZephyraOnUserEarnedReward() {
    if (zephyraRewardListener) zephyraRewardListener->onUserEarnedReward();
}

// ---------------- BridgeClass ----------------

void BridgeClass::Show_Admob_FullAd() {
    BridgeCall call("Show_Admob_FullAd");
    Zephyra::showInterstitialAds();
}
void BridgeClass::Show_Reward_Ad() {
    BridgeCall call("Show_Reward_Ad");
    Zephyra::showRewardAds();
}
void BridgeClass::Hide_Banner_Ad() {
    BridgeCall call("Hide_Banner_Ad");
    Zephyra::hideBannerAds();
}
void BridgeClass::Show_Bottom_Banner_Ad() {
    BridgeCall call("Show_Bottom_Banner_Ad");
    // The rectangle and the strip banners are not shown together, so the rectangle goes first.
    Zephyra::hideRectangleBanner();
    Zephyra::showBannerAdsBottom();
    IS_TOP_ADS = false;
}
void BridgeClass::Show_Top_Banner_Ad() {
    BridgeCall call("Show_Top_Banner_Ad");
    Zephyra::hideRectangleBanner();
    Zephyra::showBannerAdsTop();
    IS_TOP_ADS = true;
}
void BridgeClass::Show_Box_Ad() {
    BridgeCall call("Show_Box_Ad");
    Zephyra::showRectangleBanner(RECT_CENTER);
    Zephyra::hideBannerAds();
    Zephyra::hideIconAd();
}
void BridgeClass::Hide_Box_Ad() {
    BridgeCall call("Hide_Box_Ad");
    Zephyra::hideRectangleBanner();
    // Closing the box brings the top banner back, which also sets IS_TOP_ADS.
    Show_Top_Banner_Ad();
}
void BridgeClass::Hide_Banner_Box_Ad() {
    BridgeCall call("Hide_Banner_Box_Ad");
    Hide_Box_Ad();
    // Has to come last, because Hide_Box_Ad has just asked for the top banner again.
    Zephyra::hideBannerAds();
}
void BridgeClass::Show_Icon_Ad(float x, float y, float w, float h) {
    BridgeCall call("Show_Icon_Ad", {x, y, w, h});
    float b = float(bannerHeightForLayout());
    float H = windowHeight();
    // The same squeeze the scene layer gets, so the icon stays over its frame sprite.
    Zephyra::showIconAd(x, y - (b * y) / H, w, h);
}
void BridgeClass::Hide_Icon_Ad() {
    BridgeCall call("Hide_Icon_Ad");
    Zephyra::hideIconAd();
}
void BridgeClass::Show_Overlay_Ad() {
    BridgeCall call("Show_Overlay_Ad");
    Zephyra::ShowOverlayAD();
}
// Only looks the method up and does not call it, so nothing opens and nothing is traced.
bool BridgeClass::HasStore() {
    HostMethodInfo info;
    return HostCalls::instance().getStaticMethodInfo(info, HostClasses::ads(), "moreApps", "()V");
}

void BridgeClass::MoreGame() {
    BridgeCall call("MoreGame");
    Zephyra::showMoreApps();
}
void BridgeClass::RateGame() {
    BridgeCall call("RateGame");
    callVoid(HostClasses::activity(), "launchMarket", "()V");
}
void BridgeClass::exitGame() {
    BridgeCall call("exitGame");
    callVoid(HostClasses::activity(), "popup1", "()V");
}
void BridgeClass::SaveMyImage() {
    BridgeCall call("SaveMyImage");
    pn::logLine("BridgeClass::SaveMyImage");
    // The host gets the bare file name, the same one CaptureScreen writes, so the capture has to
    // come first.
    callVoid(HostClasses::activity(), "SaveImageAndroidJNI", "(Ljava/lang/String;)V",
             {std::string("ScreenShot.png")});
}
void BridgeClass::ShareMyImage() {
    BridgeCall call("ShareMyImage");
    pn::logLine("BridgeClass::ShareMyImage");
    callVoid(HostClasses::activity(), "ShareImageAndroidJNI", "(Ljava/lang/String;)V",
             {std::string("ScreenShot.png")});
}

// Draws the running scene again into an offscreen picture of fixed size on a transparent ground,
// so the result does not depend on the window's size.
void BridgeClass::CaptureScreen() {
    BridgeCall call("CaptureScreen");
    auto* d = pn::Director::getInstance();
    const std::string dir = pn::Files::instance().writableDir();
    // The name is appended directly, so the directory must end with a separator.
    std::string path = dir + "ScreenShot.png";
    // Written atomically: a save that fails (a full disk) is said and leaves the last picture whole.
    if (pn::Renderer* r = d->getRenderer(); r && r->beginOffscreen(640, 1136, pn::Color4B(0, 0, 0, 0))) {
        d->drawRunningScene(*r);
        pn::Image img = r->endOffscreen();
        // Stands as the reason when the directory is empty, since savePng is then not called;
        // otherwise savePng can put its own reason here.
        std::string why = "no writable directory";
        if (dir.empty() || !img.savePng(path, &why))
            pn::log("ScreenShot.png cannot be written (%s)", why.c_str());
    }
    pn::log("File path ::  %s", path.c_str());
}

float BridgeClass::scaleMyView() {
    BridgeCall call("scaleMyView", nullptr, "BridgeClass", kQuery);
    int h = bannerHeightForLayout();
    // Banners lower than 21 leave the view at full size. From there it shrinks by the banner's
    // share of the window: 21 of 1136 gives 0.982, and the upper limit of 378 gives 0.667.
    if (h < 21) return 1.0f;
    return 1.0f - float(h) / windowHeight();
}

// ---------------- InternetStatus ----------------

bool InternetStatus::hasInternetConnection() {
    BridgeCall call("hasInternetConnection", nullptr, "InternetStatus", kQuery);
    HostMethodInfo info;
    // A host that cannot answer counts as offline.
    if (!HostCalls::instance().getStaticMethodInfo(info, HostClasses::connectivity(), "isConnectedToInternet",
                                                   "()Z"))
        return false;
    bool on = HostCalls::instance().callStaticBooleanMethod(info);
    pn::log("is connected: %d", on ? 1 : 0);
    return on;
}
