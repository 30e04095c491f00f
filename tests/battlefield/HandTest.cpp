// The battle hand: picking a card up, dragging it over the hand line, the ghost on the ground,
// deploying and paying, the heal powerup, the tutorial hooks and the stored slots.
#include "BattlefieldFixture.h"
#include "game/cards/CardManager.h"
#include "game/cards/CardState.h"
#include "game/cards/ColliderCheck.h"
#include "game/combat/HealthController.h"
#include "game/command/CamCam.h"
#include "platform/render/Camera.h"
#include "platform/render/MeshRenderer.h"
#include "platform/ui/RectTransform.h"

namespace battlefield_test {
namespace {

// A layer index, not a mask: SetUp puts the ground on layer 3 and MakeHand turns the same constant
// into the mask 1 << 3 = 8, so the two agree only as long as both use it.
constexpr int kGroundLayer = 3;

// Sets up a camera looking straight down on a flat ground. A test gets its CardManager from
// MakeHand, then either runs a whole drag through Play or sends the press, SetCard and the release
// itself when it has to look at the state in between. Cards, ghosts and unit templates are created
// in the same order under their parents, so one index names all three.
class HandTest : public BattlefieldTest {
protected:
    void SetUp() override {
        BattlefieldTest::SetUp();
        GameObject* cameraObject = Make("MainCamera", {0, 40, 0});
        cameraObject->transform()->SetRotation(Quaternion::Euler(90, 0, 0));
        camera = cameraObject->AddComponent<Camera>();
        cam = cameraObject->AddComponent<CamCam>();
        // The box is 1 thick and centred at -0.5, so its top face lies at -0.5 + 0.5 = 0. The drag
        // test relies on that when it expects the ghost at height 0.
        GameObject* ground = Make("Ground", {0, -0.5f, 0});
        ground->SetLayer(kGroundLayer);
        ground->AddComponent<BoxCollider>()->size = {400, 1, 400};
        // The balance that the expected amounts start from: a 40 card leaves 60, and a 140 card is
        // out of reach.
        gameManager->coinCount = 100;
    }
    // A hand of `prices.size()` cards with locks, ghosts and unit templates; card i costs prices[i].
    CardManager* MakeHand(std::vector<int> prices) {
        // The holder stays inactive until every list and parent is filled in, so the manager does
        // not start up half wired. SetActive(true) further down must stay after the last
        // assignment.
        GameObject* holder = MakeInactive("Cards");
        GameObject* hand = Make("Hand", {}, holder);
        GameObject* ghosts = Make("Ghosts", {}, holder);
        GameObject* units = Make("Units", {}, holder);
        auto* cm = holder->AddComponent<CardManager>();
        for (size_t i = 0; i < prices.size(); ++i) {
            std::string n = std::to_string(i);
            GameObject* card = Make("Card" + n, {}, hand);
            auto* rect = card->AddComponent<RectTransform>();
            // Card 0 stands at x = 200, card 1 at 350. Play works out its press position with the
            // same formula, so the two must change together.
            rect->SetPosition({200.0f + 150 * i, 100, 0});
            card->AddComponent<CardState>()->cardValue = prices[i];
            GameObject* lock = MakeInactive("Lock" + n, {}, card);
            GameObject* ghost = MakeInactive("Ghost" + n, {}, ghosts);
            auto* volume = ghost->AddComponent<SphereCollider>();
            volume->isTrigger = true;
            volume->center = {0, 1.5f, 0};  // clear of the ground it stands on
            auto* check = ghost->AddComponent<ColliderCheck>();
            check->cardManager = cm;
            check->rangeSprite = ghost->AddComponent<MeshRenderer>();
            // Green goes with a free place and red with a taken one; the taken-place test reads
            // the red back from the ghost's material.
            check->color1 = Color(0, 1, 0, 1);
            check->color2 = Color(1, 0, 0, 1);
            GameObject* unit = MakeInactive("Unit" + n, {}, units);
            unit->SetTag("Soldier");
            unit->AddComponent<HealthController>();
            // The same lock object goes into both lock lists, so a test can read the lock of card
            // i through inGameLocks[i].
            cm->inGameLocks.emplace_back(lock);
            cm->currentCards.emplace_back(card);
            cm->inGameCurrentLocks.emplace_back(lock);
        }
        cm->inGameCardsParent = hand->transform();
        cm->transObjectsParent = ghosts->transform();
        cm->mainObjectsParent = units->transform();
        cm->mainCamera = camera;
        cm->layerMask = 1 << kGroundLayer;
        holder->SetActive(true);
        gameManager->cardManager = cm;
        // Turns the tutorial off, so StartBattleTutorialAt has to be called after MakeHand or its
        // flag would be lost here.
        gameManager->tutorial = false;
        // Sets the locks from prices and coins once the game manager is linked: with 100 coins the
        // 40 and 70 cards open, a 140 card stays locked.
        cm->CheckCardLocks();
        Tick();
        return cm;
    }
    // The battle tutorial stopped at `step`: hints 0-4 (the wave hint 3 hidden), the blocker down.
    void StartBattleTutorialAt(int step) {
        for (int i = 0; i < 5; ++i) gameManager->tutParts.emplace_back(Make("Part" + std::to_string(i)));
        gameManager->tutParts[3]->SetActive(false);
        gameManager->uiBlockerInGame = MakeInactive("Blocker");
        gameManager->tutorial = true;
        gameManager->tutIndex = step;
        // Stopped on purpose: if the flag is true later in a test, the deployment has raised it.
        gameManager->mainGameIsRunning = false;
    }
    // Presses card i, drags it to `to` and lets go there.
    void Play(CardManager* cm, int i, Vector2 to) {
        Input::MouseMove({200.0f + 150 * i, 100});
        Input::MouseButton(0, true);
        Tick();
        // Called directly while the button is already down and the pointer is still on the card.
        // If the card is refused, the rest of the drag runs with nothing in hand, which is how the
        // tests of locked cards and finished levels use this helper.
        cm->SetCard(i);
        Input::MouseMove(to);
        Tick();
        // The release comes a tick after the move, so one frame sees the pointer at its goal with
        // the button still held before the next sees it let go.
        Input::MouseButton(0, false);
        Tick();
    }
    // Goes by child order instead of by name or active state, so a card or ghost is found while it
    // is hidden too.
    GameObject* Card(CardManager* cm, int i) { return cm->inGameCardsParent->GetChild(i)->gameObject(); }
    GameObject* Ghost(CardManager* cm, int i) { return cm->transObjectsParent->GetChild(i)->gameObject(); }

