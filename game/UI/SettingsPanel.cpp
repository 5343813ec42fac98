/*
 * Runs the settings popup: sound switches, statistics, story replay and a two-press reset on one
 * tab, graphics options on the other. The sound state lives in the save data and the graphics
 * state in the static GraphicsOptions; the actions change that state first and then rewrite the
 * widgets from it, so the widgets hold no settings of their own. CreateDefault builds the widgets
 * and then calls Setup, which wires the buttons and binds the rows once. OnOpened reloads the
 * options and refreshes what is shown.
 */
#include "UI/SettingsPanel.h"

#include <algorithm>
#include <iterator>

#include "Audio/AudioManager.h"
#include "Core/GameManager.h"
#include "Core/GraphicsOptions.h"
#include "Core/IHubRaft.h"
#include "Core/NumberFormat.h"
#include "Core/SaveData.h"
#include "Story/StoryManager.h"
#include "UI/OptionRow.h"
#include "UI/SettingsIcons.h"
#include "UI/UIKit.h"
#include "UI/UILinks.h"
#include "UI/UISound.h"
#include "engine/core/Format.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/LayoutElement.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Sprites.h"
#include "engine/ui/TextLabel.h"
#include "engine/ui/UIBuild.h"
#include "engine/ui/VerticalLayoutGroup.h"

