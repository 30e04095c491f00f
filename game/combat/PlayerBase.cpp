/*
 * Keeps the base's health as a fraction of maxHealth and tells the battle flow when it runs out. A
 * hit that counts updates the slider and the text, then either flashes the body and shows the bar
 * for a while, or ends the base. The runs of HealthCanvasState share showDelta, through which a
 * new hit reaches a count already under way.
 */
#include "game/combat/PlayerBase.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "platform/content/Reflection.h"
#include "platform/runtime/Time.h"
#include "platform/scene/Scene.h"

namespace game {

using namespace platform;

void PlayerBase::Awake() {
    if (!gameManager) gameManager = FindObjectOfType<BattleFlow>();
}

void PlayerBase::ReduceHealth(float damage) {
    // Past this guard gameManager is set, which the call to BaseDestroyed relies on.
    if (isDead || !gameManager || !gameManager->battleRunning()) return;
    healthAmount = healthAmount - damage / maxHealth;
    if (slider) slider->SetValue(healthAmount);
    ShowHealthText();
    if (healthAmount > 0) {
        MatWhite();
        StartCoroutine(HealthCanvasState());
        return;
    }
    isDead = true;
    if (healthCanvas) healthCanvas->SetActive(false);
    gameManager->BaseDestroyed();
}

// At maxHealth 10 a healthAmount of 0.25 is 2.5 points and reads "3 / 10". The small amount
// subtracted keeps a float error such as 7.00001 from reading 8, and a fraction below zero reads
// 0.
void PlayerBase::ShowHealthText() {
    if (!healthText) return;
    // Whole hit points, rounded up: a base with a sliver left still reads 1, never 0.
    float left = std::max(0.0f, std::ceil(healthAmount * maxHealth - 1e-4f));
    healthText->text = std::to_string(static_cast<int>(left)) + " / " + std::to_string(static_cast<int>(maxHealth));
}

void PlayerBase::MatWhite() {
    SetLook(renderes, whiteMat);
    Invoke("MatNormal", kHitFlashSeconds);
}

Coroutine PlayerBase::HealthCanvasState() {
    // Above zero, another run is counting: this one resets that count and ends, so a hit 3 s in
    // keeps the bar up until about 7 s.
    if (showDelta > 0) {
        showDelta = 0;
        co_return;
    }
    if (healthCanvas) healthCanvas->SetActive(true);
    while (showDelta < kBarSeconds) {
        showDelta += Time::deltaTime();
        co_await NextFrame();
    }
    // Without this reset the next hit would take the early exit above and the bar would stay
    // hidden.
    showDelta = 0;
    if (healthCanvas) healthCanvas->SetActive(false);
}

void PlayerBase::Reflect(TypeBuilder<PlayerBase>& r) {
    r.Field("maxHealth", &PlayerBase::maxHealth)
        .Field("healthAmount", &PlayerBase::healthAmount)
        .Field("isDead", &PlayerBase::isDead)
        .Field("slider", &PlayerBase::slider)
        .Field("healthCanvas", &PlayerBase::healthCanvas)
        .Field("healthText", &PlayerBase::healthText)
        .Field("gameManager", &PlayerBase::gameManager)
        .Field("renderes", &PlayerBase::renderes)
        .Field("normalMat", &PlayerBase::normalMat)
        .Field("whiteMat", &PlayerBase::whiteMat)
        .Field("deadMat", &PlayerBase::deadMat)
        .Field("showDelta", &PlayerBase::showDelta)
        .Method("ReduceHealth", &PlayerBase::ReduceHealth)
        .Method("MatWhite", &PlayerBase::MatWhite)
        .Method("MatNormal", &PlayerBase::MatNormal);
}

}  // namespace game
