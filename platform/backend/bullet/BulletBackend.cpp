// The rigid-body simulation of the physics world, on Bullet.
#include <BulletCollision/CollisionShapes/btScaledBvhTriangleMeshShape.h>
#include <BulletCollision/CollisionShapes/btTriangleShape.h>
#include <BulletCollision/NarrowPhaseCollision/btGjkEpa2.h>
#include <BulletCollision/NarrowPhaseCollision/btRaycastCallback.h>
#include <LinearMath/btTransformUtil.h>
#include <btBulletDynamicsCommon.h>

#include <cmath>
#include <memory>
#include <vector>

#include "platform/physics/PhysicsBackend.h"

namespace platform::physics_detail {
namespace {

// Bt converts to Bullet's types and Pl converts back. Both quaternion types are passed as x, y, z,
// w here, and the two-argument form builds a pose that rotates first and then translates.
btVector3 Bt(const Vector3& v) { return {v.x, v.y, v.z}; }
btQuaternion Bt(const Quaternion& q) { return {q.x, q.y, q.z, q.w}; }
Vector3 Pl(const btVector3& v) { return {v.x(), v.y(), v.z()}; }
Quaternion Pl(const btQuaternion& q) { return {q.x(), q.y(), q.z(), q.w()}; }
btTransform Bt(const Vector3& p, const Quaternion& q) { return btTransform(Bt(q), Bt(p)); }

// Drag as the fraction of speed kept per second, from the per-step rule v *= 1 / (1 + dt * drag).
btScalar Damping(float drag) {
    // Bullet keeps pow(1 - damping, dt) of the speed in a step, so the value returned is the
    // fraction lost per second. At 0.02 s there are 50 steps in a second: drag 1 keeps 1.02^-50,
    // about 0.37, and returns about 0.63. Zero or negative drag means no damping.
    const float dt = 0.02f;
    if (drag <= 0) return 0;
    return btScalar(1.0 - std::pow(1.0 + dt * drag, -1.0 / dt));
}

// The shape points into the array object, which in turn points into the two vectors, because
// Bullet does not copy mesh data. The vectors must therefore not change once the shape is built.
// Members are destroyed in reverse order, so the shape goes before the data it reads.
struct Mesh {
    std::vector<btVector3> vertices;
    std::vector<int> indices;
    std::unique_ptr<btTriangleIndexVertexArray> array;
    std::unique_ptr<btBvhTriangleMeshShape> shape;
};

// Owns everything Bullet refers to by raw pointer for one object. Bullet's world transform is
// always the object's pose times `com`, so each pose going in is multiplied by `com` and each pose
// coming out by its inverse. `body()` is null for static objects, which are plain collision
// objects.
struct Object {
    Motion motion = Motion::Static;
    int layer = 0;
    btTransform com;  // the object's frame -> its centre of mass
    btVector3 inertiaPerMass{0, 0, 0};
    std::vector<std::unique_ptr<btCollisionShape>> shapes;  // the last one is the root shape
    std::vector<std::shared_ptr<Mesh>> meshes;              // kept alive while the object uses them
    std::vector<int> partColliders;
    std::unique_ptr<btCollisionObject> object;
    btRigidBody* body() const { return btRigidBody::upcast(object.get()); }
};

struct Joint {
    std::unique_ptr<btConeTwistConstraint> constraint;
    // Kept because replacing the world-side frame later means handing Bullet both frames again.
    btTransform frameA;
};

// Used only as a weight when finding the centre of mass. 4.18879 is 4/3 pi, and a capsule is a
// cylinder of height 2 * halfHeight plus two half spheres. Meshes weigh nothing, so they do not
// shift the centre.
float PartVolume(const BodyPart& p) {
    switch (p.kind) {
        case ShapeKind::Sphere:
            return 4.18879f * p.radius * p.radius * p.radius;
        case ShapeKind::Box:
            return 8 * p.halfExtents.x * p.halfExtents.y * p.halfExtents.z;
        case ShapeKind::Capsule:
            return 3.14159f * p.radius * p.radius * 2 * p.halfHeight + 4.18879f * p.radius * p.radius * p.radius;
        case ShapeKind::Mesh:
            return 0;
    }
    return 0;
}

// Decides which pairs the broadphase keeps. Once installed, Bullet asks this callback instead of
// comparing collision groups and masks, so pairs in which neither object can be pushed have to be
// refused here as well.
class LayerFilter : public btOverlapFilterCallback {
public:
    const uint32_t* rows = nullptr;
    bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override {
        auto* a = static_cast<btCollisionObject*>(p0->m_clientObject);
        auto* b = static_cast<btCollisionObject*>(p1->m_clientObject);
        if (a->isStaticOrKinematicObject() && b->isStaticOrKinematicObject()) return false;
        auto* oa = static_cast<const Object*>(a->getUserPointer());
        auto* ob = static_cast<const Object*>(b->getUserPointer());
        // Bit n of row m says whether layers m and n collide. Only the first object's row is read
        // and the order of the pair is up to Bullet, so the matrix has to be symmetric. Without a
        // matrix, all layers collide.
        if (rows && oa && ob && !((rows[oa->layer & 31] >> (ob->layer & 31)) & 1u)) return false;
        // Each object has its own list of objects to ignore, so both sides are asked.
        return a->checkCollideWith(b) && b->checkCollideWith(a);
    }
};

// Tests one convex shape against the triangles a mesh query hands over. Triangles arrive in the
// mesh's unscaled space and are scaled, then posed, into world space before the test.
class TriangleOverlap : public btTriangleCallback {
public:
    TriangleOverlap(const btConvexShape& convex, const btTransform& convexPose, const btTransform& meshPose,
                    const btVector3& scale)
        : convex_(convex), convexPose_(convexPose), meshPose_(meshPose), scale_(scale) {}
    void processTriangle(btVector3* t, int, int) override {
        // The traversal cannot be stopped from here, so the remaining triangles are skipped
        // cheaply.
        if (hit) return;
        btTriangleShape tri(meshPose_ * (t[0] * scale_), meshPose_ * (t[1] * scale_), meshPose_ * (t[2] * scale_));
        tri.setMargin(0);
        btGjkEpaSolver2::sResults r;
        btTransform identity = btTransform::getIdentity();
        // Distance works on shapes without their margins and returns false when those cores
        // intersect. The margin has to be added back: a sphere's core is just its centre and its
        // margin is the radius, so a sphere of radius 0.5 hits a triangle 0.4 away from its
        // centre.
        if (!btGjkEpaSolver2::Distance(&tri, identity, &convex_, convexPose_, btVector3(1, 0, 0), r) ||
            r.distance <= convex_.getMargin())
            hit = true;
    }
    bool hit = false;

private:
    const btConvexShape& convex_;
    btTransform convexPose_, meshPose_;
    btVector3 scale_;
};

// Keeps the closest hit of a ray. The returned fraction becomes Bullet's new cut-off, so triangles
// farther along the ray are no longer reported. `best` starts at 2, beyond the 0..1 range of real
// hits, to mean that nothing was hit.
class NearestTriangle : public btTriangleRaycastCallback {
public:
    using btTriangleRaycastCallback::btTriangleRaycastCallback;
    btScalar reportHit(const btVector3& normal, btScalar fraction, int, int) override {
        if (fraction < best) {
            best = fraction;
            bestNormal = normal;
        }
        return fraction;
    }
    btScalar best = 2;
    btVector3 bestNormal{0, 1, 0};
};

// A convex Bullet shape for a world shape, placed at `pose`.
std::unique_ptr<btConvexShape> ConvexFor(const WorldShape& s, btTransform& pose) {
    switch (s.kind) {
        case ShapeKind::Sphere:
            pose = btTransform(btQuaternion::getIdentity(), Bt(s.center));
            return std::make_unique<btSphereShape>(s.radius);
        case ShapeKind::Box: {
            pose = Bt(s.center, s.rotation);
            auto box = std::make_unique<btBoxShape>(Bt(s.halfExtents));
            // Bullet keeps the box's outer size when its margin changes, so a zero margin gives
            // the distance test the exact box with sharp corners.
            box->setMargin(0);
            return box;
        }
        case ShapeKind::Capsule: {
            // Bullet's capsule stands along Y and its height leaves out the round caps. From
            // (0,0,0) to (0,2,0) with radius 0.5 the shape has height 2, overall length 3, and
            // sits at (0,1,0). When both ends coincide there is no direction to turn to, so up is
            // used.
            Vector3 axis = s.p1 - s.p0;
            Quaternion q = Quaternion::FromToRotation(Vector3::up(), axis.sqrMagnitude() > 0 ? axis : Vector3::up());
            pose = Bt((s.p0 + s.p1) * 0.5f, q);
            return std::make_unique<btCapsuleShape>(s.radius, axis.magnitude());
        }
        case ShapeKind::Mesh:
            break;
    }
    return nullptr;
}

// Handles are indices into the object, mesh and joint lists, and methods use them without checking
// them. Calls meant for moving bodies, such as setting velocities or applying forces, need a
// handle whose object is not static, since a static one has no rigid body.
class BulletBackend final : public PhysicsBackend {
public:
    BulletBackend() : dispatcher_(&config_), world_(&dispatcher_, &broadphase_, &solver_, &config_) {
        world_.getPairCache()->setOverlapFilterCallback(&filter_);
        // Bullet then refreshes bounding boxes only for active objects, which saves work for
        // sleeping and static ones. This is why SetPose updates the box itself.
        world_.setForceUpdateAllAabbs(false);
        world_.setGravity(btVector3(0, -9.81f, 0));
    }
    ~BulletBackend() override {
        // Constraints refer to their bodies, so they leave the world first. Everything is taken
        // out before the lists are destroyed, which happens ahead of the world because they are
        // declared after it.
        for (auto& j : joints_)
            if (j) world_.removeConstraint(j->constraint.get());
        for (auto& o : objects_)
            if (o) Remove(*o);
    }

