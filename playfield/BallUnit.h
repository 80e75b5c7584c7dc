// One ball: its sprite, direction, speed, state machine and bounces inside a rectangular boundary.
#pragma once

#include "engine/base/Color.h"
#include "engine/base/Geometry.h"
#include "engine/base/Ref.h"
#include "engine/scene/Node.h"
#include "engine/scene/ParticleSystem.h"
#include "engine/scene/Sprite.h"

/** What a ball does on each step. */
enum Ball_State : int {
    /** Not moving; a pending landing starts the slide to the launch point. */
    BALL_STATE_IDLE = 0,
    /** Flying and bouncing. */
    BALL_STATE_MOVE = 1,
    /** Falling straight down 2.0 points per step, without any test. */
    BALL_STATE_SINK = 2,
};

/** The reflection `controlAngleWithType` applies. */
enum Return_Angle_Type : int {
    /** No reflection at all. */
    RETURN_ANGLE_NONE = 0,
    /** Horizontal component reversed: π − a. */
    RETURN_ANGLE_SIDE = 1,
    /** Vertical component reversed: 2π − a. */
    RETURN_ANGLE_TOP_BOTTOM = 2,
    /** The angle the caller computed for a corner. */
    RETURN_ANGLE_CORNER = 3,
    /** The angle the caller computed for a round obstacle. */
    RETURN_ANGLE_CIRCLE = 4,
};

/**
 * A ball. Directions are radians in [0, 2π); one step moves by speed · (−cos a, +sin a), so 0 is left,
 * π/2 up, π right and 3π/2 down. Every position and test uses the sprite, never this node.
 */
class BallUnit : public engine::Node {
  public:
    /** A ball whose sprite sits at `position`; the int, the colour and the flag are unused. Null on failure.
     */
    static BallUnit* create(const engine::Vec2& position, int count, const engine::Color4B& color,
                            float speed, bool flag, float groundY);
    bool init(const engine::Vec2& position, int count, const engine::Color4B& color, float speed, bool flag,
              float groundY);
    ~BallUnit() override;

    /** The ball picture; positions and collision tests refer to it. */
    engine::Sprite* getSprite() const { return _sprite.get(); }
    float getAngle() const { return _angle; }
    void setAngle(float angle) { _angle = angle; }
    Ball_State getBallState() const { return _ballState; }
    void setBallState(Ball_State state) { _ballState = state; }
    /** A game ball moves only while fired. */
    void setIsBallFire(bool fire) { _isBallFire = fire; }
    bool getIsContactGround() const { return _isContactGround; }
    void setIsContactGround(bool contact) { _isContactGround = contact; }
    /** True once the ball has finished and left the scene graph; its owner then drops it. */
    bool getIsRemoveSelf() const { return _isRemoveSelf; }
    /** Set when the ball bounces flat between the walls for too long; the bumper pass clears it. */
    bool getIsHorizontalState() const { return _isHorizontalState; }
    void setIsHorizontalState(bool horizontal) { _isHorizontalState = horizontal; }
    Return_Angle_Type getReturn_Angle_Type() const { return _returnAngleType; }
    void setReturn_Angle_Type(Return_Angle_Type type) { _returnAngleType = type; }
    /** Where an extra ball is to start (after this ball hit a bonus brick). */
    const engine::Vec2& getPointMakeBall() const { return _pointMakeBall; }
    void setPointMakeBall(const engine::Vec2& point) { _pointMakeBall = point; }
    float getAngleMakeBall() const { return _angleMakeBall; }
    void setAngleMakeBall(float angle) { _angleMakeBall = angle; }
    /** x of the left wall and y of the ground line. */
    void setBallBoundaryOriginPos(const engine::Vec2& origin) { _ballBoundaryOriginPos = origin; }
    /** Absolute coordinates: width = x of the right wall, height = y of the ceiling. */
    void setBallBoundarySize(const engine::Size& size) { _ballBoundarySize = size; }

    /** One step of a game ball; once landed it slides to `target`.x. The flag is unused. */
    void moveBall(bool flag, const engine::Vec2& target);
    /** One step of the title-menu ball: bounces off all four sides, never lands. */
    void moveBallMenuBall();
    /** Applies the reflection `type` (`angle` for corners and circles). With `checkAgain` and an
        `obstacle`, a reflected step that would still overlap the obstacle turns the ball straight back.
        The int is unused. */
    void controlAngleWithType(Return_Angle_Type type, float angle, engine::Node* obstacle, bool checkAgain,
                              int unused);
    /** Slides along the ground to `target`.x in 0.2 s, then ends the ball. */
    void moveFistObjectPos(const engine::Vec2& target);
    /** Ends the ball: idle, marked for removal, detached from its parent. */
    void moveEndState();
    /** Bursts the ball at `where`, hides it off screen and ends it 1.2 s later. The ball stops at once
        (idle, no slide), so it takes no further part in flight, landing or collisions; a second burst
        before the end does nothing. */
    void onParticleExp(const engine::Vec2& where);
    /** The end of the burst: stops the effect and ends the ball. */
    void offParticleExp();
    /** Direction (in the ball convention) leading from `from` towards `to`. */
    float getAnglePoint1(const engine::Vec2& to, const engine::Vec2& from) const;
    /** Aims the ball at `target`. */
    void fireBall(const engine::Vec2& target);
    /** Distance between two points. */
    float getHypoWithVec2(const engine::Vec2& p, const engine::Vec2& q) const;

  private:
    void applyFlatBounceRule();

    // Held as well as parented: a finished ball has detached its children, yet the scene still reads
    // its sprite until it drops the ball from the volley.
    engine::RefPtr<engine::Sprite> _sprite;
    float _angle = 0.0f;
    float _speed = 0.0f;
    Ball_State _ballState = BALL_STATE_IDLE;
    bool _menuSideLatch = false;
    bool _menuVerticalLatch = false;
    engine::Vec2 _ballBoundaryOriginPos;
    engine::Size _ballBoundarySize;
    bool _isLandPending = false;
    bool _isBallFire = false;
    bool _isContactGround = false;
    bool _isRemoveSelf = false;
    bool _isBursting = false;
    float _lastWallHitY = 0.0f;
    int _wallRepeatCount = 0;
    bool _isHorizontalState = false;
    int _wallRepeatTolerance = 8;
    Return_Angle_Type _returnAngleType = RETURN_ANGLE_NONE;
    engine::RefPtr<engine::ParticleSystem> _particle;
    engine::Vec2 _pointMakeBall;
    float _angleMakeBall = 0.0f;
};
