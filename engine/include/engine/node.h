// Scene graph: Node, Scene, Layer, Sprite.
//
// Transform (node to parent): translate(position) * rotate(-rotation) * scale(sx, sy) *
// translate(-anchor * contentSize). Rotation is in degrees, clockwise positive. Nodes that ignore
// the anchor for their position (layers and scenes) use translate(position + anchorPts) * rotate *
// scale * translate(-anchorPts) instead, so the anchor is only the pivot.
//
// Draw order: children sorted by local z, ties by order of addition; children with negative z
// draw before the parent's own image. Opacity and colour belong to the node and do not pass to
// children unless cascadeOpacity is set (menus).
#pragma once

#include <functional>
#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <vector>

#include "engine/math.h"
#include "engine/object.h"
#include "engine/render.h"

namespace pn {

class Action;
class Inspector;
class Scene;
class Touch;

// A point that lies in no box: what converting into a non-invertible space gives.
constexpr Vec2 kNoPoint{-1e12f, -1e12f};
// Where the game parks nodes it is done with.
constexpr Vec2 kParkingPoint{100000000.0f, 100000000.0f};

class Node : public Object {
  public:
    Node();
    ~Node() override;
    PN_CREATE_FUNC(Node)
    virtual bool init() { return true; }

    // --- hierarchy ---
    virtual void addChild(Node* child);
    virtual void addChild(Node* child, int localZOrder);
    virtual void addChild(Node* child, int localZOrder, int tag);
    virtual void addChild(Node* child, int localZOrder, const std::string& name);
    void removeChild(Node* child, bool cleanup = true);
    void removeFromParent() { removeFromParentAndCleanup(true); }
    void removeFromParentAndCleanup(bool cleanup);
    void removeAllChildren() { removeAllChildrenWithCleanup(true); }
    void removeAllChildrenWithCleanup(bool cleanup);
    Node* getParent() const { return parent_; }
    const std::vector<std::shared_ptr<Node>>& getChildren() const { return children_; }
    size_t getChildrenCount() const { return children_.size(); }
    Node* getChildByTag(int tag) const;
    Node* getChildByName(const std::string& name) const;
    // The scene this node belongs to (walking up), or null.
    Scene* getScene() const;
    bool isAncestorOf(const Node* n) const;

    // --- properties ---
    virtual void setPosition(const Vec2& p);
    void setPosition(float x, float y) { setPosition(Vec2(x, y)); }
    const Vec2& getPosition() const { return position_; }
    void setPositionX(float x) { setPosition(Vec2(x, position_.y)); }
    void setPositionY(float y) { setPosition(Vec2(position_.x, y)); }
    float getPositionX() const { return position_.x; }
    float getPositionY() const { return position_.y; }
    virtual void setAnchorPoint(const Vec2& a);
    const Vec2& getAnchorPoint() const { return anchor_; }
    Vec2 getAnchorPointInPoints() const {
        return {anchor_.x * contentSize_.width, anchor_.y * contentSize_.height};
    }
    virtual void setContentSize(const Size& s);
    const Size& getContentSize() const { return contentSize_; }
    void setScale(float s) {
        setScaleX(s);
        setScaleY(s);
    }
    void setScale(float sx, float sy) {
        setScaleX(sx);
        setScaleY(sy);
    }
    virtual void setScaleX(float s);
    virtual void setScaleY(float s);
    float getScale() const { return scaleX_; }
    float getScaleX() const { return scaleX_; }
    float getScaleY() const { return scaleY_; }
    virtual void setRotation(float degrees);
    float getRotation() const { return rotation_; }
    void setLocalZOrder(int z);
    // Sets a child's z-order and puts it after the children it ties with, so that it draws over
    // them (a plain z change keeps its place among its ties).
    void reorderChild(Node* child, int z);
    int getLocalZOrder() const { return z_; }
    virtual void setVisible(bool v) { visible_ = v; }
    bool isVisible() const { return visible_; }
    virtual void setOpacity(uint8_t o) { opacity_ = o; }
    uint8_t getOpacity() const { return opacity_; }
    virtual void setColor(const Color3B& c) { color_ = c; }
    const Color3B& getColor() const { return color_; }
    void setCascadeOpacityEnabled(bool on) { cascadeOpacity_ = on; }
    bool isCascadeOpacityEnabled() const { return cascadeOpacity_; }
    void setName(const std::string& n) { name_ = n; }
    const std::string& getName() const { return name_; }
    void setTag(int t) { tag_ = t; }
    int getTag() const { return tag_; }
    void setDebugName(const std::string& n) { debugName_ = n; }
    const std::string& getDebugName() const { return debugName_; }
    void setIgnoreAnchorPointForPosition(bool ignore);
    bool isIgnoreAnchorPointForPosition() const { return ignoreAnchor_; }
    uint64_t getOrderOfArrival() const { return arrival_; }

