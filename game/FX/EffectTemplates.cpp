/*
 * Builds the effect templates in code: bursts made of particle layers, and a gull made of meshes.
 * A burst builder gets its root from Root, which attaches an FXAutoRelease with a lifetime, then
 * hangs child layers on it with Layer, Flash or Ripple and adjusts them through the small range
 * setters. The gull goes another way, with mesh renderers and motion components and no
 * FXAutoRelease. The EffectTemplates constructor pairs each template's name with its builder, and
 * I() hands out the one shared set.
 */
#include "FX/EffectTemplates.h"

#include <vector>

#include "FX/FXAutoRelease.h"
#include "FX/GullFlight.h"
#include "FX/ProceduralMotion.h"
#include "engine/core/GameObject.h"
#include "engine/render/Material.h"
#include "engine/render/MeshBuilder.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"

namespace game {
namespace {

using engine::GameObject;
using engine::ParticleLook;
using engine::ParticleShape;
using engine::ParticleSystem;
using engine::Scene;
using glm::vec3;
using glm::vec4;

// --- Building blocks -----------------------------------------------------------

// An effect root with its lifetime.
GameObject* Root(Scene& s, const char* name, float lifetime, FXAutoRelease** release = nullptr) {
    GameObject* go = s.CreateObject(name);
    auto* fx = go->AddComponent<FXAutoRelease>();
    fx->lifetime = lifetime;
    // The optional out-parameter lets a builder reach the component again, as BuildGrabRing does
    // to hand over its ring.
    if (release) *release = fx;
    return go;
}

// One particle layer on its own child object. Layers are one-shot, wait
// for FXAutoRelease to start them, and emit a single burst at `at` unless
// told otherwise.
ParticleSystem* Layer(GameObject* root, const char* name, int burst, float at = 0.0f) {
    GameObject* go = root->scene().CreateObject(name, &root->transform());
    auto* p = go->AddComponent<ParticleSystem>();
    p->playOnAwake = false;
    p->loop = false;
    // The emission window closes 0.05 s after the burst, so a burst at 0.15 s gives a duration of
    // 0.2 s. A builder that adds later bursts or a steady rate has to lengthen it.
    p->duration = at + 0.05f;
    // A count of 0 adds no burst, for a layer that emits through rateOverTime instead.
    if (burst > 0) p->bursts.push_back({at, burst});
    // The cap leaves 8 spare over the burst, so 34 droplets get 42. A builder that adds particles
    // afterwards must stay within it or raise it.
    p->maxParticles = burst > 0 ? burst + 8 : 64;
    return p;
}

// Equal bounds give every particle the same life, which the single-particle layers use to get an
// exact length.
void Lifetime(ParticleSystem* p, float lo, float hi) {
    p->startLifetimeMin = lo;
    p->startLifetimeMax = hi;
}
// Zero for both bounds keeps a particle where it spawned, so rings and flashes stay centred on the
// root.
void Speed(ParticleSystem* p, float lo, float hi) {
    p->startSpeedMin = lo;
    p->startSpeedMax = hi;
}
// lo and hi bound the base size, while atStart and atEnd are factors on it over the particle's
// life. A flash of size 1.1 with factors 0.6 and 1.4 swells from 0.66 to 1.54.
void Size(ParticleSystem* p, float lo, float hi, float atStart = 1.0f, float atEnd = 1.0f) {
    p->startSizeMin = lo;
    p->startSizeMax = hi;
    p->sizeAtStart = atStart;
    p->sizeAtEnd = atEnd;
}
// By default a layer fades out completely. Solid pieces such as coins, chips and debris pass a
// higher alphaEnd, so they stay visible until they expire.
void Colors(ParticleSystem* p, const vec4& a, const vec4& b, float alphaStart = 1.0f, float alphaEnd = 0.0f) {
    p->startColor = a;
    p->startColor2 = b;
    p->alphaAtStart = alphaStart;
    p->alphaAtEnd = alphaEnd;
}

// A single soft flash that swells and fades quickly.
ParticleSystem* Flash(GameObject* root, const vec4& color, float size, float life) {
    // The layer is returned so that a builder can turn the single flash into something else, as
    // BuildMuzzle does.
    ParticleSystem* p = Layer(root, "Flash", 1);
    p->shape = ParticleShape::Point;
    Speed(p, 0.0f, 0.0f);
    Lifetime(p, life, life);
    Size(p, size, size, 0.6f, 1.4f);
    Colors(p, color, color);
    return p;
}

// A flat ring on the water that grows from `from` to `to` times its size.
ParticleSystem* Ripple(GameObject* root, const vec4& color, float size, float life, float from, float to,
                       float at = 0.0f) {
    // A later `at` makes the ring trail an earlier one, which is how the double rings are built.
    ParticleSystem* p = Layer(root, "Ripple", 1, at);
    p->shape = ParticleShape::Point;
    p->look = ParticleLook::Ring;
    // Lies flat on the water instead of turning to the camera.
    p->horizontal = true;
    Speed(p, 0.0f, 0.0f);
    Lifetime(p, life, life);
    Size(p, size, size, from, to);
    Colors(p, color, color, 0.9f, 0.0f);
    return p;
}

const vec4 kWater(0.86f, 0.95f, 1.0f, 0.95f);
const vec4 kWaterDeep(0.55f, 0.82f, 0.98f, 0.9f);
const vec4 kFoam(1.0f, 1.0f, 1.0f, 0.85f);
const vec4 kGold(1.0f, 0.84f, 0.25f, 1.0f);
const vec4 kGoldDeep(1.0f, 0.62f, 0.1f, 1.0f);

// --- The effects ---------------------------------------------------------------

GameObject* BuildSplash(Scene& s, bool big) {
    // One factor scales both variants: the big droplets leave at 4.25 to 7.65 instead of 2.5 to
    // 4.5. Lifetimes are not scaled, so both splashes keep the same pace.
    const float k = big ? 1.7f : 1.0f;
    GameObject* root = Root(s, big ? "FX_SplashBig" : "FX_SplashSmall",
                            big ? EffectTemplates::kSplashBigLife : EffectTemplates::kSplashSmallLife);
    ParticleSystem* drops = Layer(root, "Droplets", big ? 34 : 16);
    drops->shape = ParticleShape::Cone;
    drops->coneAngle = big ? 32.0f : 28.0f;
    drops->radius = 0.25f * k;
    Speed(drops, 2.5f * k, 4.5f * k);
    Lifetime(drops, 0.5f, 0.9f);
    Size(drops, 0.1f * k, 0.22f * k, 1.0f, 0.5f);
    Colors(drops, kWater, kWaterDeep, 1.0f, 0.2f);
    // Positive gravity brings the droplets back down; the negative values in other effects make
    // dust, smoke and bubbles rise.
    drops->gravity = 1.1f;
    drops->look = ParticleLook::Disc;

    ParticleSystem* foam = Layer(root, "Foam", big ? 12 : 7);
    foam->shape = ParticleShape::Circle;
    foam->radius = 0.3f * k;
    // Only the upper bound scales, so the big splash mixes slow foam with patches of up to 1.53.
    Speed(foam, 0.4f, 0.9f * k);
    Lifetime(foam, 0.7f, 1.1f);
    Size(foam, 0.35f * k, 0.6f * k, 0.8f, 1.6f);
    Colors(foam, kFoam, kWater, 0.8f, 0.0f);
    foam->drag = 2.0f;
    foam->horizontal = true;

    Ripple(root, kFoam, 1.2f * k, 0.9f, 0.3f, 1.6f);
    // This ring runs from 0.15 s to 1.35 s and is the last part of the big splash to end. It grows
    // to about 4.9 units, against 3.3 for the first ring.
    if (big) Ripple(root, kFoam, 1.6f * k, 1.2f, 0.2f, 1.8f, 0.15f);
    return root;
}

GameObject* BuildCollect(Scene& s) {
    GameObject* root = Root(s, "FX_Collect", EffectTemplates::kCollectLife);
    // Gone after 0.22 s, while the sparkles live at least 0.5 s and carry the rest of the effect.
    Flash(root, vec4(1.0f, 0.96f, 0.75f, 0.8f), 1.1f, 0.22f);
    ParticleSystem* sparks = Layer(root, "Sparkles", 16);
    sparks->shape = ParticleShape::Sphere;
    sparks->radius = 0.25f;
    Speed(sparks, 1.2f, 2.6f);
    Lifetime(sparks, 0.5f, 0.9f);
    Size(sparks, 0.1f, 0.22f, 1.0f, 0.2f);
    Colors(sparks, kGold, vec4(1.0f, 1.0f, 0.85f, 1.0f));
    // Once drag has used up the outward speed, the slight negative gravity lets the sparkles float
    // upwards.
    sparks->gravity = -0.15f;
    sparks->drag = 2.5f;
    sparks->look = ParticleLook::Disc;
    return root;
}

GameObject* BuildBuildPuff(Scene& s) {
    GameObject* root = Root(s, "FX_BuildPuff", EffectTemplates::kBuildPuffLife);
    ParticleSystem* dust = Layer(root, "Dust", 18);
    dust->shape = ParticleShape::Circle;
    dust->radius = 0.45f;
    Speed(dust, 1.0f, 2.2f);
    Lifetime(dust, 0.6f, 1.1f);
    // The largest puffs swell from 0.63 to 1.71 as they fade, so the dust thins out instead of
    // shrinking away.
    Size(dust, 0.5f, 0.9f, 0.7f, 1.9f);
    Colors(dust, vec4(0.93f, 0.88f, 0.78f, 0.85f), vec4(0.8f, 0.74f, 0.64f, 0.75f));
    dust->drag = 2.5f;
    dust->gravity = -0.04f;

    // The chips keep their size and most of their opacity and fall under strong gravity, which
    // sets them apart from the soft dust rising around them.
    ParticleSystem* chips = Layer(root, "Chips", 10);
    chips->shape = ParticleShape::Hemisphere;
    chips->radius = 0.3f;
    Speed(chips, 2.5f, 4.0f);
    Lifetime(chips, 0.5f, 0.8f);
    Size(chips, 0.08f, 0.16f);
    Colors(chips, vec4(0.62f, 0.43f, 0.25f, 1.0f), vec4(0.78f, 0.58f, 0.36f, 1.0f), 1.0f, 0.6f);
    chips->gravity = 1.4f;
    chips->look = ParticleLook::Square;
    return root;
}

GameObject* BuildCoinBurst(Scene& s) {
    GameObject* root = Root(s, "FX_CoinBurst", EffectTemplates::kCoinBurstLife);
    ParticleSystem* coins = Layer(root, "Coins", 20);
    coins->shape = ParticleShape::Cone;
    coins->coneAngle = 40.0f;
    coins->radius = 0.2f;
    Speed(coins, 3.5f, 6.0f);
    Lifetime(coins, 0.8f, 1.2f);
    Size(coins, 0.2f, 0.3f);
    Colors(coins, kGold, kGoldDeep, 1.0f, 0.7f);
    coins->gravity = 1.3f;
    coins->look = ParticleLook::Disc;

    // The glints start just after the coins and shrink to nothing by 0.65 s at the latest, while
    // the coins last at least 0.8 s.
    ParticleSystem* glints = Layer(root, "Glints", 12, 0.05f);
    glints->shape = ParticleShape::Sphere;
    glints->radius = 0.5f;
    Speed(glints, 0.5f, 1.5f);
    Lifetime(glints, 0.3f, 0.6f);
    Size(glints, 0.08f, 0.16f, 1.2f, 0.0f);
    Colors(glints, vec4(1.0f), kGold);
    return root;
}

// Relic bursts grow with the quality: more orbs, a second ring from Gold
// on, rising motes that last longer.
GameObject* BuildRelic(Scene& s, int quality) {
    // quality indexes the name and both colour tables unchecked, so it must be 0 to 3, in the
    // order blue, purple, gold, red. A further quality needs an entry in all three.
    static const char* names[] = {"FX_RelicBlue", "FX_RelicPurple", "FX_RelicGold", "FX_RelicRed"};
    static const vec4 main[] = {{0.35f, 0.65f, 1.0f, 1.0f}, {0.72f, 0.4f, 1.0f, 1.0f}, {1.0f, 0.82f, 0.28f, 1.0f},
                                {1.0f, 0.32f, 0.26f, 1.0f}};
    static const vec4 light[] = {{0.8f, 0.92f, 1.0f, 1.0f}, {0.92f, 0.8f, 1.0f, 1.0f}, {1.0f, 0.97f, 0.78f, 1.0f},
                                 {1.0f, 0.75f, 0.55f, 1.0f}};
    const vec4& c = main[quality];
    const vec4& l = light[quality];
    const float q = static_cast<float>(quality);
    GameObject* root = Root(s, names[quality], EffectTemplates::kRelicLife);

    // The light tone is used with its alpha replaced by 0.9. The flash size climbs from 1.8 for
    // blue to 3.0 for red.
    Flash(root, vec4(l.x, l.y, l.z, 0.9f), 1.8f + 0.4f * q, 0.35f);
    // This gives 18, 26, 34 and 42 orbs; the particle cap follows, because Layer derives it from
    // the burst count.
    ParticleSystem* orbs = Layer(root, "Orbs", 18 + 8 * quality);
    orbs->shape = ParticleShape::Sphere;
    orbs->radius = 0.3f;
    // Only the upper bound rises, from 4.5 for blue to 7.5 for red, so better relics spread wider
    // but keep some slow orbs near the centre.
    Speed(orbs, 2.5f, 4.5f + q);
    Lifetime(orbs, 0.6f, 1.1f);
    Size(orbs, 0.2f, 0.36f, 1.0f, 0.1f);
    Colors(orbs, c, l);
    orbs->drag = 2.0f;
    orbs->look = ParticleLook::Disc;

    Ripple(root, vec4(l.x, l.y, l.z, 0.9f), 2.4f + 0.3f * q, 0.8f, 0.2f, 1.5f);
    // Index 2 is gold. Its second ring takes the main colour, starts 0.18 s after the first and
    // has a base size of 3.6.
    if (quality >= 2) Ripple(root, vec4(c.x, c.y, c.z, 0.8f), 3.0f + 0.3f * q, 1.0f, 0.2f, 1.6f, 0.18f);

    // No burst here: the motes stream out at a steady rate, under the cap of 64 that Layer gives a
    // burstless layer. Red emits 42 per second for 1.4 s, about 59 in all, so a higher rate or
    // longer duration may need a larger cap.
    ParticleSystem* motes = Layer(root, "Motes", 0);
    motes->duration = 0.8f + 0.2f * q;
    motes->rateOverTime = 18.0f + 8.0f * q;
    motes->shape = ParticleShape::Circle;
    motes->radius = 0.7f;
    Speed(motes, 0.1f, 0.3f);
    Lifetime(motes, 0.8f, 1.3f);
    Size(motes, 0.14f, 0.26f, 1.0f, 0.3f);
    Colors(motes, l, c);
    motes->gravity = -0.12f;
    return root;
}

GameObject* BuildMuzzle(Scene& s) {
    GameObject* root = Root(s, "FX_Muzzle", EffectTemplates::kMuzzleLife);
    ParticleSystem* flash = Flash(root, vec4(1.0f, 0.78f, 0.3f, 1.0f), 1.3f, 0.14f);
    // Three overlapping particles replace Flash's single one and still fit its cap of 9. The index
    // is valid because Flash asks Layer for a burst.
    flash->bursts[0].count = 3;
    flash->shape = ParticleShape::Sphere;
    flash->radius = 0.12f;
    ParticleSystem* core = Flash(root, vec4(1.0f, 1.0f, 0.85f, 1.0f), 0.6f, 0.08f);
    // Flash gives its layers the same name, so this one is renamed to tell the two apart.
    core->gameObject().SetName("Core");
    // The smoke begins 0.03 s in and outlives both flashes, swelling to 2.2 times its size as it
    // thins.
    ParticleSystem* smoke = Layer(root, "Smoke", 10, 0.03f);
    smoke->shape = ParticleShape::Sphere;
    smoke->radius = 0.15f;
    Speed(smoke, 0.6f, 1.6f);
    Lifetime(smoke, 0.6f, 1.0f);
    Size(smoke, 0.35f, 0.6f, 0.8f, 2.2f);
    Colors(smoke, vec4(0.62f, 0.62f, 0.64f, 0.85f), vec4(0.45f, 0.45f, 0.48f, 0.75f));
    smoke->drag = 2.0f;
    smoke->gravity = -0.05f;
    return root;
}

GameObject* BuildExplosion(Scene& s) {
    GameObject* root = Root(s, "FX_Explosion", EffectTemplates::kExplosionLife);
    // Swells to 4.2 units within 0.18 s, so the blast opens with a flash larger than the young
    // fireball.
    Flash(root, vec4(1.0f, 0.95f, 0.7f, 1.0f), 3.0f, 0.18f);
    ParticleSystem* fire = Layer(root, "Fireball", 22);
    fire->shape = ParticleShape::Sphere;
    fire->radius = 0.4f;
    Speed(fire, 2.0f, 5.0f);
    Lifetime(fire, 0.35f, 0.7f);
    Size(fire, 0.8f, 1.4f, 0.8f, 1.8f);
    Colors(fire, vec4(1.0f, 0.86f, 0.3f, 1.0f), vec4(1.0f, 0.42f, 0.1f, 1.0f));
    // Strong drag stops the fire soon after it bursts out, so it gathers into a ball and does not
    // spray.
    fire->drag = 3.5f;

    // Delayed by 0.08 s so the bright fire shows first. Living up to 1.7 s, the smoke is the last
    // layer to clear.
    ParticleSystem* smoke = Layer(root, "Smoke", 14, 0.08f);
    smoke->shape = ParticleShape::Sphere;
    smoke->radius = 0.6f;
    Speed(smoke, 0.8f, 2.0f);
    Lifetime(smoke, 1.0f, 1.7f);
    Size(smoke, 0.9f, 1.5f, 0.8f, 2.2f);
    Colors(smoke, vec4(0.28f, 0.26f, 0.25f, 0.8f), vec4(0.45f, 0.43f, 0.42f, 0.7f));
    smoke->drag = 1.5f;
    smoke->gravity = -0.06f;

    ParticleSystem* debris = Layer(root, "Debris", 12);
    debris->shape = ParticleShape::Hemisphere;
    debris->radius = 0.3f;
    // Debris leaves at 5 to 9 against the fire's 2 to 5, so it breaks out of the fireball before
    // the strong gravity pulls it down.
    Speed(debris, 5.0f, 9.0f);
    Lifetime(debris, 0.7f, 1.2f);
    Size(debris, 0.12f, 0.24f);
    Colors(debris, vec4(0.25f, 0.18f, 0.12f, 1.0f), vec4(0.5f, 0.36f, 0.22f, 1.0f), 1.0f, 0.8f);
    debris->gravity = 1.6f;
    debris->look = ParticleLook::Square;

    Ripple(root, vec4(1.0f, 0.9f, 0.75f, 0.7f), 4.0f, 0.5f, 0.2f, 1.6f);
    return root;
}

GameObject* BuildHit(Scene& s) {
    GameObject* root = Root(s, "FX_Hit", EffectTemplates::kHitLife);
    Flash(root, vec4(1.0f, 1.0f, 0.9f, 0.95f), 0.9f, 0.12f);
    ParticleSystem* sparks = Layer(root, "Sparks", 12);
    sparks->shape = ParticleShape::Sphere;
    sparks->radius = 0.1f;
    Speed(sparks, 3.0f, 6.0f);
    // Short lives keep the hit compact: even the fastest spark covers only about 2.4 units (6 for
    // 0.4 s), and drag cuts that further.
    Lifetime(sparks, 0.2f, 0.4f);
    Size(sparks, 0.25f, 0.4f);
    Colors(sparks, vec4(1.0f, 0.95f, 0.6f, 1.0f), vec4(1.0f, 0.6f, 0.2f, 1.0f));
    sparks->gravity = 0.6f;
    sparks->drag = 1.5f;
    // Streak draws the sparks as lines, which lets such brief particles show their direction.
    sparks->look = ParticleLook::Streak;
    return root;
}

GameObject* BuildConfetti(Scene& s) {
    GameObject* root = Root(s, "FX_Confetti", EffectTemplates::kConfettiLife);
    static const vec4 pairs[][2] = {
        {{1.0f, 0.3f, 0.3f, 1.0f}, {1.0f, 0.6f, 0.2f, 1.0f}},
        {{0.25f, 0.6f, 1.0f, 1.0f}, {0.3f, 0.9f, 0.95f, 1.0f}},
        {{0.35f, 0.85f, 0.35f, 1.0f}, {1.0f, 0.9f, 0.25f, 1.0f}},
        {{1.0f, 0.45f, 0.8f, 1.0f}, {0.65f, 0.4f, 1.0f, 1.0f}},
    };
    // Each colour pair gets its own layer, so flakes blend only within a pair. The layers start at
    // 0, 0.04, 0.08 and 0.12 s and release 96 flakes in all; the loop count must match the rows of
    // pairs.
    for (int i = 0; i < 4; ++i) {
        ParticleSystem* flakes = Layer(root, "Flakes", 24, 0.04f * static_cast<float>(i));
        flakes->shape = ParticleShape::Cone;
        flakes->coneAngle = 38.0f;
        flakes->radius = 0.5f;
        Speed(flakes, 6.0f, 10.0f);
        Lifetime(flakes, 2.0f, 3.0f);
        Size(flakes, 0.14f, 0.24f);
        Colors(flakes, pairs[i][0], pairs[i][1], 1.0f, 0.3f);
        // Weak gravity and drag let the flakes shoot out fast and then sink slowly over their 2 to
        // 3 s.
        flakes->gravity = 0.45f;
        flakes->drag = 1.4f;
        // Alternate layers use squares and discs, so the shapes mix as the cones overlap.
        flakes->look = (i % 2 == 0) ? ParticleLook::Square : ParticleLook::Disc;
    }
    return root;
}

GameObject* BuildWakeFoam(Scene& s) {
    GameObject* root = Root(s, "FX_WakeFoam", EffectTemplates::kWakeFoamLife);
    ParticleSystem* foam = Layer(root, "Foam", 6);
    foam->shape = ParticleShape::Circle;
    foam->radius = 0.3f;
    Speed(foam, 0.3f, 0.8f);
    Lifetime(foam, 1.0f, 1.4f);
    // The patches widen as they fade, the largest to about 1.2 units, so the foam dissolves into
    // the water.
    Size(foam, 0.4f, 0.7f, 0.8f, 1.7f);
    Colors(foam, kFoam, vec4(0.9f, 0.97f, 1.0f, 0.8f), 0.7f, 0.0f);
    foam->drag = 1.5f;
    foam->horizontal = true;
    return root;
}

GameObject* BuildBubbleBurst(Scene& s) {
    GameObject* root = Root(s, "FX_BubbleBurst", EffectTemplates::kBubbleBurstLife);
    ParticleSystem* bubbles = Layer(root, "Bubbles", 20);
    bubbles->shape = ParticleShape::Sphere;
    bubbles->radius = 0.35f;
    Speed(bubbles, 0.4f, 1.2f);
    Lifetime(bubbles, 0.8f, 1.4f);
    Size(bubbles, 0.08f, 0.22f, 0.6f, 1.1f);
    Colors(bubbles, vec4(0.85f, 0.97f, 1.0f, 0.9f), vec4(0.6f, 0.9f, 1.0f, 0.8f), 0.9f, 0.0f);
    // Bubbles rise under negative gravity, while the drag below keeps them from racing upwards.
    bubbles->gravity = -0.25f;
    bubbles->drag = 1.0f;
    // The ring look leaves the middle open, so each particle reads as a bubble and not a dot.
    bubbles->look = ParticleLook::Ring;
    return root;
}

GameObject* BuildZap(Scene& s) {
    GameObject* root = Root(s, "FX_Zap", EffectTemplates::kZapLife);
    Flash(root, vec4(0.75f, 0.9f, 1.0f, 0.9f), 1.4f, 0.15f);
    ParticleSystem* arcs = Layer(root, "Arcs", 10);
    // Bursts of 10, 8 and 6 arcs come 0.06 s apart, and with lives of at most 0.18 s they flicker.
    // Layer sized its window and cap for the first burst alone (0.05 s and 18), so both are raised
    // below to suit the last burst and all 24 arcs.
    arcs->bursts.push_back({0.06f, 8});
    arcs->bursts.push_back({0.12f, 6});
    arcs->duration = 0.15f;
    arcs->maxParticles = 32;
    arcs->shape = ParticleShape::Sphere;
    arcs->radius = 0.2f;
    Speed(arcs, 6.0f, 10.0f);
    Lifetime(arcs, 0.08f, 0.18f);
    Size(arcs, 0.3f, 0.55f);
    Colors(arcs, vec4(0.6f, 0.9f, 1.0f, 1.0f), vec4(1.0f), 1.0f, 0.3f);
    arcs->look = ParticleLook::Streak;
    return root;
}

GameObject* BuildGrabRing(Scene& s) {
    FXAutoRelease* fx = nullptr;
    GameObject* root = Root(s, "FX_GrabRing", EffectTemplates::kGrabRingLife, &fx);
    // The ring itself: SetRing gives it the hook's radius and colour.
    ParticleSystem* ring = Ripple(root, vec4(1.0f, 1.0f, 1.0f, 0.9f), 2.0f, 0.6f, 0.75f, 1.0f);
    ring->gameObject().SetName("Ring");
    ring->alphaAtStart = 1.0f;
    // Kept on the root's component, so the ring can be reached without searching the children by
    // name. It grows from 0.75 to 1.0 of its size and so ends exactly at the size it is given.
    fx->ringSystem = ring;
    // A faint water flash inside it.
    ParticleSystem* glow = Layer(root, "Glow", 1);
    // The glow peaks at 1.56 units and is gone after 0.35 s, so with the default size the ring's
    // 2.0 units and 0.6 s outdo it.
    glow->shape = ParticleShape::Point;
    glow->horizontal = true;
    Speed(glow, 0.0f, 0.0f);
    Lifetime(glow, 0.35f, 0.35f);
    Size(glow, 1.2f, 1.2f, 0.6f, 1.3f);
    Colors(glow, vec4(1.0f, 1.0f, 1.0f, 0.35f), vec4(0.8f, 0.95f, 1.0f, 0.3f));
    return root;
}

// --- The gull --------------------------------------------------------------------

GameObject* BuildGull(Scene& s) {
    // The material and both meshes are function statics: the first call builds them and later
    // calls share them. White leaves the colours baked into the mesh parts unchanged.
    static const engine::MaterialPtr feathers = engine::Material::Create(vec4(1.0f));
    static const engine::MeshPtr body = [] {
        // The parts are laid out along Z, with the head and beak at +Z and the tail at -Z, so the
        // bird faces +Z. The capsule and cone are turned 90 degrees about X to lie along that
        // line.
        engine::MeshPtr torso = engine::MeshBuilder::Capsule(0.16f, 0.7f, 10, 6);
        engine::MeshPtr head = engine::MeshBuilder::Sphere(0.13f, 10, 6);
        engine::MeshPtr beak = engine::MeshBuilder::Cone(0.04f, 0.16f, 6);
        engine::MeshPtr tail = engine::MeshBuilder::Box(vec3(0.22f, 0.03f, 0.18f));
        using engine::MeshBuilder;
        // The part list holds raw pointers, so the local mesh handles must stay alive until
        // Combine returns.
        return MeshBuilder::Flatten(*MeshBuilder::Combine({
            {torso.get(), MeshBuilder::TRS(vec3(0), vec3(90, 0, 0)), vec4(0.97f, 0.97f, 0.95f, 1.0f)},
            {head.get(), MeshBuilder::TRS(vec3(0, 0.06f, 0.36f)), vec4(1.0f)},
            {beak.get(), MeshBuilder::TRS(vec3(0, 0.05f, 0.52f), vec3(90, 0, 0)), vec4(1.0f, 0.7f, 0.2f, 1.0f)},
            {tail.get(), MeshBuilder::TRS(vec3(0, 0.02f, -0.4f)), vec4(0.55f, 0.58f, 0.62f, 1.0f)},
        }));
    }();
    // A wing reaches out along +X from the shoulder; the tips are grey.
    static const engine::MeshPtr wing = [] {
        using engine::MeshBuilder;
        // Centred at half its 0.45 length, the inner box starts at x = 0, which puts the flapping
        // hinge at the shoulder. The tip begins near 0.43 and overlaps it slightly, so no gap
        // shows.
        engine::MeshPtr inner = MeshBuilder::Box(vec3(0.45f, 0.025f, 0.26f));
        engine::MeshPtr tip = MeshBuilder::Box(vec3(0.3f, 0.02f, 0.18f));
        return MeshBuilder::Flatten(*MeshBuilder::Combine({
            {inner.get(), MeshBuilder::TRS(vec3(0.225f, 0, 0)), vec4(0.95f, 0.95f, 0.95f, 1.0f)},
            {tip.get(), MeshBuilder::TRS(vec3(0.58f, 0, -0.04f), vec3(0, -12, 0)), vec4(0.3f, 0.32f, 0.36f, 1.0f)},
        }));
    }();

    GameObject* root = s.CreateObject("Gull");
    root->AddComponent<GullFlight>();
    GameObject* model = s.CreateObject("Body", &root->transform());
    model->AddComponent<engine::MeshRenderer>(body, feathers);
    // side is -1 for the left wing and +1 for the right, and also serves as the sign of the
    // shoulder offset and of the swing.
    for (int side = -1; side <= 1; side += 2) {
        GameObject* w = s.CreateObject(side < 0 ? "WingL" : "WingR", &root->transform());
        w->transform().SetLocalPosition(vec3(0.1f * static_cast<float>(side), 0.05f, 0.05f));
        // The left wing is the right one turned about the body's axis.
        w->transform().SetLocalRotation(engine::AngleAxis(side < 0 ? 180.0f : 0.0f, vec3(0, 0, 1)));
        w->AddComponent<engine::MeshRenderer>(wing, feathers);
        auto* flap = w->AddComponent<ProceduralMotion>();
        flap->mode = ProceduralMotion::Mode::Swing;
        flap->axis = vec3(0, 0, 1);
        // Opposite signs make the wings beat together: a positive turn about Z lifts the wing
        // reaching along +X, and a negative one lifts the wing along -X.
        flap->amount = 28.0f * static_cast<float>(side);
        flap->speed = 5.5f;
        // With random phases the two wings could fall out of step.
        flap->randomPhase = false;
    }
    return root;
}

}  // namespace

// The set is built on the first call, and later calls return the same one.
const EffectTemplates& EffectTemplates::I() {
    static const EffectTemplates set;
    return set;
}

// The names repeat those the builders give their root objects, so a rename has to be made in both
// places. The lambdas fix the extra argument of the shared builders: the size of a splash, or a
// relic quality of 0 to 3 in the order of BuildRelic's tables.
EffectTemplates::EffectTemplates()
    : splashSmall("FX_SplashSmall", [](Scene& s) { return BuildSplash(s, false); }),
      splashBig("FX_SplashBig", [](Scene& s) { return BuildSplash(s, true); }),
      collect("FX_Collect", BuildCollect),
      buildPuff("FX_BuildPuff", BuildBuildPuff),
      confetti("FX_Confetti", BuildConfetti),
      explosion("FX_Explosion", BuildExplosion),
      hit("FX_Hit", BuildHit),
      coinBurst("FX_CoinBurst", BuildCoinBurst),
      muzzle("FX_Muzzle", BuildMuzzle),
      wakeFoam("FX_WakeFoam", BuildWakeFoam),
      grabRing("FX_GrabRing", BuildGrabRing),
      relicBlue("FX_RelicBlue", [](Scene& s) { return BuildRelic(s, 0); }),
      relicPurple("FX_RelicPurple", [](Scene& s) { return BuildRelic(s, 1); }),
      relicGold("FX_RelicGold", [](Scene& s) { return BuildRelic(s, 2); }),
      relicRed("FX_RelicRed", [](Scene& s) { return BuildRelic(s, 3); }),
      bubbleBurst("FX_BubbleBurst", BuildBubbleBurst),
      zap("FX_Zap", BuildZap),
      gull("Gull", BuildGull) {}

}  // namespace game
