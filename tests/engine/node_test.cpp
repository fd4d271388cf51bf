// Node space (transforms, boxes, conversions), draw order and node properties.
#include <string>
#include <vector>

#include "engine/files.h"
#include "engine/texture.h"
#include "engine_test_support.h"

namespace pn::test {
namespace {

// The tolerance is absolute. Floats near 1136 are about 0.00012 apart and rotations add rounding
// from sine and cosine, so exact comparison would fail.
constexpr float kTol = 1e-3f;

// Compares origin and size one by one, so a failure names the coordinate that is off.
void expectRect(const Rect& r, const Rect& e) {
    EXPECT_NEAR(r.origin.x, e.origin.x, kTol) << "x";
    EXPECT_NEAR(r.origin.y, e.origin.y, kTol) << "y";
    EXPECT_NEAR(r.size.width, e.size.width, kTol) << "w";
    EXPECT_NEAR(r.size.height, e.size.height, kTol) << "h";
}

void expectPoint(Vec2 p, Vec2 e) {
    EXPECT_NEAR(p.x, e.x, kTol) << "x";
    EXPECT_NEAR(p.y, e.y, kTol) << "y";
}

class NodeTest : public EngineTest {};

TEST_F(NodeTest, BoundingBoxUnderTheNodeToParentTransform) {
    struct Case {
        const char* name;
        Size size;
        Vec2 anchor, pos;
        float sx, sy, rotation;
        Rect box;
    };
    // Without rotation the box starts at position - anchor * size * scale. For "scaled" that is
    // 200 - 0.5 * 100 * 2 = 100 and 300 - 0.5 * 50 * 2 = 250, with size 200 x 100. Scale applies
    // before rotation: "rotated and scaled" stretches 100 x 50 to 200 x 50, and the quarter turn
    // then makes it 50 wide and 200 high. At 45 degrees the box reaches half the square's
    // diagonal, 50 * 1.41421 = 70.7107, to each side.
    const Case cases[] = {
        {"plain", {100, 50}, {0.5f, 0.5f}, {200, 300}, 1, 1, 0, {150, 275, 100, 50}},
        {"scaled", {100, 50}, {0.5f, 0.5f}, {200, 300}, 2, 2, 0, {100, 250, 200, 100}},
        {"scaled per axis", {100, 50}, {0.5f, 0.5f}, {200, 300}, 2, 0.5f, 0, {100, 287.5f, 200, 25}},
        {"mirrored", {100, 50}, {0.5f, 0.5f}, {200, 300}, -1, 1, 0, {150, 275, 100, 50}},
        {"anchor at the top right", {100, 50}, {1, 1}, {200, 300}, 1, 1, 0, {100, 250, 100, 50}},
        {"anchor at the origin", {100, 50}, {0, 0}, {200, 300}, 1, 1, 0, {200, 300, 100, 50}},
        {"rotated 90 about the centre", {100, 50}, {0.5f, 0.5f}, {200, 300}, 1, 1, 90, {175, 250, 50, 100}},
        // Clockwise: the content's right edge turns downwards.
        {"rotated 90 about the corner", {100, 50}, {0, 0}, {200, 300}, 1, 1, 90, {200, 200, 50, 100}},
        {"rotated -90 about the corner", {100, 50}, {0, 0}, {200, 300}, 1, 1, -90, {150, 300, 50, 100}},
        {"rotated 45",
         {100, 100},
         {0.5f, 0.5f},
         {0, 0},
         1,
         1,
         45,
         {-70.7107f, -70.7107f, 141.4214f, 141.4214f}},
        {"rotated and scaled", {100, 50}, {0.5f, 0.5f}, {0, 0}, 2, 1, 90, {-25, -100, 50, 200}},
        {"scale 0", {100, 50}, {0.5f, 0.5f}, {200, 300}, 0, 0, 0, {200, 300, 0, 0}},
        {"flat: vertical scale 0", {100, 50}, {0.5f, 0.5f}, {200, 300}, 1, 0, 0, {150, 300, 100, 0}},
        {"no content", {0, 0}, {0.5f, 0.5f}, {20, 30}, 3, 3, 30, {20, 30, 0, 0}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A new node for each case, so no transform setting carries over from the case before.
        Node* n = addNode(c.size);
        n->setAnchorPoint(c.anchor);
        n->setPosition(c.pos);
        n->setScale(c.sx, c.sy);
        n->setRotation(c.rotation);
        expectRect(n->getBoundingBox(), c.box);
    }
}

TEST_F(NodeTest, RotationIsClockwiseInConversions) {
    Node* n = addNode({100, 50});
    n->setRotation(90);
    // With y pointing up, a clockwise quarter turn sends the +x direction to -y. The numbers also
    // rely on the node's defaults: anchor at its corner and position at the origin.
    expectPoint(n->convertToWorldSpace({10, 0}), {0, -10});
    expectPoint(n->convertToNodeSpace({0, -10}), {10, 0});
}

TEST_F(NodeTest, ConversionsThroughNestedNodes) {
    Node* parent = addNode({200, 100});
    parent->setAnchorPoint({0.5f, 0.5f});
    parent->setPosition(300, 400);
    // Uneven scale on the parent combined with a rotated child gives a skew, which cannot be
    // written as one rotation plus one scale. The conversions therefore have to compose whole
    // transforms.
    parent->setScale(2, 0.5f);
    parent->setRotation(30);
    Node* child = addNode({40, 40}, parent);
    child->setAnchorPoint({0.5f, 0.5f});
    child->setPosition(50, 60);
    child->setRotation(-70);
    child->setScale(1.5f);
    // Two opposite corners and a point outside the content: conversion is not limited to the
    // node's box.
    for (Vec2 p : {Vec2(0, 0), Vec2(40, 40), Vec2(-13, 7.5f)}) {
        Vec2 world = child->convertToWorldSpace(p);
        expectPoint(child->convertToNodeSpace(world), p);
        // Taking the world point back into the parent's space must give the same result as the
        // child's own transform, which checks each level separately and not just the round trip.
        expectPoint(parent->convertToNodeSpace(world), child->getNodeToParentTransform().apply(p));
    }
    // The child's anchor point sits at its position in the parent's space.
    expectPoint(parent->convertToNodeSpace(child->convertToWorldSpaceAR({0, 0})), {50, 60});
    // The AR variants measure from the anchor point, which for a 40 x 40 node anchored at one half
    // is (20, 20).
    expectPoint(child->convertToNodeSpaceAR(child->convertToWorldSpace({20, 20})), {0, 0});
}

TEST_F(NodeTest, LayersIgnoreTheAnchorForTheirPosition) {
    struct Case {
        const char* name;
        Vec2 anchor, pos;
        float sx, sy;
        Rect box;
    };
    // The position places the layer's bottom left corner whatever the anchor is; the anchor only
    // serves as the fixed point of scaling. For "shrunk about its centre" the pivot is (320, 568)
    // and the size halves to 320 x 568, so the corner lands at 320 - 160 = 160 and 568 - 284 =
    // 284.
    const Case cases[] = {
        {"at rest", {0.5f, 0.5f}, {0, 0}, 1, 1, {0, 0, 640, 1136}},
        {"anchor does not move it", {1, 1}, {0, 0}, 1, 1, {0, 0, 640, 1136}},
        {"moved", {0, 0}, {10, -20}, 1, 1, {10, -20, 640, 1136}},
        {"squeezed towards its bottom edge", {0.5f, 0}, {0, 0}, 1, 0.5f, {0, 0, 640, 568}},
        {"shrunk about its centre", {0.5f, 0.5f}, {0, 0}, 0.5f, 0.5f, {160, 284, 320, 568}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Layer* l = Layer::create();
        scene->addChild(l);
        EXPECT_EQ(l->getContentSize(), Size(640, 1136)) << "a layer is window-sized";
        l->setAnchorPoint(c.anchor);
        l->setPosition(c.pos);
        l->setScale(c.sx, c.sy);
        expectRect(l->getBoundingBox(), c.box);
        // The layer is not touched after this, and the next case starts with a new one.
        l->removeFromParent();
    }

    Layer* l = Layer::create();
    scene->addChild(l);
    // The pivot is the middle of the bottom edge, so y = 0 stays put and heights halve: layer y
    // 568 shows at world y 284, and 1136 at 568. x is unchanged.
    l->setAnchorPoint({0.5f, 0});
    l->setScaleY(0.5f);
    expectPoint(l->convertToNodeSpace({320, 284}), {320, 568});  // conversion undoes the squeeze
    expectPoint(l->convertToWorldSpace({0, 1136}), {0, 568});
}

TEST_F(NodeTest, ContainsPointIsInclusiveOnEveryEdge) {
    // Spans x 10 to 110 and y 20 to 70, edges included. The false cases miss an edge by 0.01,
    // apart from kNoPoint, which the conversions give when a space cannot be inverted.
    const Rect r(10, 20, 100, 50);
    struct Case {
        Vec2 p;
        bool inside;
    };
    const Case cases[] = {
        {{10, 20}, true},      {{110, 70}, true},     {{10, 70}, true},     {{110, 20}, true},
        {{60, 20}, true},      {{60, 45}, true},      {{9.99f, 45}, false}, {{110.01f, 45}, false},
        {{60, 19.99f}, false}, {{60, 70.01f}, false}, {kNoPoint, false},
    };
    for (const auto& c : cases) EXPECT_EQ(r.containsPoint(c.p), c.inside) << c.p.x << "," << c.p.y;

    // An empty box contains nothing, not even its own corner.
    for (const Rect& empty : {Rect(5, 5, 0, 0), Rect(5, 5, 10, 0), Rect(5, 5, 0, 10)})
        EXPECT_FALSE(empty.containsPoint({5, 5})) << empty.size.width << "x" << empty.size.height;
}

TEST_F(NodeTest, BoxesThatTouchIntersect) {
    const Rect r(0, 0, 100, 100);
    struct Case {
        const char* name;
        Rect other;
        bool hit;
    };
    // Edges count as part of both boxes. A box of zero size on the edge still intersects, although
    // containsPoint() is false for an empty box, so the two checks cannot stand in for each other.
    const Case cases[] = {
        {"overlapping", {50, 50, 100, 100}, true},
        {"inside", {10, 10, 5, 5}, true},
        {"touching the right edge", {100, 0, 10, 10}, true},
        {"touching the top edge", {0, 100, 10, 10}, true},
        {"touching at a corner", {-10, -10, 10, 10}, true},
        {"strictly right", {100.01f, 0, 10, 10}, false},
        {"strictly above", {0, 100.01f, 10, 10}, false},
        {"strictly left", {-10.01f, 0, 10, 10}, false},
        {"strictly below", {0, -10.01f, 10, 10}, false},
        {"a point on the edge", {100, 50, 0, 0}, true},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(r.intersectsRect(c.other), c.hit) << c.name;
        // The answer must not depend on which box is asked.
        EXPECT_EQ(c.other.intersectsRect(r), c.hit) << c.name << " (swapped)";
    }
}

TEST_F(NodeTest, NonInvertibleSpacesGiveAPointThatHitsNothing) {
    // A popup shown by scaling up from 0, with a button inside.
    Node* popup = addNode({400, 300});
    // The popup is centred on the touch point used below, so at scale 0 it collapses onto that
    // very point. This is the hardest case for a hit test.
    popup->setAnchorPoint({0.5f, 0.5f});
    popup->setPosition(320, 568);
    Node* button = addNode({100, 50}, popup);
    button->setPosition(150, 125);
    Node* label = addNode({20, 20}, button);

    struct Case {
        const char* name;
        float sx, sy;
    };
    // One zero axis is enough to flatten the space to a line, after which no single point can be
    // recovered from a world position.
    const Case hidden[] = {{"scale 0", 0, 0}, {"horizontal scale 0", 0, 1}, {"vertical scale 0", 1, 0}};
    const Vec2 touch(320, 568);
    for (const auto& c : hidden) {
        SCOPED_TRACE(c.name);
        popup->setScale(c.sx, c.sy);
        Vec2 out;
        EXPECT_FALSE(popup->getBoundingBox().containsPoint(touch)) << "its own box is empty";
        // The try variant reports the failure through its return value; the plain conversions have
        // no such channel and answer with kNoPoint.
        EXPECT_FALSE(popup->tryConvertToNodeSpace(touch, out));
        EXPECT_EQ(popup->convertToNodeSpace(touch), kNoPoint);
        EXPECT_EQ(popup->convertToNodeSpaceAR(touch), kNoPoint);
        // The button's own scale is 1. It fails because the conversion goes through the popup's
        // transform as well.
        EXPECT_EQ(button->convertToNodeSpace(touch), kNoPoint) << "an ancestor's space counts too";
        EXPECT_EQ(label->convertToNodeSpace(touch), kNoPoint);
        // This is the usual hit test: convert the touch into the parent's space, then compare it
        // with the child's box. It must miss without the caller checking whether the conversion
        // worked.
        EXPECT_FALSE(button->getBoundingBox().containsPoint(popup->convertToNodeSpace(touch)));
        EXPECT_FALSE(label->getBoundingBox().containsPoint(button->convertToNodeSpace(touch)));
    }
    popup->setScale(1);
    // At scale 1 the touch is the popup's centre, half of 400 x 300. The button covers 150 to 250
    // by 125 to 175 there, so the same hit test now succeeds.
    expectPoint(popup->convertToNodeSpace(touch), {200, 150});
    EXPECT_TRUE(button->getBoundingBox().containsPoint(popup->convertToNodeSpace(touch)));
}

TEST_F(NodeTest, ChildrenOrderByZThenOrderOfAddition) {
    Node* p = addNode();
    auto add = [&](const char* name, int z) {
        Node* n = addNode({1, 1}, p, z);
        n->setName(name);
        return n;
    };
    // Joins the one-letter names, so the string reads as the draw order from back to front.
    auto order = [&] {
        std::string s;
        for (Node* n : p->childrenInDrawOrder()) s += n->getName();
        return s;
    };
    Node* a = add("a", 0);
    add("b", -1);
    Node* c = add("c", 0);
    add("d", 2);
    add("e", -1);
    // b and e share z -1, a and c share 0, and d is alone at 2; within a tie the earlier addition
    // comes first.
    EXPECT_EQ(order(), "beacd");
    // a joins d at z 2 but goes before it, since a was added first. Changing z alone does not
    // renew a child's place among its ties.
    a->setLocalZOrder(2);
    EXPECT_EQ(order(), "becad") << "ties keep the order of addition";
    // Holds a reference while c has no parent; without it the removal could free c before it is
    // added again.
    auto keep = retain(c);
    c->removeFromParentAndCleanup(false);
    p->addChild(c, 2);
    EXPECT_EQ(order(), "beadc") << "re-adding counts as a new addition";
    Node* f = Node::create();
    f->setName("f");
    // Set before addChild(), because the overload without a z argument has to pick this value up.
    f->setLocalZOrder(-5);
    p->addChild(f);
    EXPECT_EQ(order(), "fbeadc") << "addChild without z keeps the node's own z";
    // a already has z 2, so the only effect of this call is to move it behind d and c in the order
    // of addition.
    p->reorderChild(a, 2);
    EXPECT_EQ(order(), "fbedca") << "a reorder puts the child over its ties";
    p->reorderChild(p->getChildByName("b"), 2);
    EXPECT_EQ(order(), "fedcab");
}

// Records what its nodes draw, in order.
class DrawLog : public Node {
  public:
    static DrawLog* create(std::vector<std::string>* log, const std::string& name) {
        auto* n = make<DrawLog>();
        // The log is borrowed, not owned: the vector has to outlive any drawing of the nodes that
        // write to it.
        n->log_ = log;
        n->setName(name);
        return n;
    }
    // Logs the opacity handed in by visit(), after any cascading, and not the node's own setting.
    void draw(Renderer&, const Affine&, uint8_t opacity) override {
        log_->push_back(getName() + ":" + std::to_string(opacity));
    }

  private:
    std::vector<std::string>* log_ = nullptr;
};

// Discards everything. DrawLog ignores its renderer, but visit() needs one to pass along.
class NullRenderer : public Renderer {
  public:
    void beginFrame(Color4B) override {}
    void endFrame() override {}
    void drawTriangles(const Texture*, const Vertex*, int, BlendFunc) override {}
    void pushClip(const Rect&) override {}
    void popClip() override {}
    Image readPixels() override { return {}; }
    bool beginOffscreen(int, int, Color4B) override { return false; }
    Image endOffscreen() override { return {}; }
};

TEST_F(NodeTest, DrawOrderVisibilityAndOpacity) {
    std::vector<std::string> log;
    auto* root = DrawLog::create(&log, "root");
    scene->addChild(root);
    auto child = [&](Node* parent, const char* name, int z) {
        auto* n = DrawLog::create(&log, name);
        parent->addChild(n, z);
        return n;
    };
    child(root, "above", 1);
    // A child with negative z is drawn, with its own children, before its parent; the others
    // follow the parent.
    auto* below = child(root, "below", -1);
    child(below, "belowKid", 0);
    auto* hidden = child(root, "hidden", 0);
    child(hidden, "hiddenKid", 0);
    // Hiding a node also drops its children, so hiddenKid must not appear in the log although it
    // is itself visible.
    hidden->setVisible(false);
    hidden->setContentSize(Size(100, 100));
    auto* faded = child(root, "faded", 2);
    // Without cascading, the opacity stays with this node and fadedKid is still drawn at 255.
    faded->setOpacity(100);
    child(faded, "fadedKid", 0);
    auto* menu = child(root, "menu", 3);
    menu->setOpacity(100);
    menu->setCascadeOpacityEnabled(true);
    // The menu cascades, so its opacity multiplies into the item's: 100 * 128 / 255 = 50.2, logged
    // as 50.
    child(menu, "item", 0)->setOpacity(128);

    NullRenderer r;
    scene->visit(r, Affine::identity());
    EXPECT_EQ(log, (std::vector<std::string>{"below:255", "belowKid:255", "root:255", "above:255",
                                             "faded:100", "fadedKid:255", "menu:100", "item:50"}));
    expectRect(hidden->getBoundingBox(), {0, 0, 100, 100});  // an invisible node still has its box
}

TEST_F(NodeTest, SpriteSizeFollowsItsWholeImage) {
    auto image = [](int w, int h) {
        Image img;
        img.width = w;
        img.height = h;
        // The cast makes the whole product size_t arithmetic. Four bytes per pixel, with alpha at
        // 200 like the colours.
        img.rgba.assign(size_t(w) * h * 4, 200);
        return img;
    };
    // The images go straight into the cache, which the whole process shares, so the names are kept
    // distinctive.
    TextureCache::instance().add("node_test_small.png", image(10, 20));
    TextureCache::instance().add("node_test_large.png", image(30, 40));
    Sprite* s = Sprite::create("node_test_small.png");
    scene->addChild(s);
    EXPECT_EQ(s->getContentSize(), Size(10, 20));
    EXPECT_EQ(s->getAnchorPoint(), Vec2(0.5f, 0.5f));
    // A sub-rectangle sets the content size too, which gives the next step a state that must be
    // undone.
    s->setTextureRect(Rect(0, 0, 5, 5));
    EXPECT_EQ(s->getContentSize(), Size(5, 5));
    // A new texture discards the old rectangle. Had the 5 x 5 one been kept, the sprite would show
    // a corner of the new image.
    s->setTexture("node_test_large.png");
    EXPECT_EQ(s->getContentSize(), Size(30, 40));
    EXPECT_EQ(s->getTextureRect(), Rect(0, 0, 30, 40));
    EXPECT_EQ(s->imageName(), "node_test_large.png");
}

TEST_F(NodeTest, BadRequestsLeaveThingsAsTheyWere) {
    setLogToStderr(false);
    Sprite* missing = Sprite::create("node_test_no_such_image.png");
    // Callers use the result unchecked, so a missing image must give a sprite of some size and not
    // null.
    ASSERT_NE(missing, nullptr);
    EXPECT_GT(missing->getContentSize().width, 0) << "a missing image still shows something";

    Node* a = addNode();
    Node* b = addNode({10, 10}, a);
    Node* other = addNode();
    // The request is refused outright: b is not moved from a to other.
    other->addChild(b);  // already has a parent
    EXPECT_EQ(b->getParent(), a);
    // b is a child of a, so accepting this would make each the ancestor of the other and a walk
    // over the tree would not end.
    b->addChild(a);  // would make a cycle
    EXPECT_EQ(a->getParent(), scene);
    a->addChild(a);
    // The count of one is b alone, so adding a to itself left nothing behind.
    EXPECT_EQ(a->getChildrenCount(), 1u);
    a->addChild(nullptr);
    EXPECT_EQ(a->getChildByName("nothing"), nullptr);
    EXPECT_EQ(a->getChildByTag(12345), nullptr);
    // Runs a frame over the tree, which would show damage left by a request that was only half
    // refused.
    frames(1);
}

TEST_F(NodeTest, NamesTagsAndLookups) {
    Node* p = addNode();
    Node* a = Node::create();
    // The type of the third argument picks the overload: a string sets the name, an integer sets
    // the tag.
    p->addChild(a, 0, "OPEN");
    Node* b = Node::create();
    p->addChild(b, 0, 42);
    b->setDebugName("lid");
    EXPECT_EQ(p->getChildByName("OPEN"), a);
    EXPECT_EQ(p->getChildByTag(42), b);
    EXPECT_EQ(b->getDebugName(), "lid");
    // Lookup goes by the current name, so a rename after adding takes effect.
    a->setName("CLOSE");
    EXPECT_EQ(p->getChildByName("CLOSE"), a);
    EXPECT_EQ(a->getScene(), scene);
    // The ancestor test reaches past the direct parent: scene holds p, and p holds a.
    EXPECT_TRUE(scene->isAncestorOf(a));
    EXPECT_FALSE(a->isAncestorOf(p));
}

}  // namespace
}  // namespace pn::test
