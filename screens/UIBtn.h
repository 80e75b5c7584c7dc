// The pause overlay: a dimmed, rainy backdrop with a title bar, the score panel, a panel of four buttons
// and a bottom bar with the sound toggle, which slide in from the right one after another.
#pragma once

#include "engine/runtime/EventDispatcher.h"
#include "engine/scene/DrawNode.h"
#include "engine/scene/Node.h"
#include "screens/OverlaySupport.h"
#include "screens/UIBtnDelegate.h"

class UIBtn : public engine::Node {
  public:
    /** Node tag of the sound toggle inside the bottom bar. */
    static constexpr int kSoundToggleTag = 1;

    /** Length of each of the four slides of the opening animation. */
    static constexpr float kSlideSeconds = 0.15f;
    /** Length of the home and resume buttons' leave move. */
    static constexpr float kLeaveSeconds = 0.8f;
    /** Width of the bars' outlines. */
    static constexpr float kOutlineWidth = OverlaySupport::kOutlineWidth;

    static constexpr engine::Color4B kPanelColor = OverlaySupport::kPanelColor;
    static constexpr engine::Color4B kOutlineColor = OverlaySupport::kOutlineColor;
    static constexpr engine::Color4B kCaptionColor{143, 191, 225, 255};

    UIBtn() = default;

    /** A new autoreleased overlay showing `score` and `bestScore` under `title`; null on failure. */
    static UIBtn* create(int score, int bestScore, const char* title);
    /** Builds the layout, reads the sound-off flag from the player record and listens to touches; false
        only when the base node cannot initialise. A null title shows an empty title bar. */
    virtual bool init(int score, int bestScore, const char* title);

    virtual bool onTouchBegan(engine::Touch* touch, engine::Event* event);
    virtual void onTouchMoved(engine::Touch* touch, engine::Event* event);
    virtual void onTouchCancelled(engine::Touch* touch, engine::Event* event);
    virtual void onTouchEnded(engine::Touch* touch, engine::Event* event);

    /** The listener (not owned; null silences the reports). */
    void setDelegate(UIBtnDelegate* delegate) { _delegate = delegate; }
    UIBtnDelegate* getDelegate() const { return _delegate; }

    /** The opening animation, run by the opener right after adding the overlay: the panels wait one
        width to the right and slide in one after another, top to bottom. */
    void jumpAnimation();
    /** End of the home or resume button's leave move: reports the pressed button, then moves the overlay
        back down. */
    void jumpCallback(engine::Node* sender);
    /** Ends of the opening slides of the title bar, the score panel and the button panel: each starts the
        next panel's slide; the last also tells the listener the opening is done. */
    void jumpCallbackReturn(engine::Node* sender);
    void jumpCallbackReturn2(engine::Node* sender);
    void jumpCallbackReturn3(engine::Node* sender);

    /** Draws the white speaker of the sound toggle `toggle` in place of what it showed, crossed out when
        `isSoundOff`; its size follows the toggle's content size. */
    static void drawSoundIcon(engine::DrawNode* toggle, bool isSoundOff);

    engine::DrawNode* getTitleBar() const { return _titleBar; }
    engine::DrawNode* getScorePanel() const { return _scorePanel; }
    engine::DrawNode* getButtonPanel() const { return _buttonPanel; }
    engine::DrawNode* getBottomBar() const { return _bottomBar; }
    BTN_TAG getSelectedTag() const { return _selectedTag; }
    bool getIsSoundOff() const { return _isSoundOff; }

  private:
    /** Whether the leave move, the only action the overlay runs on itself, is under way. */
    bool isLeaving() const { return getNumberOfRunningActions() != 0; }
    /** Whether `panel` is still one of this overlay's children (a listener may strip the overlay). */
    bool ownsPanel(const engine::Node* panel) const;
    /** The child of `panel` under `location`, or null, also when the panel is gone. */
    engine::Node* hitChild(const engine::DrawNode* panel, const engine::Vec2& location) const;
    /** One opening step: the menu sound, then `panel` slides one width left at its own height and
        `next` (if any) runs at the end. */
    void slideIn(engine::DrawNode* panel, void (UIBtn::*next)(engine::Node*));

    engine::DrawNode* _titleBar = nullptr;
    engine::DrawNode* _scorePanel = nullptr;
    engine::DrawNode* _buttonPanel = nullptr;
    engine::DrawNode* _bottomBar = nullptr;
    BTN_TAG _selectedTag = BTN_TAG_NONE;
    bool _isSoundOff = false;
    UIBtnDelegate* _delegate = nullptr;
};
