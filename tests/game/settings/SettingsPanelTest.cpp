// The settings panel: the two-press reset (and a reset whose delete
// fails), the sound switches in the save, the graphics rows and the keys
// they write, the rows offered per platform, the note, the tabs and the
// story replay.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "Audio/AudioManager.h"
#include "Core/GraphicsOptions.h"
#include "SettingsTestGame.h"
#include "Story/StoryManager.h"
#include "UI/HUD.h"
#include "UI/OptionRow.h"
#include "UI/SettingsIcons.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/ui/Image.h"
#include "engine/ui/Sprites.h"

namespace {

using game::GraphicsOptions;
using game::SettingsPanel;
using test::SettingsTestGame;
using Preset = GraphicsOptions::Preset;

// Opens the panel and lets its opening run.
void Open(SettingsTestGame& g) {
    g.UI().ShowSettings();
    g.Step();
}

// Rows are addressed by fixed index: 0 display mode, 1 resolution, 2 preset, 3 render scale, 4
// anti-aliasing, 5 shadows, 6 post effects, 7 ambient occlusion, 8 frame cap, 9 vsync. A new row
// in the middle would shift the numbers used throughout these tests.
std::string RowValue(SettingsPanel& p, int i) { return SettingsTestGame::TextOf(p.rows[i]->value); }

TEST(SettingsPanelReset, TheFirstPressArmsAndReopeningDisarms) {
    SettingsTestGame g;
    // Goes through the HUD button rather than the Open helper, so the player's own way into the
    // panel is covered too.
    g.Press(g.UI().Hud()->settingsButton);
    g.Step();
    SettingsPanel& p = g.Panel();
    ASSERT_TRUE(p.IsOpen());
    EXPECT_EQ(g.TextOf(p.resetText), SettingsPanel::kReset);

    g.sounds.clear();
    g.Press(p.resetButton);
    EXPECT_TRUE(p.ConfirmReset());
    EXPECT_EQ(g.TextOf(p.resetText), SettingsPanel::kResetConfirm);
    ASSERT_EQ(g.sounds.size(), 1u);
    EXPECT_EQ(g.sounds[0].role, "error");
    EXPECT_FLOAT_EQ(g.sounds[0].volume, 1.0f);
    // The count starts at 1 for the first load, so 1 here means that the first press reloaded
    // nothing.
    EXPECT_EQ(g.Scene().LoadCount(), 1);

    p.Close();
    // Gives the closing time to finish before the panel is opened again. The armed state must not
    // survive this round trip.
    g.StepSeconds(0.3f);
    Open(g);
    EXPECT_FALSE(p.ConfirmReset());
    EXPECT_EQ(g.TextOf(p.resetText), SettingsPanel::kReset);
    // Once more it takes two presses.
    g.Press(p.resetButton);
    EXPECT_FALSE(g.Scene().ReloadPending());
}

TEST(SettingsPanelReset, TheSecondPressDeletesTheSaveAndReloads) {
    SettingsTestGame g;
    // Writes a file first, as otherwise its absence after the reset would prove nothing.
    g.Hub().SaveNow();
    ASSERT_TRUE(g.SaveFileExists());
    Open(g);
    g.Press(g.Panel().resetButton);
    g.Press(g.Panel().resetButton);
    // The file is gone as soon as the second press returns, while the reload waits for the next
    // frame. That is why the load count is compared after the Step.
    EXPECT_FALSE(g.SaveFileExists());
    g.Step();
    EXPECT_EQ(g.Scene().LoadCount(), 2);
    EXPECT_EQ(g.Hub().Save().raftLevel, 1);
}

TEST(SettingsPanelReset, AFailedDeleteKeepsTheGameAndDisarms) {
    SettingsTestGame g;
    // A recognisable value in the live save: finding 77 afterwards shows that the running game was
    // neither reset nor reloaded.
    g.Hub().Save().itemsCaught = 77;
    // A folder in place of the save file cannot be deleted as a file.
    std::filesystem::create_directories(g.SavePath());
    // The folder needs something in it, because the standard remove call deletes an empty folder
    // as readily as a file.
    std::ofstream(std::filesystem::path(g.SavePath()) / "keep") << "x";
    Open(g);
    engine::LogCapture log;
    g.Press(g.Panel().resetButton);
    g.Press(g.Panel().resetButton);
    // Checked before the Step, which would carry out a pending reload and clear the sign of it.
    // The load count after the Step confirms the same from the other side.
    EXPECT_FALSE(g.Scene().ReloadPending());
    g.Step();
    EXPECT_EQ(g.Scene().LoadCount(), 1);
    EXPECT_TRUE(g.Hub().HasSave());
    EXPECT_EQ(g.Hub().Save().itemsCaught, 77);
    EXPECT_TRUE(g.SawToast(game::GameManager::kResetFailedToast));
    // The button reads as unarmed again, so a third press only arms it.
    EXPECT_FALSE(g.Panel().ConfirmReset());
    EXPECT_EQ(g.TextOf(g.Panel().resetText), SettingsPanel::kReset);
}

TEST(SettingsPanelSound, SwitchesGoIntoTheSaveAndTheAudio) {
    SettingsTestGame g;
    Open(g);
    SettingsPanel& p = g.Panel();
    game::AudioManager* audio = g.Hub().Audio();
    ASSERT_NE(audio, nullptr);
    const engine::Sprite* on = engine::Sprites::Get(game::SettingsIcons::kSoundOn);
    const engine::Sprite* off = engine::Sprites::Get(game::SettingsIcons::kSoundOff);
    // If a sprite were missing, or both were the same, the icon comparisons below could pass
    // without showing anything.
    ASSERT_TRUE(on && off && on != off);
    EXPECT_EQ(p.musicIcon->GetSprite(), on);

    g.sounds.clear();
    // One press has to reach three places: the flag in the save, the audio manager and the icon.
    // The sound effects flag and icon must stay as they were.
    g.Press(p.musicButton);
    EXPECT_FALSE(g.Hub().Save().musicOn);
    EXPECT_TRUE(g.Hub().Save().sfxOn);
    EXPECT_FALSE(audio->MusicOn());
    EXPECT_EQ(p.musicIcon->GetSprite(), off);
    EXPECT_EQ(p.sfxIcon->GetSprite(), on);
    // Compared before the effects are switched off, so the list holds just the click of the music
    // button.
    ASSERT_EQ(g.SoundRoles(), std::vector<std::string>{"click"});
    EXPECT_FLOAT_EQ(g.sounds[0].volume, 1.0f);

    g.Press(p.sfxButton);
    EXPECT_FALSE(g.Hub().Save().sfxOn);
    EXPECT_FALSE(audio->SfxOn());
    EXPECT_EQ(p.sfxIcon->GetSprite(), off);

    // The file follows with the next save.
    g.Hub().SaveNow();
    auto file = g.ReadSaveFile();
    ASSERT_TRUE(file.has_value());
    EXPECT_FALSE(file->musicOn);
    EXPECT_FALSE(file->sfxOn);

    g.Press(p.musicButton);
    EXPECT_TRUE(g.Hub().Save().musicOn);
    EXPECT_TRUE(audio->MusicOn());
    EXPECT_EQ(p.musicIcon->GetSprite(), on);
}

TEST(SettingsPanelStats, CountersRaftAndSurvivorsAboveTheControls) {
    // The arguments are items caught, sharks, pirate ships, tiles and survivors, in that order.
    // 1500 is shortened to 1.5K, while the small counts are printed in full.
    EXPECT_EQ(SettingsPanel::StatsText(1500, 3, 1, 25, 4),
              std::string("已捞取物资：1.5K\n击退鲨鱼：3    击沉海盗船：1\n木筏面积：25 格    幸存者：4\n\n") +
                  SettingsPanel::kControls);
    SettingsTestGame g;
    g.Hub().Save().itemsCaught = 2400;
    g.Hub().Save().sharksKilled = 12;
    g.Hub().Save().piratesKilled = 2;
    // The survivor count reaches the panel through a hook, so it is set before opening, together
    // with the counters in the save.
    game::UILinks::I().survivorCount = [] { return 6; };
    Open(g);
    const int tiles = g.Raft().TileCount();
    EXPECT_EQ(g.TextOf(g.Panel().statsText), SettingsPanel::StatsText(2400, 12, 2, tiles, 6));
}

TEST(SettingsPanelRules, WrapKeepsValuesInRange) {
    struct Case {
        int v, n, want;
    };
    // Negative values are the delicate ones: in C++ -4 % 3 is -1, but the wanted result is 2. A
    // count of 0 must give 0, where a bare remainder would divide by zero.
    for (Case c : std::vector<Case>{{0, 3, 0}, {2, 3, 2}, {3, 3, 0}, {-1, 3, 2}, {-4, 3, 2}, {7, 4, 3}, {5, 0, 0}, {-2, 1, 0}}) {
        SCOPED_TRACE(std::to_string(c.v) + " in " + std::to_string(c.n));
        EXPECT_EQ(SettingsPanel::Wrap(c.v, c.n), c.want);
    }
}

// --- Graphics ---------------------------------------------------------------------------------

class SettingsGraphicsTest : public ::testing::Test {
protected:
    // The game is built in the initialiser list because the body already uses it to open the
    // panel. Each test therefore starts on the graphics tab of a fresh game.
    SettingsGraphicsTest() : g(Desktop()) {
        Open(g);
        g.Press(g.Panel().graphicsTab);
    }
    // Static, since it runs while the fixture is still being constructed and must not touch its
    // members.
    static SettingsTestGame::Setup Desktop() {
        SettingsTestGame::Setup s;
        // The overrides fix the platform to a desktop that is not low-end, so the rows offered do
        // not depend on the machine running the tests.
        s.before = [] {
            GraphicsOptions::desktopOverride = 1;
            GraphicsOptions::lowEndOverride = 0;
        };
        return s;
    }
    SettingsPanel& P() { return g.Panel(); }
    SettingsTestGame g;
};

TEST_F(SettingsGraphicsTest, TheGraphicsTabShowsTenLabelledRows) {
    EXPECT_TRUE(P().Graphics());
    EXPECT_FALSE(P().generalRoot->ActiveSelf());
    EXPECT_TRUE(P().graphicsRoot->ActiveSelf());
    EXPECT_EQ(P().graphicsTabImage->GetSprite(), P().tabOn);
    EXPECT_EQ(P().generalTabImage->GetSprite(), P().tabOff);
    // Covers the display rows as well, which appear here because the fixture poses as a desktop.
    for (int i = 0; i < SettingsPanel::kRowCount; ++i) {
        EXPECT_TRUE(P().rows[i]->gameObject().ActiveSelf()) << i;
        EXPECT_EQ(g.TextOf(P().rows[i]->label), SettingsPanel::kRowLabels[i]);
    }
    // The tab survives closing and reopening.
    P().Close();
    g.StepSeconds(0.3f);
    Open(g);
    EXPECT_TRUE(P().graphicsRoot->ActiveSelf());
    EXPECT_FALSE(P().generalRoot->ActiveSelf());
}

TEST_F(SettingsGraphicsTest, ThePresetRowCyclesTheNamedPresetsAndWritesTheKeys) {
    struct Case {
        Preset from;
        int d;
        Preset want;
    };
    // Custom is not a stop in the cycle. It steps as if it lay between Balanced and Ultra, so +1
    // gives Ultra and -1 gives Balanced. Ultra and Smooth are joined, which closes the circle.
    const std::vector<Case> cases = {
        {Preset::Custom, +1, Preset::Ultra}, {Preset::Custom, -1, Preset::Balanced}, {Preset::Ultra, +1, Preset::Smooth},
        {Preset::Smooth, -1, Preset::Ultra}, {Preset::Balanced, +1, Preset::HD},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(static_cast<int>(c.from)) + " step " + std::to_string(c.d));
        if (c.from == Preset::Custom) {
            GraphicsOptions::ApplyPreset(Preset::HD);
            // Custom cannot be applied like a named preset here. It arises when one value departs
            // from HD and detection finds no match, which the assertion below confirms.
            GraphicsOptions::msaa = 0;
            GraphicsOptions::DetectPreset();
            ASSERT_EQ(GraphicsOptions::preset, Preset::Custom);
        } else {
            GraphicsOptions::ApplyPreset(c.from);
        }
        // With the stored settings emptied, a key found after the step was written by that step. A
        // missing number reads as -1, which no expected value equals.
        engine::Prefs::DeleteAll();
        P().rows[2]->Step(c.d);
        EXPECT_EQ(GraphicsOptions::preset, c.want);
        EXPECT_EQ(RowValue(P(), 2), GraphicsOptions::PresetName(static_cast<int>(c.want)));
        // Every quality key is written with the preset's values.
        EXPECT_EQ(engine::Prefs::GetInt(GraphicsOptions::kPresetKey, -1), static_cast<int>(c.want));
        EXPECT_EQ(engine::Prefs::GetInt(GraphicsOptions::kMsaaKey, -1), GraphicsOptions::msaa);
        EXPECT_EQ(engine::Prefs::GetInt(GraphicsOptions::kScaleKey, -1), GraphicsOptions::renderScale);
        EXPECT_TRUE(engine::Prefs::HasKey(GraphicsOptions::kVsyncKey));
    }
}