    void SetGravity(const Vector3& g) override {
        world_.setGravity(Bt(g));
        // Bullet's own setGravity passes the new value only to active bodies. This loop also
        // reaches sleeping ones, so they fall correctly when they wake, and skips bodies that have
        // opted out of gravity.
        for (auto& o : objects_)
            if (o && o->body() && !(o->body()->getFlags() & BT_DISABLE_WORLD_GRAVITY)) o->body()->setGravity(Bt(g));
    }
    // The pointer is kept, not the table, so the rows must stay alive while this backend uses
    // them.
    void SetLayerMatrix(const uint32_t* rows) override { filter_.rows = rows; }

    // Returns -1 when there is no vertex or not even one full triangle; one or two leftover
    // indices at the end are ignored. The indices must refer to existing vertices.
    int CreateMesh(const std::vector<Vector3>& vertices, const std::vector<int>& triangles) override {
        if (vertices.empty() || triangles.size() < 3) return -1;
        auto m = std::make_shared<Mesh>();
        for (const Vector3& v : vertices) m->vertices.push_back(Bt(v));
        m->indices = triangles;
        btIndexedMesh part;
        part.m_numTriangles = static_cast<int>(triangles.size() / 3);
        // These pointers go into the Mesh's own copies rather than the arguments, which may be
        // gone after this call. Both vectors must be filled by now, since the shape builds its
        // tree from them on construction.
        part.m_triangleIndexBase = reinterpret_cast<const unsigned char*>(m->indices.data());
        part.m_triangleIndexStride = 3 * sizeof(int);
        part.m_numVertices = static_cast<int>(m->vertices.size());
        part.m_vertexBase = reinterpret_cast<const unsigned char*>(m->vertices.data());
        part.m_vertexStride = sizeof(btVector3);
        part.m_indexType = PHY_INTEGER;
        part.m_vertexType = PHY_FLOAT;
        m->array = std::make_unique<btTriangleIndexVertexArray>();
        m->array->addIndexedMesh(part, PHY_INTEGER);
        m->shape = std::make_unique<btBvhTriangleMeshShape>(m->array.get(), true);
        return Store(meshes_, std::move(m));
    }
    // Drops only this list's reference. Objects built from the mesh share ownership and keep it
    // alive, while the handle becomes free for reuse.
    void DestroyMesh(int mesh) override { meshes_[static_cast<size_t>(mesh)].reset(); }

