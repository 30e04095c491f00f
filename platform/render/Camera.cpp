/*
 * Maps points between world, viewport (0 to 1 across the camera's rect) and screen pixels, and
 * builds the matching view and projection matrices. Screen conversions go through the viewport
 * ones, and both directions share pixelRect, aspect and shownFieldOfView, so a change to the
 * view's shape has to be made there to keep drawing and picking in agreement. Cameras enter the
 * scene's RenderSystem on enable and leave it on disable; the static lookups read that list.
 */
#include "platform/render/Camera.h"

#include <algorithm>
#include <cmath>

#include "platform/math/Mathf.h"
#include "platform/render/RenderSystem.h"
#include "platform/render/Screen.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Scene.h"

namespace platform {

Camera* Camera::main() {
    RenderSystem* rs = RenderSystem::Of(Scene::active());
    if (!rs) return nullptr;
    // The first match in the render system's list order wins; depth plays no part.
    for (Camera* c : rs->cameras())
        if (c->isActiveAndEnabled() && c->gameObject()->CompareTag("MainCamera")) return c;
    return nullptr;
}

std::vector<Camera*> Camera::allCameras() {
    RenderSystem* rs = RenderSystem::Of(Scene::active());
    if (!rs) return {};
    // Sorts a copy, leaving the render system's own list in its order; cameras of equal depth keep
    // their relative order.
    std::vector<Camera*> out = rs->cameras();
    std::stable_sort(out.begin(), out.end(), [](const Camera* a, const Camera* b) { return a->depth < b->depth; });
    return out;
}

Rect Camera::pixelRect() const {
    float w = Screen::width(), h = Screen::height();
    // Clamps the edges rather than the size, so a rect partly off screen is cut, not shifted: x
    // -0.25 with width 0.5 on an 800 pixel screen gives 0 to 200.
    float x0 = Mathf::Clamp01(rect.x), y0 = Mathf::Clamp01(rect.y);
    float x1 = Mathf::Clamp01(rect.x + rect.width), y1 = Mathf::Clamp01(rect.y + rect.height);
    return {x0 * w, y0 * h, (x1 - x0) * w, (y1 - y0) * h};
}

float Camera::aspect() const {
    Rect p = pixelRect();
    return p.height > 0 ? p.width / p.height : 1.0f;
}

float Camera::shownFieldOfView() const {
    float a = aspect();
    // Holds the horizontal view fixed below narrowestAspect by scaling the half-angle's tangent,
    // not the angle. With 60 degrees, narrowestAspect 1.6 and aspect 0.8, tan 30 = 0.577 doubles
    // to 1.155, giving about 98 degrees.
    if (narrowestAspect <= 0 || a >= narrowestAspect || a <= 0) return fieldOfView;
    float tanHalf = std::tan(fieldOfView * 0.5f * Mathf::Deg2Rad) * narrowestAspect / a;
    return 2.0f * std::atan(tanHalf) * Mathf::Rad2Deg;
}

Matrix4x4 Camera::worldToCameraMatrix() const {
    const Transform* t = transform();
    // Unit scale keeps the object's own scale from stretching the view.
    return Matrix4x4::TRS(t->position(), t->rotation(), Vector3::one()).inverse();
}

Matrix4x4 Camera::projectionMatrix() const {
    if (orthographic) {
        float h = orthographicSize, w = orthographicSize * aspect();
        return Matrix4x4::Orthographic(-w, w, -h, h, nearClipPlane, farClipPlane);
    }
    return Matrix4x4::Perspective(shownFieldOfView(), aspect(), nearClipPlane, farClipPlane);
}

Vector3 Camera::WorldToViewportPoint(const Vector3& world) const {
    Vector3 local = Quaternion::Inverse(transform()->rotation()) * (world - transform()->position());
    if (orthographic) {
        float h = orthographicSize, w = orthographicSize * aspect();
        return {0.5f + 0.5f * local.x / w, 0.5f + 0.5f * local.y / h, local.z};
    }
    float tanHalf = std::tan(shownFieldOfView() * 0.5f * Mathf::Deg2Rad);
    // Points behind the camera come out mirrored, as a projection does; z says which side.
    float z = local.z != 0.0f ? local.z : 1e-6f;
    // With a 90 degree view tanHalf is 1, so a point 5 up and 10 ahead lands at y = 0.5 + 0.25 =
    // 0.75. The returned z is the true depth, even where the divisor was replaced to avoid zero.
    return {0.5f + 0.5f * local.x / (z * tanHalf * aspect()), 0.5f + 0.5f * local.y / (z * tanHalf), local.z};
}

Vector3 Camera::WorldToScreenPoint(const Vector3& world) const {
    Vector3 v = WorldToViewportPoint(world);
    Rect p = pixelRect();
    return {p.x + v.x * p.width, p.y + v.y * p.height, v.z};
}

Vector3 Camera::ViewportToCamera(const Vector2& viewport, float z) const {
    // Undoes WorldToViewportPoint: y 0.75 becomes 0.5, and at depth 10 with tanHalf 1 that is 5 up
    // again.
    float nx = viewport.x * 2.0f - 1.0f, ny = viewport.y * 2.0f - 1.0f;
    if (orthographic) return {nx * orthographicSize * aspect(), ny * orthographicSize, z};
    float tanHalf = std::tan(shownFieldOfView() * 0.5f * Mathf::Deg2Rad);
    return {nx * tanHalf * aspect() * z, ny * tanHalf * z, z};
}

Vector3 Camera::ViewportToWorldPoint(const Vector3& viewport) const {
    Vector3 local = ViewportToCamera({viewport.x, viewport.y}, viewport.z);
    return transform()->position() + transform()->rotation() * local;
}

Vector3 Camera::ScreenToWorldPoint(const Vector3& screen) const {
    Rect p = pixelRect();
    // An empty viewport has no width to divide by, so its centre is used.
    float vx = p.width > 0 ? (screen.x - p.x) / p.width : 0.5f;
    float vy = p.height > 0 ? (screen.y - p.y) / p.height : 0.5f;
    return ViewportToWorldPoint({vx, vy, screen.z});
}

Ray Camera::ViewportPointToRay(const Vector2& viewport) const {
    const Quaternion rot = transform()->rotation();
    Vector3 nearPoint = transform()->position() + rot * ViewportToCamera(viewport, nearClipPlane);
    // Orthographic rays are parallel; only their origins differ.
    if (orthographic) return Ray(nearPoint, rot * Vector3::forward());
    Vector3 farPoint = transform()->position() + rot * ViewportToCamera(viewport, 1.0f);
    // In perspective the ray's line passes through the camera position, so the point at depth 1
    // minus that position gives its direction. The origin lies on the near plane, so distances
    // along the ray count from there, not from the camera.
    return Ray(nearPoint, farPoint - transform()->position());
}

Ray Camera::ScreenPointToRay(const Vector2& screen) const {
    Rect p = pixelRect();
    float vx = p.width > 0 ? (screen.x - p.x) / p.width : 0.5f;
    float vy = p.height > 0 ? (screen.y - p.y) / p.height : 0.5f;
    return ViewportPointToRay({vx, vy});
}

void Camera::OnEnable() { scene()->GetSystem<RenderSystem>().Add(this); }

void Camera::OnDisable() {
    if (RenderSystem* rs = RenderSystem::Of(scene())) rs->Remove(this);
}

void Camera::Reflect(TypeBuilder<Camera>& r) {
    r.Field("fieldOfView", &Camera::fieldOfView);
    r.Field("narrowestAspect", &Camera::narrowestAspect);
    r.Field("nearClipPlane", &Camera::nearClipPlane);
    r.Field("farClipPlane", &Camera::farClipPlane);
    r.Field("orthographic", &Camera::orthographic);
    r.Field("orthographicSize", &Camera::orthographicSize);
    r.Field("rect", &Camera::rect);
    r.Field("cullingMask", &Camera::cullingMask);
    r.Field("depth", &Camera::depth);
    // The header's EnumNames table pairs names with numbers by hand, so a new flag needs an entry
    // there too.
    r.Field("clearFlags", &Camera::clearFlags);
    r.Field("backgroundColor", &Camera::backgroundColor);
}

}  // namespace platform
