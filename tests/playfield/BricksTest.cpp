// Brick rows: row geometry, the arrangements, the random cell rule and its shares, moving down.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "playfield/Bricks.h"
#include "tests/playfield/PlayfieldTestSupport.h"

using engine::Size;
using engine::Vec2;
using Ranges = std::vector<std::pair<int, int>>;

namespace {

// Side of a brick. With the gap of 4 the step between neighbours is 52, so the centre of column i
// lies at x = 4 + 52 * i + 24, which is 28 for column 0 and 288 for column 5.
constexpr float kCell = 48.0f;
const engine::Color3B kRed(255, 0, 0);

// Tests either let create lay the random first row or skip it and lay chosen rows with newRow.
// Where the draws matter, a ScriptedRandom supplies the values and records the ranges asked for.
class BricksTest : public playfield_test::PlayfieldTest {
  protected:
    // With skipFill the object starts without bricks, so a test sees just the rows it adds itself.
    // A null result is handed back without being added to the scene.
    Bricks* makeBricks(int columns, bool skipFill) {
        Bricks* bricks = Bricks::create(Vec2(kCell, kCell), 10, 10, 2.0f, kRed, 100, columns,
                                        ARRANGEMENT_SQUARE, _layer, kCell, skipFill);
        if (bricks != nullptr) _scene->addChild(bricks);
        return bricks;
    }
    // Appends a row to the bricks already listed, with hp used both as current and as maximum
    // value.
    void newRow(Bricks* bricks, int hp, Bricks_Arrangement_Type arrangement) {
        bricks->bricksMake(Size(kCell, kCell), hp, hp, 2.0f, kRed, 100, arrangement, _layer, kCell);
    }
    /** S, C, B for square, circle, bonus ball; in list order. */
    static std::string typesOf(Bricks* bricks) {
        std::string out;
        // The type is used as an index into the literal, which works as long as square, circle and
        // bonus ball have the values 0, 1 and 2.
        for (Monster* brick : bricks->getBrickList()) out += "SCB"[brick->getBrickType()];
        return out;
    }
};

TEST_F(BricksTest, FirstRowIsRandomWithItsBottomThreeBrickHeightsAndAGapBelowTheTop) {
    // Bonus in cell 2; each other cell: first draw 0, then k = 0 (a square).
    playfield_test::ScriptedRandom random{2, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0};
    // The source must be in place before makeBricks, because create already draws the first row.
    engine::setRandomSource(&random);
    Bricks* bricks = makeBricks(6, false);
    ASSERT_NE(bricks, nullptr);
    EXPECT_EQ(random.remaining(), 0u) << "the arrangement handed in is ignored: the first row is random";
    // The bonus cell is drawn first, from 0 to 5. The five other cells then take two draws each
    // and the bonus cell takes none, which gives 1 + 5 * 2 = 11 draws.
    const Ranges expected = {{0, 5}, {0, 1}, {0, 3}, {0, 1}, {0, 3}, {0, 1},
                             {0, 3}, {0, 1}, {0, 3}, {0, 1}, {0, 3}};
    EXPECT_EQ(random.layoutRanges(), expected);

    EXPECT_EQ(typesOf(bricks), "SSBSSS");
    for (std::size_t i = 0; i < 6; ++i) {
        SCOPED_TRACE(i);
        Monster* brick = bricks->getBrickList()[i];
        EXPECT_EQ(brick->getParent(), bricks);
        // The y is the top edge 480 less three bricks (144) and a gap (4), plus half a brick (24)
        // to get from the bottom to the centre: 356.
        EXPECT_EQ(brick->getSprite()->getPosition(),
                  Vec2(4 + 52.0f * static_cast<float>(i) + 24, 480 - 144 - 4 + 24));
        // The bonus ball has 1 hp whatever value the row is given.
        EXPECT_EQ(brick->getHp(), i == 2 ? 1 : 10);
        EXPECT_EQ(brick->getHpMax(), i == 2 ? 1 : 10);
        // The effect hangs on the layer and not on the brick, so clearing the bricks' parent does
        // not remove it.
        EXPECT_EQ(brick->getParticle()->getParent(), _layer);
    }
}

TEST_F(BricksTest, SkipFillOrNoColumnsMakeNoRow) {
    playfield_test::ScriptedRandom random;
    engine::setRandomSource(&random);
    Bricks* skipped = makeBricks(6, true);
    ASSERT_NE(skipped, nullptr);
    EXPECT_EQ(skipped->getBrickList().size(), 0u);
    Bricks* empty = makeBricks(0, false);
    ASSERT_NE(empty, nullptr);
    EXPECT_EQ(empty->getBrickList().size(), 0u);
    newRow(empty, 11, ARRANGEMENT_RANDOM);
    EXPECT_EQ(empty->getBrickList().size(), 0u);
    EXPECT_TRUE(random.ranges.empty()) << "no bonus index is drawn without a row";
}

TEST_F(BricksTest, FixedArrangementsSplitTheRowAtHalfTheColumns) {
    struct Case {
        int columns;
        Bricks_Arrangement_Type arrangement;
        const char* types;
    };
    // The split uses integer division: 5 columns give 5 / 2 = 2 cells of the first type and 3 of
    // the second.
    const Case cases[] = {
        {6, ARRANGEMENT_SQUARE, "SSSSSS"},        {6, ARRANGEMENT_CIRCLE, "CCCCCC"},
        {6, ARRANGEMENT_SQUARE_CIRCLE, "SSSCCC"}, {6, ARRANGEMENT_CIRCLE_SQUARE, "CCCSSS"},
        {5, ARRANGEMENT_SQUARE_CIRCLE, "SSCCC"},  {5, ARRANGEMENT_CIRCLE_SQUARE, "CCSSS"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.columns) + " columns, arrangement " + std::to_string(c.arrangement));
        Bricks* bricks = makeBricks(c.columns, true);
        newRow(bricks, 11, c.arrangement);
        EXPECT_EQ(typesOf(bricks), c.types);
        for (Monster* brick : bricks->getBrickList()) EXPECT_EQ(brick->getHp(), 11);
    }
}

