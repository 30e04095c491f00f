#pragma once
#include <bit>
#include <cmath>
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/physics/PairIndex.h"
#include "platform/physics/PhysicsBackend.h"
#include "platform/physics/RaycastHit.h"
#include "platform/physics/SpatialGrid.h"
#include "platform/scene/Object.h"
#include "platform/scene/Scene.h"
#include "platform/scene/Transform.h"

namespace platform {

class Collider;
class Rigidbody;
class CharacterJoint;
class Transform;
class GameObject;

// The physics of one scene: every enabled collider, body and joint on an active object. Each
// physics step it brings colliders in line with their transforms, simulates the dynamic bodies,
// writes their poses back, finds which trigger volumes overlap what, and then delivers the trigger
// and collision reports, never during the simulation itself.
class PhysicsWorld : public SceneSystem, private Transform::Watcher {
public:
    explicit PhysicsWorld(Scene& scene);
    ~PhysicsWorld() override;

    void OnPhysicsStep(float dt) override;

    // The scene's world, or null. The last answer is remembered (and forgotten when that world
    // goes): bullets ask thousands of times a step, and the scene's lookup hashes a type name.
    static PhysicsWorld* Of(Scene& scene);

    bool Raycast(const Vector3& origin, const Vector3& direction, float maxDistance, int layerMask, RaycastHit& hit);
    int OverlapSphere(const Vector3& center, float radius, int layerMask, std::vector<Collider*>& results);
    // Brings every collider in line with its transform; queries do this themselves when needed.
    void SyncTransforms() { SyncColliders(true); }
    // How many colliders have been brought in line with a changed transform, for the tests.
    uint64_t poseSyncCount() const { return poseSyncs_; }
    // How many grid entries the colliders are filed under, for the tests.
    size_t gridEntryCount() const {
        size_t n = 0;
        for (const physics_detail::SpatialGrid& g : grids_) n += g.EntryCount();
        return n;
    }

    // Called by the components as they are enabled and disabled.
    void AddCollider(Collider& c);
    void RemoveCollider(Collider& c);
    void AddBody(Rigidbody& b);
    void RemoveBody(Rigidbody& b);
    void AddJoint(CharacterJoint& j);
    void RemoveJoint(CharacterJoint& j);
    // Takes a collider's new size or mesh at once instead of at the next step.
    void RefreshCollider(Collider& c);

    Rigidbody* AttachedBody(const Collider& c) const;
    size_t colliderCount() const { return liveColliders_; }
    size_t pairCount() const { return pairs_.size(); }
    int stepCount() const { return static_cast<int>(step_); }

private:
    enum ReportKind : uint8_t { Enter = 1, Stay = 2, Exit = 4, CollisionEnter = 8 };
    static constexpr int kMaxWatched = 8;

