// The autoplay player: it sees the screen's state and acts only through the pointer, as a
// player would, so what it wins a player can win.
#include "app/Autoplay.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <deque>
#include <map>
#include <memory>
#include <optional>
#include <random>
#include <set>
#include <string>

#include "app/Placement.h"
#include "app/Sight.h"
#include "app/WallClockGuard.h"
#include "game/cards/CardManager.h"
#include "game/cards/CardState.h"
#include "game/cards/InfoPanel.h"
#include "game/combat/HealthController.h"
#include "game/combat/HealthControllerEnemy.h"
#include "game/combat/PlayerBase.h"
#include "game/command/CameraMinimap.h"
#include "game/command/MinePowerup.h"
#include "game/flow/EnemySpawner.h"
#include "game/flow/GameManager.h"
#include "game/flow/SavedProgress.h"
#include "platform/fx/OffScreenIndicator.h"
#include "platform/input/Input.h"
#include "platform/math/Random.h"
#include "platform/render/Camera.h"
#include "platform/render/Screen.h"
#include "platform/runtime/Time.h"
#include "platform/scene/ContentDatabase.h"
#include "platform/scene/Engine.h"
#include "platform/scene/Scene.h"
#include "platform/services/MemoryPrefsStore.h"
#include "platform/services/Prefs.h"
#include "platform/services/SceneManager.h"
#include "platform/ui/Button.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/PointerBindings.h"
#include "platform/ui/RectTransform.h"

namespace roadhold {

using namespace platform;
using game::CardManager;
using game::GameManager;

const char* SkillName(Skill s) {
    switch (s) {
        case Skill::Weak:
            return "weak";
        case Skill::Good:
            return "good";
        case Skill::Idle:
            return "idle";
    }
    return "?";
}

bool ParseSkill(const std::string& text, Skill& out) {
    for (Skill s : {Skill::Weak, Skill::Good, Skill::Idle})
        if (text == SkillName(s)) {
            out = s;
            return true;
        }
    return false;
}

std::string FormatResult(const LevelResult& r) {
    char line[256];
    std::snprintf(line, sizeof line,
                  "seed %u level %d: %s, %d star(s), base health %.2f, coins earned %d spent %d, money %d, "
                  "upgrades %d, %.1f s (%.1f s sped up), pans %d, try %d",
                  r.seed, r.level, r.won ? "won" : "lost", r.stars, r.baseHealth, r.coinsEarned, r.coinsSpent,
                  r.moneyAfter, r.upgrades, r.seconds, r.spedUpSeconds, r.pans, r.attempt);
    return line;
}

namespace {

constexpr int kGameScene = 1;
// Above the hand line and below the top bar: where a card may be let go on the field.
constexpr float kFieldBottom = CardManager::kHandLine + 40;
constexpr float kFieldTopMargin = 140;
// A new player tries a lost level this many times before going on.
constexpr int kWeakTries = 3;
// Seconds between two looks around (a pan) by the new player.
constexpr double kLookEvery = 1.5;
// Above this height an enemy is in the air: out of the army's reach.
constexpr float kAirborne = 3;

// One frame's worth of pointer: where it is and whether the button is down.
struct PointerStep {
    Vector2 at;
    bool down = false;
    int holdFrames = 1;
};

template <class T>
T* Find() {
    Scene* s = Scene::active();
    return s ? s->FindObjectOfType<T>() : nullptr;
}

bool HasArg(const Binding& b, int arg) {
    if (arg < 0) return true;
    return !b.argument.isNone() && b.argument.value.isNumber() && static_cast<int>(b.argument.value.number()) == arg;
}

// The active control that calls `method` (with `arg`, unless -1) when pressed.
GameObject* Control(const std::string& method, int arg = -1, const std::string& under = {}) {
    Scene* s = Scene::active();
    if (!s) return nullptr;
    auto inside = [&](GameObject* go) { return under.empty() || ObjectPath(go).find(under) != std::string::npos; };
    for (Button* b : s->FindObjectsOfType<Button>())
        for (const Binding& bind : b->onClick)
            if (bind.method == method && HasArg(bind, arg) && inside(b->gameObject())) return b->gameObject();
    for (PointerBindings* p : s->FindObjectsOfType<PointerBindings>())
        for (const Binding& bind : p->onPointerDown)
            if (bind.method == method && HasArg(bind, arg) && inside(p->gameObject())) return p->gameObject();
    return nullptr;
}

bool IsUnder(const GameObject* go, const GameObject* ancestor) {
    for (const Transform* t = go ? go->transform() : nullptr; t; t = t->parent())
        if (t->gameObject() == ancestor) return true;
    return false;
}

// Where a tap lands on the control, if the control is what the pointer would hit there.
std::optional<Vector2> TapPoint(GameObject* control) {
    if (!control || !control->activeInHierarchy()) return std::nullopt;
    auto* rect = control->GetComponent<RectTransform>();
    EventSystem* events = EventSystem::current();
    if (!rect || !events) return std::nullopt;
    if (auto* b = control->GetComponent<Button>(); b && !b->interactable) return std::nullopt;
    Vector2 c = rect->screenRect().center();
    Graphic* hit = events->Raycast(c);
    if (!hit || !IsUnder(hit->gameObject(), control)) return std::nullopt;
    return c;
}

bool Active(const Ref<GameObject>& go) { return go && go->activeInHierarchy(); }

struct RoadPoint {
    Vector3 p;
    Vector3 dir;       // along the road, toward the base
    float toBase = 0;  // distance left along the road
};

class Player {
public:
    Player(const AutoplayOptions& o, unsigned seed) : o_(o), seed_(seed), rng_(seed * 7919u + 17u) {}

