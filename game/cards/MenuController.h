#pragma once
#include <string>
#include <vector>

#include "platform/math/Color.h"
#include "platform/scene/Component.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Ref.h"
#include "platform/scene/Transform.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

namespace game {

class GameManager;

// The main menu: the pages of the bottom bar, the two tabs of the cards page and the cards'
// information panels, with the steps of the equipping tutorials they advance.
class MenuController : public platform::Component {
public:
    std::vector<platform::Ref<platform::GameObject>> panels;
    std::vector<platform::Ref<platform::Image>> btnImages;
    platform::SpriteName activeImage, deactiveImage;
    int currentPanelIndex = 2;
    std::vector<platform::Ref<platform::Image>> titleImages;
    platform::Color activeColor = platform::Color::white();
    platform::Color deactiveColor = platform::Color::white();
    std::vector<platform::Ref<platform::GameObject>> cardGroups;
    std::vector<platform::Ref<platform::GameObject>> topSections;
    platform::Ref<platform::Transform> infoPanelsParent, infoPowerupPanelsParent;
    platform::Ref<GameManager> gameManager;

    void EnablePanel(int n);
    void ForceBtn();
    void PowerupBtn();
    void EnableInfoCardPanel(int n);
    void EnableInfoPowerupPanel(int n);

    static void Reflect(platform::TypeBuilder<MenuController>& r);

private:
    void ShowTab(int shown);
    // Moves the tutorial from `step` to the next one, swapping hint `hide` for `show`.
    bool AdvanceTutorial(int step, int hide, int show);
    void SetButtonImage(int page, const platform::SpriteName& sprite);
};

}  // namespace game
