#pragma once
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "game/flow/SavedProgress.h"

namespace platform {
class ContentDatabase;
}

namespace roadhold {

// How the autoplay player plays. `idle` never deploys: a level it wins needs no defence.
enum class Skill { Weak, Good, Idle };

struct AutoplayOptions {
    int firstLevel = 1;
    int lastLevel = game::kMaxLevel;
    Skill skill = Skill::Good;
    unsigned seed = 1;
    int seeds = 1;
    double frameTime = 1.0 / 60.0;
    // A level still running after this much game time counts as lost.
    double levelTimeLimit = 900;
    // Real seconds after which the run ends with WallClockGuard's exit code.
    std::optional<double> maxSeconds;
    // Installs the saved progress each seed plays on, false when it cannot be used; without it
    // every seed plays on a fresh store in memory.
    std::function<bool()> installStore;
};

// What one level came to.
struct LevelResult {
    unsigned seed = 0;
    int level = 0;
    bool won = false;
    int stars = 0;
    float baseHealth = 0;
    int coinsEarned = 0;
    int coinsSpent = 0;
    int moneyAfter = 0;
    int upgrades = 0;
    double seconds = 0;
    double spedUpSeconds = 0;  // of `seconds`, those played above 1x
    int pans = 0;              // drags of the field to look elsewhere (not to aim a weapon)
    int attempt = 1;           // which try at the level this was
};

const char* SkillName(Skill s);
bool ParseSkill(const std::string& text, Skill& out);
// "won" or "lost" with the level's figures and which try it was, one line.
std::string FormatResult(const LevelResult& r);

// Plays the levels from a fresh store per seed through the player's own input, printing a line
// per level and a summary. 1 if the game itself failed (a scene did not load), else 0.
int RunAutoplay(const AutoplayOptions& o, platform::ContentDatabase& db);

}  // namespace roadhold
