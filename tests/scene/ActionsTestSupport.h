// A started game with the helpers the in-game action tests share: the bottom-bar buttons, the questions
// on screen and their answers, the toast and the sounds played.
#pragma once

#include <string>
#include <vector>

#include "dialogs/UIPopUp.h"
#include "dialogs/UIToastMessage.h"
#include "engine/services/AudioEngine.h"
#include "engine/services/Language.h"
#include "playfield/Bricks.h"
#include "tests/scene/HelloWorldTestAccess.h"
#include "tests/scene/SceneTestSupport.h"

class ActionsTest : public SceneTest {
  protected:
    void SetUp() override {
        SceneTest::SetUp();
        _savedLanguage = engine::getCurrentLanguage();
        engine::setCurrentLanguage(engine::LanguageType::ENGLISH);
        _scene = startGame();
    }
    void TearDown() override {
        engine::setCurrentLanguage(_savedLanguage);
        SceneTest::TearDown();
    }

    /** Presses the bottom-bar button `tag` (0 menu, 1 save, 2 resume, 3 destroy, 4 skip). */
    void press(int tag) { _scene->menuCloseCallback(_scene->getButtonMenu()->getChildByTag(tag)); }

    /** The toast's text while it shows, else empty. */
    std::string toast() const {
        for (engine::Node* child : _scene->getChildren()) {
            auto* toast = dynamic_cast<UIToastMessage*>(child);
            if (toast && toast->getBar()->isVisible()) return toast->getText()->getString();
        }
        return std::string();
    }

    /** The questions on screen, in child order. */
    std::vector<UIPopUp*> questions() const {
        std::vector<UIPopUp*> found;
        for (engine::Node* child : _scene->getChildren()) {
            if (auto* popUp = dynamic_cast<UIPopUp*>(child)) found.push_back(popUp);
        }
        return found;
    }
    std::vector<int> questionTags() const {
        std::vector<int> tags;
        for (UIPopUp* popUp : questions()) tags.push_back(popUp->getTag());
        return tags;
    }

    /** Touches YES or NO of the question on screen and waits out its 0.8 s leave move. */
    void answer(bool yes) {
        const float panelHeight = 2.0f * 320.0f / 3.0f;
        tap(yes ? 220.0f : 100.0f, 240.0f - panelHeight / 4.0f);
        ticks(49);
    }

    static int buttonSounds() {
        int count = 0;
        for (const engine::EffectPlay& play : engine::AudioEngine::getInstance().getEffectRecord()) {
            count += play.file == "sounds/button.mp3" ? 1 : 0;
        }
        return count;
    }

    /** Saves the bricks on the field as the save question's YES does. */
    void saveNow() {
        _scene->doPopUpItemClicked(askedSave(), false);
        engine::AutoreleasePool::getInstance().drain();
    }
    /** A save question, as the save button in GAME_READY puts up. */
    UIPopUp* askedSave() {
        press(1);
        return questions().back();
    }

    HelloWorld* _scene = nullptr;

  private:
    engine::LanguageType _savedLanguage = engine::LanguageType::ENGLISH;
};
