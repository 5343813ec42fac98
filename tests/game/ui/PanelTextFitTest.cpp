// No text of any panel runs out of its box: each label either fits, wraps,
// shrinks or ends in an ellipsis. Every panel is opened on a late-game save
// (long names, big numbers, everything unlocked) at the two common window
// sizes, and every label drawn on it is measured.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "SizedScreenGame.h"
#include "Core/GameManager.h"
#include "Core/SaveSystem.h"
#include "Data/GameConfig.h"
#include "HeadlessGame.h"
#include "UI/AchievementPanel.h"
#include "UI/BuildPanel.h"
#include "UI/HUD.h"
#include "UI/ExpeditionPanel.h"
#include "UI/RelicPanel.h"
#include "UI/ResearchPanel.h"
#include "UI/SettingsPanel.h"
#include "UI/ShopPanel.h"
#include "UI/SupplyPanel.h"
#include "UI/SurvivorPanel.h"
#include "UI/TitleScreen.h"
#include "UI/Toast.h"
#include "UI/UILinks.h"
#include "UI/UIManager.h"
#include "UI/UIPopup.h"
#include "UI/UpgradePanel.h"
#include "UI/WarehousePanel.h"
#include "engine/core/GameObject.h"
#include "engine/core/Input.h"
#include "engine/core/Scene.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/TextLabel.h"
#include "engine/ui/UIScreen.h"
#include "engine/ui/UISystem.h"

