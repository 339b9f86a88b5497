#pragma once

#include "platform/base/Geometry.h"

#include <vector>

// A cubic Hermite spline through its points with Catmull-Rom tangents. A path whose first and last points meet
// is closed, and its tangents wrap around.
class SimpleSpline {
public:
    SimpleSpline();

    void AddPoint(Vec3 p);
    // Throws std::out_of_range outside the points.
    void UpdatePoint(int index, Vec3 value);
    Vec3 getPoint(int index) const;
    int GetNumPoints() const;
    void Clear();
    // Off, the tangents are only recalculated on request.
    void SetAutoCalculate(bool autoCalc);
    void RecalcTangents();

    // From 0 at the first point to 1 at the last.
    Vec3 Interpolate(float t) const;
    // Within the segment that begins at `fromIndex`.
    Vec3 Interpolate(int fromIndex, float t) const;

private:
    std::vector<Vec3> mPoints;
    std::vector<Vec3> mTangents;
    // The transposed Hermite basis.
    Mat4 mCoeffs{};
    bool mAutoCalc = true;
};

// Points of Bezier curves, and lists of them at even steps of the parameter that leave out the start.
class BezierUtils {
public:
    static Vec3 CalculateCubicBezierPoint3(float t, Vec3 p0, Vec3 p1, Vec3 p2, Vec3 p3);
    // A quadratic curve, whatever its name says.
    static Vec3 CalculateCubicBezierPoint(float t, Vec3 p0, Vec3 p1, Vec3 p2);
    static std::vector<Vec3> GetBeizerList3(Vec3 startPoint, Vec3 controlPoint1, Vec3 controlPoint2, Vec3 endPoint,
                                            int segmentNum);
    static std::vector<Vec3> GetBeizerList(Vec3 startPoint, Vec3 controlPoint, Vec3 endPoint, int segmentNum);
};
