/*
 * Brings the saved numbers in Prefs into a playable state. LoadProgress takes the presence of the
 * current level as the sign of an earlier run: stored values are repaired and rolled over,
 * otherwise defaults are written. PrepareCardKeys does the same for slots and card levels, with
 * the first slot's key as its sign. IsProgressKey has to accept each key name these functions
 * write.
 */
#include "game/flow/SavedProgress.h"

#include "platform/math/Saturating.h"
#include "platform/runtime/Debug.h"
#include "platform/services/Prefs.h"

namespace game {

using platform::Prefs;
using namespace progress_keys;

namespace {

constexpr int kUnitSlotCount = 4;
// The third slot starts empty and the fourth locked, matching kEmptySlot and kLockedSlot.
constexpr int kFirstRunSlots[kUnitSlotCount] = {1, 2, 0, -1};
constexpr int kLockedSlot = -1;
constexpr int kEmptySlot = 0;
constexpr int kLastSlotOpensAt = 10;

// A stored value the game can never play from (no level below 1, a card that can never be
// upgraded, money that blocks every purchase for good) is set to the nearest value the game
// allows, said once and saved; every other value stays as stored.
bool RepairBelow(const std::string& key, int lowest, const char* what) {
    const int stored = Prefs::GetInt(key);
    if (stored >= lowest) return false;
    platform::Debug::LogWarning("saved progress: \"" + key + "\" was " + std::to_string(stored) + ", " + what +
                                "; repaired to " + std::to_string(lowest));
    Prefs::SetInt(key, lowest);
    return true;
}

Progress LoadStoredProgress() {
    Progress p;
    bool repaired = RepairBelow(kCurrentLevel, 1, "not a level");
    // The |= makes the second repair run even when the first one already changed something; ||
    // would skip it.
    repaired |= RepairBelow(kMoneyCount, 0, "below no money");
    if (repaired) Prefs::Save();
    p.currentLevel = Prefs::GetInt(kCurrentLevel);
    // A stored level 31 with cycle count 2 becomes level 11 with count 3, while level 30 is still
    // played. The addition saturates, so a huge count cannot wrap to a negative one.
    if (p.currentLevel > kMaxLevel) {
        p.currentLevel = kCycleRestartLevel;
        Prefs::SetInt(kCurrentLevel, p.currentLevel);
        p.cycleCount = platform::SaturatingAdd(Prefs::GetInt(kCycleCount), 1);
        Prefs::SetInt(kCycleCount, p.cycleCount);
    } else {
        p.cycleCount = Prefs::GetInt(kCycleCount);
    }
    p.moneyCount = Prefs::GetInt(kMoneyCount);
    return p;
}

Progress WriteFirstRunProgress() {
    // The member defaults of Progress are the first-run values: level 1, cycle 0 and
    // kFirstRunMoney.
    Progress p;
    Prefs::SetInt(kCurrentLevel, p.currentLevel);
    Prefs::SetInt(kCycleCount, p.cycleCount);
    Prefs::SetInt(kMoneyCount, p.moneyCount);
    Prefs::Save();
    return p;
}

void WriteLevelOnes(const char* prefix, int count) {
    for (int i = 0; i < count; ++i) Prefs::SetInt(FamilyKey(prefix, i), 1);
}

// Touches absent keys only, so a card's earned level is never overwritten when the number of cards
// grows.
void FillMissingLevels(const char* prefix, int count) {
    for (int i = 0; i < count; ++i)
        if (!Prefs::HasKey(FamilyKey(prefix, i))) Prefs::SetInt(FamilyKey(prefix, i), 1);
}

bool RepairLevels(const char* prefix, int count) {
    bool repaired = false;
    // Absent keys are left to FillMissingLevels, so a card new to the store causes no repair
    // warning.
    for (int i = 0; i < count; ++i)
        if (Prefs::HasKey(FamilyKey(prefix, i))) repaired |= RepairBelow(FamilyKey(prefix, i), 1, "not a card level");
    return repaired;
}

}  // namespace

std::string FamilyKey(const char* prefix, int index) { return prefix + std::to_string(index); }

Progress LoadProgress() { return Prefs::HasKey(kCurrentLevel) ? LoadStoredProgress() : WriteFirstRunProgress(); }

void PrepareCardKeys(int unitCardCount, int powerupCardCount, int levelAboutToBePlayed) {
    // The marker is itself one of the keys written below, so this block runs once per store.
    const std::string marker = FamilyKey(kSlots, 0);
    if (!Prefs::HasKey(marker)) {
        for (int i = 0; i < kUnitSlotCount; ++i) Prefs::SetInt(FamilyKey(kSlots, i), kFirstRunSlots[i]);
        WriteLevelOnes(kCardLevels, unitCardCount);
        WriteLevelOnes(kPowerupCardLevels, powerupCardCount);
        Prefs::Save();
    }
    const std::string lastSlot = FamilyKey(kSlots, kUnitSlotCount - 1);
    // Only a slot still holding the locked value is opened; without that test, loading level 10
    // again would empty a slot in use.
    if (levelAboutToBePlayed == kLastSlotOpensAt && Prefs::GetInt(lastSlot) == kLockedSlot) {
        Prefs::SetInt(lastSlot, kEmptySlot);
        Prefs::Save();
    }
    bool repaired = RepairLevels(kCardLevels, unitCardCount);
    repaired |= RepairLevels(kPowerupCardLevels, powerupCardCount);
    if (repaired) Prefs::Save();
    FillMissingLevels(kCardLevels, unitCardCount);
    FillMissingLevels(kPowerupCardLevels, powerupCardCount);
}

bool IsProgressKey(std::string_view key) {
    for (const char* k :
         {kCurrentLevel, kCycleCount, kMoneyCount, kEquipCardTut, kEquipPowerupCardTut, kMusicState, kSfxState})
        if (key == k) return true;
    for (std::string_view family : {kSlots, kPowerupSlots, kCardLevels, kPowerupCardLevels}) {
        if (key.size() <= family.size() || key.substr(0, family.size()) != family) continue;
        std::string_view index = key.substr(family.size());
        // Accepts just what FamilyKey can produce: "slots0" and "slots12" pass, "slots01" and
        // "slots-1" do not. Nine digits at most keep the index within an int.
        if ((index.size() == 1 || index[0] != '0') && index.size() <= 9 &&
            index.find_first_not_of("0123456789") == std::string_view::npos)
            return true;
    }
    return false;
}

}  // namespace game
