#include "app/GameApplication.h"

#include "app/GameStateDump.h"
#include "app/RequiredAssets.h"

#include <algorithm>
#include <string>

#include "engine/base/Log.h"
#include "engine/render/View.h"
#include "engine/runtime/Director.h"
#include "engine/services/AudioEngine.h"
#include "persistence/PlayerStatus.h"
#include "scene/HelloWorld.h"

using namespace engine;

namespace {
constexpr Size kSmall{320, 480};
constexpr Size kMedium{768, 1024};
constexpr Size kLarge{1536, 2048};
constexpr Size kDesign{320, 480};

const char* const kMusic = "sounds/intrometal.mp3";
const char* const kEffects[] = {"sounds/tick2.mp3",  "sounds/tick3.mp3",  "sounds/tick4.mp3",
                                "sounds/button.mp3", "sounds/intro.mp3",  "sounds/gameover.mp3",
                                "sounds/menu.mp3",   "sounds/perfect.mp3"};
}  // namespace

void GameApplication::initContextAttributes() {
    ContextAttributes attributes;
    attributes.redBits = attributes.greenBits = attributes.blueBits = attributes.alphaBits = 8;
    attributes.depthBits = 24;
    attributes.stencilBits = 8;
    Application::setContextAttributes(attributes);
}

float GameApplication::contentScaleForFrameHeight(float frameHeight) {
    // Strict comparisons: a frame exactly 1024 high takes the medium factor, one exactly 480 the small one.
    if (frameHeight > kMedium.height) {
        return std::min(kLarge.height / kDesign.height, kLarge.width / kDesign.width);
    }
    if (frameHeight > kSmall.height) {
        return std::min(kMedium.height / kDesign.height, kMedium.width / kDesign.width);
    }
    return std::min(kSmall.height / kDesign.height, kSmall.width / kDesign.width);
}

bool GameApplication::didFinishLaunching() {
    Director& director = Director::getInstance();
    if (!director.getView()) director.setView(View::create("Zantic"));
    View* view = director.getView();

    director.setDisplayStats(false);
    director.setAnimationInterval(0.016666668);
    // Cropping would cost a tall frame the side columns of bricks and a wide one the bars, so the game
    // takes the largest centred area of the design's shape and bars the rest.
    view->setDesignResolutionSize(kDesign.width, kDesign.height, ResolutionPolicy::ShowAll);
    director.setContentScaleFactor(contentScaleForFrameHeight(view->getFrameSize().height));

    AudioEngine& audio = AudioEngine::getInstance();
    audio.preloadBackgroundMusic(kMusic);
    for (const char* effect : kEffects) audio.preloadEffect(effect);

    std::string problem;
    if (!RequiredAssets::check(problem)) {
        logError("cannot start: %s is missing or broken", problem.c_str());
        return false;
    }

    registerGameDumpSections();
    // Once the view is set: the player record takes its first launch point from it.
    if (_endlessContinue) PlayerStatus::sharedInstance()->setIsEndlessContinue(true);
    director.runWithScene(HelloWorld::createScene());
    return true;
}

void GameApplication::didEnterBackground() {
    Director::getInstance().stopAnimation();
    AudioEngine::getInstance().stopBackgroundMusic(false);
}

void GameApplication::willEnterForeground() {
    Director::getInstance().startAnimation();
    AudioEngine::getInstance().resumeAllEffects();
}
