/*
 * Reads the saved values that level flow starts from and brings them up to date, straight in the
 * Prefs store. LoadProgress takes the current-level key as the sign of an existing save, and
 * PrepareCardKeys takes the first slot key as the same sign for the cards. Both first-run branches
 * end in Prefs::Save, while the cycle wrap and the filling in of missing card levels only set
 * values.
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
// Two filled slots, one empty (0) and one locked (-1).
constexpr int kFirstRunSlots[kUnitSlotCount] = {1, 2, 0, -1};
constexpr int kLockedSlot = -1;
constexpr int kEmptySlot = 0;
constexpr int kLastSlotOpensAt = 10;

Progress LoadStoredProgress() {
    Progress p;
    p.currentLevel = Prefs::GetInt(kCurrentLevel);
    // A stored 31 becomes 11 and adds one cycle. The level is written back at once, or the next
    // load would count the same cycle again.
    if (p.currentLevel > kMaxLevel) {
        p.currentLevel = kCycleRestartLevel;
        Prefs::SetInt(kCurrentLevel, p.currentLevel);
        p.cycleCount = platform::SaturatingAdd(Prefs::GetInt(kCycleCount), 1);
        Prefs::SetInt(kCycleCount, p.cycleCount);
    } else {
        p.cycleCount = Prefs::GetInt(kCycleCount);
    }
    // Left as stored, but said: no level can be prepared from it.
    if (p.currentLevel < 1)
        platform::Debug::LogError("saved progress: \"currentLevel\" is " + std::to_string(p.currentLevel) +
                                  ", not a level from 1 to " + std::to_string(kMaxLevel));
    p.moneyCount = Prefs::GetInt(kMoneyCount);
    return p;
}

Progress WriteFirstRunProgress() {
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

void FillMissingLevels(const char* prefix, int count) {
    for (int i = 0; i < count; ++i)
        if (!Prefs::HasKey(FamilyKey(prefix, i))) Prefs::SetInt(FamilyKey(prefix, i), 1);
}

}  // namespace

std::string FamilyKey(const char* prefix, int index) { return prefix + std::to_string(index); }

Progress LoadProgress() { return Prefs::HasKey(kCurrentLevel) ? LoadStoredProgress() : WriteFirstRunProgress(); }

void PrepareCardKeys(int unitCardCount, int powerupCardCount, int levelAboutToBePlayed) {
    const std::string marker = FamilyKey(kSlots, 0);
    if (!Prefs::HasKey(marker)) {
        for (int i = 0; i < kUnitSlotCount; ++i) Prefs::SetInt(FamilyKey(kSlots, i), kFirstRunSlots[i]);
        WriteLevelOnes(kCardLevels, unitCardCount);
        WriteLevelOnes(kPowerupCardLevels, powerupCardCount);
        Prefs::Save();
    }
    const std::string lastSlot = FamilyKey(kSlots, kUnitSlotCount - 1);
    // Only a slot that is still locked is changed, so whatever it holds after opening survives
    // another visit to level 10.
    if (levelAboutToBePlayed == kLastSlotOpensAt && Prefs::GetInt(lastSlot) == kLockedSlot) {
        Prefs::SetInt(lastSlot, kEmptySlot);
        Prefs::Save();
    }
    // Done on each call, so cards added since the first run get level 1 while stored levels stay
    // as they are.
    FillMissingLevels(kCardLevels, unitCardCount);
    FillMissingLevels(kPowerupCardLevels, powerupCardCount);
}

}  // namespace game