    // The ray is given in the mesh's own unscaled space, as no pose or scale is applied.
    // `fraction` runs from 0 at `from` to 1 at `to`; on a miss both outputs stay untouched.
    bool RaycastMesh(int mesh, const Vector3& from, const Vector3& to, float& fraction, Vector3& normal) override {
        const auto& m = meshes_[static_cast<size_t>(mesh)];
        NearestTriangle cb(Bt(from), Bt(to));
        m->shape->performRaycast(&cb, Bt(from), Bt(to));
        if (cb.best > 1) return false;
        fraction = cb.best;
        normal = Pl(cb.bestNormal.normalized());
        return true;
    }

    // Touching counts as overlap, and two meshes never overlap. Distances are measured between the
    // cores without margins: spheres of radius 1 and 0.5 with centres 1.4 apart overlap, because
    // 1.4 <= 1 + 0.5.
    bool Overlap(const WorldShape& a, const WorldShape& b) override {
        if (a.kind == ShapeKind::Mesh && b.kind == ShapeKind::Mesh) return false;
        if (a.kind == ShapeKind::Mesh) return MeshOverlap(a, b);
        if (b.kind == ShapeKind::Mesh) return MeshOverlap(b, a);
        btTransform pa, pb;
        auto sa = ConvexFor(a, pa), sb = ConvexFor(b, pb);
        btGjkEpaSolver2::sResults r;
        if (!btGjkEpaSolver2::Distance(sa.get(), pa, sb.get(), pb, btVector3(1, 0, 0), r)) return true;
        return r.distance <= sa->getMargin() + sb->getMargin();
    }

