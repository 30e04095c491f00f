/*
 * Keeps rigid bodies and joints in agreement with their backend objects. Each body has a proxy
 * with the values last exchanged; SyncBody compares the component with it and sends the
 * differences, and WriteBack returns the simulated poses and velocities to the components after
 * the backend has stepped. Dynamic bodies have a backend object, while kinematic ones get one for
 * as long as a dynamic body is near. Joints are synced after bodies, because they read the bodies'
 * dynamic flags, object handles and generations.
 */
#include <algorithm>
#include <cmath>

#include "platform/math/Mathf.h"
#include "platform/physics/CharacterJoint.h"
#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"
#include "platform/runtime/Debug.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Transform.h"

namespace platform {

using namespace physics_detail;

namespace {

constexpr uint64_t kMirrorLinger = 50;  // steps a kinematic body stays simulated after the last dynamic neighbour

int Depth(const Transform* t) {
    int d = 0;
    for (t = t->parent(); t; t = t->parent()) ++d;
    return d;
}

// Turns three perpendicular unit axes, with z = x cross y, into a quaternion. The branch picks the
// largest component to divide by, so s stays well above zero. A half turn about x has trace -1,
// takes the second branch with s = 4 and gives (1, 0, 0, 0).
Quaternion FromBasis(const Vector3& x, const Vector3& y, const Vector3& z) {
    float trace = x.x + y.y + z.z;
    Quaternion q;
    if (trace > 0) {
        float s = std::sqrt(trace + 1.0f) * 2;
        q = {(y.z - z.y) / s, (z.x - x.z) / s, (x.y - y.x) / s, 0.25f * s};
    } else if (x.x > y.y && x.x > z.z) {
        float s = std::sqrt(1.0f + x.x - y.y - z.z) * 2;
        q = {0.25f * s, (y.x + x.y) / s, (z.x + x.z) / s, (y.z - z.y) / s};
    } else if (y.y > z.z) {
        float s = std::sqrt(1.0f + y.y - x.x - z.z) * 2;
        q = {(y.x + x.y) / s, 0.25f * s, (z.y + y.z) / s, (z.x - x.z) / s};
    } else {
        float s = std::sqrt(1.0f + z.z - x.x - y.y) * 2;
        q = {(z.x + x.z) / s, (z.y + y.z) / s, 0.25f * s, (x.y - y.x) / s};
    }
    return q.normalized();
}

}  // namespace

namespace physics_detail {

BodyPart PartFromShape(const WorldShape& s, const Vector3& framePosition, const Quaternion& frameRotation) {
    BodyPart part;
    Quaternion inv = Quaternion::Inverse(frameRotation);
    part.kind = s.kind;
    // World offsets are turned back by the inverse frame rotation. Lengths such as radii pass
    // unchanged, because the frame has no scale.
    part.position = inv * (s.center - framePosition);
    switch (s.kind) {
        case ShapeKind::Sphere:
            part.radius = s.radius;
            break;
        case ShapeKind::Box:
            part.rotation = inv * s.rotation;
            part.halfExtents = s.halfExtents;
            break;
        case ShapeKind::Capsule: {
            Vector3 axis = inv * (s.p1 - s.p0);
            part.position = inv * ((s.p0 + s.p1) * 0.5f - framePosition);
            // A capsule whose end points coincide has no direction, so up stands in for it;
            // halfHeight is then 0 and the part is in effect a sphere.
            part.rotation = Quaternion::FromToRotation(Vector3::up(), axis.sqrMagnitude() > 0 ? axis : Vector3::up());
            part.radius = s.radius;
            part.halfHeight = axis.magnitude() * 0.5f;
            break;
        }
        case ShapeKind::Mesh:
            part.rotation = inv * s.rotation;
            part.mesh = s.mesh;
            part.meshScale = s.scale;
            break;
    }
    return part;
}

}  // namespace physics_detail

// ---- registration ---------------------------------------------------------------------------

void PhysicsWorld::AddBody(Rigidbody& rb) {
    if (rb.slot_ >= 0 || rb.destroyed()) return;
    int slot;
    if (!freeBodies_.empty()) {
        slot = freeBodies_.back();
        freeBodies_.pop_back();
    } else {
        slot = static_cast<int>(bodies_.size());
        bodies_.emplace_back();
    }
    // The reference is taken after emplace_back, which may move the whole vector and leave an
    // earlier reference dangling.
    BodyProxy& b = bodies_[static_cast<size_t>(slot)];
    b.body = &rb;
    rb.slot_ = slot;
    ReadPose(rb.transform(), b.pose);
    b.velocity = rb.velocity;
    b.angularVelocity = rb.angularVelocity;
    b.mass = rb.mass, b.drag = rb.drag, b.angularDrag = rb.angularDrag, b.useGravity = rb.useGravity;
    // Colliders at or below the body's object may belong to it now.
    rb.gameObject()->ForEachInTree([this](GameObject& go) {
        for (const auto& comp : go.components()) {
            auto* c = dynamic_cast<Collider*>(comp.get());
            if (!c || c->slot_ < 0) continue;
            ColliderProxy& p = colliders_[static_cast<size_t>(c->slot_)];
            // attachPending keeps a slot from entering the list twice, for instance when two
            // bodies above the same collider are added before the list is handled.
            if (!p.attachPending) attachList_.push_back(c->slot_);
            p.attachPending = true;
        }
    });
}

void PhysicsWorld::RemoveBody(Rigidbody& rb) {
    if (rb.slot_ >= 0) DropBody(rb.slot_);
}

void PhysicsWorld::DropBody(int slot) {
    BodyProxy& b = bodies_[static_cast<size_t>(slot)];
    if (!b.body) return;
    // This comes before the reset below, which would lose the object handle and the dynamic flag
    // that the release needs.
    ReleaseBodyObject(b);
    for (int c : b.colliders) {
        ColliderProxy& p = colliders_[static_cast<size_t>(c)];
        // The collider outlives its body here. It is queued for attachment again, so that it can
        // be given a new owner.
        p.body = -1;
        p.flagsChanged = true;
        Flag(p, c);
        if (!p.needsQuery) queryList_.push_back(c);
        p.needsQuery = true;
        if (!p.attachPending) attachList_.push_back(c);
        p.attachPending = true;
    }
    b.body->slot_ = -1;
    // The epoch is carried over the reset and raised, so the slot's next body does not share its
    // number with this one.
    uint32_t epoch = b.epoch + 1;
    b = BodyProxy{};
    b.epoch = epoch;
    freeBodies_.push_back(slot);
}

// Takes a body out of the simulation but leaves it registered. The slot is worked out from the
// address, so `b` must be an element of bodies_. Joints on the object go first, while the object
// still exists; a joint that ties another body to a fixed frame following this one does not use
// the object and stays.
void PhysicsWorld::ReleaseBodyObject(BodyProxy& b) {
    int slot = static_cast<int>(&b - bodies_.data());
    for (JointProxy& j : joints_)
        if (j.joint && (j.bodyA == slot || (!j.toWorld && j.bodyB == slot))) ReleaseJoint(j);
    if (b.object >= 0) {
        backend_->DestroyObject(b.object);
        b.object = -1;
        ++b.generation;
    }
    if (b.dynamic) {
        --dynamicCount_;
        dynamicOrderDirty_ = true;
    }
    b.dynamic = b.mirrored = false;
}

// ---- per step -------------------------------------------------------------------------------

void PhysicsWorld::FillParts(const BodyProxy& b) {
    // parts_ is a buffer shared by all bodies, so the pointer RebuildBody puts in its description
    // holds only until the next fill.
    parts_.clear();
    for (int slot : b.colliders) {
        const ColliderProxy& p = colliders_[static_cast<size_t>(slot)];
        if (p.isTrigger) continue;
        if (p.shape.kind == ShapeKind::Mesh && (b.body->isKinematic == false || p.shape.mesh < 0)) {
            if (!b.body->isKinematic)
                Debug::LogWarning("a mesh collider on " + p.collider->gameObject()->name() +
                                  " cannot move with a dynamic body; it is left out of the body's shape");
            continue;
        }
        // The shapes are in world space, so b.pose must be the pose they were computed at, or the
        // parts end up displaced within the body.
        BodyPart part = PartFromShape(p.shape, b.pose.position, b.pose.rotation);
        part.collider = slot;
        parts_.push_back(part);
    }
}

void PhysicsWorld::RebuildBody(int slot, Motion motion) {
    BodyProxy& b = bodies_[static_cast<size_t>(slot)];
    ReleaseBodyObject(b);
    Rigidbody* rb = b.body;
    FillParts(b);
    ObjectDesc desc;
    desc.parts = parts_.data();
    desc.partCount = static_cast<int>(parts_.size());
    desc.position = b.pose.position;
    desc.rotation = b.pose.rotation;
    desc.motion = motion;
    // A mass of zero or less is raised to a thousandth, so the backend gets a positive value for a
    // dynamic body.
    desc.mass = rb->mass > 0 ? rb->mass : 1e-3f;
    desc.useGravity = rb->useGravity;
    desc.drag = rb->drag;
    desc.angularDrag = rb->angularDrag;
    desc.velocity = rb->velocity;
    desc.angularVelocity = rb->angularVelocity;
    desc.layer = rb->gameObject()->layer();
    b.object = backend_->CreateObject(desc);
    ++b.generation;
    // The mass is remembered as the component has it, not as raised above. SyncBody compares it
    // with rb->mass, and for mass 0 a stored 0.001 would differ on every step.
    b.mass = rb->mass, b.drag = rb->drag, b.angularDrag = rb->angularDrag, b.useGravity = rb->useGravity;
    if (motion == Motion::Dynamic) {
        b.dynamic = true;
        ++dynamicCount_;
        dynamicOrderDirty_ = true;
        b.velocity = rb->velocity;
        b.angularVelocity = rb->angularVelocity;
    } else {
        b.mirrored = true;
    }
}

void PhysicsWorld::SyncBodies(float dt) {
    for (size_t i = 0; i < bodies_.size(); ++i)
        if (bodies_[i].body) SyncBody(static_cast<int>(i), dt);
}

// Brings one body's backend object up to date before a step. A dynamic body gets its object here;
// a kinematic one only loses it or has it moved here, since MirrorNearDynamicBodies creates it.
void PhysicsWorld::SyncBody(int slot, float dt) {
    BodyProxy& b = bodies_[static_cast<size_t>(slot)];
    Rigidbody* rb = b.body;
    if (rb->destroyed()) {
        DropBody(slot);
        return;
    }
    bool wantDynamic = !rb->isKinematic;
    if (!wantDynamic && !b.dynamic && !b.mirrored) {  // moved by game code and simulated by nobody
        // Forces on a kinematic body are dropped, not saved up; otherwise they would act all at
        // once when it turns dynamic.
        rb->pendingForce_ = rb->pendingTorque_ = rb->pendingTorqueImpulse_ = rb->pendingAngularAcceleration_ = {};
        return;
    }
    Pose pose;
    ReadPose(rb->transform(), pose);
    if (wantDynamic != b.dynamic || (b.shapeDirty && (b.dynamic || b.mirrored))) {
        if (wantDynamic) {
            // RebuildBody takes its position and the frame of its parts from b.pose, so the new
            // pose has to be stored first.
            b.pose = pose;
            RebuildBody(slot, Motion::Dynamic);
        } else {
            // No kinematic object is built in its place; a body that still has a dynamic neighbour
            // gets one from MirrorNearDynamicBodies.
            ReleaseBodyObject(b);
        }
    }
    b.shapeDirty = false;
    if (!b.dynamic) {
        // A kinematic body's speed comes from its movement since the last sync, so this must run
        // before b.pose is overwritten. Moving 0.1 units in a dt of 0.02 gives 5 units per second.
        b.impactVelocity = dt > 0 ? (pose.position - b.pose.position) / dt : Vector3{};
        b.pose = pose;
        if (b.mirrored) backend_->MoveKinematic(b.object, pose.position, pose.rotation, dt);
        rb->pendingForce_ = rb->pendingTorque_ = rb->pendingTorqueImpulse_ = rb->pendingAngularAcceleration_ = {};
        return;
    }
    // WriteBack leaves b.pose equal to the transform, so a difference means that something else
    // moved the object, and the body is placed there at once.
    if (!(pose.position == b.pose.position && pose.rotation == b.pose.rotation)) {
        backend_->SetPose(b.object, pose.position, pose.rotation);
        b.pose = pose;
    }
    if (!(rb->velocity == b.velocity && rb->angularVelocity == b.angularVelocity)) {
        backend_->SetVelocity(b.object, rb->velocity, rb->angularVelocity);
        b.velocity = rb->velocity;
        b.angularVelocity = rb->angularVelocity;
    }
    if (rb->mass != b.mass || rb->useGravity != b.useGravity || rb->drag != b.drag ||
        rb->angularDrag != b.angularDrag) {
        backend_->SetMassProperties(b.object, rb->mass > 0 ? rb->mass : 1e-3f, rb->useGravity, rb->drag,
                                    rb->angularDrag);
        b.mass = rb->mass, b.useGravity = rb->useGravity, b.drag = rb->drag, b.angularDrag = rb->angularDrag;
    }
    const Vector3 zero;
    if (!(rb->pendingForce_ == zero)) backend_->ApplyForce(b.object, rb->pendingForce_);
    if (!(rb->pendingTorque_ == zero)) backend_->ApplyTorque(b.object, rb->pendingTorque_);
    if (!(rb->pendingTorqueImpulse_ == zero)) backend_->ApplyTorqueImpulse(b.object, rb->pendingTorqueImpulse_);
    if (!(rb->pendingAngularAcceleration_ == zero))
        backend_->ApplyAngularAcceleration(b.object, rb->pendingAngularAcceleration_);
    // Each pending value is handed over once; a lasting force has to be added again for every
    // step.
    rb->pendingForce_ = rb->pendingTorque_ = rb->pendingTorqueImpulse_ = rb->pendingAngularAcceleration_ = {};
    // Kept from before the step, because WriteBack replaces rb->velocity with the velocity after
    // contacts.
    b.impactVelocity = rb->velocity;
}

// Kinematic bodies take part in the simulation only while a dynamic body is near them: moving
// hundreds of kinematic shapes through the simulation's broadphase every step costs more than the
// rest of the step.
void PhysicsWorld::MirrorNearDynamicBodies() {
    found_.clear();
    for (size_t i = 0; i < bodies_.size(); ++i) {
        const BodyProxy& b = bodies_[i];
        if (!b.dynamic || b.colliders.empty()) continue;
        Aabb region = colliders_[static_cast<size_t>(b.colliders[0])].bounds;
        for (int c : b.colliders) region = Aabb::Union(region, colliders_[static_cast<size_t>(c)].bounds);
        // The margin grows with speed, so a neighbour is in the simulation before a fast body
        // arrives: at speed 20 it is 0.5 + 2 = 2.5 units.
        region = region.Grown(0.5f + b.velocity.magnitude() * 0.1f);
        int layer = b.body->gameObject()->layer();
        Query(SpatialGrid::RangeOf(region), layerRows_[layer & 31], [&](uint32_t item) {
            const ColliderProxy& p = colliders_[item];
            if (!p.bounds.Overlaps(region) || p.isTrigger || p.body < 0 || p.body == static_cast<int>(i)) return;
            BodyProxy& other = bodies_[static_cast<size_t>(p.body)];
            if (other.dynamic) return;
            // The stamp is renewed for bodies that are already mirrored too, and this is what
            // keeps them from being released at the end.
            other.mirrorStep = step_;
            if (!other.mirrored) found_.push_back(p.body);
        });
    }
    for (int slot : found_) {
        BodyProxy& k = bodies_[static_cast<size_t>(slot)];
        // A body with several colliders in range can be in found_ more than once; the first entry
        // builds it and the others stop here.
        if (k.mirrored) continue;
        // SyncBody skips a kinematic body that is not mirrored, so its stored pose may be old and
        // is read afresh before the build.
        ReadPose(k.body->transform(), k.pose);
        k.impactVelocity = {};
        RebuildBody(slot, Motion::Kinematic);
    }
    // A body last stamped at step 100 is kept through step 150 and released at 151, so one
    // hovering at the edge of the range is not rebuilt again and again.
    for (BodyProxy& b : bodies_)
        if (b.mirrored && b.mirrorStep + kMirrorLinger < step_) ReleaseBodyObject(b);
}

void PhysicsWorld::WriteBack() {
    if (dynamicOrderDirty_) {
        dynamicOrder_.clear();
        for (size_t i = 0; i < bodies_.size(); ++i)
            if (bodies_[i].dynamic) {
                bodies_[i].depth = Depth(bodies_[i].body->transform());
                dynamicOrder_.push_back(static_cast<int>(i));
            }
        // Parents are written before their children, because placing a parent also moves what
        // hangs below it; a child written later still ends at its own simulated pose. The stable
        // sort keeps bodies of equal depth in slot order.
        std::stable_sort(dynamicOrder_.begin(), dynamicOrder_.end(), [this](int a, int b) {
            return bodies_[static_cast<size_t>(a)].depth < bodies_[static_cast<size_t>(b)].depth;
        });
        dynamicOrderDirty_ = false;
    }
    bool any = false;
    for (int slot : dynamicOrder_) {
        BodyProxy& b = bodies_[static_cast<size_t>(slot)];
        BodyState s = backend_->GetState(b.object);
        // A sleeping body has not moved, so its transform and velocity keep the values from the
        // last write.
        if (!s.awake) continue;
        Transform* t = b.body->transform();
        t->SetPositionAndRotation(s.position, s.rotation);
        // The pose is read back from the transform, not copied from the state, since conversion
        // through a parent can round it and SyncBody would take the difference for a move by game
        // code.
        ReadPose(t, b.pose);
        b.body->velocity = b.velocity = s.velocity;
        b.body->angularVelocity = b.angularVelocity = s.angularVelocity;
        any = true;
    }
    if (any) SyncIfChanged();
}

// ---- joints ---------------------------------------------------------------------------------

void PhysicsWorld::AddJoint(CharacterJoint& j) {
    if (j.slot_ >= 0 || j.destroyed()) return;
    int slot;
    if (!freeJoints_.empty()) {
        slot = freeJoints_.back();
        freeJoints_.pop_back();
    } else {
        slot = static_cast<int>(joints_.size());
        joints_.emplace_back();
    }
    JointProxy& p = joints_[static_cast<size_t>(slot)];
    p.joint = &j;
    j.slot_ = slot;
}

void PhysicsWorld::RemoveJoint(CharacterJoint& j) {
    if (j.slot_ < 0) return;
    int slot = j.slot_;
    JointProxy& p = joints_[static_cast<size_t>(slot)];
    ReleaseJoint(p);
    j.slot_ = -1;
    uint32_t epoch = p.epoch + 1;
    p = JointProxy{};
    p.epoch = epoch;
    freeJoints_.push_back(slot);
}

// Leaves the measured frames in place, so a joint created again later keeps its original rest
// pose.
void PhysicsWorld::ReleaseJoint(JointProxy& j) {
    if (j.backendJoint >= 0) backend_->DestroyJoint(j.backendJoint);
    j.backendJoint = -1;
}

void PhysicsWorld::SyncJoints() {
    for (JointProxy& j : joints_) {
        if (!j.joint) continue;
        if (j.joint->destroyed()) {
            // RemoveJoint resets the slot without changing the size of joints_, so this loop's
            // iterators stay valid.
            RemoveJoint(*j.joint);
            continue;
        }
        SyncJoint(j);
    }
}

// A joint acts while its own body is simulated; a connected body that is not simulated holds the
// other end where it is (a fixed frame that follows it).
void PhysicsWorld::SyncJoint(JointProxy& j) {
    CharacterJoint& joint = *j.joint;
    Rigidbody* own = joint.GetComponent<Rigidbody>();
    int a = own && own->slot_ >= 0 ? own->slot_ : -1;
    Rigidbody* other = joint.connectedBody.get();
    int b = other && other->slot_ >= 0 ? other->slot_ : -1;
    if (a < 0 || !bodies_[static_cast<size_t>(a)].dynamic) {
        ReleaseJoint(j);
        return;
    }
    const BodyProxy& A = bodies_[static_cast<size_t>(a)];
    bool toWorld = b < 0 || !bodies_[static_cast<size_t>(b)].dynamic;
    // The rest pose is measured once, at the first sync with a dynamic own body. Measuring again
    // at each rebuild would turn whatever bend the joint had by then into its new rest pose.
    if (!j.framesKnown) {
        Vector3 scale = joint.transform()->lossyScale();
        // Body frames carry no scale, so it is applied to the anchor: at scale 2 an anchor of (0,
        // 0.5, 0) becomes (0, 1, 0).
        Vector3 anchorLocal = Vector3::Scale(scale, joint.anchor);
        Vector3 x = joint.axis.normalized();
        if (x.sqrMagnitude() == 0) x = Vector3::right();
        // The swing axis is made perpendicular to the twist axis. If it is zero or parallel to x,
        // up is tried, and when x is itself vertical, forward.
        Vector3 y = Vector3::ProjectOnPlane(joint.swingAxis, x).normalized();
        if (y.sqrMagnitude() == 0) y = Vector3::ProjectOnPlane(Vector3::up(), x).normalized();
        if (y.sqrMagnitude() == 0) y = Vector3::forward();
        Quaternion frame = FromBasis(x, y, Vector3::Cross(x, y));
        // The backend takes one half-angle for twist, so an uneven range is centred by turning
        // frame A to its middle. Limits of -20 and 70 give a turn of 25 degrees and, further down,
        // a half-angle of 45.
        float mid = (joint.lowTwistLimit + joint.highTwistLimit) * 0.5f;
        j.positionA = anchorLocal;
        j.rotationA = frame * Quaternion::AngleAxis(mid, Vector3::right());
        Vector3 worldAnchor = A.pose.position + A.pose.rotation * anchorLocal;
        Quaternion worldFrame = A.pose.rotation * frame;
        // With a connected body, frame B is stored relative to it, even if that body is not
        // simulated now, so the same frame serves after it turns dynamic.
        if (b >= 0) {
            const Pose& pb = bodies_[static_cast<size_t>(b)].pose;
            Quaternion inv = Quaternion::Inverse(pb.rotation);
            j.positionB = inv * (worldAnchor - pb.position);
            j.rotationB = inv * worldFrame;
        } else {
            j.positionB = worldAnchor;
            j.rotationB = worldFrame;
        }
        j.framesKnown = true;
    }
    Vector3 worldB = j.positionB;
    Quaternion worldRotB = j.rotationB;
    if (toWorld && b >= 0) {
        const Pose& pb = bodies_[static_cast<size_t>(b)].pose;
        worldB = pb.position + pb.rotation * j.positionB;
        worldRotB = pb.rotation * j.rotationB;
    }
    // A joint is kept only while it refers to the same objects. A rebuilt body keeps its slot but
    // has a new generation, which forces a new joint; for a fixed frame the generation of B does
    // not matter.
    bool current = j.backendJoint >= 0 && j.bodyA == a && j.generationA == A.generation && j.toWorld == toWorld &&
                   j.bodyB == b && (toWorld || j.generationB == bodies_[static_cast<size_t>(b)].generation);
    if (current) {
        if (toWorld && b >= 0) backend_->SetJointWorldFrame(j.backendJoint, worldB, worldRotB);
        return;
    }
    ReleaseJoint(j);
    JointDesc desc;
    desc.objectA = A.object;
    desc.positionA = j.positionA;
    desc.rotationA = j.rotationA;
    desc.objectB = toWorld ? -1 : bodies_[static_cast<size_t>(b)].object;
    desc.positionB = toWorld ? worldB : j.positionB;
    desc.rotationB = toWorld ? worldRotB : j.rotationB;
    // Negative limits count as zero, as does a twist range whose high end is below its low end.
    desc.swing1 = std::max(0.0f, joint.swing1Limit) * Mathf::Deg2Rad;
    desc.swing2 = std::max(0.0f, joint.swing2Limit) * Mathf::Deg2Rad;
    desc.twist = std::max(0.0f, joint.highTwistLimit - joint.lowTwistLimit) * 0.5f * Mathf::Deg2Rad;
    desc.enableCollision = joint.enableCollision;
    j.backendJoint = backend_->CreateJoint(desc);
    // These record what the joint was built against, for the check on the next sync and for
    // ReleaseBodyObject, which finds a body's joints by slot.
    j.bodyA = a;
    j.bodyB = b;
    j.generationA = A.generation;
    j.generationB = b >= 0 ? bodies_[static_cast<size_t>(b)].generation : 0;
    j.toWorld = toWorld;
}

}  // namespace platform
