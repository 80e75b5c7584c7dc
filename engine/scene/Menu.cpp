/*
 * Builds buttons from a normal and a selected picture and turns touches on them into callbacks.
 * The menu registers one touch listener on itself; a touch that begins on an item is remembered in
 * _pressed, and moves, end and cancel work on that item alone. Hit testing goes through itemAt,
 * which follows the drawing order of the children, so the item seen on top gets the touch.
 */
#include "engine/scene/Menu.h"

namespace engine {

MenuItemSprite* MenuItemSprite::create(Node* normal, Node* selected, const Callback& callback) {
    return createAutoreleased<MenuItemSprite>(normal, selected, callback);
}

bool MenuItemSprite::init(Node* normal, Node* selectedImage, const Callback& callback) {
    setAnchorPoint(Vec2(0.5f, 0.5f));
    _callback = callback;
    _normal = normal;
    _selectedImage = selectedImage;
    if (_normal) {
        // The normal picture's size becomes the item's touch area; a larger selected picture does
        // not widen it.
        setContentSize(_normal->getContentSize());
        _normal->setAnchorPoint(Vec2::ZERO);
        _normal->setPosition(Vec2::ZERO);
        addChild(_normal);
    }
    if (_selectedImage) {
        _selectedImage->setAnchorPoint(Vec2::ZERO);
        _selectedImage->setPosition(Vec2::ZERO);
        _selectedImage->setVisible(false);
        addChild(_selectedImage);
    }
    return true;
}

void MenuItemSprite::selected() {
    _selected = true;
    if (_selectedImage) {
        _selectedImage->setVisible(true);
        if (_normal) _normal->setVisible(false);
    }
}

void MenuItemSprite::unselected() {
    _selected = false;
    if (_normal) _normal->setVisible(true);
    if (_selectedImage) _selectedImage->setVisible(false);
}

void MenuItemSprite::activate() {
    if (_enabled && _callback) _callback(this);
}

Menu* Menu::createWithItems(std::initializer_list<MenuItemSprite*> items) {
    return createWithArray(std::vector<MenuItemSprite*>(items));
}

Menu* Menu::createWithArray(const std::vector<MenuItemSprite*>& items) {
    return createAutoreleased<Menu>(items);
}

bool Menu::init(const std::vector<MenuItemSprite*>& items) {
    setAnchorPoint(Vec2::ZERO);
    for (MenuItemSprite* item : items) addChild(item);
    _listener = EventListenerTouchOneByOne::create();
    _listener->setSwallowTouches(true);
    _listener->onTouchBegan = [this](Touch* t, Event*) { return touchBegan(t); };
    _listener->onTouchMoved = [this](Touch* t, Event*) { touchMoved(t); };
    _listener->onTouchEnded = [this](Touch* t, Event*) { touchEnded(t); };
    _listener->onTouchCancelled = [this](Touch*, Event*) { touchCancelled(); };
    EventDispatcher::getInstance().addEventListenerWithSceneGraphPriority(_listener.get(), this);
    return true;
}

void Menu::onExit() {
    // Leaving the scene in the middle of a press puts the item's normal picture back and forgets
    // the touch.
    touchCancelled();
    Node::onExit();
}

namespace {
bool effectivelyVisible(const Node* node) {
    for (const Node* n = node; n; n = n->getParent()) {
        if (!n->isVisible()) return false;
    }
    return true;
}
}  // namespace

MenuItemSprite* Menu::itemAt(const Vec2& worldLocation) const {
    const auto& children = getChildren();
    // Children are sorted back to front, so the reverse walk finds the topmost item first. A
    // disabled or hidden item is passed over, and an item below it can take the touch.
    for (auto it = children.rbegin(); it != children.rend(); ++it) {
        auto* item = dynamic_cast<MenuItemSprite*>(*it);
        if (!item || !item->isEnabled() || !effectivelyVisible(item)) continue;
        // Testing in the item's own space makes its rotation and scale, and those of its
        // ancestors, count.
        const Vec2 local = item->convertToNodeSpace(worldLocation);
        const Size& s = item->getContentSize();
        if (Rect(0, 0, s.width, s.height).containsPoint(local)) return item;
    }
    return nullptr;
}

bool Menu::touchBegan(Touch* touch) {
    if (!effectivelyVisible(this)) return false;
    _pressed = itemAt(touch->getLocation());
    if (!_pressed) return false;
    _pressed->selected();
    return true;
}

void Menu::touchMoved(Touch* touch) {
    // Only the item the touch began on can be pressed; it shows pressed while the touch is over it.
    if (!_pressed) return;
    if (itemAt(touch->getLocation()) == _pressed.get()) {
        _pressed->selected();
    } else {
        _pressed->unselected();
    }
}

void Menu::touchEnded(Touch* touch) {
    // The callback may remove this menu or its items, so everything is settled first: the hit is
    // looked up, _pressed is cleared and the normal picture is back. The local reference keeps the
    // item alive through activate, after which no member is touched.
    MenuItemSprite* released = itemAt(touch->getLocation());
    RefPtr<MenuItemSprite> pressed = _pressed;
    _pressed = nullptr;
    if (pressed) pressed->unselected();
    if (pressed && pressed.get() == released) pressed->activate();
}

void Menu::touchCancelled() {
    if (_pressed) _pressed->unselected();
    _pressed = nullptr;
}

}  // namespace engine
