#pragma once
// ExpeditionRow: one running expedition in the expedition panel — vehicle,
// destination and countdown, a progress bar, and the two reward offers
// (return now, double loot).
//
// Bind runs on every panel refresh; the offers get their rewards only when
// the row shows a different voyage than last time, so a refresh never
// resets a running offer. The row keeps a copy of the voyage; the manager
// maps it back to the saved record when an offer pays. Every part may be
// missing. Create builds a row as the game draws it under `parent`.

#include <string>

#include "Core/ExpeditionSave.h"
#include "engine/core/Component.h"

namespace engine {
class GameObject;
class TextLabel;
}  // namespace engine

namespace game {

class AdButton;
class UIBar;

class ExpeditionRow : public engine::Component {
public:
    static constexpr const char* kReturnNow = "立即返航";
    static constexpr const char* kDoubleLoot = "战利品×2";
    static constexpr const char* kDoubledToast = "这趟远航的战利品翻倍！";
    static constexpr const char* kComingHome = "正在归航……";
    static constexpr const char* kDoubledMark = "  <color=#FFD54A>战利品×2</color>";
    static constexpr const char* kUnknownRegion = "?";

    // --- Authored parts ----------------------------------------------------
    engine::TextLabel* label = nullptr;
    UIBar* bar = nullptr;
    AdButton* returnAd = nullptr;
    AdButton* doubleAd = nullptr;

    // The voyage the row was last bound to.
    const ExpeditionSave& Data() const { return data_; }

    // Shows the voyage; re-arms the offers only for a different voyage.
    void Bind(const ExpeditionSave& e);
    // The label text for a voyage with `remaining` seconds left.
    static std::string LabelText(const ExpeditionSave& e, float remaining);

    // A row with its parts under `parent` (size 760 × 110).
    static ExpeditionRow* Create(engine::GameObject& parent, const std::string& name);

private:
    ExpeditionSave data_;
    bool bound_ = false;
};

}  // namespace game
