#include <algorithm>
#include <bit>
#include <cmath>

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
    return a.body < 0 || a.body != b.body;  // a body's own volumes do not report each other
}

bool PhysicsWorld::ShapesOverlap(const WorldShape& a, const WorldShape& b, float& margin) {
    bool handled = false;
    bool overlap = FastOverlap(a, b, handled, margin);
    return handled ? overlap : backend_->Overlap(a, b);
}

namespace {
double Earlier(double a, double b) { return a < b ? a : b; }

// How far apart two boxes are along the axis that separates them most (0 when they overlap).
float BoxGap(const Aabb& a, const Aabb& b) {
    float g = 0;
    for (int i = 0; i < 3; ++i) g = Max(g, Max(a.min[i] - b.max[i], b.min[i] - a.max[i]));
    return g;
}
}  // namespace

// The exact test, unless neither has passed its due mark since the last one: the two have not
// moved far enough to change its answer.
bool PhysicsWorld::TestPair(Pair& e, ColliderProxy& A, ColliderProxy& B) {
    bool mustTest = e.fresh || A.reshaped || B.reshaped || A.flagsChanged || B.flagsChanged || settingsChanged_;
    if (!mustTest && A.travel < DueA(e) && B.travel < DueB(e)) return e.touching;
    float margin = 0;
    bool touching = false;
    bool boundsMeet = A.bounds.Overlaps(B.bounds);
    bool handled = false;
    // The primitives' own test is cheap and gives the true distance, a wider margin than the gap
    // between the boxes around them.
    bool overlap = FastOverlap(A.shape, B.shape, handled, margin);
    if (handled) {
        touching = overlap && boundsMeet;
        if (!boundsMeet) margin = Max(margin, BoxGap(A.bounds, B.bounds));
    } else if (boundsMeet) {
        touching = backend_->Overlap(A.shape, B.shape);
    } else {
        margin = BoxGap(A.bounds, B.bounds);
    }
    e.fresh = false;
    SetDue(e, A, B, margin * 0.999f - 1e-4f);
    return touching;
}

// Splits what is left of the margin between the two sides: all of it to the one that moves when
// the other stands still (a sensor on a post), half each otherwise. A side with no share is due
// as soon as it moves at all.
void PhysicsWorld::SetDue(Pair& e, ColliderProxy& A, ColliderProxy& B, double room) {
    double shareA = A.moved == B.moved ? 0.5 : (A.moved ? 1.0 : 0.0);
    // A share of nothing: due at the first move (far less than the margin's own slack).
    constexpr double kAnyMove = 1e-9;
    double dueA = A.travel + (shareA > 0 ? room * shareA : kAnyMove);
    double dueB = B.travel + (shareA < 1 ? room * (1 - shareA) : kAnyMove);
    DueA(e) = dueA;
    DueB(e) = dueB;
    LowerChunkDue(e.placeA, dueA);
    LowerChunkDue(e.placeB, dueB);
    A.nextDue = Earlier(A.nextDue, dueA);
    B.nextDue = Earlier(B.nextDue, dueB);
}

void PhysicsWorld::AddPair(const Pair& pair) {
    size_t index = pairs_.size();
    pairIndex_.Insert(PairIndex::Key(pair.a, pair.b), static_cast<int>(index));
    pairs_.push_back(pair);
    Pair& e = pairs_.back();
    e.placeA = AppendLink(pair.a, {static_cast<uint32_t>(index), pair.b}, 0);
    e.placeB = AppendLink(pair.b, {static_cast<uint32_t>(index), pair.a}, 0);
    if (active_.size() * 64 < pairs_.size()) active_.resize(active_.size() * 2 + 64, 0);
    Activate(index);
}

