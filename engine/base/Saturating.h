// Integer steps that stop at the ends of the int range instead of overflowing: counters that come from
// stored files may already stand at an end.
#pragma once

#include <limits>

namespace engine {

/** a + b, held to the range of int. */
inline int addSaturated(int a, int b) {
    int sum = 0;
    if (__builtin_add_overflow(a, b, &sum))
        return b > 0 ? std::numeric_limits<int>::max() : std::numeric_limits<int>::min();
    return sum;
}

}  // namespace engine
