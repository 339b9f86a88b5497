/*
 * Does integer grid arithmetic that is defined for every input: the operators forward to named
 * functions, which wrap on overflow, return 0 for division by zero and saturate when a float
 * result does not fit. Beside it stand helpers that turn directions into vectors and test ranges.
 */
#include "toolkit/utils/Point.h"

#include <cmath>
#include <glm/geometric.hpp>
#include <limits>

namespace {

// Goes through unsigned because signed overflow is undefined: INT32_MAX + 1 becomes INT32_MIN.
int32_t WrapAdd(int32_t a, int32_t b) {
    return static_cast<int32_t>(static_cast<uint32_t>(a) + static_cast<uint32_t>(b));
}
int32_t WrapSub(int32_t a, int32_t b) {
    return static_cast<int32_t>(static_cast<uint32_t>(a) - static_cast<uint32_t>(b));
}
int32_t WrapMul(int32_t a, int32_t b) {
    return static_cast<int32_t>(static_cast<uint32_t>(a) * static_cast<uint32_t>(b));
}
int32_t SafeDiv(int32_t a, int32_t b) {
    if (b == 0)
        return 0;
    // INT32_MIN / -1 does not fit in 32 bits, so the negation wraps instead and gives INT32_MIN.
    if (b == -1)
        return WrapSub(0, a);
    return a / b;
}

// Rounded down; what lies outside 32 bits saturates and NaN gives 0.
int32_t Floor(float value) {
    if (value != value)
        return 0;
    // Widened to double, which holds both 32-bit limits exactly, whereas float cannot hold
    // 2147483647. Converting an out-of-range value to an integer would be undefined.
    const double floored = std::floor(static_cast<double>(value));
    if (floored >= 2147483647.0)
        return INT32_MAX;
    if (floored <= -2147483648.0)
        return INT32_MIN;
    return static_cast<int32_t>(floored);
}

// The engine's approximate float equality: a difference below a millionth of the larger magnitude.
bool Approximately(float a, float b) {
    const float scale = std::max(std::fabs(a), std::fabs(b));
    // The tiny lower bound makes 0 equal to 0, where a purely relative tolerance would compare 0 <
    // 0.
    return std::fabs(b - a) < std::max(1e-6f * scale, std::numeric_limits<float>::denorm_min() * 8);
}

} // namespace

Point::Point(int32_t pX, int32_t pY) : x(pX), y(pY) {}

Point Point::One() {
    return {1, 1};
}
Point Point::Up() {
    return {0, 1};
}
Point Point::Right() {
    return {1, 0};
}
Point Point::Left() {
    return {-1, 0};
}
Point Point::Down() {
    return {0, -1};
}

Point Point::GetDirectionPointFromType(DirectionType direction) {
    switch (direction) {
    case DirectionType::Left: return Left();
    case DirectionType::Up: return Up();
    case DirectionType::Right: return Right();
    case DirectionType::Down: return Down();
    }
    return {};
}

std::string Point::ToString() const {
    return "x:" + std::to_string(x) + ",y:" + std::to_string(y);
}

bool Point::Equals(const Point& other) const {
    return x == other.x && y == other.y;
}

int32_t Point::GetHashCode() const {
    // Equal points give equal hashes, but different ones may collide: (1, 2) and (2, 1) both give
    // 3.
    return WrapAdd(x, y);
}

Vec3 Point::ToVector3() const {
    return {static_cast<float>(x), static_cast<float>(y), 0};
}

Vec2 Point::ToVector2() const {
    return {static_cast<float>(x), static_cast<float>(y)};
}

