/*
 * Looks up per-level stats with levels counted from 1: in {5, 8}, level 2 gives 8, while levels 0
 * and 3 give the fallback.
 */
#include "game/cards/UpgradeInfo.h"

#include "platform/content/Reflection.h"

namespace game {

using namespace platform;

int LevelEntry(const std::vector<int>& table, int level, int fallback) {
    if (level < 1 || level > static_cast<int>(table.size())) return fallback;
    return table[static_cast<size_t>(level - 1)];
}

void UpgradeInfo::Reflect(TypeBuilder<UpgradeInfo>& r) {
    r.Field("damages", &UpgradeInfo::damages).Field("healths", &UpgradeInfo::healths);
}

}  // namespace game
