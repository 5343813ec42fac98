/*
 * Runs the shop: lists rods and bait in a grid, shows the picked item in a detail card, and sells
 * the stored fish by quality. Button handlers attached in Awake lead to SetTab, Buy, SellQuality
 * or GrantFreeBait, and tapping a cell leads to Pick. The current tab and the picked item are the
 * shared state; Refresh redraws from them and from the inventory, so actions that change the stock
 * end with a redraw. Prices and conditions are worked out once for display and checked again when
 * the player acts.
 */
#include "UI/ShopPanel.h"

#include <algorithm>

#include "Ads/AdButton.h"
#include "Core/AchievementManager.h"
#include "Core/GameManager.h"
#include "Core/Inventory.h"
#include "Core/NumberFormat.h"
#include "Core/ResourceBank.h"
#include "Data/BaitDefinition.h"
#include "Data/FishDefinition.h"
#include "Data/GameConfig.h"
#include "Data/QualityInfo.h"
#include "Data/RodDefinition.h"
#include "UI/ItemCell.h"
#include "UI/UIManager.h"
#include "UI/UISound.h"
#include "UI/WarehouseCell.h"
#include "UI/WarehousePanel.h"
#include "engine/core/Format.h"
#include "engine/core/Random.h"
#include "engine/core/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Sprites.h"
#include "engine/ui/TextLabel.h"

