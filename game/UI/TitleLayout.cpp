/*
 * Builds the title screen's object tree in code and hands the parts that change later to a
 * TitleScreen component through its pointers. Build creates the root and the component, then calls
 * one helper per area; the order of these calls is the stacking order, from the backdrop up to the
 * footer. Decorations take no pointer hits, so a tap on them reaches a full-screen start button
 * lying just above the backdrop. The finished tree is returned inactive, and the caller has to
 * activate it.
 */
#include "UI/TitleLayout.h"

#include "UI/TitleScreen.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/Sprites.h"
#include "engine/ui/TextLabel.h"
#include "engine/ui/UIAtlas.h"
#include "engine/ui/UIBuild.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

#ifndef BRINEVALE_VERSION
// Used when the build defines no version. A replacement must also be a string literal, because
// VersionText joins it to the "v" at compile time.
#define BRINEVALE_VERSION "0.1"
#endif

namespace game {
namespace {

using engine::TextAnchor;
using glm::vec2;
using glm::vec4;

// Palette.
const vec4 kWhite{1, 1, 1, 1};
const vec4 kInk{0.02f, 0.13f, 0.29f, 0.92f};  // outlines and shadows of the logo
const vec4 kFoam{0.74f, 0.94f, 1.0f, 1.0f};    // light sea tone for secondary text

// With hits switched off, a tap on a decoration passes through to the start button beneath it.
engine::Image* Decor(engine::GameObject& parent, const char* name, const vec4& color, float radius = 0) {
    engine::Image* img = engine::UIBuild::CreatePanel(parent, name, color, radius);
    img->SetRaycastTarget(false);
    return img;
}

// Text stays on one line with a soft shadow; a caller wanting another shadow calls SetShadow
// again, as the logo and the badge do.
engine::TextLabel* Label(engine::GameObject& parent, const char* name, const char* text, float size, const vec4& color,
                         TextAnchor align = TextAnchor::MiddleCenter) {
    engine::TextLabel* t = engine::UIBuild::CreateLabel(parent, name, text, size, color, align);
    t->SetWrap(false);
    t->SetShadow({0, 0, 0, 0.35f}, {0, -2});
    return t;
}

// The glow behind the logo: discs of these heights (width 1.25 times),
// one centre, each the white disc sprite in this colour.
const float kGlows[] = {1700, 1350, 1000, 700};
const vec4 kGlowColor{0.55f, 0.86f, 1.0f, 0.028f};

// Opacity where all the discs overlap.
float GlowAlpha() { return 1.0f - std::pow(1.0f - kGlowColor.w, static_cast<float>(std::size(kGlows))); }

// The stacked discs as one picture: each texel holds what blending every
// disc over it (as the stretched disc sprite, filtering included) would
// give, relative to GlowAlpha.
const engine::Sprite* GlowSprite() {
    // The picture is computed once and registered under this name, so later calls find it here and
    // skip the pixel loop.
    if (const engine::Sprite* s = engine::Sprites::Get("ui/title-glow")) return s;
    const engine::Sprite* disc = engine::Sprites::Get("ui/circle");
    // Without a usable disc there is nothing to sample, so the caller gets the disc sprite as it
    // is, or null when there is none.
    if (!disc || !disc->region.Valid()) return disc;
    const engine::AtlasRegion& r = disc->region;
    const uint8_t* page = engine::UIAtlas::I().PagePixels(r.page);
    // The disc's alpha, bilinear, clear past its edge (the atlas gutter).
    auto texel = [&](int x, int y) {
        // Reading past the region would pick up whatever else lies on the atlas page, so outside
        // counts as clear.
        if (x < 0 || y < 0 || x >= r.w || y >= r.h) return 0.0f;
        // Pixels take four bytes with alpha last, and a row of the page is kPageSize pixels long,
        // not r.w.
        return page[(static_cast<size_t>(r.y + y) * engine::UIAtlas::kPageSize + static_cast<size_t>(r.x + x)) * 4 + 3] / 255.0f;
    };
    auto sample = [&](float u, float v) {
        // Texel centres lie at half positions, hence the shift by 0.5. At u = 0, fx is -0.5, x0 is
        // -1 and ax is 0.5, so the edge texel is mixed half and half with clear. A plain cast
        // instead of floor would turn -0.5 into 0 and lose that soft edge.
        const float fx = u * static_cast<float>(r.w) - 0.5f, fy = v * static_cast<float>(r.h) - 0.5f;
        const int x0 = static_cast<int>(std::floor(fx)), y0 = static_cast<int>(std::floor(fy));
        const float ax = fx - static_cast<float>(x0), ay = fy - static_cast<float>(y0);
        const float top = texel(x0, y0) * (1 - ax) + texel(x0 + 1, y0) * ax;
        const float bottom = texel(x0, y0 + 1) * (1 - ax) + texel(x0 + 1, y0 + 1) * ax;
        return top * (1 - ay) + bottom * ay;
    };
    // 320 by 256 has the same 1.25 ratio as the area the glow is stretched over, so the picture is
    // not distorted.
    const int w = 320, h = 256;
    // Four layers of 0.028 give 1 - 0.972^4, about 0.107. Dividing by this spreads the alpha over
    // the whole 0 to 255 range; stored directly it would stop near 27 and show coarse steps.
    const float full = GlowAlpha();
    // Starting at 255 makes every texel white; only alpha is written below, and the tint comes
    // from the image's colour.
    std::vector<uint8_t> px(static_cast<size_t>(w) * h * 4, 255);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const float u = (static_cast<float>(x) + 0.5f) / w, v = (static_cast<float>(y) + 0.5f) / h;
            float clear = 1.0f;
            for (float d : kGlows) {
                // Maps a point of the whole picture into the smaller disc around the shared
                // centre. For the disc of 700, k is about 2.43, so u = 0.8 becomes 1.23, outside
                // that disc, and it is skipped. For the largest disc k is 1 and nothing moves.
                const float k = kGlows[0] / d;
                const float du = (u - 0.5f) * k + 0.5f, dv = (v - 0.5f) * k + 0.5f;
                if (du < 0 || dv < 0 || du > 1 || dv > 1) continue;
                // Collects the share of background still visible. All discs have the same colour,
                // so their order makes no difference.
                clear *= 1.0f - kGlowColor.w * sample(du, dv);
            }
            // Where all four discs are solid the result is 1, stored as 255; where only the
            // largest covers the point it is 0.028 / 0.107, stored as about 66.
            px[(static_cast<size_t>(y) * w + x) * 4 + 3] = static_cast<uint8_t>(std::lround(std::clamp((1.0f - clear) / full, 0.0f, 1.0f) * 255.0f));
        }
    return engine::Sprites::Register("ui/title-glow", w, h, px.data());
}

// The gradient, the light near the horizon and a few swell lines.
void BuildBackdrop(engine::GameObject& root) {
    engine::Image* back = Decor(root, "Backdrop", {0.02f, 0.11f, 0.27f, 0.97f});
    back->SetGradient({0.03f, 0.43f, 0.57f, 0.74f});

    // A soft light behind the logo: stacked faint discs fall off smoothly,
    // drawn as one picture of the four (each screen pixel blends once).
    engine::Image* glow = Decor(back->gameObject(), "Glow", {kGlowColor.x, kGlowColor.y, kGlowColor.z, GlowAlpha()});
    glow->SetSprite(GlowSprite());
    // The size is that of the largest disc, 2125 by 1700, and the offset of 170 matches the
    // logo's, so both share a centre.
    glow->Rect()->Place({0.5f, 0.5f}, {0, 170}, {kGlows[0] * 1.25f, kGlows[0]});

    engine::Image* horizon = Decor(back->gameObject(), "Horizon", {0.35f, 0.82f, 0.95f, 0.0f});
    horizon->SetGradient({0.45f, 0.9f, 1.0f, 0.22f});
    // Anchored to the lower 42 percent with zero offsets, the strip follows the backdrop's size at
    // any resolution.
    horizon->Rect()->SetAnchors({0, 0}, {1, 0.42f}).SetOffsetMin({0, 0}).SetOffsetMax({0, 0});

    // Swell lines: thin rounded strokes that fade with height.
    struct Swell {
        float x, y, width, alpha;
    };
    // Kept clear of the centre column (logo and start badge).
    const Swell swells[] = {{-640, 110, 560, 0.20f}, {600, 150, 600, 0.18f}, {-700, 330, 380, 0.12f},
                            {700, 390, 360, 0.10f},  {-760, 470, 300, 0.08f}};
    int i = 0;
    for (const Swell& s : swells) {
        const std::string name = "Swell" + std::to_string(i++);
        engine::Image* line = Decor(back->gameObject(), name.c_str(), {1, 1, 1, s.alpha}, 4);
        line->Rect()->Place({0.5f, 0}, {s.x, s.y}, {s.width, 8});
    }
}

void BuildLogo(engine::GameObject& root, TitleScreen& title) {
    engine::RectTransform& logo = engine::UIBuild::CreateElement(root, "Logo");
    logo.Place({0.5f, 0.5f}, {0, 170}, {1300, 400});
    // The title, subtitle, rules and tagline are children of this element, so moving or scaling it
    // carries them all along.
    title.logo = &logo;

    engine::TextLabel* name = Label(logo.gameObject(), "Name", "海上浮城", 184, kWhite);
    name->SetBold(true);
    name->SetOutline(kInk, 7);
    name->SetShadow({0, 0, 0, 0.35f}, {0, -10});
    name->Rect()->Place({0.5f, 1}, {0, 0}, {1300, 250});

    engine::TextLabel* latin = Label(logo.gameObject(), "Subtitle", "B R I N E V A L E", 52, kFoam);
    latin->SetBold(true);
    latin->SetOutline({kInk.x, kInk.y, kInk.z, 0.6f}, 3);
    latin->Rect()->Place({0.5f, 0}, {0, 62}, {1300, 76});

    // Each rule covers 305 to 475 units from the centre, leaving 610 between them for the
    // subtitle. At 98 with a height of 4 they are centred on 100, the middle of the subtitle's box
    // (62 to 138). Moving the subtitle means moving both rules.
    Decor(logo.gameObject(), "RuleLeft", {kFoam.x, kFoam.y, kFoam.z, 0.65f}, 2)->Rect()->Place({0.5f, 0}, {-390, 98}, {170, 4});
    Decor(logo.gameObject(), "RuleRight", {kFoam.x, kFoam.y, kFoam.z, 0.65f}, 2)->Rect()->Place({0.5f, 0}, {390, 98}, {170, 4});
    Label(logo.gameObject(), "Tagline", "在无边的海上，造一座自己的城", 36, {1, 1, 1, 0.85f})->Rect()->Place({0.5f, 0}, {0, 0}, {1300, 52});
}

void BuildStartArea(engine::GameObject& root, TitleScreen& title) {
    // The big badge and the sign-in button share one place: exactly one shows.
    const vec2 at{0, 250}, size{640, 128};

    // Half the height as radius turns the 640 by 128 badge into a pill. It is only a picture: a
    // tap on it lands on the start button behind.
    engine::Image* badge = Decor(root, "TapHint", {1.0f, 0.80f, 0.33f, 1}, size.y / 2);
    badge->SetGradient({0.97f, 0.50f, 0.15f, 1});
    badge->SetOutline({1, 1, 1, 0.6f}, 3);
    badge->SetShadow({0, 0, 0, 0.32f}, {0, -8}, 22);
    badge->Rect()->Place({0.5f, 0}, at, size);
    title.tapHint = badge->Rect();
    engine::TextLabel* tap = Label(badge->gameObject(), "TapText", "点击开始游戏", 56, kWhite);
    tap->SetBold(true);
    tap->SetShadow({0.45f, 0.2f, 0.0f, 0.5f}, {0, -3});
    title.tapText = tap;

    // A real button, created after the start button and so above it; its taps do not start the
    // game by way of the full-screen button.
    engine::Button* login = engine::UIBuild::CreateButton(root, "LoginButton", "TapTap 登录", {0.05f, 0.80f, 0.76f, 1});
    // Used without a null test here and for the switch button, so this relies on CreateButton
    // putting an Image on the button's own object.
    auto* loginImage = login->gameObject().GetComponent<engine::Image>();
    loginImage->SetCornerRadius(size.y / 2);
    loginImage->SetOutline({1, 1, 1, 0.6f}, 3);
    loginImage->SetShadow({0, 0, 0, 0.32f}, {0, -8}, 22);
    loginImage->Rect()->Place({0.5f, 0}, at, size);
    if (engine::Transform* l = login->transform().Find("Label"))
        if (auto* text = l->gameObject().GetComponent<engine::TextLabel>()) text->SetFontSize(54);
    title.loginButton = login;

    engine::TextLabel* status = Label(root, "LoginText", "", 34, {0.9f, 0.97f, 1, 1});
    // The line reaches up to 172 + 56 = 228, leaving 22 units below the badge at 250.
    status->Rect()->Place({0.5f, 0}, {0, 172}, {1700, 56});
    title.loginText = status;
}

void BuildAccount(engine::GameObject& root, TitleScreen& title) {
    engine::TextLabel* account = Label(root, "AccountText", "", 34, kWhite, TextAnchor::MiddleRight);
    // The text is right-aligned and ends 300 units from the right edge. The switch button takes 40
    // to 276 there, so long names grow to the left, away from it.
    account->Rect()->Place({1, 1}, {-300, -44}, {1100, 88});
    title.accountText = account;

    engine::Button* sw = engine::UIBuild::CreateButton(root, "SwitchButton", "切换账号", {0.06f, 0.25f, 0.45f, 0.7f});
    auto* swImage = sw->gameObject().GetComponent<engine::Image>();
    swImage->SetCornerRadius(44);
    swImage->SetOutline({1, 1, 1, 0.7f}, 2);
    swImage->Rect()->Place({1, 1}, {-40, -44}, {236, 88});
    if (engine::Transform* l = sw->transform().Find("Label"))
        if (auto* text = l->gameObject().GetComponent<engine::TextLabel>()) text->SetFontSize(34);
    title.switchButton = sw;
}

void BuildFooter(engine::GameObject& root) {
    const std::string version = TitleLayout::VersionText();
    // Occupies 70 to 126 above the bottom edge, clear of the advice line at 16 to 56.
    Label(root, "Version", version.c_str(), 28, {1, 1, 1, 0.72f}, TextAnchor::MiddleLeft)->Rect()->Place({0, 0}, {40, 70}, {400, 56});
    Label(root, "Advice",
          "抵制不良游戏，拒绝盗版游戏。注意自我保护，谨防受骗上当。适度游戏益脑，沉迷游戏伤身。合理安排时间，享受健康生活。", 24,
          {1, 1, 1, 0.6f})
        ->Rect()
        ->Place({0.5f, 0}, {0, 16}, {1840, 40});
}

}  // namespace

