// Intrusive reference counting with per-tick autorelease, and a debug count of live objects.
#pragma once

#include <cstddef>
#include <vector>

namespace engine {

class Ref {
  public:
    Ref(const Ref&) = delete;
    Ref& operator=(const Ref&) = delete;
    virtual ~Ref();

    /** Adds one reference. */
    void retain();
    /** Drops one reference; the object is deleted when none is left. */
    void release();
    /** Hands one reference to the autorelease pool, which drops it after the current tick. */
    Ref* autorelease();
    int getReferenceCount() const { return _referenceCount; }

    /** Number of Ref objects alive in the process (debug aid: proves a scene was freed). */
    static long getLiveObjectCount();

  protected:
    Ref();

  private:
    int _referenceCount = 1;
};

/** The per-tick pool: holds the references handed to autorelease() until drain(). */
class AutoreleasePool {
  public:
    static AutoreleasePool& getInstance();
    void addObject(Ref* object);
    /** Releases every pooled reference; objects pooled while draining are released too. */
    void drain();
    std::size_t getPendingCount() const { return _objects.size(); }

  private:
    std::vector<Ref*> _objects;
};

/** Allocates T, runs init(args...), autoreleases it; null when init fails. */
template <class T, class... Args>
T* createAutoreleased(Args&&... args) {
    T* object = new (std::nothrow) T();
    if (object == nullptr) return nullptr;
    if (!object->init(static_cast<Args&&>(args)...)) {
        delete object;
        return nullptr;
    }
    object->autorelease();
    return object;
}

/** A strong reference that retains on copy and releases on destruction. */
template <class T>
class RefPtr {
  public:
    RefPtr() = default;
    RefPtr(T* object) : _object(object) {  // NOLINT: implicit on purpose
        if (_object) _object->retain();
    }
    RefPtr(const RefPtr& other) : RefPtr(other._object) {}
    RefPtr(RefPtr&& other) noexcept : _object(other._object) { other._object = nullptr; }
    RefPtr& operator=(RefPtr other) noexcept {
        T* old = _object;
        _object = other._object;
        other._object = old;
        return *this;
    }
    ~RefPtr() {
        if (_object) _object->release();
    }
    T* get() const { return _object; }
    T* operator->() const { return _object; }
    T& operator*() const { return *_object; }
    explicit operator bool() const { return _object != nullptr; }
    bool operator==(const RefPtr& other) const { return _object == other._object; }

  private:
    T* _object = nullptr;
};

}  // namespace engine