    // --- transforms and spaces ---
    Affine getNodeToParentTransform() const;
    Affine getNodeToWorldTransform() const;
    Affine getNodeToAncestorTransform(const Node* ancestor) const;
    // Axis-aligned box around (0, 0, w, h) in the parent's space. Empty at scale 0.
    virtual Rect getBoundingBox() const;
    // World (scene) point into this node's space; kNoPoint when the space cannot be inverted.
    Vec2 convertToNodeSpace(const Vec2& world) const;
    Vec2 convertToWorldSpace(const Vec2& local) const;
    // The same relative to the anchor point.
    Vec2 convertToNodeSpaceAR(const Vec2& world) const;
    Vec2 convertToWorldSpaceAR(const Vec2& local) const;
    Vec2 convertTouchToNodeSpace(const Touch* touch) const;
    bool tryConvertToNodeSpace(const Vec2& world, Vec2& out) const;

    // --- actions ---
    Action* runAction(Action* action);
    void stopAllActions();
    void stopAction(Action* action);
    void stopActionByTag(int tag);
    void stopAllActionsByTag(int tag);
    Action* getActionByTag(int tag) const;
    // Counts each action from runAction until it finishes or stops (also while it waits for the
    // node to enter the running scene); a whole sequence counts once.
    int getNumberOfRunningActions() const;
    int getNumberOfRunningActionsByTag(int tag) const;
    // Steps this node's actions by dt (called by the director once per frame).
    void stepActions(float dt);
    bool hasActions() const { return !actions_.empty(); }

    // --- scheduling ---
    void scheduleUpdate();
    void unscheduleUpdate();
    virtual void update(float dt) { (void)dt; }
    void scheduleOnce(std::function<void(float)> fn, float delay, const std::string& key);
    void schedule(std::function<void(float)> fn, float interval, const std::string& key);
    void unschedule(const std::string& key);
    bool isScheduled(const std::string& key) const;
    // Cancels this node's timers and per-frame update; its actions keep running.
    void unscheduleAllCallbacks();

    // --- life cycle ---
    virtual void onEnter();
    virtual void onEnterTransitionDidFinish() {}
    virtual void onExit();
    virtual void cleanup();
    bool isRunning() const { return running_; }

    // --- drawing ---
    // Draws this subtree; `parentWorld` maps the parent's space to the window.
    virtual void visit(Renderer& r, const Affine& parentWorld, uint8_t parentOpacity = 255);
    // Draws the node's own content with `world` mapping its content space to the window.
    virtual void draw(Renderer& r, const Affine& world, uint8_t opacity) {
        (void)r;
        (void)world;
        (void)opacity;
    }
    void sortChildren();
    // Children in draw order (negative z first).
    std::vector<Node*> childrenInDrawOrder();

