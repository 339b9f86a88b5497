/*
 * Lays points behind a moving object, drops them as they grow too old, and joins the rest into a
 * band of triangles. The late frame step adds and expires points in world space; Draw only reads
 * them and converts them to pixels. Both rely on the deque running from the oldest point at the
 * front to the newest at the back.
 */
#include "platform/effects/Trail.h"

#include "platform/base/Time.h"
#include "platform/render/Renderer.h"
#include "platform/scene/Description.h"
#include "platform/scene/SceneObject.h"

void Trail::Describe(Description<Trail>& type) {
    type.Field("sortingLayer", &Trail::sortingLayer)
        .Field("sortingOrder", &Trail::sortingOrder)
        .Field("time", &Trail::time)
        .Field("minVertexDistance", &Trail::minVertexDistance)
        .Field("startWidth", &Trail::startWidth)
        .Field("endWidth", &Trail::endWidth)
        .Field("startColor", &Trail::startColor)
        .Field("endColor", &Trail::endColor)
        .Field("emitting", &Trail::emitting);
}
REGISTER_COMPONENT(Trail);

void Trail::Clear() {
    points.clear();
}

void Trail::OnEnabled() {
    // A trail switched back on starts afresh rather than bridging the gap.
    Clear();
}

void Trail::OnLateFrame() {
    const float now = Time::Now();
    // Points stand in order of birth, so the loop can stop at the first one still young. With a
    // time of 0.5, a point born at 1.0 goes at 1.5.
    while (!points.empty() && now - points.front().born >= time)
        points.pop_front();
    if (!emitting)
        return;
    const Vec3 here = GetObject()->LocalToWorld(Vec3(0));
    // Short of that distance the newest point keeps its place but is made young again, so the head
    // does not expire while the object rests.
    if (points.empty() || glm::distance(points.back().position, here) >= minVertexDistance)
        points.push_back({here, now});
    else
        points.back().born = now;
}

void Trail::Draw(const DrawContext& context) {
    // With fewer than two points there is no direction to draw along, and the division by count -
    // 1 below would be by zero.
    if (points.size() < 2 || tint.a <= 0)
        return;
    const float now = Time::Now();
    Texture* texture = sprite ? sprite->texture.get() : Texture::White().get();
    std::vector<Vertex> vertices;
    std::vector<int> indices;
    const size_t count = points.size();
    for (size_t i = 0; i < count; ++i) {
        // Newest first: the ribbon starts at the object.
        const Point& point = points[count - 1 - i];
        const float age = std::clamp((now - point.born) / std::max(time, 1e-3f), 0.f, 1.f);
        const Vec2 here = context.ToPixels(point.position);
        // The direction runs between both neighbours, which smooths the corners; at either end the
        // point stands in for the neighbour it lacks.
        const Vec2 before = context.ToPixels(points[count - 1 - (i == 0 ? 0 : i - 1)].position);
        const Vec2 after = context.ToPixels(points[count - 1 - std::min(i + 1, count - 1)].position);
        Vec2 along = after - before;
        if (glm::length(along) < 1e-4f)
            along = Vec2(1, 0);
        // With widths 0.2 and 0, age 0.5 gives a width of 0.1, so each edge lies 0.05 units from
        // the middle.
        const float halfWidth = (startWidth + (endWidth - startWidth) * age) * context.PixelsPerUnit() / 2;
        const Vec2 across = Vec2(-along.y, along.x) / glm::length(along) * halfWidth;
        const Color color = tint * Color::Lerp(startColor, endColor, age);
        const float u = static_cast<float>(i) / static_cast<float>(count - 1);
        vertices.push_back({here + across, color, {u, 0}});
        vertices.push_back({here - across, color, {u, 1}});
        if (i > 0) {
            // First vertex of the previous pair: at i = 1 there are four vertices, so this is 0
            // and the triangles are 0-1-2 and 1-3-2.
            const int last = static_cast<int>(vertices.size()) - 4;
            for (const int index : {0, 1, 2, 1, 3, 2})
                indices.push_back(last + index);
        }
    }
    context.renderer.DrawTriangles(texture, vertices, indices);
}
