/*
 * Keeps a proxy for each registered collider in line with its component and transform, and runs
 * the physics step over them. Transform changes only mark watch entries dirty; SyncChanged turns
 * these into a list of colliders, and SyncCollider updates each one's shape, grid cells and the
 * flags and travel that the pair pass reads. Proxies are addressed by slot, and slots are reused,
 * so an epoch tells a slot's present owner from earlier ones. OnPhysicsStep fixes the order: sync,
 * attachment, bodies and joints, backend step, contacts, trigger pairs, then delivery of reports.
 */
#include "platform/physics/PhysicsWorld.h"

#include <algorithm>
#include <cmath>

#include "platform/physics/Collider.h"
#include "platform/physics/MeshCollider.h"
#include "platform/physics/PhysicsSettings.h"
#include "platform/physics/Rigidbody.h"
#include "platform/runtime/Debug.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Transform.h"

namespace platform {

using namespace physics_detail;

namespace {

bool SamePose(const Vector3& pa, const Quaternion& ra, const Vector3& sa, const Vector3& pb, const Quaternion& rb,
              const Vector3& sb) {
    return pa == pb && ra == rb && sa == sb;
}

}  // namespace

PhysicsWorld::PhysicsWorld(Scene& scene) : scene_(scene), backend_(CreateBulletBackend()) {
    backend_->SetLayerMatrix(layerRows_);
}

PhysicsWorld* PhysicsWorld::Of(Scene& scene) { return scene.FindSystem<PhysicsWorld>(); }

PhysicsWorld::~PhysicsWorld() {
    // Colliders go before bodies because DropCollider still reaches into bodies_ to take itself
    // off its body's list.
    for (size_t i = 0; i < colliders_.size(); ++i)
        if (colliders_[i].collider) DropCollider(static_cast<int>(i));
    for (size_t i = 0; i < bodies_.size(); ++i)
        if (bodies_[i].body) DropBody(static_cast<int>(i));
    for (JointProxy& j : joints_)
        if (j.joint) ReleaseJoint(j);
}

// ---- poses ----------------------------------------------------------------------------------

// World pose from the parent chain in one pass, with the same arithmetic as Transform's accessors.
void PhysicsWorld::ReadPose(const Transform* t, Pose& out) const {
    constexpr int kDepth = 32;
    const Transform* chain[kDepth];
    int n = 0;
    for (const Transform* c = t; c && n < kDepth; c = c->parent()) chain[n++] = c;
    // The chain was cut off at kDepth with ancestors left above it, so the pose comes from
    // Transform's own accessors instead.
    if (chain[n - 1]->parent()) {
        out = {t->position(), t->rotation(), t->lossyScale()};
        return;
    }
    const Transform* root = chain[n - 1];
    Vector3 p = root->localPosition(), s = root->localScale();
    Quaternion r = root->localRotation();
    for (int i = n - 2; i >= 0; --i) {
        const Transform* c = chain[i];
        // Position must be updated first, while r and s are still the parent's: under a parent at
        // x = 10 with scale 2 and no rotation, a child at local x = 1 lands at 10 + 2 * 1 = 12.
        p = p + r * Vector3::Scale(s, c->localPosition());
        r = r * c->localRotation();
        s = Vector3::Scale(s, c->localScale());
    }
    out = {p, r, s};
}

// Gives the transform's entry in watches_, making one if this world does not watch it yet.
// Colliders below the same transform share that entry, so one change marks them all.
int PhysicsWorld::WatchEntry(Transform* t) {
    if (t->watcher() == this) return t->watchEntry();
    int entry;
    if (!freeWatches_.empty()) {
        entry = freeWatches_.back();
        freeWatches_.pop_back();
    } else {
        entry = static_cast<int>(watches_.size());
        watches_.emplace_back();
    }
    WatchedTransform& w = watches_[static_cast<size_t>(entry)];
    w.transform = t;
    w.dirty = false;
    t->Watch(this, entry);
    return entry;
}

void PhysicsWorld::Watch(ColliderProxy& p) {
    // Registers the collider with its own transform and its ancestors, so that moving any of these
    // marks it for a sync. Past kMaxWatched the climb stops and the collider is marked deep;
    // SyncColliders then reads its pose at every sweep.
    p.watchedCount = 0;
    int slot = p.collider->slot_;
    Transform* t = p.collider->transform();
    for (; t && p.watchedCount < kMaxWatched; t = t->parent()) {
        int entry = WatchEntry(t);
        watches_[static_cast<size_t>(entry)].colliders.push_back(slot);
        p.watched[p.watchedCount++] = entry;
    }
    p.deep = t != nullptr;
}

void PhysicsWorld::Unwatch(ColliderProxy& p) {
    // Taken from the proxy's place in colliders_, since DropCollider has already set the
    // component's slot_ to -1 by this point.
    int slot = static_cast<int>(&p - colliders_.data());
    for (int i = 0; i < p.watchedCount; ++i) {
        size_t entry = static_cast<size_t>(p.watched[i]);
        WatchedTransform& w = watches_[entry];
        std::vector<int>& list = w.colliders;
        auto it = std::find(list.begin(), list.end(), slot);
        if (it != list.end()) {
            *it = list.back();
            list.pop_back();
        }
        if (!list.empty()) continue;
        if (w.transform) w.transform->Unwatch();
        w.transform = nullptr;
        // A dirty entry is still listed in dirtyWatches_, so SyncChanged frees it when it gets
        // there. Freeing it here as well would put it on the free list twice.
        if (!w.dirty) freeWatches_.push_back(static_cast<int>(entry));
    }
    p.watchedCount = 0;
}

// Whether the transforms it watches are still the ones it hangs from (an ancestor may have been
// moved under another parent).
bool PhysicsWorld::WatchesChain(const ColliderProxy& p) const {
    const Transform* t = p.transform;
    for (int i = 0; i < p.watchedCount; ++i, t = t->parent())
        if (!t || watches_[static_cast<size_t>(p.watched[i])].transform != t) return false;
    // The end of the chain must match too: if a watched root has since gained a parent, t is not
    // null while deep is false, and the chain no longer holds.
    return (t == nullptr) != p.deep;
}

void PhysicsWorld::TransformChanged(int entry) {
    WatchedTransform& w = watches_[static_cast<size_t>(entry)];
    // However often a transform moves between two syncs, it is listed once, and the pose is read
    // only at the sync.
    if (w.dirty) return;
    w.dirty = true;
    dirtyWatches_.push_back(entry);
}

// A transform destroyed while still watched (its colliders go at the next step).
void PhysicsWorld::TransformGone(int entry) {
    WatchedTransform& w = watches_[static_cast<size_t>(entry)];
    // Cleared so that Unwatch does not call into the destroyed transform later.
    w.transform = nullptr;
    TransformChanged(entry);
}

// Brings in line the colliders below the transforms changed since the last sync, each once.
void PhysicsWorld::SyncChanged() {
    // The round number stamps each collider as it is listed: when a parent and its child have both
    // moved, a collider below them is met under two entries but synced once.
    ++syncRound_;
    syncing_.clear();
    for (int slot : newColliders_) {
        ColliderProxy& p = colliders_[static_cast<size_t>(slot)];
        if (p.syncRound == syncRound_) continue;
        p.syncRound = syncRound_;
        syncing_.push_back(slot);
    }
    for (int entry : dirtyWatches_) {
        WatchedTransform& w = watches_[static_cast<size_t>(entry)];
        w.dirty = false;
        for (int slot : w.colliders) {
            ColliderProxy& p = colliders_[static_cast<size_t>(slot)];
            if (p.syncRound == syncRound_) continue;
            p.syncRound = syncRound_;
            syncing_.push_back(slot);
        }
        if (w.colliders.empty()) freeWatches_.push_back(entry);
    }
    dirtyWatches_.clear();
    // Runs only after the list is complete, because SyncCollider may unwatch and watch again,
    // which changes the very lists walked above. A slot dropped since it was listed is no longer
    // alive and is passed over.
    for (int slot : syncing_)
        if (colliders_[static_cast<size_t>(slot)].alive) {
            ++poseSyncs_;
            SyncCollider(slot, true);
        }
}

// ---- colliders ------------------------------------------------------------------------------

int PhysicsWorld::AllocateCollider() {
    if (!freeColliders_.empty()) {
        int slot = freeColliders_.back();
        freeColliders_.pop_back();
        return slot;
    }
    // Growing may move the whole array, so no reference to a proxy may be held across this call.
    // pairsOf_ grows with it because both are indexed by slot.
    colliders_.emplace_back();
    pairsOf_.emplace_back();
    // The per-step lists of colliders hold each collider about once: room for all of them.
    if (dueScan_.capacity() < colliders_.size()) {
        size_t room = 2 * colliders_.size();
        for (std::vector<int>* v :
             {&dueScan_, &flagged_, &queryList_, &syncing_, &touchers_, &newColliders_, &attachList_})
            v->reserve(room);
    }
    return static_cast<int>(colliders_.size()) - 1;
}

void PhysicsWorld::AddCollider(Collider& c) {
    if (c.slot_ >= 0 || c.destroyed()) return;
    int slot = AllocateCollider();
    ColliderProxy& p = colliders_[static_cast<size_t>(slot)];
    p.collider = &c;
    p.transform = c.transform();
    p.gameObject = c.gameObject();
    p.alive = true;
    // Must be set before the proxy is filed and watched, as File and Watch take the slot from the
    // component.
    c.slot_ = slot;
    p.layer = c.gameObject()->layer();
    p.isTrigger = c.isTrigger;
    p.parent = c.transform()->parent();
    // No real component count equals this, so ListenMask builds the mask instead of returning a
    // stored one.
    p.listenComponents = ~size_t(0);
    ListenMask(p);
    ReadPose(c.transform(), p.pose);
    p.params[0] = c.center.x, p.params[1] = c.center.y, p.params[2] = c.center.z;
    c.ShapeParameters(p.params + 3);
    CreateMesh(p);
    RefreshShape(p, false);
    Watch(p);
    p.needsQuery = true;
    // The body is looked up in the next step. Until then the collider has no fixed shape in the
    // backend, and AttachedBody searches the parents itself.
    p.attachPending = true;
    queryList_.push_back(slot);
    attachList_.push_back(slot);
    newColliders_.push_back(slot);
    ++liveColliders_;
}

void PhysicsWorld::RemoveCollider(Collider& c) {
    if (c.slot_ >= 0) DropCollider(c.slot_);
}

void PhysicsWorld::DropCollider(int slot) {
    ColliderProxy& p = colliders_[static_cast<size_t>(slot)];
    if (!p.collider) return;
    if (auto* mesh = dynamic_cast<MeshCollider*>(p.collider)) mesh->meshHandle_ = -1;
    // Has to come before slot_ is reset, since the grid entry is found by that slot.
    Unfile(p);
    p.collider->slot_ = -1;
    Unwatch(p);
    if (p.object >= 0) backend_->DestroyObject(p.object);
    if (p.mesh >= 0) backend_->DestroyMesh(p.mesh);
    if (p.body >= 0) {
        BodyProxy& b = bodies_[static_cast<size_t>(p.body)];
        std::erase(b.colliders, slot);
        b.shapeDirty = true;
    }
    // Its pairs go at the next pass, without exit reports.
    ActivatePairsOf(slot);
    // Setting the count to 1 and taking 1 away brings it to zero whatever it was, which makes
    // Touch remove the slot from touchers_. Touch ignores a stale epoch or a dead proxy, so this
    // precedes the reset.
    if (p.toucherSlot >= 0) {
        p.touching = 1;
        Touch(static_cast<uint32_t>(slot), p.epoch, -1);
    }
    // The epoch outlives the reset, one higher: pairs and reports that still hold the old number
    // no longer match, even once another collider has the slot.
    uint32_t epoch = p.epoch + 1;
    p = ColliderProxy{};
    p.epoch = epoch;
    freeColliders_.push_back(slot);
    --liveColliders_;
}

void PhysicsWorld::CreateMesh(ColliderProxy& p) {
    auto* mesh = dynamic_cast<MeshCollider*>(p.collider);
    if (!mesh) return;
    if (p.mesh >= 0) backend_->DestroyMesh(p.mesh);
    const std::vector<Vector3>& vertices = mesh->meshVertices();
    const std::vector<int>& triangles = mesh->meshTriangles();
    size_t bad = 0;
    for (int index : triangles)
        if (index < 0 || static_cast<size_t>(index) >= vertices.size()) ++bad;
    // Seven indices fail because 7 % 3 is 1, and with four vertices an index of 4 fails. The
    // handle is then -1, which ray casts and UpdateStaticObject treat as no mesh.
    if (bad > 0 || triangles.size() % 3 != 0) {
        Debug::LogError("MeshCollider on " + mesh->gameObject()->name() +
                        ": triangle list must hold three valid vertex indices per triangle");
        p.mesh = -1;
    } else {
        p.mesh = backend_->CreateMesh(vertices, triangles);
    }
    Aabb local{};
    if (!vertices.empty()) {
        // Starts from the first vertex rather than from zero, which would stretch the box to the
        // origin.
        local = {vertices[0], vertices[0]};
        for (const Vector3& v : vertices) local = Aabb::Union(local, {v, v});
    }
    mesh->meshHandle_ = p.mesh;
    mesh->localBounds_ = local;
}

// Puts the collider in its layer's grid and records the layer and cells used. Unfile and Refile
// hand those records back to the grid, so they must change only together with it.
void PhysicsWorld::File(ColliderProxy& p) {
    p.gridLayer = static_cast<uint8_t>(p.layer & 31);
    SpatialGrid& grid = grids_[p.gridLayer];
    p.range = SpatialGrid::RangeOf(p.bounds);
    grid.Insert(static_cast<uint32_t>(p.collider->slot_), p.range);
    occupied_ |= 1u << p.gridLayer;
    p.filed = true;
}

void PhysicsWorld::Unfile(ColliderProxy& p) {
    if (!p.filed) return;
    // Goes by gridLayer, not layer: SyncCollider has already stored the new layer when it calls
    // this.
    SpatialGrid& grid = grids_[p.gridLayer];
    grid.Remove(static_cast<uint32_t>(p.collider->slot_), p.range);
    if (grid.empty()) occupied_ &= ~(1u << p.gridLayer);
    p.filed = false;
}

void PhysicsWorld::UpdateShape(ColliderProxy& p) {
    const Vector3& pos = p.pose.position;
    p.shape = p.collider->WorldShapeAt(pos, p.pose.rotation, p.pose.scale);
    p.bounds = BoundsOf(p.shape);
    // These offsets let TranslateShape follow a pure move without asking the collider again; they
    // hold only while rotation, scale and parameters stay as they are.
    p.centerOffset = p.shape.center - pos;
    p.p0Offset = p.shape.p0 - pos;
    p.p1Offset = p.shape.p1 - pos;
    p.boundsHalf = (p.bounds.max - p.bounds.min) * 0.5f;
    p.boundsOffset = (p.bounds.min + p.bounds.max) * 0.5f - pos;
}

void PhysicsWorld::TranslateShape(ColliderProxy& p) {
    const Vector3& pos = p.pose.position;
    // Worked out afresh from the position, so rounding does not build up over many moves: an
    // offset of 1 at position 8 gives 9.
    p.shape.center = pos + p.centerOffset;
    p.shape.p0 = pos + p.p0Offset;
    p.shape.p1 = pos + p.p1Offset;
    Vector3 c = pos + p.boundsOffset;
    p.bounds = {c - p.boundsHalf, c + p.boundsHalf};
}

void PhysicsWorld::Refile(ColliderProxy& p) {
    CellRange range = SpatialGrid::RangeOf(p.bounds);
    // While the cells stay the same, neither the grid nor the set of possible pairs changes, so
    // most small moves end here.
    if (range == p.range) return;
    grids_[p.gridLayer].Move(static_cast<uint32_t>(p.collider->slot_), p.range, range);
    p.range = range;
    if (!p.needsQuery) {
        p.needsQuery = true;
        queryList_.push_back(p.collider->slot_);
    }
}

void PhysicsWorld::RefreshShape(ColliderProxy& p, bool keepLeaf) {
    UpdateShape(p);
    if (keepLeaf)
        Refile(p);
    else
        File(p);
}

// Returns whether the collider moved or changed shape since it was last seen.
bool PhysicsWorld::SyncCollider(int slot, bool readPose) {
    ColliderProxy& p = colliders_[static_cast<size_t>(slot)];
    Collider* c = p.collider;
    if (c->destroyed()) {
        DropCollider(slot);
        return false;
    }
    Transform* t = p.transform;
    // Under a new parent the collider may belong to another body, so it is watched afresh and its
    // attachment is looked up again. The ancestors further up are compared only when the pose is
    // read.
    if (t->parent() != p.parent || (readPose && !WatchesChain(p))) {
        Unwatch(p);
        Watch(p);
        p.parent = t->parent();
        if (!p.attachPending) attachList_.push_back(slot);
        p.attachPending = true;
    }
    int layer = p.gameObject->layer();
    if (layer != p.layer || c->isTrigger != p.isTrigger) {
        p.layer = layer;
        p.isTrigger = c->isTrigger;
        p.flagsChanged = true;
        Flag(p, slot);
        // Each layer has its own grid, so a new layer means leaving one and entering another.
        Unfile(p);
        File(p);
        if (!p.needsQuery) queryList_.push_back(slot);
        p.needsQuery = true;
        if (p.body >= 0)
            bodies_[static_cast<size_t>(p.body)].shapeDirty = true;
        else
            UpdateStaticObject(slot);
    }
    Pose pose = p.pose;
    if (readPose) ReadPose(t, pose);
    float params[7] = {c->center.x, c->center.y, c->center.z};
    c->ShapeParameters(params + 3);
    // Without a fresh read the pose is the one kept: the per-step sweep of every collider only has to
    // compare the shape's parameters.
    bool poseChanged =
        readPose && !SamePose(pose.position, pose.rotation, pose.scale, p.pose.position, p.pose.rotation, p.pose.scale);
    bool paramsChanged = !std::equal(params, params + 7, p.params);
    if (!poseChanged && !paramsChanged) return false;
    // Only the shape's own parameters, from index 3 on, call for a new mesh; moving the center
    // does not.
    bool meshChanged = p.shape.kind == ShapeKind::Mesh && !std::equal(params + 3, params + 7, p.params + 3);
    bool translated = !paramsChanged && pose.rotation == p.pose.rotation && pose.scale == p.pose.scale;
    bool rescaled = paramsChanged || !(pose.scale == p.pose.scale);
    // Copied before the update, as Travel compares the old shape with the new one.
    WorldShape before = p.shape;
    p.pose = pose;
    std::copy(params, params + 7, p.params);
    if (meshChanged) CreateMesh(p);
    if (translated)
        TranslateShape(p);
    else
        UpdateShape(p);
    Refile(p);
    float travel = rescaled ? INFINITY : Travel(before, p.shape);
    // No finite distance bounds this change, so every pair of the collider is looked at again.
    // Otherwise travel adds up until it reaches the nearest due mark: with nextDue at 2.5, going
    // from 2.4 to 2.6 lists the collider for a scan.
    if (std::isinf(travel)) {
        p.reshaped = true;
        ActivatePairsOf(slot);
    } else {
        p.travel += travel;
        if (p.travel >= p.nextDue && !p.dueScan) {
            p.dueScan = true;
            dueScan_.push_back(slot);
        }
    }
    p.moved = true;
    Flag(p, slot);
    if (p.body >= 0 && paramsChanged) bodies_[static_cast<size_t>(p.body)].shapeDirty = true;
    if (p.object >= 0) {
        if (paramsChanged)
            UpdateStaticObject(slot);
        else
            backend_->SetPose(p.object, pose.position, pose.rotation);
    }
    return true;
}

void PhysicsWorld::RefreshCollider(Collider& c) {
    if (c.slot_ >= 0) SyncCollider(c.slot_, true);
}

void PhysicsWorld::SyncColliders(bool poses) {
    if (poses) SyncChanged();
    // Center, trigger flag, layer and shape parameters are compared for every live collider,
    // whether or not its transform reported a change.
    for (size_t i = 0; i < colliders_.size(); ++i)
        if (colliders_[i].alive) SyncCollider(static_cast<int>(i), poses || colliders_[i].deep);
}

// ---- which body a collider belongs to ------------------------------------------------------

int PhysicsWorld::FindBodySlot(const Transform* t) const {
    // The nearest body wins, starting with the collider's own object. One that is destroyed or has
    // no slot is passed over and the climb goes on; -1 means there is none.
    for (; t; t = t->parent())
        for (const auto& comp : t->gameObject()->components())
            if (auto* rb = dynamic_cast<Rigidbody*>(comp.get()))
                if (rb->slot_ >= 0 && !rb->destroyed()) return rb->slot_;
    return -1;
}

void PhysicsWorld::ResolveAttachment(int slot) {
    ColliderProxy& p = colliders_[static_cast<size_t>(slot)];
    if (!p.collider) return;
    // Cleared first, because UpdateStaticObject creates nothing while the attachment is pending.
    p.attachPending = false;
    SetAttachment(slot, FindBodySlot(p.collider->transform()));
}

void PhysicsWorld::SetAttachment(int slot, int body) {
    ColliderProxy& p = colliders_[static_cast<size_t>(slot)];
    if (p.body != body) {
        if (p.body >= 0) {
            BodyProxy& old = bodies_[static_cast<size_t>(p.body)];
            std::erase(old.colliders, slot);
            old.shapeDirty = true;
        }
        if (body >= 0) {
            BodyProxy& b = bodies_[static_cast<size_t>(body)];
            b.colliders.push_back(slot);
            b.shapeDirty = true;
        }
        p.body = body;
        // Volumes of one body do not pair with each other, so a change of body means asking
        // PairAllowed again for the existing pairs and searching for new ones.
        p.flagsChanged = true;
        Flag(p, slot);
        if (!p.needsQuery) queryList_.push_back(slot);
        p.needsQuery = true;
    }
    // Also runs when the body is unchanged, which is how a new collider without a body gets its
    // fixed shape.
    UpdateStaticObject(slot);
}

Rigidbody* PhysicsWorld::AttachedBody(const Collider& c) const {
    if (c.slot_ < 0) return nullptr;
    const ColliderProxy& p = colliders_[static_cast<size_t>(c.slot_)];
    // While the attachment is pending the stored body may be out of date, so the parents are
    // searched instead.
    int body = p.attachPending ? FindBodySlot(c.transform()) : p.body;
    return body >= 0 ? bodies_[static_cast<size_t>(body)].body : nullptr;
}

// A solid collider without a body is a fixed shape of the simulation.
void PhysicsWorld::UpdateStaticObject(int slot) {
    ColliderProxy& p = colliders_[static_cast<size_t>(slot)];
    if (p.object >= 0) {
        backend_->DestroyObject(p.object);
        p.object = -1;
    }
    if (p.isTrigger || p.body >= 0 || p.attachPending) return;
    if (p.shape.kind == ShapeKind::Mesh && p.shape.mesh < 0) return;
    BodyPart part = PartFromShape(p.shape, p.pose.position, p.pose.rotation);
    part.collider = slot;
    ObjectDesc desc;
    // Points at a local, so the description is good only for the CreateObject call below.
    desc.parts = &part;
    desc.partCount = 1;
    desc.position = p.pose.position;
    desc.rotation = p.pose.rotation;
    desc.motion = Motion::Static;
    desc.layer = p.layer;
    p.object = backend_->CreateObject(desc);
}

// ---- the step -------------------------------------------------------------------------------

void PhysicsWorld::OnPhysicsStep(float dt) {
    ++step_;
    const PhysicsSettings& settings = PhysicsSettings::Get();
    settingsChanged_ = settings.version() != settingsVersion_;
    if (settingsChanged_) {
        settingsVersion_ = settings.version();
        for (int i = 0; i < 32; ++i) layerRows_[i] = settings.InteractMask(i);
        backend_->SetGravity(settings.gravity);
        // Layers that now interact may have neighbours that were never paired, so every collider
        // searches again, not just those that move.
        for (size_t i = 0; i < colliders_.size(); ++i)
            if (colliders_[i].collider && !colliders_[i].needsQuery) {
                colliders_[i].needsQuery = true;
                queryList_.push_back(static_cast<int>(i));
            }
    }
    SyncChanged();
    SyncColliders(false);
    newColliders_.clear();
    // Comes after the syncs, which add colliders with a new parent to this list, and before
    // SyncBodies, so bodies see their current colliders.
    for (size_t i = 0; i < attachList_.size(); ++i) ResolveAttachment(attachList_[i]);
    attachList_.clear();
    SyncBodies(dt);
    SyncJoints();
    if (dynamicCount_ > 0) {
        MirrorNearDynamicBodies();
        backend_->Step(dt);
        WriteBack();
        CollectCollisions();
    } else if (!previousContacts_.empty()) {
        // With no dynamic body there are no contacts to compare; forgetting the old ones makes a
        // later contact count as a new one.
        previousContacts_.clear();
        previousContactIndex_.Clear();
    }
    // New pairs are found first so that they are tested in this same step.
    FindNewPairs();
    UpdatePairs();
    ClearStepFlags();
    // Comes after the flags are cleared, so that whatever the hooks change is still flagged when
    // the next step runs.
    Deliver();
}

void PhysicsWorld::ClearStepFlags() {
    // Only listed colliders are visited, so code that sets one of these flags must also call Flag,
    // or the flag stays on.
    for (int slot : flagged_) {
        ColliderProxy& p = colliders_[static_cast<size_t>(slot)];
        p.moved = p.flagsChanged = p.reshaped = p.flaggedListed = false;
    }
    flagged_.clear();
    settingsChanged_ = false;
}

}  // namespace platform
