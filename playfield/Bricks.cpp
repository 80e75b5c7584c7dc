// The live bricks, built row by row with a random layout whose density rises with the row's hit points.
#include "playfield/Bricks.h"

#include "engine/actions/Action.h"
#include "engine/base/Random.h"
#include "engine/runtime/Director.h"

using engine::Size;
using engine::Vec2;

namespace {

// Space left of the first column and between neighbouring columns; `init` also counts it into the
// height of a row step.
constexpr float kCellGap = 4.0f;
constexpr float kBonusUnusedFloat = 8.0f;

}  // namespace

Bricks* Bricks::create(const Vec2& cellSize, int hp, int hpMax, float unused, const engine::Color3B& color,
                       int particleCount, int columnCount, Bricks_Arrangement_Type arrangement,
                       engine::Layer* particleParent, float topMargin, bool skipFill) {
    return engine::createAutoreleased<Bricks>(cellSize, hp, hpMax, unused, color, particleCount, columnCount,
                                              arrangement, particleParent, topMargin, skipFill);
}

bool Bricks::init(const Vec2& cellSize, int hp, int hpMax, float unused, const engine::Color3B& color,
                  int particleCount, int columnCount, Bricks_Arrangement_Type, engine::Layer* particleParent,
                  float topMargin, bool skipFill) {
    if (!Node::init()) return false;
    const Size visible = engine::Director::getInstance().getVisibleSize();
    const Vec2 origin = engine::Director::getInstance().getVisibleOrigin();
    _brickList.clear();
    // The column count and the gap must be set before the first row is made, since `makeRow` reads
    // both.
    _columnCount = columnCount;
    _cellGap = kCellGap;
    _cellSize = cellSize;
    _topMargin = topMargin;
    // Bottom left corner of the first row. With origin y 0, height 480, top margin 20, cell height
    // 30 and gap 4, y is 480 − 40 − 34 = 406.
    _rowOrigin =
        Vec2(origin.x + _cellGap, origin.y + visible.height - 2.0f * _topMargin - (_cellSize.y + _cellGap));
    // Skipping the fill leaves the list empty, but the layout values above are set, so
    // `bricksMake` can add rows later.
    if (!skipFill) {
        // The first row is always random, whatever arrangement was asked for.
        makeRow(Size(_cellSize.x, _cellSize.y), _rowOrigin.y, hp, hpMax, unused, color, particleCount,
                ARRANGEMENT_RANDOM, true, particleParent);
    }
    return true;
}

Bricks::~Bricks() = default;

void Bricks::bricksMake(const Size& cellSize, int hp, int hpMax, float unused1, const engine::Color3B& color,
                        int particleCount, Bricks_Arrangement_Type arrangement, engine::Layer* particleParent,
                        float) {
    const Size visible = engine::Director::getInstance().getVisibleSize();
    const Vec2 origin = engine::Director::getInstance().getVisibleOrigin();
    // One row step above the first row; moveDown brings it level with it.
    const float rowBottom = origin.y + visible.height - 2.0f * _topMargin;
    // With the numbers of the example in `init` this row's bottom is at 440, 34 above the first
    // row's 406. Unlike there, the arrangement asked for is respected.
    makeRow(cellSize, rowBottom, hp, hpMax, unused1, color, particleCount, arrangement, false,
            particleParent);
}

void Bricks::makeRow(const Size& cellSize, float rowBottom, int hp, int hpMax, float unused,
                     const engine::Color3B& color, int particleCount, Bricks_Arrangement_Type arrangement,
                     bool alwaysRandom, engine::Layer* particleParent) {
    // Without a column there is no cell to hold the bonus ball (and no range to draw it from).
    if (_columnCount < 1) return;
    // Drawn for every row but used only by `randomBrick`, so rows of a fixed arrangement get no
    // bonus ball.
    const int bonusIndex = engine::randomInt(0, _columnCount - 1);
    const Vec2 origin = engine::Director::getInstance().getVisibleOrigin();
    const float w = cellSize.width;
    const float h = cellSize.height;
    const Vec2 rowOrigin(origin.x + _cellGap, rowBottom);
    for (int i = 0; i < _columnCount; ++i) {
        // Left edge of the cell: with origin x 0, width 36 and gap 4 the cells start at 4, 44, 84
        // and so on.
        const float x = origin.x + _cellGap + (w + _cellGap) * static_cast<float>(i);
        Monster* brick = nullptr;
        // Relies on the order of the enum: values from `ARRANGEMENT_RANDOM_SQUARE` upwards are
        // laid out at random, lower ones are fixed. A new arrangement must be placed on the right
        // side of that value.
        if (alwaysRandom || arrangement >= ARRANGEMENT_RANDOM_SQUARE) {
            brick =
                randomBrick(x, cellSize, rowOrigin, hp, hpMax, unused, color, particleCount,
                            alwaysRandom ? ARRANGEMENT_RANDOM : arrangement, i, bonusIndex, particleParent);
        } else {
            bool circle = arrangement == ARRANGEMENT_CIRCLE;
            // Integer division gives the odd column to the second half: of 7 columns, 0 to 2 are
            // squares and 3 to 6 circles. The opposite arrangement has circles in 0 to 2.
            if (arrangement == ARRANGEMENT_SQUARE_CIRCLE) circle = i >= _columnCount / 2;
            if (arrangement == ARRANGEMENT_CIRCLE_SQUARE) circle = i < _columnCount / 2;
            // A brick is placed by its centre, hence the half sizes. Circles take half the cell
            // height as radius, squares 0.
            brick = Monster::create(Vec2(x + w / 2.0f, rowBottom + h / 2.0f), cellSize, unused, hp, hpMax,
                                    color, particleCount, circle ? BRICK_TYPE_CIRCLE : BRICK_TYPE_SQUARE,
                                    circle ? h / 2.0f : 0.0f, particleParent);
        }
        // Null stands for a cell left empty as well as for a brick that could not be made; neither
        // is listed.
        if (brick == nullptr) continue;
        _brickList.pushBack(brick);
        addChild(brick);
    }
}

