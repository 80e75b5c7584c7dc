// The bounded record: the newest entries in order, never more than its capacity.
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/base/BoundedRecord.h"

namespace engine {
namespace {

TEST(BoundedRecord, KeepsTheNewestEntriesInOrderAndNeverGrowsPastItsCapacity) {
    BoundedRecord<int> record(10);
    std::size_t largest = 0;
    for (int i = 0; i < 1000; ++i) {
        record.add(i);
        largest = std::max(largest, record.entries().size());
        // However the record was trimmed, the newest half of its capacity is there, in order.
        ASSERT_GE(record.entries().size(), std::min<std::size_t>(i + 1, 5));
        ASSERT_EQ(record.entries().back(), i);
        ASSERT_TRUE(std::is_sorted(record.entries().begin(), record.entries().end()));
        ASSERT_EQ(record.entries().back() - record.entries().front() + 1,
                  static_cast<int>(record.entries().size()))
            << "an entry in the middle went missing";
    }
    EXPECT_EQ(largest, 10u);

    record.clear();
    EXPECT_TRUE(record.entries().empty());
    // A capacity below two could keep nothing after a trim.
    EXPECT_EQ(BoundedRecord<int>(0).capacity(), 2u);
}

}  // namespace
}  // namespace engine