    bool done() const { return done_; }
    const std::vector<LevelResult>& results() const { return results_; }

    // Feeds this frame's pointer and decides what to do next.
    void BeforeFrame() {
        if (!steps_.empty()) {
            PointerStep& s = steps_.front();
            Input::MouseMove(s.at);
            if (s.down != pointerDown_) {
                Input::MouseButton(0, s.down);
                pointerDown_ = s.down;
            }
            if (--s.holdFrames <= 0) steps_.pop_front();
            return;
        }
        if (wait_ > 0) {
            --wait_;
            return;
        }
        GameManager* gm = Find<GameManager>();
        if (!gm) return;
        if (Active(gm->menuCanvas))
            Menu(*gm);
        else if (Active(gm->game))
            Battle(*gm);
    }

    void AfterFrame() {
        GameManager* gm = Find<GameManager>();
        if (!gm || !inLevel_) return;
        int coins = gm->coinCount;
        if (lastCoins_) {
            if (coins > *lastCoins_) current_.coinsEarned += coins - *lastCoins_;
            if (coins < *lastCoins_) current_.coinsSpent += *lastCoins_ - coins;
        }
        lastCoins_ = coins;
        levelTime_ += Time::deltaTime();
        if (Time::timeScale() > 1) current_.spedUpSeconds += Time::deltaTime();
    }

private:
    // ---- gestures ----
    void Tap(Vector2 at) {
        steps_.push_back({at, false, 1});
        steps_.push_back({at, true, 1});
        steps_.push_back({at, false, 2});
    }
    bool TapControl(GameObject* control) {
        auto at = TapPoint(control);
        if (!at) return false;
        Tap(*at);
        return true;
    }
    bool TapBound(const std::string& method, int arg = -1, const std::string& under = {}) {
        return TapControl(Control(method, arg, under));
    }
    void Drag(Vector2 from, Vector2 to) {
        steps_.push_back({from, false, 1});
        steps_.push_back({from, true, 2});
        Vector2 mid{(from.x + to.x) / 2, (from.y + to.y) / 2};
        steps_.push_back({mid, true, 1});
        // A few frames over the spot so the ghost finds out whether the place is free.
        steps_.push_back({to, true, 4});
        steps_.push_back({to, false, 2});
    }

    // ---- the menu ----
    void Menu(GameManager& gm) {
        leaving_ = false;
        if (levelsDone_ >= o_.lastLevel - o_.firstLevel + 1 || gm.currentLevel > o_.lastLevel) {
            done_ = true;
            return;
        }
        if (menuVisit_ != visits_) {
            // Each visit to the menu (a replay is one too) is a new look at the shop.
            menuVisit_ = visits_;
            menuLevel_ = gm.currentLevel;
            menuActions_ = 0;
            upgradesThisVisit_ = 0;
            powerupTabTapped_ = false;
            shopped_ = o_.skill == Skill::Idle;
        }
        if (!shopped_ && ++menuActions_ < 60 && Shop(gm)) return;
        shopped_ = true;
        if (TapBound("PlayBtn")) return;
        // The play button lives on the battle page.
        if (!TapBound("EnablePanel", 2)) wait_ = 10;
    }

