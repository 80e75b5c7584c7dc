/*
 * Supplies the building blocks and moves from which the overlays are assembled. The helpers share
 * no state: each works on the nodes it is given and, where the layout depends on the screen, asks
 * the Director for the visible size. Positions assume an overlay whose origin is the centre of the
 * view, so its edges lie at plus and minus half the visible size. Some helpers attach what they
 * create to the given parent, while createFilledPanel leaves that to its caller.
 */
#include "screens/OverlaySupport.h"

#include <algorithm>

#include "engine/actions/Action.h"
#include "engine/render/Texture.h"
#include "engine/runtime/Director.h"
#include "engine/scene/Scene.h"

using namespace engine;

void OverlaySupport::addBackdrop(Node* overlay) {
    const Size visible = Director::getInstance().getVisibleSize();
    LayerColor* dim = LayerColor::create(Color4B(0, 0, 0, 255), visible.width, visible.height);
    dim->setOpacity(128);
    // The layer extends from its lower-left corner, so it is shifted by half the view to cover the
    // area around the overlay's origin.
    dim->setPosition(-visible.width / 2.0f, -visible.height / 2.0f);
    overlay->addChild(dim, 0);
}

ParticleSystem* OverlaySupport::addRain(Node* overlay, int particleCount) {
    const Size visible = Director::getInstance().getVisibleSize();
    const Vec2 origin = Director::getInstance().getVisibleOrigin();
    ParticleSystem* rain = ParticleSystem::createRain(particleCount);
    rain->setTexture(TextureCache::getInstance().addImage("res/exp.png"));
    rain->setStartSize(2);
    rain->setEndSize(2);
    rain->setGravity(Vec2(0, 0));
    rain->setPosition(origin.x, visible.height / 2.0f + origin.y);
    overlay->addChild(rain);
    return rain;
}

// Compares pointers without reading `child`, so the answer holds even for a child that has already
// been destroyed.
bool OverlaySupport::ownsChild(const Node* parent, const Node* child) {
    if (parent == nullptr || child == nullptr) return false;
    const std::vector<Node*>& children = parent->getChildren();
    return std::find(children.begin(), children.end(), child) != children.end();
}

void OverlaySupport::runPanelEntrance(Node* panel) {
    panel->setScaleY(0.8f);
    panel->runAction(
        Sequence::create({ScaleTo::create(0.1f, 1.0f, 1.2f), ScaleTo::create(0.4f, 1.0f, 1.0f)}));
}

void OverlaySupport::runLeaveJump(Node* overlay, const std::function<void(Node*)>& done) {
    const float H = Director::getInstance().getVisibleSize().height;
    // The jump takes an absolute target, so it is worked out from where the overlay stands when
    // the leave begins.
    const Vec2 at = overlay->getPosition();
    overlay->runAction(Sequence::create(
        {JumpTo::create(kLeaveSeconds, Vec2(at.x, at.y + H), -H / 2.0f, 1), CallFunc::create(done)}));
}

DrawNode* OverlaySupport::createFilledPanel(const Size& size, const Vec2& position) {
    DrawNode* panel = DrawNode::create(2.0f);
    // Drawn around the origin to match the centred box that the hit test builds from the content
    // size.
    panel->drawSolidRect(Vec2(-size.width / 2.0f, -size.height / 2.0f),
                         Vec2(size.width / 2.0f, size.height / 2.0f), Color4F(kPanelColor));
    panel->setContentSize(size);
    panel->setPosition(position);
    return panel;
}

void OverlaySupport::drawOutline(DrawNode* panel, const Vec2 (&corners)[4]) {
    // The fill has alpha 0, so whatever the panel already shows stays visible inside the border.
    panel->drawPolygon(corners, 4, Color4F(Color4B(0, 0, 0, 0)), kOutlineWidth, Color4F(kOutlineColor));
}

Label* OverlaySupport::addLabel(Node* parent, const std::string& text, const char* font, float size,
                                const Color4B& color, const Vec2& position) {
    Label* label = Label::createWithTTF(text, font, size);
    label->setTextColor(color);
    label->enableBold();
    label->setPosition(position);
    parent->addChild(label);
    return label;
}

void OverlaySupport::addScoreLabels(Node* panel, int score, int bestScore) {
    const Color4B caption(143, 191, 225, 255);
    const char* font = "fonts/arial.ttf";
    // Each caption sits 30 above its number, and the two pairs at 50/20 and -20/-50 balance around
    // the panel's centre.
    addLabel(panel, "SCORE", font, 20, caption, Vec2(0, 50));
    addLabel(panel, std::to_string(score), font, 40, Color4B::WHITE, Vec2(0, 20));
    addLabel(panel, "BEST SCORE", font, 20, caption, Vec2(0, -20));
    addLabel(panel, std::to_string(bestScore), font, 40, Color4B::WHITE, Vec2(0, -50));
}