TEST_F(SettingsGraphicsTest, AQualityRowRedetectsThePresetAndStopsAtItsEnds) {
    GraphicsOptions::ApplyPreset(Preset::HD);
    // ApplyPreset changed the options without going through the panel, so the rows are brought up
    // to date before they are stepped.
    P().RefreshRows();
    const int msaa = GraphicsOptions::msaa;
    P().rows[4]->Step(-1);
    // msaa moves by one place per step. That single change is enough to turn the preset into
    // Custom, and both keys are written at once.
    EXPECT_EQ(GraphicsOptions::msaa, msaa - 1);
    EXPECT_EQ(GraphicsOptions::preset, Preset::Custom);
    EXPECT_EQ(RowValue(P(), 2), "自定义");
    EXPECT_EQ(engine::Prefs::GetInt(GraphicsOptions::kMsaaKey, -1), msaa - 1);
    EXPECT_EQ(engine::Prefs::GetInt(GraphicsOptions::kPresetKey, -1), static_cast<int>(Preset::Custom));
    // Stepping back matches HD again.
    P().rows[4]->Step(+1);
    EXPECT_EQ(GraphicsOptions::preset, Preset::HD);

    // The ends hold: anti-aliasing off, the largest render scale, no cap.
    for (int i = 0; i < 6; ++i) P().rows[4]->Step(-1);
    // Six steps down from HD must stop at 0. This row holds at its ends, unlike the display rows,
    // which wrap around.
    EXPECT_EQ(GraphicsOptions::msaa, 0);
    EXPECT_EQ(RowValue(P(), 4), "关闭");
    for (int i = 0; i < 9; ++i) P().rows[3]->Step(+1);
    // renderScale is an index into RenderScales, not a percentage, so the largest scale is the
    // last position in the table.
    EXPECT_EQ(GraphicsOptions::renderScale, static_cast<int>(std::size(GraphicsOptions::RenderScales)) - 1);
    EXPECT_EQ(RowValue(P(), 3), "125%（超采样）");
    for (int i = 0; i < 6; ++i) P().rows[8]->Step(+1);
    EXPECT_EQ(RowValue(P(), 8), "不限制");
    // One step back from "no limit" has to show 120 at once. If the extra presses had been counted
    // beyond the end, the text would not change yet.
    P().rows[8]->Step(-1);
    EXPECT_EQ(RowValue(P(), 8), "120 帧");
    for (int i = 0; i < 6; ++i) P().rows[5]->Step(-1);
    EXPECT_EQ(GraphicsOptions::shadows, GraphicsOptions::Shadows::Off);
}

