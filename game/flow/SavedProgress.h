#pragma once
#include <string>
#include <string_view>

namespace game {

// The keys the game keeps in the persistent store, and the rules applied when the game scene loads.
namespace progress_keys {
inline constexpr const char* kCurrentLevel = "currentLevel";
inline constexpr const char* kCycleCount = "cycleCount";
inline constexpr const char* kMoneyCount = "moneyCount";
inline constexpr const char* kEquipCardTut = "equipCardTut";
inline constexpr const char* kEquipPowerupCardTut = "equipPowerupCardTut";
inline constexpr const char* kSlots = "slots";
inline constexpr const char* kPowerupSlots = "powerupSlots";
inline constexpr const char* kCardLevels = "cardLevels";
inline constexpr const char* kPowerupCardLevels = "powerupCardLevels";
inline constexpr const char* kMusicState = "MusicState";
inline constexpr const char* kSfxState = "SFXState";
}  // namespace progress_keys

// A key of a numbered family: the prefix followed by the index ("slots" + 0 -> "slots0").
std::string FamilyKey(const char* prefix, int index);

// Levels in one cycle; a stored level above it means the cycle was finished.
inline constexpr int kMaxLevel = 30;
// Where a new cycle starts: the first season is played only once.
inline constexpr int kCycleRestartLevel = 11;
inline constexpr int kFirstRunMoney = 100;

struct Progress {
    int currentLevel = 1;
    int cycleCount = 0;
    int moneyCount = kFirstRunMoney;
};

// Reads the progress keys, writing the first-run values (and saving) when they are missing and
// turning a finished cycle into level 11 of the next one (written, not saved).
Progress LoadProgress();

// The slot and card-level keys at the card manager's creation: first-run values (saved), the
// fourth unit slot opening on level 10 (saved), and level 1 for cards the store does not know
// yet (written, not saved).
void PrepareCardKeys(int unitCardCount, int powerupCardCount, int levelAboutToBePlayed);

// Whether `key` is one the game keeps (a progress, tutorial or sound key, or a member of a
// numbered family); the store bounds how many others it carries.
bool IsProgressKey(std::string_view key);

}  // namespace game
