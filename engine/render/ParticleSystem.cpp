/*
 * Simulates particles on the CPU and turns them into quads for the renderer. Awake reserves
 * storage, Start may call Play, and Update then hands the frame's time step to Simulate, which
 * emits, ages and moves the particles. WorldBounds and BuildGeometry only read that state: the
 * collector culls by the first and asks for vertices through the second. With worldSpace, a
 * particle takes the object's transform once at birth; otherwise it stays in local space and both
 * readers apply the transform each time.
 */
#include "engine/render/ParticleSystem.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"

namespace engine {
namespace {
// Each system built takes the next number and multiplies it by an odd constant, so seeds differ
// between systems and depend on construction order.
uint64_t g_seedCounter = 0x5EED;
}

ParticleSystem::ParticleSystem() : Renderer(RendererKind::Particles), rng_(g_seedCounter++ * 0x9E3779B97F4A7C15ull) {
    castShadows = false;
}

// The floor of 1 also keeps a negative maxParticles from turning into a huge size_t.
void ParticleSystem::Awake() { particles_.reserve(static_cast<size_t>(std::max(maxParticles, 1))); }

void ParticleSystem::Start() {
    // Decided here rather than in Awake so code that adds the component at
    // run time can still switch it off before the first frame.
    if (playOnAwake && !playing_) Play(false);
}

template <class Fn>
void ParticleSystem::ForTree(bool withChildren, Fn fn) {
    if (!withChildren) {
        fn(*this);
        return;
    }
    std::vector<ParticleSystem*> all;
    gameObject().GetComponentsInChildren<ParticleSystem>(all, true);
    for (ParticleSystem* p : all) fn(*p);
}

// Restarts the clock, the fractional carry and the burst index, but leaves live particles in
// place; call Clear first for an empty restart.
void ParticleSystem::Play(bool withChildren) {
    ForTree(withChildren, [](ParticleSystem& p) {
        p.particles_.reserve(static_cast<size_t>(std::max(p.maxParticles, 1)));
        p.playing_ = true;
        p.emitting_ = true;
        p.playTime_ = 0.0f;
        p.emitCarry_ = 0.0f;
        p.nextBurst_ = 0;
        p.lastOrigin_ = p.transform().Position();
    });
}

void ParticleSystem::Stop(bool withChildren) {
    ForTree(withChildren, [](ParticleSystem& p) {
        p.emitting_ = false;
        p.playing_ = false;
    });
}

void ParticleSystem::Clear(bool withChildren) {
    ForTree(withChildren, [](ParticleSystem& p) { p.particles_.clear(); });
}

void ParticleSystem::Emit(int n) {
    for (int i = 0; i < n; ++i) EmitOne();
}

// Does nothing once maxParticles are alive, so surplus emission is dropped rather than queued.
void ParticleSystem::EmitOne() {
    if (static_cast<int>(particles_.size()) >= maxParticles) return;
    const Transform& t = transform();
    glm::vec3 local(0.0f), dir(0, 1, 0);
    // Picks points in a cube until one falls inside the unit ball, about 52% of tries. Rejecting
    // tiny vectors keeps the normalize calls below from dividing by nearly zero; after 16 misses
    // it settles for straight up.
    auto unitSphere = [&] {
        for (int i = 0; i < 16; ++i) {
            glm::vec3 v(rng_.Range(-1, 1), rng_.Range(-1, 1), rng_.Range(-1, 1));
            float l2 = glm::dot(v, v);
            if (l2 <= 1.0f && l2 > 1e-6f) return v;
        }
        return glm::vec3(0, 1, 0);
    };
    switch (shape) {
    case ParticleShape::Point: dir = glm::normalize(unitSphere()); break;
    case ParticleShape::Sphere:
    case ParticleShape::Hemisphere: {
        glm::vec3 v = unitSphere();
        if (shape == ParticleShape::Hemisphere) v.y = std::abs(v.y);
        local = v * radius;
        dir = glm::normalize(v);
        break;
    }
    case ParticleShape::Cone: {
        float a = rng_.Range(0.0f, 2.0f * kPi);
        // The square root spreads directions evenly over the cone's cross-section. With 25 degrees
        // the full spread is 0.466; a draw of 0.25 halves it to 0.233, about 13 degrees off the
        // axis. The clamp at 89 keeps the tangent finite.
        float spread = std::tan(glm::radians(Clamp(coneAngle, 0.0f, 89.0f))) * std::sqrt(rng_.Range(0.0f, 1.0f));
        dir = glm::normalize(glm::vec3(std::cos(a) * spread, 1.0f, std::sin(a) * spread));
        local = glm::vec3(std::cos(a), 0, std::sin(a)) * radius * rng_.Range(0.0f, 1.0f);
        break;
    }
    case ParticleShape::Circle: {
        float a = rng_.Range(0.0f, 2.0f * kPi);
        dir = glm::vec3(std::cos(a), 0, std::sin(a));
        local = dir * radius;
        break;
    }
    case ParticleShape::Box:
        local = glm::vec3(rng_.Range(-0.5f, 0.5f), rng_.Range(-0.5f, 0.5f), rng_.Range(-0.5f, 0.5f)) * boxSize;
        dir = glm::vec3(0, 1, 0);
        break;
    }
    glm::vec3 scale = t.LossyScale();
    Particle p;
    p.position = worldSpace ? t.TransformPoint(local) : local;
    glm::vec3 v = dir * rng_.Range(startSpeedMin, startSpeedMax);
    // scale.x stands for the whole scale in both speed and size, so a non-uniformly scaled object
    // follows its x axis here.
    p.velocity = worldSpace ? t.TransformDirection(v) * scale.x : v;
    float c = rng_.Range(0.0f, 1.0f);
    p.color = glm::mix(startColor, startColor2, c);
    p.size = rng_.Range(startSizeMin, startSizeMax) * (worldSpace ? std::abs(scale.x) : 1.0f);
    p.age = 0.0f;
    // The floor keeps the age / lifetime division in BuildGeometry away from zero.
    p.lifetime = std::max(rng_.Range(startLifetimeMin, startLifetimeMax), 1e-3f);
    particles_.push_back(p);
}

void ParticleSystem::Update() {
    float dt = useUnscaledTime ? Time::UnscaledDeltaTime() : Time::DeltaTime();
    Simulate(dt);
}

void ParticleSystem::Simulate(float dt) {
    if (playing_ && emitting_) {
        playTime_ += dt;
        float rate = std::max(rateOverTime * emissionRateMultiplier, 0.0f);
        // Whole particles are emitted and the fraction is carried over: 50 per second at 0.016 s
        // gives 0.8 (none), then 1.6 (one, 0.6 kept).
        emitCarry_ += rate * dt;
        int n = static_cast<int>(emitCarry_);
        emitCarry_ -= static_cast<float>(n);
        Emit(n);
        // The loop stops at the first burst not yet due, so bursts must be sorted by time. Running
        // it before the duration check lets a burst timed exactly at the end still fire.
        while (nextBurst_ < bursts.size() && bursts[nextBurst_].time <= playTime_) {
            Emit(static_cast<int>(std::lround(static_cast<float>(bursts[nextBurst_].count) * std::max(emissionRateMultiplier, 0.0f))));
            ++nextBurst_;
        }
        if (playTime_ >= duration) {
            if (loop) {
                playTime_ = 0.0f;
                nextBurst_ = 0;
            } else {
                emitting_ = false;
            }
        }
    }
    float g = -9.81f * gravity;
    // Clamped so a long step stops a particle instead of reversing it: drag 2 gives 0.8 at 0.1 s
    // and 0 from 0.5 s on.
    float dragK = std::max(0.0f, 1.0f - drag * dt);
    // Survivors slide down over expired ones in the same array; w never passes i, so nothing
    // unread is overwritten and order is kept.
    size_t w = 0;
    for (size_t i = 0; i < particles_.size(); ++i) {
        Particle p = particles_[i];
        p.age += dt;
        if (p.age >= p.lifetime) continue;
        p.velocity.y += g * dt;
        p.velocity *= dragK;
        p.position += p.velocity * dt;
        particles_[w++] = p;
    }
    particles_.resize(w);
    // A one-shot system has finished once it stopped emitting and emptied.
    if (playing_ && !emitting_ && particles_.empty()) playing_ = false;
}

Bounds ParticleSystem::WorldBounds() const {
    glm::vec3 origin = transform().Position();
    if (particles_.empty()) return Bounds{origin, glm::vec3(radius)};
    glm::mat4 m = worldSpace ? glm::mat4(1.0f) : transform().LocalToWorld();
    glm::vec3 lo(1e30f), hi(-1e30f);
    float maxSize = 0.0f;
    for (const auto& p : particles_) {
        glm::vec3 w = worldSpace ? p.position : glm::vec3(m * glm::vec4(p.position, 1.0f));
        lo = glm::min(lo, w);
        hi = glm::max(hi, w);
        maxSize = std::max(maxSize, p.size);
    }
    // A full size rather than half, because a streak reaches about one size from its centre along
    // its velocity.
    float pad = maxSize * std::max(sizeAtStart, sizeAtEnd);
    return Bounds::FromMinMax(lo - glm::vec3(pad), hi + glm::vec3(pad));
}

void ParticleSystem::BuildGeometry(const ViewBasis& view, std::vector<ColorVertex>& out) const {
    glm::mat4 m = worldSpace ? glm::mat4(1.0f) : transform().LocalToWorld();
    glm::vec4 tint = (material() ? material()->color : glm::vec4(1.0f)) * TintColor();
    float lookCode = static_cast<float>(look);  // the shader picks the shape from uv.y range
    for (const auto& p : particles_) {
        float t = p.age / p.lifetime;
        float size = p.size * LerpUnclamped(sizeAtStart, sizeAtEnd, t) * 0.5f;
        glm::vec4 c = p.color * tint;
        c.w *= LerpUnclamped(alphaAtStart, alphaAtEnd, t);
        glm::vec3 pos = worldSpace ? p.position : glm::vec3(m * glm::vec4(p.position, 1.0f));
        glm::vec3 r, u;
        if (horizontal) {
            r = glm::vec3(size, 0, 0);
            u = glm::vec3(0, 0, size);
        } else if (look == ParticleLook::Streak && glm::length(p.velocity) > 1e-4f) {
            glm::vec3 vd = glm::normalize(p.velocity);
            glm::vec3 side = glm::cross(vd, view.position - pos);
            float sl = glm::length(side);
            // Looking straight along the velocity leaves no usable cross product, so the camera's
            // right axis steps in.
            side = sl > 1e-6f ? side / sl : view.right;
            r = side * size * 0.15f;
            u = vd * size * 2.0f;
        } else {
            r = view.right * size;
            u = view.up * size;
        }
        // uv.x in 0..1 across the quad; uv.y in 0..1 plus 2 x the look code.
        float o = lookCode * 2.0f;
        // Ring has code 2, so its quad runs from uv.y 4 to 5; the gap before the next look starts
        // at 6 keeps the ranges apart.
        ColorVertex a{pos - r - u, c, {0, o}}, b{pos + r - u, c, {1, o}};
        ColorVertex cc{pos + r + u, c, {1, o + 1}}, d{pos - r + u, c, {0, o + 1}};
        out.push_back(a);
        out.push_back(b);
        out.push_back(cc);
        out.push_back(a);
        out.push_back(cc);
        out.push_back(d);
    }
}

}  // namespace engine