TEST_F(BricksTest, NewRowStartsOneStepHighAndMoveDownBringsEveryBrickOneStepLower) {
    Bricks* bricks = makeBricks(6, false);
    // The first row is random and may have empty cells, so its size is read here and not assumed
    // to be 6.
    const std::size_t firstRow = bricks->getBrickList().size();
    newRow(bricks, 11, ARRANGEMENT_SQUARE);
    ASSERT_EQ(bricks->getBrickList().size(), firstRow + 6);
    // A fixed row is filled from left to right, so the last entry is column 5. Its centre is at y
    // = 408, one step of 52 above the 356 of the first row.
    Monster* top = bricks->getBrickList().back();
    EXPECT_EQ(top->getSprite()->getPosition(), Vec2(4 + 5 * 52 + 24, 480 - 96 + 24));

    bricks->moveDown(0.4f);
    // The move lasts 0.4 seconds, which is 24 ticks. Checking after 23 and again after 24 pins the
    // duration as well as the end point.
    tick(23);
    EXPECT_GT(top->getSprite()->getPositionY(), 356.0f);
    tick(1);
    EXPECT_NEAR(top->getSprite()->getPositionY(), 356.0f, 1e-3) << "level with the first row's place";
    for (std::size_t i = 0; i < firstRow; ++i) {
        EXPECT_NEAR(bricks->getBrickList()[i]->getSprite()->getPositionY(), 304.0f, 1e-3);
    }
}

TEST_F(BricksTest, MoveDownStartedDuringAMoveGoesOneStepFromWhereTheBrickIs) {
    Bricks* bricks = makeBricks(6, false);
    // The row is random, but its bonus ball guarantees at least one brick to follow.
    ASSERT_FALSE(bricks->getBrickList().empty());
    engine::Sprite* sprite = bricks->getBrickList()[0]->getSprite();
    bricks->moveDown(0.4f);
    tick(12);
    ASSERT_NEAR(sprite->getPositionY(), 356.0f - 26.0f, 1e-3);
    bricks->moveDown(0.4f);
    tick(24);
    // Half of the first move has brought the brick to 330, and the second call takes it 52
    // further, to 278. The unfinished rest of the first move is dropped; two full steps would have
    // ended at 252.
    EXPECT_NEAR(sprite->getPositionY(), 356.0f - 26.0f - 52.0f, 1e-3);
    EXPECT_EQ(sprite->getNumberOfRunningActions(), 0u);
}

