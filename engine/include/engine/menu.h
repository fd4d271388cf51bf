// Menus of image items.
//
// A Menu sits at (0, 0) with anchor (0.5, 0.5) that does not move it (like a layer) and the
// window's size, so its items' positions read as positions in the menu's parent. Its opacity passes
// to its items and their images.
//
// Touch: the menu is one one-by-one, swallowing listener (scene-graph priority on the menu). It
// claims a touch only when the menu and its ancestors are visible, the menu is enabled and an
// enabled, visible item has the point in its box (in the menu's space; the top-most item wins).
// That item shows its pressed image while the finger is over it; when the finger lifts over it,
// its call-back runs. One touch at a time.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/events.h"
#include "engine/node.h"

namespace pn {

class MenuItem;
using MenuCallback = std::function<void(MenuItem*)>;

class MenuItem : public Node {
  public:
    MenuItem();
    static MenuItem* create(MenuCallback callback = nullptr);

    void setCallback(MenuCallback cb) { callback_ = std::move(cb); }
    // Runs the call-back (what a completed tap does).
    virtual void activate();
    virtual void selected() { selected_ = true; }
    virtual void unselected() { selected_ = false; }
    bool isSelected() const { return selected_; }
    virtual void setEnabled(bool on) { enabled_ = on; }
    bool isEnabled() const { return enabled_; }
    // The item's box in its parent's space.
    Rect rect() const { return getBoundingBox(); }

    const char* typeName() const override { return "MenuItem"; }

  protected:
    MenuCallback callback_;
    bool selected_ = false;
    bool enabled_ = true;
};

// An item showing one of up to three images (normal, pressed, disabled); its size is the normal
// image's. A missing pressed or disabled image shows the normal one instead.
class MenuItemSprite : public MenuItem {
  public:
    static MenuItemSprite* create(Node* normal, Node* pressed, MenuCallback callback = nullptr);
    static MenuItemSprite* create(Node* normal, Node* pressed, Node* disabled, MenuCallback callback);

    void setNormalImage(Node* image);
    void setSelectedImage(Node* image);
    void setDisabledImage(Node* image);
    Node* getNormalImage() const { return normal_; }
    Node* getSelectedImage() const { return pressed_; }
    Node* getDisabledImage() const { return disabled_; }
    // The image shown now.
    Node* currentImage() const;

    void selected() override;
    void unselected() override;
    void setEnabled(bool on) override;
    std::string imageName() const override;

  protected:
    void replaceImage(Node*& slot, Node* image);
    void updateImages();

    Node* normal_ = nullptr;
    Node* pressed_ = nullptr;
    Node* disabled_ = nullptr;
};

// The same, from image files.
class MenuItemImage : public MenuItemSprite {
  public:
    static MenuItemImage* create(const std::string& normal, const std::string& pressed,
                                 MenuCallback callback = nullptr);
    static MenuItemImage* create(const std::string& normal, const std::string& pressed,
                                 const std::string& disabled, MenuCallback callback);
    // Images can be changed later ("" removes the pressed or disabled image).
    void setNormalImageFile(const std::string& file);
    void setSelectedImageFile(const std::string& file);
    void setDisabledImageFile(const std::string& file);
};

class Menu : public Layer {
  public:
    Menu();
    // Items up to the first null: Menu::create(a, b, nullptr).
    template <class... Items>
    static Menu* create(Items... items) {
        return createWithArray(std::vector<MenuItem*>{static_cast<MenuItem*>(items)...});
    }
    static Menu* createWithArray(const std::vector<MenuItem*>& items);
    static Menu* createWithItem(MenuItem* item) { return createWithArray({item}); }

    void addChild(Node* child, int localZOrder) override;
    using Layer::addChild;

    void setEnabled(bool on) { enabled_ = on; }
    bool isEnabled() const { return enabled_; }

    // Lines the items up, centred on the menu's origin (padding 5 by default), in draw order (order
    // of addition at equal z).
    void alignItemsVertically() { alignItemsVerticallyWithPadding(5); }
    void alignItemsVerticallyWithPadding(float padding);
    void alignItemsHorizontally() { alignItemsHorizontallyWithPadding(5); }
    void alignItemsHorizontallyWithPadding(float padding);

    // The enabled, visible item under a point of the window, or null.
    MenuItem* itemAt(const Vec2& world);
    MenuItem* selectedItem() const { return selected_.get(); }

    void onEnter() override;
    void onExit() override;
    const char* typeName() const override { return "Menu"; }

  private:
    bool touchBegan(Touch* t);
    void touchMoved(Touch* t);
    void touchEnded(Touch* t);
    void touchCancelled();
    std::vector<MenuItem*> items() const;

    bool enabled_ = true;
    std::shared_ptr<EventListenerTouchOneByOne> listener_;
    std::shared_ptr<MenuItem> selected_;
    int touchId_ = -1;
};

}  // namespace pn
