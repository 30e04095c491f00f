/*
 * Switches menu pages, tabs and information panels, and moves the tutorial on when the tap it
 * waits for comes. Handlers other than ForceBtn first change what is visible and then offer
 * AdvanceTutorial the steps they can complete. Only a step equal to the game manager's tutIndex
 * takes effect, so at other times a handler just navigates. currentPanelIndex remembers the open
 * page so that the next EnablePanel call can close it.
 */
#include "game/cards/MenuController.h"

#include "game/flow/GameManager.h"
#include "game/flow/OptionalRefs.h"
#include "platform/content/Reflection.h"

namespace game {

using namespace platform;

namespace {

// A missing parent or an index outside its children is ignored. Siblings are left alone, so a
// panel that is already open stays open.
void ActivateChild(const Ref<Transform>& parent, int n) {
    if (parent && n >= 0 && n < parent->childCount()) parent->GetChild(n)->gameObject()->SetActive(true);
}

}  // namespace

void MenuController::SetButtonImage(int page, const SpriteName& sprite) {
    if (Ref<Image> image = EntryOrNull(btnImages, page)) image->sprite = sprite;
}

bool MenuController::AdvanceTutorial(int step, int hide, int show) {
    // The exact match makes a repeated tap harmless: once step 9 has set tutIndex to 10, another
    // call for step 9 returns false and leaves the hints alone.
    if (!gameManager || !gameManager->tutorial || gameManager->tutIndex != step) return false;
    gameManager->tutIndex = step + 1;
    gameManager->TutPartsState(hide, false);
    gameManager->TutPartsState(show, true);
    return true;
}

void MenuController::EnablePanel(int n) {
    // The old page closes before the new one opens. When n is the page already open, the reverse
    // order would leave it hidden.
    SetActive(EntryOrNull(panels, currentPanelIndex), false);
    SetButtonImage(currentPanelIndex, deactiveImage);
    currentPanelIndex = n;
    SetActive(EntryOrNull(panels, n), true);
    SetButtonImage(n, activeImage);
    // One button serves two separate tutorial steps; a match on 9 sets tutIndex to 10, so the call
    // for 13 does not follow on from it.
    AdvanceTutorial(9, 7, 8);
    AdvanceTutorial(13, 11, 12);
}

// With two tabs, 1 - shown is always the other one: 0 gives 1 and 1 gives 0. A different argument
// would break that.
void MenuController::ShowTab(int shown) {
    for (int tab = 0; tab < 2; ++tab) {
        bool on = tab == shown;
        if (Ref<Image> title = EntryOrNull(titleImages, tab)) title->color = on ? activeColor : deactiveColor;
    }
    // Hide the other tab first, so that the two never show at once.
    SetActive(EntryOrNull(cardGroups, 1 - shown), false);
    SetActive(EntryOrNull(topSections, 1 - shown), false);
    SetActive(EntryOrNull(cardGroups, shown), true);
    SetActive(EntryOrNull(topSections, shown), true);
}

void MenuController::ForceBtn() { ShowTab(0); }

void MenuController::PowerupBtn() {
    ShowTab(1);
    AdvanceTutorial(14, 12, 13);
}

void MenuController::EnableInfoCardPanel(int n) {
    // The panel opens whether or not the tutorial is running; at step 10 the same tap also swaps
    // hint 8 for hint 9.
    ActivateChild(infoPanelsParent, n);
    AdvanceTutorial(10, 8, 9);
}

void MenuController::EnableInfoPowerupPanel(int n) {
    ActivateChild(infoPowerupPanelsParent, n);
    AdvanceTutorial(15, 13, 14);
}

void MenuController::Reflect(TypeBuilder<MenuController>& r) {
    r.Field("panels", &MenuController::panels)
        .Field("btnImages", &MenuController::btnImages)
        .Field("activeImage", &MenuController::activeImage)
        .Field("deactiveImage", &MenuController::deactiveImage)
        .Field("currentPanelIndex", &MenuController::currentPanelIndex)
        .Field("titleImages", &MenuController::titleImages)
        .Field("activeColor", &MenuController::activeColor)
        .Field("deactiveColor", &MenuController::deactiveColor)
        .Field("cardGroups", &MenuController::cardGroups)
        .Field("topSections", &MenuController::topSections)
        .Field("infoPanelsParent", &MenuController::infoPanelsParent)
        .Field("infoPowerupPanelsParent", &MenuController::infoPowerupPanelsParent)
        .Field("gameManager", &MenuController::gameManager)
        .Method("EnablePanel", &MenuController::EnablePanel)
        .Method("ForceBtn", &MenuController::ForceBtn)
        .Method("PowerupBtn", &MenuController::PowerupBtn)
        .Method("EnableInfoCardPanel", &MenuController::EnableInfoCardPanel)
        .Method("EnableInfoPowerupPanel", &MenuController::EnableInfoPowerupPanel);
}

}  // namespace game
