// A record of the newest entries of something that happens without end (inputs, sounds, host calls,
// store writes), kept for tests and the state dump without ever growing past its capacity.
#pragma once

#include <cstddef>
#include <utility>
#include <vector>

namespace engine {

template <class T>
class BoundedRecord {
  public:
    /** What the records of the engine and the game keep: a few thousand of the newest entries. */
    static constexpr std::size_t kDefaultCapacity = 4000;

    /** A record of at most `capacity` entries (at least 2). */
    explicit BoundedRecord(std::size_t capacity = kDefaultCapacity)
        : _capacity(capacity < 2 ? 2 : capacity) {}

    /** Appends `entry`. A full record first drops its older half at once, which keeps the cost of an
        entry constant on average; the newest half of the capacity at least always stays. */
    void add(T entry) {
        if (_entries.size() >= _capacity) {
            _entries.erase(_entries.begin(), _entries.begin() + static_cast<std::ptrdiff_t>(_capacity / 2));
        }
        _entries.push_back(std::move(entry));
    }
    /** The entries kept, oldest first. */
    const std::vector<T>& entries() const { return _entries; }
    void clear() { _entries.clear(); }
    std::size_t capacity() const { return _capacity; }

  private:
    std::size_t _capacity;
    std::vector<T> _entries;
};

}  // namespace engine
