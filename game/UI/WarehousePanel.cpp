/*
 * Fills the warehouse grid for the chosen tab, shows the detail of the selected cell and carries
 * out the actions offered there. SetTab calls Rebuild, which binds a payload to each filled cell,
 * and hands the first payload to ShowDetail, which picks a drawing method by payload type and tab.
 * Actions change the inventory, bank or save; the inventory's Changed event then leads to
 * OnInventoryChanged, which rebuilds the grid and looks for the earlier selection. The members
 * tab_, cells_, filled_ and current_ carry the state between these steps.
 */
#include "UI/WarehousePanel.h"

#include <algorithm>
#include <cmath>

#include "Ads/AdButton.h"
#include "Core/AchievementManager.h"
#include "Core/GameManager.h"
#include "Core/IHubRaft.h"
#include "Core/Inventory.h"
#include "Core/NumberFormat.h"
#include "Core/ResearchManager.h"
#include "Core/ResourceBank.h"
#include "Data/BaitDefinition.h"
#include "Data/FishDefinition.h"
#include "Data/GameConfig.h"
#include "Data/ItemCategoryInfo.h"
#include "Data/ItemDefinition.h"
#include "Data/QualityInfo.h"
#include "Data/RaftLevel.h"
#include "Data/RodDefinition.h"
#include "Relics/RelicManager.h"
#include "Survivors/SurvivorManager.h"
#include "UI/ItemCell.h"
#include "UI/UIManager.h"
#include "UI/UISound.h"
#include "UI/WarehouseCell.h"
#include "engine/core/Format.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Sprites.h"
#include "engine/ui/TextLabel.h"

