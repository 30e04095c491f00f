/*
 * Fills the platform's type registry with the game's component classes, each under a text name, so
 * that scene and part files can ask for a component by that name. RegisterAllModules is the entry
 * point: it registers the platform's modules, then calls RegisterGameModule, and does so once per
 * process. It has to run before content that names these types is built, as the content fuzzer
 * does in its initializer. Where a line has a second class, that is the base the type is also
 * known by, and the base is registered on an earlier line.
 */
#include "game/GameModule.h"

#include "game/army/AntitankController.h"
#include "game/army/AntitankSensor.h"
#include "game/army/FlameThrower.h"
#include "game/army/FlameThrowerSensor.h"
#include "game/army/FlameguyController.h"
#include "game/army/FlameguySensor.h"
#include "game/army/MachineGunController.h"
#include "game/army/MachineGunSensor.h"
#include "game/army/RiflemanController.h"
#include "game/army/RiflemanSensor.h"
#include "game/army/RocketLauncher.h"
#include "game/army/RocketLauncherSensor.h"
#include "game/army/RocketmanController.h"
#include "game/army/RocketmanSensor.h"
#include "game/cards/CardManager.h"
#include "game/cards/CardState.h"
#include "game/cards/ColliderCheck.h"
#include "game/cards/CustomizedLists.h"
#include "game/cards/InfoPanel.h"
#include "game/cards/MenuController.h"
#include "game/cards/UpgradeInfo.h"
#include "game/combat/AreaDamager.h"
#include "game/combat/AreaDamagerEnemy.h"
#include "game/combat/BulletControllerEnemy.h"
#include "game/combat/BulletControllerPlayer.h"
#include "game/combat/BulletManagerEnemy.h"
#include "game/combat/BulletManagerSoldier.h"
#include "game/combat/BulletPlayerNoDamage.h"
#include "game/combat/EffectTimer.h"
#include "game/combat/Enabler.h"
#include "game/combat/FlameDamager.h"
#include "game/combat/HealthController.h"
#include "game/combat/HealthControllerEnemy.h"
#include "game/combat/MineController.h"
#include "game/combat/MuzzleFlash.h"
#include "game/combat/PieceController.h"
#include "game/combat/PlayerBase.h"
#include "game/combat/PropController.h"
#include "game/combat/RagdollManager.h"
#include "game/combat/RocketController.h"
#include "game/combat/ScreamManager.h"
#include "game/combat/ShellManager.h"
#include "game/combat/TankShell.h"
#include "game/combat/WorldPool.h"
#include "game/command/AdsController.h"
#include "game/command/CamCam.h"
#include "game/command/CameraHolder.h"
#include "game/command/CameraMinimap.h"
#include "game/command/CameraPose.h"
#include "game/command/JoystickManager.h"
#include "game/command/LaserSensor.h"
#include "game/command/LookAtCamera.h"
#include "game/command/MinePlaceFinder.h"
#include "game/command/MinePlaceState.h"
#include "game/command/MinePowerup.h"
#include "game/command/OJig.h"
#include "game/command/PlayerGun.h"
#include "game/command/PlayerRocket.h"
#include "game/command/Rotator.h"
#include "game/command/StayInside.h"
#include "game/command/WallState.h"
#include "game/effects/KavraGlobalController.h"
#include "game/effects/PipeGeneratorFromTransforms.h"
#include "game/enemies/APCsensorEnemy.h"
#include "game/enemies/BikeControllerEnemy.h"
#include "game/enemies/CarNavigationWithoutRigidbody.h"
#include "game/enemies/FlagController.h"
#include "game/enemies/HelicopterControllerEnemy.h"
#include "game/enemies/HelicopterSensorEnemy.h"
#include "game/enemies/HummerControllerEnemy.h"
#include "game/enemies/HummerSensorEnemy.h"
#include "game/enemies/PointSensor.h"
#include "game/enemies/RiflemanControllerEnemy.h"
#include "game/enemies/RocketmanControllerEnemy.h"
#include "game/enemies/TankControllerEnemy.h"
#include "game/enemies/TowermanControllerEnemy.h"
#include "game/enemies/TowermanEnemySensor.h"
#include "game/enemies/VehicleControllerEnemy.h"
#include "game/enemies/WheelSpin.h"
#include "game/flow/AttackingState.h"
#include "game/flow/AudioManager.h"
#include "game/flow/EnemySpawner.h"
#include "game/flow/GameManager.h"
#include "game/flow/LevelFiles.h"
#include "game/flow/LevelLoader.h"
#include "game/flow/MobileUtileScript.h"
#include "game/flow/TestCanvas.h"
#include "game/flow/WaitingEnemyMarkers.h"
#include "game/flow/notifManager.h"
#include "platform/animation/AnimationModule.h"
#include "platform/audio/AudioModule.h"
#include "platform/content/Reflection.h"
#include "platform/fx/FxModule.h"
#include "platform/physics/PhysicsModule.h"
#include "platform/render/RenderModule.h"
#include "platform/scene/CoreModule.h"
#include "platform/ui/UiModule.h"

