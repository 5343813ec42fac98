#pragma once
// SparkleBurst: a burst of twinkling stars on the interface, the screen-space
// counterpart of a particle effect (the reveal card's sparkles).
//
// Play scatters `count` sparkles from the object's centre: each flies out
// by a random distance, grows in, twinkles and fades over its lifetime, and
// takes a colour between startColor and white. Everything runs on unscaled
// time, so the burst keeps its pace over a paused game. Clear hides every
// sparkle at once. The sparkle images are made on the first Play under the
// component's object and reused; they never take input.
//
//   SparkleBurst* s = SparkleBurst::Create(stage, "Sparkles");
//   s->startColor = gold;
//   s->Clear();
//   s->Play();

#include <string>
#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

#include "engine/core/Component.h"

namespace engine {
class GameObject;
class Image;
}  // namespace engine

namespace game {

class SparkleBurst : public engine::Component {
public:
    // --- Look (authored) ---------------------------------------------------------
    int count = 18;
    float travelMin = 160, travelMax = 420;   // pixels flown over a lifetime
    float lifetimeMin = 0.8f, lifetimeMax = 1.4f;
    float sizeMin = 34, sizeMax = 70;         // pixels
    glm::vec4 startColor{1.0f};

    // --- Control -------------------------------------------------------------------
    // A new burst; sparkles still alive start over.
    void Play();
    // Hides every sparkle at once.
    void Clear();
    bool IsPlaying() const { return live_ > 0; }
    int LiveCount() const { return live_; }
    const std::vector<engine::Image*>& Images() const { return images_; }

    // A burst object under `parent`, centred, with the built-in sparkle sprite.
    static SparkleBurst* Create(engine::GameObject& parent, const std::string& name);
    // The white four-point star the sparkles are drawn with (made once).
    static const char* SpriteName();

    void Update() override;

private:
    struct Spark {
        glm::vec2 dir{0.0f};
        float travel = 0, life = 1, size = 1, age = 0, spin = 0;
        glm::vec4 color{1.0f};
        bool alive = false;
    };
    void EnsureImages();

    std::vector<engine::Image*> images_;
    std::vector<Spark> sparks_;
    int live_ = 0;
};

}  // namespace game
