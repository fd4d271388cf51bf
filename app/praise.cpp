#include "app/praise.h"

#include <algorithm>
#include <string>

#include "app/shell_nodes.h"
#include "engine/actions.h"
#include "engine/director.h"
#include "engine/random.h"
#include "engine/sound_lengths.h"

namespace shell {

const char* praiseLine(int n, const char* excellent) {
    static const char* const kPraise[9] = {
        "awesome1.mp3",   nullptr,      "fantastic.mp3",    "good_job_01.mp3", "nice.mp3",
        "perfect-04.mp3", "Superb.mp3", "well_done_01.mp3", "woow_01.mp3"};
    if (n < 1 || n > 9) return kPraise[0];
    return n == 2 ? excellent : kPraise[n - 1];
}

}  // namespace shell

using namespace pn;

namespace praise {

namespace {

struct Voice {
    double saidUntil = 0;       // the end of the last line that started
    double queuedUntil = 0;     // the end of the line waiting to start
    NodeHandle<Node> queuedOn;  // the scene it waits on (gone: it will never start)
    int last = 0;               // the line asked for last (1..9), 0 at first
    double askedAt = 0;         // when it was asked for
};

Voice& voice() {
    static Voice v;
    return v;
}

double now() {
    return Director::getInstance()->time();
}

float lengthOf(const std::string& file) {
    float s = kDefaultSeconds;
    knownSoundLength(file, s);
    return s;
}

double freeAt() {
    const Voice& v = voice();
    return v.queuedOn ? std::max(v.saidUntil, v.queuedUntil) : v.saidUntil;
}

void start(const std::string& file) {
    Voice& v = voice();
    shell::playSound(file);
    v.saidUntil = now() + lengthOf(file);
}

}  // namespace

void say(Node* scene, const char* excellent) {
    Voice& v = voice();
    const double t = now();
    // The clock went back (the director was reset): nothing sounds any more.
    if (t < v.askedAt) v = Voice();
    v.askedAt = t;
    const double at = std::max(t, freeAt());
    if (at - t > kMaxLate + 1e-6) return;
    // One of the eight lines that differ from the last: draw 1..8 and step over it.
    int n = v.last == 0 ? randomInt(1, 9) : randomInt(1, 8);
    if (v.last != 0 && n >= v.last) ++n;
    v.last = n;
    const std::string file = shell::praiseLine(n, excellent);
    if (at <= t || !scene) {
        start(file);
        return;
    }
    v.queuedOn = NodeHandle<Node>(scene);
    v.queuedUntil = at + lengthOf(file);
    scene->runAction(Sequence::create(DelayTime::create(float(at - t)), CallFunc::create([file] {
                                          voice().queuedOn = {};
                                          start(file);
                                      })));
}

float busyFor() {
    return float(std::max(0.0, freeAt() - now()));
}

}  // namespace praise
