#include "Raft/RaftTile.h"

#include <algorithm>
#include <cmath>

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

void RaftTile::Init(glm::ivec2 coord, int skin, int layer) {
    coord_ = coord;
    layer_ = layer;
    SetSkin(skin);
    if (visual) {
        const int quarter = ((coord.y - coord.x) % 4 + 4) % 4;
        visual->SetLocalRotation(engine::Euler(glm::vec3(0.0f, 90.0f * static_cast<float>(quarter), 0.0f)));
    }
}

void RaftTile::SetSkin(int skin) {
    skin_ = skin;
    if (skins.empty() || !meshFilter) return;
    const int i = std::clamp(skin, 0, static_cast<int>(skins.size()) - 1);
    meshFilter->SetMesh(skins[static_cast<size_t>(i)]);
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
        const float i = static_cast<float>(extraPosts.size());
        engine::GameObject* post = scene().Instantiate(*postSegment, visual);
        if (!post) break;
        post->transform().SetLocalPosition({0.0f, -(i + 1.0f) * storey, 0.0f});
        post->transform().SetLocalRotation(glm::quat(1, 0, 0, 0));
        extraPosts.push_back(post);
    }
}

}  // namespace game
