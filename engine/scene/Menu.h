// Menu items made of a normal and a selected picture, and the menu that delivers touches to them.
#pragma once

#include <functional>
#include <initializer_list>
#include <vector>

#include "engine/runtime/EventDispatcher.h"
#include "engine/scene/Node.h"

namespace engine {

class Sprite;

/** A button showing `normal`, or `selected` while pressed; calls back with itself as sender. */
class MenuItemSprite : public Node {
  public:
    using Callback = std::function<void(Ref* sender)>;
    static MenuItemSprite* create(Node* normal, Node* selected, const Callback& callback);
    bool init(Node* normal, Node* selected, const Callback& callback);

    /** Shows the selected picture. */
    void selected();
    /** Shows the normal picture again. */
    void unselected();
    bool isSelected() const { return _selected; }
    /** Calls the callback with this item as sender. */
    void activate();
    void setEnabled(bool enabled) { _enabled = enabled; }
    bool isEnabled() const { return _enabled; }
    Node* getNormalImage() const { return _normal; }
    Node* getSelectedImage() const { return _selectedImage; }

  private:
    Node* _normal = nullptr;
    Node* _selectedImage = nullptr;
    Callback _callback;
    bool _selected = false;
    bool _enabled = true;
};

/** Holds menu items; claims a touch only when it begins on a visible, enabled item and swallows it. */
class Menu : public Node {
  public:
    static Menu* createWithItems(std::initializer_list<MenuItemSprite*> items);
    static Menu* createWithArray(const std::vector<MenuItemSprite*>& items);
    bool init(const std::vector<MenuItemSprite*>& items);
    void onExit() override;

  private:
    MenuItemSprite* itemAt(const Vec2& worldLocation) const;
    bool touchBegan(Touch* touch);
    void touchMoved(Touch* touch);
    void touchEnded(Touch* touch);
    void touchCancelled();

    RefPtr<EventListenerTouchOneByOne> _listener;
    // Held while pressed: the item may leave the menu before the touch ends.
    RefPtr<MenuItemSprite> _pressed;
};

}  // namespace engine
