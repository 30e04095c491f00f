#pragma once
#include <vector>

#include "platform/content/Reflection.h"
#include "platform/math/Color.h"
#include "platform/math/Matrix4x4.h"
#include "platform/math/Ray.h"
#include "platform/math/Rect.h"
#include "platform/math/Vector2.h"
#include "platform/math/Vector3.h"
#include "platform/scene/Component.h"

namespace platform {

enum class CameraClearFlags { Skybox, SolidColor, Depth, Nothing };
template <>
struct EnumNames<CameraClearFlags> {
    static std::vector<std::pair<std::string, int>> Get() {
        return {{"Skybox", 0}, {"SolidColor", 1}, {"Depth", 2}, {"Nothing", 3}};
    }
};

// A camera looking along its transform's +z. Screen points are logical pixels (Screen), origin
// bottom-left; the z of a screen point is the distance in front of the camera in world units.
class Camera : public Component {
public:
    float fieldOfView = 60.0f;  // vertical, degrees
    // A viewport narrower than this aspect (a portrait window) sees as wide as this aspect would,
    // the view growing taller instead; 0 keeps the vertical view whatever the shape.
    float narrowestAspect = 0.0f;
    float nearClipPlane = 0.3f;
    float farClipPlane = 1000.0f;
    bool orthographic = false;
    float orthographicSize = 5.0f;  // half the view's height in world units
    Rect rect{0, 0, 1, 1};          // viewport, as fractions of the screen
    int cullingMask = -1;           // layers drawn: bit n for layer n
    float depth = 0.0f;             // higher draws later, on top
    CameraClearFlags clearFlags = CameraClearFlags::Skybox;
    Color backgroundColor{0.19f, 0.3f, 0.47f, 1.0f};

    // The first active, enabled camera of the active scene whose object is tagged "MainCamera".
    static Camera* main();
    // The active scene's active, enabled cameras, lowest depth first.
    static std::vector<Camera*> allCameras();

    // The viewport in screen pixels.
    Rect pixelRect() const;
    float aspect() const;
    // The vertical view in degrees this viewport draws with: fieldOfView, widened for a viewport
    // narrower than narrowestAspect.
    float shownFieldOfView() const;
    Matrix4x4 worldToCameraMatrix() const;
    Matrix4x4 projectionMatrix() const;

    Vector3 WorldToScreenPoint(const Vector3& world) const;
    Vector3 WorldToViewportPoint(const Vector3& world) const;
    // `screen.z` is the distance in front of the camera.
    Vector3 ScreenToWorldPoint(const Vector3& screen) const;
    Vector3 ViewportToWorldPoint(const Vector3& viewport) const;
    // The ray from the near plane through a screen point.
    Ray ScreenPointToRay(const Vector2& screen) const;
    Ray ScreenPointToRay(const Vector3& screen) const { return ScreenPointToRay(Vector2{screen.x, screen.y}); }
    Ray ViewportPointToRay(const Vector2& viewport) const;
    bool DrawsLayer(int layer) const { return layer >= 0 && layer < 32 && (cullingMask >> layer) & 1; }

    void OnEnable() override;
    void OnDisable() override;

    static void Reflect(TypeBuilder<Camera>& r);

private:
    // Camera-space point (x right, y up, z forward) for a viewport point at depth z.
    Vector3 ViewportToCamera(const Vector2& viewport, float z) const;
};

}  // namespace platform
