/*
 * Implements clickable menu items and the menu that turns touches into clicks on them. The menu
 * listens while it is on stage, follows one touch at a time, and highlights the item under it.
 * Releasing over the same item activates it; releasing elsewhere or cancelling only removes the
 * highlight. Sprite items show one of up to three child images, chosen from their enabled and
 * selected state.
 */
#include "engine/menu.h"

#include "engine/director.h"
#include "engine/log.h"

namespace pn {

// ---------------- MenuItem ----------------

MenuItem::MenuItem() {
    anchor_ = Vec2(0.5f, 0.5f);
    cascadeOpacity_ = true;
}

MenuItem* MenuItem::create(MenuCallback callback) {
    auto* item = make<MenuItem>();
    item->callback_ = std::move(callback);
    return item;
}

void MenuItem::activate() {
    if (!enabled_ || !callback_) return;
    // The callback may remove this item from its menu; the extra reference keeps it alive until
    // the call returns.
    auto keep = retain(this);
    auto cb = callback_;  // the call-back may replace itself
    cb(this);
}

// ---------------- MenuItemSprite ----------------

MenuItemSprite* MenuItemSprite::create(Node* normal, Node* pressed, MenuCallback callback) {
    return create(normal, pressed, nullptr, std::move(callback));
}

MenuItemSprite* MenuItemSprite::create(Node* normal, Node* pressed, Node* disabled, MenuCallback callback) {
    auto* item = make<MenuItemSprite>();
    item->setNormalImage(normal);
    item->setSelectedImage(pressed);
    item->setDisabledImage(disabled);
    item->callback_ = std::move(callback);
    return item;
}

// Takes the slot by reference and keeps it in step with the child list: the old image is removed,
// the new one is added. An image that already has a parent is refused and the slot stays as it
// was, so one node cannot fill two slots.
void MenuItemSprite::replaceImage(Node*& slot, Node* image) {
    if (slot == image) return;
    if (image && image->getParent()) {
        logOnce("MenuItemSprite: image already has a parent");
        return;
    }
    if (slot) removeChild(slot);
    slot = image;
    if (image) {
        // Puts the lower left corner of each image on the item's origin, so all states line up
        // whatever anchor the image had.
        image->setAnchorPoint(Vec2(0, 0));
        image->setPosition(Vec2(0, 0));
        image->setCascadeOpacityEnabled(true);
        Node::addChild(image);
    }
    updateImages();
}

void MenuItemSprite::setNormalImage(Node* image) {
    replaceImage(normal_, image);
}
void MenuItemSprite::setSelectedImage(Node* image) {
    replaceImage(pressed_, image);
}
void MenuItemSprite::setDisabledImage(Node* image) {
    replaceImage(disabled_, image);
}

Node* MenuItemSprite::currentImage() const {
    // A missing disabled or pressed image falls back to the normal one, so the result is null only
    // if the image needed is the normal one and it is not set.
    if (!enabled_) return disabled_ ? disabled_ : normal_;
    if (selected_ && pressed_) return pressed_;
    return normal_;
}

void MenuItemSprite::updateImages() {
    // The size follows the normal image even while another is shown, so pressing an item does not
    // change its size.
    if (normal_) setContentSize(normal_->getContentSize());
    Node* shown = currentImage();
    for (Node* n : {normal_, pressed_, disabled_})
        if (n) n->setVisible(n == shown);
}

void MenuItemSprite::selected() {
    MenuItem::selected();
    updateImages();
}

void MenuItemSprite::unselected() {
    MenuItem::unselected();
    updateImages();
}

void MenuItemSprite::setEnabled(bool on) {
    MenuItem::setEnabled(on);
    updateImages();
}

std::string MenuItemSprite::imageName() const {
    Node* n = currentImage();
    return n ? n->imageName() : "";
}

// ---------------- MenuItemImage ----------------

static Sprite* spriteOrNull(const std::string& file) {
    // An empty file name means no image for that state.
    return file.empty() ? nullptr : Sprite::create(file);
}

MenuItemImage* MenuItemImage::create(const std::string& normal, const std::string& pressed,
                                     MenuCallback callback) {
    return create(normal, pressed, "", std::move(callback));
}

MenuItemImage* MenuItemImage::create(const std::string& normal, const std::string& pressed,
                                     const std::string& disabled, MenuCallback callback) {
    auto* item = make<MenuItemImage>();
    item->setNormalImage(spriteOrNull(normal));
    item->setSelectedImage(spriteOrNull(pressed));
    item->setDisabledImage(spriteOrNull(disabled));
    item->callback_ = std::move(callback);
    return item;
}

void MenuItemImage::setNormalImageFile(const std::string& file) {
    setNormalImage(spriteOrNull(file));
}
void MenuItemImage::setSelectedImageFile(const std::string& file) {
    setSelectedImage(spriteOrNull(file));
}
void MenuItemImage::setDisabledImageFile(const std::string& file) {
    setDisabledImage(spriteOrNull(file));
}

// ---------------- Menu ----------------

Menu::Menu() {
    cascadeOpacity_ = true;
    // The menu owns its listener for its whole life and registers it only between onEnter() and
    // onExit(). That is why the handlers can capture a plain this.
    listener_ = retain(EventListenerTouchOneByOne::create());
    listener_->setSwallowTouches(true);
    listener_->onTouchBegan = [this](Touch* t, Event*) { return touchBegan(t); };
    listener_->onTouchMoved = [this](Touch* t, Event*) { touchMoved(t); };
    listener_->onTouchEnded = [this](Touch* t, Event*) { touchEnded(t); };
    listener_->onTouchCancelled = [this](Touch*, Event*) { touchCancelled(); };
}

Menu* Menu::createWithArray(const std::vector<MenuItem*>& items) {
    auto* m = make<Menu>();
    for (MenuItem* item : items) {
        // The list ends at the first null entry; items after it are not added.
        if (!item) break;
        m->addChild(item);
    }
    return m;
}

void Menu::addChild(Node* child, int z) {
    // Such a child is still added and drawn; items() and itemAt() pass over it.
    if (child && !dynamic_cast<MenuItem*>(child))
        logOnce("Menu: a child that is not a menu item is never hit");
    Layer::addChild(child, z);
}

void Menu::onEnter() {
    Layer::onEnter();
    Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener_.get(),
                                                                                          this);
}

