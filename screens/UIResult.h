// The result screen: a dimmed, rainy backdrop with a title bar, the score panel, the verdict, a panel of
// three buttons and a bottom bar, which slide in from the right one after another.
#pragma once

#include "engine/runtime/EventDispatcher.h"
#include "engine/scene/DrawNode.h"
#include "engine/scene/Node.h"
#include "screens/OverlaySupport.h"
#include "screens/UIResultDelegate.h"

class UIResult : public engine::Node {
  public:
    /** Node tags of the buttons inside the button panel (one above the value each reports). */
    static constexpr int kRetryButtonTag = 2;
    static constexpr int kLeaderboardButtonTag = 3;
    static constexpr int kShareButtonTag = 4;

    /** Vertical gap between the panels. */
    static constexpr float kPanelGap = 24.0f;
    /** Length of each of the five slides of the opening animation. */
    static constexpr float kSlideSeconds = 0.14f;
    /** Length of the play-again button's leave move. */
    static constexpr float kLeaveSeconds = 0.8f;

    static constexpr engine::Color4B kPanelColor = OverlaySupport::kPanelColor;
    static constexpr engine::Color4B kOutlineColor = OverlaySupport::kOutlineColor;
    static constexpr engine::Color4B kTitleColor{220, 231, 15, 255};
    static constexpr engine::Color4B kCaptionColor{143, 191, 225, 255};
    static constexpr engine::Color4B kVerdictColor{210, 12, 187, 255};

    UIResult() = default;

    /** A new autoreleased screen for `score` and `bestScore` under `title`; null on failure. */
    static UIResult* create(int score, int bestScore, const char* title);
    /** Builds the layout and listens to touches; false only when the base node cannot initialise. A null
        title shows an empty title bar. */
    virtual bool init(int score, int bestScore, const char* title);

    virtual bool onTouchBegan(engine::Touch* touch, engine::Event* event);
    virtual void onTouchMoved(engine::Touch* touch, engine::Event* event);
    virtual void onTouchCancelled(engine::Touch* touch, engine::Event* event);
    virtual void onTouchEnded(engine::Touch* touch, engine::Event* event);

    /** The listener (not owned; null silences the reports). */
    void setDelegate(UIResultDelegate* delegate) { _delegate = delegate; }
    UIResultDelegate* getDelegate() const { return _delegate; }

    /** The opening animation, run by the opener right after adding the screen: the panels wait one
        width to the right and slide in one after another, top to bottom. */
    void jumpAnimation();
    /** End of the play-again button's leave move: reports the chosen value, then moves the screen back
        down. */
    void jumpCallback(engine::Node* sender);
    /** Ends of the opening slides of the title bar, the score panel, the verdict and the button panel:
        each starts the next panel's slide. */
    void jumpCallbackReturn(engine::Node* sender);
    void jumpCallbackReturn2(engine::Node* sender);
    void jumpCallbackReturn3(engine::Node* sender);
    void jumpCallbackReturn4(engine::Node* sender);

    engine::DrawNode* getTitleBar() const { return _titleBar; }
    engine::DrawNode* getScorePanel() const { return _scorePanel; }
    engine::DrawNode* getMessagePanel() const { return _messagePanel; }
    engine::DrawNode* getButtonPanel() const { return _buttonPanel; }
    engine::DrawNode* getBottomBar() const { return _bottomBar; }
    bool getIsRetryPressed() const { return _retryPressed; }
    bool getIsLeaderboardPressed() const { return _leaderboardPressed; }
    bool getIsSharePressed() const { return _sharePressed; }
    RESULT_TAG getSelectedTag() const { return _selectedTag; }
    float getPanelGap() const { return _panelGap; }

  private:
    /** Whether the play-again leave move, the only action the screen runs on itself, is under way. */
    bool isLeaving() const { return getNumberOfRunningActions() != 0; }
    /** Whether `panel` is still one of this screen's children (a listener may strip the screen). */
    bool ownsPanel(const engine::Node* panel) const;
    engine::Node* hitButton(const engine::Vec2& location) const;
    /** One opening step: the menu sound, then `panel` slides one width left at its own height and
        `next` (if any) runs at the end. */
    void slideIn(engine::DrawNode* panel, void (UIResult::*next)(engine::Node*));

    engine::DrawNode* _titleBar = nullptr;
    engine::DrawNode* _scorePanel = nullptr;
    engine::DrawNode* _messagePanel = nullptr;
    engine::DrawNode* _buttonPanel = nullptr;
    engine::DrawNode* _bottomBar = nullptr;
    bool _retryPressed = false;
    bool _leaderboardPressed = false;
    bool _sharePressed = false;
    RESULT_TAG _selectedTag = RESULT_TAG_NONE;
    float _panelGap = 0.0f;
    UIResultDelegate* _delegate = nullptr;
};
