/*
 * Chooses which unit card to play and where, and turns each choice into a queue of mouse events.
 * Frame feeds one queued event a call to Input; only with the queue empty and the interval over
 * does it let Plan choose again. Plan picks a card, asks NextSpot for a place on the field and
 * queues a drag: of the card, or of the field itself when the place is outside the drop area.
 * NextSpot keeps in enemies_ where and since when enemies have stood, so it has to be called again
 * and again with a growing `now`.
 */
#include "app/Placement.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "game/cards/CardManager.h"
#include "game/combat/HealthController.h"
#include "game/combat/HealthControllerEnemy.h"
#include "game/combat/PlayerBase.h"
#include "game/flow/GameManager.h"
#include "platform/input/Input.h"
#include "platform/render/Camera.h"
#include "platform/render/Screen.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Scene.h"
#include "platform/scene/Transform.h"
#include "platform/ui/RectTransform.h"

namespace roadhold {

using namespace platform;
using game::CardManager;
using game::GameManager;

namespace {

// Spots beside the roads: from the base end outwards, alternating sides, taking the roads in turn.
constexpr float kFirstSpot = 8;
constexpr float kSpotSpacing = 6;
constexpr float kRoadSide = 3.5f;
constexpr int kSpotsPerRoad = 8;
// A spot counts as taken with a living unit this close.
constexpr float kTaken = 2.5f;
// An enemy that has moved less than this in `kStandingSeconds` is standing and gets a unit sent.
constexpr float kStandingMove = 1;
constexpr double kStandingSeconds = 6;
// Shorter than kCovered, so that a unit sent to a standing enemy counts as covering him: 7 units
// away is inside the 10.
constexpr float kSendDistance = 7;
// A spot with this many living units within `kCovered` needs no more.
constexpr float kCovered = 10;
constexpr int kEnoughUnits = 3;
// Where on the screen a card may be dropped: above the hand, below the top bar, off the edges.
constexpr float kDropBottom = CardManager::kHandLine + 60;
constexpr float kDropTop = 140;
constexpr float kDropSide = 120;

// Walks the road back from its last point, using up `fromEnd` segment by segment; `direction`
// comes out as the unit vector towards the base end. With segments of 5 and 10 counted from the
// end, a `fromEnd` of 8 leaves 3 to go on the second. Past the road's start it returns the first
// point. The road needs at least two points, or `direction` is not set.
Vector3 PointAlong(const std::vector<Vector3>& road, float fromEnd, Vector3& direction) {
    for (size_t i = road.size() - 1; i > 0; --i) {
        Vector3 a = road[i], b = road[i - 1];
        float length = Vector3::Distance(a, b);
        direction = (a - b).normalized();
        if (fromEnd <= length) return a + (b - a).normalized() * fromEnd;
        fromEnd -= length;
    }
    return road.front();
}

std::vector<Vector3> RoadSpots(const GameManager& gm) {
    std::vector<std::vector<Vector3>> roads;
    for (int r = 0; r < 3; ++r) {
        std::vector<Vector3> points;
        for (const auto& p : gm.CurrentPath(r))
            if (p) points.push_back(p->position());
        if (points.size() < 2) continue;
        bool same = false;
        // Paths with the same points count as one road, or their spots would be listed twice.
        for (const auto& other : roads) same = same || other == points;
        if (!same) roads.push_back(points);
    }
    std::vector<Vector3> spots;
    for (int k = 0; k < kSpotsPerRoad; ++k)
        for (const auto& road : roads) {
            Vector3 along;
            // Each pair of k shares a distance, one spot on either side of the road: k 0 and 1 lie
            // 8 from the end, 2 and 3 lie 14, and so on to 26 for 6 and 7.
            Vector3 p = PointAlong(road, kFirstSpot + kSpotSpacing * static_cast<float>(k / 2), along);
            Vector3 side = Vector3::Cross(Vector3::up(), along).normalized();
            spots.push_back(p + side * (k % 2 == 0 ? kRoadSide : -kRoadSide));
        }
    return spots;
}

bool Taken(const CardManager& cm, const Vector3& spot) {
    for (const auto& h : cm.armyHealthControllers)
        if (h && !h->isDead && Vector3::Distance(h->transform()->position(), spot) < kTaken) return true;
    return false;
}

// Living units within `radius` of `at`.
int Covering(const CardManager& cm, const Vector3& at, float radius) {
    int n = 0;
    for (const auto& h : cm.armyHealthControllers)
        if (h && !h->isDead && Vector3::Distance(h->transform()->position(), at) < radius) ++n;
    return n;
}

// A positive z means the spot is in front of the camera. Screen y grows upwards, so the top bar's
// share is taken off the height.
bool OnDropArea(const Vector3& screen) {
    return screen.z > 0 && screen.x > kDropSide && screen.x < Screen::width() - kDropSide && screen.y > kDropBottom &&
           screen.y < Screen::height() - kDropTop;
}

}  // namespace

// Only queues the gesture. With 3 hold frames it takes 10 calls of Frame: the press, five moves
// that each cover a fifth of the way, three moves on the spot and the release.
void Placement::Drag(Vector2 from, Vector2 to, int holdFrames) {
    pointer_.push_back({PointerEvent::Down, from});
    constexpr int kSteps = 5;
    for (int i = 1; i <= kSteps; ++i) {
        float t = static_cast<float>(i) / kSteps;
        pointer_.push_back({PointerEvent::Move, {from.x + (to.x - from.x) * t, from.y + (to.y - from.y) * t}});
    }
    for (int i = 0; i < holdFrames; ++i) pointer_.push_back({PointerEvent::Move, to});
    pointer_.push_back({PointerEvent::Up, to});
}

void Placement::Frame(double now) {
    // A gesture under way is played to its end before the time limit is looked at, so that the
    // button is not left down when `until_` passes in mid-drag.
    if (!pointer_.empty()) {
        PointerEvent e = pointer_.front();
        pointer_.pop_front();
        // A release sends no position: the last Move of the drag has already put the pointer
        // there.
        if (e.kind != PointerEvent::Up && e.kind != PointerEvent::Wait) Input::MouseMove(e.at);
        if (e.kind == PointerEvent::Down) Input::MouseButton(0, true);
        if (e.kind == PointerEvent::Up) Input::MouseButton(0, false);
        return;
    }
    if (done_) return;
    if (now >= until_) {
        done_ = true;
        return;
    }
    if (now < nextPlay_) return;
    // Set before Plan runs, because Plan puts its own wait here after dragging the field.
    nextPlay_ = now + every_;
    Plan(now);
}

bool Placement::NextSpot(Vector3& spot, double now) {
    std::vector<Sighting> all;
    if (Scene* scene = Scene::active())
        for (auto* e : scene->FindObjectsOfType<game::HealthControllerEnemy>())
            if (!e->isDead && e->gameObject()->CompareTag("Enemy"))
                all.push_back({e, e->transform()->position(), true});
    return NextSpot(spot, now, all);
}

// `spot` means something only when the result is true, since the last check can still refuse a
// spot already written.
bool Placement::NextSpot(Vector3& spot, double now, const std::vector<Sighting>& enemies) {
    Scene* scene = Scene::active();
    auto* gm = scene->FindObjectOfType<GameManager>();
    auto* cm = scene->FindObjectOfType<CardManager>();
    auto* base = scene->FindObjectOfType<game::PlayerBase>();
    if (!gm || !cm || !base) return false;
    Vector3 home = base->transform()->position();
    home.y = 0;
    bool found = false;
    // The enemy nearest to the base sets where the defence is needed; a standing one comes first,
    // since his wave waits for him.
    const Sighting* leader = nullptr;
    float leaderDistance = 1e9f;
    std::map<const void*, Seen> seen;
    for (const Sighting& e : enemies) {
        Vector3 at = e.at;
        at.y = 0;
        auto old = enemies_.find(e.who);
        Seen s{at, now};
        // Keeps the first position and time while he stays within 1 unit of it, so slow creeping
        // adds up and restarts the clock in the end. First seen at 10 s and still there at 16 s,
        // he counts as standing.
        if (old != enemies_.end() && Vector3::Distance(old->second.at, at) < kStandingMove) s = old->second;
        seen[e.who] = s;
        float d = Vector3::Distance(at, home);
        if (d < leaderDistance) {
            leaderDistance = d;
            leader = &e;
        }
        // There is no break once a spot is found: the other enemies still have to be entered in
        // `seen` and compared for the lead.
        if (found || now - s.since < kStandingSeconds) continue;
        Vector3 send = at + (home - at).normalized() * kSendDistance;
        if (!Taken(*cm, send) && Covering(*cm, at, kCovered) == 0) {
            spot = send;
            found = true;
        }
    }
    // Replacing the whole map forgets the enemies that are no longer in the list.
    enemies_ = std::move(seen);
    if (found || !leader) return found;
    // Else the free road spot nearest to the leading enemy, on his side of the base, unless
    // enough units already stand there.
    Vector3 at = leader->at;
    at.y = 0;
    float best = 1e9f;
    for (const Vector3& s : RoadSpots(*gm)) {
        if (Taken(*cm, s) || Vector3::Distance(s, home) > leaderDistance) continue;
        float d = Vector3::Distance(s, at);
        if (d < best) {
            best = d;
            spot = s;
            found = true;
        }
    }
    // Only the nearest spot is tested for cover. With three living units around it nothing is
    // played this time, rather than the next nearest spot being tried.
    return found && Covering(*cm, spot, kCovered) < kEnoughUnits;
}

void Placement::Plan(double now) {
    Scene* scene = Scene::active();
    if (!scene) return;
    auto* gm = scene->FindObjectOfType<GameManager>();
    auto* cm = scene->FindObjectOfType<CardManager>();
    Camera* camera = Camera::main();
    if (!gm || !cm || !camera) return;
    if (!gm->mainGameIsRunning) {
        // Once the battle has run and stopped, the level is over.
        if (started_ && !gm->tutorial && !gm->gameIsPaused) done_ = true;
        return;
    }
    started_ = true;
    if (!cm->inGameCardsParent) return;
    int cards = cm->inGameCardsParent->childCount();
    int card = -1;
    // Starts at the card after the one last played, so that the hand is used in turn: with 4 cards
    // and nextCard_ at 3 the order is 3, 0, 1, 2. A card without an entry in inGameLocks counts as
    // unlocked.
    for (int i = 0; i < cards && card < 0; ++i) {
        int c = (nextCard_ + i) % cards;
        GameObject* hand = cm->inGameCardsParent->GetChild(c)->gameObject();
        bool locked =
            c < static_cast<int>(cm->inGameLocks.size()) && cm->inGameLocks[c] && cm->inGameLocks[c]->activeSelf();
        if (hand->activeInHierarchy() && !locked) card = c;
    }
    if (card < 0) return;
    Vector3 spot;
    if (!NextSpot(spot, now)) return;
    Vector3 screen = camera->WorldToScreenPoint(spot);
    if (!OnDropArea(screen)) {
        // Drag the field so that the spot comes towards the middle, then try again.
        Vector2 middle{Screen::width() / 2, (kDropBottom + Screen::height() - kDropTop) / 2};
        // The drag is capped at 300 on each axis. For a spot 500 left of the middle the field is
        // pulled 300 to the right, and a later play takes up what is left.
        Vector2 shift{std::clamp(middle.x - screen.x, -300.0f, 300.0f),
                      std::clamp(middle.y - screen.y, -300.0f, 300.0f)};
        // Behind the camera the projected x and y give no usable direction, so the field is simply
        // dragged down.
        if (screen.z <= 0) shift = {0, -300};
        Drag(middle, {middle.x + shift.x, middle.y + shift.y}, 2);
        // nextCard_ stays as it is here, so the same card has its turn again once the spot is in
        // view.
        nextPlay_ = now + 0.8;
        return;
    }
    GameObject* hand = cm->inGameCardsParent->GetChild(card)->gameObject();
    auto* rect = hand->GetComponent<RectTransform>();
    Vector3 p = rect ? rect->position() : hand->transform()->position();
    Drag({p.x, p.y}, {screen.x, screen.y}, 3);
    nextCard_ = card + 1;
}

}  // namespace roadhold