TEST_F(SettingsGraphicsTest, SwitchRowsToggleWithEitherArrow) {
    struct Case {
        int row;
        bool* value;
        const char* key;
    };
    // Each case points at the static option itself, so the loop can read the value before and
    // after a press without knowing which switch it is.
    for (Case c : std::vector<Case>{{6, &GraphicsOptions::postFx, GraphicsOptions::kPostKey},
                                    {7, &GraphicsOptions::ssao, GraphicsOptions::kSsaoKey},
                                    {9, &GraphicsOptions::vsync, GraphicsOptions::kVsyncKey}}) {
        SCOPED_TRACE(c.row);
        // The starting value is read, not assumed, because it depends on the settings the game
        // began with.
        const bool before = *c.value;
        P().rows[c.row]->Step(-1);
        EXPECT_EQ(*c.value, !before);
        EXPECT_EQ(RowValue(P(), c.row), before ? "关闭" : "开启");
        EXPECT_EQ(engine::Prefs::GetInt(c.key, -1), before ? 0 : 1);
        // The opposite arrow undoes the first press. This shows that direction does not matter and
        // puts the option back.
        P().rows[c.row]->Step(+1);
        EXPECT_EQ(*c.value, before);
    }
}

TEST_F(SettingsGraphicsTest, DisplayRowsWrapAroundAndAreNotSaved) {
    // Mode 2 is the last one: +1 leads to 0 and -1 from there leads back to 2.
    GraphicsOptions::mode = 2;
    engine::Prefs::DeleteAll();
    P().rows[0]->Step(+1);
    EXPECT_EQ(GraphicsOptions::mode, 0);
    EXPECT_EQ(RowValue(P(), 0), GraphicsOptions::ModeName(0));
    P().rows[0]->Step(-1);
    EXPECT_EQ(GraphicsOptions::mode, 2);
    // The list of resolutions can differ between machines, so the last index is computed. Stepping
    // down from 0 must land on it.
    const int n = static_cast<int>(GraphicsOptions::Resolutions().size());
    GraphicsOptions::resolution = 0;
    P().rows[1]->Step(-1);
    EXPECT_EQ(GraphicsOptions::resolution, n - 1);
    // The stored settings were emptied at the start, so a missing preset key shows that the
    // display steps did not write the quality settings.
    EXPECT_FALSE(engine::Prefs::HasKey(GraphicsOptions::kPresetKey));
}

