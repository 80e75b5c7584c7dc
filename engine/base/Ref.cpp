/*
 * Objects start with one reference, and autorelease hands that reference to the pool without
 * adding another. Draining the pool later releases it, which deletes the object unless someone has
 * retained it meanwhile.
 */
#include "engine/base/Ref.h"

#include <atomic>
#include <cassert>

namespace engine {

namespace {
std::atomic<long> liveObjects{0};
}

Ref::Ref() {
    ++liveObjects;
}

Ref::~Ref() {
    --liveObjects;
}

void Ref::retain() {
    assert(_referenceCount > 0);
    ++_referenceCount;
}

void Ref::release() {
    assert(_referenceCount > 0);
    if (--_referenceCount == 0) delete this;
}

Ref* Ref::autorelease() {
    AutoreleasePool::getInstance().addObject(this);
    return this;
}

long Ref::getLiveObjectCount() {
    return liveObjects.load();
}

AutoreleasePool& AutoreleasePool::getInstance() {
    static AutoreleasePool pool;
    return pool;
}

void AutoreleasePool::addObject(Ref* object) {
    _objects.push_back(object);
}

void AutoreleasePool::drain() {
    // A destructor may autorelease more objects; keep going until the pool is empty.
    while (!_objects.empty()) {
        // The batch is moved out first, because releasing may append to the pool and would
        // invalidate a loop over it.
        std::vector<Ref*> batch;
        batch.swap(_objects);
        for (Ref* object : batch) object->release();
    }
}

}  // namespace engine
