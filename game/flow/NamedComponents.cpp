/*
 * Reaches enemy and base components, mostly by registered type name and reflected field name, so
 * this code needs no class definition for the health types. A failed lookup comes back as false,
 * null or the caller's fallback.
 */
#include "game/flow/NamedComponents.h"

#include "platform/content/Reflection.h"
#include "platform/fx/OffScreenIndicator.h"

namespace game {

using namespace platform;

namespace {

// Returns a pointer into the component itself, so writing through it changes the live field. A
// missing type, missing field or non-float kind gives null, which keeps the cast valid.
float* FloatField(Component& c, const char* name) {
    const FieldInfo* field = c.typeInfo() ? c.typeInfo()->FindField(name) : nullptr;
    if (!field || field->type->kind != ValueKind::Float) return nullptr;
    return static_cast<float*>(field->access(&c));
}

}  // namespace

bool EnableOffScreenIndicator(GameObject& enemy) {
    auto* indicator = enemy.GetComponentInChildren<OffScreenIndicator>(true);
    if (!indicator) return false;
    indicator->SetEnabled(true);
    return true;
}

bool SetEnemyMaxHealth(GameObject& enemy, float maxHealth) {
    const TypeInfo* type = TypeRegistry::Instance().Find(kEnemyHealthType);
    Component* health = type ? enemy.GetComponentInChildren(*type, true) : nullptr;
    float* field = health ? FloatField(*health, "maxHealth") : nullptr;
    // Any failed step above ends here with the enemy unchanged.
    if (!field) return false;
    *field = maxHealth;
    return true;
}

Component* FindPlayerBase(const Scene& scene) {
    const TypeInfo* type = TypeRegistry::Instance().Find(kPlayerBaseType);
    return type ? scene.FindObjectOfType(*type) : nullptr;
}

float BaseHealthFraction(const Component& base, float fallback) {
    // The cast is only needed because FloatField takes a mutable component; the value is just
    // read.
    float* field = FloatField(const_cast<Component&>(base), "healthAmount");
    return field ? *field : fallback;
}

}  // namespace game
