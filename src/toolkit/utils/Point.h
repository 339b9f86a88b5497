#pragma once

#include "platform/base/Geometry.h"

#include <cstdint>
#include <string>

enum class DirectionType : uint8_t { Left = 0, Up = 1, Right = 2, Down = 3 };

// A cell on an integer grid. Arithmetic wraps around in 32 bits; a zero divisor gives 0 for that coordinate.
struct Point {
    int32_t x = 0;
    int32_t y = 0;

    Point() = default;
    Point(int32_t pX, int32_t pY);

    static Point One();
    static Point Up();
    static Point Right();
    static Point Left();
    static Point Down();
    // The unit step of a direction; (0, 0) for a value outside the four.
    static Point GetDirectionPointFromType(DirectionType direction);

    // "x:3,y:-2".
    std::string ToString() const;
    bool Equals(const Point& other) const;
    int32_t GetHashCode() const;
    Vec3 ToVector3() const;
    Vec2 ToVector2() const;

    static Point Add(const Point& a, const Point& b);
    static Point Subtract(const Point& a, const Point& b);
    static Point Multiply(const Point& a, const Point& b);
    static Point Divide(const Point& a, const Point& b);
    static Point MultiplyBy(const Point& a, int32_t i);
    static Point DivideBy(const Point& a, int32_t i);
    // Scaled in single precision, then rounded down (toward minus infinity).
    static Point ScaleBy(const Point& a, float f);
    static Point ShrinkBy(const Point& a, float f);
};

bool operator==(const Point& a, const Point& b);
Point operator+(const Point& a, const Point& b);
Point operator-(const Point& a, const Point& b);
Point operator*(const Point& a, const Point& b);
Point operator/(const Point& a, const Point& b);
Point operator*(const Point& a, int32_t i);
Point operator/(const Point& a, int32_t i);
Point operator*(const Point& a, float f);
Point operator/(const Point& a, float f);

// A segment between two points in space.
struct Line {
    Vec3 Point1{};
    Vec3 Point2{};

    float Length() const;
};

// Four-way directions: the clockwise successor and the horizontal-plane vectors (Up is +z).
class DirectionTypeUtils {
public:
    static DirectionType LoopNextDirection(DirectionType direction);
    static Vec3 GetWorldDirection(DirectionType direction);
    static Vec3 GetPerpendicularDirection(DirectionType direction);
};

// Half-open range tests; the float form takes a value approximately at the minimum as inside.
class MathUtils {
public:
    static bool InBetween(float value, float min, float max);
    static bool InBetween(int32_t value, int32_t min, int32_t max);
};
