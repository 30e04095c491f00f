// The battle side of the card manager: dragging a hand card onto the field and deploying it,
// and the heal powerup.
#include "game/cards/CardLists.h"
#include "game/cards/CardManager.h"
#include "game/cards/CardState.h"
#include "game/combat/HealthController.h"
#include "game/command/CamCam.h"
#include "game/flow/GameManager.h"
#include "platform/content/Reflection.h"
#include "platform/input/Input.h"
#include "platform/physics/Physics.h"
#include "platform/scene/Scene.h"
#include "platform/ui/RectTransform.h"

namespace game {

using namespace platform;

// With no game manager the battle counts as still running, so cards stay playable.
bool CardManager::BattleOver() const { return gameManager && gameManager->levelOver(); }

// One index ties together the hand card, its lock, its ghost and its unit template, so the child
// order under all the parents must match.
GameObject* CardManager::HandCard(int i) const { return ChildObject(inGameCardsParent, i); }
GameObject* CardManager::Ghost(int i) const { return ChildObject(transObjectsParent, i); }

void CardManager::Update() {
    // Moving before releasing lets a release in the same frame judge freePlace and the ghost's
    // spot by the latest pointer position.
    if (hasCard) MoveCard();
    if (Input::PointerUp() && hasCard) ReleaseCard();
}

// Starts a drag, which Update then carries on each frame until ReleaseCard ends it. A card without
// a lock object counts as unlocked.
void CardManager::SetCard(int cardIndex) {
    GameObject* lock = At(inGameLocks, cardIndex);
    GameObject* card = HandCard(cardIndex);
    if ((lock && lock->activeSelf()) || !card || BattleOver()) return;
    whichCard = cardIndex;
    // Saved before MoveCard shifts the card, because ReleaseCard puts it back here.
    cardFirstPos = ScreenPosition(card);
    hasCard = true;
    // A collision left over from the previous drag would otherwise block this deployment.
    colliding = false;
    SetPanning(false);
    PlaySound(drawCardSound);
}

void CardManager::MoveCard() {
    GameObject* card = HandCard(whichCard);
    GameObject* ghost = Ghost(whichCard);
    if (!card) return;
    Vector2 pointer = Input::PointerPosition();
    MoveOnScreen(card, Vector3(pointer.x, pointer.y, 0));
    // The hand line is in screen pixels from the bottom, whatever the resolution.
    freePlace = pointer.y > kHandLine;
    // Card and ghost swap at the line: with kHandLine at 352, a pointer at y 352 still shows the
    // card, and at 353 the ghost.
    ShowCardInHand(card, !freePlace, ghost);
    if (!freePlace || !mainCamera || !ghost) return;
    RaycastHit hit;
    // When the ray hits nothing in layerMask, the ghost keeps its last position, and Deploy would
    // use that one.
    if (Physics::Raycast(mainCamera->ScreenPointToRay(pointer), hit, INFINITY, layerMask))
        ghost->transform()->SetPosition(hit.point);
}

void CardManager::ShowCardInHand(GameObject* card, bool inHand, GameObject* ghost) {
    card->SetActive(inHand);
    if (ghost) ghost->SetActive(!inHand);
}

// Ends the drag and restores hand, ghost and camera first, so a cancelled drop leaves the same
// state as a deployment. Clearing hasCard makes a second call for the same drag do nothing.
void CardManager::ReleaseCard() {
    if (!hasCard) return;
    hasCard = false;
    GameObject* card = HandCard(whichCard);
    GameObject* ghost = Ghost(whichCard);
    if (card) {
        MoveOnScreen(card, cardFirstPos);
        card->SetActive(true);
    }
    // Hiding the ghost leaves its transform intact, which Deploy still reads.
    if (ghost) ghost->SetActive(false);
    SetPanning(true);
    // A card still held when the win or lose panel came up goes back to the hand.
    if (colliding || !freePlace || !card || BattleOver()) return;
    Deploy(ghost);
}

// Relies on ReleaseCard having checked that the hand card exists; the ghost may be null, and then
// no unit is cloned.
void CardManager::Deploy(GameObject* ghost) {
    auto* state = HandCard(whichCard)->GetComponent<CardState>();
    if (gameManager && state) gameManager->ChangeCoin(-state->cardValue);
    GameObject* unit = ChildObject(mainObjectsParent, whichCard);
    if (unit && ghost) {
        Transform* at = ghost->transform();
        GameObject* clone = Instantiate(*unit, at->position(), at->rotation());
        // The clone must show even if its template is kept inactive.
        clone->SetActive(true);
        // Being on this list is what lets HealPowerup reach the unit.
        if (auto* health = clone->GetComponent<HealthController>()) armyHealthControllers.emplace_back(health);
    }
    PlaySound(releaseCardSound);
    TutorialAfterDeploy();
}

void CardManager::TutorialAfterDeploy() {
    if (!gameManager || !gameManager->tutorial) return;
    int step = gameManager->tutIndex;
    // Deploying at step 1, 3 or 5 moves the tutorial to 2, 4 or 6 and lets the battle run for two
    // seconds, until PassTimeTut stops it again.
    if (step == 1 || step == 3 || step == 5) {
        gameManager->tutIndex = step + 1;
        gameManager->TutPartsState(step == 5 ? 4 : 2, false);
        gameManager->mainGameIsRunning = true;
        Invoke("PassTimeTut", 2);
    } else if (!gameManager->mainGameIsRunning) {
        // A battle stopped on a hint waits for the wave tap, which the blocker would cover for good.
        return;
    }
    gameManager->UIblockerInGameState(true);
}

void CardManager::PassTimeTut() {
    if (!gameManager) return;
    gameManager->mainGameIsRunning = false;
    gameManager->TutPartsState(3, true);
    gameManager->UIblockerInGameState(false);
}

void CardManager::HealPowerup() {
    if (!gameManager || gameManager->coinCount < healPrice) return;
    gameManager->ChangeCoin(-healPrice);
    // Coins are taken once per use, not per unit: 50 coins are enough, 49 are refused. Empty
    // references are skipped.
    for (const auto& health : armyHealthControllers)
        if (health) health->Heal(healAmount);
}

void CardManager::SetPanning(bool on) {
    CamCam* cam = mainCamera ? mainCamera->GetComponent<CamCam>() : nullptr;
    if (cam) cam->isMoving = on;
}

void CardManager::PlaySound(const std::shared_ptr<AudioClip>& clip) {
    if (audioSource && clip) audioSource->PlayOneShot(clip);
}

// The strings are separate from the C++ identifiers, so the compiler won't notice when a renamed
// member and its entry drift apart.
void CardManager::ReflectBattle(TypeBuilder<CardManager>& r) {
    r.Field("transObjectsParent", &CardManager::transObjectsParent)
        .Field("mainObjectsParent", &CardManager::mainObjectsParent)
        .Field("inGameLocks", &CardManager::inGameLocks)
        .Field("whichCard", &CardManager::whichCard)
        .Field("hasCard", &CardManager::hasCard)
        .Field("freePlace", &CardManager::freePlace)
        .Field("colliding", &CardManager::colliding)
        .Field("cardFirstPos", &CardManager::cardFirstPos)
        .Field("mainCamera", &CardManager::mainCamera)
        .Field("layerMask", &CardManager::layerMask)
        .Field("audioSource", &CardManager::audioSource)
        .Field("drawCardSound", &CardManager::drawCardSound)
        .Field("releaseCardSound", &CardManager::releaseCardSound)
        .Field("armyHealthControllers", &CardManager::armyHealthControllers)
        .Method("SetCard", &CardManager::SetCard)
        .Method("ReleaseCard", &CardManager::ReleaseCard)
        .Method("HealPowerup", &CardManager::HealPowerup)
        .Method("PassTimeTut", &CardManager::PassTimeTut);
}

}  // namespace game
