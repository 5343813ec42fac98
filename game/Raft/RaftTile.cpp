/*
 * Derives a deck cell's look from its place and animates its visual. Init stores the coordinates
 * before anything else, because the mesh choice, tint and quarter turn all come from them, and the
 * same cell gets the same result each time. Pop-in, ripple and shake are tweens writing the one
 * visual's local transform, which they look up through a weak handle at each step. Support posts
 * hang under that visual, so they move with the deck.
 */
#include "Raft/RaftTile.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "Buildings/Building.h"
#include "Util/Tween.h"
#include "engine/core/GameObject.h"
#include "engine/core/MathUtil.h"
#include "engine/core/Transform.h"
#include "engine/render/MeshRenderer.h"

namespace game {

namespace {

constexpr float kPi = 3.14159265358979f;

// The visual's transform while its object lives, else nullptr.
engine::Transform* Alive(const engine::Weak<engine::GameObject>& obj) {
    engine::GameObject* g = obj.Get();
    return g ? &g->transform() : nullptr;
}

}  // namespace

namespace {

// A well-mixed hash of a tile's place.
uint32_t PlaceHash(glm::ivec3 key) {
    // Negative coordinates wrap to unsigned, which is well defined. The shifts below fold high
    // bits into the low ones, which Variant's modulo and Tint's byte masks read.
    uint32_t h = static_cast<uint32_t>(key.x) * 73856093u ^ static_cast<uint32_t>(key.y) * 19349663u ^
                 static_cast<uint32_t>(key.z) * 83492791u;
    h ^= h >> 13;
    h *= 0x5bd1e995u;
    h ^= h >> 15;
    return h;
}

}  // namespace

int RaftTile::Variant(glm::ivec3 key, int count) {
    if (count <= 1) return 0;
    return static_cast<int>(PlaceHash(key) % static_cast<uint32_t>(count));
}

glm::vec4 RaftTile::Tint(glm::ivec3 key) {
    // The offset hashes another place than Variant does, so tint and variant are not tied
    // together. Light runs from 0.92 to 1.06; warm, from −0.03 to 0.03, raises red while lowering
    // blue.
    const uint32_t h = PlaceHash(key + glm::ivec3(101, 37, 11));
    const float light = 0.92f + 0.14f * static_cast<float>(h & 0xFF) / 255.0f;
    const float warm = -0.03f + 0.06f * static_cast<float>((h >> 8) & 0xFF) / 255.0f;
    return {light * (1.0f + warm), light, light * (1.0f - warm), 1.0f};
}

void RaftTile::Init(glm::ivec2 coord, int skin, int layer) {
    coord_ = coord;
    layer_ = layer;
    SetSkin(skin);
    if (meshFilter) meshFilter->SetColor(engine::Renderer::TintColorId(), Tint(Key()));
    if (visual) {
        // A negative difference leaves a negative remainder, hence the added 4: (3, 0) gives −3,
        // then 1, a 90° turn.
        const int quarter = ((coord.y - coord.x) % 4 + 4) % 4;
        visual->SetLocalRotation(engine::Euler(glm::vec3(0.0f, 90.0f * static_cast<float>(quarter), 0.0f)));
    }
}

void RaftTile::SetSkin(int skin) {
    skin_ = skin;
    if (skins.empty() || !meshFilter) return;
    const size_t i = static_cast<size_t>(std::clamp(skin, 0, static_cast<int>(skins.size()) - 1));
    const std::vector<engine::MeshPtr>* alternates = i < variants.size() ? &variants[i] : nullptr;
    // With two alternates count is 3, and v = 2 shows alternates[1].
    const int count = 1 + (alternates ? static_cast<int>(alternates->size()) : 0);
    const int v = Variant(Key(), count);
    meshFilter->SetMesh(v == 0 ? skins[i] : (*alternates)[static_cast<size_t>(v - 1)]);
}

void RaftTile::PopIn() {
    if (!visual) return;
    visual->SetLocalPosition({0.0f, 3.0f, 0.0f});
    visual->SetLocalScale(glm::vec3(0.3f));
    engine::Weak<engine::GameObject> obj(&visual->gameObject());
    Tween::Run(
        0.45f,
        [obj](float k) {
            engine::Transform* v = Alive(obj);
            if (!v) return;
            // The clamp keeps an easing value above 1 from pushing the deck below its place.
            v->SetLocalPosition({0.0f, 3.0f - 3.0f * std::clamp(k, 0.0f, 1.0f), 0.0f});
            v->SetLocalScale(glm::vec3(0.3f + 0.7f * k));
        },
        Ease::OutBounce, {}, 0.0f, false, this);
}

void RaftTile::Ripple(float delay) {
    if (!visual) return;
    engine::Weak<engine::GameObject> obj(&visual->gameObject());
    Tween::Run(
        0.4f,
        [obj](float k) {
            if (engine::Transform* v = Alive(obj)) v->SetLocalPosition({0.0f, 0.6f * std::sin(kPi * k), 0.0f});
        },
        Ease::Linear,
        [obj] {
            // The sine of kPi is not exactly 0 in float, so the end sets the rest position
            // outright.
            if (engine::Transform* v = Alive(obj)) v->SetLocalPosition(glm::vec3(0.0f));
        },
        delay, false, this);
}

void RaftTile::Shake(float strength) {
    if (visual) {
        const glm::quat base = visual->LocalRotation();
        engine::Weak<engine::GameObject> obj(&visual->gameObject());
        Tween::Run(
            0.45f,
            [obj, base, strength](float k) {
                engine::Transform* v = Alive(obj);
                if (!v) return;
                // The swing fades as k nears 1: at strength 1 and k = 0.04 it is 0.96 × sin(1.6) ×
                // 8, about 7.7°.
                const float a = (1.0f - k) * std::sin(40.0f * k) * 8.0f * strength;
                v->SetLocalRotation(base * engine::Euler(glm::vec3(a, 0.0f, 0.0f)) * engine::Euler(glm::vec3(0.0f, 0.0f, 0.6f * a)));
                v->SetLocalPosition({0.0f, -0.15f * strength * std::sin(kPi * k), 0.0f});
            },
            Ease::Linear,
            [obj, base] {
                engine::Transform* v = Alive(obj);
                if (!v) return;
                v->SetLocalRotation(base);
                v->SetLocalPosition(glm::vec3(0.0f));
            },
            0.0f, false, this);
    }
    // Outside the visual check, so a tile without a visual still punches its building.
    if (building_ && building_->Visual()) Tween::Punch(building_->Visual(), strength * 0.2f, 0.35f);
}

void RaftTile::SetExtraPosts(int count, float storey) {
    if (!postSegment || !visual) return;
    // A plate stands at most a few storeys above its support; a count
    // beyond that is damage, not a reason to build posts forever.
    count = std::clamp(count, 0, kMaxPosts);
    while (static_cast<int>(extraPosts.size()) > count) {
        engine::GameObject* last = extraPosts.back();
        extraPosts.pop_back();
        if (last) scene().Destroy(last);
    }
    while (static_cast<int>(extraPosts.size()) < count) {
        // Read before the push: with a storey of 3 the posts sit at −3, −6 and so on.
        const float i = static_cast<float>(extraPosts.size());
        engine::GameObject* post = scene().Instantiate(*postSegment, visual);
        // Without this break a failed instantiation would loop forever, since the list would not
        // grow.
        if (!post) break;
        post->transform().SetLocalPosition({0.0f, -(i + 1.0f) * storey, 0.0f});
        post->transform().SetLocalRotation(glm::quat(1, 0, 0, 0));
        extraPosts.push_back(post);
    }
}

}  // namespace game