    // One step of equipping and upgrading; false when there is nothing more to do.
    bool Shop(GameManager& gm) {
        CardManager* cm = Find<CardManager>();
        if (!cm) return false;
        // An open information panel: equip the card, then upgrade it if that is the plan.
        for (size_t i = 0; i < cm->infoPanels.size(); ++i) {
            game::InfoPanel* panel = cm->infoPanels[i].get();
            if (!panel || !panel->gameObject()->activeInHierarchy()) continue;
            int card = static_cast<int>(i);
            if (TapBound("EquipCard", card)) return true;
            if (card == upgradeTarget_ && TapBound("UpgradeCard", card)) {
                ++upgradesThisVisit_;
                ++upgrades_;
                upgradeTarget_ = -1;
                return true;
            }
            upgradeTarget_ = -1;
            return TapBound("Toggle", -1, ObjectPath(panel->gameObject()));
        }
        for (size_t i = 0; i < cm->infoPowerupPanels.size(); ++i) {
            game::InfoPanel* panel = cm->infoPowerupPanels[i].get();
            if (!panel || !panel->gameObject()->activeInHierarchy()) continue;
            int card = static_cast<int>(i);
            if (TapBound("EquipPowerupCard", card)) return true;
            powerupTried_.insert({menuVisit_, card});
            return TapBound("Toggle", -1, ObjectPath(panel->gameObject()));
        }
        // Each tab shows its slots at the top and its list below; a list can be empty.
        bool unitTab = Control("EnableInfoCardPanel", -1, "CardsPage/Unit") != nullptr;
        bool powerupTab = Control("EnableInfoPowerupPanel", -1, "CardsPage/Powerup") != nullptr;
        if (!unitTab && !powerupTab) return TapBound("EnablePanel", 0);
        // Unlocked cards not yet in a slot go in first, while a slot is free.
        int unitCard = -1;
        if (FreeSlot(*cm))
            for (int card = 0; card < static_cast<int>(cm->cardLocks.size()) && unitCard < 0; ++card)
                if (!Active(cm->cardLocks[static_cast<size_t>(card)]) && !Equipped(card) &&
                    !equipTried_.count({menuVisit_, card}))
                    unitCard = card;
        if (unitCard >= 0) {
            if (!unitTab) return TapBound("ForceBtn");
            equipTried_.insert({menuVisit_, unitCard});
            return TapBound("EnableInfoCardPanel", unitCard, "UnitCards");
        }
        int best =
            o_.skill == Skill::Weak ? FavouriteToUpgrade(*cm, gm.moneyCount) : LowestToUpgrade(*cm, gm.moneyCount);
        if (best >= 0) {
            if (!unitTab) return TapBound("ForceBtn");
            upgradeTarget_ = best;
            // An equipped card shows in its slot at the top rather than in the list.
            if (TapBound("EnableInfoCardPanel", best, "UnitCards") || TapBound("EnableInfoCardPanel", best))
                return true;
            upgradeTarget_ = -1;
            return false;
        }
        // The heal powerup, once it is unlocked; the new player never uses it.
        if (o_.skill == Skill::Weak) return false;
        for (int card = 0; card < static_cast<int>(cm->powerupCardLocks.size()); ++card) {
            if (Active(cm->powerupCardLocks[static_cast<size_t>(card)]) || powerupTried_.count({menuVisit_, card}))
                continue;
            if (Prefs::GetInt("powerupSlots0", 0) == card + 1) continue;
            if (TapBound("EnableInfoPowerupPanel", card, "PowerupCards")) {
                powerupTried_.insert({menuVisit_, card});
                return true;
            }
            if (!powerupTabTapped_ && TapBound("PowerupBtn")) {
                powerupTabTapped_ = true;
                return true;
            }
            powerupTried_.insert({menuVisit_, card});
        }
        return false;
    }

    // The upgrade price of an equipped card that the money buys, or -1.
    static int AffordableUpgrade(CardManager& cm, int card, int money) {
        if (!Equipped(card) || card >= static_cast<int>(cm.infoPanels.size())) return -1;
        game::InfoPanel* panel = cm.infoPanels[static_cast<size_t>(card)].get();
        if (!panel) return -1;
        int price = panel->UpgradePrice(cm.cardLevels[static_cast<size_t>(card)]);
        return price >= 0 && price <= money ? price : -1;
    }

    // The lowest equipped card that money buys an upgrade for, a few a visit.
    int LowestToUpgrade(CardManager& cm, int money) const {
        int best = -1, bestLevel = 1 << 20, bestPrice = 0;
        for (int card = 0; card < static_cast<int>(cm.cardLevels.size()) && upgradesThisVisit_ < 3; ++card) {
            int price = AffordableUpgrade(cm, card, money);
            if (price < 0) continue;
            int level = cm.cardLevels[static_cast<size_t>(card)];
            if (level < bestLevel || (level == bestLevel && price < bestPrice)) {
                best = card;
                bestLevel = level;
                bestPrice = price;
            }
        }
        return best;
    }

    // The card the new player has dropped most so far whose upgrade the money buys (a card at its
    // last level gives way to the next); none before it has played a card.
    int FavouriteToUpgrade(CardManager& cm, int money) const {
        int favourite = -1, most = 0;
        for (const auto& [card, drops] : drops_)
            if (drops > most && upgradesThisVisit_ < 3 && AffordableUpgrade(cm, card, money) >= 0) {
                favourite = card;
                most = drops;
            }
        return favourite;
    }

    static bool FreeSlot(const CardManager& cm) {
        for (size_t slot = 0; slot < 4; ++slot) {
            if (slot < cm.slotLocks.size() && Active(cm.slotLocks[slot])) continue;
            if (Prefs::GetInt("slots" + std::to_string(slot), 0) <= 0) return true;
        }
        return false;
    }

    static bool Equipped(int card) {
        for (int slot = 0; slot < 4; ++slot)
            if (Prefs::GetInt("slots" + std::to_string(slot), -1) == card + 1) return true;
        return false;
    }

    // ---- the battle ----
    void StartLevel(GameManager& gm) {
        inLevel_ = true;
        current_ = {};
        current_.seed = seed_;
        current_.level = gm.currentLevel;
        current_.attempt = attempt_;
        lastCoins_.reset();
        levelTime_ = 0;
        roads_.clear();
        placed_.clear();
        refused_.clear();
        failedSpots_ = 0;
        nextLook_ = 0;
        mineCount_ = 0;
        stillSince_.clear();
        placement_.emplace(1.0, 1e9);
        wait_ = 6;
    }

