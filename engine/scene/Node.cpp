/*
 * Keeps a tree of nodes and carries lifecycle, transforms and drawing through it. A parent holds a
 * counted reference to each child, while a child points back with a plain pointer that is cleared
 * when they part. The child list is sorted lazily: changes only mark it dirty, and getChildren
 * sorts it before handing it out. Actions, scheduled callbacks and event listeners live in shared
 * managers keyed by the node, so the destructor has to clear them there.
 */
#include "engine/scene/Node.h"

#include <cxxabi.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <typeinfo>

#include "engine/actions/Action.h"
#include "engine/actions/ActionManager.h"
#include "engine/base/Trigonometry.h"
#include "engine/runtime/EventDispatcher.h"
#include "engine/runtime/Scheduler.h"

namespace engine {

namespace {
std::uint64_t nextOrderOfArrival = 1;
}

Color4B tint(const Color4B& color, const Color3B& nodeColor, std::uint8_t opacity) {
    // Adding 127 before the division rounds to nearest: 100 * 130 = 13000 gives 51, where plain
    // division gives 50. A factor of 255 leaves the channel unchanged.
    auto mul = [](unsigned a, unsigned b) { return static_cast<std::uint8_t>((a * b + 127u) / 255u); };
    return {mul(color.r, nodeColor.r), mul(color.g, nodeColor.g), mul(color.b, nodeColor.b),
            mul(color.a, opacity)};
}

Node::Node() {
    _orderOfArrival = nextOrderOfArrival++;
}

Node* Node::create() {
    return createAutoreleased<Node>();
}

Node::~Node() {
    ActionManager::getInstance().removeAllActionsFromTarget(this);
    Scheduler::getInstance().unscheduleAllForTarget(this);
    EventDispatcher::getInstance().removeEventListenersForTarget(this);
    for (Node* child : _children) {
        // A child that others still hold outlives this node, so its back pointer must not dangle.
        child->_parent = nullptr;
        child->release();
    }
}

// ---- hierarchy

void Node::addChild(Node* child, int z, int tag) {
    // A child that already has a parent is ignored, not moved; it has to be removed there first.
    if (!child || child->_parent) return;
    child->retain();
    child->_parent = this;
    child->_localZOrder = z;
    if (tag != kInvalidTag) child->_tag = tag;
    // A fresh number on each adding puts a re-added node after its siblings of equal z.
    child->_orderOfArrival = nextOrderOfArrival++;
    _children.push_back(child);
    _childrenDirty = true;
    if (_running) child->onEnter();
}

void Node::addChild(Node* child, int z, const std::string& name) {
    if (!child) return;
    child->setName(name);
    addChild(child, z, kInvalidTag);
}

void Node::sortChildrenIfNeeded() const {
    if (!_childrenDirty) return;
    // Z-order decides first, then arrival: (z 0, arrival 5), (z 0, arrival 3), (z -1, arrival 9)
    // come out as arrivals 9, 3, 5.
    std::stable_sort(_children.begin(), _children.end(), [](const Node* a, const Node* b) {
        if (a->_localZOrder != b->_localZOrder) return a->_localZOrder < b->_localZOrder;
        return a->_orderOfArrival < b->_orderOfArrival;
    });
    _childrenDirty = false;
}

const std::vector<Node*>& Node::getChildren() const {
    sortChildrenIfNeeded();
    return _children;
}

Node* Node::getChildByTag(int tag) const {
    for (Node* child : getChildren()) {
        if (child->_tag == tag) return child;
    }
    return nullptr;
}

Node* Node::getChildByName(const std::string& name) const {
    for (Node* child : getChildren()) {
        if (child->_name == name) return child;
    }
    return nullptr;
}

void Node::setLocalZOrder(int z) {
    _localZOrder = z;
    if (_parent) _parent->_childrenDirty = true;
}

void Node::detachChild(Node* child, bool cleanup) {
    // The guard keeps the child alive while onExit and cleanup run, even if they drop its last
    // other reference. The parent pointer is cleared only after both.
    RefPtr<Node> guard(child);
    if (child->_running) child->onExit();
    if (cleanup) child->cleanup();
    // onExit or cleanup may have changed the list; find the child again.
    auto it = std::find(_children.begin(), _children.end(), child);
    // A nested removal has already released the child; a second release would drop a reference
    // this node does not own.
    if (it == _children.end()) return;
    _children.erase(it);
    child->_parent = nullptr;
    child->release();
}

void Node::removeChild(Node* child, bool cleanup) {
    auto it = std::find(_children.begin(), _children.end(), child);
    if (it == _children.end()) return;
    detachChild(child, cleanup);
}

void Node::removeChildByTag(int tag, bool cleanup) {
    if (Node* child = getChildByTag(tag)) removeChild(child, cleanup);
}

void Node::removeFromParent(bool cleanup) {
    if (_parent) _parent->removeChild(this, cleanup);
}

void Node::removeAllChildren(bool cleanup) {
    // Works on a retained copy, because removing one child may remove its siblings too; those no
    // longer have this parent and are skipped.
    std::vector<Node*> old = getChildren();
    for (Node* child : old) child->retain();
    for (Node* child : old) {
        if (child->_parent == this) removeChild(child, cleanup);
        child->release();
    }
}

// ---- geometry

void Node::setPosition(const Vec2& position) {
    _position = position;
}

AffineTransform Node::getNodeToParentTransform() const {
    const float ax = _anchorPoint.x * _contentSize.width;
    const float ay = _anchorPoint.y * _contentSize.height;
    float cosR = 1.0f, sinR = 0.0f;
    if (_rotation != 0.0f) {
        // Clockwise degrees.
        const double radians = -static_cast<double>(_rotation) * 3.141592653589793 / 180.0;
        cosR = static_cast<float>(cosine(radians));
        sinR = static_cast<float>(sine(radians));
    }
    AffineTransform t;
    t.a = cosR * _scaleX;
    t.b = sinR * _scaleX;
    t.c = -sinR * _scaleY;
    t.d = cosR * _scaleY;
    // Shifts the result so that the anchor point lands on the position: size 100 x 40, anchor
    // (0.5, 0.5) and position (200, 100) without scale or rotation put the local origin at (150,
    // 80).
    t.tx = _position.x - (t.a * ax + t.c * ay);
    t.ty = _position.y - (t.b * ax + t.d * ay);
    return t;
}

AffineTransform Node::getNodeToWorldTransform() const {
    AffineTransform t = getNodeToParentTransform();
    // Each ancestor's transform is applied after what has been gathered so far, from the parent up
    // to the root.
    for (const Node* p = _parent; p != nullptr; p = p->_parent) t = p->getNodeToParentTransform().after(t);
    return t;
}

Vec2 Node::convertToWorldSpace(const Vec2& local) const {
    return getNodeToWorldTransform().apply(local);
}

Vec2 Node::convertToNodeSpace(const Vec2& world) const {
    return getNodeToWorldTransform().inverted().apply(world);
}

Rect Node::getBoundingBox() const {
    AffineTransform t = getNodeToParentTransform();
    // Rotation can make any corner the outermost, so all four are mapped: a 100 x 40 box turned by
    // 90 degrees is bounded by 40 x 100.
    Vec2 corners[4] = {t.apply({0, 0}), t.apply({_contentSize.width, 0}),
                       t.apply({_contentSize.width, _contentSize.height}), t.apply({0, _contentSize.height})};
    float minX = corners[0].x, maxX = corners[0].x, minY = corners[0].y, maxY = corners[0].y;
    for (const Vec2& c : corners) {
        minX = std::min(minX, c.x);
        maxX = std::max(maxX, c.x);
        minY = std::min(minY, c.y);
        maxY = std::max(maxY, c.y);
    }
    return {minX, minY, maxX - minX, maxY - minY};
}

// ---- actions

Action* Node::runAction(Action* action) {
    ActionManager::getInstance().addAction(action, this);
    return action;
}

void Node::stopAllActions() {
    ActionManager::getInstance().removeAllActionsFromTarget(this);
}

void Node::stopAction(Action* action) {
    ActionManager::getInstance().removeAction(action);
}

std::size_t Node::getNumberOfRunningActions() const {
    return ActionManager::getInstance().getNumberOfRunningActionsInTarget(this);
}

// ---- scheduling

void Node::schedule(const Callback& callback, float interval, unsigned int repeat, float delay,
                    const std::string& key) {
    Scheduler::getInstance().schedule(callback, this, interval, repeat, delay, key);
}

void Node::schedule(const Callback& callback, float interval, const std::string& key) {
    schedule(callback, interval, kRepeatForever, 0.0f, key);
}

void Node::scheduleOnce(const Callback& callback, float delay, const std::string& key) {
    Scheduler::getInstance().schedule(callback, this, 0.0f, 0, delay, key);
}

void Node::unschedule(const std::string& key) {
    Scheduler::getInstance().unschedule(key, this);
}

bool Node::isScheduled(const std::string& key) const {
    return Scheduler::getInstance().isScheduled(key, this);
}

void Node::unscheduleAllCallbacks() {
    Scheduler::getInstance().unscheduleAllForTarget(this);
}

// ---- lifecycle

void Node::onEnter() {
    // Set before the children enter, so a node that one of them adds here enters through addChild.
    // The loop runs over a copy because such an addition may reallocate the list.
    _running = true;
    std::vector<Node*> children = getChildren();
    for (Node* child : children) {
        if (!child->_running) child->onEnter();
    }
}

void Node::onExit() {
    _running = false;
    std::vector<Node*> children = getChildren();
    for (Node* child : children) {
        if (child->_running) child->onExit();
    }
}

void Node::cleanup() {
    stopAllActions();
    unscheduleAllCallbacks();
    std::vector<Node*> children = getChildren();
    for (Node* child : children) child->cleanup();
}

// ---- drawing

void Node::draw(RenderList&, const AffineTransform&) {}

void Node::visit(RenderList& list, const AffineTransform& parentTransform) {
    if (!_visible) return;
    const AffineTransform world = parentTransform.after(getNodeToParentTransform());
    const std::vector<Node*>& children = getChildren();
    std::size_t i = 0;
    // The list is sorted, so this stops at the first child with z 0 or more, and the second loop
    // goes on from there. Drawing must not change this node's children, since the list is held by
    // reference.
    for (; i < children.size() && children[i]->_localZOrder < 0; ++i) children[i]->visit(list, world);
    draw(list, world);
    for (; i < children.size(); ++i) children[i]->visit(list, world);
}

std::string Node::getClassName() const {
    const char* mangled = typeid(*this).name();
    int status = 0;
    // The demangled name is allocated with malloc and freed below; on failure the mangled name is
    // used. A type engine::Sprite comes out as Sprite.
    char* demangled = abi::__cxa_demangle(mangled, nullptr, nullptr, &status);
    std::string name = (status == 0 && demangled) ? demangled : mangled;
    std::free(demangled);
    auto pos = name.rfind("::");
    if (pos != std::string::npos) name = name.substr(pos + 2);
    return name;
}

}  // namespace engine