    int CreateObject(const ObjectDesc& d) override {
        auto o = std::make_unique<Object>();
        o->motion = d.motion;
        o->layer = d.layer;
        btCollisionShape* root = BuildShape(*o, d);
        btTransform pose = Bt(d.position, d.rotation) * o->com;
        if (d.motion == Motion::Static) {
            o->object = std::make_unique<btCollisionObject>();
            o->object->setCollisionShape(root);
            o->object->setWorldTransform(pose);
            o->object->setFriction(0.6f);
        } else {
            o->object = MakeBody(*o, d, root, pose);
        }
        // The layer filter reads this pointer as soon as Add puts the object into the broadphase,
        // so it has to be set first. Moving the unique_ptr into the list does not move the Object,
        // so the address stays valid.
        o->object->setUserPointer(o.get());
        Object* raw = o.get();
        int handle = Store(objects_, std::move(o));
        Add(*raw);
        return handle;
    }
    // Joints attached to the object must be destroyed before it, as their constraints refer to its
    // body.
    void DestroyObject(int handle) override {
        auto& o = objects_[static_cast<size_t>(handle)];
        Remove(*o);
        o.reset();
    }

    void SetPose(int handle, const Vector3& position, const Quaternion& rotation) override {
        Object& o = *objects_[static_cast<size_t>(handle)];
        btTransform t = Bt(position, rotation) * o.com;
        o.object->setWorldTransform(t);
        // Bullet works out a kinematic body's velocity from the gap between this transform and the
        // world transform. Setting both makes the move a teleport that does not fling whatever it
        // touches.
        o.object->setInterpolationWorldTransform(t);
        if (btRigidBody* b = o.body()) b->activate(true);
        world_.updateSingleAabb(o.object.get());
    }
    void MoveKinematic(int handle, const Vector3& position, const Quaternion& rotation, float) override {
        Object& o = *objects_[static_cast<size_t>(handle)];
        // The interpolation transform is deliberately left behind, so the next step sees the
        // distance covered. The step's own length is used, which is why the time argument is
        // ignored.
        o.object->setWorldTransform(Bt(position, rotation) * o.com);  // Bullet derives the velocity from the move
    }
    void SetVelocity(int handle, const Vector3& v, const Vector3& w) override {
        btRigidBody* b = objects_[static_cast<size_t>(handle)]->body();
        b->setLinearVelocity(Bt(v));
        b->setAngularVelocity(Bt(w));
        b->activate(true);
    }
    void SetMassProperties(int handle, float mass, bool useGravity, float drag, float angularDrag) override {
        Object& o = *objects_[static_cast<size_t>(handle)];
        btRigidBody* b = o.body();
        // inertiaPerMass is the inertia at mass 1, so it scales directly: 0.4 at mass 5 gives 2.
        // The mass must be above zero, because Bullet treats a body with zero mass as static.
        b->setMassProps(mass, o.inertiaPerMass * mass);
        // setMassProps changes only the local inertia. Without this call the world-space tensor,
        // which ApplyAngularAcceleration reads, would stay old until a later step.
        b->updateInertiaTensor();
        b->setDamping(Damping(drag), Damping(angularDrag));
        // Comes after the mass, since Bullet stores gravity as a force computed from the current
        // mass.
        SetBodyGravity(*b, useGravity);
        b->activate(true);
    }
    void ApplyForce(int handle, const Vector3& f) override { Wake(handle)->applyCentralForce(Bt(f)); }
    void ApplyTorque(int handle, const Vector3& t) override { Wake(handle)->applyTorque(Bt(t)); }
    void ApplyTorqueImpulse(int handle, const Vector3& t) override { Wake(handle)->applyTorqueImpulse(Bt(t)); }
    void ApplyAngularAcceleration(int handle, const Vector3& a) override {
        btRigidBody* b = Wake(handle);
        // Torque is inertia times acceleration, and Bullet stores the inverse inertia, so it is
        // inverted back. With an inertia of 2 about an axis, an acceleration of 3 needs a torque
        // of 6, making the result independent of the body's mass.
        b->applyTorque(b->getInvInertiaTensorWorld().inverse() * Bt(a));
    }