TEST_F(BricksTest, RandomBrickBranches) {
    // EMPTY stands for a null result from randomBrick, the other values for the type of the brick
    // returned.
    enum Result { EMPTY, SQUARE, CIRCLE, BONUS };
    struct Case {
        const char* name;
        int hp;
        Bricks_Arrangement_Type arrangement;
        int index;
        int bonusIndex;
        // The script holds the values handed out in order, and ranges the bounds that must be
        // asked for in the same order.
        std::vector<int> script;
        Ranges ranges;
        Result result;
    };
    // A first draw of 0 takes k from 0..3. A first draw of 1 draws s, whose upper bound falls as
    // hp grows, and then takes k from 0 to 2 + s, capped at 5. In both branches k 0 or 1 is a
    // square, 2 a circle and more is empty. For hp 40 with script 1, 0, 2: s = 0 from 0..5, then k
    // = 2 from 0..2, a circle.
    const std::vector<Case> cases = {
        {"bonus cell draws nothing", 50, ARRANGEMENT_RANDOM, 3, 3, {}, {}, BONUS},
        {"first draw 0, k 0", 10, ARRANGEMENT_RANDOM, 2, 0, {0, 0}, {{0, 1}, {0, 3}}, SQUARE},
        {"first draw 0, k 1", 10, ARRANGEMENT_RANDOM, 2, 0, {0, 1}, {{0, 1}, {0, 3}}, SQUARE},
        {"first draw 0, k 2", 10, ARRANGEMENT_RANDOM, 2, 0, {0, 2}, {{0, 1}, {0, 3}}, CIRCLE},
        {"first draw 0, k 3", 10, ARRANGEMENT_RANDOM, 2, 0, {0, 3}, {{0, 1}, {0, 3}}, EMPTY},
        {"circle in column 0 is a square", 10, ARRANGEMENT_RANDOM, 0, 3, {0, 2}, {{0, 1}, {0, 3}}, SQUARE},
        {"circle in column 5 is a square", 10, ARRANGEMENT_RANDOM, 5, 3, {0, 2}, {{0, 1}, {0, 3}}, SQUARE},
        {"hp 40: s from 0..5", 40, ARRANGEMENT_RANDOM, 2, 0, {1, 0, 2}, {{0, 1}, {0, 5}, {0, 2}}, CIRCLE},
        {"hp 41: s from 0..4", 41, ARRANGEMENT_RANDOM, 2, 0, {1, 0, 2}, {{0, 1}, {0, 4}, {0, 2}}, CIRCLE},
        {"hp 80: s from 0..4", 80, ARRANGEMENT_RANDOM, 2, 0, {1, 0, 0}, {{0, 1}, {0, 4}, {0, 2}}, SQUARE},
        {"hp 81: s from 0..3", 81, ARRANGEMENT_RANDOM, 2, 0, {1, 0, 0}, {{0, 1}, {0, 3}, {0, 2}}, SQUARE},
        {"hp 120: s from 0..3", 120, ARRANGEMENT_RANDOM, 2, 0, {1, 0, 1}, {{0, 1}, {0, 3}, {0, 2}}, SQUARE},
        {"hp 121: s from 0..2", 121, ARRANGEMENT_RANDOM, 2, 0, {1, 0, 1}, {{0, 1}, {0, 2}, {0, 2}}, SQUARE},
        {"s 1: k from 0..3", 10, ARRANGEMENT_RANDOM, 2, 0, {1, 1, 3}, {{0, 1}, {0, 5}, {0, 3}}, EMPTY},
        {"s 2: k from 0..4", 10, ARRANGEMENT_RANDOM, 2, 0, {1, 2, 4}, {{0, 1}, {0, 5}, {0, 4}}, EMPTY},
        {"s 3: k from 0..5", 10, ARRANGEMENT_RANDOM, 2, 0, {1, 3, 5}, {{0, 1}, {0, 5}, {0, 5}}, EMPTY},
        {"s 5: k from 0..5", 10, ARRANGEMENT_RANDOM, 2, 0, {1, 5, 2}, {{0, 1}, {0, 5}, {0, 5}}, CIRCLE},
        {"values above 5 act as random",
         10,
         static_cast<Bricks_Arrangement_Type>(9),
         2,
         0,
         {0, 2},
         {{0, 1}, {0, 3}},
         CIRCLE},
        {"random squares: k 0", 200, ARRANGEMENT_RANDOM_SQUARE, 2, 0, {0}, {{0, 1}}, SQUARE},
        {"random squares: k 1", 200, ARRANGEMENT_RANDOM_SQUARE, 2, 0, {1}, {{0, 1}}, SQUARE},
    };
    Bricks* bricks = makeBricks(6, true);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        playfield_test::ScriptedRandom random;
        for (int v : c.script) random.push(v);
        engine::setRandomSource(&random);
        const float x = 4 + 52.0f * static_cast<float>(c.index);
        // The x is the left edge of the cell and 384 the bottom of the row, so the brick's centre
        // must come out 24 further along both axes.
        Monster* brick = bricks->randomBrick(x, Size(kCell, kCell), Vec2(4, 384), c.hp, c.hp, 2.0f, kRed, 100,
                                             c.arrangement, c.index, c.bonusIndex, _layer);
        // The source is a local of this loop pass, so it is detached before it goes out of scope.
        engine::setRandomSource(nullptr);
        // The ranges show which branch was taken even where two branches give the same brick; the
        // check for remaining values shows that no scripted draw was left over.
        EXPECT_EQ(random.layoutRanges(), c.ranges);
        EXPECT_EQ(random.remaining(), 0u);
        if (c.result == EMPTY) {
            EXPECT_EQ(brick, nullptr);
            continue;
        }
        ASSERT_NE(brick, nullptr);
        EXPECT_EQ(brick->getSprite()->getPosition(), Vec2(x + 24, 384 + 24));
        EXPECT_EQ(brick->getBrickType(), c.result == SQUARE   ? BRICK_TYPE_SQUARE
                                         : c.result == CIRCLE ? BRICK_TYPE_CIRCLE
                                                              : BRICK_TYPE_BONUS_BALL);
        EXPECT_EQ(brick->getHp(), c.result == BONUS ? 1 : c.hp);
        EXPECT_EQ(brick->getHpMax(), c.result == BONUS ? 1 : c.hp);
        // The bonus ball stays white although red is passed in.
        EXPECT_EQ(brick->getSprite()->getColor(), c.result == BONUS ? engine::Color3B::WHITE : kRed);
    }
}

