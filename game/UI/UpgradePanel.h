#pragma once
// UpgradePanel: the shop of the global upgrades (hook radius, reel speed,
// hook count, item value, spawn rate, hook power, dive oxygen), bought
// with gold — one UpgradeRow per definition of the configuration.
//
// The rows are made on the first opening, in the configuration's order
// (no sorting), each named "Row_" + its UpgradeType member name, and kept
// for the panel's life. Every opening and, while open, every frame whose
// number is a multiple of 10 redraws every row, so prices follow the gold.
// Closing asks for an interstitial ("upgrade_panel"), which shows nothing
// in this build. Every authored part may be missing.
//
// CreateDefault builds the panel as the game draws it, closed, under the
// popup layer.

#include <cstdint>
#include <string>
#include <vector>

#include "UI/UIPopup.h"

namespace engine {
class Button;
class GameObject;
class RectTransform;
class Template;
}  // namespace engine

namespace game {

class UpgradeRow;

class UpgradePanel : public UIPopup {
public:
    static constexpr const char* kTitle = "全局升级";
    // Rows refresh on frames whose number is a multiple of this.
    static constexpr int64_t kRefreshEvery = 10;

    // --- Authored parts ----------------------------------------------------
    // Copied once per definition; UpgradeRow::DefaultTemplate() when null.
    const engine::Template* rowTemplate = nullptr;
    engine::RectTransform* content = nullptr;  // parent of the rows
    engine::Button* closeButton = nullptr;

    // --- Contents ------------------------------------------------------------
    const std::vector<UpgradeRow*>& Rows() const { return rows_; }
    // The row of an upgrade type, or nullptr.
    UpgradeRow* RowFor(int upgradeType) const;

    // The panel as the game draws it, closed, under `layer`.
    static UpgradePanel* CreateDefault(engine::GameObject& layer);

    // --- Component phases ----------------------------------------------------
    // The popup's set-up, then the close button closes.
    void Awake() override;
    void Update() override;

protected:
    // Makes the rows on the first call, then redraws every row.
    void OnOpened() override;
    void OnClosed() override;

private:
    void BuildRows();
    void RefreshRows();

    std::vector<UpgradeRow*> rows_;
};

}  // namespace game
