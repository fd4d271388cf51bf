/*
 * Answers host calls from settings in memory and, once the simulated advertisements are enabled,
 * shows their state over the game. A lookup goes through has; call then passes the method to
 * simulate, which updates ads_, before it saves a picture, logs, or builds an answer from the raw
 * texts or the settings. AdOverlay holds no advertisement state of its own: it reads ads_ on each
 * update and sets what is visible. Clicks come back the other way, from the director's input
 * filter through closeCard into ads_, so the next update hides the closed card.
 */
#include "bridge/desktop_host.h"

#include <cstdlib>
#include <ctime>
#include <filesystem>

#include "bridge/host_methods.h"
#include "engine/director.h"
#include "engine/files.h"
#include "engine/label.h"
#include "engine/log.h"

namespace pn {

namespace {
// Accepts a whole number from 0 to 100000 and leaves `out` untouched on failure. The check of *end
// refuses trailing text, so "90" passes and "90px" does not; a number too big for long comes back
// from strtol as its limit and fails the range check.
bool parseInt(const std::string& s, int& out) {
    if (s.empty()) return false;
    char* end = nullptr;
    long v = std::strtol(s.c_str(), &end, 10);
    if (*end || v < 0 || v > 100000) return false;
    out = int(v);
    return true;
}

// The largest picture copied: a 640 x 1136 screenshot takes well under 3 MiB uncompressed.
constexpr size_t kMaxPictureFile = 64 << 20;

// Copies `name` from the writable directory into the pictures directory under a name of its own,
// so that earlier pictures are kept.
void saveImage(const std::vector<HostArg>& args) {
    namespace fs = std::filesystem;
    // A missing argument and one that is not a string both end up as a null pointer here, so one
    // test covers them. Refusing '/' keeps the name a direct entry of the writable directory.
    const std::string* name = args.empty() ? nullptr : std::get_if<std::string>(&args[0]);
    if (!name || name->empty() || name->find('/') != std::string::npos) {
        log("desktop host: SaveImageAndroidJNI needs a file name");
        return;
    }
    // An empty writable directory has to be refused below, since the joined path would then be
    // relative to the working directory. The picture is read in full before the target directory
    // is created, so a missing source creates nothing.
    const std::string writable = Files::instance().writableDir();
    fs::path from = fs::path(writable) / *name;
    fs::path dir = DesktopHost::picturesDir();
    std::error_code ec;
    std::string picture, why;
    if (writable.empty() || !fs::is_regular_file(from, ec) ||
        !Files::readSmallFile(from.string(), kMaxPictureFile, picture, why)) {
        log("desktop host: no %s to save", from.c_str());
        return;
    }
    fs::create_directories(dir, ec);
    // The stamp takes 15 characters and a terminator. It only resolves seconds, so a second
    // picture within the same second gets "-2" before ".png", the next "-3", and so on.
    char stamp[32];
    std::time_t now = std::time(nullptr);
    std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", std::localtime(&now));
    fs::path to = dir / ("PebbleNest-" + std::string(stamp) + ".png");
    for (int i = 2; fs::exists(to, ec); ++i)
        to = dir / ("PebbleNest-" + std::string(stamp) + "-" + std::to_string(i) + ".png");
    // Through the atomic writer: a full disk leaves no cut picture behind, and is said.
    if (Files::writeFileAtomically(to.string(), picture, &why))
        log("desktop host: picture saved to %s", to.c_str());
    else
        log("desktop host: cannot save the picture to %s (%s)", to.c_str(), why.c_str());
}
}  // namespace

namespace {
// XDG_PICTURES_DIR as the desktop's user-dirs.dirs names it (what `xdg-user-dir PICTURES` reads:
// lines of NAME="$HOME/dir" or NAME="/abs/dir"), or "".
std::string userDirsPictures() {
    const std::string base = xdgConfigHome();
    if (base.empty()) return "";
    std::string text;
    std::error_code ec;
    if (!std::filesystem::is_regular_file(base + "/user-dirs.dirs", ec) ||
        !Files::readFile(base + "/user-dirs.dirs", text))
        return "";
    // Walks the text line by line; a last line without a newline is taken to the end of the text.
    // Lines that do not start with the key after their indentation, comments among them, are
    // skipped, as is a value without its closing quote.
    std::string found;
    size_t at = 0;
    while (at < text.size()) {
        size_t end = text.find('\n', at);
        std::string line = text.substr(at, end == std::string::npos ? std::string::npos : end - at);
        at = end == std::string::npos ? text.size() : end + 1;
        line.erase(0, line.find_first_not_of(" \t"));
        const std::string key = "XDG_PICTURES_DIR=\"";
        if (line.compare(0, key.size(), key) != 0) continue;
        size_t close = line.find('"', key.size());
        if (close == std::string::npos) continue;
        std::string v = line.substr(key.size(), close - key.size());
        // $HOME is expanded only as a whole path component: with HOME=/home/user, "$HOME/Bilder"
        // becomes "/home/user/Bilder", while "$HOMEX/a" stays as it is and is dropped below for
        // not starting with '/'.
        if (v.compare(0, 5, "$HOME") == 0 && (v.size() == 5 || v[5] == '/'))
            v = (std::getenv("HOME") ? std::string(std::getenv("HOME")) : std::string()) + v.substr(5);
        if (!v.empty() && v[0] == '/') found = v;  // a later line wins, as in the shell
    }
    return found;
}
}  // namespace

// The first source that gives a directory wins. A relative XDG_PICTURES_DIR is ignored, and
// without a usable HOME the result is "./Pictures".
std::string DesktopHost::picturesDir() {
    if (const char* p = std::getenv("XDG_PICTURES_DIR"); p && p[0] == '/') return p;
    if (std::string dir = userDirsPictures(); !dir.empty()) return dir;
    const char* home = std::getenv("HOME");
    return std::string(home && *home ? home : ".") + "/Pictures";
}

// Returns false for an unknown key or a bad value. Each value is checked before anything is
// assigned, so a refused setting changes nothing.
bool DesktopHost::set(const std::string& key, const std::string& value) {
    // A setting holds from now on: it replaces a raw text answer given before for its method.
    if (key == "online") {
        if (value != "0" && value != "1") return false;
        online = value == "1";
        text.erase("isConnectedToInternet");
    } else if (key == "banner") {
        if (!parseInt(value, banner)) return false;
        // Marks the height as chosen, so that even `banner 0` takes precedence over the simulated
        // height in bannerHeightNow.
        bannerSet_ = true;
        text.erase("bannerHeight");
    } else if (key == "store") {
        if (value != "0" && value != "1") return false;
        store = value == "1";
    } else if (key == "icon") {
        icon = value;
        text.erase("isIconLoaded");
    } else if (key == "overlay") {
        overlay = value;
        text.erase("isAlertLoaded");
    } else if (key == "text") {
        // Splits at the first space only, so the answer may itself contain spaces or be empty:
        // "bannerHeight 120" stores "120" under bannerHeight. A leading space would mean an empty
        // method name and is refused.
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

// The class path plays no part. `missing` is tested first, so a method listed there stays unfound
// even with store=1; the signature must match the table as well as the name.
bool DesktopHost::has(const std::string&, const std::string& method, const std::string& sig) {
    if (missing.count(method)) return false;
    if (!store && (method == "moreApps" || method == "launchMarket")) return false;
    return isHostMethod(method, sig);
}

HostResult DesktopHost::call(const std::string&, const std::string& method, const std::string&,
                             const std::vector<HostArg>& args) {
    HostResult r;
    r.found = true;
    // Runs before the early returns below, so the advertisement state follows the call whichever
    // way it is answered.
    simulate(method, args);
    if (method == "SaveImageAndroidJNI") {
        saveImage(args);
        return r;
    }
    if (method == "moreApps" || method == "launchMarket" || method == "ShareImageAndroidJNI" ||
        method == "popup1") {
        log("desktop host: %s is not available on the desktop", method.c_str());
        return r;
    }
    // A raw text fills both forms of the answer, because a caller may read either the text or the
    // flag: "1" and "true" set the flag, anything else leaves it false. It does not change
    // `online`, which simulate goes on using.
    auto t = text.find(method);
    if (t != text.end()) {
        r.text = t->second;
        r.flag = t->second == "1" || t->second == "true";
        return r;
    }
    if (method == "isConnectedToInternet")
        r.flag = online;
    else if (method == "bannerHeight")
        r.text = std::to_string(bannerHeightNow());
    else if (method == "isIconLoaded")
        r.text = icon;
    else if (method == "isAlertLoaded")
        r.text = overlay;
    // Methods without an answer of their own, such as interstitialAd, still return found, with the
    // other fields at their defaults.
    return r;
}

// Three cases: a height that was set is given as it is; without the simulation the field's value
// is given; otherwise the answer is 90 while online with a banner shown, and 0 when not.
int DesktopHost::bannerHeightNow() const {
    if (bannerSet_ || !simulated_) return banner;
    return online && ads_.banner ? 90 : 0;
}

// Offline, no call changes ads_. Online, the state is kept even when the simulation is not
// enabled; there is then just no overlay to draw it.
void DesktopHost::simulate(const std::string& method, const std::vector<HostArg>& args) {
    if (!online) return;
    if (method == "bannerAdTop" || method == "bannerAdBottom")
        ads_.banner = true;
    else if (method == "hideBanner")
        ads_.banner = false;
    else if (method == "showRectangleBanner")
        ads_.box = true;
    else if (method == "rectangleBannerHide")
        ads_.box = false;
    else if (method == "interstitialAd")
        ads_.interstitial = true;
    else if (method == "ShowAlertAD")
        ads_.overlay = overlay == "YES";
    else if (method == "showIconAd" && args.size() == 4) {
        // An argument that does not hold an int counts as 0.
        auto num = [&](size_t i) {
            return std::holds_alternative<int>(args[i]) ? std::get<int>(args[i]) : 0;
        };
        ads_.iconLeft = num(0);
        ads_.iconTop = num(1);
        ads_.iconWidth = num(2);
        ads_.iconHeight = num(3);
        // An icon that is not ready gets an empty rectangle, which AdOverlay::update treats as
        // hidden.
        if (icon != "YES") ads_.iconWidth = ads_.iconHeight = 0;
    }
}

// Closes one card per call, the interstitial first because it hides the overlay card. With both
// open, the first click reveals the overlay card and the second closes it. The result tells the
// input filter whether the click was used up.
bool DesktopHost::closeCard() {
    if (ads_.interstitial) {
        ads_.interstitial = false;
        log("desktop host: interstitial closed");
        return true;
    }
    if (ads_.overlay) {
        ads_.overlay = false;
        log("desktop host: overlay closed");
        return true;
    }
    return false;
}

namespace {

// The simulated advertisements, drawn over the running scene and kept in step with the host.
class AdOverlay : public Node {
  public:
    explicit AdOverlay(DesktopHost* host) : host_(host) {}

    // Builds every card once; update only shows, hides and places them. Positions are lower left
    // corners in design points: in a 640 x 1136 window the banner sits at y = 1046 and the
    // interstitial at (60, 188).
    bool init() override {
        Size win = Director::getInstance()->getWinSize();
        banner_ = card(Size(win.width, 90), Color4B(38, 70, 83, 235), "Advertisement (simulated banner)", 22);
        banner_->setPosition(0, win.height - 90);
        dim_ = LayerColor::create(Color4B(0, 0, 0, 150), win.width, win.height);
        addChild(dim_);
        interstitial_ = card(Size(520, 760), Color4B(255, 248, 235, 255), "Interstitial advertisement", 30);
        interstitial_->setPosition((win.width - 520) / 2, (win.height - 760) / 2);
        addHint(interstitial_, "click to close");
        overlay_ = card(Size(460, 300), Color4B(255, 236, 210, 255), "Overlay advertisement", 28);
        overlay_->setPosition((win.width - 460) / 2, (win.height - 300) / 2);
        addHint(overlay_, "click to close");
        box_ = card(Size(300, 250), Color4B(225, 240, 255, 245), "Rectangle ad", 24);
        box_->setPosition((win.width - 300) / 2, 640);
        icon_ = card(Size(100, 95), Color4B(255, 214, 102, 255), "Icon", 20);
        scheduleUpdate();
        return true;
    }

    void update(float) override {
        const auto& a = host_->ads();
        // A height set to 0 hides the banner even while one is requested. Other heights change the
        // answer to the game but not the card, which stays 90 high.
        banner_->setVisible(a.banner && host_->bannerHeightNow() > 0);
        box_->setVisible(a.box);
        interstitial_->setVisible(a.interstitial);
        overlay_->setVisible(a.overlay && !a.interstitial);
        dim_->setVisible(a.interstitial || a.overlay);
        bool icon = a.iconWidth > 0 && a.iconHeight > 0;
        icon_->setVisible(icon);
        if (icon) {
            // Screen pixels (origin top left) back to design points.
            auto* d = Director::getInstance();
            // The vertical axis is flipped as well as scaled. At scale 2 in a 1136-high window, an
            // icon 100 pixels from the top and 190 high gives h = 95 and y = 1136 - 50 - 95 = 991.
            float sx = d->getScaleX(), sy = d->getScaleY();
            Size win = d->getWinSize();
            float w = a.iconWidth / sx, h = a.iconHeight / sy;
            icon_->setContentSize(Size(w, h));
            icon_->setPosition(a.iconLeft / sx, win.height - a.iconTop / sy - h);
        }
    }

  private:
    LayerColor* card(Size size, Color4B color, const std::string& text, float fontSize) {
        auto* c = LayerColor::create(color, size.width, size.height);
        auto* l = Label::createWithTTF(text, "MyriadPro-Regular.otf", fontSize);
        // Picks a readable text colour from the sum of the channels: the banner's 38 + 70 + 83 =
        // 191 gets white, the icon's 255 + 214 + 102 = 571 gets brown.
        bool dark = color.r + color.g + color.b < 300;
        l->setTextColor(dark ? Color4B(255, 255, 255, 255) : Color4B(90, 60, 40, 255));
        l->setPosition(size.width / 2, size.height / 2);
        c->addChild(l);
        addChild(c);
        return c;
    }
    void addHint(Node* card, const std::string& text) {
        auto* l = Label::createWithTTF(text, "MyriadPro-Regular.otf", 22);
        l->setTextColor(Color4B(140, 110, 90, 255));
        l->setPosition(card->getContentSize().width / 2, 40);
        card->addChild(l);
    }

    // Not owned. It is read on every update, so the host must outlive this node.
    DesktopHost* host_;
    LayerColor *banner_ = nullptr, *dim_ = nullptr, *interstitial_ = nullptr, *overlay_ = nullptr,
               *box_ = nullptr, *icon_ = nullptr;
};

}  // namespace

void DesktopHost::enableSimulatedAds() {
    simulated_ = true;
    // init must run before the node is updated, since update uses the card pointers it fills in.
    auto* overlayNode = make<AdOverlay>(this);
    overlayNode->init();
    auto* d = Director::getInstance();
    d->setNotificationNode(overlayNode);
    // A click while a card is open closes it and does not reach the game, nor does the rest of
    // that touch.
    auto swallowing = std::make_shared<bool>(false);
    // The filter keeps `this`, so the host must live as long as the filter is installed. The flag
    // is held through a shared pointer so that it lasts between calls and copies of the filter
    // share it.
    d->inputFilter = [this, swallowing](const InputEvent& e) {
        if (e.kind != InputEvent::Kind::Touch) return false;
        if (e.phase == TouchPhase::Began && closeCard()) {
            *swallowing = true;
            return true;
        }
        // After a closing press, moves are held back too, and the release is held back while
        // clearing the flag; the next press reaches the game unless another card is open.
        if (*swallowing) {
            if (e.phase == TouchPhase::Ended || e.phase == TouchPhase::Cancelled) *swallowing = false;
            return true;
        }
        return false;
    };
}

}  // namespace pn
