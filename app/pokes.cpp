#include "app/pokes.h"

#include <cmath>

#include "engine/actions.h"
#include "engine/texture.h"

using namespace pn;

namespace poke {

namespace {

// Tags of a sway's and a squash's actions.
constexpr int kSwayTag = 0x5a7;
constexpr int kSquashTag = 0x5a8;

// A squash of one node about a pivot, back to its start at the end and when stopped.
class Squash final : public ActionInterval {
  public:
    explicit Squash(Vec2 pivot) : ActionInterval(0.36), pivot_(pivot) {}
    void startWithTarget(Node* target) override {
        ActionInterval::startWithTarget(target);
        scaleX_ = target->getScaleX();
        scaleY_ = target->getScaleY();
        pos_ = target->getPosition();
    }
    void update(float t) override {
        if (!target_) return;
        if (t >= 1) return restore();
        const float s = 0.07f * std::sin(t * 6.2831853f) * (1 - t);
        const float sx = 1 + s, sy = 1 - s;
        target_->setScale(scaleX_ * sx, scaleY_ * sy);
        target_->setPosition(pivot_ + Vec2((pos_.x - pivot_.x) * sx, (pos_.y - pivot_.y) * sy));
    }
    void stop() override {
        restore();
        ActionInterval::stop();
    }

  private:
    void restore() {
        if (!target_) return;
        target_->setScale(scaleX_, scaleY_);
        target_->setPosition(pos_);
    }
    Vec2 pivot_, pos_;
    float scaleX_ = 1, scaleY_ = 1;
};

// Half opaque, the node's opacity counted.
constexpr int kSolidAlpha = 128;

// The sway's keys: the angle as a share of its size, and the seconds to reach it.
struct SwayKey {
    float share, seconds;
};
constexpr SwayKey kSwayKeys[] = {{-1.0f, 0.07f}, {0.85f, 0.12f}, {-0.5f, 0.1f}, {0.25f, 0.08f}, {0, 0.06f}};

// The sprite's image under `local` (content space, y up) is solid enough to be touched. Only a
// sprite under the point reads its texture's alpha, from the pixels in memory (or the alpha mask
// kept when a graphics card holds them): never a new decode.
bool solidPixel(const Sprite* s, const Vec2& local) {
    const TexturePtr& tex = s->getTexture();
    const Size size = s->getContentSize();
    if (!tex || size.width <= 0 || size.height <= 0) return false;
    float u = local.x / size.width, v = local.y / size.height;
    if (!(u >= 0 && u < 1 && v >= 0 && v < 1)) return false;
    if (s->isFlippedX()) u = 1 - u;
    if (s->isFlippedY()) v = 1 - v;
    const Rect r = s->getTextureRect();
    const int px = int(std::floor(r.origin.x + u * r.size.width));
    const int py = int(std::floor(r.origin.y + (1 - v) * r.size.height));
    return tex->alphaAt(px, py) * s->getOpacity() >= kSolidAlpha * 255;
}

Node* hitIn(Node* n, const Vec2& inParent, const std::function<bool(const Node*)>& solidBox,
            const std::function<bool(const Node*)>& skip) {
    if (!n->isVisible() || (skip && skip(n))) return nullptr;
    const Affine toParent = n->getNodeToParentTransform();
    if (!toParent.invertible()) return nullptr;
    const Vec2 local = toParent.inverse().apply(inParent);
    const std::vector<Node*> kids = n->childrenInDrawOrder();
    // Drawn last is touched first: the children over the node's own picture, the picture, then
    // the children under it.
    auto own = [&]() -> Node* {
        if (solidBox && solidBox(n)) return n->getBoundingBox().containsPoint(inParent) ? n : nullptr;
        const auto* s = dynamic_cast<const Sprite*>(n);
        return s && solidPixel(s, local) ? n : nullptr;
    };
    bool ownTried = false;
    for (auto it = kids.rbegin(); it != kids.rend(); ++it) {
        if ((*it)->getLocalZOrder() < 0 && !ownTried) {
            ownTried = true;
            if (Node* hit = own()) return hit;
        }
        if (Node* hit = hitIn(*it, local, solidBox, skip)) return hit;
    }
    return ownTried ? nullptr : own();
}

}  // namespace

Node* topmostAt(Node* root, const Vec2& point, const std::function<bool(const Node*)>& solidBox,
                const std::function<bool(const Node*)>& skip) {
    if (!root) return nullptr;
    const std::vector<Node*> kids = root->childrenInDrawOrder();
    for (auto it = kids.rbegin(); it != kids.rend(); ++it)
        if (Node* hit = hitIn(*it, point, solidBox, skip)) return hit;
    return nullptr;
}

void sway(const std::vector<Node*>& nodes, const Vec2& pivot, float degrees, float busyFor) {
    float total = 0;
    for (const SwayKey& k : kSwayKeys) total += k.seconds;
    for (Node* n : nodes) {
        if (!n) continue;
        const Vec2 arm = n->getPosition() - pivot;
        const float base = n->getRotation();
        std::vector<Action*> steps;
        for (const SwayKey& k : kSwayKeys) {
            // Clockwise by `a`, as the node's rotation turns it.
            const float a = k.share * degrees * float(M_PI) / 180;
            const Vec2 turned(arm.x * std::cos(a) + arm.y * std::sin(a),
                              -arm.x * std::sin(a) + arm.y * std::cos(a));
            steps.push_back(Spawn::create({RotateTo::create(k.seconds, base + k.share * degrees),
                                           MoveTo::create(k.seconds, pivot + turned)}));
        }
        if (busyFor > total) steps.push_back(DelayTime::create(busyFor - total));
        Action* a = Sequence::create(steps);
        a->setTag(kSwayTag);
        n->runAction(a);
    }
}

bool swaying(const Node* node) {
    return node && node->getNumberOfRunningActionsByTag(kSwayTag) > 0;
}

void squash(const std::vector<Node*>& nodes, const Vec2& pivot) {
    for (Node* n : nodes) {
        if (!n || squashing(n)) continue;
        Action* a = make<Squash>(pivot);
        a->setTag(kSquashTag);
        n->runAction(a);
    }
}

bool squashing(const Node* node) {
    return node && node->getNumberOfRunningActionsByTag(kSquashTag) > 0;
}

}  // namespace poke