TEST_F(BricksTest, RandomRowsHoldOneBonusBallAndTheDocumentedShares) {
    struct Case {
        int hp;
        double square, circle, empty;
    };
    // Shares follow from averaging the two branches of the cell rule. For hp 150 a first draw of 0
    // gives squares 2/4; otherwise s is 0, 1 or 2, giving the mean of 2/3, 2/4 and 2/5, which is
    // 47/90. The mean of both branches is 23/45. Circles have one value of k where squares have
    // two, hence 23/90, and 7/30 stays empty.
    const Case cases[] = {
        {10, 167.0 / 360, 167.0 / 720, 73.0 / 240},
        {150, 23.0 / 45, 23.0 / 90, 7.0 / 30},
    };
    // About 6667 inner and 3333 outer cells are counted per case, so the standard error stays
    // below 0.01 and well within the tolerances used below.
    constexpr int kRows = 2000;
    // A fixed seed makes the counts repeat from run to run.
    engine::seedRandom(20240611);
    Bricks* bricks = makeBricks(6, true);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.hp);
        // Per cell kind: [inner, outer] counts of cells, squares, circles (bonus cells not counted).
        int cells[2] = {}, squares[2] = {}, circles[2] = {};
        for (int row = 0; row < kRows; ++row) {
            newRow(bricks, c.hp, ARRANGEMENT_RANDOM);
            // Empty cells have no entry in the list, so a column that stays at -1 is one without a
            // brick.
            int type[6] = {-1, -1, -1, -1, -1, -1};
            int bonusCount = 0;
            for (Monster* brick : bricks->getBrickList()) {
                const float x = brick->getSprite()->getPositionX();
                // Turns the centre back into its column: x = 184 gives (184 - 28) / 52 = 3.
                // Rounding keeps a float just under a whole number from falling into the column
                // before.
                const int col = static_cast<int>(std::lround((x - 28.0f) / 52.0f));
                // Guards the write into type below against an index outside the array.
                ASSERT_TRUE(col >= 0 && col < 6);
                type[col] = brick->getBrickType();
                bonusCount += brick->getBrickType() == BRICK_TYPE_BONUS_BALL ? 1 : 0;
            }
            ASSERT_EQ(bonusCount, 1) << "row " << row;
            for (int col = 0; col < 6; ++col) {
                // The bonus cell does not go through the cell rule, so counting it would lower
                // every share.
                if (type[col] == BRICK_TYPE_BONUS_BALL) continue;
                const int kind = (col == 0 || col == 5) ? 1 : 0;
                ++cells[kind];
                squares[kind] += type[col] == BRICK_TYPE_SQUARE ? 1 : 0;
                circles[kind] += type[col] == BRICK_TYPE_CIRCLE ? 1 : 0;
            }
            // The list, the child nodes and the effects on the layer are held separately and must
            // each be cleared. A row left in the list would be counted again with the next one.
            bricks->getBrickList().clear();
            bricks->removeAllChildren();
            _layer->removeAllChildren();
            tick();  // frees the row and lets the scheduler forget its effects
        }
        // A double, so that the divisions below are not cut down to whole numbers.
        const double n = cells[0];
        EXPECT_NEAR(squares[0] / n, c.square, 0.02);
        EXPECT_NEAR(circles[0] / n, c.circle, 0.02);
        EXPECT_NEAR((cells[0] - squares[0] - circles[0]) / n, c.empty, 0.02);
        // In the outer columns the circle share goes to squares.
        EXPECT_EQ(circles[1], 0);
        EXPECT_NEAR(squares[1] / static_cast<double>(cells[1]), c.square + c.circle, 0.03);
    }
}

}  // namespace
