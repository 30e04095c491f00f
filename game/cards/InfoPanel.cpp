/*
 * Reads the card's saved level at start and turns it into label texts through the stat and price
 * tables. LoadInfo passes the level to UpdateInfoPanel, which asks UpgradePrice whether a next
 * level exists. That answer, bounded by MaxLevel, decides both the price label and whether the
 * stats show a gain. Levels count from 1 while the tables are indexed from 0.
 */
#include "game/cards/InfoPanel.h"

#include <algorithm>

#include "game/cards/UpgradeInfo.h"
#include "game/flow/OptionalRefs.h"
#include "game/flow/SavedProgress.h"
#include "platform/content/Reflection.h"
#include "platform/services/Prefs.h"

namespace game {

using namespace platform;

namespace {

// "19<color=green> (+6)</color>"; at the last level only the value: there is no gain to buy.
std::string ValueWithGain(const std::vector<int>& table, int level, bool upgradable) {
    if (table.empty()) return "";
    // A level outside the table falls back to its last entry, which the check above guarantees to
    // exist.
    int value = LevelEntry(table, level, table.back());
    if (!upgradable || level < 1 || level >= static_cast<int>(table.size())) return std::to_string(value);
    // Index level holds the next level's entry, since the current one sits at level - 1: with {19,
    // 25} and level 1, the gain is 25 - 19 = 6.
    int gain = table[static_cast<size_t>(level)] - value;
    return std::to_string(value) + "<color=green> (+" + std::to_string(gain) + ")</color>";
}

}  // namespace

void InfoPanel::Start() { LoadInfo(); }

void InfoPanel::LoadInfo() {
    level = Prefs::GetInt(FamilyKey(saveWord.c_str(), panelIndex));
    UpdateInfoPanel(level);
}

int InfoPanel::MaxLevel() const {
    // A level needs its stat row, and the level before it needs a price.
    int highest = static_cast<int>(upgradePrices.size()) + 1;
    // The shortest table that has entries sets the limit: three prices allow level 4, but three
    // damage entries lower that to 3. An empty stat table sets no limit.
    if (upgradeInfo)
        for (const auto* table : {&upgradeInfo->damages, &upgradeInfo->healths})
            if (!table->empty()) highest = std::min(highest, static_cast<int>(table->size()));
    return std::max(highest, 1);
}

int InfoPanel::UpgradePrice(int cardLevel) const {
    // MaxLevel is at most the price count plus one, so this check also keeps the index valid: with
    // two prices, levels 1 and 2 read entries 0 and 1, and level 3 gives -1.
    if (cardLevel < 1 || cardLevel >= MaxLevel()) return -1;
    return upgradePrices[static_cast<size_t>(cardLevel - 1)];
}

void InfoPanel::UpdateInfoPanel(int currentLevel) {
    ShowText(levelText, std::to_string(currentLevel));
    int price = UpgradePrice(currentLevel);
    if (upgradeInfo) {
        ShowText(damageText, ValueWithGain(upgradeInfo->damages, currentLevel, price >= 0));
        ShowText(healthText, ValueWithGain(upgradeInfo->healths, currentLevel, price >= 0));
    }
    ShowText(upgradePriceText, price < 0 ? kMaxPrice : std::to_string(price));
}

void InfoPanel::EquipBtnState(bool state) {
    SetActive(equipBtn, state);
    SetActive(unequipBtn, !state);
}

void InfoPanel::Reflect(TypeBuilder<InfoPanel>& r) {
    r.Field("panelIndex", &InfoPanel::panelIndex)
        .Field("level", &InfoPanel::level)
        .Field("saveWord", &InfoPanel::saveWord)
        .Field("upgradeInfo", &InfoPanel::upgradeInfo)
        .Field("upgradePrices", &InfoPanel::upgradePrices)
        .Field("levelText", &InfoPanel::levelText)
        .Field("damageText", &InfoPanel::damageText)
        .Field("healthText", &InfoPanel::healthText)
        .Field("upgradePriceText", &InfoPanel::upgradePriceText)
        .Field("equipBtn", &InfoPanel::equipBtn)
        .Field("unequipBtn", &InfoPanel::unequipBtn)
        .Method("UpdateInfoPanel", &InfoPanel::UpdateInfoPanel)
        .Method("EquipBtnState", &InfoPanel::EquipBtnState);
}

}  // namespace game
