#pragma once
// RelicSlot: one relic of the relic panel's grid — frame, glow, icon, name
// and level, dark with "？？？" while the relic is not found, and a marker
// on the selected slot.
//
// DefaultTemplate() is the slot as the game draws it.

#include <functional>
#include <string>

#include "engine/core/Component.h"

namespace engine {
class Button;
class GameObject;
class Image;
class Template;
class TextLabel;
}  // namespace engine

namespace game {

class RelicDefinition;

class RelicSlot : public engine::Component {
public:
    static constexpr const char* kUnknown = "？？？";
    static constexpr const char* kLevel = "Lv.{0}";
    static constexpr const char* kMax = "MAX";
    static constexpr float kSize = 160;

    // --- Authored parts (each may be missing) -----------------------------
    engine::Image* frame = nullptr;
    engine::Image* glow = nullptr;
    engine::Image* icon = nullptr;
    engine::TextLabel* nameText = nullptr;
    engine::TextLabel* levelText = nullptr;
    engine::Button* button = nullptr;
    engine::GameObject* selected = nullptr;

    // --- Use ------------------------------------------------------------------
    const RelicDefinition* Def() const { return def_; }
    // Sets the relic and the click handler (earlier listeners are removed).
    void Bind(const RelicDefinition* relic, std::function<void(const RelicDefinition*)> onClick);
    void Refresh(int level, bool isSelected);

    // The sprite of a relic (its icon, else the generic relic icon).
    static std::string IconOf(const RelicDefinition& d);
    static const engine::Template& DefaultTemplate();

private:
    const RelicDefinition* def_ = nullptr;
};

}  // namespace game