TEST_F(SettingsGraphicsTest, TheNoteFollowsVsyncAndTheFrameCap) {
    struct Case {
        bool vsync;
        int fps;  // index into FpsCaps
        const char* want;
    };
    // The vsync note needs both vsync and a cap index other than 0. Index 0 with vsync on, or
    // index 1 with vsync off, gives the plain note.
    for (Case c : std::vector<Case>{{true, 0, SettingsPanel::kNotePlain},
                                    {true, 1, SettingsPanel::kNoteVsync},
                                    {true, 3, SettingsPanel::kNoteVsync},
                                    {false, 1, SettingsPanel::kNotePlain}}) {
        SCOPED_TRACE(std::to_string(c.vsync) + " cap " + std::to_string(GraphicsOptions::FpsCaps[c.fps]));
        GraphicsOptions::vsync = c.vsync;
        GraphicsOptions::fps = c.fps;
        // The options are set directly, so the note changes only when the rows are refreshed.
        P().RefreshRows();
        EXPECT_EQ(g.TextOf(P().graphicsNote), c.want);
    }
}

TEST(SettingsPanelPlatform, PhonesGetNoDisplayRows) {
    SettingsTestGame::Setup s;
    s.before = [] { GraphicsOptions::desktopOverride = 0; };
    SettingsTestGame g(s);
    Open(g);
    g.Press(g.Panel().graphicsTab);
    // The two display rows are hidden, not removed, so rows 2 and up keep the same indices as on a
    // desktop.
    EXPECT_FALSE(g.Panel().rows[0]->gameObject().ActiveSelf());
    EXPECT_FALSE(g.Panel().rows[1]->gameObject().ActiveSelf());
    for (int i = 2; i < SettingsPanel::kRowCount; ++i) EXPECT_TRUE(g.Panel().rows[i]->gameObject().ActiveSelf()) << i;
}

