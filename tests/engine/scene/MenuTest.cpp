// Menus of sprite items: which touches they claim, the pressed picture and the callback.
#include <gtest/gtest.h>

#include <vector>

#include "engine/scene/Menu.h"
#include "engine/scene/Sprite.h"
#include "tests/engine/EngineTestSupport.h"

namespace engine {
namespace {

// Sends touches through the event dispatcher to a menu of two sprite items and checks who claims
// them, which picture shows and which callbacks run. A layer below the menu counts the touches
// that get past it, and the dispatcher's input record names the claimer. A touch is followed from
// Began through Moved to Ended, and an item's callback adds the item to a shared list. Began must
// come first, since the menu decides there whether the touch is its own.
class MenuTest : public testing::BackendTest {
  protected:
    void SetUp() override {
        BackendTest::SetUp();
        Scene* scene = runScene();
        // Two 16 × 16 buttons centred at (100, 100) and (200, 100), over a layer that hears what is left.
        Layer* under = Layer::create();
        scene->addChild(under);
        auto* listener = EventListenerTouchOneByOne::create();
        listener->onTouchBegan = [this](Touch*, Event*) {
            ++_underBegan;
            // Returning true claims the touch, so the record names "Layer" whenever the menu has
            // let it pass.
            return true;
        };
        EventDispatcher::getInstance().addEventListenerWithSceneGraphPriority(listener, under);
        _play = item();
        _quit = item();
        _play->setPosition(100, 100);
        _quit->setPosition(200, 100);
        _menu = Menu::createWithItems({_play, _quit});
        // Order 1 puts the menu above the layer, so it is asked first.
        scene->addChild(_menu, 1);
    }
    MenuItemSprite* item() {
        return MenuItemSprite::create(Sprite::createWithSpriteFrameName("ball.png"),
                                      Sprite::createWithSpriteFrameName("bullet.png"),
                                      [this](Ref* sender) { _activated.push_back(sender); });
    }
    static void touch(TouchPhase phase, float x, float y) {
        EventDispatcher::getInstance().dispatchTouch(phase, Vec2(x, y));
    }
    static std::string lastClaimer() {
        // back() needs at least one entry, so call this only after a touch has been dispatched.
        return EventDispatcher::getInstance().getInputRecord().back().claimedBy;
    }

