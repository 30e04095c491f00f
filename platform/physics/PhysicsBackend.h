#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/math/Quaternion.h"
#include "platform/math/Vector3.h"
#include "platform/physics/ShapeGeometry.h"

namespace platform::physics_detail {

// One shape of a simulated object, in the object's frame (the transform's pose, without scale).
struct BodyPart {
    ShapeKind kind = ShapeKind::Box;
    Vector3 position;
    Quaternion rotation;   // a capsule runs along the part's y axis
    Vector3 halfExtents;   // box
    float radius = 0;      // sphere, capsule
    float halfHeight = 0;  // capsule: half the length of the inner segment
    int mesh = -1;         // mesh
    Vector3 meshScale{1, 1, 1};
    int collider = -1;  // the world's collider slot, named in contact reports
};

enum class Motion { Static, Kinematic, Dynamic };

struct ObjectDesc {
    const BodyPart* parts = nullptr;
    int partCount = 0;
    Vector3 position;
    Quaternion rotation;
    Motion motion = Motion::Static;
    float mass = 1;
    bool useGravity = true;
    float drag = 0, angularDrag = 0;
    Vector3 velocity, angularVelocity;
    int layer = 0;
};

struct BodyState {
    Vector3 position;
    Quaternion rotation;
    Vector3 velocity, angularVelocity;
    bool awake = true;
};

// Two parts touching after a step; at least one of them belongs to a dynamic body.
struct ContactPoint {
    int colliderA = -1, colliderB = -1;
    Vector3 point;
    Vector3 normalOnB;  // from B towards A
};

// A ragdoll joint: frames in each object's frame (x = twist axis); B = -1 joins A to a fixed frame
// given in world space.
struct JointDesc {
    int objectA = -1, objectB = -1;
    Vector3 positionA, positionB;
    Quaternion rotationA, rotationB;
    float swing1 = 0, swing2 = 0, twist = 0;  // half-angles in radians
    bool enableCollision = false;
};

// The rigid-body simulation behind a scene's physics world. Trigger volumes and queries are the
// world's own; the backend only simulates dynamic bodies against the solid shapes near them.
class PhysicsBackend {
public:
    virtual ~PhysicsBackend() = default;

    virtual void SetGravity(const Vector3& g) = 0;
    // Row a bit b: layers a and b collide. The world owns the array and keeps it current.
    virtual void SetLayerMatrix(const uint32_t* rows) = 0;

    // Triangle meshes for mesh colliders; -1 for an empty mesh.
    virtual int CreateMesh(const std::vector<Vector3>& vertices, const std::vector<int>& triangles) = 0;
    virtual void DestroyMesh(int mesh) = 0;
    // Segment from `from` to `to` in the mesh's unscaled space; the nearest crossing of any triangle.
    virtual bool RaycastMesh(int mesh, const Vector3& from, const Vector3& to, float& fraction, Vector3& normal) = 0;
    // General overlap test of two world shapes (any pair the fast tests leave out).
    virtual bool Overlap(const WorldShape& a, const WorldShape& b) = 0;

    virtual int CreateObject(const ObjectDesc& desc) = 0;
    virtual void DestroyObject(int object) = 0;
    // Places an object at once (static shapes, teleported bodies).
    virtual void SetPose(int object, const Vector3& position, const Quaternion& rotation) = 0;
    // Moves a kinematic object to a pose it reaches over the next step of `dt`.
    virtual void MoveKinematic(int object, const Vector3& position, const Quaternion& rotation, float dt) = 0;
    virtual void SetVelocity(int object, const Vector3& velocity, const Vector3& angularVelocity) = 0;
    virtual void SetMassProperties(int object, float mass, bool useGravity, float drag, float angularDrag) = 0;
    virtual void ApplyForce(int object, const Vector3& force) = 0;
    virtual void ApplyTorque(int object, const Vector3& torque) = 0;
    virtual void ApplyTorqueImpulse(int object, const Vector3& impulse) = 0;
    virtual void ApplyAngularAcceleration(int object, const Vector3& acceleration) = 0;
    virtual BodyState GetState(int object) const = 0;

    virtual int CreateJoint(const JointDesc& desc) = 0;
    virtual void DestroyJoint(int joint) = 0;
    // For a joint to a fixed frame: moves that frame (a kinematic connected body moved).
    virtual void SetJointWorldFrame(int joint, const Vector3& position, const Quaternion& rotation) = 0;

    virtual void Step(float dt) = 0;
    // Every touching pair after the last step; `out` is cleared first.
    virtual void Contacts(std::vector<ContactPoint>& out) const = 0;
};

// The part a world shape makes in an object whose frame is at `framePosition`, `frameRotation`.
BodyPart PartFromShape(const WorldShape& s, const Vector3& framePosition, const Quaternion& frameRotation);

std::unique_ptr<PhysicsBackend> CreateBulletBackend();

}  // namespace platform::physics_detail