    BodyState GetState(int handle) const override {
        const Object& o = *objects_[static_cast<size_t>(handle)];
        // Undoes the centre-of-mass offset applied when the pose was set. The linear velocity
        // below is that of the centre of mass, not of the object's origin.
        btTransform t = o.object->getWorldTransform() * o.com.inverse();
        BodyState s;
        s.position = Pl(t.getOrigin());
        s.rotation = Pl(t.getRotation());
        if (const btRigidBody* b = o.body()) {
            s.velocity = Pl(b->getLinearVelocity());
            s.angularVelocity = Pl(b->getAngularVelocity());
            s.awake = b->isActive();
        }
        return s;
    }

    // Frames are given relative to each object and shifted here to its centre of mass, which is
    // where Bullet measures from. With a negative objectB the joint hangs on Bullet's shared fixed
    // body, so frame B is a world pose. Any objects named must have rigid bodies.
    int CreateJoint(const JointDesc& d) override {
        Object& a = *objects_[static_cast<size_t>(d.objectA)];
        btTransform frameA = a.com.inverse() * Bt(d.positionA, d.rotationA);
        btRigidBody* bodyB = &btTypedConstraint::getFixedBody();
        btTransform frameB = Bt(d.positionB, d.rotationB);
        if (d.objectB >= 0) {
            Object& b = *objects_[static_cast<size_t>(d.objectB)];
            bodyB = b.body();
            frameB = b.com.inverse() * frameB;
        }
        auto j = std::make_unique<Joint>();
        j->frameA = frameA;
        j->constraint = std::make_unique<btConeTwistConstraint>(*a.body(), *bodyB, frameA, frameB);
        j->constraint->setLimit(d.swing1, d.swing2, d.twist);
        world_.addConstraint(j->constraint.get(), !d.enableCollision);
        a.body()->activate(true);
        return Store(joints_, std::move(j));
    }
    void DestroyJoint(int handle) override {
        auto& j = joints_[static_cast<size_t>(handle)];
        world_.removeConstraint(j->constraint.get());
        j.reset();
    }
    // Meant for joints made without an objectB: only then is the second frame a world pose, and it
    // is passed on without any centre-of-mass shift.
    void SetJointWorldFrame(int handle, const Vector3& position, const Quaternion& rotation) override {
        Joint& j = *joints_[static_cast<size_t>(handle)];
        j.constraint->setFrames(j.frameA, Bt(position, rotation));
    }

