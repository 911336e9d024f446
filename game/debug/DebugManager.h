/*
 * Holds a set of in-memory debug switches and numbers behind paired accessors that share a name:
 * the call without arguments reads, the call with one argument writes. The values are plain
 * fields, except the advert switch, whose state lives in Framework::AdSwitch and so is shared with
 * code outside this object. Reset puts these values back to their starting state and runs both on
 * construction and in Awake, so a value has to be set after Awake to last.
 */
#pragma once
// The game's debug switches. Only IsAdOff changes play: it keeps the second advert network from
// showing anything (it is Framework::AdSwitch, which the advert code reads). The others serve the
// debug tools.
#include <cstdint>
#include <limits>

#include "engine/core/GameObject.h"
#include "game/framework/AdSwitch.h"
#include "game/util/SingletonComponent.h"

namespace Aquarium::Debug {

class DebugManager : public SingletonComponent<DebugManager> {
public:
    static constexpr const char* FullTypeName = "Aquarium.Debug.DebugManager";

    // Set in the scene; nothing in play reads them.
    engine::Ref<engine::GameObject> debugMenu;
    // The largest unsigned 64-bit value, 18446744073709551615; adding even 1 to it would wrap to
    // 0. Reset leaves it alone.
    std::uint64_t InitialMoney = std::numeric_limits<std::uint64_t>::max();

    // The initialisers below already cover the fields; the call matters for the advert switch,
    // which is outside the object, so making a manager also turns that switch back to false.
    DebugManager() { Reset(); }

    [[nodiscard]] bool IsBallInvicible() const { return _isBallInvicible; }
    void IsBallInvicible(bool v) { _isBallInvicible = v; }
    [[nodiscard]] bool IsNotDestroyOldestStage() const { return _isNotDestroyOldestStage; }
    void IsNotDestroyOldestStage(bool v) { _isNotDestroyOldestStage = v; }
    [[nodiscard]] bool IsNotGenerateStageObjects() const { return _isNotGenerateStageObjects; }
    void IsNotGenerateStageObjects(bool v) { _isNotGenerateStageObjects = v; }
    [[nodiscard]] bool IsNotGenerateWallObjects() const { return _isNotGenerateWallObjects; }
    void IsNotGenerateWallObjects(bool v) { _isNotGenerateWallObjects = v; }
    [[nodiscard]] bool IsMoneyMax() const { return _isMoneyMax; }
    void IsMoneyMax(bool v) { _isMoneyMax = v; }
    [[nodiscard]] bool IsBallStop() const { return _isBallStop; }
    void IsBallStop(bool v) { _isBallStop = v; }
    [[nodiscard]] bool IsDashOnly() const { return _isDashOnly; }
    void IsDashOnly(bool v) { _isDashOnly = v; }
    [[nodiscard]] bool IsJumpOnly() const { return _isJumpOnly; }
    void IsJumpOnly(bool v) { _isJumpOnly = v; }
    [[nodiscard]] bool IsInvalidDash() const { return _isInvalidDash; }
    void IsInvalidDash(bool v) { _isInvalidDash = v; }
    // No copy is kept here, so the getter also shows changes made directly through AdSwitch.
    [[nodiscard]] bool IsAdOff() const { return Framework::AdSwitch::Off(); }
    void IsAdOff(bool v) { Framework::AdSwitch::SetOff(v); }
    [[nodiscard]] bool IsDebugVisual() const { return _isDebugVisual; }
    void IsDebugVisual(bool v) { _isDebugVisual = v; }
    // isDebug and IsDebug are one flag.
    [[nodiscard]] bool isDebug() const { return _isDebug; }
    void isDebug(bool v) { _isDebug = v; }
    [[nodiscard]] bool IsDebug() const { return _isDebug; }
    void IsDebug(bool v) { _isDebug = v; }
    [[nodiscard]] bool isDebugMenu() const { return _isDebugMenu; }
    void isDebugMenu(bool v) { _isDebugMenu = v; }
    // The three numbers are stored as given, with no range check.
    [[nodiscard]] std::int32_t DebugLevel() const { return _debugLevel; }
    void DebugLevel(std::int32_t v) { _debugLevel = v; }
    [[nodiscard]] std::int32_t DamageCount() const { return _damageCount; }
    void DamageCount(std::int32_t v) { _damageCount = v; }
    [[nodiscard]] std::int32_t SpawnBallId() const { return _spawnBallId; }
    void SpawnBallId(std::int32_t v) { _spawnBallId = v; }

protected:
    /// Whatever a scene set, a fresh manager starts with every switch off.
    void Awake() override { Reset(); }

private:
    // Anything added as a switch needs a line here as well as an initialiser, or a value set
    // before Awake would survive it.
    void Reset() {
        _isBallInvicible = _isNotDestroyOldestStage = _isNotGenerateStageObjects = _isNotGenerateWallObjects = false;
        _isMoneyMax = _isBallStop = _isDashOnly = _isJumpOnly = _isInvalidDash = false;
        _isDebugVisual = _isDebug = _isDebugMenu = false;
        Framework::AdSwitch::SetOff(false);
        _debugLevel = -1;
        _damageCount = 0;
        _spawnBallId = -1;
    }

    bool _isBallInvicible = false, _isNotDestroyOldestStage = false, _isNotGenerateStageObjects = false,
         _isNotGenerateWallObjects = false, _isMoneyMax = false, _isBallStop = false, _isDashOnly = false,
         _isJumpOnly = false, _isInvalidDash = false, _isDebugVisual = false, _isDebug = false, _isDebugMenu = false;
    std::int32_t _debugLevel = -1;
    std::int32_t _damageCount = 0;
    std::int32_t _spawnBallId = -1;
};

}  // namespace Aquarium::Debug
