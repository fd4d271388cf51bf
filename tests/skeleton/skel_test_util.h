// Helpers shared by the skeleton runtime tests.
#pragma once

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "engine/log.h"

namespace pn::skel::testing_util {

// Runs fn with standard error captured and returns the non-empty lines logged meanwhile.
template <typename F>
std::vector<std::string> capturedLog(F&& fn) {
    pn::setLogToStderr(true);
    ::testing::internal::CaptureStderr();
    fn();
    std::istringstream in(::testing::internal::GetCapturedStderr());
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);)
        if (!line.empty()) lines.push_back(line);
    return lines;
}

}  // namespace pn::skel::testing_util

namespace pn::skel::testing_util {

// A small rig: "root" at (10, 20) turned 90 degrees; "arm" 100 along it, turned back by -90
// and stretched twice along x (so its world frame is unrotated, origin (10, 120)); "free" at
// the origin. Slots body (root), hand (arm, half-transparent red), glow (free, additive) and
// hat (free, empty). `skins` and `animations` are spliced in as JSON text.
inline std::string rigJson(const std::string& version, const std::string& skins,
                           const std::string& animations) {
    std::string out = "{";
    if (!version.empty())
        out += R"("skeleton": {"spine": ")" + version + R"(", "width": 100, "height": 100},)";
    out += R"(
  "bones": [
    {"name": "root", "x": 10, "y": 20, "rotation": 90},
    {"name": "arm", "parent": "root", "length": 50, "x": 100, "rotation": -90, "scaleX": 2},
    {"name": "free"}
  ],
  "slots": [
    {"name": "body", "bone": "root", "attachment": "body"},
    {"name": "hand", "bone": "arm", "color": "ff000080", "attachment": "hand"},
    {"name": "glow", "bone": "free", "blend": "additive", "attachment": "glow"},
    {"name": "hat", "bone": "free"}
  ],
  "skins": )" +
           skins;
    out += R"(,
  "animations": )" +
           animations + "}";
    return out;
}

// The rig's attachments, as the body of one skin (slot -> name -> attachment).
inline const char* kRigAttachments = R"({
    "body": {"body": {"width": 20, "height": 10}},
    "hand": {"hand": {"x": 10, "rotation": 90, "width": 40, "height": 20, "color": "ffffff80"},
             "fist": {"width": 4, "height": 4}},
    "glow": {"glow": {"width": 2, "height": 2}},
    "hat": {"cap": {"width": 6, "height": 6}, "crown": {"width": 8, "height": 8}, "marker": {"type": "point"}}
  })";

inline std::string arraySkins() {
    return std::string(R"([{"name": "default", "attachments": )") + kRigAttachments +
           R"(}, {"name": "fancy", "attachments": {"hat": {"cap": {"width": 60, "height": 60}}}}])";
}

inline std::string objectSkins() {
    return std::string(R"({"default": )") + kRigAttachments +
           R"(, "fancy": {"hat": {"cap": {"width": 60, "height": 60}}}})";
}

}  // namespace pn::skel::testing_util
