/*
 * Sells a mine and lets the player choose its place. The button takes the price, binds the level's
 * places to the markers on first use and lights them; a tap on a marker then lays the mine there
 * and puts the markers out. `places` and `mineParticles` run in parallel, and the index stored on
 * each marker leads from a tap back to its entry.
 */
#include "game/command/MinePowerup.h"

#include <algorithm>

#include "game/command/MinePlaceFinder.h"
#include "game/command/MinePlaceState.h"
#include "game/flow/ContentChecks.h"
#include "game/flow/GameManager.h"
#include "platform/input/Input.h"
#include "platform/math/Quaternion.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Physics.h"
#include "platform/render/Camera.h"
#include "platform/runtime/Debug.h"
#include "platform/scene/Scene.h"

namespace game {

using namespace platform;

void MinePowerup::Awake() {
    ReportListLength(*this, "placeFinder (one per level)", placeFinder.size(), GameManager::kMaxLevel);
}

void MinePowerup::MinePowerupBtn() {
    // Coins equal to the price are enough; with fewer, nothing is charged or lit.
    if (!gameManager || gameManager->coinCount < price) return;
    gameManager->ChangeCoin(-price);
    // Later purchases reuse the first binding.
    if (!placesAreSet) BindPlaces();
    for (size_t i = 0; i < LitMarkers(); ++i)
        if (mineParticles[i]) mineParticles[i]->gameObject()->SetActive(true);
}

void MinePowerup::BindPlaces() {
    // Set before the lookup, so a level without a finder reports its error once and is not tried
    // again.
    placesAreSet = true;
    int level = gameManager->currentLevel;
    // Content that gives a level no finder leaves the powerup with nowhere to lay a mine.
    if (level < 1 || level > static_cast<int>(placeFinder.size()) || !placeFinder[static_cast<size_t>(level - 1)]) {
        Debug::LogError("MinePowerup: placeFinder has no entry for level " + std::to_string(level));
        return;
    }
    // Level 1 uses entry 0. The finder fills its list in its own `Start`, which must have run
    // before the first purchase.
    places = placeFinder[static_cast<size_t>(level - 1)]->minePlaces;
    // Places beyond the last marker are reported but stay unused; the others still work.
    if (places.size() > mineParticles.size())
        Debug::LogError("MinePowerup: level " + std::to_string(level) + " has " + std::to_string(places.size()) +
                        " mine places but only " + std::to_string(mineParticles.size()) + " markers");
    for (size_t i = 0; i < LitMarkers(); ++i) {
        Transform* marker = mineParticles[i].get();
        if (!marker || !places[i]) continue;
        marker->SetPosition(places[i]->position() + Vector3(0, kMarkerHeight, 0));
        // Records which entry this marker stands for, as a tap yields only the object that was
        // hit.
        if (auto* state = marker->GetComponent<MinePlaceState>()) state->placeIndex = static_cast<int>(i);
    }
}

// The shorter list sets the count, so an index below it is valid in both: 5 places with 3 markers
// give 3. Empty places give 0, and nothing lights.
size_t MinePowerup::LitMarkers() const { return std::min(places.size(), mineParticles.size()); }

void MinePowerup::Update() {
    if (!Input::PointerDown()) return;
    Camera* camera = Camera::main();
    if (!camera) return;
    RaycastHit hit;
    if (!Physics::Raycast(camera->ScreenPointToRay(Input::PointerPosition()), hit, kTapReach, layer)) return;
    // The nearest hit on `layer` decides, so anything else on it in front of a marker takes the
    // tap.
    if (!hit.collider || !hit.collider->CompareTag("Mine")) return;
    LayMine(hit.collider->gameObject());
}

void MinePowerup::LayMine(GameObject* tapped) {
    // Searched upwards too, so the collider may sit on a child of the marker.
    MinePlaceState* state = tapped->GetComponentInParent<MinePlaceState>();
    if (!state || !mine) return;
    auto index = static_cast<size_t>(state->placeIndex);
    // The sign is tested on the original int, because the cast turns a negative index into a huge
    // one. A tap refused here leaves the markers lit for another try.
    if (state->placeIndex < 0 || index >= mineParticles.size() || !mineParticles[index]) return;
    // The template waits switched off in the scene; the laid mine is live.
    GameObject* laid = scene()->Instantiate(*mine, mineParticles[index]->position(), Quaternion::identity());
    laid->SetActive(true);
    // Puts out all the markers, not just the tapped one, so one purchase lays one mine.
    DeactiveMineParticles();
}

void MinePowerup::DeactiveMineParticles() {
    // Uses the same count as the lighting loop, so each marker lit there is covered here.
    for (size_t i = 0; i < LitMarkers(); ++i)
        if (mineParticles[i]) mineParticles[i]->gameObject()->SetActive(false);
}

void MinePowerup::Reflect(TypeBuilder<MinePowerup>& r) {
    r.Field("mineParticles", &MinePowerup::mineParticles)
        .Field("places", &MinePowerup::places)
        .Field("placeFinder", &MinePowerup::placeFinder)
        .Field("mine", &MinePowerup::mine)
        .Field("placesAreSet", &MinePowerup::placesAreSet)
        .Field("gameManager", &MinePowerup::gameManager)
        .Field("layer", &MinePowerup::layer)
        .Method("MinePowerupBtn", &MinePowerup::MinePowerupBtn)
        .Method("DeactiveMineParticles", &MinePowerup::DeactiveMineParticles);
}

}  // namespace game