    struct Pose {
        Vector3 position;
        Quaternion rotation;
        Vector3 scale{1, 1, 1};
    };
    // What the pair step and the queries read comes first; the rest is bookkeeping.
    // The first cache line holds all a pair step reads for a pair that needs no exact test.
    struct ColliderProxy {
        uint32_t epoch = 0;
        int layer = 0;
        int body = -1;       // attached body slot
        bool alive = false;  // registered
        bool isTrigger = false;
        bool moved = false, needsQuery = false, flagsChanged = false, attachPending = false;
        bool reshaped = false;  // changed size or scale this step: every pair is tested again
        bool filed = false;     // in the grid of `gridLayer`
        uint8_t gridLayer = 0;
        uint8_t listen = 0;
        bool queried = false;                     // has looked for pairs since it was filed
        bool dueScan = false;                     // in dueScan_: its travel reached a pair's due mark
        physics_detail::CellRange range;          // the grid cells it is filed under
        physics_detail::CellRange queriedRange;   // the cells of its last pair search
        physics_detail::CellRange previousRange;  // and of the one before, in the step of a search
        bool hadPrevious = false;
        uint64_t queriedStep = 0;
        double travel = 0;          // how far it has moved in all, for the pairs' margins
        double nextDue = INFINITY;  // the travel at which one of its pairs is due a test
        int touching = 0;           // pairs it overlaps
        int toucherSlot = -1;       // place in touchers_ while `touching` > 0
        uint64_t listenStep = 0;    // the step that last checked `listen`
        physics_detail::Aabb bounds;
        physics_detail::WorldShape shape;
        // The shape's points relative to the transform, so a move that only translates is cheap.
        Vector3 centerOffset, p0Offset, p1Offset, boundsOffset, boundsHalf;
        Collider* collider = nullptr;
        Transform* transform = nullptr;
        GameObject* gameObject = nullptr;
        int object = -1;  // backend object of a solid collider without a body
        int mesh = -1;    // backend mesh of a mesh collider
        size_t listenComponents = 0;
        Pose pose;
        float params[7] = {};
        Transform* parent = nullptr;
        int watched[kMaxWatched] = {};  // entries of watches_
        int watchedCount = 0;
        bool deep = false;           // hangs from more transforms than it watches: read every step
        bool flaggedListed = false;  // in flagged_
        uint64_t syncRound = 0;
    };
    struct BodyProxy {
        Rigidbody* body = nullptr;
        uint32_t epoch = 0;
        int object = -1;          // backend object while dynamic or mirrored
        uint32_t generation = 0;  // bumped whenever `object` is rebuilt
        bool dynamic = false, mirrored = false, shapeDirty = true;
        int depth = 0;
        uint64_t mirrorStep = 0;
        Pose pose;
        Vector3 velocity, angularVelocity;  // as last given to or read from the backend
        Vector3 impactVelocity;             // before the step, for collision reports
        float mass = 1, drag = 0, angularDrag = 0;
        bool useGravity = true;
        std::vector<int> colliders;
    };
    struct JointProxy {
        CharacterJoint* joint = nullptr;
        uint32_t epoch = 0;
        int backendJoint = -1;
        int bodyA = -1, bodyB = -1;
        uint32_t generationA = 0, generationB = 0;
        bool framesKnown = false, toWorld = false;
        Vector3 positionA, positionB;
        Quaternion rotationA, rotationB;
    };
    // Two volumes near each other. After an exact test the two may move a margin before the
    // answer can change; each side's share of it is a due mark on its travel, kept in its link.
    // The pair is tested again only once one side has passed its mark (or something else about
    // the pair changed). A crowd has hundreds of thousands of pairs, looked at in no order that
    // the cache could follow, so a pair holds no more than that.
    struct Pair {
        uint32_t a = 0, b = 0, epochA = 0, epochB = 0;
        bool touching = false, fresh = true;
        uint32_t placeA = 0, placeB = 0;  // its entries in links_, on the lists of a and of b
    };
    // A collider's entry for one of its pairs. Its due mark sits at the same place in linkDue_,
    // so finding the pairs due reads the marks alone, and finding those out of reach the links
    // alone.
    struct PairLink {
        uint32_t pair = 0;
        uint32_t other = 0;  // the collider at the pair's other end
    };
    struct Report {
        uint32_t receiver = 0, receiverEpoch = 0;
        ObjectId other;
        ReportKind kind = Enter;
        int contact = -1;  // index into collisions_ for collision reports
    };
    struct ContactRecord {
        uint32_t a = 0, b = 0, epochA = 0, epochB = 0;
    };
    struct CollisionInfo {
        Vector3 point, normal, relativeVelocity;
    };

