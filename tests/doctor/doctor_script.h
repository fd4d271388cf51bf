// Builds driver scripts that play the doctor's check-up through real touches at design points:
// where each tool is picked up and where the finger has to go for its hit point to land.
#pragma once

#include <cstdio>
#include <cstdlib>
#include <string>

#include "tests/driver_harness.h"

namespace doctor_test {

using driver::json;

struct P {
    double x, y;
};

// Picks.
inline constexpr P kBabySeated{233, 700};
inline constexpr P kBabyOnScale{432, 300};
inline constexpr P kEarIcon{404, 355};
inline constexpr P kDropIcon{401, 383};
inline constexpr P kBottleOverA{368.64, 1050};
inline constexpr P kBottleOverB{233.81, 1050};
inline constexpr P kSprayIcon{401, 383};
inline constexpr P kChestIcon{395, 375};
inline constexpr P kThermoIcon{387, 348};
inline constexpr P kMiddleMedicine{354, 351};
inline constexpr P kTopMedicine{447, 382};
inline constexpr P kBottomMedicine{371, 312};
inline constexpr P kSyrupIcon{330, 408};
inline constexpr P kSyrupBottle{517, 750};
inline constexpr P kSpoon{529, 768};

// Drops (the finger).
inline constexpr P kOnScale{428, 194};
inline constexpr P kBackToRug{219, 618};
inline constexpr P kEarDrop{425, 902};  // the scope's hit point is 70 left of the finger
inline constexpr P kEyeA{299, 898};
inline constexpr P kEyeB{171, 903};
inline constexpr P kFace{239, 822};
inline constexpr P kChest{240, 727};
inline constexpr P kThermoDrop{382, 827};  // hit point 150 left of the finger
inline constexpr P kMouth{232, 827};
inline constexpr P kSpoonDrop{282, 827};  // hit point 50 left of the finger

class Script {
  public:
    Script& raw(const std::string& line) {
        text_ += line + "\n";
        return *this;
    }
    Script& wait(double s) { return cmd("wait %.3f", s); }
    Script& tap(P p) { return cmd("tap %.2f %.2f", p.x, p.y); }
    Script& drag(P a, P b, double s) { return cmd("drag %.2f %.2f %.2f %.2f %.3f", a.x, a.y, b.x, b.y, s); }
    Script& down(P p) { return cmd("down %.2f %.2f", p.x, p.y); }
    Script& up(P p) { return cmd("up %.2f %.2f", p.x, p.y); }
    Script& move(P p) { return cmd("move %.2f %.2f", p.x, p.y); }
    Script& dump(const std::string& name) { return raw("dump " + name); }
    // A screenshot, only when PN_DOCTOR_SHOTS names a directory to write them to.
    Script& shot(const std::string& name) {
        if (const char* dir = std::getenv("PN_DOCTOR_SHOTS"))
            raw("shot " + std::string(dir) + "/" + name + ".png");
        return *this;
    }
    // Taps over the whole germs popup, row by row, `passes` times: the germs crawl about, so a
    // child taps everywhere until they are gone.
    Script& tapAcrossPopup(int passes) {
        for (int k = 0; k < passes; ++k)
            for (double y = 300 + 11 * k; y <= 840; y += 36)
                for (double x = 50 + 13 * k; x <= 590; x += 36) tap({x, y});
        return *this;
    }
    const std::string& text() const { return text_; }

  private:
    template <class... A>
    Script& cmd(const char* fmt, A... a) {
        char b[160];
        std::snprintf(b, sizeof b, fmt, a...);
        return raw(b);
    }
    std::string text_;
};

// The check-up from the scene's start to the spray, each task waited out.
inline Script& upToTheSpray(Script& s) {
    s.raw("scene DoctorView").wait(1.2);
    s.drag(kBabySeated, kOnScale, 0.6).wait(2.0);
    s.drag(kBabyOnScale, kBackToRug, 0.6).wait(2.5);
    s.drag(kEarIcon, kEarDrop, 0.6).wait(4.5);
    s.drag(kDropIcon, kEyeA, 0.6).wait(0.8).tap(kBottleOverA).wait(2.2);
    s.drag(kDropIcon, kEyeB, 0.6).wait(0.8).tap(kBottleOverB).wait(3.6);
    return s;
}

inline json member(const json& dump, const std::string& name) {
    return driver::node(dump, name);
}

inline int step(const json& dump) {
    return dump.at("state").at("Tool_Step").get<int>();
}

inline bool isParked(const json& node) {
    return node.at("pos")[0].get<double>() >= 1e7;
}

inline size_t plays(const driver::RunResult& r, const std::string& file) {
    return r
        .events([&](const json& e) {
            return driver::text(e, "ev") == "sound" && driver::text(e, "op") == "play" &&
                   driver::text(e, "file") == file;
        })
        .size();
}

}  // namespace doctor_test