    // Zero substeps makes Bullet advance exactly once by dt, without splitting it or saving up
    // time, so the caller has to supply steady steps.
    void Step(float dt) override { world_.stepSimulation(dt, 0); }

    void Contacts(std::vector<ContactPoint>& out) const override {
        out.clear();
        int n = dispatcher_.getNumManifolds();
        for (int i = 0; i < n; ++i) {
            const btPersistentManifold* m = dispatcher_.getManifoldByIndexInternal(i);
            auto* a = static_cast<const Object*>(m->getBody0()->getUserPointer());
            auto* b = static_cast<const Object*>(m->getBody1()->getUserPointer());
            if (!a || !b) continue;
            for (int k = 0; k < m->getNumContacts(); ++k) {
                const btManifoldPoint& pt = m->getContactPoint(k);
                // Manifolds also hold points that are close but still apart. A positive distance
                // is a gap, and gaps up to 0.01 still count as contact.
                if (pt.getDistance() > 0.01f) continue;
                ContactPoint c;
                c.colliderA = PartCollider(*a, pt.m_index0);
                c.colliderB = PartCollider(*b, pt.m_index1);
                c.point = Pl((pt.getPositionWorldOnA() + pt.getPositionWorldOnB()) * 0.5f);
                // Points from B towards A.
                c.normalOnB = Pl(pt.m_normalWorldOnB);
                out.push_back(c);
            }
        }
    }

private:
    // Reuses the first empty slot so that other handles stay unchanged: with slots 0 to 2 and 1
    // destroyed, the next item gets 1. A handle kept after its item is destroyed may thus come to
    // name a different one.
    template <class T>
    static int Store(std::vector<T>& list, T item) {
        for (size_t i = 0; i < list.size(); ++i)
            if (!list[i]) {
                list[i] = std::move(item);
                return static_cast<int>(i);
            }
        list.push_back(std::move(item));
        return static_cast<int>(list.size()) - 1;
    }

    // Maps a contact's index to a collider. An object with one part ignores the index, since a
    // lone mesh reports triangle numbers there. An index outside the list falls back to the first
    // part, and an object without parts gives -1.
    static int PartCollider(const Object& o, int index) {
        if (o.partColliders.empty()) return -1;
        if (o.partColliders.size() == 1 || index < 0 || static_cast<size_t>(index) >= o.partColliders.size())
            return o.partColliders[0];
        return o.partColliders[static_cast<size_t>(index)];
    }

    btRigidBody* Wake(int handle) {
        btRigidBody* b = objects_[static_cast<size_t>(handle)]->body();
        b->activate(true);
        return b;
    }

    // The flag stops later world gravity changes from reaching the body; the explicit value
    // replaces whatever it has now.
    void SetBodyGravity(btRigidBody& b, bool useGravity) {
        if (useGravity) {
            b.setFlags(b.getFlags() & ~BT_DISABLE_WORLD_GRAVITY);
            b.setGravity(world_.getGravity());
        } else {
            b.setFlags(b.getFlags() | BT_DISABLE_WORLD_GRAVITY);
            b.setGravity(btVector3(0, 0, 0));
        }
    }