// Grows the pool by doubling, so it allocates only when the pairs of the whole world outgrow
// twice what they have been.
uint32_t PhysicsWorld::NewChunk() {
    if (!freeChunks_.empty()) {
        uint32_t c = freeChunks_.back();
        freeChunks_.pop_back();
        chunkDue_[c] = INFINITY;
        return c;
    }
    uint32_t c = static_cast<uint32_t>(chunkNext_.size());
    if (chunkNext_.capacity() == chunkNext_.size()) {
        size_t room = 2 * chunkNext_.size() + 64;
        chunkNext_.reserve(room);
        chunkPrev_.reserve(room);
        freeChunks_.reserve(room);
        chunkDue_.reserve(room);
        links_.reserve(room * kChunk);
        linkDue_.reserve(room * kChunk);
    }
    chunkNext_.push_back(kNoChunk);
    chunkPrev_.push_back(kNoChunk);
    chunkDue_.push_back(INFINITY);
    links_.resize(links_.size() + kChunk);
    linkDue_.resize(linkDue_.size() + kChunk);
    return c;
}

uint32_t PhysicsWorld::AppendLink(uint32_t slot, const PairLink& link, double due) {
    LinkList& l = pairsOf_[slot];
    uint32_t offset = l.count % kChunk;
    if (offset == 0) {
        uint32_t c = NewChunk();
        chunkPrev_[c] = l.tail;
        chunkNext_[c] = kNoChunk;
        if (l.tail != kNoChunk)
            chunkNext_[l.tail] = c;
        else
            l.head = c;
        l.tail = c;
    }
    uint32_t place = l.tail * kChunk + offset;
    links_[place] = link;
    linkDue_[place] = due;
    LowerChunkDue(place, due);
    ++l.count;
    return place;
}

// The collider's last link takes the place of the one removed.
void PhysicsWorld::RemoveLink(uint32_t slot, uint32_t place) {
    LinkList& l = pairsOf_[slot];
    uint32_t last = l.tail * kChunk + (l.count - 1) % kChunk;
    if (place != last) {
        links_[place] = links_[last];
        linkDue_[place] = linkDue_[last];
        LowerChunkDue(place, linkDue_[place]);
        Pair& moved = pairs_[links_[place].pair];
        (moved.a == slot ? moved.placeA : moved.placeB) = place;
    }
    if (--l.count % kChunk == 0) {
        uint32_t t = l.tail;
        l.tail = chunkPrev_[t];
        if (l.tail != kNoChunk)
            chunkNext_[l.tail] = kNoChunk;
        else
            l.head = kNoChunk;
        freeChunks_.push_back(t);
    }
}

void PhysicsWorld::ActivatePairsOf(int slot) {
    ForLinks(slot, [&](const PairLink& l) { Activate(l.pair); });
}

// The collider has moved into other cells: only the pairs whose cells no longer meet can have
// changed for that reason; the rest wait for their due marks. A collider in a crowd has hundreds
// of pairs and crosses a cell every few steps, so this reads its links and the others' cells, not
// the pairs themselves.
void PhysicsWorld::ActivateLeavers(int slot) {
    const CellRange& range = colliders_[static_cast<size_t>(slot)].range;
    ForLinks(slot, [&](const PairLink& l) {
        if (!range.Intersects(colliders_[l.other].range)) Activate(l.pair);
    });
}

// The collider has moved past the due mark of at least one of its pairs: those are looked at
// this step, and the nearest mark of the rest is kept. The links due are only listed here; their
// pairs are found after all scans, a few links ahead, as they are far apart in memory.
void PhysicsWorld::ScanDue(int slot) {
    ColliderProxy& p = colliders_[static_cast<size_t>(slot)];
    p.dueScan = false;
    double next = INFINITY;
    const LinkList& list = pairsOf_[static_cast<size_t>(slot)];
    for (uint32_t c = list.head; c != kNoChunk; c = chunkNext_[c]) {
        if (chunkDue_[c] > p.travel) {
            next = Earlier(next, chunkDue_[c]);
            continue;
        }
        // The links activated here get their new marks, and lower the chunk's again, when their
        // pairs are looked at.
        double rest = INFINITY;
        uint32_t n = c == list.tail ? (list.count - 1) % kChunk + 1 : kChunk;
        for (uint32_t k = c * kChunk, end = k + n; k < end; ++k) {
            if (linkDue_[k] <= p.travel)
                dueLinks_.push_back(k);
            else
                rest = Earlier(rest, linkDue_[k]);
        }
        chunkDue_[c] = rest;
        next = Earlier(next, rest);
    }
    p.nextDue = next;
}

