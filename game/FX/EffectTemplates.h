#pragma once
// EffectTemplates: the game's own effect templates, built in code.
//
// We have no art assets, so every effect is a small tree of particle
// systems (and, for the gull, simple meshes). Each effect root carries an
// FXAutoRelease with the effect's lifetime; no system plays on its own, the
// release component starts them all on Spawn. FXManager::UseDefaultEffects
// points the manager at these; the templates live for the whole run (the
// pool keys on their identity).
//
// Looks, in short:
//   splashSmall / splashBig  droplets thrown up, a ripple ring, foam
//   collect                  a soft flash and golden sparkles rising
//   buildPuff                a dust puff with wood chips
//   coinBurst                gold coins thrown up that fall, with glints
//   relicBlue..relicRed      flash, orbs, an expanding ring and rising motes
//                            in the quality's colour, richer with quality
//   muzzle                   a short flash with a smoke puff
//   explosion                fireball, dark smoke, debris and a shock ring
//   hit                      a white flash with sparks
//   confetti                 four colour streams of flakes bursting upwards
//   wakeFoam                 flat foam patches spreading on the water
//   bubbleBurst              bubbles rising
//   zap                      electric streaks and a blue-white flash
//   grabRing                 a flat ring that grows and fades (recoloured and
//                            resized per use through FXAutoRelease::SetRing)
//   gull                     a gull mesh with flapping wings and GullFlight

#include "engine/core/Scene.h"

namespace game {

class EffectTemplates {
public:
    // The one set of the run.
    static const EffectTemplates& I();

    engine::Template splashSmall;
    engine::Template splashBig;
    engine::Template collect;
    engine::Template buildPuff;
    engine::Template confetti;
    engine::Template explosion;
    engine::Template hit;
    engine::Template coinBurst;
    engine::Template muzzle;
    engine::Template wakeFoam;
    engine::Template grabRing;
    engine::Template relicBlue;
    engine::Template relicPurple;
    engine::Template relicGold;
    engine::Template relicRed;
    engine::Template bubbleBurst;
    engine::Template zap;
    // Decoration: one gull circling the raft.
    engine::Template gull;

    // Lifetimes (seconds of scaled time) of the effects above.
    static constexpr float kSplashSmallLife = 1.4f;
    static constexpr float kSplashBigLife = 2.2f;
    static constexpr float kCollectLife = 1.2f;
    static constexpr float kBuildPuffLife = 1.6f;
    static constexpr float kConfettiLife = 3.5f;
    static constexpr float kExplosionLife = 2.6f;
    static constexpr float kHitLife = 0.7f;
    static constexpr float kCoinBurstLife = 1.8f;
    static constexpr float kMuzzleLife = 1.0f;
    static constexpr float kWakeFoamLife = 1.6f;
    static constexpr float kGrabRingLife = 0.8f;
    static constexpr float kRelicLife = 2.6f;
    static constexpr float kBubbleBurstLife = 1.8f;
    static constexpr float kZapLife = 0.7f;

private:
    EffectTemplates();
};

}  // namespace game
