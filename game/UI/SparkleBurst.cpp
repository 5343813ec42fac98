/*
 * Scatters a pool of small star images from one centre and animates them frame by frame. Play
 * fills one Spark record per image and shows it; Update then moves, scales, turns and fades the
 * live ones and hides each when its lifetime ends, counting live_ down so an idle burst returns at
 * once. images_ and sparks_ share an index and must stay the same length. The star's pixels are
 * computed here and registered by name before an image asks for them.
 */
#include "UI/SparkleBurst.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include <glm/gtc/constants.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/MathUtil.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Sprites.h"
#include "engine/ui/UIBuild.h"

namespace game {

namespace {

constexpr const char* kSprite = "ui/sparkle";

// A white four-point star with a soft core: alpha falls off along the
// curve |x|^½ + |y|^½ = 1, which draws the four thin points.
void EnsureSprite() {
    // A sprite already registered under this name is reused, so the pixels are computed once for
    // all bursts.
    if (engine::Sprites::Get(kSprite)) return;
    const int n = 64;
    // Starts as opaque white; the loop writes alpha alone, so the image colour decides the tint.
    std::vector<uint8_t> px(static_cast<size_t>(n * n * 4), 255);
    for (int y = 0; y < n; ++y)
        for (int x = 0; x < n; ++x) {
            // Distance of the pixel centre from the middle, 0 to 1 on each axis: x = 32 gives 32.5
            // / 64 * 2 - 1, about 0.016.
            const float dx = std::fabs((x + 0.5f) / n * 2 - 1), dy = std::fabs((y + 0.5f) / n * 2 - 1);
            const float star = std::clamp(1.0f - (std::sqrt(dx) + std::sqrt(dy)), 0.0f, 1.0f);
            const float r = std::sqrt(dx * dx + dy * dy);
            const float core = std::clamp(1.0f - r * 2.2f, 0.0f, 1.0f);
            const float a = std::min(1.0f, star * 2.5f + core * core);
            px[static_cast<size_t>((y * n + x) * 4 + 3)] = static_cast<uint8_t>(a * 255.0f + 0.5f);
        }
    engine::Sprites::Register(kSprite, n, n, px.data());
}

}  // namespace

const char* SparkleBurst::SpriteName() { return kSprite; }

SparkleBurst* SparkleBurst::Create(engine::GameObject& parent, const std::string& name) {
    EnsureSprite();
    engine::RectTransform& rt = engine::UIBuild::CreateElement(parent, name);
    rt.Place({0.5f, 0.5f}, {0, 0}, {0, 0});
    return rt.gameObject().AddComponent<SparkleBurst>();
}

void SparkleBurst::EnsureImages() {
    EnsureSprite();
    const size_t want = static_cast<size_t>(std::max(0, count));
    // The pool grows but never shrinks: lowering count from 18 to 10 leaves eight spare images,
    // which Play keeps hidden.
    while (images_.size() < want) {
        engine::Image* img =
            engine::UIBuild::CreateIcon(gameObject(), "Sparkle_" + std::to_string(images_.size()), kSprite, 1);
        img->SetPreserveAspect(false);
        img->gameObject().SetActive(false);
        images_.push_back(img);
    }
    sparks_.resize(images_.size());
}

void SparkleBurst::Play() {
    EnsureImages();
    live_ = 0;
    const size_t n = std::min(images_.size(), static_cast<size_t>(std::max(0, count)));
    // Walks the whole pool, so leftovers of a larger burst are switched off. With n = 0 each pass
    // ends at the continue, before the division by n.
    for (size_t i = 0; i < sparks_.size(); ++i) {
        Spark& s = sparks_[i];
        s.alive = i < n;
        images_[i]->gameObject().SetActive(s.alive);
        if (!s.alive) continue;
        // Spread evenly round the circle with a little jitter, so a burst
        // never bunches up on one side.
        const float angle = (static_cast<float>(i) + engine::Random::Range(0.0f, 0.8f)) / static_cast<float>(n) *
                            glm::two_pi<float>();
        s.dir = {std::cos(angle), std::sin(angle)};
        s.travel = engine::Random::Range(travelMin, travelMax);
        // The floor keeps life above zero, because Update divides by it.
        s.life = std::max(0.05f, engine::Random::Range(lifetimeMin, lifetimeMax));
        s.size = engine::Random::Range(sizeMin, sizeMax);
        s.spin = engine::Random::Range(-90.0f, 90.0f);
        s.age = 0;
        const float w = engine::Random::Range(0.0f, 0.5f);  // some sparkles whiter than others
        s.color = startColor + (glm::vec4(1.0f) - startColor) * w;
        // The mix towards white pulls alpha towards 1 as well, so the authored alpha is put back.
        s.color.a = startColor.a;
        images_[i]->Rect()->SetAnchoredPosition({0, 0}).SetSizeDelta({0, 0});
        images_[i]->SetColor(s.color);
        ++live_;
    }
}

void SparkleBurst::Clear() {
    for (size_t i = 0; i < sparks_.size(); ++i) {
        sparks_[i].alive = false;
        images_[i]->gameObject().SetActive(false);
    }
    live_ = 0;
}

void SparkleBurst::Update() {
    if (live_ == 0) return;
    const float dt = engine::Time::UnscaledDeltaTime();
    for (size_t i = 0; i < sparks_.size(); ++i) {
        Spark& s = sparks_[i];
        if (!s.alive) continue;
        // Age advances at the end of the pass, so the first frame draws k = 0, at the centre with
        // no size.
        const float k = std::clamp(s.age / s.life, 0.0f, 1.0f);
        if (k >= 1.0f) {
            s.alive = false;
            images_[i]->gameObject().SetActive(false);
            --live_;
            continue;
        }
        // Out fast, then easing off; grow in over the first fifth, twinkle,
        // and fade over the last half.
        const float out = 1.0f - (1.0f - k) * (1.0f - k);
        const float grow = std::min(1.0f, k * 5.0f);
        // The index shifts the phase, so sparkles don't pulse in step; the factor swings between
        // 0.5 and 1.
        const float twinkle = 0.75f + 0.25f * std::sin(s.age * 22.0f + static_cast<float>(i));
        // At k = 0.75 a sparkle has covered 1 - 0.25 * 0.25 = 0.94 of its travel and its alpha is
        // halved.
        const float fade = k < 0.5f ? 1.0f : 1.0f - (k - 0.5f) * 2.0f;
        engine::RectTransform* rt = images_[i]->Rect();
        rt->SetAnchoredPosition(s.dir * (s.travel * out));
        rt->SetSizeDelta(glm::vec2(s.size * grow * twinkle));
        images_[i]->transform().SetLocalRotation(engine::Euler({0, 0, s.spin * s.age}));
        images_[i]->SetColor({s.color.r, s.color.g, s.color.b, s.color.a * fade});
        s.age += dt;
    }
}

}  // namespace game
