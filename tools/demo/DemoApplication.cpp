/*
 * Builds one static showcase scene on a 320x480 design canvas and hands it to the director at
 * launch. The launch callback sets up the view and content scale first, then builds the scene,
 * whose helpers each attach their own node to the scene passed in. After that, the motion comes
 * from a repeating action and a timer attached to nodes, so no per-frame code is needed here. The
 * background and foreground callbacks stop and restart the director's animation.
 */
#include "tools/demo/DemoApplication.h"

#include "engine/actions/Action.h"
#include "engine/render/Texture.h"
#include "engine/render/View.h"
#include "engine/runtime/Director.h"
#include "engine/scene/DrawNode.h"
#include "engine/scene/Label.h"
#include "engine/scene/ParticleSystem.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/SpriteFrame.h"

using namespace engine;

namespace {

void addShapes(Scene* scene) {
    DrawNode* shapes = DrawNode::create(2.0f);
    shapes->drawDot(Vec2(40, 120), 8, Color4F{1.0f, 0.3f, 0.3f, 1.0f});
    shapes->drawDot(Vec2(70, 120), 5, Color4F{0.3f, 1.0f, 0.3f, 1.0f});
    shapes->drawSegment(Vec2(30, 90), Vec2(130, 140), 2, Color4F{0.3f, 0.6f, 1.0f, 1.0f});
    // Corners run in order around the centre (245, 126), with sides of about 30 units. The count
    // passed to drawPolygon must match this array.
    const Vec2 hexagon[] = {{230, 100}, {260, 100}, {275, 126}, {260, 152}, {230, 152}, {215, 126}};
    shapes->drawPolygon(hexagon, 6, Color4F{1.0f, 0.8f, 0.2f, 0.8f}, 2, Color4F{1, 1, 1, 1});
    shapes->drawSolidRect(Vec2(0, 0), Vec2(320, 30), Color4F{0.15f, 0.15f, 0.25f, 1.0f});
    // The negative z-order puts the shapes behind the sprites, which are added without one, and
    // the labels at 1.
    scene->addChild(shapes, -1);
}

void addExplosion(Scene* scene) {
    ParticleSystem* explosion = ParticleSystem::createExplosion(60);
    explosion->setTexture(TextureCache::getInstance().addImage("res/exp.png"));
    explosion->setStartSize(8);
    explosion->setEndSize(2);
    explosion->setLife(0.8f);
    explosion->setGravity(Vec2(0, -120));
    explosion->setBlendAdditive(true);
    explosion->setStartColor(Color4F{1.0f, 0.6f, 0.2f, 1.0f});
    explosion->setPosition(160, 230);
    scene->addChild(explosion, 2);
    // The 2 second interval exceeds the 0.8 second particle life, leaving a gap between bursts.
    // The lambda holds a raw pointer to the node that it is scheduled on.
    explosion->schedule([explosion](float) { explosion->resetSystem(); }, 2.0f, "restart");
}

}  // namespace

bool DemoApplication::didFinishLaunching() {
    Director& director = Director::getInstance();
    View* view = View::create("Zantic Demo");
    view->setDesignResolutionSize(320, 480, ResolutionPolicy::NoBorder);
    director.setView(view);
    // The scale is read after the design resolution is set, so that it can reflect that
    // resolution.
    director.setContentScaleFactor(view->getScale());
    director.runWithScene(createScene());
    return true;
}

void DemoApplication::didEnterBackground() {
    Director::getInstance().stopAnimation();
}

void DemoApplication::willEnterForeground() {
    Director::getInstance().startAnimation();
}

Scene* DemoApplication::createScene() {
    // Loaded before any sprite is created, because brick.png and ball.png are requested below by
    // frame name.
    SpriteFrameCache::getInstance().addSpriteFramesWithFile("res/image.plist");
    Scene* scene = Scene::create();

    addShapes(scene);

    Label* title = Label::createWithTTF("Zantic engine", "fonts/Marker Felt.ttf", 32, Size::ZERO,
                                        TextHAlignment::CENTER, TextVAlignment::CENTER);
    title->setPosition(160, 420);
    scene->addChild(title, 1);

    Label* caption = Label::createWithTTF("sprites, text, shapes, particles", "fonts/arial.ttf", 14,
                                          Size::ZERO, TextHAlignment::CENTER, TextVAlignment::CENTER);
    caption->setTextColor(Color4B{200, 220, 255, 255});
    caption->setPosition(160, 385);
    scene->addChild(caption, 1);

    Label* greeting = Label::createWithSystemFont("안녕하세요 · こんにちは", "sans-serif", 18, Size::ZERO,
                                                  TextHAlignment::CENTER, TextVAlignment::CENTER);
    greeting->setPosition(160, 350);
    scene->addChild(greeting, 1);

    Sprite* brick = Sprite::createWithSpriteFrameName("brick.png");
    brick->setPosition(160, 290);
    brick->setColor(Color3B{90, 200, 160});
    scene->addChild(brick);

    Sprite* ball = Sprite::createWithSpriteFrameName("ball.png");
    ball->setPosition(60, 180);
    scene->addChild(ball);
    // The two moves cancel out, so repeating does not drift: x goes from 60 to 260, waits 0.25
    // seconds, then returns to 60, a 2.25 second cycle.
    ball->runAction(
        RepeatForever::create(Sequence::create({MoveBy::create(1.0f, Vec2(200, 0)), DelayTime::create(0.25f),
                                                MoveBy::create(1.0f, Vec2(-200, 0))})));

    addExplosion(scene);
    return scene;
}
