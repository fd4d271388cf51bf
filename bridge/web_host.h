// The web host: answers the game's host calls in a browser page. No advertisement service (every
// advertisement call does nothing, nothing is ever ready, the banner is 0 high), offline (so the game
// takes its offline routes), no store: the store pages ("moreApps", "launchMarket") and the host's
// exit prompt cannot be found, so those calls do nothing visible and the buttons that make them
// are hidden. Saving or sharing the picture offers "ScreenShot.png" from the writable directory
// to the player as a download.
#pragma once

#include <string>
#include <vector>

#include "engine/host.h"

namespace pn {

class WebHost : public HostProvider {
  public:
    bool has(const std::string& classPath, const std::string& method, const std::string& sig) override;
    HostResult call(const std::string& classPath, const std::string& method, const std::string& sig,
                    const std::vector<HostArg>& args) override;
};

}  // namespace pn
