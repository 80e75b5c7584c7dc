// A started game with a known field to save, and the ways a test resumes it: a new scene built as the
// resume builds it, or the whole road through the resume button, its question and the advertisement.
#pragma once

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/runtime/Director.h"
#include "platform/HostCallRecord.h"
#include "platform/HostCallbacks.h"
#include "playfield/Monster.h"
#include "tests/scene/ActionsTestSupport.h"

struct FieldBrick {
    engine::Vec2 position;
    int hp;
    Brick_Type type;
};

class SaveResumeTest : public ActionsTest {
  protected:
    /** Replaces the bricks on the field by twelve known ones: two rows, hit points 1 to 12, the fifth a
        bonus-ball brick. */
    std::vector<FieldBrick> layTwelveBricks() {
        clearBricks(_scene);
        std::vector<FieldBrick> laid;
        for (int i = 0; i < 12; ++i) {
            const FieldBrick brick{
                engine::Vec2(29.0f + 52.0f * static_cast<float>(i % 6), 404.0f - 52.0f * (i / 6)), i + 1,
                i == 4 ? BRICK_TYPE_BONUS_BALL : BRICK_TYPE_SQUARE};
            addBrick(_scene, brick.position, brick.type, brick.hp);
            laid.push_back(brick);
        }
        return laid;
    }

    /** What a save that wrote its two halves one after the other would leave after a crash between
        them: a 12-brick file beside the counters of an 11-brick save. */
    void layHalvesOfTwoSaves() {
        layTwelveBricks();
        saveNow();
        const std::string twelve = fileText(bricksFile());
        _scene->getBricks()->getBrickList().erase(11);
        saveNow();
        std::ofstream(bricksFile()) << twelve;
    }

    /** A new game scene built as the resume builds it, with the store read back from its file. */
    HelloWorld* resumeInANewScene() {
        engine::SettingsStore::getInstance().reload();
        PlayerStatus::sharedInstance()->setIsResumeStart(true);
        engine::Director::getInstance().replaceScene(HelloWorld::createScene());
        ticks(1);
        return currentScene;
    }

    /** The player's whole road back to the saved game, as a new process would take it (the store read
        back from its file): a tap on the resume button, YES to its question, the host's answer to the
        advertisement it asks for, and the rebuilt scene once its transition is over. Null, with the
        scene unchanged, when the button refused with a toast instead of asking. */
    HelloWorld* resumeThroughTheButton() {
        engine::SettingsStore::getInstance().reload();
        HostCallRecord::getInstance().clear();
        const engine::Node* button = _scene->getButtonMenu()->getChildByTag(2);
        const engine::Vec2 at = button->getParent()->convertToWorldSpace(button->getPosition());
        tap(at.x, at.y);
        if (questionTags() != std::vector<int>{0}) return nullptr;
        answer(true);
        const std::vector<HostCall>& calls = HostCallRecord::getInstance().getCalls();
        EXPECT_TRUE(!calls.empty() && calls.back().method == "showRewardAd" &&
                    calls.back().args == std::vector<NativeArgument>{1})
            << "the resume asks the host for its advertisement";
        HostCallbacks::successRewardAd(1);
        ticks(6 + 36 + 2);  // the 0.1 s delay, the 0.6 s transition
        engine::AutoreleasePool::getInstance().drain();
        return currentScene;
    }

    std::filesystem::path bricksFile() const { return _dataDir / "FileName.plist"; }
};