    void EndLevel(GameManager& gm, bool won) {
        current_.won = won;
        for (const auto& star : gm.activeStars) current_.stars += Active(star) ? 1 : 0;
        if (!won) current_.stars = 0;
        if (auto base = gm.playerBase()) current_.baseHealth = won ? base->healthAmount : 0.0f;
        current_.moneyAfter = gm.moneyCount;
        current_.upgrades = upgrades_;
        current_.seconds = levelTime_;
        results_.push_back(current_);
        std::printf("%s\n", FormatResult(current_).c_str());
        std::fflush(stdout);
        upgrades_ = 0;
        inLevel_ = false;
        ++visits_;
        // The new player plays a lost level again, a few times; then, as every other skill at once,
        // leaves it behind as if it had been won, so the run measures every level.
        if (!won && o_.skill == Skill::Weak && attempt_ < kWeakTries) {
            ++attempt_;
            return;
        }
        attempt_ = 1;
        ++levelsDone_;
        if (!won && gm.currentLevel < GameManager::kMaxLevel) {
            Prefs::SetInt(game::progress_keys::kCurrentLevel, gm.currentLevel + 1);
            Prefs::Save();
        }
    }

    void Battle(GameManager& gm) {
        bool won = Active(gm.winPanel), lost = Active(gm.losePanel);
        if (leaving_) {
            // The level is over: back to the menu through the panel's button.
            wait_ = 10;
            if (TapBound("HomeBtn", -1, won ? "WinPanel" : "LosePanel")) return;
            // Out of time there is no panel: the same reload the button makes.
            if (!won && !lost) SceneManager::LoadScene(SceneManager::activeSceneIndex());
            return;
        }
        if (!inLevel_) {
            if (!won && !lost) StartLevel(gm);
            return;
        }
        if (won || lost || levelTime_ > o_.levelTimeLimit) {
            if (!won && !lost) ReportHoldouts();
            EndLevel(gm, won);
            leaving_ = true;
            return;
        }
        wait_ = 8;
        auto* cm = dynamic_cast<CardManager*>(gm.cardManager.get());
        if (!cm) return;
        if (roads_.empty()) LearnRoads(gm);
        if (o_.skill == Skill::Idle) return;
        Look(*cm);
        if (o_.skill == Skill::Weak && !gm.tutorial && (SetSpeed(gm) || LookAround(gm, *cm))) return;
        if (o_.skill == Skill::Good) WatchStillEnemies();
        if (o_.skill == Skill::Good && UseArsenal(gm, *cm)) return;
        // The tutorial asks for one card at a time; it waits for the next wave call in between.
        bool askedForCard = !gm.tutorial || gm.tutIndex == 1 || gm.tutIndex == 3 || gm.tutIndex == 5;
        if (askedForCard && Deploy(gm, *cm)) return;
        // In the tutorial, or with nothing left to buy, call the next wave at once.
        bool call = gm.tutorial || (o_.skill == Skill::Good && !CanAffordCard(gm, *cm) && EnemiesAlive() == 0);
        if (call) TapBound("ResetTimer");
    }

    // What the screen shows of the enemies now: the main view and the minimap.
    void Look(CardManager& cm) {
        seen_.clear();
        Scene* scene = Scene::active();
        if (!scene || !cm.mainCamera) return;
        auto* map = Find<game::CameraMinimap>();
        seen_ = SeenEnemies(*scene, *cm.mainCamera, map ? map->GetComponent<Camera>() : nullptr);
    }

    bool EnemyInView() const {
        return std::any_of(seen_.begin(), seen_.end(), [](const Sighting& e) { return e.onScreen; });
    }

    // The new player hurries the field on while nothing is in view, and slows to 1x to fight: taps
    // the speed button (1x, 1.5x, 2x, round again) until it reads what it wants.
    bool SetSpeed(GameManager& gm) {
        if (!gm.fastForwardText) return false;
        const char* want = EnemyInView() ? "1x" : "2x";
        if (gm.fastForwardText->text == want) return false;
        return TapBound("FastForwardBtn");
    }

    // With no enemy in view the new player follows the arrows at the screen's edge (the spawner's
    // and the waiting enemies'); with none, it brings its base back into view.
    bool LookAround(GameManager& gm, CardManager& cm) {
        if (levelTime_ < nextLook_ || EnemyInView() || !cm.mainCamera) return false;
        std::optional<Vector3> toward;
        std::vector<OffScreenIndicator*> arrows = OffScreenIndicator::Showing(*Scene::active());
        if (!arrows.empty()) {
            toward = Vector3{arrows.front()->screenPosition.x, arrows.front()->screenPosition.y, 1};
        } else if (auto base = gm.playerBase()) {
            Vector3 at = cm.mainCamera->WorldToScreenPoint(base->transform()->position());
            if (at.z <= 0 || !OnField({at.x, at.y})) toward = at;
        }
        if (!toward) return false;
        nextLook_ = levelTime_ + kLookEvery;
        PanTowards(*toward);
        return true;
    }

