#pragma once
// GLShaderSources: the GLSL 3.30 sources of the GL backend's few programs.
// The water program gets the wave table (OceanWaveTable.h) written into
// its source as constants, so the drawn sea and the CPU wave model share
// one set of numbers.
//
// Optional features are compiled in or out (a bit set per program) rather
// than switched by uniforms: a software rasteriser runs both sides of a
// branch for every pixel, so a switched-off effect would still cost its
// full price there. The backend compiles each variant on first use.

#include <string>

namespace engine {

struct GLShaderSource {
    std::string vertex;
    std::string fragment;
};

class GLShaderSources {
public:
    // Feature bits of the variants.
    // The Lean bits trade the widest sampling for fewer taps (weak devices).
    // LitMatte is for materials without a texture or gloss (nearly all):
    // it leaves out the texture lookup and the highlight, which a software
    // rasteriser would otherwise pay for on every pixel even when unused.
    enum LitFeature : unsigned { LitShadows = 1, LitCaustics = 2, LitLean = 4, LitMatte = 8 };
    // WaterPrevDepth reads the opaque scene's distances the lit program
    // wrote beside its colour (its second output) last frame, through last
    // frame's view, instead of a copy of this frame's depth: reading this
    // frame's would wait for its opaque pass to finish drawing.
    // WaterLean gives the contact foam the crest foam's grain instead of a
    // finer one of its own (one noise lookup fewer on every sea pixel).
    enum WaterFeature : unsigned { WaterShadows = 1, WaterUnderside = 2, WaterDebugHeight = 4, WaterPrevDepth = 8, WaterLean = 16 };
    // PostVignette darkens the view's edges towards "_EdgeVignetteColor" by
    // the global "_EdgeVignette" (0..1), under the interface.
    enum PostFeature : unsigned { PostOcclusion = 1, PostDepthOfField = 2, PostUnderwater = 4, PostLean = 8, PostVignette = 16 };

    static GLShaderSource Lit(unsigned features = 0);    // meshes, instanced
    static GLShaderSource Shadow();                      // depth only, instanced
    static GLShaderSource Water(unsigned features = 0);  // the sea patches
    static GLShaderSource Sky();                         // full-screen gradient, drawn behind everything
    static GLShaderSource Color();                       // lines, trails, particles
    static GLShaderSource Post(unsigned features = 0);   // grade, depth of field, occlusion, scaling
    static GLShaderSource Overlay();  // the 2D draw lists
    // The GLSL that defines the wave constants and waveHeight() (exposed for tests).
    static std::string WaveFunctions();
};

}  // namespace engine
