// A one-line notice on a dark rounded bar below the middle of the screen: fades in, stays, fades out.
#pragma once

#include "engine/scene/DrawNode.h"
#include "engine/scene/Label.h"
#include "engine/scene/Node.h"

class UIToastMessage : public engine::Node {
  public:
    static constexpr engine::Color4B kBarColor{49, 49, 49, 224};
    /** The notice's sequence: fade in, hold, fade out. */
    static constexpr float kFadeInSeconds = 0.1f;
    static constexpr float kHoldSeconds = 2.0f;
    static constexpr float kFadeOutSeconds = 2.0f;
    /** Font sizes of the text by language. */
    static constexpr float kFontSize = 14.0f;
    static constexpr float kKoreanFontSize = 12.0f;
    static constexpr float kJapaneseFontSize = 10.0f;

    UIToastMessage() = default;
    ~UIToastMessage() override;

    /** A new autoreleased toast with its bar hidden; null on failure. */
    static UIToastMessage* create();
    /** Builds the hidden bar and its text, sized for the current language; false only when the base node
        cannot initialise. */
    bool init() override;

    /** Shows `text` (null shows an empty bar) through the whole sequence; a notice still showing is cut
        short. */
    void fadedAnimation(const char* text);
    /** End of a notice: the bar is hidden and transparent again. */
    void offAnimation(engine::Node* sender);

    engine::DrawNode* getBar() const { return _bar; }
    engine::Label* getText() const { return _text; }

  private:
    engine::DrawNode* _bar = nullptr;
    engine::Label* _text = nullptr;
};