namespace game {

using GO = GraphicsOptions;

namespace {

// The array length is deduced from the type, so the upper clamp bound follows the table: five
// entries give 4.
template <class T, size_t N>
constexpr int LastIndex(const T (&)[N]) {
    return static_cast<int>(N) - 1;
}

const char* OnOff(bool on) { return on ? SettingsPanel::kOn : SettingsPanel::kOff; }

}  // namespace

// --- Rules --------------------------------------------------------------------------------

int SettingsPanel::Wrap(int v, int n) {
    // An empty list gives index 0 and avoids a division by zero.
    if (n <= 0) return 0;
    // The remainder takes the sign of v in C++, so n is added before the second remainder. With n
    // = 4, -1 becomes -1, then 3, and stays 3; 4 becomes 0.
    return ((v % n) + n) % n;
}

std::string SettingsPanel::StatsText(double itemsCaught, int sharks, int pirates, int tiles, int survivors) {
    // Only the first line break is added here; the later pieces are joined exactly as their
    // constants give them.
    return std::string(kStatsCaught) + NumberFormat::Short(itemsCaught) + "\n" + engine::Format(kStatsFights, sharks, pirates) +
           engine::Format(kStatsRaft, tiles, survivors) + kControls;
}

std::string SettingsPanel::NoteText() {
    // The vsync note depends on the cap too: with vsync on, a cap of 30 still gets the plain note,
    // while 60 gets the vsync one.
    return GO::vsync && GO::FpsCapValue() != 30 ? kNoteVsync : kNotePlain;
}

// --- Set-up ---------------------------------------------------------------------------------

void SettingsPanel::Awake() {
    UIPopup::Awake();
    Setup();
}

void SettingsPanel::Setup() {
    // Both Awake and CreateDefault come through here. A panel with no close button, reset button
    // or first row counts as not built yet and leaves setup_ false, so a later call can still do
    // the work. Once wired, further calls return: a second listener would flip a switch twice per
    // click and so cancel it.
    if (setup_ || (!closeButton && !resetButton && !rows[0])) return;
    setup_ = true;
    engine::Weak<SettingsPanel> self(this);
    // This helper takes self by reference because it is used only within Setup; the listener it
    // adds outlives the call and therefore holds its own weak copy.
    auto wire = [&self](engine::Button* b, void (SettingsPanel::*action)()) {
        if (!b) return;
        b->OnClick().AddListener([self, action] {
            if (SettingsPanel* p = self.Get()) (p->*action)();
        });
    };
    if (closeButton)
        closeButton->OnClick().AddListener([self] {
            if (SettingsPanel* p = self.Get()) p->Close();
        });
    wire(storyButton, &SettingsPanel::ReplayStory);
    wire(musicButton, &SettingsPanel::ToggleMusic);
    wire(sfxButton, &SettingsPanel::ToggleSfx);
    wire(resetButton, &SettingsPanel::PressReset);
    if (generalTab)
        generalTab->OnClick().AddListener([self] {
            if (SettingsPanel* p = self.Get()) p->SelectTab(false);
        });
    if (graphicsTab)
        graphicsTab->OnClick().AddListener([self] {
            if (SettingsPanel* p = self.Get()) p->SelectTab(true);
        });
    BindRows();
}

// Common ending for the rows that change a single quality value. The rows are refreshed last, so
// they read the options after the preset has been detected and the quality applied.
void SettingsPanel::Reapply() {
    GO::DetectPreset();
    GO::ApplyQuality();
    GO::Save();
    RefreshRows();
}

void SettingsPanel::BindRows() {
    engine::Weak<SettingsPanel> self(this);
    // Runs a row's change on the live panel only.
    auto on = [self](auto change) {
        // The returned function owns copies of the weak reference and the change, since the row
        // keeps it after BindRows has returned.
        return [self, change](int d) {
            if (SettingsPanel* p = self.Get()) change(*p, d);
        };
    };
    // The index ties a row to its label as well as to its functions, so reordering the bindings
    // below means reordering kRowLabels too. Rows that are absent are skipped.
    auto bind = [this](int i, std::function<std::string()> read, std::function<void(int)> step) {
        if (rows[i]) rows[i]->Bind(kRowLabels[i], std::move(read), std::move(step));
    };
    bind(0, [] { return GO::ModeName(GO::mode); }, on([](SettingsPanel& p, int d) {
             // Window mode is a cycle: stepping left from index 0 goes to the last mode. It is
             // applied through ApplyDisplay, apart from the quality path in Reapply.
             GO::mode = Wrap(GO::mode + d, static_cast<int>(std::size(GO::Modes)));
             GO::ApplyDisplay();
             p.RefreshRows();
         }));
    bind(1, [] { return GO::ResolutionName(GO::resolution); }, on([](SettingsPanel& p, int d) {
             // The resolution list is asked for its size at the time of the step; if it is empty,
             // Wrap yields 0.
             GO::resolution = Wrap(GO::resolution + d, static_cast<int>(GO::Resolutions().size()));
             GO::ApplyDisplay();
             p.RefreshRows();
         }));
    bind(2, [] { return GO::PresetName(static_cast<int>(GO::preset)); }, on([](SettingsPanel& p, int d) {
             // Custom steps as if it were HD: right gives Ultra, left Balanced.
             int cur = static_cast<int>(GO::preset);
             if (GO::preset == GO::Preset::Custom) cur = static_cast<int>(GO::Preset::HD);
             // Presets cycle through the values 0 to 3, so a right step from 3 gives 0.
             // DetectPreset is not needed here, as the preset is chosen directly instead of being
             // derived from single values.
             GO::ApplyPreset(static_cast<GO::Preset>(Wrap(cur + d, 4)));
             GO::ApplyQuality();
             GO::Save();
             p.RefreshRows();
         }));
    bind(3,
         [] {
             // A scale of 1.5 reads as 150% with the supersampling suffix, while 1 or less shows
             // the bare percentage.
             float s = GO::RenderScaleValue();
             return engine::Format(s > 1 ? "{0:0}%（超采样）" : "{0:0}%", 100.0 * s);
         },
         on([](SettingsPanel& p, int d) {
             // Ordered scales stop at their ends instead of wrapping, so a left press at the
             // lowest entry does not jump to the highest.
             GO::renderScale = std::clamp(GO::renderScale + d, 0, LastIndex(GO::RenderScales));
             p.Reapply();
         }));
    bind(4,
         [] { return GO::msaa == 0 ? std::string(kOff) : engine::Format("MSAA {0}×", GO::MsaaValue()); },
         on([](SettingsPanel& p, int d) {
             GO::msaa = std::clamp(GO::msaa + d, 0, LastIndex(GO::MsaaLevels));
             p.Reapply();
         }));
    bind(5, [] { return GO::ShadowName(static_cast<int>(GO::shadows)); }, on([](SettingsPanel& p, int d) {
             // The enum is stepped as an integer and held within 0 to 3 before the cast back.
             GO::shadows = static_cast<GO::Shadows>(std::clamp(static_cast<int>(GO::shadows) + d, 0, 3));
             p.Reapply();
         }));
    // On/off rows ignore the direction: either arrow flips the value.
    bind(6, [] { return std::string(OnOff(GO::postFx)); }, on([](SettingsPanel& p, int) {
             GO::postFx = !GO::postFx;
             p.Reapply();
         }));
    bind(7, [] { return std::string(OnOff(GO::ssao)); }, on([](SettingsPanel& p, int) {
             GO::ssao = !GO::ssao;
             p.Reapply();
         }));
    bind(8,
         [] {
             // A negative cap stands for no limit and is shown as words instead of a number.
             int c = GO::FpsCapValue();
             return c < 0 ? std::string("不限制") : engine::Format("{0} 帧", c);
         },
         on([](SettingsPanel& p, int d) {
             GO::fps = std::clamp(GO::fps + d, 0, LastIndex(GO::FpsCaps));
             p.Reapply();
         }));
    bind(9, [] { return std::string(OnOff(GO::vsync)); }, on([](SettingsPanel& p, int) {
             GO::vsync = !GO::vsync;
             p.Reapply();
         }));
    // Window mode and resolution mean something on desktop players only.
    const bool desktop = GO::DesktopDisplay();
    for (int i : {0, 1})
        if (rows[i]) rows[i]->gameObject().SetActive(desktop);
}

// --- Contents ---------------------------------------------------------------------------------

void SettingsPanel::OnOpened() {
    // An armed reset does not survive reopening, so the first press after opening only asks again.
    confirmReset_ = false;
    GO::Load();
    Refresh();
    // The chosen tab is kept in graphics_, so the panel reopens on the one last used; the option
    // rows are refreshed from here only if that is the graphics tab.
    ShowTab();
}

void SettingsPanel::Refresh() {
    GameManager* gm = GM();
    // With no manager, both sound switches show as on and the statistics text is left as it was.
    const SaveData* save = gm ? &gm->Save() : nullptr;
    const bool music = save ? save->musicOn : true;
    const bool sfx = save ? save->sfxOn : true;
    if (musicIcon) musicIcon->SetSprite(music ? soundOn : soundOff);
    if (sfxIcon) sfxIcon->SetSprite(sfx ? soundOn : soundOff);
    if (resetText) resetText->SetText(confirmReset_ ? kResetConfirm : kReset);
    if (statsText && save) {
        // A hub without a raft counts as 0 tiles.
        int tiles = gm->RaftLink() ? gm->RaftLink()->TileCount() : 0;
        int survivors = UILinks::Get<int>(UILinks::I().survivorCount, 0);
        statsText->SetText(StatsText(save->itemsCaught, save->sharksKilled, save->piratesKilled, tiles, survivors));
    }
}

void SettingsPanel::ShowTab() {
    if (generalRoot) generalRoot->SetActive(!graphics_);
    if (graphicsRoot) graphicsRoot->SetActive(graphics_);
    if (generalTabImage) {
        generalTabImage->SetSprite(graphics_ ? tabOff : tabOn);
        generalTabImage->SetColor(graphics_ ? tabOffColor : tabOnColor);
    }
    if (graphicsTabImage) {
        graphicsTabImage->SetSprite(graphics_ ? tabOn : tabOff);
        graphicsTabImage->SetColor(graphics_ ? tabOnColor : tabOffColor);
    }
    // Hidden rows may go stale; they are read again whenever their tab is shown.
    if (graphics_) RefreshRows();
}

void SettingsPanel::RefreshRows() {
    // The whole set is read again after a change because one row can affect others: choosing a
    // preset, for instance, can change several values at once.
    for (OptionRow* r : rows)
        if (r) r->Refresh();
    if (graphicsNote) graphicsNote->SetText(NoteText());
}

// --- Actions ------------------------------------------------------------------------------------

void SettingsPanel::ToggleMusic() {
    GameManager* gm = GM();
    if (!gm) return;
    SaveData& save = gm->Save();
    // The flag in the save is flipped even when there is no audio manager, and Refresh then picks
    // the icon from that flag.
    save.musicOn = !save.musicOn;
    if (AudioManager* audio = gm->Audio()) audio->SetMusicOn(save.musicOn);
    UISound::Play("click", 1.0f, 0.05f);
    Refresh();
}

void SettingsPanel::ToggleSfx() {
    GameManager* gm = GM();
    if (!gm) return;
    SaveData& save = gm->Save();
    save.sfxOn = !save.sfxOn;
    // The new state reaches the audio manager before the click is played, so the click is
    // requested under the new setting.
    if (AudioManager* audio = gm->Audio()) audio->SetSfxOn(save.sfxOn);
    UISound::Play("click", 1.0f, 0.05f);
    Refresh();
}

void SettingsPanel::SelectTab(bool graphics) {
    // Set before ShowTab, which reads it to choose the visible root, the tab faces and their
    // colours.
    graphics_ = graphics;
    UISound::Play("click", 0.7f, 0.05f);
    ShowTab();
}

void SettingsPanel::ReplayStory() {
    // The popup closes before the chapter is played, and it closes even if there turns out to be
    // no story to play.
    Close();
    GameManager* gm = GM();
    StoryManager* story = gm ? gm->Story() : nullptr;
    if (!story) return;
    for (const StoryChapter& chapter : story->Library().chapters)
        if (chapter.triggerLevel == 1) {
            story->Play(chapter, {});
            return;
        }
}

void SettingsPanel::PressReset() {
    // The first press only arms the button and changes its caption; the second one resets.
    // Switching tabs or toggling sound leaves it armed, since only this method and OnOpened change
    // the flag.
    if (!confirmReset_) {
        confirmReset_ = true;
        UISound::Play("error", 1.0f, 0.05f);
        Refresh();
        return;
    }
    GameManager* gm = GM();
    // On success the scene reloads and this panel goes with it. A failed
    // delete keeps the game (the hub has told the player why); the button
    // disarms so a stray third press cannot surprise anyone.
    if (gm && gm->ResetProgress()) return;
    confirmReset_ = false;
    Refresh();
}

// --- Default look ------------------------------------------------------------------------------

namespace {

// A full-width switch row: caption at the left, the icon button at the right.
engine::Button* SoundRow(engine::GameObject& parent, const std::string& name, const std::string& caption,
                         engine::Image** icon) {
    // The icon is handed back through the out-parameter so that Refresh can swap its sprite later;
    // the sprite set here is just a starting value.
    engine::Image* row = UIKit::Panel(parent, name, {0.93f, 0.89f, 0.8f, 1}, 22);
    UIKit::Prefer(row->gameObject(), 0, 96);
    engine::TextLabel* l = UIKit::Label(row->gameObject(), "Caption", caption, 34, UIKit::InkColor(),
                                        engine::TextAnchor::MiddleLeft, true);
    // The right inset of 200 keeps the caption clear of the switch, which is 140 wide and sits 22
    // from the edge, taking up 162.
    l->Rect()->Stretch(32, 0, 200, 0);
    engine::Image* face = engine::UIBuild::CreatePanel(row->gameObject(), "Switch", UIKit::Blue(), 1000);
    face->Rect()->Place({1, 0.5f}, {-22, 0}, {140, 72});
    face->SetGradient({0.2f, 0.48f, 0.85f, 1});
    auto* b = face->gameObject().AddComponent<engine::Button>();
    *icon = UIKit::Icon(face->gameObject(), "Icon", SettingsIcons::kSoundOn, 52);
    return b;
}

// One option row "label   ‹ value ›".
OptionRow* MakeRow(engine::GameObject& parent, int i) {
    // Odd rows get a fainter background, which gives the list alternating stripes.
    engine::Image* back = UIKit::Panel(parent, "Row" + std::to_string(i), {0.93f, 0.89f, 0.8f, i % 2 ? 0.55f : 1.0f}, 16);
    UIKit::Prefer(back->gameObject(), 0, 48);
    engine::GameObject& go = back->gameObject();
    auto* row = go.AddComponent<OptionRow>();
    // Label and value start empty; BindRows supplies the caption and the function that reads the
    // value.
    row->label = UIKit::Label(go, "Label", "", 28, UIKit::InkColor(), engine::TextAnchor::MiddleLeft, true);
    row->label->Rect()->Stretch(28, 0, 520, 0);
    auto arrow = [&go](const std::string& name, const std::string& text, float x) {
        engine::Button* b = engine::UIBuild::CreateButton(go, name, text, UIKit::Orange(), {});
        b->gameObject().GetComponent<engine::RectTransform>()->Place({1, 0.5f}, {x, 0}, {64, 42});
        return b;
    };
    // Counted from the row's right edge, the right arrow covers 16 to 80, the value 90 to 420 and
    // the left arrow 430 to 494, so the label's inset of 520 clears them. Widening one of these
    // means moving its neighbours.
    row->left = arrow("Left", "‹", -430);
    row->right = arrow("Right", "›", -16);
    row->value = UIKit::Label(go, "Value", "", 28, UIKit::InkColor(), engine::TextAnchor::MiddleCenter, false);
    row->value->Rect()->Place({1, 0.5f}, {-90, 0}, {330, 46});
    // The value box has a fixed width, so a long name is shortened with an ellipsis instead of
    // running into the arrows.
    row->value->SetOverflow(engine::TextLabel::Overflow::Ellipsis);
    return row;
}

}  // namespace

SettingsPanel* SettingsPanel::CreateDefault(engine::GameObject& canvas) {
    // Must come first: the sprites are looked up by name further down, and these names are
    // registered here.
    SettingsIcons::Ensure();
    UIKit::Shell s = UIKit::PopupShell(canvas, "SettingsPanel", {1180, 840});
    // The component is added before its buttons and rows exist. Setup does nothing on a panel in
    // that state, which is why it is called explicitly at the end.
    auto* p = s.root->AddComponent<SettingsPanel>();
    p->group = s.group;
    p->window = s.window;
    s.title->SetText("设置");
    engine::GameObject& win = s.window->gameObject();
    p->soundOn = engine::Sprites::Get(SettingsIcons::kSoundOn);
    p->soundOff = engine::Sprites::Get(SettingsIcons::kSoundOff);

    engine::Image* x = engine::UIBuild::CreatePanel(win, "Close", UIKit::Grey(), 1000);
    x->Rect()->Place({1, 1}, {-22, -22}, {68, 68});
    p->closeButton = x->gameObject().AddComponent<engine::Button>();
    UIKit::Icon(x->gameObject(), "Icon", "close", 36);

    // Tabs under the title.
    auto tab = [&](const std::string& name, const std::string& caption, float xPos, engine::Image** image) {
        // The button is white and its gradient is cleared below, so the tab sprite is not tinted
        // by the button's own look; ShowTab later sets the sprite and colour.
        engine::Button* b = UIKit::TextButton(win, name, caption, {1, 1, 1, 1});
        b->gameObject().GetComponent<engine::RectTransform>()->Place({0.5f, 1}, {xPos, -104}, {300, 72});
        *image = b->gameObject().GetComponent<engine::Image>();
        (*image)->SetType(engine::Image::Type::Sliced);
        (*image)->ClearGradient();
        return b;
    };
    // At a width of 300 and centres 320 apart, the two tabs leave a gap of 20 between them.
    p->generalTab = tab("Tab0", "通用", -160, &p->generalTabImage);
    p->graphicsTab = tab("Tab1", "画面", 160, &p->graphicsTabImage);
    p->tabOn = engine::Sprites::Get(SettingsIcons::kTabOn);
    p->tabOff = engine::Sprites::Get(SettingsIcons::kTabOff);

    // The general tab: two sound switches, the statistics, two buttons.
    engine::RectTransform& general = UIKit::Element(win, "General", {0.5f, 1}, {0, -196}, {1060, 620});
    p->generalRoot = &general.gameObject();
    auto* list = general.gameObject().AddComponent<engine::VerticalLayoutGroup>();
    list->spacing = 14;
    list->childForceExpandWidth = true;
    p->musicButton = SoundRow(general.gameObject(), "Music", "背景音乐", &p->musicIcon);
    p->sfxButton = SoundRow(general.gameObject(), "Sfx", "音效", &p->sfxIcon);
    engine::RectTransform& stats = engine::UIBuild::CreateElement(general.gameObject(), "Stats");
    UIKit::Prefer(stats.gameObject(), 0, 250);
    p->statsText = UIKit::Label(stats.gameObject(), "Text", "", 30, UIKit::InkColor(), engine::TextAnchor::MiddleLeft);
    p->statsText->SetWrap(true);
    p->statsText->SetLineSpacing(1.15f);
    p->statsText->Rect()->Stretch(24, 0, 24, 0);
    engine::RectTransform& buttons = engine::UIBuild::CreateElement(general.gameObject(), "Buttons");
    UIKit::Prefer(buttons.gameObject(), 0, 100);
    p->storyButton = UIKit::TextButton(buttons.gameObject(), "Story", "重温序章", UIKit::Blue());
    p->storyButton->gameObject().GetComponent<engine::RectTransform>()->Place({0, 0.5f}, {0, 0}, {500, 96});
    p->resetButton = UIKit::TextButton(buttons.gameObject(), "Reset", kReset, UIKit::Red());
    p->resetButton->gameObject().GetComponent<engine::RectTransform>()->Place({1, 0.5f}, {0, 0}, {500, 96});
    // The caption is found by the child name "Label". If that child is missing, resetText is not
    // set and Refresh skips it, so the armed state would not show.
    if (auto* l = p->resetButton->transform().Find("Label")) p->resetText = l->gameObject().GetComponent<engine::TextLabel>();

    // The graphics tab: the ten rows and the note.
    engine::RectTransform& graphics = UIKit::Element(win, "Graphics", {0.5f, 1}, {0, -196}, {1060, 620});
    p->graphicsRoot = &graphics.gameObject();
    auto* column = graphics.gameObject().AddComponent<engine::VerticalLayoutGroup>();
    column->spacing = 6;
    column->childForceExpandWidth = true;
    // Ten rows of 48, the note of 72 and ten gaps of 6 come to 612, just within the 620 of the
    // root; another row would not fit without smaller sizes.
    for (int i = 0; i < kRowCount; ++i) p->rows[i] = MakeRow(graphics.gameObject(), i);
    engine::RectTransform& note = engine::UIBuild::CreateElement(graphics.gameObject(), "Note");
    UIKit::Prefer(note.gameObject(), 0, 72);
    p->graphicsNote = UIKit::Label(note.gameObject(), "Text", "", 28, UIKit::SoftInkColor(), engine::TextAnchor::MiddleCenter);
    p->graphicsNote->SetWrap(true);
    p->graphicsNote->Rect()->Stretch(12, 0, 12, 0);
    p->graphicsRoot->SetActive(false);

    // Wiring waits until the widgets are assigned, because Setup skips absent buttons and rows and
    // does not come back for them later.
    p->Setup();
    // The panel is handed over inactive, so it stays out of sight until it is opened.
    s.root->SetActive(false);
    return p;
}

}  // namespace game
