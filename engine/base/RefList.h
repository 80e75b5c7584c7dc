// An ordered list that holds one reference to each member while it is listed.
#pragma once

#include <algorithm>
#include <cstddef>
#include <vector>

namespace engine {

// Keeps a vector of raw pointers in step with reference counts: adding or copying an entry retains
// it, and erasing or clearing releases it. An object listed twice holds two references, and a null
// entry takes a place but touches no count. Removal takes the pointer out of the vector before
// releasing it, so a destructor run by that release finds the list already updated.
template <class T>
class RefList {
  public:
    RefList() = default;
    RefList(const RefList& other) : _items(other._items) {
        for (T* item : _items) retainItem(item);
    }
    RefList& operator=(const RefList& other) {
        if (this != &other) {
            // The copy retains the new members before the swap, and the old ones are released when
            // it leaves scope, so an object in both lists keeps a reference throughout.
            RefList copy(other);
            _items.swap(copy._items);
        }
        return *this;
    }
    // The references move with the pointers, so no count changes.
    RefList(RefList&& other) noexcept : _items(std::move(other._items)) { other._items.clear(); }
    ~RefList() { clear(); }

    std::size_t size() const { return _items.size(); }
    bool empty() const { return _items.empty(); }
    T* at(std::size_t index) const { return _items.at(index); }
    T* operator[](std::size_t index) const { return _items[index]; }
    T* front() const { return _items.front(); }
    T* back() const { return _items.back(); }

    void pushBack(T* item) {
        retainItem(item);
        _items.push_back(item);
    }
    /** Removes the member at index; later members move up by one. */
    void erase(std::size_t index) {
        // Saved first because the slot is gone after the erase; index must be below size(), as
        // nothing checks it.
        T* item = _items[index];
        _items.erase(_items.begin() + static_cast<std::ptrdiff_t>(index));
        releaseItem(item);
    }
    /** Removes the first occurrence of item; returns whether it was listed. */
    bool eraseObject(T* item) {
        auto it = std::find(_items.begin(), _items.end(), item);
        if (it == _items.end()) return false;
        _items.erase(it);
        releaseItem(item);
        return true;
    }
    bool contains(T* item) const { return std::find(_items.begin(), _items.end(), item) != _items.end(); }
    std::ptrdiff_t indexOf(T* item) const {
        auto it = std::find(_items.begin(), _items.end(), item);
        return it == _items.end() ? -1 : it - _items.begin();
    }
    void clear() {
        std::vector<T*> old;
        old.swap(_items);
        for (T* item : old) releaseItem(item);
    }

    typename std::vector<T*>::const_iterator begin() const { return _items.begin(); }
    typename std::vector<T*>::const_iterator end() const { return _items.end(); }

  private:
    static void retainItem(T* item) {
        if (item) item->retain();
    }
    static void releaseItem(T* item) {
        if (item) item->release();
    }
    std::vector<T*> _items;
};

}  // namespace engine
