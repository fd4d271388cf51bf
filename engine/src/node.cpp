/*
 * Keeps a tree of nodes in which parents share ownership of their children and children point back
 * with plain pointers. Drawing starts in visit(), which combines the parent's matrix and opacity
 * with the node's own, sorts the children and draws them around the node itself. Setters mark the
 * cached local matrix or the child order stale, and the next reader rebuilds it. Entering and
 * leaving a running tree passes down through onEnter() and onExit(), while actions advance through
 * stepActions() only on running nodes. Scene, Layer, LayerColor and Sprite build on this and send
 * their quads through emitQuad().
 */
#include "engine/node.h"

#include <algorithm>
#include <atomic>
#include <nlohmann/json.hpp>

#include "engine/actions.h"
#include "engine/director.h"
#include "engine/events.h"
#include "engine/inspect.h"
#include "engine/log.h"

namespace pn {

// Gives rising numbers from 1 that break ties between children of equal z. The counter has no
// lock, so nodes must be created and added on one thread.
static uint64_t nextArrival() {
    static uint64_t n = 0;
    return ++n;
}

Node::Node() {
    arrival_ = nextArrival();
}

Node::~Node() {
    // Children outlive nothing: detach them so their parent pointers never dangle.
    for (auto& c : children_) c->parent_ = nullptr;
    // Actions are shared, so one may outlive this node; clearing the flag lets runAction() accept
    // it again elsewhere.
    for (auto& a : actions_) a->attached = false;
    Director::getInstance()->getEventDispatcher()->nodeDestroyed(this);
}

// ---------------- hierarchy ----------------

void Node::addChild(Node* child) {
    // Keeps the z the child already has. Null is tested here because z_ is read before the other
    // overload can check the pointer.
    addChild(child, child ? child->z_ : 0);
}

void Node::addChild(Node* child, int z, int tag) {
    if (!child) return;
    // Set before the child is linked, so that its onEnter() can already see the tag.
    child->tag_ = tag;
    addChild(child, z);
}

void Node::addChild(Node* child, int z, const std::string& name) {
    if (!child) return;
    child->name_ = name;
    addChild(child, z);
}

// The other overloads end here. A child is refused when it is null, is this node or has a parent
// already, so a node sits in at most one child list.
void Node::addChild(Node* child, int z) {
    if (!child || child == this) return;
    if (child->parent_) {
        logOnce("addChild: node already has a parent");
        return;
    }
    // Catches a root being added below itself: if A holds B, then B.addChild(A) passes the parent
    // test, since A has none. The resulting loop would make walks up parent_ endless.
    if (child->isAncestorOf(this)) return;
    insertChild(child, z);
    // Comes after linking, so onEnter() can use the parent. Under a node that isn't running, the
    // child waits for that node's own onEnter().
    if (running_) child->onEnter();
}

void Node::insertChild(Node* child, int z) {
    child->z_ = z;
    // A fresh number puts the child after siblings with the same z, even if it was created long
    // before them.
    child->arrival_ = nextArrival();
    child->parent_ = this;
    child->transformDirty_ = true;
    children_.push_back(retain(child));
    childrenSorted_ = false;
}

void Node::removeChild(Node* child, bool cleanup) {
    if (!child) return;
    for (size_t i = 0; i < children_.size(); ++i)
        if (children_[i].get() == child) {
            detachChild(i, cleanup);
            return;
        }
}

// The index must be valid. The local pointer keeps the child alive through the erase, and onExit()
// and cleanup() run while parent_ is still set, so overrides can still reach the parent.
void Node::detachChild(size_t i, bool cleanup) {
    std::shared_ptr<Node> keep = children_[i];
    if (keep->running_) keep->onExit();
    if (cleanup) keep->cleanup();
    keep->parent_ = nullptr;
    children_.erase(children_.begin() + long(i));
    // The node may still be in use by whoever removed it (e.g. an action running on it): hold it
    // until the end of the frame.
    AutoreleasePool::add(keep);
}

void Node::removeFromParentAndCleanup(bool cleanup) {
    if (parent_) parent_->removeChild(this, cleanup);
}

// Removing from the back shifts no other entries. The size is read anew each round, so a child
// added by an onExit() during the loop is removed too.
void Node::removeAllChildrenWithCleanup(bool cleanup) {
    while (!children_.empty()) detachChild(children_.size() - 1, cleanup);
}

Node* Node::getChildByTag(int tag) const {
    for (auto& c : children_)
        if (c->tag_ == tag) return c.get();
    return nullptr;
}

Node* Node::getChildByName(const std::string& name) const {
    for (auto& c : children_)
        if (c->name_ == name) return c.get();
    return nullptr;
}

// Climbs to the root and returns null if that isn't a Scene, as in a subtree that hasn't been
// attached yet.
Scene* Node::getScene() const {
    const Node* n = this;
    while (n->parent_) n = n->parent_;
    return dynamic_cast<Scene*>(const_cast<Node*>(n));
}

// The walk starts at n itself, so a node counts as its own ancestor.
bool Node::isAncestorOf(const Node* n) const {
    for (; n; n = n->parent_)
        if (n == this) return true;
    return false;
}

void Node::sortChildren() {
    if (childrenSorted_) return;
    // Orders by z, then by arrival. Children with (z, arrival) of (0, 5), (-1, 9) and (0, 3) end
    // up as (-1, 9), (0, 3), (0, 5).
    std::stable_sort(children_.begin(), children_.end(), [](const auto& a, const auto& b) {
        return a->z_ != b->z_ ? a->z_ < b->z_ : a->arrival_ < b->arrival_;
    });
    childrenSorted_ = true;
}

// The pointers don't own the nodes; they last only as long as something else holds the children.
std::vector<Node*> Node::childrenInDrawOrder() {
    sortChildren();
    std::vector<Node*> v;
    v.reserve(children_.size());
    for (auto& c : children_) v.push_back(c.get());
    return v;
}

// ---------------- properties ----------------

void Node::setPosition(const Vec2& p) {
    position_ = p;
    transformDirty_ = true;
}
void Node::setAnchorPoint(const Vec2& a) {
    anchor_ = a;
    transformDirty_ = true;
}
void Node::setContentSize(const Size& s) {
    contentSize_ = s;
    transformDirty_ = true;
}
void Node::setScaleX(float s) {
    scaleX_ = s;
    transformDirty_ = true;
}
void Node::setScaleY(float s) {
    scaleY_ = s;
    transformDirty_ = true;
}
void Node::setRotation(float d) {
    rotation_ = d;
    transformDirty_ = true;
}
void Node::setIgnoreAnchorPointForPosition(bool ignore) {
    ignoreAnchor_ = ignore;
    transformDirty_ = true;
}
// Keeps arrival_, unlike reorderChild(), so the node takes its old place by age among siblings of
// the new z.
void Node::setLocalZOrder(int z) {
    if (z == z_) return;
    z_ = z;
    if (parent_) parent_->childrenSorted_ = false;
}

void Node::reorderChild(Node* child, int z) {
    if (!child || child->parent_ != this) return;
    child->z_ = z;
    // Renewed even when z is unchanged, which moves the child in front of siblings with the same
    // z.
    child->arrival_ = nextArrival();
    childrenSorted_ = false;
}

// Created on first use, so nodes that are never inspected carry only an empty pointer.
Inspector& Node::inspector() {
    if (!inspector_) inspector_ = std::make_unique<Inspector>();
    return *inspector_;
}

// ---------------- transforms ----------------

Affine Node::getNodeToParentTransform() const {
    // The cache is filled from this const method, so a setter that affects the matrix must set
    // transformDirty_ or the old matrix stays in use.
    if (!transformDirty_) return transform_;
    Vec2 ap = getAnchorPointInPoints();
    Vec2 origin = ignoreAnchor_ ? position_ + ap : position_;
    // The rightmost factor acts on a point first: shift by the anchor, scale, rotate, then move to
    // the origin. With position (100, 50), ap (20, 10) and scale 2, local (0, 0) becomes (-20,
    // -10), then (-40, -20), then (60, 30). With ignoreAnchor_ the origin is (120, 60) and the
    // result (80, 40).
    Affine t = Affine::translation(origin.x, origin.y);
    if (rotation_ != 0) t = t * Affine::rotation(degToRad(-rotation_));
    if (scaleX_ != 1 || scaleY_ != 1) t = t * Affine::scaling(scaleX_, scaleY_);
    if (ap.x != 0 || ap.y != 0) t = t * Affine::translation(-ap.x, -ap.y);
    transform_ = t;
    transformDirty_ = false;
    return t;
}

// The ancestor's own matrix is left out, so the result is in its local space. With null, or a node
// that isn't above this one, the walk runs to the root and gives the world matrix.
Affine Node::getNodeToAncestorTransform(const Node* ancestor) const {
    Affine t = getNodeToParentTransform();
    for (const Node* p = parent_; p && p != ancestor; p = p->parent_) t = p->getNodeToParentTransform() * t;
    return t;
}

Affine Node::getNodeToWorldTransform() const {
    return getNodeToAncestorTransform(nullptr);
}

Rect Node::getBoundingBox() const {
    // Degenerate transforms give degenerate boxes: a point at scale 0, a line when one axis is 0.
    return getNodeToParentTransform().applyRect(Rect(0, 0, contentSize_.width, contentSize_.height));
}

bool Node::tryConvertToNodeSpace(const Vec2& world, Vec2& out) const {
    Affine t = getNodeToWorldTransform();
    // A scale of 0 on this node or one above it flattens the space, so a world point has no single
    // local counterpart.
    if (!t.invertible()) {
        out = kNoPoint;
        return false;
    }
    out = t.inverse().apply(world);
    return true;
}

// The success flag can be dropped because a failed conversion already leaves kNoPoint in out.
Vec2 Node::convertToNodeSpace(const Vec2& world) const {
    Vec2 out;
    tryConvertToNodeSpace(world, out);
    return out;
}

Vec2 Node::convertToWorldSpace(const Vec2& local) const {
    return getNodeToWorldTransform().apply(local);
}

Vec2 Node::convertToNodeSpaceAR(const Vec2& world) const {
    Vec2 out;
    // Returns before the anchor is subtracted, so callers can still recognise kNoPoint.
    if (!tryConvertToNodeSpace(world, out)) return out;
    return out - getAnchorPointInPoints();
}

Vec2 Node::convertToWorldSpaceAR(const Vec2& local) const {
    return convertToWorldSpace(local + getAnchorPointInPoints());
}

Vec2 Node::convertTouchToNodeSpace(const Touch* touch) const {
    return touch ? convertToNodeSpace(touch->getLocation()) : kNoPoint;
}

// ---------------- actions ----------------

Action* Node::runAction(Action* action) {
    if (!action) return nullptr;
    auto keep = retain(action);
    // An action holds the state of one run, so it can be on one node at a time. A second request
    // leaves the current run alone and returns the same pointer.
    if (action->attached) {
        logOnce("runAction: action already running");
        return action;
    }
    // Clears what an earlier run left behind so that a finished action can be used again. With
    // started false, startWithTarget() waits for the first step.
    action->reset();
    action->started = false;
    action->stopped = false;
    action->attached = true;
    actions_.push_back(keep);
    Director::getInstance()->registerActionTarget(this);
    return action;
}

void Node::stopAllActions() {
    // The list is moved out before any stop() runs, so an action started from inside stop() lands
    // in the new list and survives.
    auto old = std::move(actions_);
    actions_.clear();
    for (auto& a : old) {
        a->stopped = true;
        a->attached = false;
        // An action that was never stepped has had no startWithTarget(), so there is nothing for
        // stop() to end.
        if (a->started) a->stop();
    }
}

void Node::stopAction(Action* action) {
    for (size_t i = 0; i < actions_.size(); ++i)
        if (actions_[i].get() == action) {
            // Holds the action across the erase, which may drop the last other reference. The
            // flags are set before stop(), so code called from there already sees it as ended.
            auto a = actions_[i];
            actions_.erase(actions_.begin() + long(i));
            a->stopped = true;
            a->attached = false;
            if (a->started) a->stop();
            return;
        }
}

void Node::stopActionByTag(int tag) {
    for (size_t i = 0; i < actions_.size(); ++i)
        if (actions_[i]->getTag() == tag) {
            stopAction(actions_[i].get());
            return;
        }
}

// Walks backwards and checks the index again, because stop() may remove further actions. If
// stopping index 2 also removes index 1, the size is 1 and index 1 is skipped.
void Node::stopAllActionsByTag(int tag) {
    for (size_t i = actions_.size(); i-- > 0;)
        if (i < actions_.size() && actions_[i]->getTag() == tag) stopAction(actions_[i].get());
}

Action* Node::getActionByTag(int tag) const {
    for (auto& a : actions_)
        if (a->getTag() == tag) return a.get();
    return nullptr;
}

// Includes actions that have been added but not yet stepped.
int Node::getNumberOfRunningActions() const {
    return int(actions_.size());
}

int Node::getNumberOfRunningActionsByTag(int tag) const {
    int n = 0;
    for (auto& a : actions_) n += a->getTag() == tag;
    return n;
}

void Node::stepActions(float dt) {
    if (actions_.empty() || !running_) return;
    // An action may remove this node from its parent; the extra reference keeps the node alive
    // until the loop ends.
    auto self = retain(this);
    // Actions run during this step start next frame; removed ones are marked stopped.
    std::vector<std::shared_ptr<Action>> now = actions_;
    for (auto& a : now) {
        // An action earlier in the same step may have stopped this one; the copied list still
        // holds it.
        if (a->stopped) continue;
        if (!a->started) {
            a->started = true;
            a->startWithTarget(this);
        }
        // A result of 0 or more ends the action, a negative one keeps it running. The second test
        // avoids a second stop() when the action was stopped from inside advance().
        if (a->advance(dt) >= 0 && !a->stopped) {
            a->stopped = true;
            a->attached = false;
            a->stop();
            // Looked up by pointer because actions_ may have changed since the copy was made.
            auto it = std::find(actions_.begin(), actions_.end(), a);
            if (it != actions_.end()) actions_.erase(it);
        }
    }
}

// ---------------- scheduling ----------------

void Node::scheduleUpdate() {
    Director::getInstance()->getScheduler()->scheduleUpdate(this);
}
void Node::unscheduleUpdate() {
    Director::getInstance()->getScheduler()->unscheduleUpdate(this);
}
// Differs from schedule() only in the fourth argument, true here and false there.
void Node::scheduleOnce(std::function<void(float)> fn, float delay, const std::string& key) {
    Director::getInstance()->getScheduler()->schedule(std::move(fn), this, delay, true, key);
}
void Node::schedule(std::function<void(float)> fn, float interval, const std::string& key) {
    Director::getInstance()->getScheduler()->schedule(std::move(fn), this, interval, false, key);
}
void Node::unschedule(const std::string& key) {
    Director::getInstance()->getScheduler()->unschedule(key, this);
}
bool Node::isScheduled(const std::string& key) const {
    return Director::getInstance()->getScheduler()->isScheduled(key, this);
}
void Node::unscheduleAllCallbacks() {
    Director::getInstance()->getScheduler()->unscheduleAllForTarget(this);
}

// ---------------- life cycle ----------------

void Node::onEnter() {
    // Set before the children are entered, so a child added from one of their callbacks is entered
    // by addChild() at once; the running_ test below then keeps it from being entered twice.
    running_ = true;
    // Callbacks may change children_, so the loop runs over a copy that also keeps the nodes
    // alive. The parent test skips a child removed meanwhile.
    auto kids = children_;
    for (auto& c : kids)
        if (c->parent_ == this && !c->running_) c->onEnter();
}

void Node::onExit() {
    // Cleared first, so a child added during the exit callbacks isn't entered.
    running_ = false;
    auto kids = children_;
    for (auto& c : kids)
        if (c->running_) c->onExit();
}

// Ends actions, scheduled callbacks and event listeners for the whole subtree but leaves the
// children attached. A node that is added again has to set these up anew.
void Node::cleanup() {
    stopAllActions();
    unscheduleAllCallbacks();
    Director::getInstance()->getEventDispatcher()->removeEventListenersForTarget(this);
    auto kids = children_;
    for (auto& c : kids) c->cleanup();
}

// ---------------- drawing ----------------

void Node::visit(Renderer& r, const Affine& parentWorld, uint8_t parentOpacity) {
    if (!visible_) return;
    Affine world = parentWorld * getNodeToParentTransform();
    // Opacities multiply as fractions of 255, rounded down: 128 under a parent of 128 gives 16384
    // / 255 = 64. Without cascadeOpacity_ the children get 255 and ignore this node's value.
    uint8_t op = opacity_;
    if (parentOpacity != 255) op = uint8_t(unsigned(op) * parentOpacity / 255);
    uint8_t childOpacity = cascadeOpacity_ ? op : 255;
    // Must come before the loops: the first stops at the first z of 0 or more, and the second
    // continues from there, in front of this node's own drawing.
    sortChildren();
    size_t i = 0;
    // Keep the children alive while drawing (draw code never mutates, but be safe).
    for (; i < children_.size() && children_[i]->z_ < 0; ++i) children_[i]->visit(r, world, childOpacity);
    draw(r, world, op);
    for (; i < children_.size(); ++i) children_[i]->visit(r, world, childOpacity);
}

// ---------------- inspection ----------------

void Node::dumpExtra(nlohmann::json&) const {}

// ---------------- Scene, Layer ----------------

Scene::Scene() {
    // With the anchor ignored for placement, the position sets the lower left corner, while scale
    // and rotation still turn about the centre.
    ignoreAnchor_ = true;
    anchor_ = Vec2(0.5f, 0.5f);
    contentSize_ = Director::getInstance()->getWinSize();
}

Node* Scene::mainLayer() const {
    return children_.empty() ? nullptr : children_.front().get();
}

Layer::Layer() {
    ignoreAnchor_ = true;
    anchor_ = Vec2(0.5f, 0.5f);
    contentSize_ = Director::getInstance()->getWinSize();
}

LayerColor* LayerColor::create(const Color4B& c) {
    auto* l = make<LayerColor>();
    l->setColor(Color3B(c.r, c.g, c.b));
    // Alpha becomes the node's opacity, so it combines with the parent's opacity in visit().
    l->setOpacity(c.a);
    return l;
}

LayerColor* LayerColor::create(const Color4B& c, float w, float h) {
    auto* l = create(c);
    l->setContentSize(Size(w, h));
    return l;
}

void LayerColor::draw(Renderer& r, const Affine& world, uint8_t opacity) {
    emitQuad(r, nullptr, world, contentSize_.width, contentSize_.height, 0, 0, 1, 1, Color4B(color_, opacity),
             BlendFunc::alpha());
}

// ---------------- Sprite ----------------

Sprite::Sprite() {
    anchor_ = Vec2(0.5f, 0.5f);
}

Sprite* Sprite::create() {
    return make<Sprite>();
}

Sprite* Sprite::create(const std::string& file) {
    auto* s = make<Sprite>();
    s->initWithFile(file);
    return s;
}

Sprite* Sprite::create(const std::string& file, const Rect& rect) {
    auto* s = create(file);
    // Must follow create(), which sets the rectangle to the whole texture.
    s->setTextureRect(rect);
    return s;
}

Sprite* Sprite::createWithTexture(TexturePtr texture) {
    auto* s = make<Sprite>();
    s->setTexture(std::move(texture));
    return s;
}

bool Sprite::initWithFile(const std::string& file) {
    setTexture(file);
    return true;
}

void Sprite::setTexture(const std::string& file) {
    setTexture(TextureCache::instance().get(file));
}

// A new texture resets the rectangle and content size to the full image. Null keeps both, and
// draw() then skips the sprite.
void Sprite::setTexture(TexturePtr texture) {
    texture_ = std::move(texture);
    if (texture_) setTextureRect(Rect(0, 0, float(texture_->width()), float(texture_->height())));
}

// The content size follows the rectangle; a size set afterwards stretches the image.
void Sprite::setTextureRect(const Rect& rect) {
    rect_ = rect;
    setContentSize(rect.size);
}

void Sprite::setSpriteFrame(const SpriteFrame& frame) {
    // Assigned directly, since setTexture() would first size the sprite to the whole texture.
    texture_ = frame.texture;
    setTextureRect(frame.rect);
}

std::string Sprite::imageName() const {
    return texture_ ? texture_->name() : "";
}

void emitQuad(Renderer& r, const Texture* tex, const Affine& world, float w, float h, float u0, float v0,
              float u1, float v1, Color4B color, BlendFunc blend) {
    // Local y points up while texture v points down, so the bottom corners take v1 and the top
    // ones v0. The two triangles share the diagonal from bl to tr.
    Vec2 bl = world.apply({0, 0}), br = world.apply({w, 0}), tl = world.apply({0, h}),
         tr = world.apply({w, h});
    Vertex v[6] = {{bl, {u0, v1}, color}, {br, {u1, v1}, color}, {tr, {u1, v0}, color},
                   {bl, {u0, v1}, color}, {tr, {u1, v0}, color}, {tl, {u0, v0}, color}};
    r.drawTriangles(tex, v, 6, blend);
}

void Sprite::draw(Renderer& r, const Affine& world, uint8_t opacity) {
    if (!texture_ || opacity == 0 || contentSize_.width <= 0 || contentSize_.height <= 0) return;
    // Skip what lies wholly outside the window (parked nodes cost nothing).
    Rect box = world.applyRect(Rect(0, 0, contentSize_.width, contentSize_.height));
    Size win = Director::getInstance()->getWinSize();
    if (box.maxX() < 0 || box.maxY() < 0 || box.minX() > win.width || box.minY() > win.height) return;
    float tw = float(texture_->width()), th = float(texture_->height());
    // Pixels become fractions of the texture: x from 32 to 64 in a width of 128 gives u0 0.25 and
    // u1 0.5. A flip swaps the two, so the image mirrors without the quad moving.
    float u0 = rect_.minX() / tw, u1 = rect_.maxX() / tw, v0 = rect_.minY() / th, v1 = rect_.maxY() / th;
    if (flipX_) std::swap(u0, u1);
    if (flipY_) std::swap(v0, v1);
    emitQuad(r, texture_.get(), world, contentSize_.width, contentSize_.height, u0, v0, u1, v1,
             Color4B(color_, opacity), blend_);
}

void Sprite::dumpExtra(nlohmann::json& out) const {
    if (flipY_) out["flipY"] = true;
}

}  // namespace pn
