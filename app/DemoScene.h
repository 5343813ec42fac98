#pragma once
// DemoScene: a small raft-on-sea scene built from the engine alone, to show
// and check the look of the renderer (`brinevale --demo-scene`).
//
// Build() fills a scene with a camera, the sun, a raft of tiles with a hut
// and a figure, floating salvage, a rope, chimney smoke and the sea, and
// sets the sky, fog and ambient. Tick() publishes the wave globals the
// water shader reads; call it once per frame before the scene's frame.

namespace engine {
class Scene;
}

class DemoScene {
public:
    static void Build(engine::Scene& scene);
    static void Tick();
    // CPU height of the demo sea (the same six waves the shader draws).
    static float WaveHeight(float x, float z);
};
