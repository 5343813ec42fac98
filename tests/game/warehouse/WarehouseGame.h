#pragma once
// WarehouseGame: the UI test game (real interface, stand-in raft) started
// from a returning player's save — prologue seen, tutorial done — with the
// start-up notices played out, and short-hands for the warehouse panel.

#include <string>

#include "Core/Inventory.h"
#include "Core/ResourceBank.h"
#include "Core/SaveSystem.h"
#include "Core/TutorialController.h"
#include "Data/GameConfig.h"
#include "UI/ItemCell.h"
#include "UI/Toast.h"
#include "UI/WarehousePanel.h"
#include "UITestGame.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/TextLabel.h"

namespace test {

class WarehouseGame : public UITestGame {
public:
    // A returning player's save on raft level 3 with gold to spend.
    static game::SaveData ReturningSave() {
        game::SaveData save = game::SaveSystem::NewGame(game::GameConfig::Load());
        save.storySeen = {"prologue"};
        save.tutorialStep = game::TutorialController::StepDone;
        save.resources = {500, 500, 500, 5000};
        save.raftLevel = 3;
        save.diveIntroShown = true;  // no dive hint over the panels
        return save;
    }

    void BeginWith(const game::SaveData& save) {
        WriteSaveFile(save, WallClock());
        Begin();
        StepSeconds(8.0f);
        sounds.clear();
    }

    game::WarehousePanel& Panel() { return *UI().warehousePanel; }
    game::Inventory& Inv() { return Hub().Inventory(); }
    const game::ItemDefinition* Item(const std::string& id) { return Hub().Config().GetAnyItem(id); }
    double Gold() { return Hub().Bank().Get(game::ResourceType::Gold); }

    // Opens the warehouse on a tab and lets the popup settle.
    void OpenOn(int tab) {
        UI().ShowWarehouse(tab);
        StepSeconds(0.4f);
        sounds.clear();
    }
    // Names of the shown cells, in order.
    std::vector<std::string> CellNames() {
        std::vector<std::string> out;
        for (int i = 0; i < Panel().FilledCount(); ++i) out.push_back(Panel().Cells()[i]->nameText->Text());
        return out;
    }
    std::string CellCount(int i) { return Panel().Cells()[i]->countText->Text(); }
    // Selects the shown cell whose name is `name` (by a tap on it).
    bool Pick(const std::string& name) {
        for (int i = 0; i < Panel().FilledCount(); ++i)
            if (Panel().Cells()[i]->nameText->Text() == name) {
                Panel().Cells()[i]->button->Click();
                return true;
            }
        return false;
    }
    bool Shown(engine::Button* b) { return b && b->gameObject().ActiveInHierarchy(); }
    std::string TextA() { return Panel().actionAText->Text(); }
    std::string TextB() { return Panel().actionBText->Text(); }
    void TapA() { Panel().actionA->Click(); }
    void TapB() { Panel().actionB->Click(); }
    std::string Desc() { return Panel().detailDesc->Text(); }
    std::string Info() { return Panel().detailInfo->Text(); }

    std::string ToastText() {
        game::Toast* t = UI().toast;
        return t && t->Current() ? *t->Current() : std::string();
    }
    // Lets every queued toast play out (at most a minute).
    void DrainToasts() {
        for (int i = 0; i < 120 && UI().toast && UI().toast->Current(); ++i) StepSeconds(0.5f);
    }
    bool Heard(const std::string& role) const {
        for (const std::string& s : sounds)
            if (s == role) return true;
        return false;
    }
};

}  // namespace test