Point Point::Add(const Point& a, const Point& b) {
    return {WrapAdd(a.x, b.x), WrapAdd(a.y, b.y)};
}
Point Point::Subtract(const Point& a, const Point& b) {
    return {WrapSub(a.x, b.x), WrapSub(a.y, b.y)};
}
Point Point::Multiply(const Point& a, const Point& b) {
    return {WrapMul(a.x, b.x), WrapMul(a.y, b.y)};
}
Point Point::Divide(const Point& a, const Point& b) {
    return {SafeDiv(a.x, b.x), SafeDiv(a.y, b.y)};
}
Point Point::MultiplyBy(const Point& a, int32_t i) {
    return {WrapMul(a.x, i), WrapMul(a.y, i)};
}
Point Point::DivideBy(const Point& a, int32_t i) {
    return {SafeDiv(a.x, i), SafeDiv(a.y, i)};
}
// Rounds down, unlike the integer versions, which cut toward zero: -7 divided by 2 gives -3, but
// by 2.0f gives -4. The argument's type therefore picks the rounding in the operators too.
// Coordinates beyond 2^24 may lose precision as floats.
Point Point::ScaleBy(const Point& a, float f) {
    return {Floor(static_cast<float>(a.x) * f), Floor(static_cast<float>(a.y) * f)};
}
Point Point::ShrinkBy(const Point& a, float f) {
    return {Floor(static_cast<float>(a.x) / f), Floor(static_cast<float>(a.y) / f)};
}

bool operator==(const Point& a, const Point& b) {
    return a.Equals(b);
}
Point operator+(const Point& a, const Point& b) {
    return Point::Add(a, b);
}
Point operator-(const Point& a, const Point& b) {
    return Point::Subtract(a, b);
}
Point operator*(const Point& a, const Point& b) {
    return Point::Multiply(a, b);
}
Point operator/(const Point& a, const Point& b) {
    return Point::Divide(a, b);
}
Point operator*(const Point& a, int32_t i) {
    return Point::MultiplyBy(a, i);
}
Point operator/(const Point& a, int32_t i) {
    return Point::DivideBy(a, i);
}
Point operator*(const Point& a, float f) {
    return Point::ScaleBy(a, f);
}
Point operator/(const Point& a, float f) {
    return Point::ShrinkBy(a, f);
}

float Line::Length() const {
    return glm::distance(Point1, Point2);
}

DirectionType DirectionTypeUtils::LoopNextDirection(DirectionType direction) {
    const auto next = static_cast<uint8_t>(static_cast<uint8_t>(direction) + 1);
    // Wraps from Down to Left, which relies on Down having the highest value.
    return next > static_cast<uint8_t>(DirectionType::Down) ? DirectionType::Left : static_cast<DirectionType>(next);
}

// Lays the grid on the ground plane: its y becomes z here, whereas Point::ToVector3 keeps it in y.
Vec3 DirectionTypeUtils::GetWorldDirection(DirectionType direction) {
    switch (direction) {
    case DirectionType::Left: return {-1, 0, 0};
    case DirectionType::Up: return {0, 0, 1};
    case DirectionType::Right: return {1, 0, 0};
    case DirectionType::Down: return {0, 0, -1};
    }
    return {0, 0, 0};
}

// The world direction turned a quarter counter-clockwise, with x to the right and z up: (x, z)
// becomes (-z, x), so Right (1, 0) gives (0, 1).
Vec3 DirectionTypeUtils::GetPerpendicularDirection(DirectionType direction) {
    switch (direction) {
    case DirectionType::Left: return {0, 0, -1};
    case DirectionType::Up: return {-1, 0, 0};
    case DirectionType::Right: return {0, 0, 1};
    case DirectionType::Down: return {1, 0, 0};
    }
    return {0, 0, 0};
}

bool MathUtils::InBetween(float value, float min, float max) {
    // The lower bound is inclusive with a tolerance, so a value a hair below min still passes.
    return Approximately(value, min) || (min < value && value < max);
}

bool MathUtils::InBetween(int32_t value, int32_t min, int32_t max) {
    // Half-open: for 3 to 5 it accepts 3 and 4 but not 5, so adjoining ranges share no value.
    return min <= value && value < max;
}