    void LearnRoads(GameManager& gm) {
        Vector3 base = gm.playerBase() ? gm.playerBase()->transform()->position() : Vector3{};
        base_ = base;
        for (int road = 0; road < 3; ++road) {
            const auto& path = gm.CurrentPath(road);
            if (path.size() < 2) continue;
            std::vector<Vector3> pts;
            for (const auto& t : path)
                if (t) pts.push_back(t->position());
            float left = 0;
            std::vector<RoadPoint> samples;
            for (size_t i = pts.size() - 1; i > 0; --i) {
                Vector3 a = pts[i - 1], b = pts[i];
                Vector3 d = b - a;
                float len = d.magnitude();
                if (len < 1e-3f) continue;
                Vector3 dir = d * (1.0f / len);
                for (float s = len; s > 0; s -= 2.0f) {
                    samples.push_back({a + dir * s, dir, left + (len - s)});
                }
                left += len;
            }
            roads_.insert(roads_.end(), samples.begin(), samples.end());
        }
    }

    bool OnField(Vector2 p) const {
        return p.x > 60 && p.x < Screen::width() - 260 && p.y > kFieldBottom &&
               p.y < Screen::height() - kFieldTopMargin;
    }

    std::optional<Vector2> ScreenOf(CardManager& cm, Vector3 world) const {
        if (!cm.mainCamera) return std::nullopt;
        Vector3 s = cm.mainCamera->WorldToScreenPoint(world);
        if (s.z <= 0) return std::nullopt;
        Vector2 p{s.x, s.y};
        if (!OnField(p)) return std::nullopt;
        return p;
    }

    // The new player looks at the field, not at a list of its past drops: a place is free when no
    // living unit stands there and no drop was refused there.
    bool FreeForWeak(CardManager& cm, Vector3 p) const {
        for (const auto& h : cm.armyHealthControllers)
            if (h && !h->isDead && Vector3::Distance(h->transform()->position(), p) < 3.0f) return false;
        for (const Vector3& q : refused_)
            if (Vector3::Distance(p, q) < 3.0f) return false;
        return true;
    }

    bool FarFromPlaced(Vector3 p) const {
        for (const Vector3& q : placed_)
            if (Vector3::Distance(p, q) < 3.0f) return false;
        return true;
    }

    std::optional<std::pair<Vector3, Vector2>> Spot(CardManager& cm) {
        if (roads_.empty()) return std::nullopt;
        if (o_.skill == Skill::Weak) {
            // Anywhere beside a road.
            for (int tries = 0; tries < 40; ++tries) {
                const RoadPoint& r = roads_[std::uniform_int_distribution<size_t>(0, roads_.size() - 1)(rng_)];
                float side = std::uniform_real_distribution<float>(3, 7)(rng_) *
                             (std::uniform_int_distribution<int>(0, 1)(rng_) ? 1.0f : -1.0f);
                Vector3 p = r.p + Vector3{-r.dir.z, 0, r.dir.x} * side;
                auto s = ScreenOf(cm, p);
                if (s && FreeForWeak(cm, p)) return std::make_pair(p, *s);
            }
            return std::nullopt;
        }
        // Beside the roads where they pass most within reach, closer to the base first.
        std::optional<std::pair<Vector3, Vector2>> best;
        float bestScore = -1e9f;
        for (size_t i = 0; i < roads_.size(); i += 1) {
            const RoadPoint& r = roads_[i];
            for (float side : {-4.0f, 4.0f, -7.0f, 7.0f}) {
                Vector3 p = r.p + Vector3{-r.dir.z, 0, r.dir.x} * side;
                if (!FarFromPlaced(p)) continue;
                auto s = ScreenOf(cm, p);
                if (!s) continue;
                int covered = 0;
                for (const RoadPoint& q : roads_) covered += Vector3::Distance(p, q.p) < 14.0f ? 1 : 0;
                float score = static_cast<float>(covered) - 0.05f * r.toBase - 0.1f * std::fabs(side) +
                              std::uniform_real_distribution<float>(0, 0.5f)(rng_);
                if (score > bestScore) {
                    bestScore = score;
                    best = std::make_pair(p, *s);
                }
            }
        }
        return best;
    }

    static int Price(CardManager& cm, int card) {
        GameObject* go = cm.inGameCardsParent && card < cm.inGameCardsParent->childCount()
                             ? cm.inGameCardsParent->GetChild(card)->gameObject()
                             : nullptr;
        auto* state = go ? go->GetComponent<game::CardState>() : nullptr;
        return state ? state->cardValue : -1;
    }

