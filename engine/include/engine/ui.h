// Touch widgets: Widget basics, Button and ScrollView.
//
// A touch-enabled widget owns one one-by-one listener (scene-graph priority on the widget,
// swallowing by default), registered while the widget is in a running scene. It takes a touch
// when it is enabled and touch-enabled, it and its ancestors are visible, no ancestor widget is
// disabled, the point lies in its box (0, 0, w, h) and inside the view of every enclosing scroll
// view. Its touch-event call-back then gets BEGAN, MOVED while the finger moves, and at the end
// ENDED when the finger lifts over the widget or CANCELED otherwise.
//
// Scroll views: a widget inside one forwards its touch to the nearest enclosing ScrollView. When
// the finger moves more than kScrollThreshold points along a scroll direction, the scroll view
// takes the touch over: the widget gets CANCELED at once and nothing more from that touch, and the
// inner container follows the finger. A touch that begins on the scroll view outside any widget
// drags the container straight away (the scroll view's own listener does not swallow).
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "engine/events.h"
#include "engine/node.h"

namespace pn::ui {

using Ref = ::pn::Object;
class ScrollView;

class Widget : public Node {
  public:
    enum class TouchEventType { BEGAN, MOVED, ENDED, CANCELED };
    using TouchCallback = std::function<void(Ref*, TouchEventType)>;
    using ClickCallback = std::function<void(Ref*)>;

    Widget();
    PN_CREATE_FUNC(Widget)

    void addTouchEventListener(TouchCallback cb) { touchCallback_ = std::move(cb); }
    // Called after ENDED (a completed tap).
    void addClickEventListener(ClickCallback cb) { clickCallback_ = std::move(cb); }

    // Disabling also dims (bright off); enabling brightens again.
    virtual void setEnabled(bool on);
    bool isEnabled() const { return enabled_; }
    void setTouchEnabled(bool on);
    bool isTouchEnabled() const { return touchEnabled_; }
    void setBright(bool on);
    bool isBright() const { return bright_; }
    void setHighlighted(bool on);
    bool isHighlighted() const { return highlighted_; }
    void setSwallowTouches(bool on);
    bool isSwallowTouches() const { return swallow_; }
    // Whether touches are forwarded to the enclosing scroll view (default on).
    void setPropagateTouchEvents(bool on) { propagate_ = on; }
    bool isPropagateTouchEvents() const { return propagate_; }

    // Whether a window point lies in the widget's box and inside every enclosing scroll view.
    virtual bool hitTest(const Vec2& world) const;
    // Ends the touch in progress with CANCELED; the widget ignores the rest of that touch.
    void cancelTouch();
    bool isTrackingTouch() const { return touchId_ >= 0; }
    int trackedTouchId() const { return touchId_; }
    ScrollView* enclosingScrollView() const;

    void onEnter() override;
    void onExit() override;
    const char* typeName() const override { return "Widget"; }
    void dumpExtra(nlohmann::json& out) const override;

  protected:
    // The look follows enabled / bright / highlighted.
    virtual void onPressStateChanged() {}
    virtual bool touchBegan(Touch* t);
    virtual void touchMoved(Touch* t);
    virtual void touchEnded(Touch* t);
    virtual void touchCancelled(Touch* t);
    // Enabled, touch-enabled, visible, no disabled ancestor widget, and hit.
    bool canTakeTouch(const Vec2& world) const;
    void emit(TouchEventType type);
    void updateListener();

    bool enabled_ = true;
    bool touchEnabled_ = false;
    bool bright_ = true;
    bool highlighted_ = false;
    bool swallow_ = true;
    bool propagate_ = true;
    int touchId_ = -1;
    bool touchCanceled_ = false;
    TouchCallback touchCallback_;
    ClickCallback clickCallback_;
    std::shared_ptr<EventListenerTouchOneByOne> listener_;
};

// A button of up to three images (normal, pressed, disabled), each centred in the button; the
// button's size is the normal image's. A state without an image shows the normal one. With the
// pressed action on, the shown image grows by the zoom scale (default 0.1) while pressed.
class Button : public Widget {
  public:
    Button();
    static Button* create(const std::string& normal = "", const std::string& pressed = "",
                          const std::string& disabled = "");

    void loadTextures(const std::string& normal, const std::string& pressed,
                      const std::string& disabled = "");
    void loadTextureNormal(const std::string& file);
    void loadTexturePressed(const std::string& file);
    void loadTextureDisabled(const std::string& file);
    const std::string& getNormalFile() const { return files_[0]; }
    const std::string& getPressedFile() const { return files_[1]; }
    const std::string& getDisabledFile() const { return files_[2]; }

    void setPressedActionEnabled(bool on);
    bool isPressedActionEnabled() const { return pressedAction_; }
    void setZoomScale(float s);
    float getZoomScale() const { return zoomScale_; }
    // Kept for the dump; the button draws no text.
    void setTitleText(const std::string& text) { title_ = text; }
    const std::string& getTitleText() const { return title_; }

    // Tints the images too (the button's opacity passes to them as well).
    void setColor(const Color3B& c) override;
    // The image shown now (one of the three image sprites), or null.
    Sprite* currentImage() const;
    std::string imageName() const override;
    const char* typeName() const override { return "Button"; }
    void dumpExtra(nlohmann::json& out) const override;

  protected:
    void onPressStateChanged() override;
    void load(int slot, const std::string& file);

