/*
 * Samples a smooth curve through a list of points, and separately computes points on Bezier
 * curves. Changing a point rebuilds the tangents while automatic calculation is on; with it off,
 * RecalcTangents must run after the last change and before sampling between points. Interpolate
 * over the whole path picks a segment and leaves the blending to the overload for one segment. The
 * Bezier functions are static and share no state with the spline.
 */
#include "core/utils/SimpleSpline.h"

#include <cmath>
#include <limits>
#include <stdexcept>

namespace {

// A path is closed when its ends lie closer than 1e-5.
constexpr float closedSquaredDistance = 1e-10f;

float SquaredLength(Vec3 v) {
    return v.x * v.x + v.y * v.y + v.z * v.z;
}

} // namespace

SimpleSpline::SimpleSpline() {
    // Rows of the basis, top to bottom; GLM takes columns, so this is its transpose.
    mCoeffs = Mat4(Vec4(2, -2, 1, 1), Vec4(-3, 3, -2, -1), Vec4(0, 0, 1, 0), Vec4(1, 0, 0, 0));
}

void SimpleSpline::AddPoint(Vec3 p) {
    mPoints.push_back(p);
    // The whole list is rebuilt on each call, so a long path loads faster with automatic
    // calculation off and one RecalcTangents at the end.
    if (mAutoCalc)
        RecalcTangents();
}

void SimpleSpline::UpdatePoint(int index, Vec3 value) {
    mPoints.at(static_cast<size_t>(index)) = value;
    if (mAutoCalc)
        RecalcTangents();
}

Vec3 SimpleSpline::getPoint(int index) const {
    return mPoints.at(static_cast<size_t>(index));
}

int SimpleSpline::GetNumPoints() const {
    return static_cast<int>(mPoints.size());
}

void SimpleSpline::Clear() {
    mPoints.clear();
    mTangents.clear();
}

void SimpleSpline::SetAutoCalculate(bool autoCalc) {
    mAutoCalc = autoCalc;
}

void SimpleSpline::RecalcTangents() {
    const size_t count = mPoints.size();
    if (count < 2)
        return;
    const size_t last = count - 1;
    const bool closed = SquaredLength(mPoints[0] - mPoints[last]) < closedSquaredDistance;
    if (mTangents.size() < count)
        mTangents.resize(count, Vec3(0));
    for (size_t i = 0; i < count; ++i) {
        // On a closed path A, B, C, A the first point lies between C and B, since the last point
        // repeats it. On an open path it has one neighbour and takes half the step to it.
        if (i == 0)
            mTangents[0] = 0.5f * (closed ? mPoints[1] - mPoints.at(count - 2) : mPoints[1] - mPoints[0]);
        else if (i == last)
            mTangents[last] = closed ? mTangents[0] : 0.5f * (mPoints[last] - mPoints[last - 1]);
        else
            mTangents[i] = 0.5f * (mPoints[i + 1] - mPoints[i - 1]);
    }
}

Vec3 SimpleSpline::Interpolate(float t) const {
    // Without points the segment count would wrap around to a number no index can hold.
    if (mPoints.empty())
        throw std::out_of_range("An empty spline cannot be sampled");
    // Five points make four segments, so t = 0.6 gives 2.4: segment 2 at 0.4. At t = 1 the index
    // is the last point's, which the other overload returns as it is.
    const float segment = static_cast<float>(mPoints.size() - 1) * t;
    const int fromIndex = static_cast<int>(segment);
    return Interpolate(fromIndex, segment - static_cast<float>(fromIndex));
}

Vec3 SimpleSpline::Interpolate(int fromIndex, float t) const {
    constexpr float smallest = std::numeric_limits<float>::denorm_min();
    const size_t from = static_cast<size_t>(fromIndex);
    // The last point begins no segment. This exit and the next read no tangents, so they work
    // before any were calculated.
    if (from + 1 == mPoints.size() || std::fabs(t) <= smallest)
        return mPoints.at(from);
    if (std::fabs(t - 1) < smallest)
        return mPoints.at(from + 1);
    const float t2 = t * t;
    const float t3 = t2 * t;
    const Vec4 powers(t3, t2, t, 1);
    // mCoeffs holds B transposed, so B applied to the powers row is this product.
    const Vec4 weights = powers * glm::transpose(mCoeffs);
    // At t = 0.5 the weights are 0.5, 0.5, 0.125 and -0.125.
    return weights.x * mPoints.at(from) + weights.y * mPoints.at(from + 1) + weights.z * mTangents.at(from) +
           weights.w * mTangents.at(from + 1);
}

Vec3 BezierUtils::CalculateCubicBezierPoint3(float t, Vec3 p0, Vec3 p1, Vec3 p2, Vec3 p3) {
    const float u = 1 - t;
    return u * u * u * p0 + 3 * u * u * t * p1 + 3 * u * t * t * p2 + t * t * t * p3;
}

Vec3 BezierUtils::CalculateCubicBezierPoint(float t, Vec3 p0, Vec3 p1, Vec3 p2) {
    const float u = 1 - t;
    return u * u * p0 + 2 * u * t * p1 + t * t * p2;
}

std::vector<Vec3> BezierUtils::GetBeizerList3(Vec3 startPoint, Vec3 controlPoint1, Vec3 controlPoint2, Vec3 endPoint,
                                              int segmentNum) {
    std::vector<Vec3> points;
    // Counting from 1 leaves out the start: 4 segments give t = 0.25, 0.5, 0.75 and 1, the last
    // being the end point. Zero or fewer segments give an empty list.
    for (int i = 1; i <= segmentNum; ++i)
        points.push_back(CalculateCubicBezierPoint3(static_cast<float>(i) / static_cast<float>(segmentNum), startPoint,
                                                    controlPoint1, controlPoint2, endPoint));
    return points;
}

std::vector<Vec3> BezierUtils::GetBeizerList(Vec3 startPoint, Vec3 controlPoint, Vec3 endPoint, int segmentNum) {
    std::vector<Vec3> points;
    for (int i = 1; i <= segmentNum; ++i)
        points.push_back(CalculateCubicBezierPoint(static_cast<float>(i) / static_cast<float>(segmentNum), startPoint,
                                                   controlPoint, endPoint));
    return points;
}