    // Hand cards the coins buy now, by index.
    static std::vector<int> Affordable(GameManager& gm, CardManager& cm) {
        std::vector<int> out;
        if (!cm.inGameCardsParent) return out;
        for (int i = 0; i < cm.inGameCardsParent->childCount(); ++i) {
            GameObject* card = cm.inGameCardsParent->GetChild(i)->gameObject();
            if (!card->activeInHierarchy()) continue;
            if (i < static_cast<int>(cm.inGameLocks.size()) && Active(cm.inGameLocks[static_cast<size_t>(i)])) continue;
            int price = Price(cm, i);
            if (price >= 0 && price <= gm.coinCount) out.push_back(i);
        }
        return out;
    }
    static bool CanAffordCard(GameManager& gm, CardManager& cm) { return !Affordable(gm, cm).empty(); }

    bool Deploy(GameManager& gm, CardManager& cm) {
        if (lastDeployCoins_ && *lastDeployCoins_ == gm.coinCount && pendingSpot_) {
            // The card came back: that place was taken.
            placed_.push_back(*pendingSpot_);
            refused_.push_back(*pendingSpot_);
            ++failedSpots_;
            --drops_[pendingCard_];
        }
        lastDeployCoins_.reset();
        pendingSpot_.reset();
        if (failedSpots_ > 30) return false;
        std::vector<int> cards = Affordable(gm, cm);
        if (cards.empty()) return false;
        auto price = [&](int c) { return Price(cm, c); };
        int card =
            o_.skill == Skill::Weak
                ? *std::min_element(cards.begin(), cards.end(), [&](int a, int b) { return price(a) < price(b); })
                : *std::max_element(cards.begin(), cards.end(), [&](int a, int b) { return price(a) < price(b); });
        GameObject* control = Control("SetCard", card);
        auto from = TapPoint(control);
        if (!from) return false;
        std::optional<std::pair<Vector3, Vector2>> spot;
        if (o_.skill == Skill::Good && placement_) {
            Vector3 needed;
            if (placement_->NextSpot(needed, levelTime_, seen_)) {
                // A refused drop (something stands there) tries around the spot, further each time.
                if (failedSpots_ > 0) {
                    float a = static_cast<float>(failedSpots_) * 2.4f,
                          r = 1.5f + 0.5f * static_cast<float>(failedSpots_);
                    needed = needed + Vector3{std::cos(a) * r, 0, std::sin(a) * r};
                }
                Vector3 screen = cm.mainCamera ? cm.mainCamera->WorldToScreenPoint(needed) : Vector3{};
                Vector2 at{screen.x, screen.y};
                // Except for an enemy that stopped out of reach, keep the price of a card back; while
                // a helicopter hovers, the price of the gun, which is what reaches him.
                int cheapest = price(
                    *std::min_element(cards.begin(), cards.end(), [&](int a, int b) { return price(a) < price(b); }));
                int reserve = hovering_ ? std::max(cheapest, GameManager::kGunPrice) : cheapest;
                if (!standing_ && gm.coinCount - price(card) < reserve) {
                    card = *std::min_element(cards.begin(), cards.end(),
                                             [&](int a, int b) { return price(a) < price(b); });
                    if (gm.coinCount - price(card) < reserve && EnemiesAlive() < 3) return false;
                    from = TapPoint(Control("SetCard", card));
                    if (!from) return false;
                }
                if (screen.z > 0 && OnField(at)) {
                    spot = std::make_pair(needed, at);
                } else {
                    PanTowards(screen);
                    return true;
                }
            }
        }
        if (!spot && o_.skill == Skill::Good) {
            // Building ahead keeps enough coins back to answer an enemy that stops out of reach.
            int cheapest =
                price(*std::min_element(cards.begin(), cards.end(), [&](int a, int b) { return price(a) < price(b); }));
            if (EnemiesAlive() > 0 || gm.coinCount - price(card) < cheapest) return false;
        }
        if (!spot) spot = Spot(cm);
        if (!spot) return false;
        Drag(*from, spot->second);
        placed_.push_back(spot->first);
        pendingSpot_ = spot->first;
        pendingCard_ = card;
        ++drops_[card];
        lastDeployCoins_ = gm.coinCount;
        return true;
    }

    // Drags the field so a point off the screen comes towards its middle.
    void PanTowards(Vector3 screen) {
        ++current_.pans;
        Vector2 middle{Screen::width() / 2, (kFieldBottom + Screen::height() - kFieldTopMargin) / 2};
        Vector2 shift{std::clamp(middle.x - screen.x, -300.0f, 300.0f),
                      std::clamp(middle.y - screen.y, -300.0f, 300.0f)};
        if (screen.z <= 0) shift = {0, -300};
        Vector2 to{middle.x + shift.x, middle.y + shift.y};
        steps_.push_back({middle, false, 1});
        steps_.push_back({middle, true, 1});
        for (int i = 1; i <= 5; ++i) {
            float t = static_cast<float>(i) / 5;
            steps_.push_back({{middle.x + shift.x * t, middle.y + shift.y * t}, true, 1});
        }
        steps_.push_back({to, true, 2});
        steps_.push_back({to, false, 1});
        wait_ = 40;
    }

