#pragma once
#include <string>
#include <vector>

#include "platform/scene/Component.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Ref.h"
#include "platform/ui/Text.h"

namespace game {

class UpgradeInfo;

// One card's information panel: its level, damage and health with the gain of the next
// upgrade, the upgrade price, and an equip or an unequip button.
class InfoPanel : public platform::Component {
public:
    // Shown where a table has no entry for the next level: the card cannot be upgraded further.
    static constexpr const char* kMaxPrice = "MAX";

    int panelIndex = 0;
    int level = 1;
    std::string saveWord = "cardLevels";
    platform::Ref<UpgradeInfo> upgradeInfo;
    std::vector<int> upgradePrices;
    platform::Ref<platform::Text> levelText, damageText, healthText, upgradePriceText;
    platform::Ref<platform::GameObject> equipBtn, unequipBtn;

    void Start() override;

    void LoadInfo();
    // Fills the labels for `currentLevel`; the field `level` keeps the level first shown.
    void UpdateInfoPanel(int currentLevel);
    void EquipBtnState(bool state);

    // The highest level the price and stat tables allow.
    int MaxLevel() const;
    // The price of the upgrade from `cardLevel`, or -1 when the card is at its last level.
    int UpgradePrice(int cardLevel) const;

    static void Reflect(platform::TypeBuilder<InfoPanel>& r);
};

}  // namespace game
