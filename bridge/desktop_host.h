// The desktop host: answers the game's host calls on a Linux desktop. Offline by default, with a
// banner height of 0 and no icon or overlay ready, so the game takes its offline routes.
// Answers can be set from the command line (`--host online=1,banner=90`) and by scripts.
// Online in a window build it also plays a simulated advertisement service, drawn over the game:
// a 90-unit banner at the top while one is shown (and the banner height answers 90 unless a
// height was set), an interstitial card and an overlay card that a click closes, the rectangle
// box, and the icon at the rectangle it is given.
// A desktop has no store: the store pages' methods are not found (so the game hides its "More apps"
// buttons) unless `store=1` says otherwise, and then they are only logged. It never opens a browser
// or runs anything; sharing is only logged; saving an image copies it from the writable directory
// into the user's pictures directory (`xdg-user-dir PICTURES`).
#pragma once

#include <map>
#include <set>
#include <string>

#include "engine/host.h"

namespace pn {

class DesktopHost : public HostProvider {
  public:
    bool online = false;
    int banner = 0;
    std::string icon = "NO", overlay = "NO";
    // Whether the store pages (more games, this game's page) can be found.
    bool store = false;
    // Raw text answers by method name, overriding the above.
    std::map<std::string, std::string> text;
    // Methods whose lookup fails.
    std::set<std::string> missing;

    // `online 0|1`, `banner N`, `icon TEXT`, `overlay TEXT`, `store 0|1`, `text METHOD TEXT`,
    // `missing METHOD`. Each holds from now on: `banner N` after `text bannerHeight ...` answers N again.
    bool set(const std::string& key, const std::string& value);

    // The simulated advertisements (window builds).
    struct Ads {
        bool banner = false, box = false, interstitial = false, overlay = false;
        int iconLeft = 0, iconTop = 0, iconWidth = 0, iconHeight = 0;  // screen pixels, origin top left
    };
    const Ads& ads() const { return ads_; }
    // Draws the simulated advertisements over every scene and lets their cards take clicks.
    void enableSimulatedAds();
    // Closes an open interstitial or overlay card (a click on the card).
    bool closeCard();
    // Banner height the host answers now.
    int bannerHeightNow() const;

    // Where SaveImageAndroidJNI puts the picture: $XDG_PICTURES_DIR when set, else the pictures
    // folder the desktop's user-dirs.dirs names (localised: ~/Bilder, ~/Images, ...), else ~/Pictures.
    static std::string picturesDir();

    bool has(const std::string& classPath, const std::string& method, const std::string& sig) override;
    HostResult call(const std::string& classPath, const std::string& method, const std::string& sig,
                    const std::vector<HostArg>& args) override;

  private:
    void simulate(const std::string& method, const std::vector<HostArg>& args);
    Ads ads_;
    bool simulated_ = false;
    bool bannerSet_ = false;
};

}  // namespace pn
