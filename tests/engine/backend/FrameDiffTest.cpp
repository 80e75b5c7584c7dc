// Pairing the pieces of two frames: what is left unpaired is what gets drawn again, so it must be only
// what changed, whatever was added or removed around it.
#include "engine/backend/sdl/FrameDiff.h"

#include <gtest/gtest.h>

#include <string>

namespace engine {
namespace {

/** One piece per letter, the letter its key; an upper-case letter and its lower case share a key but are
    not equal (a hash collision). */
std::vector<FramePiece> piecesOf(const std::string& letters) {
    std::vector<FramePiece> pieces;
    for (char c : letters) pieces.push_back({static_cast<std::uint64_t>(std::tolower(c)), {}});
    return pieces;
}

std::string unpaired(const std::string& letters, const std::vector<bool>& flags) {
    std::string out;
    for (std::size_t i = 0; i < letters.size(); ++i) {
        if (flags[i]) out += letters[i];
    }
    return out;
}

TEST(FrameDiff, LeavesUnpairedOnlyWhatCameOrWent) {
    struct Case {
        const char* what;
        std::string before, after;
        std::string goneBefore, cameAfter;
        std::size_t alikeAtStart;
    };
    const Case cases[] = {
        {"the same frame", "abcdef", "abcdef", "", "", 6},
        {"a piece added in the middle", "abcdef", "abcXdef", "", "X", 3},
        {"a piece removed", "abcdef", "abdef", "c", "", 2},
        {"a run replaced by one of another length (particles)", "abPQRcd", "abSTcd", "PQR", "ST", 2},
        {"everything changed", "abc", "xyzw", "abc", "xyzw", 0},
        {"added at the start and removed at the end", "abcd", "Xabc", "d", "X", 0},
        {"equal keys that are not equal pieces", "abcd", "aBcd", "b", "B", 1},
        {"an empty frame after one", "abc", "", "abc", "", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<bool> before, after;
        const std::size_t alike = pairPieces(
            piecesOf(c.before), piecesOf(c.after),
            [&](std::size_t b, std::size_t a) { return c.before[b] == c.after[a]; }, before, after);
        EXPECT_EQ(unpaired(c.before, before), c.goneBefore);
        EXPECT_EQ(unpaired(c.after, after), c.cameAfter);
        EXPECT_EQ(alike, c.alikeAtStart);
    }
}

TEST(FrameDiff, PiecesThatChangeOrderAreNotBothPaired) {
    // Drawn in the other order, two overlapping pieces may look different: at least one of them must be
    // drawn again, and the rest stays paired.
    std::vector<bool> before, after;
    const std::string from = "abcXYde", to = "abcYXde";
    pairPieces(
        piecesOf(from), piecesOf(to), [&](std::size_t b, std::size_t a) { return from[b] == to[a]; }, before,
        after);
    EXPECT_EQ(unpaired(from, before).size(), 1u);
    EXPECT_EQ(unpaired(to, after).size(), 1u);
    EXPECT_EQ(unpaired(from, before), unpaired(to, after));
}

TEST(FrameDiff, DamageMergesOnlyWhereOneRectangleCostsLess) {
    const PixelRect within{0, 0, 400, 300};
    DamageList damage;
    damage.add({10, 10, 20, 20}, within);
    damage.add({15, 15, 20, 20}, within);    // overlaps most of the first: one rectangle
    damage.add({300, 200, 10, 10}, within);  // far away: a second
    damage.add({390, 295, 50, 50}, within);  // cut to the frame
    damage.add({-50, -50, 20, 20}, within);  // wholly outside: dropped
    ASSERT_EQ(damage.rects().size(), 3u);
    long long area = 0;
    for (const PixelRect& r : damage.rects()) {
        EXPECT_GE(r.x, 0);
        EXPECT_LE(r.x + r.width, 400);
        EXPECT_LE(r.y + r.height, 300);
        area += static_cast<long long>(r.width) * r.height;
    }
    EXPECT_EQ(area, 25 * 25 + 10 * 10 + 10 * 5);
    EXPECT_EQ(damage.area(), area);
}

}  // namespace
}  // namespace engine
