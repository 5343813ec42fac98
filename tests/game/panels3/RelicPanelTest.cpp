// The relic panel and the reveal popup in the real game scene: slot order
// and the first selection, unknown and maxed relics, the summed bonuses,
// the saved "panel seen" flag; the reveal queue with its card flip, the
// once-per-batch extra draw, the gold conversion at the maximum, the back
// key, and the hint at the relic button after the first batch.

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "Ads/AdButton.h"
#include "Core/NumberFormat.h"
#include "Core/TutorialController.h"
#include "Data/RelicDefinition.h"
#include "Data/RelicInfo.h"
#include "Panels3Game.h"
#include "Relics/RelicManager.h"
#include "UI/HUD.h"
#include "UI/RelicPanel.h"
#include "UI/RelicRevealPopup.h"
#include "UI/RelicSlot.h"
#include "UI/SparkleBurst.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/TextLabel.h"

namespace {

using game::RelicDefinition;
using game::RelicPanel;
using game::RelicRevealPopup;
using test::Panels3Game;

game::RelicManager& Relics(Panels3Game& g) { return *g.Hub().Relics(); }

// Looks a relic up by id. A wrong id is recorded as a failure and null is returned; an ASSERT
// cannot be used here, because it needs a function without a return value.
const RelicDefinition* RelicOf(Panels3Game& g, const std::string& id) {
    const RelicDefinition* d = g.Hub().Config().GetRelic(id);
    EXPECT_NE(d, nullptr) << id;
    return d;
}

// Grants up to a level, as the loot path would (without the popup).
void GrantTo(Panels3Game& g, const RelicDefinition* d, int level) {
    while (Relics(g).Level(d) < level) Relics(g).Grant(d);
}

TEST(RelicPanel, FirstOpenWithNothingOwned) {
    Panels3Game g;
    // The unknown names, the 0 in the count and the missing bonus below all rest on this, so the
    // test stops if the save brings a relic along.
    ASSERT_EQ(Relics(g).OwnedCount(), 0);
    g.UI().ShowRelicPanel();
    g.Step();
    RelicPanel& panel = *g.UI().relicPanel;
    ASSERT_TRUE(panel.IsOpen());
    // Opening the panel is enough to set the flag in the save; nothing has to be selected or
    // closed.
    EXPECT_TRUE(g.Hub().Save().relicPanelOpened);
    const auto& cfg = g.Hub().Config().relics;
    ASSERT_EQ(panel.Slots().size(), cfg.size());
    // Quality ascending, then id.
    for (size_t i = 1; i < panel.Slots().size(); ++i) {
        const RelicDefinition& a = *panel.Slots()[i - 1]->Def();
        const RelicDefinition& b = *panel.Slots()[i]->Def();
        // The id comparison is strict, so the same relic in two neighbouring slots would fail as
        // well as a wrong order.
        EXPECT_TRUE(a.quality < b.quality || (a.quality == b.quality && a.id < b.id)) << a.id << " / " << b.id;
    }
    EXPECT_EQ(panel.Slots()[0]->gameObject().Name(), "Slot_" + panel.Slots()[0]->Def()->id);
    // With nothing owned the selection falls back to the first slot, and the detail shows the
    // unknown name and where relics are found instead of the relic's own text.
    EXPECT_EQ(panel.Selected(), panel.Slots()[0]->Def());
    EXPECT_EQ(panel.detailName->Text(), RelicPanel::kUnknownName);
    EXPECT_EQ(panel.detailEffect->Text(), RelicPanel::kWhereFound);
    EXPECT_EQ(panel.detailFlavor->Text(), "");
    EXPECT_EQ(panel.progressText->Text(), "已收集 0/" + std::to_string(cfg.size()));
    EXPECT_EQ(panel.totalsText->Text(), RelicPanel::kNoBonus);
    EXPECT_EQ(panel.Slots()[0]->nameText->Text(), game::RelicSlot::kUnknown);
    EXPECT_EQ(panel.Slots()[0]->levelText->Text(), "");
    EXPECT_TRUE(panel.Slots()[0]->selected->ActiveSelf());
    EXPECT_FALSE(panel.Slots()[1]->selected->ActiveSelf());
}

TEST(RelicPanel, OwnedLevelsMaxAndTotals) {
    Panels3Game g;
    const RelicDefinition* hook = RelicOf(g, "relic_brass_hook");
    const RelicDefinition* seeds = RelicOf(g, "relic_seed_pouch");
    GrantTo(g, hook, 2);
    // The seed pouch goes right to its maximum while the hook stops at level 2, which gives one
    // relic that can still rise and one that cannot.
    GrantTo(g, seeds, game::RelicManager::MaxLevelOf(*seeds));
    g.UI().ShowRelicPanel();
    g.Step();
    RelicPanel& panel = *g.UI().relicPanel;
    // The first owned slot is selected.
    ASSERT_NE(panel.Selected(), nullptr);
    // Nothing has been tapped yet, so an owned relic here shows that the default choice passes
    // over unknown slots that come earlier.
    EXPECT_GT(Relics(g).Level(panel.Selected()), 0);

    struct Case {
        const RelicDefinition* def;
        std::string levelText;
        bool nextLine;
    };
    // The slot writes "MAX" in place of a level at the maximum, while the detail title keeps the
    // number, as in "Lv.2/" and the maximum. The line about the next level goes away once there is
    // none.
    for (const Case& c : {Case{hook, "Lv.2", true}, Case{seeds, "MAX", false}}) {
        SCOPED_TRACE(c.def->id);
        // Emptied for each case, so that every selection has to play exactly one click.
        g.sounds.clear();
        panel.Select(c.def);
        EXPECT_EQ(g.sounds, std::vector<std::string>{"click"});
        game::RelicSlot* slot = nullptr;
        // Slots are ordered by quality and id and not by the order of the grants, so the slot is
        // found by its definition.
        for (game::RelicSlot* s : panel.Slots())
            if (s->Def() == c.def) slot = s;
        ASSERT_NE(slot, nullptr);
        EXPECT_EQ(slot->levelText->Text(), c.levelText);
        EXPECT_EQ(slot->nameText->Text(), c.def->displayName);
        EXPECT_TRUE(slot->selected->ActiveSelf());
        const int level = Relics(g).Level(c.def);
        EXPECT_EQ(panel.detailName->Text(), c.def->displayName + "  <size=75%>Lv." + std::to_string(level) + "/" +
                                                std::to_string(c.def->maxLevel) + "</size>");
        EXPECT_EQ(panel.detailEffect->Text().find("下一级：") != std::string::npos, c.nextLine);
        // Searching backwards from position 0 can only match at the very start, so this checks
        // that the effect text begins with the current level's effect.
        EXPECT_EQ(panel.detailEffect->Text().rfind(c.def->EffectText(level), 0), 0u);
        EXPECT_EQ(panel.detailFlavor->Text(), c.def->flavor);
        EXPECT_EQ(panel.detailQuality->Text(), game::RelicInfo::QualityName(c.def->quality));
    }
    EXPECT_EQ(panel.progressText->Text(), "已收集 2/" + std::to_string(panel.Slots().size()));
    const std::string totals = panel.totalsText->Text();
    // The bonuses follow a fixed order of stats and not the order of the grants: food production
    // comes first although the hook was granted earlier. Four spaces part the entries, and stats
    // without a bonus are left out.
    EXPECT_EQ(totals, game::RelicInfo::Describe(game::RelicStat::FoodProduction,
                                                Relics(g).Bonus(game::RelicStat::FoodProduction)) +
                          "    " +
                          game::RelicInfo::Describe(game::RelicStat::HookRadius,
                                                    Relics(g).Bonus(game::RelicStat::HookRadius)));
}

TEST(RelicPanel, OpeningClearsTheHudBadge) {
    Panels3Game g;
    const RelicDefinition* hook = RelicOf(g, "relic_brass_hook");
    // Grant changes the level at once and returns what happened; showReveal then hands that result
    // to the popup. The two steps are separate, which is why GrantTo can raise levels without
    // showing a card.
    Relics(g).showReveal(Relics(g).Grant(hook));
    g.Step();
    // Moves past the only card, which ends the batch before the panel is opened.
    g.UI().relicReveal->Next();
    g.UI().ShowRelicPanel();
    g.Step();
    EXPECT_FALSE(g.UI().hud->RelicNew());
    EXPECT_TRUE(g.Hub().Save().relicPanelOpened);
}

// --- Reveal ------------------------------------------------------------------------------

TEST(RelicReveal, ThreeGrantsQueueAndTheExtraDrawComesOncePerBatch) {
    Panels3Game g;
    RelicRevealPopup& pop = *g.UI().relicReveal;
    std::vector<const RelicDefinition*> defs = {RelicOf(g, "relic_brass_hook"), RelicOf(g, "relic_seed_pouch"),
                                                RelicOf(g, "relic_sailor_knot")};
    // The first result opens the popup and becomes the current card; the other two wait, so the
    // queue holds 2 and not 3.
    for (const RelicDefinition* d : defs) Relics(g).showReveal(Relics(g).Grant(d));
    ASSERT_TRUE(pop.IsOpen());
    EXPECT_EQ(pop.Current().def, defs[0]);
    EXPECT_EQ(pop.Queue().size(), 2u);
    EXPECT_EQ(pop.nameText->Text(), defs[0]->displayName);
    EXPECT_EQ(pop.levelText->Text(), RelicRevealPopup::kNew);
    EXPECT_TRUE(pop.rerollButton->gameObject().ActiveSelf());
    EXPECT_FALSE(pop.ClosesOnBack());
    // The key goes through the UI manager, as a real press would, so the popup's refusal is tested
    // where it takes effect.
    g.UI().HandleBack();
    EXPECT_TRUE(pop.IsOpen()) << "the back key leaves the card alone";

    // The card flips in: edge-on first, full size after the flip; its
    // sparkles fly out and are gone by then.
    ASSERT_NE(pop.sparkles, nullptr);
    EXPECT_TRUE(pop.sparkles->IsPlaying());
    g.Step();
    // After a single frame the flip has barely begun, so the card is still almost without width.
    EXPECT_LT(pop.card->LocalScale().x, 0.2f);
    g.StepSeconds(1.0f);
    EXPECT_NEAR(pop.card->LocalScale().x, 1.0f, 1e-4f);
    EXPECT_NEAR(pop.card->LocalScale().y, 1.0f, 1e-4f);
    EXPECT_NEAR(pop.icon->transform().LocalScale().x, 1.0f, 1e-3f);
    EXPECT_NEAR(pop.okButton->transform().LocalScale().x, 1.0f, 1e-3f);
    // The sparkles outlast the flip: the card is at full size after one second, and the burst is
    // checked half a second later.
    g.StepSeconds(0.5f);
    EXPECT_FALSE(pop.sparkles->IsPlaying());

    // The card came with a burst of sparkles in its quality's colour.
    ASSERT_NE(pop.sparkles, nullptr);
    EXPECT_EQ(pop.sparkles->startColor, game::RelicInfo::QualityColor(defs[0]->quality));

    // The extra draw: one more relic of the same quality, queued behind the
    // cards already waiting (first in, first out); the next card shows.
    const int owned = Relics(g).OwnedCount();
    pop.rerollButton->Click();
    EXPECT_TRUE(pop.RerollUsed());
    // The draw may hit a relic that is already owned. That raises a level or pays gold and leaves
    // the count as it was, so the check allows an equal number.
    EXPECT_GE(Relics(g).OwnedCount(), owned);
    EXPECT_GT(Relics(g).Level(defs[0]), 0) << "the first card stays owned";
    EXPECT_EQ(pop.Current().def, defs[1]);
    // Two cards waited. The click moves one of them on screen and adds the extra one at the end,
    // so the size is 2 again: the third relic, then the extra.
    ASSERT_EQ(pop.Queue().size(), 2u);
    EXPECT_EQ(pop.Queue()[0].def, defs[2]);
    // Kept now, because the clicks below take the card out of the queue and the test still has to
    // recognise it when it shows.
    const RelicDefinition* extra = pop.Queue()[1].def;
    ASSERT_NE(extra, nullptr);
    EXPECT_EQ(extra->quality, defs[0]->quality);
    EXPECT_FALSE(pop.rerollButton->gameObject().ActiveSelf());
    EXPECT_TRUE(pop.sparkles->IsPlaying()) << "each card bursts anew";
    EXPECT_EQ(pop.sparkles->startColor, game::RelicInfo::QualityColor(defs[1]->quality));

    // The rest of the batch: no further offer.
    pop.okButton->Click();
    EXPECT_EQ(pop.Current().def, defs[2]);
    EXPECT_FALSE(pop.rerollButton->gameObject().ActiveSelf());
    pop.okButton->Click();
    EXPECT_EQ(pop.Current().def, extra);
    EXPECT_FALSE(pop.rerollButton->gameObject().ActiveSelf());
    pop.okButton->Click();
    EXPECT_FALSE(pop.IsOpen());
    // The used mark is cleared when the batch ends; otherwise the next batch would start without
    // its offer.
    EXPECT_FALSE(pop.RerollUsed());

    // A new batch offers it again, with the level change on the card.
    // (The extra draw may have been this relic too.)
    const int before = Relics(g).Level(defs[1]);
    Relics(g).showReveal(Relics(g).Grant(defs[1]));
    ASSERT_TRUE(pop.IsOpen());
    EXPECT_TRUE(pop.rerollButton->gameObject().ActiveSelf());
    EXPECT_EQ(pop.levelText->Text(), "升级！Lv." + std::to_string(before) + " → <color=#7CFC6A>Lv." +
                                         std::to_string(before + 1) + "</color>");
}

TEST(RelicReveal, GrantAtTheMaximumShowsTheGold) {
    Panels3Game g;
    const RelicDefinition* seeds = RelicOf(g, "relic_seed_pouch");
    GrantTo(g, seeds, game::RelicManager::MaxLevelOf(*seeds));
    const game::RelicManager::GrantResult r = Relics(g).Grant(seeds);
    // A grant beyond the maximum cannot raise the level, so it pays gold instead. The card checks
    // below need an amount above zero.
    ASSERT_GT(r.convertedGold, 0);
    RelicRevealPopup& pop = *g.UI().relicReveal;
    Relics(g).showReveal(r);
    EXPECT_EQ(pop.levelText->Text(),
              std::string(RelicRevealPopup::kConverted) + game::NumberFormat::Short(r.convertedGold));
    // The effect shown is the one for the level after the grant, which here is still the maximum.
    EXPECT_EQ(pop.effectText->Text(), seeds->EffectText(r.newLevel));
}

TEST(RelicReveal, EmptyGrantIsNotShown) {
    Panels3Game g;
    // A result without a relic must neither open the popup nor stay in the queue, where it would
    // come up as a blank card later.
    g.UI().relicReveal->Show({});
    EXPECT_FALSE(g.UI().relicReveal->IsOpen());
    EXPECT_TRUE(g.UI().relicReveal->Queue().empty());
}

TEST(RelicReveal, FirstBatchHintsAtTheRelicButtonUntilThePanelOpens) {
    Panels3Game g;
    game::TutorialController& tut = *g.Hub().Tutorial();
    // The relic hint, on screen or waiting behind other hints.
    auto hint = [&]() -> const game::TutorialController::Hint* {
        if (tut.CurrentHint() && tut.CurrentHint()->text == RelicRevealPopup::kPanelHint) return tut.CurrentHint();
        for (const auto& h : tut.Hints())
            if (h.text == RelicRevealPopup::kPanelHint) return &h;
        return nullptr;
    };
    RelicRevealPopup& pop = *g.UI().relicReveal;
    Relics(g).showReveal(Relics(g).Grant(RelicOf(g, "relic_brass_hook")));
    // The card is still open at this point; the hint is added only after the last card of the
    // batch is gone.
    EXPECT_EQ(hint(), nullptr);
    pop.Next();
    g.Step();
    const game::TutorialController::Hint* h = hint();
    ASSERT_NE(h, nullptr);
    // The target is a function that is asked for the element when needed, so it has to be set
    // before it can be called.
    ASSERT_TRUE(h->ui);
    EXPECT_EQ(h->ui(), g.UI().hud->RelicButton());
    EXPECT_FALSE(h->done());
    g.UI().ShowRelicPanel();
    // The hint has no event of its own: done is asked again after the panel opens and answers
    // differently than before.
    EXPECT_TRUE(h->done()) << "opening the panel follows the hint";
    g.UI().relicPanel->Close();
    // The flag is set back so that it cannot be the reason why the second batch stays quiet; what
    // remains is the limit of one hint per launch.
    g.Hub().Save().relicPanelOpened = false;
    // Counts the hint on screen along with the waiting ones, so a hint moving from the list to the
    // screen does not change the total.
    const size_t waiting = tut.Hints().size() + (tut.CurrentHint() ? 1 : 0);

    // Only the first batch of a launch hints.
    Relics(g).showReveal(Relics(g).Grant(RelicOf(g, "relic_sailor_knot")));
    pop.Next();
    EXPECT_EQ(tut.Hints().size() + (tut.CurrentHint() ? 1 : 0), waiting);
}

TEST(RelicReveal, FlipScaleCurve) {
    struct Case {
        float k;
        float x, y;
    };
    // The ends of the curve are exact: no size at 0 and full size at 1. The depth scale stays 1
    // throughout, so the flip only changes width and height.
    for (const Case& c : {Case{0.0f, 0.0f, 0.0f}, Case{1.0f, 1.0f, 1.0f}}) {
        const glm::vec3 s = RelicRevealPopup::FlipScale(c.k);
        EXPECT_NEAR(s.x, c.x, 1e-5f) << c.k;
        EXPECT_NEAR(s.y, c.y, 1e-5f) << c.k;
        EXPECT_EQ(s.z, 1.0f);
    }
    // Midway the card is narrower than tall (still turning).
    const glm::vec3 mid = RelicRevealPopup::FlipScale(0.5f);
    // Width lags behind height halfway through, which is what makes the card look as if it turns
    // and not merely grows.
    EXPECT_LT(mid.x, mid.y);
}

}  // namespace