TEST(SettingsPanelTabs, TabsSwitchContentWithAClick) {
    SettingsTestGame g;
    Open(g);
    SettingsPanel& p = g.Panel();
    EXPECT_TRUE(p.generalRoot->ActiveSelf());
    EXPECT_FALSE(p.graphicsRoot->ActiveSelf());
    // Cleared after opening, so the two expected clicks come from the two tab presses alone.
    g.sounds.clear();
    g.Press(p.graphicsTab);
    EXPECT_TRUE(p.graphicsRoot->ActiveSelf());
    g.Press(p.generalTab);
    EXPECT_TRUE(p.generalRoot->ActiveSelf());
    EXPECT_FALSE(p.graphicsRoot->ActiveSelf());
    ASSERT_EQ(g.SoundRoles(), (std::vector<std::string>{"click", "click"}));
    EXPECT_FLOAT_EQ(g.sounds[0].volume, 0.7f);
}

// --- Story --------------------------------------------------------------------------------------

TEST(SettingsPanelStory, TheStoryButtonReplaysTheFirstChapterOfLevelOne) {
    SettingsTestGame g;
    game::StoryManager* story = g.Hub().Story();
    ASSERT_NE(story, nullptr);
    if (story->library.chapters.empty()) story->library = game::StoryLibrary::Load();
    // Two chapters of level 1 after one of level 2: the first of level 1 plays.
    const game::StoryChapter* withCutscene = nullptr;
    // There is no break, so the last chapter with a non-empty cutscene is kept. Its shots give the
    // inserted chapters something to play.
    for (const auto& c : story->Library().chapters)
        if (c.cutscene && !c.cutscene->shots.empty()) withCutscene = &c;
    if (!withCutscene) GTEST_SKIP() << "the story library has no cutscene";
    // Copies are made before the insert further down, which can move the vector's elements and
    // leave withCutscene dangling.
    game::StoryChapter later = *withCutscene, opening = *withCutscene, second = *withCutscene;
    later.id = "later";
    later.triggerLevel = 2;
    opening.id = "opening";
    opening.triggerLevel = 1;
    second.id = "second";
    second.triggerLevel = 1;
    // Chapters that already belong to level 1 are moved to level 3, which leaves the two inserted
    // ones as the candidates.
    for (auto& c : story->library.chapters)
        if (c.triggerLevel == 1) c.triggerLevel = 3;
    // The order matters: "later" comes first but has level 2, and "second" has the right level but
    // comes after "opening". Ignoring the level or taking the last match would play the wrong one.
    story->library.chapters.insert(story->library.chapters.begin(), {later, opening, second});
    // Gives a story that might start by itself time to do so. The assertion then makes sure that
    // playback seen later was caused by the button.
    g.StepSeconds(0.5f);
    ASSERT_FALSE(story->Playing());

    Open(g);
    g.Press(g.Panel().storyButton);
    // The panel closes during the press itself, and playback is checked one frame later.
    EXPECT_FALSE(g.Panel().IsOpen());
    g.Step();
    EXPECT_TRUE(story->Playing());
    EXPECT_EQ(story->PlayingId(), "opening");
}

TEST(SettingsPanelStory, WithoutAnOpeningChapterTheButtonOnlyCloses) {
    SettingsTestGame g;
    game::StoryManager* story = g.Hub().Story();
    ASSERT_NE(story, nullptr);
    g.StepSeconds(0.5f);
    // With each chapter at level 2, the button finds no opening chapter to replay. It must still
    // close the panel and start nothing.
    for (auto& c : story->library.chapters) c.triggerLevel = 2;
    Open(g);
    g.Press(g.Panel().storyButton);
    EXPECT_FALSE(g.Panel().IsOpen());
    g.Step();
    EXPECT_FALSE(story->Playing());
}

}  // namespace