    btCollisionShape* PartShape(Object& o, const BodyPart& p) {
        std::unique_ptr<btCollisionShape> s;
        switch (p.kind) {
            case ShapeKind::Sphere:
                s = std::make_unique<btSphereShape>(p.radius);
                break;
            case ShapeKind::Box:
                s = std::make_unique<btBoxShape>(Bt(p.halfExtents));
                break;
            case ShapeKind::Capsule:
                s = std::make_unique<btCapsuleShape>(p.radius, 2 * p.halfHeight);
                break;
            case ShapeKind::Mesh: {
                std::shared_ptr<Mesh> mesh = meshes_[static_cast<size_t>(p.mesh)];
                // The scaled shape only points at the shared mesh shape, so the object holds a
                // reference of its own.
                o.meshes.push_back(mesh);
                s = std::make_unique<btScaledBvhTriangleMeshShape>(mesh->shape.get(), Bt(p.meshScale));
                break;
            }
        }
        o.shapes.push_back(std::move(s));
        return o.shapes.back().get();
    }

    // Static objects use their one shape as it is; bodies use a compound around their centre of mass.
    btCollisionShape* BuildShape(Object& o, const ObjectDesc& d) {
        o.com = btTransform::getIdentity();
        for (int i = 0; i < d.partCount; ++i) o.partColliders.push_back(d.parts[i].collider);
        if (d.motion == Motion::Static && d.partCount == 1) {
            const BodyPart& p = d.parts[0];
            btCollisionShape* s = PartShape(o, p);
            // Here `com` holds the part's offset within the object rather than a centre of mass,
            // so the bare shape lands in the right place without a compound.
            o.com = Bt(p.position, p.rotation);
            return s;
        }
        // Average of the part positions weighted by volume. Boxes of volume 8 at x = 0 and volume
        // 1 at x = 9 give (0 * 8 + 9 * 1) / 9 = 1, so the children sit at -1 and 8. Objects that
        // are not dynamic, and those with no volume, skip the division.
        Vector3 centre;
        float volume = 0;
        if (d.motion == Motion::Dynamic)
            for (int i = 0; i < d.partCount; ++i) {
                float v = PartVolume(d.parts[i]);
                centre += d.parts[i].position * v;
                volume += v;
            }
        if (volume > 0) centre = centre / volume;
        o.com = btTransform(btQuaternion::getIdentity(), Bt(centre));
        auto compound = std::make_unique<btCompoundShape>(d.partCount > 8);
        // Children are added in part order, so a child index from a contact also finds the right
        // entry in partColliders.
        for (int i = 0; i < d.partCount; ++i) {
            const BodyPart& p = d.parts[i];
            compound->addChildShape(Bt(p.position - centre, p.rotation), PartShape(o, p));
        }
        o.shapes.push_back(std::move(compound));
        return o.shapes.back().get();
    }

    std::unique_ptr<btCollisionObject> MakeBody(Object& o, const ObjectDesc& d, btCollisionShape* shape,
                                                const btTransform& pose) {
        bool dynamic = d.motion == Motion::Dynamic;
        btVector3 inertia(0, 0, 0);
        if (dynamic) {
            // The cast holds because BuildShape gives every dynamic object a compound, even one
            // with a single part.
            auto* compound = static_cast<btCompoundShape*>(shape);
            if (compound->getNumChildShapes() > 0)
                shape->calculateLocalInertia(1.0f, inertia);
            else
                inertia = btVector3(0.1f, 0.1f, 0.1f);  // a body without solid parts spins like a small ball
            o.inertiaPerMass = inertia;
        }
        btRigidBody::btRigidBodyConstructionInfo ci(dynamic ? d.mass : 0, nullptr, shape,
                                                    inertia * (dynamic ? d.mass : 0));
        ci.m_startWorldTransform = pose;
        ci.m_friction = 0.6f;
        ci.m_linearDamping = Damping(d.drag);
        ci.m_angularDamping = Damping(d.angularDrag);
        auto body = std::make_unique<btRigidBody>(ci);
        if (dynamic) {
            body->setLinearVelocity(Bt(d.velocity));
            body->setAngularVelocity(Bt(d.angularVelocity));
            if (!d.useGravity) body->setFlags(body->getFlags() | BT_DISABLE_WORLD_GRAVITY);
        } else {
            body->setCollisionFlags(body->getCollisionFlags() | btCollisionObject::CF_KINEMATIC_OBJECT);
            // A kinematic body must not fall asleep, or Bullet would stop following its moves.
            body->setActivationState(DISABLE_DEACTIVATION);
        }
        return body;
    }