namespace game {

namespace {

// Dark tint for the codex detail of a fish without a record, so that little more than its outline
// can be made out.
constexpr glm::vec4 kSilhouette{0.08f, 0.1f, 0.14f, 0.85f};

// Null without a manager and also without a save, so one test covers both before Save() or
// Inventory() is used. Toast needs no save and asks GameManager::I() directly.
GameManager* Hub() {
    GameManager* hub = GameManager::I();
    return hub && hub->HasSave() ? hub : nullptr;
}

// Turns a wait into a speed factor, so a shorter wait gives a larger number: 0.5 becomes 2. The
// floor of 0.1 rules out a division by zero and caps the result at 10.
float BiteSpeed(float biteWait) { return 1.0f / std::max(0.1f, biteWait); }

// The species of the kept fish, each once, best quality first, then sortOrder.
std::vector<const FishDefinition*> KeptSpecies(GameManager& hub) {
    std::vector<const FishDefinition*> out;
    for (const FishSave& f : hub.Inventory().Fish()) {
        const FishDefinition* d = hub.Config().GetFish(f.id);
        // Fish whose id has no definition are dropped here and get no cell.
        if (d && std::find(out.begin(), out.end(), d) == out.end()) out.push_back(d);
    }
    // Stable, so species that tie on quality and sortOrder stay in the order in which they first
    // appear among the kept fish.
    std::stable_sort(out.begin(), out.end(), [](const FishDefinition* a, const FishDefinition* b) {
        if (a->quality != b->quality) return static_cast<int>(a->quality) > static_cast<int>(b->quality);
        return a->sortOrder < b->sortOrder;
    });
    return out;
}

}  // namespace

// --- Set-up and lifecycle -------------------------------------------------------------

void WarehousePanel::Awake() {
    UIPopup::Awake();
    // The handlers hold a weak handle instead of this, so a click that comes after the panel is
    // gone finds null and does nothing.
    engine::Weak<WarehousePanel> self(this);
    if (closeButton)
        closeButton->OnClick().AddListener([self] {
            if (WarehousePanel* p = self.Get()) p->Close();
        });
    for (size_t i = 0; i < tabButtons.size(); ++i) {
        if (!tabButtons[i]) continue;
        // Copied into the handler, so each button keeps its own number. A null slot is skipped
        // without shifting the numbers of the tabs after it.
        const int t = static_cast<int>(i);
        tabButtons[i]->OnClick().AddListener([self, t] {
            UISound::Play("click", 0.7f, 0.05f);
            if (WarehousePanel* p = self.Get()) p->SetTab(t);
        });
    }
}

// listening_ prevents a second subscription when this runs again before OnClosed. SetTab redraws
// everything in either case, which picks up changes made while the panel was closed and
// unsubscribed.
void WarehousePanel::OnOpened() {
    GameManager* hub = Hub();
    if (hub && !listening_) {
        engine::Weak<WarehousePanel> self(this);
        subscription_ = hub->Inventory().Changed.Add([self] {
            if (WarehousePanel* p = self.Get()) p->OnInventoryChanged();
        });
        listening_ = true;
    }
    SetTab(tab_);
}

void WarehousePanel::OnClosed() {
    GameManager* hub = GameManager::I();
    // The inventory is touched only while a save exists. The flag is cleared regardless, so the
    // next opening subscribes again.
    if (hub && listening_ && hub->HasSave()) hub->Inventory().Changed.Remove(subscription_);
    listening_ = false;
}

void WarehousePanel::OpenTab(int t) {
    // Stored before Open because OnOpened starts on whatever tab_ holds. No range check is needed
    // here, as SetTab clamps the value.
    tab_ = t;
    Open();
}

// --- Tabs and grid ----------------------------------------------------------------------

void WarehousePanel::SetTab(int t) {
    tab_ = std::clamp(t, 0, kTabCount - 1);
    if (GameManager* hub = GameManager::I())
        if (hub->UI()) hub->UI()->RememberWarehouseTab(tab_);
    for (size_t i = 0; i < tabImages.size(); ++i)
        if (tabImages[i]) tabImages[i]->SetColor(static_cast<int>(i) == tab_ ? tabOn : tabOff);
    Rebuild();
    // Cells are reused between tabs, so after Rebuild the old current_ may already show another
    // item. Its mark has to come off before the first cell is selected.
    if (current_) current_->SetSelected(false);
    current_ = nullptr;
    ShowDetail({});
    // filled_ is tested as well because cells_ keeps the hidden cells of fuller tabs. With filled_
    // at 0 the front cell still holds a payload from an earlier tab.
    if (!cells_.empty() && filled_ > 0) {
        current_ = cells_.front();
        current_->SetSelected(true);
        ShowDetail(current_->Payload());
    }
    // Only SetTab returns to the top; a rebuild after an inventory change does not ask for it, so
    // selling from a lower row causes no jump from here.
    if (scroll) scroll->SetToTop();
}

ItemCell* WarehousePanel::Cell(int i) {
    return WarehouseCell::Take(cells_, i, cellTemplate, grid ? grid->transform() : transform());
}

// Rebinds the kept cells from index 0 upward and hides the surplus. Selection and detail are left
// to the callers, which must refresh both afterwards because a cell may now stand for another
// item. Without a save nothing is bound and the grid ends up empty.
void WarehousePanel::Rebuild() {
    GameManager* hub = Hub();
    int n = 0;
    engine::Weak<WarehousePanel> self(this);
    auto tap = [self](ItemCell& c) {
        if (WarehousePanel* p = self.Get()) p->Select(c);
    };
    // n moves on only when a cell was obtained, so filled_ counts bound cells and not entries for
    // which the template made none.
    auto bind = [&](const ItemDefinition& d, const std::string& count, std::any payload, bool equipped, bool unknown) {
        if (ItemCell* c = Cell(n)) {
            c->Bind(engine::Sprites::Get(WarehouseCell::IconName(d)), d.quality, d.displayName, count, std::move(payload), tap, equipped,
                    unknown);
            ++n;
        }
    };
    if (hub) {
        Inventory& inv = hub->Inventory();
        const GameConfig& cfg = hub->Config();
        // With plain the count is written out in full, as for bait; otherwise NumberFormat::Short
        // formats it. A null equipped means that no stack gets the tick.
        auto stacks = [&](ItemCategory cat, bool plain, const ItemDefinition* equipped) {
            for (const Inventory::Entry& e : inv.Stacks(cat))
                bind(*e.item, plain ? std::to_string(e.count) : NumberFormat::Short(e.count), e.item,
                     equipped && e.item == equipped, false);
        };
        switch (tab_) {
            case Materials:
                stacks(ItemCategory::Material, false, nullptr);
                break;
            case Items:
                stacks(ItemCategory::Consumable, false, nullptr);
                stacks(ItemCategory::Treasure, false, nullptr);
                break;
            case Bait:
                stacks(ItemCategory::Bait, true, inv.EquippedBait());
                break;
            case Fish:
                // The cast matters: std::any_cast matches the exact stored type, so a payload held
                // as const FishDefinition* would be recognised by neither ShowDetail nor Same.
                for (const FishDefinition* d : KeptSpecies(*hub))
                    bind(*d, std::to_string(inv.FishCount(d->id)), static_cast<const ItemDefinition*>(d), false, false);
                break;
            case Rods: {
                const RodSave* eq = inv.EquippedRodSave();
                // The payload is the address of the record inside the save's vector, which tells
                // two rods with the same id apart. It holds only while the vector keeps its
                // storage, so the rod handlers pass it through Owned before reading it.
                for (RodSave& rs : hub->Save().rods)
                    if (const RodDefinition* d = cfg.GetRod(rs.id))
                        bind(*d, engine::Format("Lv.{0}", rs.level), &rs, &rs == eq, false);
                break;
            }
            case Codex:
                // Goes through the configured fish and not the caught ones. A fish without a
                // record still gets a cell, marked unknown and with an empty count.
                for (const auto& f : cfg.fish) {
                    if (!f) continue;
                    const FishRecord* r = inv.RecordOf(f->id);
                    bind(*f, r ? engine::Format("×{0}", r->count) : std::string(),
                         static_cast<const ItemDefinition*>(f.get()), false, r == nullptr);
                }
                break;
        }
    }
    filled_ = n;
    // Hidden cells keep their old payloads, so any loop over cells_ that reads payloads has to
    // stop at filled_.
    for (size_t i = static_cast<size_t>(n); i < cells_.size(); ++i) cells_[i]->gameObject().SetActive(false);

    if (emptyText) {
        emptyText->gameObject().SetActive(n == 0);
        emptyText->SetText(tab_ == Materials ? kEmptyMaterials : tab_ == Fish ? kEmptyFish : kEmpty);
    }
    if (resourcesText && hub) {
        const SaveData& s = hub->Save();
        if (tab_ == Codex)
            resourcesText->SetText(engine::Format(kCodexSummary, s.fishRecords.size(), hub->Config().fish.size(),
                                                  s.fishCaught));
        else
            resourcesText->SetText(engine::Format(kSummary, NumberFormat::Short(s.tech), s.fish.size(),
                                                  s.rods.size(), hub->Config().rods.size()));
    }
}

// Reached from a tap and from OnInventoryChanged. The old mark comes off before the new one goes
// on, so choosing the current cell again leaves it selected and just redraws its detail.
void WarehousePanel::Select(ItemCell& c) {
    if (current_) current_->SetSelected(false);
    current_ = &c;
    c.SetSelected(true);
    UISound::Play("click", 0.6f, 0.05f);
    ShowDetail(c.Payload());
}

void WarehousePanel::OnInventoryChanged() {
    if (!IsOpen()) return;
    if (current_) {
        // Copied before Rebuild, which binds new payloads into the same cells; a reference would
        // end up reading the new content.
        const std::any remembered = current_->Payload();
        current_->SetSelected(false);
        current_ = nullptr;
        Rebuild();
        // The item is looked up by payload because its cell index may have changed. If it is no
        // longer in the grid, the card is hidden and no neighbour is selected in its place.
        for (int i = 0; i < filled_; ++i)
            if (Same(cells_[i]->Payload(), remembered)) {
                Select(*cells_[i]);
                return;
            }
        ShowDetail({});
        return;
    }
    Rebuild();
    ShowDetail({});
}

// Two empty payloads are equal, and payloads of different types never are. Pointers compare by
// address, so two rods with equal id and level still differ. A type without a case here counts as
// unequal even to itself, so a new payload type needs one to keep its selection across a rebuild.
bool WarehousePanel::Same(const std::any& a, const std::any& b) {
    if (!a.has_value() || !b.has_value()) return a.has_value() == b.has_value();
    if (a.type() != b.type()) return false;
    if (const auto* x = std::any_cast<const ItemDefinition*>(&a)) return *x == std::any_cast<const ItemDefinition*>(b);
    if (const auto* x = std::any_cast<RodSave*>(&a)) return *x == std::any_cast<RodSave*>(b);
    if (const auto* x = std::any_cast<int>(&a)) return *x == std::any_cast<int>(b);
    if (const auto* x = std::any_cast<std::string>(&a)) return *x == std::any_cast<std::string>(b);
    return false;
}

// --- Detail --------------------------------------------------------------------------------

void WarehousePanel::SetHeader(const std::string& icon, int quality, const std::string& name,
                               const std::string& info) {
    const ItemQuality q = static_cast<ItemQuality>(quality);
    if (detailIcon) {
        const engine::Sprite* s = engine::Sprites::Get(icon);
        detailIcon->SetSprite(s);
        // With no sprite for the name, the image is switched off.
        detailIcon->SetEnabled(s != nullptr);
        // Removes the dark tint that ShowCodexDetail may have left. That method must therefore
        // apply its own tint after calling SetHeader.
        detailIcon->SetColor({1, 1, 1, 1});
    }
    if (detailFrame) detailFrame->SetColor(QualityInfo::Color(q));
    if (detailName) {
        detailName->SetText(name);
        detailName->SetColor(QualityInfo::Color(q));
    }
    if (detailInfo) detailInfo->SetText(info);
}

// Shows and arms a button that ShowDetail has hidden. The handler is added to those already
// present, so this relies on ShowDetail having removed the earlier ones; otherwise one tap would
// also run the actions of items shown before. Interactable is set again because ShowRodDetail
// disables the same button for an equipped rod.
void WarehousePanel::Action(engine::Button* b, engine::TextLabel* label, const std::string& text,
                            std::function<void()> onTap) {
    if (!b) return;
    b->gameObject().SetActive(true);
    b->SetInteractable(true);
    if (label) label->SetText(text);
    if (onTap) b->OnClick().AddListener(std::move(onTap));
}

void WarehousePanel::Toast(const std::string& text, float seconds) {
    GameManager* hub = GameManager::I();
    if (hub && hub->UI()) hub->UI()->ShowToast(text, seconds);
}

// Clears both action buttons and hides the ad button before choosing a branch, so an item that
// offers no action does not inherit one from the item shown before. Rod records are told apart by
// payload type, fish in the codex by the open tab, and the rest by definition type or category.
void WarehousePanel::ShowDetail(const std::any& payload) {
    // 1.
    if (detail) detail->SetActive(payload.has_value());
    for (engine::Button* b : {actionA, actionB})
        if (b) {
            b->OnClick().RemoveAllListeners();
            b->gameObject().SetActive(false);
        }
    if (adAction) adAction->gameObject().SetActive(false);
    if (!payload.has_value()) {
        current_ = nullptr;
        return;
    }
    GameManager* hub = Hub();
    if (!hub) return;
    // 2.
    if (const auto* rs = std::any_cast<RodSave*>(&payload)) {
        ShowRodDetail(*rs);
        return;
    }
    const auto* pd = std::any_cast<const ItemDefinition*>(&payload);
    // The pointer form of any_cast gives null for another type instead of throwing; the second
    // test covers a stored null pointer.
    if (!pd || !*pd) return;
    const ItemDefinition* d = *pd;
    const auto* fish = dynamic_cast<const FishDefinition*>(d);
    // 3.
    if (tab_ == Codex && fish) {
        // The fish and codex tabs use the same kind of payload, so only tab_ tells which detail is
        // wanted.
        ShowCodexDetail(*fish);
        return;
    }
    // 4.
    Inventory& inv = hub->Inventory();
    const int n = inv.Count(d);
    SetHeader(WarehouseCell::IconName(*d), static_cast<int>(d->quality), d->displayName,
              engine::Format("{0} · {1} · 拥有 {2}", QualityInfo::Name(d->quality), ItemCategoryInfo::Name(d->category), n));
    if (detailDesc) detailDesc->SetText(d->description);
    engine::Weak<WarehousePanel> self(this);
    // Keeps the header set above, but writes its own description and sell buttons.
    if (fish) {
        ShowFishDetail(*fish);
    } else if (const auto* bait = dynamic_cast<const BaitDefinition*>(d)) {
        const bool equipped = inv.EquippedBait() == bait;
        std::string desc = engine::Format("{0}\n\n幸运 +{1:0.0}    咬钩速度 ×{2:0.0}", d->description, bait->luck,
                                          BiteSpeed(bait->biteWait));
        if (bait->bonusTime != DayTime::Any)
            desc += "\n" + TimeName(static_cast<int>(bait->bonusTime)) + "效果最佳";
        if (detailDesc) detailDesc->SetText(desc);
        // One button serves as a toggle. The state captured at drawing time matches the caption,
        // so the tap does what the button said: a null bait takes the current one off.
        Action(actionA, actionAText, equipped ? "取下" : "装备", [equipped, bait] {
            if (GameManager* h = Hub()) h->Inventory().EquipBait(equipped ? nullptr : bait);
            UISound::Play("click", 1.0f, 0.05f);
        });
    } else if (d->category == ItemCategory::Consumable) {
        Action(actionA, actionAText, "使用", [self, d] {
            WarehousePanel* p = self.Get();
            if (!p) return;
            GameManager* h = Hub();
            // The stack may have gone since the detail was drawn.
            if (!h || h->Inventory().Count(d) <= 0) return;
            // One item is taken only after UseConsumable reports an effect, so a refused use costs
            // nothing.
            if (p->UseConsumable(d))
                if (GameManager* h2 = Hub()) h2->Inventory().Add(d, -1, true);
        });
    } else if (d->category == ItemCategory::Treasure) {
        const double price = TreasurePrice(*d);
        Action(actionA, actionAText, "出售 <sprite name=\"gold\">" + NumberFormat::Short(price), [d] {
            GameManager* h = Hub();
            if (!h || h->Inventory().Count(d) <= 0) return;
            // Worked out again at the tap, since the level's multiplier may have changed after the
            // caption was drawn.
            const double paid = TreasurePrice(*d);
            h->Inventory().Add(d, -1, true);
            h->Bank().Add(ResourceType::Gold, paid);
            UISound::Play("coin", 1.0f, 0.05f);
        });
    }
}

// --- Consumables ---------------------------------------------------------------------------

bool WarehousePanel::UseConsumable(const ItemDefinition* d) {
    GameManager* hub = Hub();
    if (!hub || !d) return false;
    SaveData& save = hub->Save();
    // Set only where an effect took place. It decides both the sound and, through the return
    // value, whether the caller removes an item.
    bool used = false;
    if (d->id == "energy_can") {
        hub->StartBoost(180);
        Toast("能量罐头：双倍产量 3 分钟！", 2);
        used = true;
    } else if (d->id == "hourglass") {
        // Running research takes precedence; expeditions are considered only without it, and then
        // just the first in the list. Moving the stored end 900 seconds earlier is what shortens
        // the wait by 15 minutes.
        if (hub->Research() && hub->Research()->Current()) {
            save.researchEndUnix -= 900;
            Toast("研究时间缩短 15 分钟", 2);
            used = true;
        } else if (!save.expeditions.empty()) {
            save.expeditions.front().endUnix -= 900;
            Toast("远航时间缩短 15 分钟", 2);
            used = true;
        } else {
            Toast("现在没有进行中的研究或远航", 2);
        }
    } else if (d->id == "treasure_map" && hub->Relics()) {
        // Without a relic manager this branch is not entered and the item falls through to the
        // last else, which refuses it. The flare does the same without a survivor manager.
        if (hub->Relics()->SpawnSurfaceCrate()) {
            Toast("按图索骥……一个神秘宝箱漂过来了！", 2);
            Close();
            used = true;
        } else {
            Toast("这个物品现在无法使用", 1.5f);
        }
    } else if (d->id == "flare" && hub->Survivors()) {
        const glm::vec3 root = hub->RaftLink() ? hub->RaftLink()->RootPosition() : glm::vec3(0);
        // The rescue point lies 8 units along negative z from the raft, or from the origin when
        // there is no raft link. A refused rescue leaves used false, so the flare is kept.
        if (hub->Survivors()->TryRescue(root + glm::vec3(0, 0, -8), {0, 55, 35, 10}))
            used = true;
        else
            Toast("人口已满", 1.5f);
    } else if (d->id == "lucky_charm") {
        // Charms add up, because the later of the stored end and the present is extended. With 100
        // seconds left a second charm gives 400, while an end already past counts from now and
        // gives 300.
        save.luckyEndUnix = std::max(save.luckyEndUnix, engine::Time::WallClock()) + 300;
        Toast("幸运护符：5 分钟内更容易钓到稀有鱼", 2);
        used = true;
    } else {
        Toast("这个物品现在无法使用", 1.5f);
    }
    if (used) UISound::Play("upgrade", 1.0f, 0.05f);
    return used;
}

// --- Rods, fish and codex ------------------------------------------------------------------

int WarehousePanel::MaxRodLevel() {
    GameManager* hub = GameManager::I();
    // Research can raise the cap while a detail is open, so the tap and reward handlers call this
    // again and do not reuse the value that was drawn.
    return hub && hub->Research() && hub->Research()->Has(TechFeature::TackleUpgrade) ? 8 : 5;
}

double WarehousePanel::RodUpgradeCost(const RodDefinition& rod, const RodSave& rs) {
    // Each level multiplies the price by 1.8: a base of 100 costs 100 at level 1, 180 at level 2
    // and 324 at level 3. Subtracting 1e-9 keeps a product that lands a hair above a whole number
    // from being rounded up by one.
    return std::ceil(rod.upgradeBaseCost * std::pow(1.8, rs.level - 1) - 1e-9);
}

// Level 1 is the neutral factor 1.0; level 5 gives 1.4 and level 8 gives 1.7.
float WarehousePanel::RodLevelMul(int level) { return 1.0f + 0.1f * static_cast<float>(level - 1); }

float WarehousePanel::PriceBonus() {
    GameManager* hub = Hub();
    if (!hub) return 0;
    // A fraction, not a percentage. The rod's share grows with its level and the research share is
    // flat: a priceBonus of 0.2 at level 3 gives 0.24, and with the research 0.49.
    float bonus = 0;
    if (const RodDefinition* rod = hub->Inventory().EquippedRod())
        bonus = rod->priceBonus * RodLevelMul(hub->Inventory().EquippedRodSave()->level);
    if (hub->Research() && hub->Research()->Has(TechFeature::FishAppraisal)) bonus += 0.25f;
    return bonus;
}

// Rounds up with the same small allowance as RodUpgradeCost: 15 at a multiplier of 1.5 is 22.5 and
// sells for 23. Without a manager the multiplier is 1.
double WarehousePanel::TreasurePrice(const ItemDefinition& d) {
    GameManager* hub = GameManager::I();
    const double mul = hub ? hub->LevelData().itemValueMul : 1.0;
    return std::ceil(d.sellPrice * mul - 1e-9);
}

// Compares addresses, since ids need not be unique among owned rods. 0 is returned both for the
// first rod and for no match, so the equip handler checks Owned beforehand.
int WarehousePanel::IndexOf(const RodSave* rs) {
    GameManager* hub = Hub();
    if (!hub || !rs) return 0;
    const std::vector<RodSave>& rods = hub->Save().rods;
    for (size_t i = 0; i < rods.size(); ++i)
        if (&rods[i] == rs) return static_cast<int>(i);
    return 0;
}

std::string WarehousePanel::RodQualityName(int tier) {
    switch (tier) {
        case 0: return "普通";
        case 1: return "精良";
        case 2: return "史诗";
        default: return "传说";
    }
}

std::string WarehousePanel::RodTypeName(int t) {
    switch (t) {
        case 0: return "竹制手竿";
        case 1: return "碳素路亚竿";
        case 2: return "深海重竿";
        case 3: return "夜光竿";
        default: return "幸运金竿";
    }
}

// Treats t as a set of flags and joins the names of those present, so 12, which is 4 + 8, gives
// "黄昏/夜晚". A value with none of the four flags gives an empty string.
std::string WarehousePanel::TimeName(int t) {
    if (t == static_cast<int>(DayTime::Any)) return "全天";
    static const std::pair<int, const char*> names[] = {{1, "清晨"}, {2, "白天"}, {4, "黄昏"}, {8, "夜晚"}};
    std::string out;
    for (const auto& [flag, name] : names)
        if (t & flag) {
            if (!out.empty()) out += "/";
            out += name;
        }
    return out;
}

namespace {

// The record itself when it is still one of the owned rods; taps that come
// after the rod list moved find nothing and do nothing.
RodSave* Owned(RodSave* rs) {
    GameManager* hub = GameManager::I();
    if (!hub || !hub->HasSave() || !rs) return nullptr;
    // Only addresses are compared. rs is not read through, as it may point into storage the vector
    // has already given up.
    for (RodSave& r : hub->Save().rods)
        if (&r == rs) return rs;
    return nullptr;
}

}  // namespace

void WarehousePanel::ShowRodDetail(RodSave* rs) {
    GameManager* hub = Hub();
    if (!hub || !Owned(rs)) return;
    const RodDefinition* rod = hub->Config().GetRod(rs->id);
    if (!rod) return;
    const int maxLevel = MaxRodLevel();
    // Applies to each figure below except the bite speed, which depends on the rod alone. At level
    // 3 the factor is 1.2, so a hook window of 0.50 seconds is shown as 0.60.
    const float m = RodLevelMul(rs->level);
    // 1.
    SetHeader(WarehouseCell::IconName(*rod), static_cast<int>(rod->quality), rod->displayName,
              engine::Format("{0} · {1} · Lv.{2}/{3}", RodQualityName(rod->tier),
                             RodTypeName(static_cast<int>(rod->rodType)), rs->level, maxLevel));
    // 2.
    std::string desc = engine::Format("{0}\n\n咬钩速度 ×{1:0.00}    提竿窗口 {2:0.00}秒\n", rod->description,
                                      BiteSpeed(rod->biteWait), m * rod->hookWindow);
    desc += engine::Format("张力容错 ×{0:0.00}    收线力量 ×{1:0.00}\n", m * rod->tension, m * rod->reelPower);
    desc += engine::Format("幸运 +{0:0.00}", m * rod->luck);
    if (rod->nightLuck > 0) desc += engine::Format("（黄昏/夜晚再 +{0:0.00}）", m * rod->nightLuck);
    if (rod->priceBonus > 0) desc += engine::Format("    售价 +{0:0}%", m * rod->priceBonus * 100);
    if (detailDesc) detailDesc->SetText(desc);
    // 3.
    const bool equipped = hub->Inventory().EquippedRodSave() == rs;
    Action(actionA, actionAText, equipped ? "使用中" : "装备", [rs] {
        GameManager* h = Hub();
        if (!h || !Owned(rs)) return;
        // Equip raises Changed, which redraws this panel (and the rod holder
        // of the fishing controller follows the same event).
        h->Inventory().Equip(IndexOf(rs));
        UISound::Play("click", 1.0f, 0.05f);
    });
    // Has to follow Action, which makes the button interactable again.
    if (equipped && actionA) actionA->SetInteractable(false);
    // 4.
    if (rs->level >= maxLevel) return;
    // Reached only below the cap. At the cap the paid and the ad upgrade both stay hidden, as
    // ShowDetail left them.
    const double cost = RodUpgradeCost(*rod, *rs);
    engine::Weak<WarehousePanel> self(this);
    Action(actionB, actionBText, "升级 <sprite name=\"gold\">" + NumberFormat::Short(cost), [self, rs, rod] {
        GameManager* h = Hub();
        if (!h || !Owned(rs)) return;
        // Re-checked at the tap: the cap or the price may have moved since.
        if (rs->level >= MaxRodLevel()) return;
        // Payment comes before the level goes up: the price has to be that of the present level,
        // and a refused payment must leave the rod as it was.
        if (!h->Bank().TrySpend(Cost(0, 0, 0, RodUpgradeCost(*rod, *rs)))) {
            UISound::Play("error", 1.0f, 0.05f);
            if (WarehousePanel* p = self.Get()) p->Toast(kNoGold, 1.5f);
            return;
        }
        rs->level += 1;
        UISound::Play("upgrade", 1.0f, 0.05f);
        // The level was written straight into the save, so the inventory has to announce the
        // change itself for its listeners to redraw.
        h->Inventory().NotifyChanged();
    });
    if (adAction) {
        adAction->gameObject().SetActive(true);
        adAction->SetPlacement(AdPlacement::RodUpgrade, 1800);
        adAction->SetReward(
            [rs] {
                GameManager* h = Hub();
                if (!h || !Owned(rs)) return;
                // The reward runs later than this drawing, so the cap is read again. With a cap of
                // 5, level 4 becomes 5 and level 5 stays there.
                rs->level = std::min(MaxRodLevel(), rs->level + 1);
                UISound::Play("upgrade", 1.0f, 0.05f);
                h->Inventory().NotifyChanged();
            },
            std::string("免费升级"));
    }
}

void WarehousePanel::ShowFishDetail(const FishDefinition& d) {
    GameManager* hub = Hub();
    if (!hub) return;
    Inventory& inv = hub->Inventory();
    // 1.
    const FishRecord* record = inv.RecordOf(d.id);
    // Quoted for a fish of middle weight: a range of 2 to 6 kg is priced at 4 kg. SellFish uses
    // the weight of each fish, so the actual payment can differ.
    const double price = Inventory::FishPrice(&d, (d.minWeight + d.maxWeight) / 2, PriceBonus());
    // 2.
    if (detailDesc)
        detailDesc->SetText(engine::Format(
            "{0}\n\n最重纪录 {1:0.00} kg    单价约 <sprite name=\"gold\">{2}\n<size=85%><color=#B9A88A>可放上渔获展示台，或卖给老莫</color></size>",
            d.description, record ? record->best : 0.0f, NumberFormat::Short(price)));
    // 3.
    engine::Weak<WarehousePanel> self(this);
    // The handlers capture this pointer by value; capturing d itself would copy the whole
    // definition into each of them.
    const FishDefinition* def = &d;
    Action(actionA, actionAText, "卖 1 条", [self, def] {
        if (WarehousePanel* p = self.Get()) p->SellFish(def, 1);
    });
    // Fixed when the button is drawn. If fewer fish are left at the tap, SellFish sells those it
    // finds.
    const int n = inv.Count(&d);
    Action(actionB, actionBText, engine::Format("全部卖出 ×{0}", n), [self, def, n] {
        if (WarehousePanel* p = self.Get()) p->SellFish(def, n);
    });
}

void WarehousePanel::ShowCodexDetail(const FishDefinition& d) {
    GameManager* hub = Hub();
    if (!hub) return;
    // 1.
    const FishRecord* record = hub->Inventory().RecordOf(d.id);
    // Without a record only the name is withheld; quality and active times are still shown.
    SetHeader(WarehouseCell::IconName(d), static_cast<int>(d.quality), record ? d.displayName : std::string(ItemCell::kUnknownName),
              QualityInfo::Name(d.quality) + "渔获 · 出没：" + TimeName(static_cast<int>(d.activeTime)));
    // After SetHeader, which sets the tint back to white.
    if (detailIcon) detailIcon->SetColor(record ? glm::vec4(1) : kSilhouette);
    // 2.
    if (detailDesc) {
        // The reference price is the plain sellPrice, without the weight and bonus that go into
        // the price in ShowFishDetail.
        if (record)
            detailDesc->SetText(engine::Format(
                "{0}\n\n钓到 {1} 条    最重 {2:0.00} kg\n体重 {3:0.#}-{4:0.#} kg    参考价 <sprite name=\"gold\">{5}",
                d.description, record->count, record->best, d.minWeight, d.maxWeight, NumberFormat::Short(d.sellPrice)));
        else
            detailDesc->SetText("尚未钓到。\n出没时间：" + TimeName(static_cast<int>(d.activeTime)));
    }
}

// Sells up to n fish of one species, lightest first, so that a partial sale leaves the heaviest
// ones. Gold is paid as one sum after the loop and covers only fish that really left the
// inventory.
void WarehousePanel::SellFish(const FishDefinition* d, int n) {
    GameManager* hub = Hub();
    // 1.
    if (!hub || !d || n <= 0) return;
    Inventory& inv = hub->Inventory();
    // 2.
    std::vector<FishSave> kept;
    // Gathers copies first, because RemoveFish changes the inventory's fish and must not do so
    // while they are being walked.
    for (const FishSave& f : inv.Fish())
        if (f.id == d->id) kept.push_back(f);
    std::stable_sort(kept.begin(), kept.end(), [](const FishSave& a, const FishSave& b) { return a.weight < b.weight; });
    // 3.
    const float bonus = PriceBonus();
    double total = 0;
    int sold = 0;
    // Weights of 3, 1 and 2 with n = 2 sell the fish of 1 and 2 and keep the 3.
    for (const FishSave& f : kept) {
        if (sold >= n) break;
        const double price = Inventory::FishPrice(d, f.weight, bonus);
        // A fish that could not be removed is neither paid for nor counted, and the next heavier
        // one takes its place.
        if (!inv.RemoveFish(f)) continue;
        if (AchievementManager* a = hub->Achievements()) a->Add(AchStat::FishSold, 1);
        total += price;
        ++sold;
    }
    // Nothing was removed, so there is no payment, sound or toast.
    if (sold == 0) return;
    // 4. The toast names the fish actually sold.
    hub->Bank().Add(ResourceType::Gold, total);
    UISound::Play("coin", 1.0f, 0.05f);
    Toast(engine::Format("老莫收下了 {0} 条{1}，付了 <sprite name=\"gold\">{2}", sold, d->displayName,
                         NumberFormat::Short(total)),
          2);
}

}  // namespace game
