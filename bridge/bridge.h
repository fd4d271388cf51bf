// The game's side of the platform bridge: advertisements, store pages, the host's exit prompt,
// saving and sharing a screenshot, the banner squeeze, and the connectivity query. Every call goes
// to the host through the engine's host call facility; when a method cannot be found the call
// does nothing and queries give their neutral answers.
#pragma once

#include <string>

#include "engine/node.h"

// Receives the advertisement service's rewarded-video call-backs.
class ZephyraRewardListener {
  public:
    virtual ~ZephyraRewardListener() = default;
    virtual void onRewardAdLoaded() = 0;
    virtual void onRewardAdFailedToLoad() = 0;
    virtual void onUserEarnedReward() = 0;
};

extern ZephyraRewardListener* zephyraRewardListener;

enum rectangleBannerPostion {
    RECT_TOP_LEFT = 0,
    RECT_TOP_CENTER = 1,
    RECT_TOP_RIGHT = 2,
    RECT_CENTER_LEFT = 3,
    RECT_CENTER_RIGHT = 4,
    RECT_CENTER = 5,
    RECT_BOTTOM_CENTER = 6,
};

// Host class paths. They are settings of the platform layer; the environment can override them
// (PN_HOST_ACTIVITY_CLASS, PN_HOST_ADS_CLASS, PN_HOST_NET_CLASS).
struct HostClasses {
    static const std::string& activity();
    static const std::string& ads();
    static const std::string& connectivity();
};

class Zephyra {
  public:
    static void showInterstitialAds();
    static void showRewardAds();
    static void showBannerAdsTop();
    static void showBannerAdsBottom();
    static void hideBannerAds();
    static void showRectangleBanner(rectangleBannerPostion position);
    static void hideRectangleBanner();
    static void showIconAd(float x, float y, float w, float h);
    static void hideIconAd();
    static void ShowOverlayAD();
    static void showMoreApps();
    static bool isIconADLoaded();
    static bool isOverlayADLoaded();
    static int getBannerHeight();
    static void setZephyraRewardListener(ZephyraRewardListener* listener);
    static void removeZephyraRewardListener();
};

class BridgeClass : public pn::Layer, public ZephyraRewardListener {
  public:
    static void Show_Admob_FullAd();
    static void Show_Reward_Ad();
    static void Hide_Banner_Ad();
    static void Show_Bottom_Banner_Ad();
    static void Show_Top_Banner_Ad();
    static void Show_Box_Ad();
    static void Hide_Box_Ad();
    static void Hide_Banner_Box_Ad();
    static void Show_Icon_Ad(float x, float y, float w, float h);
    static void Hide_Icon_Ad();
    static void Show_Overlay_Ad();
    static void MoreGame();
    static void RateGame();
    static void exitGame();
    static void SaveMyImage();
    static void ShareMyImage();
    static void CaptureScreen();
    static float scaleMyView();
    // Whether the host has a store to open (its more-games page can be found); the "More apps"
    // buttons hide where it has none.
    static bool HasStore();

    void onRewardAdLoaded() override {}
    void onRewardAdFailedToLoad() override {}
    void onUserEarnedReward() override {}
};

class InternetStatus {
  public:
    static bool hasInternetConnection();
};

// The service's rewarded-ad call-backs, forwarded to the registered listener if there is one.
void ZephyraOnRewardADLoaded();
void ZephyraOnRewardAdFailedToLoad();
void ZephyraOnUserEarnedReward();

// Parses a banner height text as a stream extraction would: leading decimal digits, else 0.
int parseBannerHeight(const std::string& text);