namespace {

// Builds on the sized headless game: the base constructor sets the screen size, then Begin writes
// the save and starts play from it. Call Begin once before asking for the UI, since the scene is
// started there.
class FitGame : public test::SizedScreenGame {
public:
    using SizedScreenGame::SizedScreenGame;
    // A late-game save with every item, rod and relic: long names, big numbers.
    void Begin() {
        // The callback runs after the new-game defaults are filled in and before the save file is
        // written, so what it adds is loaded by the normal start-up path.
        BeginPastTutorial(12, {98765432, 8765432, 765432, 987654321}, [](game::SaveData& save, const game::GameConfig& cfg) {
            save.tech = 123456;
            // The ids come from the loaded config, so an item, bait, fish, rod or relic added to
            // the data is covered without touching this test. Entries are appended to whatever the
            // new game already holds.
            for (const auto& it : cfg.items) save.items.push_back({it->id, 99});
            for (const auto& b : cfg.baits) save.items.push_back({b->id, 999});
            for (const auto& f : cfg.fish) save.items.push_back({f->id, 12});
            for (const auto& r : cfg.rods) save.rods.push_back({r->id, 3});
            for (const auto& r : cfg.relics) save.relics.push_back({r->id, 2});
            save.relicIntroShown = true;
        });
    }
};

// Every active label under `root` whose laid-out text leaves its box.
std::vector<std::string> Overflowing(engine::GameObject& root) {
    std::vector<engine::TextLabel*> labels;
    root.GetComponentsInChildren(labels);
    std::vector<std::string> out;
    for (engine::TextLabel* l : labels) {
        // Activity is tested through the whole hierarchy, so labels on a hidden tab or under an
        // inactive parent are skipped even when their own object is switched on.
        if (!l->gameObject().ActiveInHierarchy() || l->Text().empty() || !l->Enabled()) continue;
        if (!l->Fits(2.0f)) {
            const engine::TextLayout& lay = l->Layout();
            engine::UIRect r = l->Rect()->Rect();
            // Sizes are cut to whole numbers for the message: a width of 212.9 is printed as 212,
            // so a narrow overflow can look smaller than it is.
            out.push_back(l->gameObject().Name() + " \"" + l->Text() + "\" " + std::to_string(int(lay.Width())) + "x" +
                          std::to_string(int(lay.Height())) + " in " + std::to_string(int(r.width)) + "x" +
                          std::to_string(int(r.height)));
        }
    }
    return out;
}

// Puts each entry on its own indented line for the failure message; an empty list gives an empty
// string.
std::string Joined(const std::vector<std::string>& v) {
    std::string s;
    for (const auto& x : v) s += "  " + x + "\n";
    return s;
}

TEST(PanelTextFit, NoPanelsTextLeavesItsBox) {
    for (glm::vec2 size : {glm::vec2(1920, 1080), glm::vec2(1280, 720)}) {
        SCOPED_TRACE(std::to_string(int(size.x)) + "x" + std::to_string(int(size.y)));
        // A fresh game for each size: its destructor resets the popup count, links and screen size
        // before the next pass builds another.
        FitGame g(size);
        g.Begin();
        game::UIManager& ui = g.UI();
        struct Screen {
            std::string name;
            game::UIPopup* popup;
            std::function<void()> open;
            int tabs;
            // Left empty for a panel without tabs. Its count is then 1, so the loop below still
            // measures it once and skips the call.
            std::function<void(int)> tab;
        };
        // The popup pointers are copied here, so the list has to be built after Begin. The build
        // panel's 6 is written out by hand and must follow its real tab count.
        const std::vector<Screen> screens = {
            {"build", ui.buildPanel, [&] { ui.ShowBuildPanel(); }, 6, [&](int t) { ui.buildPanel->SetTab(t); }},
            {"warehouse", ui.warehousePanel, [&] { ui.ShowWarehouse(); }, game::WarehousePanel::kTabCount,
             [&](int t) { ui.warehousePanel->SetTab(t); }},
            {"shop", ui.shopPanel, [&] { ui.ShowShop(); }, game::ShopPanel::kTabCount, [&](int t) { ui.shopPanel->SetTab(t); }},
            {"research", ui.researchPanel, [&] { ui.ShowResearch(); }, 1, {}},
            {"achievements", ui.achievementPanel, [&] { ui.ShowAchievements(); }, 1, {}},
            {"expeditions", ui.expeditionPanel, [&] { ui.ShowExpeditions(); }, 1, {}},
            {"relics", ui.relicPanel, [&] { ui.ShowRelicPanel(); }, 1, {}},
            {"survivors", ui.survivorPanel, [&] { ui.ShowSurvivors(0); }, 1, {}},
            {"upgrades", ui.upgradePanel, [&] { ui.ShowUpgradePanel(); }, 1, {}},
            {"supplies", ui.supplyPanel, [&] { ui.ShowSupplyPanel(); }, 1, {}},
            {"settings", ui.settingsPanel, [&] { ui.ShowSettings(); }, 1, {}},
        };
        for (const Screen& s : screens) {
            // A missing panel ends the whole test, remaining sizes included, while an overflow
            // below is only recorded, so one run reports every bad tab.
            ASSERT_NE(s.popup, nullptr) << s.name;
            s.open();
            // Longer than the opening animation, which PopupTest finds finished after 0.4 s.
            g.StepSeconds(0.6f);
            for (int t = 0; t < s.tabs; ++t) {
                SCOPED_TRACE(s.name + " tab " + std::to_string(t));
                if (s.tab) s.tab(t);
                g.StepSeconds(0.1f);
                // Lays the scene out again after the tab switch, so the boxes measured belong to
                // the tab now showing.
                engine::UISystem::UpdateLayout(g.Scene());
                std::vector<std::string> bad = Overflowing(s.popup->gameObject());
                EXPECT_TRUE(bad.empty()) << Joined(bad);
            }
            s.popup->Close();
            // Outlasts the close fade, after which the popup's object is inactive and the next
            // panel opens on its own.
            g.StepSeconds(0.4f);
        }
        // The HUD's own readouts too.
        engine::UISystem::UpdateLayout(g.Scene());
        // Measured once per size, after the last panel has closed.
        std::vector<std::string> bad = Overflowing(ui.Hud()->gameObject());
        EXPECT_TRUE(bad.empty()) << "HUD\n" << Joined(bad);
    }
}

}  // namespace