// Chooses the content of one cell through `k`: 0 and 1 give a square, 2 a circle, 3 and above
// nothing. Widening the range `k` is drawn from therefore empties more cells.
Monster* Bricks::randomBrick(float x, const Size& cellSize, const Vec2& rowOrigin, int hp, int hpMax,
                             float unused, const engine::Color3B& color, int particleCount,
                             Bricks_Arrangement_Type arrangement, int index, int bonusIndex,
                             engine::Layer* particleParent) {
    const float w = cellSize.width;
    const float h = cellSize.height;
    const Vec2 centre(x + w / 2.0f, rowOrigin.y + h / 2.0f);
    // Decided before any draw, so the bonus cell of a random row is never left empty by chance. It
    // has 1 hit point whatever the row's `hp`.
    if (index == bonusIndex) {
        return Monster::create(centre, cellSize, unused, 1, 1, engine::Color3B::WHITE, particleCount,
                               BRICK_TYPE_BONUS_BALL, kBonusUnusedFloat, particleParent);
    }

    int k = 0;
    if (arrangement == ARRANGEMENT_RANDOM_SQUARE) {
        // Only 0 or 1, so this arrangement fills every cell beside the bonus ball with a square.
        k = engine::randomInt(0, 1);
    } else {
        // Higher rows of hit points leave fewer cells empty.
        int limit = 2;
        // The limit is the highest value of `s` below, and larger values of `s` draw `k` from
        // wider ranges. Counting both ends of each range, about 70% of the cells are filled up to
        // 40 hit points and about 77% above 120.
        if (hp <= 40) {
            limit = 5;
        } else if (hp <= 80) {
            limit = 4;
        } else if (hp <= 120) {
            limit = 3;
        }
        // Half of the cells skip the limit and are filled three times in four, which softens the
        // effect of the hit points.
        if (engine::randomInt(0, 1) == 0) {
            k = engine::randomInt(0, 3);
        } else {
            const int s = engine::randomInt(0, limit);
            if (s == 0) {
                k = engine::randomInt(0, 2);
            } else if (s == 1) {
                k = engine::randomInt(0, 3);
            } else if (s == 2) {
                k = engine::randomInt(0, 4);
            } else {
                // Reached only when the limit is 3 or more, that is up to 120 hit points; half of
                // these cells stay empty.
                k = engine::randomInt(0, 5);
            }
        }
    }

    if (k >= 3) return nullptr;
    // Circles in the outer columns would leave gaps at the walls; they become squares.
    const bool outer = index == 0 || index == _columnCount - 1;
    // In a row of one or two columns every cell is an outer one, so no circle appears there.
    if (k == 2 && !outer) {
        return Monster::create(centre, cellSize, unused, hp, hpMax, color, particleCount, BRICK_TYPE_CIRCLE,
                               h / 2.0f, particleParent);
    }
    return Monster::create(centre, cellSize, unused, hp, hpMax, color, particleCount, BRICK_TYPE_SQUARE, 0.0f,
                           particleParent);
}

void Bricks::refreshLabels() {
    for (Monster* brick : _brickList) {
        if (brick) brick->refreshLabel();
    }
}

// Moves the sprites, not the brick nodes; `BrickLookup` reads the same sprite positions, so a
// rebuild during the move indexes the bricks where they are at that moment.
void Bricks::moveDown(float duration) {
    const Vec2 step(0.0f, getRowStep());
    for (std::size_t i = 0; i < _brickList.size(); ++i) {
        Monster* brick = _brickList[i];
        if (brick == nullptr || brick->getSprite() == nullptr) continue;
        // A move still running is dropped, so every brick goes one step from where it is now.
        brick->getSprite()->stopAllActions();
        // Each sprite gets its own action, which spreads the step over `duration` instead of
        // applying it at once.
        brick->getSprite()->runAction(engine::MoveBy::create(duration, step));
    }
}