    void Add(Object& o) {
        if (btRigidBody* b = o.body()) {
            // addRigidBody hands the world's gravity to dynamic bodies that lack the opt-out flag,
            // so MakeBody has to set that flag before this point.
            world_.addRigidBody(b);
            if (o.motion == Motion::Dynamic && (b->getFlags() & BT_DISABLE_WORLD_GRAVITY))
                b->setGravity(btVector3(0, 0, 0));
        } else {
            world_.addCollisionObject(o.object.get(), btBroadphaseProxy::StaticFilter,
                                      btBroadphaseProxy::AllFilter ^ btBroadphaseProxy::StaticFilter);
        }
    }
    void Remove(Object& o) {
        if (btRigidBody* b = o.body())
            world_.removeRigidBody(b);
        else
            world_.removeCollisionObject(o.object.get());
    }

    // Finds the triangles near the other shape through the mesh's tree, then tests each one
    // exactly. A negative mesh handle, as returned for an unusable mesh, overlaps nothing.
    bool MeshOverlap(const WorldShape& mesh, const WorldShape& other) {
        if (mesh.mesh < 0) return false;
        btTransform pose;
        auto convex = ConvexFor(other, pose);
        if (!convex) return false;
        btTransform meshPose = Bt(mesh.center, mesh.rotation);
        btVector3 scale = Bt(mesh.scale);
        // The other shape's box, in the mesh's unscaled space.
        btVector3 lo, hi;
        convex->getAabb(meshPose.inverse() * pose, lo, hi);
        btVector3 inv(1 / scale.x(), 1 / scale.y(), 1 / scale.z());
        btVector3 a = lo * inv, b = hi * inv;
        // A negative scale swaps the ends of the box, so they are sorted again: 1 to 3 under scale
        // -2 becomes -0.5 to -1.5, giving -1.5 as minimum and -0.5 as maximum.
        btVector3 mn(std::fmin(a.x(), b.x()), std::fmin(a.y(), b.y()), std::fmin(a.z(), b.z()));
        btVector3 mx(std::fmax(a.x(), b.x()), std::fmax(a.y(), b.y()), std::fmax(a.z(), b.z()));
        TriangleOverlap cb(*convex, pose, meshPose, scale);
        meshes_[static_cast<size_t>(mesh.mesh)]->shape->processAllTriangles(&cb, mn, mx);
        return cb.hit;
    }

    // The declaration order matters: the dispatcher is built from the configuration, and the world
    // from all four members above it. Destruction runs backwards, so the world goes before the
    // parts it uses.
    btDefaultCollisionConfiguration config_;
    btCollisionDispatcher dispatcher_;
    btDbvtBroadphase broadphase_;
    btSequentialImpulseConstraintSolver solver_;
    btDiscreteDynamicsWorld world_;
    LayerFilter filter_;
    std::vector<std::unique_ptr<Object>> objects_;
    std::vector<std::shared_ptr<Mesh>> meshes_;
    std::vector<std::unique_ptr<Joint>> joints_;
};

}  // namespace

std::unique_ptr<PhysicsBackend> CreateBulletBackend() { return std::make_unique<BulletBackend>(); }

}  // namespace platform::physics_detail