    MenuItemSprite* _play = nullptr;
    MenuItemSprite* _quit = nullptr;
    Menu* _menu = nullptr;
    std::vector<Ref*> _activated;
    int _underBegan = 0;
};

TEST_F(MenuTest, TapOnAnItemCallsBackWithTheItem) {
    // The box reaches 8 units each way, from 92 to 108, so a point off the centre still hits.
    touch(TouchPhase::Began, 106, 94);  // inside the 16 × 16 box around (100, 100)
    EXPECT_EQ(lastClaimer(), "Menu");
    EXPECT_EQ(_underBegan, 0);  // swallowed
    EXPECT_TRUE(_play->isSelected());
    EXPECT_TRUE(_play->getSelectedImage()->isVisible());
    EXPECT_FALSE(_play->getNormalImage()->isVisible());
    EXPECT_TRUE(_activated.empty());

    // The touch may end at another point, as long as it is still on the item.
    touch(TouchPhase::Ended, 101, 101);
    EXPECT_EQ(_activated, (std::vector<Ref*>{_play}));
    EXPECT_FALSE(_play->isSelected());
    EXPECT_TRUE(_play->getNormalImage()->isVisible());
    EXPECT_FALSE(_play->getSelectedImage()->isVisible());
}

TEST_F(MenuTest, TouchEndingElsewhereCallsNothing) {
    touch(TouchPhase::Began, 100, 100);
    touch(TouchPhase::Moved, 150, 100);
    EXPECT_FALSE(_play->isSelected());  // pressed look only while over the item
    // The menu keeps the touch while it is off the item, so coming back presses the item again.
    touch(TouchPhase::Moved, 100, 100);
    EXPECT_TRUE(_play->isSelected());
    touch(TouchPhase::Moved, 200, 100);
    // Only the item where the touch began can be activated, so ending on the other one calls
    // neither.
    touch(TouchPhase::Ended, 200, 100);  // on the other item
    EXPECT_TRUE(_activated.empty());
    EXPECT_FALSE(_play->isSelected());
    EXPECT_FALSE(_quit->isSelected());
}

TEST_F(MenuTest, ClaimsOnlyTouchesBeginningOnAVisibleItem) {
    struct Case {
        const char* what;
        float x, y;
        bool hideItem, hideMenu;
    };
    const Case cases[] = {
        {"between the items", 150, 100, false, false},
        {"just outside the box", 108.5f, 100, false, false},
        {"on an invisible item", 100, 100, true, false},
        {"in an invisible menu", 100, 100, false, true},
    };
    for (const Case& c : cases) {
        // Both flags are set on every pass, so a case does not inherit what the previous one hid.
        _play->setVisible(!c.hideItem);
        _menu->setVisible(!c.hideMenu);
        // The counter runs on through the cases, so each one is compared with its own starting
        // value.
        const int before = _underBegan;
        touch(TouchPhase::Began, c.x, c.y);
        EXPECT_EQ(lastClaimer(), "Layer") << c.what;
        EXPECT_EQ(_underBegan, before + 1) << c.what;
        touch(TouchPhase::Ended, c.x, c.y);
    }
    EXPECT_TRUE(_activated.empty());
    _play->setVisible(true);
    _menu->setVisible(true);
    // The box includes its edge: 108 is a hit, while 108.5 in the table above is a miss.
    touch(TouchPhase::Began, 108, 108);  // the corner is on the item
    touch(TouchPhase::Ended, 108, 108);
    EXPECT_EQ(_activated.size(), 1u);
}

TEST_F(MenuTest, ItemsFollowAMovedMenu) {
    _menu->setPosition(50, 200);
    // The items keep their places inside the menu: (200, 100) + (50, 200) = (250, 300).
    touch(TouchPhase::Began, 250, 300);
    touch(TouchPhase::Ended, 250, 300);
    EXPECT_EQ(_activated, (std::vector<Ref*>{_quit}));
}

TEST_F(MenuTest, CallbackMayRemoveTheMenu) {
    Node* menu = _menu;
    _activated.clear();
    auto* item = MenuItemSprite::create(Sprite::createWithSpriteFrameName("ball.png"), nullptr,
                                        [menu](Ref*) { menu->removeFromParent(); });
    item->setPosition(10, 10);
    _menu->addChild(item);
    touch(TouchPhase::Began, 10, 10);
    touch(TouchPhase::Ended, 10, 10);
    // Only the layer below is left in the scene.
    EXPECT_EQ(Director::getInstance().getRunningScene()->getChildrenCount(), 1u);
    tick();
    // This is where an item used to be. The touch must now fall through to the layer, as the menu
    // no longer listens.
    touch(TouchPhase::Began, 100, 100);
    EXPECT_EQ(lastClaimer(), "Layer");
}

TEST_F(MenuTest, PressedItemRemovedBeforeTheEndIsNotActivated) {
    touch(TouchPhase::Began, 100, 100);
    _play->removeFromParent();
    tick();  // nothing else holds the item
    // The menu still has this touch but must not reach for the item that is gone.
    touch(TouchPhase::Moved, 100, 100);
    touch(TouchPhase::Ended, 100, 100);
    EXPECT_TRUE(_activated.empty());
    // Losing the pressed item must leave the menu able to take a new touch.
    touch(TouchPhase::Began, 200, 100);
    touch(TouchPhase::Ended, 200, 100);
    EXPECT_EQ(_activated, (std::vector<Ref*>{_quit}));
}

}  // namespace
}  // namespace engine
