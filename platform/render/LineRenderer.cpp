/*
 * Gives range-checked access to a line's points and computes the world box around them.
 * GetPosition makes the check, WorldPosition applies the transform when the points are local, and
 * WorldBounds collects the results and widens them by the line's width.
 */
#include "platform/render/LineRenderer.h"

#include <algorithm>

#include "platform/content/Reflection.h"
#include "platform/scene/GameObject.h"

namespace platform {

void LineRenderer::SetPosition(int index, const Vector3& p) {
    if (index >= 0 && index < positionCount()) positions[static_cast<size_t>(index)] = p;
}

Vector3 LineRenderer::GetPosition(int index) const {
    return index >= 0 && index < positionCount() ? positions[static_cast<size_t>(index)] : Vector3{};
}

Vector3 LineRenderer::WorldPosition(int index) const {
    Vector3 p = GetPosition(index);
    return useWorldSpace ? p : transform()->TransformPoint(p);
}

bool LineRenderer::WorldBounds(Vector3& min, Vector3& max) const {
    // Without points there is no box, and min and max are left untouched.
    if (positions.empty()) return false;
    min = max = WorldPosition(0);
    for (int i = 1; i < positionCount(); ++i) {
        Vector3 w = WorldPosition(i);
        min = {std::min(min.x, w.x), std::min(min.y, w.y), std::min(min.z, w.z)};
        max = {std::max(max.x, w.x), std::max(max.y, w.y), std::max(max.z, w.z)};
    }
    // Half the wider end reaches the strip's edge from its centre line: widths 0.2 and 0.6 pad by
    // 0.3.
    float pad = std::max(startWidth, endWidth) * 0.5f;
    min -= Vector3{pad, pad, pad};
    max += Vector3{pad, pad, pad};
    return true;
}

void LineRenderer::Reflect(TypeBuilder<LineRenderer>& r) {
    r.Field("positions", &LineRenderer::positions);
    r.Field("useWorldSpace", &LineRenderer::useWorldSpace);
    r.Field("loop", &LineRenderer::loop);
    r.Field("startWidth", &LineRenderer::startWidth);
    r.Field("endWidth", &LineRenderer::endWidth);
    r.Field("startColor", &LineRenderer::startColor);
    r.Field("endColor", &LineRenderer::endColor);
}

}  // namespace platform
