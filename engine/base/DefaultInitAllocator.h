// An allocator whose containers leave new elements of plain types uninitialised, so that a large pixel
// buffer costs nothing until its pages are written.
#pragma once

#include <memory>
#include <utility>

namespace engine {

template <class T>
class DefaultInitAllocator : public std::allocator<T> {
  public:
    template <class U>
    struct rebind {
        using other = DefaultInitAllocator<U>;
    };
    using std::allocator<T>::allocator;

    /** Default-initialises: nothing is written for plain types. */
    template <class U>
    void construct(U* p) noexcept(noexcept(::new (static_cast<void*>(p)) U)) {
        ::new (static_cast<void*>(p)) U;
    }
    template <class U, class... Args>
    void construct(U* p, Args&&... args) {
        ::new (static_cast<void*>(p)) U(std::forward<Args>(args)...);
    }
};

}  // namespace engine