namespace game {

// Has no guard of its own against a second run; RegisterAllModules supplies it. A new component
// needs its header included above and a line here, since the class itself is the template
// argument.
void RegisterGameModule() {
    // Runs before this function registers any component, so it cannot count on finding the game's
    // types in the registry yet.
    RegisterLevelFiles();
    // The string is the name content uses, and here it equals the class name on every line.
    // Renaming a class therefore means deciding about the string separately: changing it cuts off
    // files that still use the old name, while keeping it leaves them valid.
    platform::RegisterType<Rotator>("Rotator");
    platform::RegisterType<WheelSpin>("WheelSpin");
    platform::RegisterType<MuzzleFlash>("MuzzleFlash");
    platform::RegisterType<WorldPool>("WorldPool");
    // The battle's listeners first, so that combat finds them by the part they answer.
    platform::RegisterType<BattleFlow>("BattleFlow");
    // This base has no header of its own in the list above and arrives through another one, as do
    // BattleFlow, ArmyList, CardRules and Health. An include that looks unused may be what brings
    // one of them in.
    platform::RegisterType<WaveCounter>("WaveCounter");
    platform::RegisterType<ArmyList>("ArmyList");
    // A middle link: it has ArmyList as its base and serves as the base of CardManager below. The
    // three lines must keep this order.
    platform::RegisterType<CardRules, ArmyList>("CardRules");
    // Scene files name GameManager, while code that knows only BattleFlow can reach it through the
    // base given here. Without the second argument the registry would not be told of that link.
    platform::RegisterType<GameManager, BattleFlow>("GameManager");
    platform::RegisterType<LevelLoader>("LevelLoader");
    // The same pattern as GameManager: EnemySpawner answers for WaveCounter, so the concrete class
    // can change without touching code that asks for the base.
    platform::RegisterType<EnemySpawner, WaveCounter>("EnemySpawner");
    platform::RegisterType<AttackingState>("AttackingState");
    // Names only its direct base. ArmyList is reached in two links, CardManager to CardRules to
    // ArmyList, so it is not repeated here.
    platform::RegisterType<CardManager, CardRules>("CardManager");
    platform::RegisterType<CardState>("CardState");
    platform::RegisterType<UpgradeInfo>("UpgradeInfo");
    platform::RegisterType<InfoPanel>("InfoPanel");
    platform::RegisterType<MenuController>("MenuController");
    platform::RegisterType<CustomizedLists>("CustomizedLists");
    platform::RegisterType<Enabler>("Enabler");
    platform::RegisterType<EffectTimer>("EffectTimer");
    platform::RegisterType<BulletManagerSoldier>("BulletManagerSoldier");
    // Registered as a type of its own, with no link to BulletManagerSoldier. Paired names in this
    // list do not imply a relation; only a second template argument declares one.
    platform::RegisterType<BulletManagerEnemy>("BulletManagerEnemy");
    platform::RegisterType<ShellManager>("ShellManager");
    platform::RegisterType<BulletControllerPlayer>("BulletControllerPlayer");
    platform::RegisterType<BulletControllerEnemy>("BulletControllerEnemy");
    platform::RegisterType<BulletPlayerNoDamage>("BulletPlayerNoDamage");
    platform::RegisterType<RocketController>("RocketController");
    platform::RegisterType<TankShell>("TankShell");
    platform::RegisterType<AreaDamager>("AreaDamager");
    platform::RegisterType<AreaDamagerEnemy>("AreaDamagerEnemy");
    platform::RegisterType<FlameDamager>("FlameDamager");
    platform::RegisterType<MineController>("MineController");
    platform::RegisterType<RagdollManager>("RagdollManager");
    platform::RegisterType<PropController>("PropController");
    platform::RegisterType<PieceController>("PieceController");
    platform::RegisterType<ScreamManager>("ScreamManager");
    // Shared base of the two lines that follow, so it comes first. Code can then ask for Health
    // without knowing which of the two controllers an object carries.
    platform::RegisterType<Health>("Health");
    platform::RegisterType<HealthController, Health>("HealthController");
    // A sibling of HealthController, not a child of it: a request for HealthController is not
    // meant to find this one, but a request for Health covers both.
    platform::RegisterType<HealthControllerEnemy, Health>("HealthControllerEnemy");
    // Given no base, unlike the two lines above, so the registry learns of no link from PlayerBase
    // to Health.
    platform::RegisterType<PlayerBase>("PlayerBase");
    platform::RegisterType<CamCam>("CamCam");
    platform::RegisterType<CameraHolder>("CameraHolder");
    platform::RegisterType<CameraPose>("CameraPose");
    platform::RegisterType<CameraMinimap>("CameraMinimap");
    platform::RegisterType<WallState>("WallState");
    platform::RegisterType<ColliderCheck>("ColliderCheck");
    platform::RegisterType<TankControllerEnemy>("TankControllerEnemy");
    platform::RegisterType<VehicleControllerEnemy>("VehicleControllerEnemy");
    platform::RegisterType<BikeControllerEnemy>("BikeControllerEnemy");
    // The unusual capitals are part of the name, and content has to spell it the same way.
    platform::RegisterType<APCsensorEnemy>("APCsensorEnemy");
    platform::RegisterType<RiflemanControllerEnemy>("RiflemanControllerEnemy");
    platform::RegisterType<RocketmanControllerEnemy>("RocketmanControllerEnemy");
    platform::RegisterType<TowermanControllerEnemy>("TowermanControllerEnemy");
    platform::RegisterType<TowermanEnemySensor>("TowermanEnemySensor");
    platform::RegisterType<HummerControllerEnemy>("HummerControllerEnemy");
    platform::RegisterType<HummerSensorEnemy>("HummerSensorEnemy");
    platform::RegisterType<HelicopterControllerEnemy>("HelicopterControllerEnemy");
    platform::RegisterType<HelicopterSensorEnemy>("HelicopterSensorEnemy");
    platform::RegisterType<CarNavigationWithoutRigidbody>("CarNavigationWithoutRigidbody");
    platform::RegisterType<PointSensor>("PointSensor");
    platform::RegisterType<FlagController>("FlagController");
    platform::RegisterType<WaitingEnemyMarkers>("WaitingEnemyMarkers");
    platform::RegisterType<LookAtCamera>("LookAtCamera");
    platform::RegisterType<StayInside>("StayInside");
    platform::RegisterType<OJig>("OJig");
    platform::RegisterType<JoystickManager>("JoystickManager");
    // From here to RocketLauncherSensor come the classes of game/army. None names a base, so their
    // order among themselves carries no meaning of the kind the Health lines have.
    platform::RegisterType<RiflemanController>("RiflemanController");
    platform::RegisterType<RocketmanController>("RocketmanController");
    platform::RegisterType<FlameguyController>("FlameguyController");
    platform::RegisterType<AntitankController>("AntitankController");
    platform::RegisterType<RiflemanSensor>("RiflemanSensor");
    platform::RegisterType<RocketmanSensor>("RocketmanSensor");
    platform::RegisterType<FlameguySensor>("FlameguySensor");
    platform::RegisterType<AntitankSensor>("AntitankSensor");
    platform::RegisterType<MachineGunController>("MachineGunController");
    platform::RegisterType<FlameThrower>("FlameThrower");
    platform::RegisterType<RocketLauncher>("RocketLauncher");
    platform::RegisterType<MachineGunSensor>("MachineGunSensor");
    platform::RegisterType<FlameThrowerSensor>("FlameThrowerSensor");
    platform::RegisterType<RocketLauncherSensor>("RocketLauncherSensor");
    platform::RegisterType<PlayerGun>("PlayerGun");
    platform::RegisterType<PlayerRocket>("PlayerRocket");
    platform::RegisterType<AdsController>("AdsController");
    platform::RegisterType<LaserSensor>("LaserSensor");
    platform::RegisterType<MinePowerup>("MinePowerup");
    platform::RegisterType<MinePlaceFinder>("MinePlaceFinder");
    platform::RegisterType<MinePlaceState>("MinePlaceState");
    platform::RegisterType<AudioManager>("AudioManager");
    // Begins with a small letter in both the class and the string; tidying only the string would
    // change the name that files must use.
    platform::RegisterType<notifManager>("notifManager");
    platform::RegisterType<MobileUtileScript>("MobileUtileScript");
    platform::RegisterType<TestCanvas>("TestCanvas");
    platform::RegisterType<PipeGeneratorFromTransforms>("PipeGeneratorFromTransforms");
    // A component without a registered base can be added at the end. One that serves as a base
    // must go above the first line that names it.
    platform::RegisterType<KavraGlobalController>("KavraGlobalController");
}

// May be called from several entry points, since later calls return at once. The flag is a plain
// bool without a lock, so the first call should finish before other threads can call it.
void RegisterAllModules() {
    static bool done = false;
    if (done) return;
    // Set before the work, not after, so a nested call made during registration would return
    // instead of starting over.
    done = true;
    // Platform modules go first and the game last, so a game type could name a platform component
    // as its base and find it already registered.
    platform::RegisterCoreModule();
    platform::RegisterPhysicsModule();
    platform::RegisterRenderModule();
    platform::RegisterAudioModule();
    platform::RegisterAnimationModule();
    platform::RegisterUiModule();
    platform::RegisterFxModule();
    RegisterGameModule();
}

}  // namespace game