    // Registration and transforms (PhysicsWorld.cpp).
    int AllocateCollider();
    void ReadPose(const Transform* t, Pose& out) const;
    void Watch(ColliderProxy& p);
    void Unwatch(ColliderProxy& p);
    bool SyncCollider(int slot, bool readPose);
    void SyncIfChanged() {
        if (!dirtyWatches_.empty() || !newColliders_.empty()) SyncChanged();
    }
    void SyncChanged();
    // Sizes and flags of all; poses of all when asked, else of those too deep to watch whole.
    void SyncColliders(bool poses);
    void TransformChanged(int entry) override;
    void TransformGone(int entry) override;
    int WatchEntry(Transform* t);
    bool WatchesChain(const ColliderProxy& p) const;
    void Flag(ColliderProxy& p, int slot) {
        if (p.flaggedListed) return;
        p.flaggedListed = true;
        flagged_.push_back(slot);
    }
    void RefreshShape(ColliderProxy& p, bool keepLeaf);
    void UpdateShape(ColliderProxy& p);
    void TranslateShape(ColliderProxy& p);
    void Refile(ColliderProxy& p);
    void DropCollider(int slot);
    void ResolveAttachment(int slot);
    int FindBodySlot(const Transform* t) const;
    void SetAttachment(int slot, int body);
    void UpdateStaticObject(int slot);
    void CreateMesh(ColliderProxy& p);
    void File(ColliderProxy& p);
    void Unfile(ColliderProxy& p);
    template <class F>
    void Query(const physics_detail::CellRange& r, uint32_t mask, F&& f) {
        for (uint32_t bits = mask & occupied_; bits; bits &= bits - 1) grids_[std::countr_zero(bits)].Query(r, f);
    }
    template <class F>
    void QueryEntered(const physics_detail::CellRange& r, const physics_detail::CellRange& before, uint32_t mask,
                      F&& f) {
        for (uint32_t bits = mask & occupied_; bits; bits &= bits - 1)
            grids_[std::countr_zero(bits)].QueryEntered(r, before, f);
    }
    template <class F>
    float RayCastGrids(const Vector3& o, const Vector3& d, float maxT, uint32_t mask, F&& f) {
        for (uint32_t bits = mask & occupied_; bits; bits &= bits - 1)
            maxT = grids_[std::countr_zero(bits)].RayCast(o, d, maxT, f);
        return maxT;
    }

    // Bodies, mirrors, joints (PhysicsBodies.cpp).
    void SyncBodies(float dt);
    void SyncBody(int slot, float dt);
    void RebuildBody(int slot, physics_detail::Motion motion);
    void ReleaseBodyObject(BodyProxy& b);
    void FillParts(const BodyProxy& b);
    void MirrorNearDynamicBodies();
    void WriteBack();
    void SyncJoints();
    void SyncJoint(JointProxy& j);
    void ReleaseJoint(JointProxy& j);
    void DropBody(int slot);

    // Trigger pairs and reports (PhysicsPairs.cpp).
    void FindNewPairs();
    void UpdatePairs();
    bool PairAllowed(const ColliderProxy& a, const ColliderProxy& b) const;
    bool ShapesOverlap(const physics_detail::WorldShape& a, const physics_detail::WorldShape& b, float& margin);
    bool TestPair(Pair& e, ColliderProxy& A, ColliderProxy& B);
    // Stay reports come every step for every overlap, so their listeners are looked up again only
    // every few steps; the rarer reports look every step.
    static constexpr uint64_t kStayRecheck = 8;
    bool Listens(ColliderProxy& p, ReportKind kind) {
        bool fresh = kind == Stay ? p.listenStep + kStayRecheck > step_ : p.listenStep == step_;
        return ((fresh ? p.listen : ListenMask(p)) & kind) != 0;
    }
    void RemovePair(size_t index);
    void AddPair(const Pair& pair);
    void Activate(size_t index) { active_[index >> 6] |= uint64_t(1) << (index & 63); }
    bool IsActive(size_t index) const { return (active_[index >> 6] >> (index & 63)) & 1u; }
    PairLink& LinkA(const Pair& e) { return links_[e.placeA]; }
    PairLink& LinkB(const Pair& e) { return links_[e.placeB]; }
    double& DueA(const Pair& e) { return linkDue_[e.placeA]; }
    double& DueB(const Pair& e) { return linkDue_[e.placeB]; }
    // A link's chunk keeps a mark no later than any of its links' due marks.
    void LowerChunkDue(uint32_t place, double due) {
        double& d = chunkDue_[place / kChunk];
        if (due < d) d = due;
    }
    uint32_t AppendLink(uint32_t slot, const PairLink& link, double due);
    void RemoveLink(uint32_t slot, uint32_t place);
    uint32_t NewChunk();
    template <class F>
    void ForLinks(int slot, F&& f) {
        const LinkList& l = pairsOf_[static_cast<size_t>(slot)];
        for (uint32_t c = l.head; c != kNoChunk; c = chunkNext_[c]) {
            uint32_t n = c == l.tail ? (l.count - 1) % kChunk + 1 : kChunk;
            for (uint32_t k = 0; k < n; ++k) f(links_[c * kChunk + k]);
        }
    }
    void ActivatePairsOf(int slot);
    void ActivateLeavers(int slot);
    void ScanDue(int slot);
    void ActivateStays();
    void SetDue(Pair& e, ColliderProxy& A, ColliderProxy& B, double room);
    void SetTouching(Pair& e, bool touching);
    void Touch(uint32_t slot, uint32_t epoch, int delta);
    bool UpdatePair(size_t index);
    void QueueReport(uint32_t receiver, uint32_t other, ReportKind kind, int contact = -1);
    uint8_t ListenMask(ColliderProxy& p);
    void CollectCollisions();
    void Deliver();
    void DeliverOne(const Report& r);
    void ClearStepFlags();

