// The balls of the running volley: makes them, steps them, and keeps this and the next launch point.
#pragma once

#include "engine/base/Color.h"
#include "engine/base/Geometry.h"
#include "engine/base/RefList.h"
#include "engine/scene/Node.h"
#include "playfield/BallUnit.h"

/** Container of the volley's balls; it sits at the scene origin, so ball positions are scene coordinates. */
class Balls : public engine::Node {
  public:
    /** An empty volley whose launch points start at the horizontal centre on the ground line. Only
        `groundY` matters; the other arguments are unused. Null on failure. */
    static Balls* create(const engine::Vec2& position, int count, float speed, bool flag,
                         const engine::Color4B& color, int unused, float groundY);
    bool init(const engine::Vec2& position, int count, float speed, bool flag, const engine::Color4B& color,
              int unused, float groundY);
    ~Balls() override;

    /** Makes one ball at `position`, already fired at `angle`, and lists it. */
    void ballsMake(const engine::Vec2& position, int count, float speed, float angle, bool flag,
                   const engine::Color4B& color, float groundY);
    /** Same as ballsMake. */
    void delayBallMake(const engine::Vec2& position, int count, float speed, float angle, bool flag,
                       const engine::Color4B& color, float groundY);
    /** Makes `count` balls together from one point in one direction. */
    void fireBall(const engine::Vec2& position, int number, float speed, float angle, bool flag,
                  const engine::Color4B& color, int count, float groundY);
    /** One step of every listed ball; landed balls slide to the first landing place once it is known. */
    void moveBalls(bool flag);

    bool getIsFirstContactGround() const { return _isFirstContactGround; }
    void setIsFirstContactGround(bool contact) { _isFirstContactGround = contact; }
    /** Launch point of the running volley. */
    const engine::Vec2& getFirstContactPos() const { return _firstContactPos; }
    void setFirstContactPos(const engine::Vec2& pos) { _firstContactPos = pos; }
    /** Where the first ball of the running volley landed: the next launch point. */
    const engine::Vec2& getTempSavePos() const { return _tempSavePos; }
    void setTempSavePos(const engine::Vec2& pos) { _tempSavePos = pos; }
    /** The listed balls in creation order; the scene's passes walk and trim it directly. */
    engine::RefList<BallUnit>& getBallList() { return _ballList; }

  private:
    engine::RefList<BallUnit> _ballList;
    bool _isFirstContactGround = false;
    engine::Vec2 _firstContactPos;
    engine::Vec2 _tempSavePos;
};