    Camera* camera = nullptr;
    CamCam* cam = nullptr;
};

struct Release {
    float y;
    bool deploys;
};

class HandLineTest : public HandTest, public ::testing::WithParamInterface<Release> {};

TEST_P(HandLineTest, OnlyAReleaseAboveTheHandLineDeploys) {
    CardManager* cm = MakeHand({40});
    Play(cm, 0, {960, GetParam().y});
    bool deployed = cm->armyHealthControllers.size() == 1;
    EXPECT_EQ(deployed, GetParam().deploys);
    // The price is taken only when a unit is placed: 100 - 40 = 60, otherwise the full 100
    // remains.
    EXPECT_EQ(gameManager->coinCount, GetParam().deploys ? 60 : 100);
    // From here on both outcomes must look the same: nothing held, the card visible at its
    // starting point from MakeHand, the ghost hidden and the camera free to move.
    EXPECT_FALSE(cm->hasCard);
    EXPECT_TRUE(Card(cm, 0)->activeSelf());
    EXPECT_EQ(Card(cm, 0)->GetComponent<RectTransform>()->position(), Vector3(200, 100, 0)) << "back in the hand";
    EXPECT_FALSE(Ghost(cm, 0)->activeSelf());
    EXPECT_TRUE(cam->isMoving);
}

// Two neighbouring heights enclose the hand line: 352 still counts as the hand and 353 is already
// above it. Moving the line means changing both values.
INSTANTIATE_TEST_SUITE_P(Hand, HandLineTest, ::testing::Values(Release{352, false}, Release{353, true}));

TEST_F(HandTest, WhileDraggingTheCameraStandsAndTheGhostFollowsThePointerOnTheGround) {
    CardManager* cm = MakeHand({40});
    Input::MouseMove({200, 100});
    Input::MouseButton(0, true);
    Tick();
    cm->SetCard(0);
    EXPECT_FALSE(cam->isMoving);
    // A height of 300 is below the hand line, so the card itself follows the pointer and no place
    // is being chosen yet.
    Input::MouseMove({300, 300});
    Tick();
    EXPECT_FALSE(cm->freePlace);
    EXPECT_TRUE(Card(cm, 0)->activeSelf());
    EXPECT_EQ(Card(cm, 0)->GetComponent<RectTransform>()->position(), Vector3(300, 300, 0));
    // Projects the ground point (5, 0, 7) to the screen and uses the result as the pointer, so the
    // ghost has to come out at the same point. Above the line the card is hidden and the ghost
    // stands in for it.
    Input::MouseMove({camera->WorldToScreenPoint({5, 0, 7}).x, camera->WorldToScreenPoint({5, 0, 7}).y});
    Tick();
    EXPECT_TRUE(cm->freePlace);
    EXPECT_FALSE(Card(cm, 0)->activeSelf());
    ASSERT_TRUE(Ghost(cm, 0)->activeSelf());
    Vector3 at = Ghost(cm, 0)->transform()->position();
    EXPECT_NEAR(at.x, 5, 0.05f);
    EXPECT_NEAR(at.y, 0, 1e-3f);
    EXPECT_NEAR(at.z, 7, 0.05f);
}

TEST_F(HandTest, DeployingPaysOnceClonesTheUnitAtTheGhostAndReevaluatesTheLocks) {
    CardManager* cm = MakeHand({40, 70});
    // Both cards are affordable with 100 coins. Once 40 is paid, 60 is left, which still covers
    // the first card but not the one for 70.
    EXPECT_FALSE(cm->inGameLocks[1]->activeSelf());
    Play(cm, 0, {960, 700});
    ASSERT_EQ(cm->armyHealthControllers.size(), 1u);
    EXPECT_EQ(gameManager->coinCount, 60);
    EXPECT_TRUE(cm->inGameLocks[1]->activeSelf()) << "70 is out of reach now";
    EXPECT_FALSE(cm->inGameLocks[0]->activeSelf());
    GameObject* unit = cm->armyHealthControllers[0]->gameObject();
    EXPECT_TRUE(unit->activeSelf());
    // The unit on the field must be a copy. If the template itself were sent out, there would be
    // nothing left to clone for the next deployment of that card.
    EXPECT_NE(unit, cm->mainObjectsParent->GetChild(0)->gameObject());
    EXPECT_EQ(unit->transform()->position(), Ghost(cm, 0)->transform()->position());
    cm->ReleaseCard();
    EXPECT_EQ(gameManager->coinCount, 60) << "a second release finds no card";
}

// The level-1 tutorial deploys while the main game is stopped, so the end of the level, not
// that flag, is what closes the hand.
TEST_F(HandTest, OnceTheWinPanelIsUpNoCardIsPickedUpOrDeployed) {
    CardManager* cm = MakeHand({40});
    gameManager->mainGameIsRunning = true;
    Input::MouseMove({200, 100});
    Input::MouseButton(0, true);
    Tick();
    cm->SetCard(0);  // held while the win comes in
    gameManager->Win();
    // The card stays held through this second, so the release below takes place with levelOver
    // already true.
    RunFor(1.0f);
    ASSERT_TRUE(gameManager->levelOver());
    Input::MouseMove({960, 700});
    Tick();
    Input::MouseButton(0, false);
    Tick();
    EXPECT_TRUE(cm->armyHealthControllers.empty());
    EXPECT_TRUE(Card(cm, 0)->activeSelf()) << "back in the hand";
    // Raised again so that a stopped main game cannot be the reason the second attempt fails; only
    // the finished level is left to refuse it.
    gameManager->mainGameIsRunning = true;
    Play(cm, 0, {960, 700});
    EXPECT_TRUE(cm->armyHealthControllers.empty());
    EXPECT_EQ(gameManager->coinCount, 100);
}

TEST_F(HandTest, ALockedCardCannotBePickedUp) {
    CardManager* cm = MakeHand({140});
    ASSERT_TRUE(cm->inGameLocks[0]->activeSelf());
    Play(cm, 0, {960, 700});
    EXPECT_TRUE(cm->armyHealthControllers.empty());
    EXPECT_EQ(gameManager->coinCount, 100);
    // A refused card must not stop the camera, as a successful SetCard does.
    EXPECT_TRUE(cam->isMoving);
}

TEST_F(HandTest, AReleaseOnATakenPlaceReturnsTheCardAndCostsNothing) {
    CardManager* cm = MakeHand({40});
    Vector2 spot{960, 700};
    Ray ray = camera->ScreenPointToRay(spot);
    // The camera is 40 above the ground, so the ray reaches height 0 after 40 / -direction.y
    // units. A direction.y of -0.8, for example, gives 50, and 40 - 0.8 * 50 = 0.
    Vector3 ground = ray.origin + ray.direction * (40 / -ray.direction.y);
    // The crate is centred 1.5 above the ground, the same height as the centre of the ghost's
    // trigger volume, so the two overlap when the ghost arrives.
    Make("Crate", ground + Vector3(0, 1.5f, 0))->AddComponent<BoxCollider>();
    Input::MouseMove({200, 100});
    Input::MouseButton(0, true);
    Tick();
    cm->SetCard(0);
    Input::MouseMove(spot);
    // Several ticks, because the ghost must first move to the spot and the overlap must then be
    // reported before the manager and the ghost's colour show it.
    Tick(3);
    EXPECT_TRUE(cm->colliding);
    auto* sprite = Ghost(cm, 0)->GetComponent<MeshRenderer>();
    EXPECT_EQ(sprite->material()->color(), Color(1, 0, 0, 1));
    Input::MouseButton(0, false);
    Tick();
    EXPECT_TRUE(cm->armyHealthControllers.empty());
    EXPECT_EQ(gameManager->coinCount, 100);
}

TEST_F(HandTest, TheHealNeedsFiftyCoinsAndHealsEveryDeployedUnit) {
    CardManager* cm = MakeHand({10});
    Play(cm, 0, {900, 700});
    Play(cm, 0, {1000, 700});
    ASSERT_EQ(cm->armyHealthControllers.size(), 2u);
    for (auto& h : cm->armyHealthControllers) h->healthAmount = 0.5f;
    // One coin short of the price: neither the coins nor the health may change. The next call,
    // with exactly 50, must succeed and leave 0.
    gameManager->coinCount = 49;
    cm->HealPowerup();
    EXPECT_EQ(gameManager->coinCount, 49);
    EXPECT_FLOAT_EQ(cm->armyHealthControllers[0]->healthAmount, 0.5f);
    gameManager->coinCount = 50;
    cm->HealPowerup();
    EXPECT_EQ(gameManager->coinCount, 0);
    // healthAmount is a share of maxHealth, so the heal adds 300 points as a fraction. With a
    // maxHealth of 1000, for example, 0.5 becomes 0.5 + 0.3 = 0.8.
    for (auto& h : cm->armyHealthControllers) EXPECT_FLOAT_EQ(h->healthAmount, 0.5f + 300 / h->maxHealth);
}

TEST_F(HandTest, ADeploymentInTheBattleTutorialRunsTheBattleForTwoSeconds) {
    CardManager* cm = MakeHand({10});
    StartBattleTutorialAt(1);
    Play(cm, 0, {960, 700});
    EXPECT_EQ(gameManager->tutIndex, 2);
    EXPECT_FALSE(gameManager->tutParts[2]->activeSelf());
    EXPECT_TRUE(gameManager->mainGameIsRunning);
    EXPECT_TRUE(gameManager->uiBlockerInGame->activeSelf());
    // Slightly more than the two seconds the battle runs, so the stop, the wave hint and the
    // lowered blocker have all taken effect when they are checked.
    RunFor(2.05f);
    EXPECT_FALSE(gameManager->mainGameIsRunning);
    EXPECT_TRUE(gameManager->tutParts[3]->activeSelf());
    EXPECT_FALSE(gameManager->uiBlockerInGame->activeSelf());
}

// A tutorial deployment at `step` in a stopped battle: the step it leads to, the hint it hides (-1:
// none) and whether it runs the battle for the two-second look at the new unit. One that does not
// leaves the blocker down, or the wave tap the stopped battle waits for could never be made.
struct DeployCase {
    int step, next, hiddenHint;
    bool runsBattle;
};

class TutorialDeployTest : public HandTest, public ::testing::WithParamInterface<DeployCase> {};

TEST_P(TutorialDeployTest, MovesItsStepOrOnlyRaisesTheBattleBlocker) {
    const DeployCase c = GetParam();
    CardManager* cm = MakeHand({10});
    StartBattleTutorialAt(c.step);
    Play(cm, 0, {960, 700});
    EXPECT_EQ(gameManager->tutIndex, c.next);
    // Hint 3 is left out because it starts hidden; it is checked after the wait, where it shows
    // only if the battle ran.
    for (int i : {0, 1, 2, 4}) EXPECT_EQ(gameManager->tutParts[i]->activeSelf(), i != c.hiddenHint) << "hint " << i;
    EXPECT_EQ(gameManager->mainGameIsRunning, c.runsBattle);
    EXPECT_EQ(gameManager->uiBlockerInGame->activeSelf(), c.runsBattle);
    // The wait is made for the cases that run no battle as well, so a late change to the hint or
    // the blocker would be noticed there too.
    RunFor(2.05f);
    EXPECT_FALSE(gameManager->mainGameIsRunning);
    EXPECT_EQ(gameManager->tutParts[3]->activeSelf(), c.runsBattle);
    EXPECT_FALSE(gameManager->uiBlockerInGame->activeSelf());
    EXPECT_TRUE(gameManager->tutorial);
}

TEST_F(HandTest, ASecondDeploymentWhileTheTutorialBattleRunsRaisesTheBlockerAndTheHintLowersIt) {
    CardManager* cm = MakeHand({10, 10});
    StartBattleTutorialAt(1);
    Play(cm, 0, {960, 700});
    gameManager->uiBlockerInGame->SetActive(false);  // as if the blocker let one more drag through
    Play(cm, 1, {700, 700});
    EXPECT_EQ(gameManager->tutIndex, 2);
    // In a stopped battle a deployment at step 2 leaves the blocker down. Here the battle is
    // running, so the blocker comes back up although the step does not move.
    EXPECT_TRUE(gameManager->uiBlockerInGame->activeSelf());
    RunFor(2.05f);
    EXPECT_FALSE(gameManager->uiBlockerInGame->activeSelf());
    EXPECT_TRUE(gameManager->tutParts[3]->activeSelf());
}

// Steps 1, 3 and 5 move on by one and run the battle; 2, 4, 6 and 11 stay put. Steps 1 and 3 both
// hide hint 2 while 5 hides hint 4, so the hidden hint cannot be worked out from the step number.
INSTANTIATE_TEST_SUITE_P(Steps, TutorialDeployTest,
                         ::testing::Values(DeployCase{1, 2, 2, true}, DeployCase{3, 4, 2, true},
                                           DeployCase{5, 6, 4, true}, DeployCase{2, 2, -1, false},
                                           DeployCase{4, 4, -1, false}, DeployCase{6, 6, -1, false},
                                           DeployCase{11, 11, -1, false}));

TEST_F(HandTest, TheStoredSlotsPutTheirCardsIntoTheHand) {
    // A slot stores the card index plus one: 2 means card 1, 0 is an open but empty slot and -1 a
    // locked one. The values have to be stored before the holder is activated below, since that is
    // when they are read.
    Prefs::SetInt("slots0", 2);
    Prefs::SetInt("slots1", 0);
    Prefs::SetInt("slots2", -1);
    Prefs::SetInt("slots3", -1);
    GameObject* holder = MakeInactive("Slots");
    GameObject* hand = Make("Hand", {}, holder);
    GameObject* markers = Make("Markers", {}, holder);
    GameObject* pictures = Make("Pictures", {}, holder);
    GameObject* entries = Make("Entries", {}, holder);
    auto* cm = holder->AddComponent<CardManager>();
    for (int p = 0; p < 4; ++p) {
        Make("Marker" + std::to_string(p), {100.0f * p, 0, 0}, markers);
        cm->slotLocks.emplace_back(Make("SlotLock" + std::to_string(p)));
    }
    for (int c = 0; c < 2; ++c) {
        // Cards and pictures start hidden while entries, markers and locks start visible, so each
        // visible card or picture and each hidden entry, marker or lock checked below is the work
        // of the loading.
        MakeInactive("Card" + std::to_string(c), {}, hand)->AddComponent<CardState>();
        MakeInactive("Picture" + std::to_string(c), {}, pictures);
        Make("Entry" + std::to_string(c), {}, entries);
        cm->inGameLocks.emplace_back(Make("Lock" + std::to_string(c)));
    }
    cm->inGameCardsParent = hand->transform();
    cm->slotsParent = markers->transform();
    cm->usingCardsParent = pictures->transform();
    cm->allCardsParent = entries->transform();
    holder->SetActive(true);
    Tick();
    // Only slot 0 holds a card, so the hand has one entry; the empty slot and the two locked ones
    // add none.
    ASSERT_EQ(cm->currentCards.size(), 1u);
    EXPECT_EQ(cm->currentCards[0].get(), hand->transform()->GetChild(1)->gameObject());
    EXPECT_EQ(cm->inGameCurrentLocks[0].get(), cm->inGameLocks[1].get());
    EXPECT_TRUE(cm->currentCards[0]->activeSelf());
    EXPECT_FALSE(cm->slotLocks[0]->activeSelf());
    EXPECT_FALSE(cm->slotLocks[1]->activeSelf());
    EXPECT_TRUE(cm->slotLocks[2]->activeSelf());
    // A filled slot hides its marker and shows the card's picture instead, while the open, empty
    // slot 1 keeps its marker.
    EXPECT_FALSE(markers->transform()->GetChild(0)->gameObject()->activeSelf());
    EXPECT_TRUE(markers->transform()->GetChild(1)->gameObject()->activeSelf());
    GameObject* picture = pictures->transform()->GetChild(1)->gameObject();
    EXPECT_TRUE(picture->activeSelf());
    EXPECT_EQ(picture->transform()->position(), Vector3(0, 0, 0));
    // A card in use leaves the list of all cards; card 0, which is in no slot, stays listed.
    EXPECT_FALSE(entries->transform()->GetChild(1)->gameObject()->activeSelf());
    EXPECT_TRUE(entries->transform()->GetChild(0)->gameObject()->activeSelf());
}

}  // namespace
}  // namespace battlefield_test
