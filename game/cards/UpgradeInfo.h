#pragma once
#include <vector>

#include "platform/scene/Component.h"

namespace game {

// A card's stats per level (index level - 1). Each list holds one entry past the highest level a
// card can reach, so the information panel can show what the next upgrade gains.
class UpgradeInfo : public platform::Component {
public:
    std::vector<int> damages;
    std::vector<int> healths;

    static void Reflect(platform::TypeBuilder<UpgradeInfo>& r);
};

// The entry of a per-level table for `level`, or `fallback` when the table has none.
int LevelEntry(const std::vector<int>& table, int level, int fallback);

}  // namespace game