void Menu::onExit() {
    Director::getInstance()->getEventDispatcher()->removeEventListener(listener_.get());
    // Ends a touch in progress, so no item stays highlighted and the menu can accept a new touch
    // when it enters again.
    touchCancelled();
    Layer::onExit();
}

std::vector<MenuItem*> Menu::items() const {
    std::vector<MenuItem*> v;
    for (auto& c : children_)
        if (auto* item = dynamic_cast<MenuItem*>(c.get())) v.push_back(item);
    return v;
}

static bool itemHit(MenuItem* item, const Vec2& local) {
    return item->isVisible() && item->isEnabled() && item->rect().containsPoint(local);
}

// Searches against the draw order, so the topmost of overlapping items wins. Hidden or disabled
// items are passed over, and an item below them can be hit. Returns null if the point cannot be
// converted to menu space.
MenuItem* Menu::itemAt(const Vec2& world) {
    Vec2 local;
    if (!tryConvertToNodeSpace(world, local)) return nullptr;
    auto kids = childrenInDrawOrder();
    for (auto it = kids.rbegin(); it != kids.rend(); ++it) {
        auto* item = dynamic_cast<MenuItem*>(*it);
        if (item && itemHit(item, local)) return item;
    }
    return nullptr;
}

bool Menu::touchBegan(Touch* t) {
    if (touchId_ == t->getID()) touchCancelled();  // an earlier touch whose end never came
    // touchId_ is -1 while no touch is followed. A second finger is turned down here, and the
    // dispatcher then offers it to listeners further down.
    if (touchId_ != -1 || !enabled_) return false;
    // A menu is untouchable if it or any of its ancestors is hidden.
    for (const Node* n = this; n; n = n->getParent())
        if (!n->isVisible()) return false;
    MenuItem* item = itemAt(t->getLocation());
    if (!item) return false;
    // Holds a reference, because the item may be removed from the menu before the touch ends.
    selected_ = retain(item);
    touchId_ = t->getID();
    item->selected();
    // Claims the touch; as the listener swallows, nothing below the menu sees it.
    return true;
}

void Menu::touchMoved(Touch* t) {
    if (t->getID() != touchId_ || !selected_) return;
    Vec2 local;
    // The item may have left this menu since the touch began, and then it counts as not hit.
    bool over = selected_->getParent() == this && tryConvertToNodeSpace(t->getLocation(), local) &&
                itemHit(selected_.get(), local);
    // Highlighting changes only when the finger crosses the item's edge. Sliding onto a different
    // item does not select that one, but coming back highlights the first again.
    if (over && !selected_->isSelected()) selected_->selected();
    if (!over && selected_->isSelected()) selected_->unselected();
}

void Menu::touchEnded(Touch* t) {
    if (t->getID() != touchId_) return;
    // All touch state is reset before the callback runs, so a callback that cancels the touch or
    // takes the menu off stage finds nothing left to undo.
    touchId_ = -1;
    auto item = std::move(selected_);
    selected_.reset();
    if (!item) return;
    Vec2 local;
    bool over = item->getParent() == this && tryConvertToNodeSpace(t->getLocation(), local) &&
                itemHit(item.get(), local);
    // The highlight goes before activation, so the callback sees the item in its unselected state.
    item->unselected();
    if (over) {
        // The callback may remove the menu itself; this keeps it alive until activate() is done.
        auto keep = retain(this);
        item->activate();
    }
}

// Also used when no touch is active, in which case it changes nothing.
void Menu::touchCancelled() {
    touchId_ = -1;
    auto item = std::move(selected_);
    selected_.reset();
    if (item) item->unselected();
}

void Menu::alignItemsVerticallyWithPadding(float padding) {
    auto kids = items();
    // Starts at minus one padding because the loop adds one per item, which is one more than there
    // are gaps.
    float height = -padding;
    for (MenuItem* item : kids) height += item->getContentSize().height * item->getScaleY() + padding;
    // Stacks downwards from the top edge, centred on y = 0. Two items of height 20 with padding 10
    // give a height of 50 and y = 25; their centres land at 15 and -15. Setting centres assumes
    // the anchor of (0.5, 0.5) from the constructor.
    float y = height / 2;
    for (MenuItem* item : kids) {
        float h = item->getContentSize().height * item->getScaleY();
        item->setPosition(Vec2(0, y - h / 2));
        y -= h + padding;
    }
}

void Menu::alignItemsHorizontallyWithPadding(float padding) {
    auto kids = items();
    float width = -padding;
    for (MenuItem* item : kids) width += item->getContentSize().width * item->getScaleX() + padding;
    // Runs from left to right, centred on x = 0: two items of width 20 with padding 10 start at
    // -25 and get their centres at -15 and 15.
    float x = -width / 2;
    for (MenuItem* item : kids) {
        float w = item->getContentSize().width * item->getScaleX();
        item->setPosition(Vec2(x + w / 2, 0));
        x += w + padding;
    }
}

}  // namespace pn
