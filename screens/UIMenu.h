// The title menu: a dimmed, rainy backdrop, a title panel with a bouncing ball and a panel of three buttons.
#pragma once

#include "engine/runtime/EventDispatcher.h"
#include "engine/scene/DrawNode.h"
#include "engine/scene/Node.h"
#include "screens/UIMenuDelegate.h"

class BallUnit;

class UIMenu : public engine::Node {
  public:
    /** Node tags inside the title panel. */
    static constexpr int kTitleLabelTag = 1;
    static constexpr int kBallTag = 2;
    /** Node tags of the buttons inside the button panel (one above the value each reports). */
    static constexpr int kStartButtonTag = 2;
    static constexpr int kLeaderboardButtonTag = 3;
    static constexpr int kShareButtonTag = 4;

    /** Values of the last contact test that found a contact. */
    static constexpr int kHitSideFace = 0;
    static constexpr int kHitTopBottomFace = 1;
    static constexpr int kHitCorner = 2;

    /** The panels' fill colour. */
    static constexpr engine::Color4B kPanelColor{52, 100, 142, 192};

    UIMenu() = default;
    ~UIMenu() override;

    /** A new autoreleased menu with its layout built and its entry moves started; null on failure. */
    static UIMenu* create();
    /** Builds the layout, starts both entry moves, creates the ball, listens to touches and schedules the
        ball's step every tick; false only when the base node cannot initialise. */
    bool init() override;

    virtual bool onTouchBegan(engine::Touch* touch, engine::Event* event);
    virtual void onTouchMoved(engine::Touch* touch, engine::Event* event);
    virtual void onTouchCancelled(engine::Touch* touch, engine::Event* event);
    virtual void onTouchEnded(engine::Touch* touch, engine::Event* event);

    /** The listener (not owned; null silences the reports). */
    void setDelegate(UIMenuDelegate* delegate) { _delegate = delegate; }
    UIMenuDelegate* getDelegate() const { return _delegate; }

    /** The per-tick callback; the elapsed time is not used. */
    void onDraw(float dt);
    /** One animation step of the ball: move inside the panel, then bounce off the title if it touches. */
    void ballMoving();
    /** Whether the ball sprite touches the title's box (flat faces, 0.6 of the label's height tall, round
        corners of the ball's radius); records where in the hit side when it does. Both nodes must share
        a parent space. */
    bool intersects(engine::Node* sprite, engine::Node* label);
    /** Sends the ball radially away from one rounded end of the label (end −1 left, +1 right). */
    void intersectBricksTempCircle(BallUnit* ball, engine::Node* label, int end);
    /** Which end of the label a ball moving in direction `ballAngle` bounces off when it meets a corner
        lying in direction `cornerAngle` from the label's centre: −1 left, +1 right. */
    static int chooseCornerEnd(float ballAngle, float cornerAngle);
    /** End of the start button's leave move: reports start, then moves the menu back down. */
    void jumpCallback(engine::Node* sender);

    engine::DrawNode* getTitlePanel() const { return _titlePanel; }
    engine::DrawNode* getButtonPanel() const { return _buttonPanel; }
    bool getIsStartPressed() const { return _startPressed; }
    bool getIsLeaderboardPressed() const { return _leaderboardPressed; }
    bool getIsSharePressed() const { return _sharePressed; }
    MENU_TAG getSelectedTag() const { return _selectedTag; }
    int getHitSide() const { return _hitSide; }

  private:
    /** Whether the start's leave move, the only action the menu runs on itself, is under way. */
    bool isLeaving() const { return getNumberOfRunningActions() != 0; }
    /** Whether `panel` is still one of this menu's children (a listener may strip the menu). */
    bool ownsPanel(const engine::Node* panel) const;
    engine::Node* hitButton(const engine::Vec2& location) const;

    engine::DrawNode* _titlePanel = nullptr;
    engine::DrawNode* _buttonPanel = nullptr;
    bool _startPressed = false;
    bool _leaderboardPressed = false;
    bool _sharePressed = false;
    MENU_TAG _selectedTag = MENU_TAG_NONE;
    int _hitSide = kHitSideFace;
    UIMenuDelegate* _delegate = nullptr;
};