    Scene& scene_;
    std::unique_ptr<physics_detail::PhysicsBackend> backend_;
    physics_detail::SpatialGrid grids_[32];  // one per layer
    uint32_t occupied_ = 0;                  // layers whose grids hold colliders
    std::vector<ColliderProxy> colliders_;
    std::vector<int> freeColliders_;
    std::vector<BodyProxy> bodies_;
    std::vector<int> freeBodies_;
    std::vector<JointProxy> joints_;
    std::vector<int> freeJoints_;
    std::vector<int> dynamicOrder_;  // dynamic bodies, parents before children
    bool dynamicOrderDirty_ = true;
    std::vector<int> queryList_;   // colliders that need a pair search this step
    std::vector<int> attachList_;  // colliders whose body must be looked up again
    std::vector<Pair> pairs_;
    physics_detail::PairIndex pairIndex_;
    // Each collider's links sit in chunks of one pool, so the links of all colliders together
    // take no more room than the pairs, and a crowd moving from one collider to another does not
    // allocate.
    static constexpr uint32_t kChunk = 16, kNoChunk = ~uint32_t(0);
    struct LinkList {
        uint32_t head = kNoChunk, tail = kNoChunk, count = 0;
    };
    std::vector<LinkList> pairsOf_;  // by collider slot: its pairs
    std::vector<PairLink> links_;
    std::vector<double> linkDue_;  // by link: the travel of its collider at which the pair is due
    std::vector<uint32_t> chunkNext_, chunkPrev_, freeChunks_;
    // By chunk: no later than the earliest due mark of its links. The due scan reads these (a few
    // hundred kilobytes for the whole world) and opens only the chunks with a link due.
    std::vector<double> chunkDue_;
    std::vector<uint64_t> active_;    // by pair: looked at in this step's pass
    std::vector<uint32_t> dueList_;   // the same as a list, for one pass
    std::vector<uint32_t> dueLinks_;  // links found due by this step's scans
    std::vector<int> dueScan_;        // colliders whose travel reached a due mark
    std::vector<int> touchers_;       // colliders that overlap something
    std::vector<Report> reports_;
    std::vector<Report> delivering_;
    std::vector<physics_detail::ContactPoint> contacts_;
    std::vector<ContactRecord> contactRecords_, previousContacts_;
    physics_detail::PairIndex contactIndex_, previousContactIndex_;
    std::vector<CollisionInfo> collisions_;
    std::vector<physics_detail::BodyPart> parts_;
    std::vector<int> found_;
    uint32_t layerRows_[32] = {};
    uint64_t settingsVersion_ = 0;
    // A watched transform and the colliders that hang from it.
    struct WatchedTransform {
        Transform* transform = nullptr;
        std::vector<int> colliders;
        bool dirty = false;
    };
    std::vector<WatchedTransform> watches_;
    std::vector<int> freeWatches_;
    std::vector<int> dirtyWatches_;
    std::vector<int> syncing_;
    std::vector<int> flagged_;  // colliders with step flags to clear
    // Added since the last step: a query reads their size too, which may be set just after the
    // component is added; the others' sizes are read once per step.
    std::vector<int> newColliders_;
    uint64_t syncRound_ = 0, poseSyncs_ = 0;
    uint64_t step_ = 0;
    size_t liveColliders_ = 0;
    int dynamicCount_ = 0;
    bool settingsChanged_ = false;
};

}  // namespace platform