    // Notes who has stood still a while: one on the ground (`standing_`) holds his wave; one in the
    // air (`hovering_`, a helicopter) is kept apart, since units sent towards him cannot reach him.
    void WatchStillEnemies() {
        // Told by place, not by object: a post is held even when its gunner is replaced.
        std::vector<std::pair<Vector3, double>> seen;
        standing_ = hovering_ = false;
        for (const Sighting& e : seen_) {
            Vector3 at = e.at;
            std::pair<Vector3, double> s{at, levelTime_};
            for (const auto& old : stillSince_)
                if (Vector3::Distance(old.first, at) < 1.0f) s.second = std::min(s.second, old.second);
            seen.push_back(s);
            bool still = levelTime_ - s.second > 6.0;
            (at.y > kAirborne ? hovering_ : standing_) |= still;
        }
        stillSince_ = std::move(seen);
    }

    // Whether an enemy has held his place for half a minute (a hovering one for ten seconds): the
    // army has not answered him.
    bool HeldLong() const {
        for (const auto& s : stillSince_)
            if (levelTime_ - s.second > (s.first.y > kAirborne ? 10.0 : 30.0)) return true;
        return false;
    }

    // Out of time: who kept the level going, and where, so a stalled level can be looked into.
    void ReportHoldouts() const {
        for (auto* e : Scene::active()->FindObjectsOfType<game::HealthControllerEnemy>()) {
            if (e->isDead || !e->gameObject()->activeInHierarchy()) continue;
            Vector3 at = e->transform()->position();
            std::fprintf(stderr, "seed %u level %d: out of time, %s still at (%.0f, %.0f, %.0f)\n", seed_,
                         current_.level, e->gameObject()->name().c_str(), at.x, at.y, at.z);
        }
    }

    // The enemies the player sees, on the view or on the minimap.
    int EnemiesAlive() const { return static_cast<int>(seen_.size()); }

    // Heal, mines and the player's guns, each when it pays.
    bool UseArsenal(GameManager& gm, CardManager& cm) {
        int alive = EnemiesAlive();
        // Heal when the army is hurt.
        int hurt = 0;
        for (const auto& h : cm.armyHealthControllers) hurt += h && h->healthAmount < 0.5f ? 1 : 0;
        if (hurt >= 2 && gm.coinCount >= CardManager::healPrice && TapBound("HealPowerup")) return true;
        // Mines on the roads' lit places while a wave comes.
        if (auto* mines = Find<game::MinePowerup>()) {
            // A lit marker after the mine button: lay it where the roads are nearest the base.
            if (GameObject* markers = Scene::active()->Find("/Battle/MineMarkers")) {
                GameObject* pick = nullptr;
                float best = 1e9f;
                for (int i = 0; i < markers->transform()->childCount(); ++i) {
                    GameObject* m = markers->transform()->GetChild(i)->gameObject();
                    if (!m->activeInHierarchy() || markerTapped_.count(m)) continue;
                    float d = Vector3::Distance(m->transform()->position(), base_);
                    if (d < best && ScreenOf(cm, m->transform()->position())) {
                        best = d;
                        pick = m;
                    }
                }
                if (pick) {
                    // Something standing in front of a marker takes the tap: the next time, try another.
                    markerTapped_.insert(pick);
                    Tap(*ScreenOf(cm, pick->transform()->position()));
                    return true;
                }
            }
            if (alive > 0 && gm.coinCount >= mines->price + 60 && mineCount_ < 3 && TapBound("MinePowerupBtn")) {
                markerTapped_.clear();
                ++mineCount_;
                return true;
            }
        }
        if (Active(gm.playerGun) || Active(gm.playerRocket)) return AimAndFire(gm, cm);
        if (alive >= 4 && gm.coinCount >= GameManager::kRocketPrice + 60 && TapBound("RocketState")) return true;
        if (alive >= 3 && gm.coinCount >= GameManager::kGunPrice + 60 && TapBound("GunState")) return true;
        // A helicopter hovering out of the army's reach, or a post held for long, gets the gun.
        if (alive > 0 && alive <= 2 && gm.coinCount >= GameManager::kGunPrice && HeldLong() && TapBound("GunState"))
            return true;
        return false;
    }

    // Pans the camera onto the enemy nearest the base, then holds the fire button a while.
    bool AimAndFire(GameManager& gm, CardManager& cm) {
        if (!cm.mainCamera) return false;
        const Sighting* target = nullptr;
        float best = 1e9f;
        for (const Sighting& e : seen_) {
            float d = Vector3::Distance(e.at, base_);
            if (d < best) {
                best = d;
                target = &e;
            }
        }
        GameObject* fire = Active(gm.playerGun) ? gm.fireButton.get() : gm.fireButtonRocket.get();
        auto firePoint = TapPoint(fire);
        if (!target || !firePoint) return false;
        Vector3 screen = cm.mainCamera->WorldToScreenPoint(target->at);
        Vector2 centre{Screen::width() / 2, Screen::height() / 2};
        Vector2 delta{screen.x - centre.x, screen.y - centre.y};
        if (std::fabs(delta.x) > 60 || std::fabs(delta.y) > 60) {
            // Drag the ground against the way the view should go, in small strokes.
            Vector2 from{centre.x, centre.y};
            Vector2 to{from.x - std::clamp(delta.x, -300.0f, 300.0f) * 0.5f,
                       from.y - std::clamp(delta.y, -300.0f, 300.0f) * 0.5f};
            steps_.push_back({from, false, 1});
            steps_.push_back({from, true, 1});
            steps_.push_back({to, true, 2});
            steps_.push_back({to, false, 1});
            return true;
        }
        steps_.push_back({*firePoint, false, 1});
        steps_.push_back({*firePoint, true, 30});
        steps_.push_back({*firePoint, false, 1});
        return true;
    }

