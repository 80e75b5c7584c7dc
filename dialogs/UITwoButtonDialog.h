// What the yes/no question and the continue dialog share: a dimmed backdrop, a panel with a text and two
// buttons, the entrance stretch, the answer given when a touch ends on the button the last button touch
// began on, and the leave jump at whose end the answer is reported.
#pragma once

#include "engine/base/Color.h"
#include "engine/runtime/EventDispatcher.h"
#include "engine/scene/DrawNode.h"
#include "engine/scene/Node.h"

class UITwoButtonDialog : public engine::Node {
  public:
    /** Node tags of the buttons inside the panel: the left one and the right one. */
    static constexpr int kLeftButtonTag = 1;
    static constexpr int kRightButtonTag = 2;

    static constexpr engine::Color4B kPanelColor{52, 100, 142, 192};
    /** Length of the leave move that follows an answer. */
    static constexpr float kLeaveSeconds = 0.8f;

    virtual bool onTouchBegan(engine::Touch* touch, engine::Event* event);
    virtual void onTouchMoved(engine::Touch* touch, engine::Event* event);
    virtual void onTouchCancelled(engine::Touch* touch, engine::Event* event);
    virtual void onTouchEnded(engine::Touch* touch, engine::Event* event);

    /** The entrance, run by the opener right after adding the dialog: the panel, squashed to 0.8 of its
        height, stretches to 1.2 and settles at 1.0. */
    void scaleAnimation();
    /** End of the leave move: reports the answer, then moves the dialog back down to where it stood. */
    void jumpCallback(engine::Node* sender);

    engine::DrawNode* getPanel() const { return _panel; }

  protected:
    /** The backdrop, and the panel the width of the visible area, `panelHeight` high, at (0, `panelY`);
        the touch listener. `chosenTag` is the button an answer without any button touch stands for. */
    void buildDialog(float panelHeight, float panelY, int chosenTag);
    /** A framed button of the panel with `size` centred on its origin. */
    engine::DrawNode* addButton(int tag, const engine::Size& size, const engine::Vec2& position,
                                const engine::Color4B& fill, const engine::Color4B& border);
    /** The tag of the button the last button touch began on. */
    int getChosenTag() const { return _chosenTag; }
    /** Tells the listener the answer; false when the dialog has none. */
    virtual bool reportAnswer() = 0;
    /** Whether a dialog nobody heard takes itself off its parent once back in place. */
    virtual bool leavesWhenUnheard() const { return false; }

  private:
    /** Whether an answer has been given and the leave move, the only action the dialog runs on itself,
        is under way. */
    bool isLeaving() const { return getNumberOfRunningActions() != 0; }
    /** Whether the panel is still a child of the dialog (a listener may strip the dialog). */
    bool ownsPanel() const;
    engine::Node* hitButton(const engine::Vec2& location) const;
    /** The button sound, then the leave move upward off the screen. */
    void close();

    engine::DrawNode* _panel = nullptr;
    int _chosenTag = kLeftButtonTag;
};
