// A scene-graph node: children ordered by z-order then order of addition, a transform, colour,
// opacity, actions and scheduled callbacks.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/base/Color.h"
#include "engine/base/Geometry.h"
#include "engine/base/Ref.h"

namespace engine {

class Action;
class RenderList;

/** Tag of a node that has none. */
inline constexpr int kInvalidTag = -1;

class Node : public Ref {
  public:
    Node();
    static Node* create();
    virtual bool init() { return true; }
    ~Node() override;

    // ---- hierarchy
    /** Adds a child at z-order `z` with `tag`; the node keeps a reference to it. */
    virtual void addChild(Node* child, int z = 0, int tag = kInvalidTag);
    void addChild(Node* child, int z, const std::string& name);
    /** First child (in child order) with this tag, or null. */
    Node* getChildByTag(int tag) const;
    /** First child (in child order) with this name, or null. */
    Node* getChildByName(const std::string& name) const;
    /** Children sorted by z-order, then order of addition. */
    const std::vector<Node*>& getChildren() const;
    std::size_t getChildrenCount() const { return _children.size(); }
    Node* getParent() const { return _parent; }
    /** Detaches from the parent; with cleanup, actions and scheduled callbacks stop. */
    void removeFromParent(bool cleanup = true);
    void removeChild(Node* child, bool cleanup = true);
    void removeChildByTag(int tag, bool cleanup = true);
    void removeAllChildren(bool cleanup = true);

    int getTag() const { return _tag; }
    void setTag(int tag) { _tag = tag; }
    const std::string& getName() const { return _name; }
    void setName(const std::string& name) { _name = name; }
    int getLocalZOrder() const { return _localZOrder; }
    /** Moves the node among its siblings; order of addition breaks ties. */
    void setLocalZOrder(int z);

    // ---- geometry (design units; rotation in degrees, clockwise)
    virtual void setPosition(const Vec2& position);
    void setPosition(float x, float y) { setPosition(Vec2(x, y)); }
    const Vec2& getPosition() const { return _position; }
    float getPositionX() const { return _position.x; }
    float getPositionY() const { return _position.y; }
    void setPositionX(float x) { setPosition(Vec2(x, _position.y)); }
    void setPositionY(float y) { setPosition(Vec2(_position.x, y)); }
    /** Anchor in fractions of the content size: (0.5, 0.5) is the middle. */
    void setAnchorPoint(const Vec2& anchor) { _anchorPoint = anchor; }
    const Vec2& getAnchorPoint() const { return _anchorPoint; }
    virtual void setContentSize(const Size& size) { _contentSize = size; }
    const Size& getContentSize() const { return _contentSize; }
    void setScale(float scale) { _scaleX = _scaleY = scale; }
    void setScale(float sx, float sy) {
        _scaleX = sx;
        _scaleY = sy;
    }
    void setScaleX(float sx) { _scaleX = sx; }
    void setScaleY(float sy) { _scaleY = sy; }
    float getScaleX() const { return _scaleX; }
    float getScaleY() const { return _scaleY; }
    /** Uniform scale; the x scale when the two differ. */
    float getScale() const { return _scaleX; }
    void setRotation(float degrees) { _rotation = degrees; }
    float getRotation() const { return _rotation; }

    /** Maps the node's local space (origin at the bottom-left of its content box) into its parent's. */
    AffineTransform getNodeToParentTransform() const;
    /** Maps local space into the space of the root of the tree the node belongs to. */
    AffineTransform getNodeToWorldTransform() const;
    Vec2 convertToWorldSpace(const Vec2& local) const;
    Vec2 convertToNodeSpace(const Vec2& world) const;
    /** The content box in the parent's space (axis-aligned bounds). */
    Rect getBoundingBox() const;

    // ---- appearance: the node's own, never passed on to children
    virtual void setVisible(bool visible) { _visible = visible; }
    bool isVisible() const { return _visible; }
    virtual void setOpacity(std::uint8_t opacity) { _opacity = opacity; }
    std::uint8_t getOpacity() const { return _opacity; }
    virtual void setColor(const Color3B& color) { _color = color; }
    const Color3B& getColor() const { return _color; }

    // ---- actions
    /** Starts the action on this node; returns it. Actions step only while the node is running. */
    Action* runAction(Action* action);
    void stopAllActions();
    void stopAction(Action* action);
    std::size_t getNumberOfRunningActions() const;

    // ---- scheduled callbacks (only while the node is running)
    using Callback = std::function<void(float)>;
    /** Calls `callback` every `interval` seconds (every tick for one tick's length or less),
        first after `delay` seconds, `repeat` + 1 times (kRepeatForever: without end). */
    void schedule(const Callback& callback, float interval, unsigned int repeat, float delay,
                  const std::string& key);
    void schedule(const Callback& callback, float interval, const std::string& key);
    /** Calls `callback` once, `delay` seconds from now. */
    void scheduleOnce(const Callback& callback, float delay, const std::string& key);
    void unschedule(const std::string& key);
    bool isScheduled(const std::string& key) const;
    void unscheduleAllCallbacks();
    static constexpr unsigned int kRepeatForever = 0xffffffffu;

    // ---- lifecycle
    /** Called when the node joins the running scene (children first get it after the parent). */
    virtual void onEnter();
    /** Called when the node leaves the running scene. */
    virtual void onExit();
    /** Stops actions and scheduled callbacks of this node and all its descendants. */
    virtual void cleanup();
    bool isRunning() const { return _running; }

    // ---- drawing
    /** Appends this node's triangles (local space) through `transform`; plain nodes draw nothing. */
    virtual void draw(RenderList& list, const AffineTransform& transform);
    /** Draws the subtree in painter's order: children with negative z, the node, the others. */
    void visit(RenderList& list, const AffineTransform& parentTransform);

    /** The class name without namespace (for example "Sprite" or a game class), for dumps and logs. */
    std::string getClassName() const;
    /** Order of addition among all nodes (ties of z-order are broken by it). */
    std::uint64_t getOrderOfArrival() const { return _orderOfArrival; }

  protected:
    void sortChildrenIfNeeded() const;

  private:
    void detachChild(Node* child, bool cleanup);

    Node* _parent = nullptr;
    mutable std::vector<Node*> _children;
    mutable bool _childrenDirty = false;
    int _tag = kInvalidTag;
    std::string _name;
    int _localZOrder = 0;
    std::uint64_t _orderOfArrival = 0;

    Vec2 _position;
    Vec2 _anchorPoint;
    Size _contentSize;
    float _scaleX = 1.0f, _scaleY = 1.0f;
    float _rotation = 0.0f;

    bool _visible = true;
    std::uint8_t _opacity = 255;
    Color3B _color = Color3B::WHITE;
    bool _running = false;
};

/** Multiplies a colour by a node's colour and opacity, the way every node tints what it draws. */
Color4B tint(const Color4B& color, const Color3B& nodeColor, std::uint8_t opacity);

}  // namespace engine