namespace game {

// The size must match the number of lines: a spare entry would be a null pointer, which OnOpened
// would append to a string. The draw there uses Greetings.size(), so it follows a change by
// itself.
const std::array<const char*, 6> ShopPanel::Greetings = {
    "年轻人，钓鱼靠的是耐心，还有一根好竿子。", "黄昏和夜里，大家伙才肯出来。",
    "鱼往左跑，你就往右拉——这叫遛鱼。",       "传说里有一条金色的鱼王，我追了它三十年。",
    "张力条变红就松手，线断了可没得后悔。",     "好鱼饵能招来好鱼，这是老规矩。"};

namespace {

// Gives the manager only while a save is loaded, so one null test in the callers covers both
// cases.
GameManager* Hub() {
    GameManager* hub = GameManager::I();
    return hub && hub->HasSave() ? hub : nullptr;
}

// Turns a wait factor into a speed factor for display: a wait of 0.8 reads as ×1.25. The floor of
// 0.1 prevents a division by zero and caps the result at ×10.
float BiteSpeed(float biteWait) { return 1.0f / std::max(0.1f, biteWait); }

}  // namespace

// --- Set-up and lifecycle -------------------------------------------------------------

void ShopPanel::Awake() {
    UIPopup::Awake();
    // The buttons and cells keep these handlers, so the handlers hold the panel weakly and do
    // nothing once it is gone.
    engine::Weak<ShopPanel> self(this);
    if (closeButton)
        closeButton->OnClick().AddListener([self] {
            if (ShopPanel* p = self.Get()) p->Close();
        });
    for (size_t i = 0; i < tabButtons.size(); ++i) {
        // A missing button is skipped but still uses up its index, so the remaining buttons keep
        // their tab numbers.
        if (!tabButtons[i]) continue;
        const int t = static_cast<int>(i);
        tabButtons[i]->OnClick().AddListener([self, t] {
            UISound::Play("click", 0.7f, 0.05f);
            if (ShopPanel* p = self.Get()) p->SetTab(t);
        });
    }
    if (buyButton)
        buyButton->OnClick().AddListener([self] {
            if (ShopPanel* p = self.Get()) p->Buy();
        });
    for (size_t q = 0; q < sellQuality.size(); ++q) {
        if (!sellQuality[q]) continue;
        const int quality = static_cast<int>(q);
        sellQuality[q]->OnClick().AddListener([self, quality] {
            if (ShopPanel* p = self.Get()) p->SellQuality(quality);
        });
    }
    if (baitAd)
        baitAd->SetReward(
            [self] {
                if (ShopPanel* p = self.Get()) p->GrantFreeBait();
            },
            std::string("免费鱼饵"));
}

void ShopPanel::OnOpened() {
    if (greetingText)
        greetingText->SetText(std::string("<b>老莫：</b>") +
                              Greetings[static_cast<size_t>(engine::Random::Range(0, static_cast<int>(Greetings.size())))]);
    // A library without the clip plays nothing.
    UISound::Play("shopBell", 0.8f, 0.05f);
    // Going through SetTab on the remembered tab also drops the old pick and redraws the stock,
    // which may have changed while the shop was closed.
    SetTab(tab_);
}

// Stores the number as given; SetTab clamps it when OnOpened runs.
void ShopPanel::OpenTab(int t) {
    tab_ = t;
    Open();
}

void ShopPanel::SetTab(int t) {
    // Out-of-range numbers land on the nearest tab, so -1 becomes 0.
    tab_ = std::clamp(t, 0, kTabCount - 1);
    for (size_t i = 0; i < tabImages.size(); ++i)
        if (tabImages[i]) tabImages[i]->SetColor(static_cast<int>(i) == tab_ ? tabOn : tabOff);
    if (gridRoot) gridRoot->SetActive(tab_ != Sell);
    if (sellRoot) sellRoot->SetActive(tab_ == Sell);
    if (detail) detail->SetActive(false);
    // Must be cleared before Refresh, which would otherwise call ShowDetail and bring the card
    // back for an item of the previous tab.
    selected_ = nullptr;
    if (baitAd) baitAd->gameObject().SetActive(tab_ == Bait);
    Refresh();
}

// Hands out the i-th cell of the list kept in cells_. Without a grid the panel's own transform
// serves as parent.
ItemCell* ShopPanel::Cell(int i) {
    return WarehouseCell::Take(cells_, i, cellTemplate, grid ? grid->transform() : transform());
}

// Re-binds the cells from the start of the list, so it can be called after any change of stock.
// Without a save no entry is bound and the grid ends up empty.
void ShopPanel::Refresh() {
    GameManager* hub = Hub();
    if (tab_ == Sell) {
        RefreshSell();
        return;
    }
    int n = 0;
    if (hub) {
        engine::Weak<ShopPanel> self(this);
        auto tap = [self](ItemCell& c) {
            if (ShopPanel* p = self.Get()) p->Pick(c);
        };
        // The count advances only when a cell was obtained, so bound cells stay contiguous from 0.
        // The payload is a pointer to the base ItemDefinition, the exact type that any_cast asks
        // for later; a RodDefinition pointer would not match.
        auto bind = [&](const ItemDefinition& d, const std::string& count) {
            if (ItemCell* c = Cell(n)) {
                c->Bind(engine::Sprites::Get(WarehouseCell::IconName(d)), d.quality, d.displayName, count, &d, tap);
                ++n;
            }
        };
        const Inventory& inv = hub->Inventory();
        if (tab_ == Rods) {
            for (const auto& r : hub->Config().rods)
                if (r) bind(*r, inv.HasRod(r->id) ? "已拥有" : "");
        } else {
            for (const auto& b : hub->Config().baits) {
                if (!b) continue;
                const int held = inv.Count(b.get());
                bind(*b, held > 0 ? engine::Format("×{0}", held) : std::string());
            }
        }
    }
    filled_ = n;
    // Surplus cells are hidden and kept for reuse: going from 12 entries to 5 switches off cells 5
    // to 11.
    for (size_t i = static_cast<size_t>(n); i < cells_.size(); ++i) cells_[i]->gameObject().SetActive(false);
    if (selected_) {
        // Keep the mark on the picked item through the re-bind.
        for (int i = 0; i < filled_; ++i) {
            const auto* d = std::any_cast<const ItemDefinition*>(&cells_[i]->Payload());
            cells_[i]->SetSelected(d && *d == selected_);
        }
        // Redraws the card too, so that after a purchase it shows the new count or the owned
        // state.
        ShowDetail();
    }
}

// Walks all cells, so marking the tapped one also clears the earlier mark. The pointer form of
// any_cast yields null for a payload of another type instead of throwing.
void ShopPanel::Pick(ItemCell& c) {
    for (ItemCell* other : cells_) other->SetSelected(other == &c);
    const auto* d = std::any_cast<const ItemDefinition*>(&c.Payload());
    selected_ = d ? *d : nullptr;
    UISound::Play("click", 0.6f, 0.05f);
    ShowDetail();
}

void ShopPanel::ShowDetail() {
    if (detail) detail->SetActive(true);
    GameManager* hub = Hub();
    const ItemDefinition* d = selected_;
    if (!d || !hub) return;
    const glm::vec4 color = QualityInfo::Color(d->quality);
    if (detailIcon) {
        const engine::Sprite* s = engine::Sprites::Get(WarehouseCell::IconName(*d));
        detailIcon->SetSprite(s);
        // The image is switched off while the item has no sprite, and on again for the next item
        // that has one.
        detailIcon->SetEnabled(s != nullptr);
    }
    if (detailFrame) detailFrame->SetColor(color);
    if (detailName) {
        detailName->SetText(d->displayName);
        detailName->SetColor(color);
    }
    const Inventory& inv = hub->Inventory();
    const ResourceBank& bank = hub->Bank();
    // Two separate answers: "on" only picks the button's colour, while "interactable" blocks
    // presses. A player short of gold or fish can still press the dimmed button and gets the
    // reason from Buy; only an owned rod disables it.
    bool on = false;
    bool interactable = true;
    std::string desc, buy;
    if (const auto* r = dynamic_cast<const RodDefinition*>(d)) {
        desc = WarehousePanel::RodQualityName(r->tier) + " · " + WarehousePanel::RodTypeName(static_cast<int>(r->rodType)) +
               "\n" + r->description + "\n\n" +
               engine::Format("咬钩 ×{0:0.00}  提竿 {1:0.00}秒  张力 ×{2:0.00}\n收线 ×{3:0.00}  幸运 +{4:0.00}",
                              BiteSpeed(r->biteWait), r->hookWindow, r->tension, r->reelPower, r->luck);
        if (r->nightLuck > 0) desc += engine::Format("  夜晚 +{0:0.00}", r->nightLuck);
        // The bonus is stored as a fraction, so 0.1 is shown as +10%.
        if (r->priceBonus > 0) desc += engine::Format("  售价 +{0:0}%", r->priceBonus * 100);
        if (inv.HasRod(r->id)) {
            buy = "已拥有";
            interactable = false;
        } else if (r->tier < 2) {
            buy = "购买 <sprite name=\"gold\">" + NumberFormat::Short(r->goldPrice);
            on = bank.CanAfford(ResourceType::Gold, r->goldPrice);
        } else {
            buy = engine::Format("兑换：{0}鱼×{1}", QualityInfo::Rich(r->tradeQuality, QualityInfo::Name(r->tradeQuality)),
                                 r->tradeCount);
            if (r->tradeCount2 > 0)
                buy += engine::Format(" + {0}鱼×{1}",
                                      QualityInfo::Rich(r->tradeQuality2, QualityInfo::Name(r->tradeQuality2)),
                                      r->tradeCount2);
            on = TradeOk(*r);
        }
    } else if (const auto* b = dynamic_cast<const BaitDefinition*>(d)) {
        desc = engine::Format("{0}\n\n幸运 +{1:0.0}  咬钩 ×{2:0.0}", b->description, b->luck, BiteSpeed(b->biteWait));
        if (b->bonusTime != DayTime::Any)
            desc += "\n" + WarehousePanel::TimeName(static_cast<int>(b->bonusTime)) + "效果最佳";
        desc += engine::Format("\n拥有 {0}", inv.Count(b));
        // The price is for the whole pack: Buy charges it once and adds packSize pieces.
        buy = engine::Format("买 {0} 个 <sprite name=\"gold\">{1}", b->packSize, NumberFormat::Short(b->goldPrice));
        on = bank.CanAfford(ResourceType::Gold, b->goldPrice);
    }
    if (detailDesc) detailDesc->SetText(desc);
    if (buyText) buyText->SetText(buy);
    if (buyButton) buyButton->SetInteractable(interactable);
    if (buyImage) buyImage->SetColor(on ? btnOn : btnOff);
}

// Tells whether the stored fish cover both parts of a trade. When both parts ask for the same
// quality their counts add up: 3 plus 2 needs 5, so 4 fish pass the first test but fail the last
// one.
bool ShopPanel::TradeOk(const RodDefinition& r) {
    GameManager* hub = Hub();
    if (!hub) return false;
    const Inventory& inv = hub->Inventory();
    if (inv.FishCountOfQuality(r.tradeQuality) < r.tradeCount) return false;
    if (r.tradeCount2 <= 0) return true;
    const int need = r.tradeCount2 + (r.tradeQuality2 == r.tradeQuality ? r.tradeCount : 0);
    return inv.FishCountOfQuality(r.tradeQuality2) >= need;
}

void ShopPanel::Deny(const std::string& text) {
    UISound::Play("error", 1.0f, 0.05f);
    Toast(text, 1.8f);
}

// Asks for the manager directly instead of through Hub, so a message needs no loaded save; without
// a UI it is dropped.
void ShopPanel::Toast(const std::string& text, float seconds) {
    GameManager* hub = GameManager::I();
    if (hub && hub->UI()) hub->UI()->ShowToast(text, seconds);
}

// Checks come before changes on each path, so a refused purchase returns before any goods are
// handed over.
void ShopPanel::Buy() {
    GameManager* hub = Hub();
    // 1.
    if (!selected_ || !hub) {
        Refresh();
        return;
    }
    Inventory& inv = hub->Inventory();
    // 2.
    if (const auto* b = dynamic_cast<const BaitDefinition*>(selected_)) {
        // Gold is the fourth value of the cost. The bait is added only once the payment has
        // succeeded.
        if (!hub->Bank().TrySpend(Cost(0, 0, 0, b->goldPrice))) {
            Deny(kNoGold);
            return;
        }
        inv.Add(b, b->packSize, true);
        // Equips the new bait only when none is equipped, so a purchase does not replace the
        // player's choice.
        if (!inv.EquippedBait()) inv.EquipBait(b);
        UISound::Play("coin", 1.0f, 0.05f);
        Refresh();
        return;
    }
    const auto* r = dynamic_cast<const RodDefinition*>(selected_);
    // 3.
    if (!r || inv.HasRod(r->id)) return;
    // 4.
    if (r->tier < 2) {
        if (!hub->Bank().TrySpend(Cost(0, 0, 0, r->goldPrice))) {
            Deny(kNoGold);
            return;
        }
    } else {
        // Both parts are checked before the first removal, because the fish leave in two separate
        // steps and a shortage found in between would already have cost the first part.
        if (!TradeOk(*r)) {
            Deny(kNoFish);
            return;
        }
        inv.RemoveFishOfQuality(r->tradeQuality, r->tradeCount);
        if (r->tradeCount2 > 0) inv.RemoveFishOfQuality(r->tradeQuality2, r->tradeCount2);
    }
    // 5.
    inv.AddRod(r);
    UISound::Play("chestOpen", 1.0f, 0.05f);
    Toast("得到了「" + r->displayName + "」！在仓库里装备它", 2.2f);
    Refresh();
}

void ShopPanel::RefreshSell() {
    GameManager* hub = Hub();
    if (!hub) return;
    const float bonus = WarehousePanel::PriceBonus();
    int counts[kQualityCount] = {};
    double sums[kQualityCount] = {};
    // Fish whose id has no definition are left out of counts and sums, just as SellQuality leaves
    // them in the store. The prices use the same function and bonus as the sale.
    for (const FishSave& f : hub->Inventory().Fish()) {
        const FishDefinition* d = hub->Config().GetFish(f.id);
        if (!d) continue;
        const int q = static_cast<int>(d->quality);
        if (q < 0 || q >= kQualityCount) continue;
        ++counts[q];
        sums[q] += Inventory::FishPrice(d, f.weight, bonus);
    }
    double total = 0;
    for (int q = 0; q < kQualityCount; ++q) {
        total += sums[q];
        const ItemQuality quality = static_cast<ItemQuality>(q);
        // The button lists may be shorter than the number of qualities or hold nulls; such a
        // quality still counts towards the total.
        if (q < static_cast<int>(sellQuality.size()) && sellQuality[q]) sellQuality[q]->SetInteractable(counts[q] > 0);
        if (q < static_cast<int>(sellQualityText.size()) && sellQualityText[q])
            sellQualityText[q]->SetText(engine::Format("{0}渔获 ×{1}\n<size=80%>卖出 <sprite name=\"gold\">{2}</size>",
                                                       QualityInfo::Rich(quality, QualityInfo::Name(quality)), counts[q],
                                                       NumberFormat::Short(sums[q])));
    }
    if (sellSummary)
        sellSummary->SetText("仓库里的渔获共值 <sprite name=\"gold\">" + NumberFormat::Short(total) +
                             "\n<size=80%>史诗和传说渔获可以留着兑换高级鱼竿，或摆上展示台</size>");
}

void ShopPanel::SellQuality(int q) {
    GameManager* hub = Hub();
    if (!hub || q < 0 || q >= kQualityCount) return;
    Inventory& inv = hub->Inventory();
    const float bonus = WarehousePanel::PriceBonus();
    // A copy, because RemoveFish changes the inventory during the walk.
    const std::vector<FishSave> kept = inv.Fish();
    double total = 0;
    int count = 0;
    for (const FishSave& f : kept) {
        const FishDefinition* d = hub->Config().GetFish(f.id);
        if (!d || static_cast<int>(d->quality) != q) continue;
        const double price = Inventory::FishPrice(d, f.weight, bonus);
        // Only fish that were really removed are paid for and counted.
        if (!inv.RemoveFish(f)) continue;
        total += price;
        ++count;
    }
    // With nothing sold there is no sound, message or achievement progress.
    if (count == 0) return;
    if (AchievementManager* a = hub->Achievements()) a->Add(AchStat::FishSold, count);
    hub->Bank().Add(ResourceType::Gold, total);
    UISound::Play("coin", 1.0f, 0.05f);
    Toast(engine::Format("卖出 {0} 条{1}渔获，得到 <sprite name=\"gold\">{2}", count,
                         QualityInfo::Name(static_cast<ItemQuality>(q)), NumberFormat::Short(total)),
          2);
    RefreshSell();
}

void ShopPanel::GrantFreeBait() {
    GameManager* hub = Hub();
    if (!hub) return;
    std::vector<const BaitDefinition*> baits;
    for (const auto& b : hub->Config().baits)
        if (b) baits.push_back(b.get());
    // A configuration without bait has nothing to give.
    if (baits.empty()) return;
    // Draws from the first three baits at most: five configured baits give an index from 0 to 2,
    // two give 0 or 1.
    const int k = engine::Random::Range(0, std::min(3, static_cast<int>(baits.size())));
    const BaitDefinition* b = baits[static_cast<size_t>(k)];
    // The gift is a fixed five pieces whatever the bait's packSize, and the equipped bait stays as
    // it is.
    hub->Inventory().Add(b, 5, true);
    UISound::Play("chestOpen", 1.0f, 0.05f);
    Toast("老莫送了你 5 个" + b->displayName + "！", 2);
    Refresh();
}

}  // namespace game