// Stay reports come every step for every overlap whose collider listens for them.
void PhysicsWorld::ActivateStays() {
    for (int slot : touchers_) {
        ColliderProxy& p = colliders_[static_cast<size_t>(slot)];
        if (!Listens(p, Stay)) continue;
        ForLinks(slot, [&](const PairLink& l) {
            if (pairs_[l.pair].touching) Activate(l.pair);
        });
    }
}

void PhysicsWorld::Touch(uint32_t slot, uint32_t epoch, int delta) {
    ColliderProxy& p = colliders_[slot];
    if (p.epoch != epoch || !p.alive) return;
    p.touching += delta;
    if (p.touching > 0 && p.toucherSlot < 0) {
        p.toucherSlot = static_cast<int>(touchers_.size());
        touchers_.push_back(static_cast<int>(slot));
    } else if (p.touching == 0 && p.toucherSlot >= 0) {
        int moved = touchers_.back();
        touchers_[static_cast<size_t>(p.toucherSlot)] = moved;
        colliders_[static_cast<size_t>(moved)].toucherSlot = p.toucherSlot;
        touchers_.pop_back();
        p.toucherSlot = -1;
    }
}

void PhysicsWorld::SetTouching(Pair& e, bool touching) {
    if (e.touching == touching) return;
    e.touching = touching;
    int delta = touching ? 1 : -1;
    Touch(e.a, e.epochA, delta);
    Touch(e.b, e.epochB, delta);
}

// Colliders that moved into other grid cells, or are new, look for the volumes they may touch.
// One that was filed before looks only in the cells it has just entered: anything in the cells it
// covered before was paired with it then, or paired itself with it when it came.
void PhysicsWorld::FindNewPairs() {
    for (int slot : queryList_) {
        ColliderProxy& p = colliders_[static_cast<size_t>(slot)];
        if (!p.collider || !p.needsQuery) continue;
        p.needsQuery = false;
        uint32_t self = static_cast<uint32_t>(slot);
        bool whole = !p.queried || p.flagsChanged || settingsChanged_;
        if (p.queried) {
            if (whole)
                ActivatePairsOf(slot);
            else
                ActivateLeavers(slot);
        }
        if (p.queriedStep != step_) {
            p.previousRange = p.queriedRange;
            p.hadPrevious = p.queried;
            p.queriedStep = step_;
        }
        const CellRange before = p.previousRange;
        auto visit = [&](uint32_t other) {
            if (other == self) return;
            const ColliderProxy& o = colliders_[other];
            // Two whose cells met at the last search are paired already.
            if (!whole) {
                bool searched = o.queriedStep == step_ ? o.hadPrevious : o.queried;
                const CellRange& last = o.queriedStep == step_ ? o.previousRange : o.queriedRange;
                if (searched && last.Intersects(before)) return;
            }
            if (!PairAllowed(p, o)) return;
            uint64_t key = PairIndex::Key(self, other);
            Pair fresh{self, other, p.epoch, o.epoch, false, true};
            int index = pairIndex_.Find(key);
            if (index < 0) {
                AddPair(fresh);
                return;
            }
            Pair& existing = pairs_[static_cast<size_t>(index)];
            bool current = existing.a == self ? (existing.epochA == p.epoch && existing.epochB == o.epoch)
                                              : (existing.epochA == o.epoch && existing.epochB == p.epoch);
            if (!current) {  // a slot reused since: the old pair is gone without a report
                if (existing.touching) SetTouching(existing, false);
                if (existing.a != self) {  // the one that found it comes first, as in a new pair
                    std::swap(existing.a, existing.b);
                    std::swap(existing.placeA, existing.placeB);
                }
                existing.epochA = colliders_[existing.a].epoch, existing.epochB = colliders_[existing.b].epoch;
                existing.fresh = true;
                Activate(static_cast<size_t>(index));
            }
        };
        uint32_t mask = layerRows_[p.layer];
        if (whole)
            Query(p.range, mask, visit);
        else
            QueryEntered(p.range, before, mask, visit);
        p.queried = true;
        p.queriedRange = p.range;
    }
    queryList_.clear();
}

