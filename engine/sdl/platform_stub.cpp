// Until the SDL backend lands: no window; headless runs use the null platform.
#include "engine/platform.h"

namespace pn {

std::unique_ptr<Platform> createPlatform(const PlatformOptions& options, std::string& error) {
    (void)options;
    error = "this build has no window backend";
    return nullptr;
}

}  // namespace pn
