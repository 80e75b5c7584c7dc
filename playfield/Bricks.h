// The live bricks, built row by row with a random layout whose density rises with the row's hit points.
#pragma once

#include "engine/base/Color.h"
#include "engine/base/Geometry.h"
#include "engine/base/RefList.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"
#include "playfield/Monster.h"

/** Pattern of a row made by `bricksMake`. */
enum Bricks_Arrangement_Type : int {
    /** A square in every cell. */
    ARRANGEMENT_SQUARE = 0,
    /** A circle in every cell. */
    ARRANGEMENT_CIRCLE = 1,
    /** Squares in the left half (integer half of the columns), circles in the others. */
    ARRANGEMENT_SQUARE_CIRCLE = 2,
    /** Circles in the left half, squares in the others. */
    ARRANGEMENT_CIRCLE_SQUARE = 3,
    /** One bonus-ball brick, squares elsewhere. */
    ARRANGEMENT_RANDOM_SQUARE = 4,
    /** One bonus-ball brick, each other cell square, circle or empty at random; larger values alike. */
    ARRANGEMENT_RANDOM = 5,
};

/** The brick rows; sits at the scene origin, so brick positions are scene coordinates. */
class Bricks : public engine::Node {
  public:
    /** Sets up the rows and, unless `skipFill`, makes the first random row. The float and the arrangement
        are unused; `topMargin` is T (new rows start 2T below the top of the visible area). Null on failure.
     */
    static Bricks* create(const engine::Vec2& cellSize, int hp, int hpMax, float unused,
                          const engine::Color3B& color, int particleCount, int columnCount,
                          Bricks_Arrangement_Type arrangement, engine::Layer* particleParent, float topMargin,
                          bool skipFill);
    bool init(const engine::Vec2& cellSize, int hp, int hpMax, float unused, const engine::Color3B& color,
              int particleCount, int columnCount, Bricks_Arrangement_Type arrangement,
              engine::Layer* particleParent, float topMargin, bool skipFill);
    ~Bricks() override;

    /** Adds one row one row step above the first-row height, laid out by `arrangement`. */
    void bricksMake(const engine::Size& cellSize, int hp, int hpMax, float unused1,
                    const engine::Color3B& color, int particleCount, Bricks_Arrangement_Type arrangement,
                    engine::Layer* particleParent, float unused2);
    /** The brick of cell `index` of a random row with its left edge at `x` (null for an empty cell);
        the cell `bonusIndex` holds the bonus-ball brick. */
    Monster* randomBrick(float x, const engine::Size& cellSize, const engine::Vec2& rowOrigin, int hp,
                         int hpMax, float unused, const engine::Color3B& color, int particleCount,
                         Bricks_Arrangement_Type arrangement, int index, int bonusIndex,
                         engine::Layer* particleParent);
    /** Moves every brick down one row step over `duration` seconds, from wherever it is. */
    void moveDown(float duration);
    /** How far moveDown takes a brick (negative: down). */
    float getRowStep() const { return -(_cellSize.y + _cellGap); }

    /** Brings the hit-point labels of the bricks hit since the last call up to date. */
    void refreshLabels();

    /** The live bricks in creation order; the collision pass and the saved game edit it directly. */
    engine::RefList<Monster>& getBrickList() { return _brickList; }

  private:
    /** Makes row content for cells 0 … columns − 1 with the row bottom at `rowBottom`. */
    void makeRow(const engine::Size& cellSize, float rowBottom, int hp, int hpMax, float unused,
                 const engine::Color3B& color, int particleCount, Bricks_Arrangement_Type arrangement,
                 bool alwaysRandom, engine::Layer* particleParent);

    engine::RefList<Monster> _brickList;
    int _columnCount = 0;
    float _cellGap = 4.0f;
    engine::Vec2 _rowOrigin;
    engine::Vec2 _cellSize;
    float _topMargin = 0.0f;
};