    Sprite* images_[3] = {nullptr, nullptr, nullptr};  // normal, pressed, disabled
    std::string files_[3];
    bool pressedAction_ = false;
    float zoomScale_ = 0.1f;
    std::string title_;
};

// A view of a larger inner container, scrolled in one direction (or both).
//
// Geometry: the scroll view's content size is the view (anchor (0, 0) by default); the inner
// container (anchor (0, 0)) is at least as large. The container's position is its offset: along x
// it runs from view width - inner width (right end shown) to 0 (left end shown), along y from
// view height - inner height (top shown) to 0 (bottom shown). Setting either size shows the top
// left. Children added to the scroll view go into the inner container; the view clips them.
//
// Dragging follows the finger (past an end with half the motion when bounce is on, never past it
// otherwise). A release with speed flings on with exponential slowing (distance about 0.2 s of the
// release speed); the container then settles within its bounds, easing back in 0.3 s when bounce
// took it past an end.
class ScrollView : public Widget {
  public:
    enum class Direction { NONE, VERTICAL, HORIZONTAL, BOTH };
    static constexpr float kScrollThreshold = 10;

    ScrollView();
    PN_CREATE_FUNC(ScrollView)

    void setDirection(Direction d) { direction_ = d; }
    Direction getDirection() const { return direction_; }
    void setContentSize(const Size& view) override;
    void setInnerContainerSize(const Size& size);
    const Size& getInnerContainerSize() const;
    Node* getInnerContainer() const { return inner_; }
    void setInnerContainerPosition(const Vec2& p);
    Vec2 getInnerContainerPosition() const;

    void addChild(Node* child, int localZOrder) override;
    using Widget::addChild;
    // These act on the inner container's children (getChildren() lists the container itself).
    void removeAllChildren() { removeAllChildrenWithCleanup(true); }
    void removeAllChildrenWithCleanup(bool cleanup);
    Node* getChildByTag(int tag) const;
    Node* getChildByName(const std::string& name) const;

    void jumpToTop();
    void jumpToBottom();
    void jumpToLeft();
    void jumpToRight();
    // 0 = top / left, 100 = bottom / right.
    void jumpToPercentVertical(float percent);
    void jumpToPercentHorizontal(float percent);
    // Scrolls over `time` seconds; attenuated eases out (decelerates), otherwise linear.
    void scrollToTop(float time, bool attenuated);
    void scrollToBottom(float time, bool attenuated);
    void scrollToLeft(float time, bool attenuated);
    void scrollToRight(float time, bool attenuated);
    void scrollToPercentVertical(float percent, float time, bool attenuated);
    void scrollToPercentHorizontal(float percent, float time, bool attenuated);
    void stopAutoScroll();
    bool isAutoScrolling() const { return autoScroll_; }
    bool isDragging() const { return dragging_; }

    void setBounceEnabled(bool on) { bounce_ = on; }
    bool isBounceEnabled() const { return bounce_; }
    void setInertiaScrollEnabled(bool on) { inertia_ = on; }
    bool isInertiaScrollEnabled() const { return inertia_; }
    // No scroll bar is ever drawn; kept for the game's calls.
    void setScrollBarEnabled(bool on) { scrollBar_ = on; }
    bool isScrollBarEnabled() const { return scrollBar_; }
    void setClippingEnabled(bool on) { clipping_ = on; }
    bool isClippingEnabled() const { return clipping_; }

    // Whether a window point lies inside the view.
    bool isInView(const Vec2& world) const;
    // A descendant widget's touch, forwarded to the scroll view (see the top of this file).
    void interceptTouch(TouchEventType type, Widget* sender, Touch* touch);

    void update(float dt) override;
    void onEnter() override;
    void onExit() override;
    void visit(Renderer& r, const Affine& parentWorld, uint8_t parentOpacity) override;
    const char* typeName() const override { return "ScrollView"; }
    void dumpExtra(nlohmann::json& out) const override;

  protected:
    bool touchBegan(Touch* t) override;
    void touchMoved(Touch* t) override;
    void touchEnded(Touch* t) override;
    void touchCancelled(Touch* t) override;

  private:
    bool scrollsX() const { return direction_ == Direction::HORIZONTAL || direction_ == Direction::BOTH; }
    bool scrollsY() const { return direction_ == Direction::VERTICAL || direction_ == Direction::BOTH; }
    Vec2 minOffset() const;  // the lowest container position on each axis (0 is the highest)
    Vec2 clampOffset(Vec2 p) const;
    bool outOfBounds() const;
    void press(Touch* t);
    void drag(Touch* t);
    void release(Touch* t);
    void settle();
    void startAutoScroll(Vec2 target, float time, bool attenuated);
    void endTracking();

    Node* inner_ = nullptr;
    Size innerRequested_;
    Direction direction_ = Direction::VERTICAL;
    bool bounce_ = false;
    bool inertia_ = true;
    bool scrollBar_ = true;
    bool clipping_ = true;

    // The touch being followed.
    int trackId_ = -1;
    bool dragging_ = false;   // the container follows the finger
    bool fromChild_ = false;  // forwarded by a descendant widget (else the scroll view's own)
    std::weak_ptr<Widget> sender_;
    Vec2 startLoc_, containerStart_;
    struct Sample {
        double time;
        Vec2 loc;
    };
    Sample samples_[8];
    int sampleCount_ = 0;
    double clock_ = 0;

    bool fling_ = false;
    Vec2 flingVelocity_;
    bool autoScroll_ = false;
    Vec2 autoFrom_, autoTo_;
    float autoTime_ = 0, autoElapsed_ = 0;
    bool autoAttenuated_ = false;
};

}  // namespace pn::ui
