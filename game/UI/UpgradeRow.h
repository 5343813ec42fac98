#pragma once
// UpgradeRow: one row of the upgrade panel — a global upgrade's icon, name,
// description with the current and next value, level, level pips and the
// gold price of the next level, with the button that buys it.
//
// Bind sets the definition once (icon, name, the buy handler; earlier
// listeners of the button are removed); Refresh redraws what follows the
// game (level, values, price, background, pips, whether the button takes
// taps). A row shows pips only when it has at least one per level of its
// upgrade; a pip is gold once bought. At the top level the row reads "MAX"
// and "已满级", shows no next value and its button takes no taps.
//
// Buy asks the hub (TryBuyUpgrade). A purchase plays the upgrade sound and
// punches the row and its icon; a refusal plays the error sound and, below
// the top level (so the gold was short), flashes the HUD's gold counter.
// Nothing is toasted; the row is redrawn either way. Every authored part
// may be missing (a missing part is skipped).
//
// DefaultTemplate() is the row as the game draws it, for the scene builder.

#include <memory>
#include <string>
#include <vector>

#include <glm/vec4.hpp>

#include "engine/core/Component.h"

namespace engine {
class Button;
class Image;
class Template;
class TextLabel;
struct Sprite;
}  // namespace engine

namespace game {

class UpgradeDefinition;

class UpgradeRow : public engine::Component {
public:
    // Texts.
    static constexpr const char* kLevel = "Lv.{0}";
    static constexpr const char* kMaxLevel = "MAX";
    static constexpr const char* kMaxCost = "已满级";
    static constexpr const char* kCurrent = "\n<size=90%>当前 ";
    static constexpr const char* kArrow = " → <color=#3fae2a>";
    // Pip colours: bought, and not (yet) bought.
    static constexpr glm::vec4 kPipOn{1.0f, 0.8f, 0.2f, 1.0f};
    static constexpr glm::vec4 kPipOff{0.75f, 0.68f, 0.55f, 1.0f};
    // Pips of the default row.
    static constexpr int kDefaultPips = 10;
    // Height of the default row, canvas units.
    static constexpr float kHeight = 100;

    // --- Authored parts ----------------------------------------------------
    engine::Image* icon = nullptr;
    engine::TextLabel* nameText = nullptr;
    engine::TextLabel* descText = nullptr;   // rich text
    engine::TextLabel* levelText = nullptr;
    engine::TextLabel* costText = nullptr;   // rich text
    engine::Button* buyButton = nullptr;
    engine::Image* buyImage = nullptr;
    // Background of the buy button when the next level can be bought now,
    // and otherwise; the colours tint the same image (for templates that
    // share one sprite).
    const engine::Sprite* affordableSprite = nullptr;
    const engine::Sprite* unaffordableSprite = nullptr;
    glm::vec4 affordableColor{1.0f};
    glm::vec4 unaffordableColor{1.0f};
    std::vector<engine::Image*> pips;

    // --- Use ---------------------------------------------------------------
    const UpgradeDefinition* Def() const { return def_.get(); }
    void Bind(std::shared_ptr<const UpgradeDefinition> d);
    void Refresh();
    // The buy button's handler.
    void Buy();
    // Whether the last Refresh showed the affordable background.
    bool Affordable() const { return affordable_; }

    // The description with the current (and, below the top level, the
    // next) value of level `level`.
    static std::string DescriptionText(const UpgradeDefinition& d, int level);
    // A sprite for an upgrade without an authored icon.
    static std::string FallbackIcon(const UpgradeDefinition& d);

    static const engine::Template& DefaultTemplate();

private:
    std::shared_ptr<const UpgradeDefinition> def_;
    bool affordable_ = false;
};

}  // namespace game
