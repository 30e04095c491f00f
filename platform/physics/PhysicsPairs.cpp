#include "platform/content/Reflection.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Collision.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"
#include "platform/scene/GameObject.h"

namespace platform {

using namespace physics_detail;

// ---- trigger pairs --------------------------------------------------------------------------

bool PhysicsWorld::PairAllowed(const ColliderProxy& a, const ColliderProxy& b) const {
    if (!a.alive || !b.alive || !(a.isTrigger || b.isTrigger)) return false;
    if (!((layerRows_[a.layer] >> b.layer) & 1u)) return false;
    return a.body < 0 || a.body != b.body;   // a body's own volumes do not report each other
}

bool PhysicsWorld::ShapesOverlap(const WorldShape& a, const WorldShape& b, float& margin) {
    bool handled = false;
    bool overlap = FastOverlap(a, b, handled, margin);
    return handled ? overlap : backend_->Overlap(a, b);
}

namespace {
// How far apart two boxes are along the axis that separates them most (0 when they overlap).
float BoxGap(const Aabb& a, const Aabb& b) {
    float g = 0;
    for (int i = 0; i < 3; ++i) g = Max(g, Max(a.min[i] - b.max[i], b.min[i] - a.max[i]));
    return g;
}
}  // namespace

// The exact test, unless the two have not moved far enough since the last one to change its answer.
bool PhysicsWorld::TestPair(Pair& e, const ColliderProxy& A, const ColliderProxy& B) {
    bool mustTest = e.fresh || A.reshaped || B.reshaped || A.flagsChanged || B.flagsChanged || settingsChanged_;
    if (!mustTest && (A.travel - e.travelA) + (B.travel - e.travelB) < e.margin) return e.touching;
    float margin = 0;
    bool touching;
    if (A.bounds.Overlaps(B.bounds)) {
        touching = ShapesOverlap(A.shape, B.shape, margin);
    } else {
        touching = false;
        margin = BoxGap(A.bounds, B.bounds);
    }
    e.margin = margin * 0.999f - 1e-4f;
    e.travelA = A.travel;
    e.travelB = B.travel;
    e.fresh = false;
    return touching;
}

// Colliders that moved out of their leaf boxes, or are new, look for the volumes they may touch.
void PhysicsWorld::FindNewPairs() {
    for (int slot : queryList_) {
        ColliderProxy& p = colliders_[static_cast<size_t>(slot)];
        if (!p.collider || !p.needsQuery) continue;
        p.needsQuery = false;
        uint32_t self = static_cast<uint32_t>(slot);
        Query(p.range, layerRows_[p.layer], [&](uint32_t other) {
            if (other == self) return;
            const ColliderProxy& o = colliders_[other];
            if (!PairAllowed(p, o)) return;
            uint64_t key = PairIndex::Key(self, other);
            Pair fresh{self, other, p.epoch, o.epoch, false, true};
            int index = pairIndex_.Find(key);
            if (index < 0) {
                pairIndex_.Insert(key, static_cast<int>(pairs_.size()));
                pairs_.push_back(fresh);
                return;
            }
            Pair& existing = pairs_[static_cast<size_t>(index)];
            bool current = existing.a == self ? (existing.epochA == p.epoch && existing.epochB == o.epoch)
                                              : (existing.epochA == o.epoch && existing.epochB == p.epoch);
            if (!current) existing = fresh;   // a slot reused since: the old pair is gone without a report
        });
    }
    queryList_.clear();
}

void PhysicsWorld::RemovePair(size_t index) {
    Pair& e = pairs_[index];
    pairIndex_.Erase(PairIndex::Key(e.a, e.b));
    if (index + 1 != pairs_.size()) {
        e = pairs_.back();
        pairIndex_.Set(PairIndex::Key(e.a, e.b), static_cast<int>(index));
    }
    pairs_.pop_back();
}

void PhysicsWorld::UpdatePairs() {
    for (size_t i = 0; i < pairs_.size();) {
        Pair& e = pairs_[i];
        const ColliderProxy& A = colliders_[e.a];
        const ColliderProxy& B = colliders_[e.b];
        // Disabled, destroyed or deactivated since: dropped without an exit report.
        if (A.epoch != e.epochA || B.epoch != e.epochB) {
            RemovePair(i);
            continue;
        }
        bool changed = A.flagsChanged || B.flagsChanged || settingsChanged_;
        if (changed && !PairAllowed(A, B)) {
            RemovePair(i);
            continue;
        }
        bool near = A.range.Intersects(B.range);
        bool touching = e.touching;
        if (!near)
            touching = false;
        else if (A.moved || B.moved || e.fresh || changed)
            touching = TestPair(e, A, B);
        if (touching || e.touching) {
            ReportKind kind = touching ? (e.touching ? Stay : Enter) : Exit;
            if (Listens(colliders_[e.a], kind)) QueueReport(e.a, e.b, kind);
            if (Listens(colliders_[e.b], kind)) QueueReport(e.b, e.a, kind);
        }
        if (!near) {
            RemovePair(i);
            continue;
        }
        e.touching = touching;
        ++i;
    }
}

// ---- reports --------------------------------------------------------------------------------

// Which reports anyone on the collider's object (and, for collisions, its body's object) listens to.
uint8_t PhysicsWorld::ListenMask(ColliderProxy& p) {
    p.listenStep = step_;
    GameObject* go = p.collider->gameObject();
    GameObject* bodyObject = p.body >= 0 ? bodies_[static_cast<size_t>(p.body)].body->gameObject() : go;
    size_t count = go->components().size() + (bodyObject != go ? bodyObject->components().size() << 16 : 0);
    if (count == p.listenComponents) return p.listen;
    uint8_t mask = 0;
    for (const auto& c : go->components()) {
        const TypeInfo* t = c->typeInfo();
        if (!t) continue;
        if (t->hasTriggerEnter) mask |= Enter;
        if (t->hasTriggerStay) mask |= Stay;
        if (t->hasTriggerExit) mask |= Exit;
        if (t->hasCollisionEnter) mask |= CollisionEnter;
    }
    if (bodyObject != go)
        for (const auto& c : bodyObject->components())
            if (c->typeInfo() && c->typeInfo()->hasCollisionEnter) mask |= CollisionEnter;
    p.listen = mask;
    p.listenComponents = count;
    return mask;
}

void PhysicsWorld::QueueReport(uint32_t receiver, uint32_t other, ReportKind kind, int contact) {
    ColliderProxy& r = colliders_[receiver];
    if (!Listens(r, kind)) return;
    reports_.push_back({receiver, r.epoch, colliders_[other].collider->id(), kind, contact});
}

void PhysicsWorld::CollectCollisions() {
    backend_->Contacts(contacts_);
    contactRecords_.clear();
    contactIndex_.Clear();
    collisions_.clear();
    for (const ContactPoint& cp : contacts_) {
        if (cp.colliderA < 0 || cp.colliderB < 0 || cp.colliderA == cp.colliderB) continue;
        uint32_t a = static_cast<uint32_t>(cp.colliderA), b = static_cast<uint32_t>(cp.colliderB);
        const ColliderProxy& A = colliders_[a];
        const ColliderProxy& B = colliders_[b];
        if (!A.collider || !B.collider) continue;
        uint64_t key = PairIndex::Key(a, b);
        if (contactIndex_.Find(key) >= 0) continue;
        contactIndex_.Insert(key, static_cast<int>(contactRecords_.size()));
        contactRecords_.push_back({a, b, A.epoch, B.epoch});
        int before = previousContactIndex_.Find(key);
        if (before >= 0) {
            const ContactRecord& r = previousContacts_[static_cast<size_t>(before)];
            bool same = r.a == a ? (r.epochA == A.epoch && r.epochB == B.epoch) : (r.epochA == B.epoch && r.epochB == A.epoch);
            if (same) continue;
        }
        auto velocityOf = [this](const ColliderProxy& p) {
            return p.body >= 0 ? bodies_[static_cast<size_t>(p.body)].impactVelocity : Vector3{};
        };
        Vector3 va = velocityOf(A), vb = velocityOf(B);
        collisions_.push_back({cp.point, cp.normalOnB, vb - va});
        QueueReport(a, b, CollisionEnter, static_cast<int>(collisions_.size()) - 1);
        collisions_.push_back({cp.point, -cp.normalOnB, va - vb});
        QueueReport(b, a, CollisionEnter, static_cast<int>(collisions_.size()) - 1);
    }
    std::swap(contactRecords_, previousContacts_);
    std::swap(contactIndex_, previousContactIndex_);
}

void PhysicsWorld::Deliver() {
    // Reports queued while delivering (none today) wait for the next step.
    delivering_.swap(reports_);
    for (size_t i = 0; i < delivering_.size(); ++i) DeliverOne(delivering_[i]);
    delivering_.clear();
}

namespace {

void CallHook(Component* c, uint8_t kind, Collider& other, Collision* collision) {
    const TypeInfo* t = c->typeInfo();
    if (!t) return;
    switch (kind) {
        case 1:
            if (t->hasTriggerEnter) c->OnTriggerEnter(other);
            break;
        case 2:
            if (t->hasTriggerStay) c->OnTriggerStay(other);
            break;
        case 4:
            if (t->hasTriggerExit) c->OnTriggerExit(other);
            break;
        default:
            if (t->hasCollisionEnter) c->OnCollisionEnter(*collision);
            break;
    }
}

}  // namespace

// A report goes to the enabled components of the receiving collider's object, unless an earlier
// report has since disabled that collider or deactivated or destroyed its object.
void PhysicsWorld::DeliverOne(const Report& r) {
    auto live = [&] {
        const ColliderProxy& p = colliders_[r.receiver];
        return p.epoch == r.receiverEpoch && p.collider && p.collider->gameObject()->activeInHierarchy() &&
               !p.collider->destroyed();
    };
    if (!live()) return;
    Object* o = Object::Resolve(r.other);
    if (!o) return;
    Collider& other = *static_cast<Collider*>(o);
    Collider* self = colliders_[r.receiver].collider;
    Collision collision;
    GameObject* targets[2] = {self->gameObject(), nullptr};
    if (r.kind == CollisionEnter) {
        const CollisionInfo& info = collisions_[static_cast<size_t>(r.contact)];
        collision.collider = &other;
        collision.rigidbody = AttachedBody(other);
        collision.point = info.point;
        collision.normal = info.normal;
        collision.relativeVelocity = info.relativeVelocity;
        if (Rigidbody* own = AttachedBody(*self))
            if (own->gameObject() != targets[0]) targets[1] = own->gameObject();
    }
    for (GameObject* go : targets) {
        if (!go) continue;
        for (size_t i = 0; i < go->components().size(); ++i) {
            if (!live() || go->destroyed() || !go->activeInHierarchy()) return;
            Component* c = go->components()[i].get();
            if (c->enabled() && !c->destroyed()) CallHook(c, r.kind, other, &collision);
        }
    }
}

}  // namespace platform
