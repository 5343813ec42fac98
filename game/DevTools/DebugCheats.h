#pragma once
// DebugCheats: keyboard shortcuts for developers, live only in development
// builds (the CMake option BRINEVALE_DEV_BUILD, off by default) and only
// once gameplay has begun (GameManager::Started).
//
//   F1  resources: ItemValueMultiplier × 500 of wood, scrap, food and gold
//   F2  a shark            F3  a pirate ship       F4  a storm
//   F5  a rescue at the hero's hand
//   F6  up to eight frontier ground tiles, free and not counted as bought
//   F8  a relic crate on the surface
//   F9  an immediate dive (cooldown cleared)
//   F10 a relic reveal (dive weights, at least Blue) at the hand
//   F7  skip the tutorial (saved; takes effect when the game is entered again)
// Keys pressed in the same frame all act, F7 last.

#include <optional>

#include "engine/core/Component.h"

namespace game {

class DebugCheats : public engine::Component {
public:
    // Whether this binary was built as a development build.
    static bool CompiledAsDevBuild();
    // The value the cheats obey: the compiled one unless a test overrode it.
    static bool DevBuild();
    static void SetDevBuildOverride(std::optional<bool> on) { override_ = on; }

    void Update() override;

private:
    static inline std::optional<bool> override_;
};

}  // namespace game
