#pragma once
// GLShaderSources: the GLSL 3.30 sources of the GL backend's few programs.
// The water program gets the wave table (OceanWaveTable.h) written into
// its source as constants, so the drawn sea and the CPU wave model share
// one set of numbers.

#include <string>

namespace engine {

struct GLShaderSource {
    std::string vertex;
    std::string fragment;
};

class GLShaderSources {
public:
    static GLShaderSource Lit();      // meshes, instanced
    static GLShaderSource Shadow();   // depth only, instanced
    static GLShaderSource Water();    // the sea patches
    static GLShaderSource Sky();      // full-screen gradient
    static GLShaderSource Color();    // lines, trails, particles
    static GLShaderSource Post();     // grade, depth of field, occlusion, scaling
    static GLShaderSource Overlay();  // the 2D draw lists
    // The GLSL that defines the wave constants and waveHeight() (exposed for tests).
    static std::string WaveFunctions();
};

}  // namespace engine