void PhysicsWorld::RemovePair(size_t index) {
    Pair& e = pairs_[index];
    if (e.touching) SetTouching(e, false);
    pairIndex_.Erase(PairIndex::Key(e.a, e.b));
    RemoveLink(e.a, e.placeA);
    RemoveLink(e.b, e.placeB);
    size_t last = pairs_.size() - 1;
    if (index != last) {
        e = pairs_.back();
        pairIndex_.Set(PairIndex::Key(e.a, e.b), static_cast<int>(index));
        LinkA(e).pair = static_cast<uint32_t>(index);
        LinkB(e).pair = static_cast<uint32_t>(index);
        // The pair that takes the place is looked at in this pass if it was due.
        if (IsActive(last)) Activate(index);
    }
    active_[last >> 6] &= ~(uint64_t(1) << (last & 63));
    pairs_.pop_back();
}

// One pair of the pass; returns whether it was removed (and another took its place).
bool PhysicsWorld::UpdatePair(size_t i) {
    Pair& e = pairs_[i];
    ColliderProxy& A = colliders_[e.a];
    ColliderProxy& B = colliders_[e.b];
    // Disabled, destroyed or deactivated since: dropped without an exit report.
    if (A.epoch != e.epochA || B.epoch != e.epochB) {
        RemovePair(i);
        return true;
    }
    bool changed = A.flagsChanged || B.flagsChanged || settingsChanged_;
    if (changed && !PairAllowed(A, B)) {
        RemovePair(i);
        return true;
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
        return true;
    }
    SetTouching(e, touching);
    A.nextDue = Earlier(A.nextDue, DueA(e));
    B.nextDue = Earlier(B.nextDue, DueB(e));
    LowerChunkDue(e.placeA, DueA(e));
    LowerChunkDue(e.placeB, DueB(e));
    return false;
}

// Only the pairs due this step are looked at, in the order of the pair list, and a removal fills
// its place from the end of the list as it always has: the reports come in the same order as when
// every pair was walked.
void PhysicsWorld::UpdatePairs() {
    for (int slot : dueScan_)
        if (colliders_[static_cast<size_t>(slot)].dueScan) ScanDue(slot);
    dueScan_.clear();
    constexpr size_t kAhead = 8;
    for (size_t k = 0; k < dueLinks_.size(); ++k) {
        if (k + kAhead < dueLinks_.size()) __builtin_prefetch(&links_[dueLinks_[k + kAhead]]);
        Activate(links_[dueLinks_[k]].pair);
    }
    dueLinks_.clear();
    ActivateStays();
    if (settingsChanged_)
        for (size_t i = 0; i < pairs_.size(); ++i) Activate(i);
    // The pairs due are spread over the list: they are gathered first so that each can be fetched
    // from memory a few pairs ahead of its turn.
    dueList_.clear();
    for (size_t w = 0; w < active_.size(); ++w)
        for (uint64_t bits = active_[w]; bits; bits &= bits - 1)
            dueList_.push_back(static_cast<uint32_t>(w * 64 + static_cast<size_t>(std::countr_zero(bits))));
    for (size_t k = 0; k < dueList_.size(); ++k) {
        if (k + kAhead < dueList_.size() && dueList_[k + kAhead] < pairs_.size())
            __builtin_prefetch(&pairs_[dueList_[k + kAhead]]);
        if (k + kAhead / 2 < dueList_.size() && dueList_[k + kAhead / 2] < pairs_.size()) {
            const Pair& next = pairs_[dueList_[k + kAhead / 2]];
            __builtin_prefetch(&colliders_[next.a]);
            __builtin_prefetch(&colliders_[next.b]);
            __builtin_prefetch(&linkDue_[next.placeA]);
            __builtin_prefetch(&linkDue_[next.placeB]);
        }
        size_t i = dueList_[k];
        // A removal hands its place, and its mark, to the last pair, which then goes at once.
        while (i < pairs_.size() && IsActive(i)) {
            active_[i >> 6] &= ~(uint64_t(1) << (i & 63));
            UpdatePair(i);
        }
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
            bool same =
                r.a == a ? (r.epochA == A.epoch && r.epochB == B.epoch) : (r.epochA == B.epoch && r.epochB == A.epoch);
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
    if (delivering_.capacity() < 2 * reports_.size()) delivering_.reserve(2 * reports_.size());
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
