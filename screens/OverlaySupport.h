// Pieces every full-screen overlay and dialog shares: the dimmed backdrop, the rain, the touch listener,
// the entrance stretch and the jump that lifts an overlay off the top of the screen.
#pragma once

#include <functional>

#include <string>

#include "engine/base/Color.h"
#include "engine/runtime/EventDispatcher.h"
#include "engine/scene/DrawNode.h"
#include "engine/scene/Label.h"
#include "engine/scene/Node.h"
#include "engine/scene/ParticleSystem.h"

class OverlaySupport {
  public:
    /** A black layer at half opacity over the visible area, at z 0 of an overlay centred on the view. */
    static void addBackdrop(engine::Node* overlay);
    /** The light rain of the screens: `particleCount` dots of size 2 falling from the top edge. */
    static engine::ParticleSystem* addRain(engine::Node* overlay, int particleCount);
    /** Claims every touch for `overlay` (one at a time, swallowed), handled by its four touch operations. */
    template <class Overlay>
    static void listenToTouches(Overlay* overlay) {
        engine::EventListenerTouchOneByOne* listener = engine::EventListenerTouchOneByOne::create();
        listener->setSwallowTouches(true);
        listener->onTouchBegan = [overlay](engine::Touch* t, engine::Event* e) {
            return overlay->onTouchBegan(t, e);
        };
        listener->onTouchMoved = [overlay](engine::Touch* t, engine::Event* e) {
            overlay->onTouchMoved(t, e);
        };
        listener->onTouchEnded = [overlay](engine::Touch* t, engine::Event* e) {
            overlay->onTouchEnded(t, e);
        };
        listener->onTouchCancelled = [overlay](engine::Touch* t, engine::Event* e) {
            overlay->onTouchCancelled(t, e);
        };
        engine::EventDispatcher::getInstance().addEventListenerWithSceneGraphPriority(listener, overlay);
    }
    /** Whether `child` is still a child of `parent` (a listener may have stripped the overlay). */
    static bool ownsChild(const engine::Node* parent, const engine::Node* child);
    /** A dialog panel's entrance: squeezed to 0.8 high, stretched to 1.2 in 0.1 s, back to 1 in 0.4 s. */
    static void runPanelEntrance(engine::Node* panel);
    /** Lifts `overlay` by the visible height in 0.8 s along a downward-arcing jump (height −H/2), then
        calls `done` with the overlay as sender. */
    static void runLeaveJump(engine::Node* overlay, const std::function<void(engine::Node*)>& done);
    /** Seconds of the leave jump. */
    static constexpr float kLeaveSeconds = 0.8f;

    /** The translucent blue of the screens' panels, and their cyan outline. */
    static constexpr engine::Color4B kPanelColor{52, 100, 142, 192};
    static constexpr engine::Color4B kOutlineColor{17, 229, 226, 255};
    static constexpr float kOutlineWidth = 2.0f;
    /** A panel whose fill covers its whole content box, centred on its origin (not yet added). */
    static engine::DrawNode* createFilledPanel(const engine::Size& size, const engine::Vec2& position);
    /** The outline quadrilateral through `corners`, unfilled. */
    static void drawOutline(engine::DrawNode* panel, const engine::Vec2 (&corners)[4]);
    /** A bold TTF label added to `parent`. */
    static engine::Label* addLabel(engine::Node* parent, const std::string& text, const char* font,
                                   float size, const engine::Color4B& color, const engine::Vec2& position);
    /** "SCORE", the score, "BEST SCORE" and the best score, one above the other in a score panel. */
    static void addScoreLabels(engine::Node* panel, int score, int bestScore);
};