    // --- inspection (driver dump) ---
    virtual const char* typeName() const { return "Node"; }
    // The game's class name (scene layers override it; the dump's `scene`).
    virtual const char* className() const { return typeName(); }
    virtual void dumpExtra(nlohmann::json& out) const;
    // Scene variables and node members for the dump (scene layers fill it in init).
    Inspector& inspector();
    const Inspector* findInspector() const { return inspector_.get(); }
    // The image file shown, or "" (sprites, buttons).
    virtual std::string imageName() const { return ""; }

  protected:
    void setParent(Node* p) { parent_ = p; }
    void insertChild(Node* child, int z);
    void detachChild(size_t index, bool cleanup);
    void markTransformDirty() { transformDirty_ = true; }

    Vec2 position_;
    Vec2 anchor_;
    Size contentSize_;
    float scaleX_ = 1, scaleY_ = 1;
    float rotation_ = 0;
    int z_ = 0;
    uint64_t arrival_ = 0;
    bool visible_ = true;
    uint8_t opacity_ = 255;
    Color3B color_;
    bool cascadeOpacity_ = false;
    bool ignoreAnchor_ = false;
    bool running_ = false;
    bool childrenSorted_ = true;
    std::string name_;
    int tag_ = -1;
    std::string debugName_;

    Node* parent_ = nullptr;
    std::vector<std::shared_ptr<Node>> children_;
    std::vector<std::shared_ptr<Action>> actions_;
    std::unique_ptr<Inspector> inspector_;

    uint64_t stepMark_ = 0;
    mutable bool transformDirty_ = true;
    mutable Affine transform_;

    friend class Director;
};

class Scene : public Node {
  public:
    Scene();
    PN_CREATE_FUNC(Scene)
    const char* typeName() const override { return "Scene"; }
    // The scene's main layer for the dump: the first child, unless set.
    Node* mainLayer() const;
};

class Layer : public Node {
  public:
    Layer();
    PN_CREATE_FUNC(Layer)
    const char* typeName() const override { return "Layer"; }
};

class LayerColor : public Layer {
  public:
    static LayerColor* create(const Color4B& c);
    static LayerColor* create(const Color4B& c, float w, float h);
    void draw(Renderer& r, const Affine& world, uint8_t opacity) override;
    const char* typeName() const override { return "LayerColor"; }
};

// A rectangle of a texture, in pixels from the image's top-left corner.
struct SpriteFrame {
    TexturePtr texture;
    Rect rect;
};

class Sprite : public Node {
  public:
    Sprite();
    static Sprite* create();
    static Sprite* create(const std::string& file);
    static Sprite* create(const std::string& file, const Rect& rect);
    static Sprite* createWithTexture(TexturePtr texture);
    bool initWithFile(const std::string& file);

    // Takes the whole new image; the content size follows it.
    void setTexture(const std::string& file);
    void setTexture(TexturePtr texture);
    void setTextureRect(const Rect& rect);
    void setSpriteFrame(const SpriteFrame& frame);
    const TexturePtr& getTexture() const { return texture_; }
    const Rect& getTextureRect() const { return rect_; }
    void setFlippedX(bool f) { flipX_ = f; }
    void setFlippedY(bool f) { flipY_ = f; }
    bool isFlippedX() const { return flipX_; }
    bool isFlippedY() const { return flipY_; }
    void setBlendFunc(BlendFunc b) { blend_ = b; }
    BlendFunc getBlendFunc() const { return blend_; }

    void draw(Renderer& r, const Affine& world, uint8_t opacity) override;
    const char* typeName() const override { return "Sprite"; }
    std::string imageName() const override;
    void dumpExtra(nlohmann::json& out) const override;

  protected:
    TexturePtr texture_;
    Rect rect_;
    bool flipX_ = false, flipY_ = false;
    BlendFunc blend_;
};

// Helper: the four corners of a w x h quad under `world`, as two triangles.
void emitQuad(Renderer& r, const Texture* tex, const Affine& world, float w, float h, float u0, float v0,
              float u1, float v1, Color4B color, BlendFunc blend);

}  // namespace pn