const char* TitleLayout::VersionText() { return "v" BRINEVALE_VERSION; }

// Gives the screen a canvas of its own with its own sorting order; the other overload does the
// building and accepts any parent.
TitleScreen* TitleLayout::Build(engine::Scene& scene) {
    engine::GameObject* canvas = engine::UIBuild::CreateCanvas(scene, "TitleCanvas", TitleScreen::kCanvasOrder);
    return Build(*canvas);
}

TitleScreen* TitleLayout::Build(engine::GameObject& parent) {
    engine::RectTransform& rootRect = engine::UIBuild::CreateElement(parent, "TitleScreen");
    engine::GameObject& root = rootRect.gameObject();
    auto* title = root.AddComponent<TitleScreen>();
    title->group = root.AddComponent<engine::CanvasGroup>();

    BuildBackdrop(root);

    // Start anywhere: an invisible button over the whole screen, below the
    // visible parts (which take no taps of their own, apart from buttons).
    engine::Image* hit = engine::UIBuild::CreatePanel(root, "StartButton", {0, 0, 0, 0.001f});
    // Created after the backdrop but before the rest, so the sign-in and switch buttons lie above
    // it and get their taps first.
    auto* start = hit->gameObject().AddComponent<engine::Button>();
    // The same white for all three states keeps the screen from changing tint when it is pressed.
    start->SetColors(vec4(1.0f), vec4(1.0f), vec4(1.0f));
    title->startButton = start;

    BuildLogo(root, *title);
    BuildStartArea(root, *title);
    BuildAccount(root, *title);
    BuildFooter(root);

    // Switched off last, when every part has been assigned to the component.
    root.SetActive(false);
    return title;
}

}  // namespace game