    AutoplayOptions o_;
    unsigned seed_;
    std::mt19937 rng_;
    std::deque<PointerStep> steps_;
    bool pointerDown_ = false;
    int wait_ = 0;
    bool done_ = false;

    std::vector<LevelResult> results_;
    LevelResult current_;
    bool inLevel_ = false;
    bool leaving_ = false;
    std::optional<int> lastCoins_;
    double levelTime_ = 0;

    int menuLevel_ = -1;
    int menuActions_ = 0;
    bool shopped_ = false;
    int upgradeTarget_ = -1;
    int upgradesThisVisit_ = 0;
    bool powerupTabTapped_ = false;
    int upgrades_ = 0;
    std::set<std::pair<int, int>> equipTried_, powerupTried_;  // by menu visit

    std::vector<RoadPoint> roads_;
    Vector3 base_;
    std::vector<Vector3> placed_;
    std::optional<Vector3> pendingSpot_;
    std::optional<int> lastDeployCoins_;
    int failedSpots_ = 0;
    double nextLook_ = 0;
    std::vector<Sighting> seen_;
    std::vector<Vector3> refused_;  // places where a drop came back, this level
    std::map<int, int> drops_;      // the new player's drops per card over the run
    int pendingCard_ = -1;
    int attempt_ = 1;
    int visits_ = 0, menuVisit_ = -1;
    int levelsDone_ = 0;
    // The level scenarios' hand player, asked where the defence is needed now.
    std::optional<Placement> placement_;
    std::vector<std::pair<Vector3, double>> stillSince_;  // where each enemy is and since when
    bool standing_ = false, hovering_ = false;
    std::set<const GameObject*> markerTapped_;
    int mineCount_ = 0;
};

}  // namespace

int RunAutoplay(const AutoplayOptions& o, ContentDatabase& db) {
    std::vector<LevelResult> all;
    const WallClockGuard guard(o.maxSeconds);
    for (int k = 0; k < o.seeds; ++k) {
        unsigned seed = o.seed + static_cast<unsigned>(k);
        if (!o.installStore)
            Prefs::Install(std::make_unique<MemoryPrefsStore>());
        else if (!o.installStore())
            return 1;
        if (o.firstLevel > 1) Prefs::SetInt(game::progress_keys::kCurrentLevel, o.firstLevel);
        Time::Reset();
        Input::Reset();
        Random::InitState(seed);
        SceneManager::Install(db);
        if (!SceneManager::LoadNow(kGameScene)) {
            std::fprintf(stderr, "cannot start scene %d of %s\n", kGameScene, db.contentDir().c_str());
            SceneManager::Uninstall();
            return 1;
        }
        Player player(o, seed);
        const long frameCap =
            static_cast<long>((o.levelTimeLimit + 120) * (o.lastLevel - o.firstLevel + 1) / o.frameTime);
        long frame = 0;
        for (; !player.done() && frame < frameCap; ++frame) {
            if (guard.Expired(frame)) {
                SceneManager::Uninstall();
                return WallClockGuard::kExitCode;
            }
            player.BeforeFrame();
            Engine::Frame(static_cast<float>(o.frameTime));
            if (SceneManager::loadFailed()) {
                SceneManager::Uninstall();
                std::fprintf(stderr, "autoplay: a scene failed to load\n");
                return 1;
            }
            player.AfterFrame();
        }
        SceneManager::Uninstall();
        all.insert(all.end(), player.results().begin(), player.results().end());
    }
    // The summary: a level counts by its last try (the weak player's replays end in one result),
    // per level the wins over seeds; then the totals.
    std::map<std::pair<unsigned, int>, const LevelResult*> last;
    for (const LevelResult& r : all) last[{r.seed, r.level}] = &r;
    std::map<int, std::pair<int, int>> byLevel;
    int won = 0, stars = 0;
    for (const auto& [key, r] : last) {
        auto& [w, n] = byLevel[r->level];
        w += r->won ? 1 : 0;
        ++n;
        won += r->won ? 1 : 0;
        stars += r->stars;
    }
    std::string lostLevels;
    for (const auto& [level, wn] : byLevel)
        if (wn.first < wn.second) lostLevels += " " + std::to_string(level);
    std::printf("summary: skill %s, %d seed(s), %d of %zu level(s) won, %d star(s)%s%s\n", SkillName(o.skill), o.seeds,
                won, last.size(), stars, lostLevels.empty() ? "" : ", lost on levels", lostLevels.c_str());
    return 0;
}

}  // namespace roadhold
