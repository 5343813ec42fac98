#pragma once
// BuildCard: one card of the build panel — a building's icon, name,
// description, price, how many stand on the raft, and why it is locked.
//
// Bind sets the definition and the tap handler once; Refresh redraws the
// parts that follow the game (lock, price, background, count), which the
// panel does on opening, on a tab change and every tenth frame while open.
// A card is locked below its definition's unlockLevel and needs research
// when the definition's tech is not researched yet; either shows the lock
// overlay with its reason. A card whose price the bank or the inventory
// cannot meet shows the price in red. Every authored part may be missing;
// a missing part is skipped.
//
// DefaultTemplate() is the card as the game draws it (300 × 372 canvas
// units), for the scene builder.

#include <functional>
#include <string>

#include <glm/vec4.hpp>

#include "engine/core/Component.h"

namespace engine {
class Button;
class GameObject;
class Image;
class Template;
class TextLabel;
struct Sprite;
}  // namespace engine

namespace game {

class BuildingDefinition;

class BuildCard : public engine::Component {
public:
    // Texts.
    static constexpr const char* kLevelLock = "<sprite name=\"lock\"> 木筏 Lv.{0}\n{1} 解锁";
    static constexpr const char* kTechLock = "<sprite name=\"lock\"> 需要研究\n「";
    static constexpr const char* kUnique = "唯一";
    static constexpr const char* kUniqueBuilt = "已建造";
    static constexpr const char* kBuiltCount = "已建 {0}";
    // Price colours.
    static constexpr glm::vec4 kShortColor{1.0f, 0.55f, 0.5f, 1.0f};
    static constexpr glm::vec4 kPriceColor{1.0f, 1.0f, 1.0f, 1.0f};
    // Size of the default card, canvas units.
    static constexpr float kWidth = 300;
    static constexpr float kHeight = 372;
    // The lock overlay starts this far below the card's top (under the name).
    static constexpr float kLockTop = 172;

    // --- Authored parts ----------------------------------------------------
    engine::Image* icon = nullptr;
    engine::TextLabel* nameText = nullptr;
    engine::TextLabel* descText = nullptr;
    engine::TextLabel* costText = nullptr;
    engine::TextLabel* countText = nullptr;
    engine::GameObject* lockOverlay = nullptr;
    engine::TextLabel* lockText = nullptr;
    engine::Button* button = nullptr;
    engine::Image* buttonImage = nullptr;
    // Background of a card that can be taken, and of any other; the
    // colours tint the same image (for templates that share one sprite).
    const engine::Sprite* affordableSprite = nullptr;
    const engine::Sprite* unaffordableSprite = nullptr;
    glm::vec4 affordableColor{1.0f};
    glm::vec4 unaffordableColor{1.0f};

    // --- Use ---------------------------------------------------------------
    const BuildingDefinition* Def() const { return def_; }
    // Shows a definition and makes the button call onClick(def) (every
    // earlier listener is removed).
    void Bind(const BuildingDefinition* def, std::function<void(const BuildingDefinition*)> onClick);
    // Redraws lock, price, background and count.
    void Refresh();

    // State after the last Refresh (what the card shows).
    bool Locked() const { return locked_; }
    bool NeedsTech() const { return needsTech_; }
    bool Short() const { return short_; }

    // The card template the game uses.
    static const engine::Template& DefaultTemplate();

private:
    const BuildingDefinition* def_ = nullptr;
    bool locked_ = false;
    bool needsTech_ = false;
    bool short_ = false;
};

}  // namespace game
