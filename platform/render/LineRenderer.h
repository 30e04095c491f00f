#pragma once
#include <vector>

#include "platform/math/Color.h"
#include "platform/math/Vector3.h"
#include "platform/render/Renderer.h"

namespace platform {

template <class T>
class TypeBuilder;

// A strip through its positions (lasers, aiming lines), its width and colour blending from
// start to end.
class LineRenderer : public Renderer {
public:
    std::vector<Vector3> positions;
    bool useWorldSpace = true;  // otherwise positions are in the object's local space
    bool loop = false;
    float startWidth = 0.1f;
    float endWidth = 0.1f;
    Color startColor = Color::white();
    Color endColor = Color::white();

    int positionCount() const { return static_cast<int>(positions.size()); }
    void SetPositionCount(int n) { positions.resize(n > 0 ? static_cast<size_t>(n) : 0); }
    // Out-of-range indices are ignored (and read as zero).
    void SetPosition(int index, const Vector3& p);
    Vector3 GetPosition(int index) const;
    void SetPositions(std::vector<Vector3> p) { positions = std::move(p); }
    void SetWidth(float w) { startWidth = endWidth = w; }
    void SetColor(const Color& c) { startColor = endColor = c; }
    Vector3 WorldPosition(int index) const;

    bool WorldBounds(Vector3& min, Vector3& max) const override;

    static void Reflect(TypeBuilder<LineRenderer>& r);
};

}  // namespace platform
