#pragma once
// ItemCell: one cell of an item grid (shop, warehouse, display stand).
//
// Bind shows an item: its sprite, a frame in its quality colour, its name
// and count, the equipped marker; an unknown item (an uncaught fish in the
// codex) shows as a dark silhouette in a grey frame named "？？？". Each
// Bind replaces the click listeners, so a re-bound cell never calls an old
// owner. Optional parts (name, markers) may be absent.

#include <any>
#include <functional>
#include <string>

#include "Data/Enums.h"
#include "engine/core/Component.h"

namespace engine {
class Button;
class GameObject;
class Image;
class TextLabel;
struct Sprite;
}  // namespace engine

namespace game {

class ItemCell : public engine::Component {
public:
    static constexpr const char* kUnknownName = "？？？";

    // --- Authored references -----------------------------------------------
    engine::Button* button = nullptr;
    engine::Image* frame = nullptr;
    engine::Image* icon = nullptr;
    engine::TextLabel* countText = nullptr;
    engine::TextLabel* nameText = nullptr;  // may be absent
    engine::GameObject* equipped = nullptr;  // may be absent
    engine::GameObject* selected = nullptr;  // may be absent

    void Bind(const engine::Sprite* sprite, ItemQuality quality, const std::string& name, const std::string& count,
              std::any payload, std::function<void(ItemCell&)> click, bool isEquipped = false, bool unknown = false);
    void SetSelected(bool on);
    const std::any& Payload() const { return payload_; }

private:
    std::any payload_;
};

}  // namespace game
