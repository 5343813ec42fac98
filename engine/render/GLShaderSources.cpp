/*
 * Builds the GLSL text of the renderer's programs as pairs of vertex and fragment source, with no
 * GL call. A source is joined from pieces in a fixed order: the version line, "#define" lines for
 * the requested features, shared blocks, then the program's own body. The order matters, since the
 * defines switch #ifdef parts in the text after them, and the wave code and the lit, water and
 * colour bodies use names that kCommon declares. The sea's wave tables are printed as GLSL
 * constants from kOceanWaves, so the shader's waves follow that table. The bodies are raw strings,
 * so a mistake in one shows up only when the GL driver compiles it.
 */
#include "engine/render/GLShaderSources.h"

#include <cstdio>
#include <initializer_list>

#include "engine/render/OceanWaveTable.h"

namespace engine {
namespace {

// GLSL allows only blanks and comments ahead of #version, so this goes first in both stages and
// the feature defines come after it.
const char* kHeader = "#version 330 core\n";

// Lighting shared by the lit and water programs.
const char* kCommon = R"GLSL(
uniform vec3 uCamPos;
uniform vec3 uLightDir;     // direction light travels
uniform vec3 uLightColor;   // colour x intensity
uniform vec3 uAmbSky;
uniform vec3 uAmbGround;
uniform vec4 uFog;          // start, end, on, unused
uniform vec3 uFogColor;
uniform float uStormDarken;
uniform float uCausticStrength;
uniform float uOceanTime;
uniform sampler2D uCausticsTex;
uniform int uUseCausticsTex;
uniform sampler2DShadow uShadowMap;
uniform mat4 uShadowVP;
uniform float uShadowStrength;

float shadowFactor(vec3 world, vec3 n) {
#ifndef SHADOWS
    return 1.0;
#else
    vec4 p = uShadowVP * vec4(world + n * 0.06, 1.0);
    vec3 s = p.xyz / p.w * 0.5 + 0.5;
    if (s.x < 0.0 || s.x > 1.0 || s.y < 0.0 || s.y > 1.0 || s.z > 1.0) return 1.0;
    vec2 texel = 1.0 / vec2(textureSize(uShadowMap, 0));
    float z = s.z - 0.0015;
#ifdef LEAN
    // One filtered tap: the comparison filter already blends 2 x 2 texels.
    float lit = texture(uShadowMap, vec3(s.xy, z));
#else
    float lit = 0.0;
    lit += texture(uShadowMap, vec3(s.xy + vec2(-0.5, -0.5) * texel, z));
    lit += texture(uShadowMap, vec3(s.xy + vec2(0.5, -0.5) * texel, z));
    lit += texture(uShadowMap, vec3(s.xy + vec2(-0.5, 0.5) * texel, z));
    lit += texture(uShadowMap, vec3(s.xy + vec2(0.5, 0.5) * texel, z));
    lit *= 0.25;
#endif
    // Fade out at the edge of the shadow box.
    vec2 edge = min(s.xy, 1.0 - s.xy);
    float fade = clamp(min(edge.x, edge.y) * 12.0, 0.0, 1.0);
    return mix(1.0, mix(1.0 - uShadowStrength, 1.0, lit), fade);
#endif
}

// One filtered tap (the sea: wide, soft, and most of the screen).
float shadowFactorSoft(vec3 world) {
#ifndef SHADOWS
    return 1.0;
#else
    vec4 p = uShadowVP * vec4(world + vec3(0.0, 0.06, 0.0), 1.0);
    vec3 s = p.xyz / p.w * 0.5 + 0.5;
    if (s.x < 0.0 || s.x > 1.0 || s.y < 0.0 || s.y > 1.0 || s.z > 1.0) return 1.0;
    float lit = texture(uShadowMap, vec3(s.xy, s.z - 0.0015));
    vec2 edge = min(s.xy, 1.0 - s.xy);
    float fade = clamp(min(edge.x, edge.y) * 12.0, 0.0, 1.0);
    return mix(1.0, mix(1.0 - uShadowStrength, 1.0, lit), fade);
#endif
}

vec3 hemiAmbient(vec3 n) { return mix(uAmbGround, uAmbSky, n.y * 0.5 + 0.5); }

#ifdef CAUSTICS
float causticPattern(vec2 p, float t) {
    if (uUseCausticsTex != 0) {
        float a = texture(uCausticsTex, p * 0.11 + vec2(t * 0.02, t * 0.013)).r;
        float b = texture(uCausticsTex, p * 0.087 - vec2(t * 0.017, -t * 0.021)).r;
        return min(a, b) * 2.0;
    }
    vec2 q = p * 0.8;
    float c = 0.0;
    c += sin(q.x * 1.7 + t * 1.1 + sin(q.y * 1.3 + t * 0.7) * 1.6);
    c += sin(q.y * 1.9 - t * 0.9 + sin(q.x * 1.1 - t * 0.6) * 1.6);
    c += sin((q.x + q.y) * 1.3 + t * 0.8);
    return pow(1.0 - abs(c) / 3.0, 6.0) * 1.6;
}
#endif

// Distance along the view axis of a window depth (near, far clip planes).
uniform vec2 uNearFar;
float linearDepth(float d) {
    float z = d * 2.0 - 1.0;
    return 2.0 * uNearFar.x * uNearFar.y / (uNearFar.y + uNearFar.x - z * (uNearFar.y - uNearFar.x));
}

vec3 applyFog(vec3 c, vec3 world) {
    if (uFog.z < 0.5) return c;
    float d = length(world - uCamPos);
    float f = clamp((d - uFog.x) / max(uFog.y - uFog.x, 0.001), 0.0, 1.0);
    return mix(c, uFogColor, f);
}
)GLSL";

// A mat4 attribute fills four locations, so aModel takes 4 to 7 and aTint can start no earlier
// than 8. The normal goes through the model matrix's upper 3 x 3 rather than its inverse
// transpose, which keeps it perpendicular under rotation and uniform scale; its length may change,
// and the fragment shader normalises it.
const char* kLitVS = R"GLSL(
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec4 aColor;
layout(location = 3) in vec2 aUV;
layout(location = 4) in mat4 aModel;
layout(location = 8) in vec4 aTint;
layout(location = 9) in vec4 aParams;  // flash
uniform mat4 uViewProj;
out vec3 vWorld;
out vec3 vNormal;
out vec4 vColor;
out vec2 vUV;
out float vFlash;
void main() {
    vec4 w = aModel * vec4(aPos, 1.0);
    vWorld = w.xyz;
    vNormal = mat3(aModel) * aNormal;
    vColor = aColor * aTint;
    vUV = aUV;
    vFlash = aParams.x;
    gl_Position = uViewProj * w;
}
)GLSL";

// Diffuse light wraps a little past the edge: a face side-on to the sun still gets 0.15, and the
// term reaches zero at a dot product of about -0.18. Back faces flip their normal, so thin sheets
// are lit from both sides. The gloss exponent runs from 8 to 64 as uGloss goes from 0 to 1. The
// order at the end matters: emission is added after storm darkening so that it does not dim, the
// flash then pulls towards white, and fog comes last so that distance hides both. Since
// fragDistance comes from linearDepth, uNearFar must hold the clip planes built into uViewProj.
const char* kLitFS = R"GLSL(
in vec3 vWorld;
in vec3 vNormal;
in vec4 vColor;
in vec2 vUV;
in float vFlash;
uniform vec4 uMatColor;
uniform vec3 uEmission;
uniform float uGloss;
uniform sampler2D uTex;
uniform int uUseTex;
uniform int uUnlit;
uniform int uReceiveShadows;
layout(location = 0) out vec4 fragColor;
// The opaque pass keeps its distance along the view axis here for the sea
// (half floats: a centimetre or two at the raft's distance); other passes
// draw without a second buffer, which drops it.
layout(location = 1) out float fragDistance;
void main() {
    fragDistance = linearDepth(gl_FragCoord.z);
    vec4 base = uMatColor * vColor;
#ifndef MATTE
    if (uUseTex != 0) base *= texture(uTex, vUV);
#endif
    vec3 c;
    if (uUnlit != 0) {
        c = base.rgb;
    } else {
        vec3 n = normalize(vNormal);
        if (!gl_FrontFacing) n = -n;
        vec3 l = -uLightDir;
        float ndl = max(dot(n, l) * 0.85 + 0.15, 0.0);
        float sh = uReceiveShadows != 0 ? shadowFactor(vWorld, n) : 1.0;
        c = base.rgb * (hemiAmbient(n) + uLightColor * ndl * sh);
#ifndef MATTE
        vec3 v = normalize(uCamPos - vWorld);
        float spec = uGloss * pow(max(dot(n, normalize(l + v)), 0.0), 8.0 + 56.0 * uGloss) * 0.5;
        c += uLightColor * spec * sh;
#endif
        // Light rippling over surfaces below the sea while the eye is under water.
#ifdef CAUSTICS
        if (vWorld.y < 0.0) {
            float depthFade = clamp(1.0 + vWorld.y / 30.0, 0.0, 1.0);
            c += base.rgb * causticPattern(vWorld.xz, uOceanTime) * uCausticStrength * 0.6 * max(n.y, 0.0) * depthFade;
        }
#endif
        c *= 1.0 - 0.45 * clamp(uStormDarken, 0.0, 1.0);
    }
    c += uEmission;
    c = mix(c, vec3(1.0), clamp(vFlash, 0.0, 1.0));
    fragColor = vec4(applyFog(c, vWorld), base.a);
}
)GLSL";

// Takes position and model matrix from the same locations as the lit vertex shader. shadowFactor
// compares against the depths drawn here, so uViewProj in this pass must be the matrix the lit and
// water programs later get as uShadowVP.
const char* kShadowVS = R"GLSL(
layout(location = 0) in vec3 aPos;
layout(location = 4) in mat4 aModel;
uniform mat4 uViewProj;
void main() { gl_Position = uViewProj * (aModel * vec4(aPos, 1.0)); }
)GLSL";

// Nothing to write: the rasteriser stores the depth by itself, and depth is all that the shadow
// lookup reads.
const char* kShadowFS = R"GLSL(
void main() {}
)GLSL";

// A patch's unit grid is scaled by its size and moved to its origin, then lifted by waveHeight.
// Skirt vertices (aGrid.z = 1) hang below the surface by 0.3 plus 2% of the patch size, 1.58 for a
// patch of 64, so larger patches can cover larger gaps. The normal and vCrest come from the wave
// before that drop. vCrest is the height as a share of the highest possible one at this spot; the
// test on env avoids dividing by zero where the waves have faded out.
const char* kWaterVS = R"GLSL(
layout(location = 0) in vec3 aGrid;    // patch-local x, z in 0..1; skirt flag
layout(location = 1) in vec4 aPatch;   // origin x, z, size, level (instanced)
uniform mat4 uViewProj;
uniform float uSurfaceY;
out vec3 vWorld;
out vec3 vNormal;
out float vCrest;
#ifdef PREV_DEPTH
// Where last frame's view saw this point: affine in the point, so carried
// per vertex and interpolated it is what each pixel would work out.
uniform mat4 uPrevViewProj;
out vec4 vPrevClip;
#endif
void main() {
    vec2 xz = aPatch.xy + aGrid.xy * aPatch.z;
    vec3 n;
    float env;
    float h = waveHeight(xz, n, env);
    vec3 w = vec3(xz.x, uSurfaceY + h - aGrid.z * (0.3 + aPatch.z * 0.02), xz.y);
    vWorld = w;
    vNormal = n;
    vCrest = env > 0.0001 ? h / (env * kWaveAmpSum) : 0.0;
#ifdef PREV_DEPTH
    vPrevClip = uPrevViewProj * vec4(w, 1.0);
#endif
    gl_Position = uViewProj * vec4(w, 1.0);
}
)GLSL";

const char* kWaterFS = R"GLSL(
in vec3 vWorld;
in vec3 vNormal;
in float vCrest;
uniform vec4 uDeep;
uniform vec4 uShallow;
uniform vec4 uFoam;
uniform vec4 uUnder;
uniform float uFoamAmount;
uniform float uTintRange;
uniform vec3 uSkyTop;
uniform vec3 uSkyHorizon;
uniform vec3 uSunColor;
uniform sampler2D uSceneDepth;   // the opaque scene: window depth, or distance (PREV_DEPTH)
#ifdef PREV_DEPTH
in vec4 vPrevClip;               // this point through the view that distance was drawn from
#endif
uniform float uSurfaceY;
uniform vec2 uViewport;
uniform sampler2D uNoise;   // tiling value noise, 64 texels per unit of p; green = red at p + 17
out vec4 fragColor;
// Value noise from a small tiling texture (one texel per lattice point,
// filtered): a lookup instead of four hashes per call.
float noise(vec2 p) { return texture(uNoise, (p + 0.5) * (1.0 / 64.0)).r; }
vec2 noisePair(vec2 p) { return texture(uNoise, (p + 0.5) * (1.0 / 64.0)).rg; }  // noise(p), noise(p + 17)
// x^24 and x^220 for the sun's glint by repeated squaring: a few multiplies
// where pow() is a logarithm and an exponential each.
vec2 glintPowers(float x) {
    float x2 = x * x, x4 = x2 * x2, x8 = x4 * x4, x16 = x8 * x8, x32 = x16 * x16, x64 = x32 * x32, x128 = x64 * x64;
    return vec2(x16 * x8, x128 * x64 * x16 * x8 * x4);
}
void main() {
#ifdef DEBUG_HEIGHT
    // Height above the rest level in -2..2, coarse in red, fine in green.
    float hv = clamp((vWorld.y - uSurfaceY) / 4.0 + 0.5, 0.0, 1.0) * 255.0;
    fragColor = vec4(floor(hv) / 255.0, fract(hv), 0.0, 1.0);
    return;
#else
    vec3 n = normalize(vNormal);
    // Fine ripples the grid is too coarse to carry.
    vec2 rp = vWorld.xz * 1.7 + vec2(uOceanTime * 0.6, uOceanTime * 0.45);
    vec2 ripple = noisePair(rp) - 0.5;
    n = normalize(n + vec3(ripple.x, 0.0, ripple.y) * 0.22);
    vec3 v = normalize(uCamPos - vWorld);
#ifdef PREV_DEPTH
    // The opaque scene's distances as the view of uPrevViewProj saw them
    // (last frame's, or this frame's on a first frame): the water between
    // this point and what lies behind it there. Where that view did not see
    // the point (outside it, or behind something that has moved out of the
    // way since) the sea reads deep: a ring of contact foam a frame late
    // rather than a wedge of foam where the view opened up.
    vec4 pc = vPrevClip;
    vec3 pn = pc.xyz / max(pc.w, 1e-5) * 0.5 + 0.5;
    ivec2 texel = clamp(ivec2(pn.xy * uViewport), ivec2(0), ivec2(uViewport) - 1);
    float sceneLin = texelFetch(uSceneDepth, texel, 0).r;
    float fragLin = linearDepth(pn.z);
    bool seen = pc.w > 0.0 && pn.x >= 0.0 && pn.x < 1.0 && pn.y >= 0.0 && pn.y < 1.0 &&
                sceneLin > fragLin - 0.05 - 0.002 * fragLin;  // the half floats' step, with room
    float thickness = seen ? max(sceneLin - fragLin, 0.0) * max(v.y, 0.15) : 1000.0;
#else
    float fragLin = linearDepth(gl_FragCoord.z);
    // The copy has the viewport's size: this pixel's own texel.
    float sceneLin = linearDepth(texelFetch(uSceneDepth, ivec2(gl_FragCoord.xy), 0).r);
    float thickness = max(sceneLin - fragLin, 0.0) * max(v.y, 0.15);
#endif
    // Seen from below (the eye under the surface). Not gl_FrontFacing: the
    // skirts hide level seams and must shade like the surface above them.
#ifdef UNDERSIDE
    if (uCamPos.y < vWorld.y) {
        float up = pow(max(dot(-n, v), 0.0), 2.0);
        vec3 c = mix(uUnder.rgb * 0.6, uUnder.rgb * 1.6 + uLightColor * 0.15, up);
        fragColor = vec4(applyFog(c, vWorld), 1.0);
        return;
    }
#endif
    float deep = 1.0 - exp(-thickness / max(uTintRange, 0.01));
    vec3 body = mix(uShallow.rgb, uDeep.rgb, deep);
    vec3 l = -uLightDir;
    float sh = shadowFactorSoft(vWorld);
    body *= hemiAmbient(n) * 0.75 + uLightColor * (max(dot(n, l), 0.0) * 0.45) * sh;
    float rim = 1.0 - max(dot(n, v), 0.0);
    rim *= rim;
    float fres = 0.04 + 0.66 * rim * rim;
    vec3 r = reflect(-v, n);
    vec3 sky = mix(uSkyHorizon, uSkyTop, clamp(r.y * 1.5, 0.0, 1.0));
    vec3 c = mix(body, sky, fres);
    vec2 gp = glintPowers(max(dot(r, l), 0.0));
    float glint = gp.y * 2.2 + gp.x * 0.18;
    c += uSunColor * uLightColor * glint * sh;
    // Foam on crests and where the water meets things.
    // The streaks' coarse factor is the ripple's noise, already looked up
    // (a lookup is the dearest step of this shader on a software rasteriser).
    float grain = noise(vWorld.xz * 3.1 + uOceanTime * 0.35);
    float streaks = grain * (ripple.x + 0.5);
#ifdef LEAN
    float shoreGrain = grain;
#else
    float shoreGrain = noise(vWorld.xz * 6.0 - uOceanTime);
#endif
    float shore = (1.0 - smoothstep(0.0, 0.16, thickness)) * (0.25 + 0.3 * shoreGrain);
    float crest = smoothstep(0.62, 0.95, vCrest) * smoothstep(0.15, 0.45, streaks);
    float foam = clamp(max(crest * 0.55, shore) * uFoamAmount, 0.0, 1.0);
    c = mix(c, uFoam.rgb * (hemiAmbient(vec3(0, 1, 0)) * 0.4 + uLightColor * 0.7 * sh), foam);
    c *= 1.0 - 0.45 * clamp(uStormDarken, 0.0, 1.0);
    fragColor = vec4(applyFog(c, vWorld), 1.0);
#endif
}
)GLSL";

// One triangle over the whole view, at depth FULLSCREEN_DEPTH (0: the
// middle of the range).
const char* kFullscreenVS = R"GLSL(
#ifndef FULLSCREEN_DEPTH
#define FULLSCREEN_DEPTH 0.0
#endif
out vec2 vUV;
void main() {
    vec2 p = vec2((gl_VertexID << 1) & 2, gl_VertexID & 2);
    vUV = p;
    gl_Position = vec4(p * 2.0 - 1.0, FULLSCREEN_DEPTH, 1.0);
}
)GLSL";

// The sky is drawn after the opaque scene and the sea, at the far plane
// with the depth test on, so it shades only the pixels nothing covers.
const char* kSkyDepth = "#define FULLSCREEN_DEPTH 1.0\n";

// Each pixel's point on the far plane is taken back to world space, and the camera position
// subtracted to get the view direction; uInvViewProj and uCamPos must therefore belong to the same
// view. The sun's edge softens between 70% and 100% of uSunSize, an angle in radians that must be
// above zero, because smoothstep is undefined when its two edges meet. The step cuts the sun off
// just below the horizon. This body declares uCamPos, uFogColor and uStormDarken itself, so
// putting kCommon in front would declare them twice.
const char* kSkyFS = R"GLSL(
in vec2 vUV;
uniform mat4 uInvViewProj;
uniform vec3 uCamPos;
uniform vec3 uTop;
uniform vec3 uHorizon;
uniform vec3 uBottom;
uniform vec3 uSun;
uniform vec3 uSunDir;      // towards the sun
uniform float uSunSize;
uniform vec3 uFogColor;
uniform float uFogOn;
uniform float uStormDarken;
out vec4 fragColor;
void main() {
    vec4 p = uInvViewProj * vec4(vUV * 2.0 - 1.0, 1.0, 1.0);
    vec3 d = normalize(p.xyz / p.w - uCamPos);
    float y = d.y;
    vec3 c = y >= 0.0 ? mix(uHorizon, uTop, pow(clamp(y, 0.0, 1.0), 0.55))
                      : mix(uHorizon, uBottom, pow(clamp(-y, 0.0, 1.0), 0.45));
    float sd = dot(d, normalize(uSunDir));
    float disc = smoothstep(cos(uSunSize), cos(uSunSize * 0.7), sd);
    float glow = pow(max(sd, 0.0), 48.0) * 0.35 + pow(max(sd, 0.0), 6.0) * 0.12;
    c += uSun * (disc + glow) * step(-0.02, y);
    c *= 1.0 - 0.45 * clamp(uStormDarken, 0.0, 1.0);
    // The horizon melts into the fog so the sea's far edge has no seam.
    float band = 1.0 - smoothstep(0.0, 0.12, abs(y));
    c = mix(c, uFogColor, band * uFogOn);
    fragColor = vec4(c, 1.0);
}
)GLSL";

// Positions arrive in world space, with no model matrix, so aPos also serves as the point that fog
// is measured from.
const char* kColorVS = R"GLSL(
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec4 aColor;
layout(location = 2) in vec2 aUV;
uniform mat4 uViewProj;
out vec3 vWorld;
out vec4 vColor;
out vec2 vUV;
void main() {
    vWorld = aPos;
    vColor = aColor;
    vUV = aUV;
    gl_Position = uViewProj * vec4(aPos, 1.0);
}
)GLSL";

// The texture coordinate also selects the shape. A negative u means plain vertex colour; otherwise
// v holds 2 x look plus the position across the sprite. For example v = 4.25 gives look 2, the
// ring, at 0.25 across. Steps of 2 leave a gap, so a sprite's far edge (v = 5) still belongs to
// look 2 instead of spilling into the next. The corners of one sprite must share a look, since v
// is interpolated between them.
const char* kColorFS = R"GLSL(
in vec3 vWorld;
in vec4 vColor;
in vec2 vUV;
out vec4 fragColor;
void main() {
    float a = 1.0;
    if (vUV.x >= 0.0) {
        float look = floor(vUV.y * 0.5);
        vec2 q = vec2(vUV.x, vUV.y - look * 2.0) * 2.0 - 1.0;
        float r = length(q);
        if (look < 0.5) a = pow(clamp(1.0 - r, 0.0, 1.0), 1.5);                 // soft
        else if (look < 1.5) a = 1.0 - smoothstep(0.85, 1.0, r);                 // disc
        else if (look < 2.5) a = smoothstep(0.62, 0.75, r) * (1.0 - smoothstep(0.88, 1.0, r));  // ring
        else if (look < 3.5) a = 1.0;                                            // square
        else a = (1.0 - smoothstep(0.2, 1.0, abs(q.x))) * (1.0 - smoothstep(0.5, 1.0, abs(q.y)));  // streak
    }
    vec4 c = vec4(vColor.rgb, vColor.a * a);
    if (c.a < 0.003) discard;
    fragColor = vec4(applyFog(c.rgb, vWorld), c.a);
}
)GLSL";

// Depth effects run first, then the underwater grade, and the vignette last so that its colour is
// not graded. A neighbour darkens a pixel fully when 0.6 to 1.5 nearer and not at all from 4 on,
// which keeps a distant background free of dark halos around near objects. The LEAN index picks
// taps 0, 3, 4 and 7, so both the inner (even) and outer (odd) radius stay in use. Blur starts
// uRange away from uFocus and is full at twice that: focus 10 and range 4 stay sharp from 6 to 14
// and reach the 5-pixel spiral at 18.
const char* kPostFS = R"GLSL(
in vec2 vUV;
uniform sampler2D uColor;
uniform sampler2D uDepth;
uniform vec2 uNearFar;
uniform vec2 uTexel;       // one source pixel
uniform float uUnder;      // underwater grade weight
uniform float uFocus;
uniform float uRange;
uniform float uTime;
uniform float uVignette;
uniform vec3 uVignetteColor;
out vec4 fragColor;
float lin(float d) {
    float z = d * 2.0 - 1.0;
    return 2.0 * uNearFar.x * uNearFar.y / (uNearFar.y + uNearFar.x - z * (uNearFar.y - uNearFar.x));
}
void main() {
    vec3 c = texture(uColor, vUV).rgb;
#if defined(OCCLUSION) || defined(DEPTH_OF_FIELD)
    {
        float d = lin(texture(uDepth, vUV).r);
#ifdef OCCLUSION
        {
            // Cheap occlusion: neighbours clearly nearer than this pixel darken it.
            float occ = 0.0;
            float rad = clamp(6.0 / max(d, 1.0), 0.3, 3.0);
#ifdef LEAN
            // Four taps, every other one of the full ring, twice as heavy.
            const int kTaps = 4, kStride = 2;
#else
            const int kTaps = 8, kStride = 1;
#endif
            for (int k = 0; k < kTaps; ++k) {
                int i = k * kStride + (kStride - 1) * (k & 1);
                float a = float(i) * 0.785398 + 0.4;
                vec2 o = vec2(cos(a), sin(a)) * rad * (1.0 + float(i & 1) * 1.5) * uTexel * 3.0;
                float ds = lin(texture(uDepth, vUV + o).r);
                float diff = d - ds;
                occ += clamp(diff / 0.6, 0.0, 1.0) * (1.0 - smoothstep(1.5, 4.0, diff));
            }
            c *= 1.0 - 0.45 * occ / float(kTaps);
        }
#endif
#ifdef DEPTH_OF_FIELD
        {
            float coc = clamp((abs(d - uFocus) - uRange) / max(uRange, 0.01), 0.0, 1.0);
            if (coc > 0.01) {
                vec3 acc = c;
                float wsum = 1.0;
#ifdef LEAN
                // The same spiral at half the taps: a software rasteriser
                // pays for every tap on every pixel, blurred or not.
                const int kBlurTaps = 6;
#else
                const int kBlurTaps = 12;
#endif
                for (int i = 0; i < kBlurTaps; ++i) {
                    float a = float(i) * 2.39996;
                    float r = sqrt(float(i + 1) / float(kBlurTaps)) * coc * 5.0;
                    acc += texture(uColor, vUV + vec2(cos(a), sin(a)) * r * uTexel).rgb;
                    wsum += 1.0;
                }
                c = acc / wsum;
            }
        }
#endif
    }
#endif
#ifdef UNDERWATER
    {
        float lum = dot(c, vec3(0.3, 0.55, 0.15));
        vec3 g = mix(vec3(lum), c, 0.55) * vec3(0.55, 0.92, 1.0) + vec3(0.0, 0.04, 0.07);
        vec2 q = vUV - 0.5;
        g *= 1.0 - dot(q, q) * 0.9;
        g += vec3(0.02, 0.05, 0.06) * sin(vUV.y * 40.0 + uTime * 2.0) * 0.15;
        c = mix(c, g, clamp(uUnder, 0.0, 1.0));
    }
#endif
#ifdef VIGNETTE
    {
        // An oval ramp from just past half way out to the corners, squared.
        vec2 e = vUV * 2.0 - 1.0;
        float a = clamp((sqrt(e.x * e.x * 0.9 + e.y * e.y * 1.1) - 0.55) / 0.6, 0.0, 1.0);
        c = mix(c, uVignetteColor, a * a * uVignette);
    }
#endif
    fragColor = vec4(c, 1.0);
}
)GLSL";

// Overlay pixels become target pixels, then clip space: with uScale 2 and a target 1280 wide, x =
// 320 lands on 640, the middle. There is no flip, so y = 0 goes to clip -1, the target's first row
// in GL's order. uVScale stretches v for a texture that stores only its first rows: with 256 of
// 1024 rows the scale is 4, and v = 0.25 reaches the end of what is stored. A full texture needs
// 1.
const char* kOverlayVS = R"GLSL(
layout(location = 0) in vec2 aPos;
layout(location = 1) in vec2 aUV;
layout(location = 2) in vec4 aColor;
uniform vec2 uScreen;   // target pixels
uniform float uScale;   // overlay pixels -> target pixels
uniform float uVScale;  // texture height / rows it stores (a partial texture)
out vec2 vUV;
out vec4 vColor;
void main() {
    vUV = vec2(aUV.x, aUV.y * uVScale);
    vColor = aColor;
    gl_Position = vec4(aPos * uScale / uScreen * 2.0 - 1.0, 0.0, 1.0);
}
)GLSL";

// The texture is sampled for everything drawn, so a flat-coloured shape has to point its
// coordinates at white texels.
const char* kOverlayFS = R"GLSL(
in vec2 vUV;
in vec4 vColor;
uniform sampler2D uTex;
out vec4 fragColor;
void main() { fragColor = texture(uTex, vUV) * vColor; }
)GLSL";

// Prints a float as a GLSL literal. Nine significant digits are enough to read back the same
// float. The value must be finite, as GLSL has no literal for infinity or NaN.
std::string F(float v) {
    // The longest result, such as -1.17549435e-38, has 15 characters, so the buffer has room to
    // spare.
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.9g", static_cast<double>(v));
    std::string s = buf;
    // %g drops the point from whole numbers, and "3" would be an int in GLSL, so it becomes "3.0".
    // A form with an exponent, such as 1e-05, is already a float literal and must not get a
    // suffix.
    if (s.find('.') == std::string::npos && s.find('e') == std::string::npos) s += ".0";
    return s;
}

}  // namespace

// Writes the wave uniforms, the constant tables and waveHeight. The text uses uOceanTime without
// declaring it, so it has to come after kCommon. The wave count of 6 is spelled out in kWaveCount,
// the array sizes, both loops and their separator tests; these must change together with the
// table.
std::string GLShaderSources::WaveFunctions() {
    std::string s;
    s += "uniform float uWaveScale;\nuniform float uCalmRadius;\nuniform vec4 uWaveCenter;\n";
    s += "const int kWaveCount = 6;\n";
    // Each entry packs direction x, direction z and wave number k; the fourth component is
    // padding.
    s += "const vec4 kWaveDirK[6] = vec4[6](";
    float ampSum = 0.0f;
    for (int i = 0; i < 6; ++i) {
        const OceanWave& w = kOceanWaves[i];
        // The last entry (i = 5) closes the array constructor where the others put a comma, since
        // GLSL 3.30 accepts no trailing comma there.
        s += "vec4(" + F(w.dx) + ", " + F(w.dz) + ", " + F(w.k) + ", 0.0)" + (i < 5 ? ", " : ");\n");
    }
    s += "const vec2 kWaveAmpSpeed[6] = vec2[6](";
    for (int i = 0; i < 6; ++i) {
        const OceanWave& w = kOceanWaves[i];
        // With positive amplitudes this sum is the height of all six crests meeting, a bound the
        // waves cannot pass. The water vertex shader divides by it to bring vCrest into -1..1.
        ampSum += w.amplitude;
        s += "vec2(" + F(w.amplitude) + ", " + F(w.speed) + ")" + (i < 5 ? ", " : ");\n");
    }
    s += "const float kWaveAmpSum = " + F(ampSum) + ";\n";
    // waveHeight divides by kFadeEnd - kFadeStart and by kCalmBand, so the end must lie beyond the
    // start and the band must be wider than zero.
    s += "const float kFadeStart = " + F(kOceanFadeStart) + ";\n";
    s += "const float kFadeEnd = " + F(kOceanFadeEnd) + ";\n";
    s += "const float kCalmBand = " + F(kOceanCalmBand) + ";\n";
    s += "const float kCalmFloor = " + F(kOceanCalmFloor) + ";\n";
    // Sums the sine waves and, alongside, their exact slopes for the normal. Speed is added to the
    // phase outside the product with k, so it is in radians per unit of time, not distance. The
    // envelope fades the sea out with distance from uWaveCenter, while the calm area is centred on
    // the world origin: kCalmFloor inside uCalmRadius, rising smoothly to 1 across the band.
    // Halfway across, a floor of 0.2 would give 0.6. The normal treats the envelope as constant,
    // leaving out its own gentle slope.
    s += R"GLSL(
float waveHeight(vec2 xz, out vec3 normal, out float envelope) {
    float h = 0.0, gx = 0.0, gz = 0.0;
    for (int i = 0; i < kWaveCount; ++i) {
        vec4 dk = kWaveDirK[i];
        vec2 as = kWaveAmpSpeed[i];
        float ph = (xz.x * dk.x + xz.y * dk.y) * dk.z + uOceanTime * as.y;
        h += as.x * sin(ph);
        float c = as.x * dk.z * cos(ph);
        gx += c * dk.x;
        gz += c * dk.y;
    }
    float f = clamp(1.0 - (length(xz - uWaveCenter.xz) - kFadeStart) / (kFadeEnd - kFadeStart), 0.0, 1.0);
    float b = clamp((length(xz) - uCalmRadius) / kCalmBand, 0.0, 1.0);
    float c = b * b * (3.0 - 2.0 * b);
    float e = (kCalmFloor + (1.0 - kCalmFloor) * c) * f * max(uWaveScale, 0.0);
    envelope = e;
    normal = normalize(vec3(-e * gx, 1.0, -e * gz));
    return e * h;
}
)GLSL";
    return s;
}

namespace {
// "#define NAME 1" for each set bit (bit i names names[i]).
std::string Defines(unsigned features, std::initializer_list<const char*> names) {
    // The position in the list is the bit: with the names SHADOWS, CAUSTICS, LEAN, MATTE, features
    // = 5 defines SHADOWS and LEAN. Bits past the end of the list are ignored.
    std::string s;
    unsigned bit = 1;
    for (const char* n : names) {
        if (features & bit) s += std::string("#define ") + n + " 1\n";
        // Shifts for names that are off as well, or the later names would slide onto the wrong
        // bits.
        bit <<= 1;
    }
    return s;
}
}  // namespace

// The name order here fixes what the caller's bits mean, so a new feature goes at the end. The
// masks are not interchangeable between programs: LEAN is bit 2 here, bit 4 in Water and bit 3 in
// Post.
GLShaderSource GLShaderSources::Lit(unsigned features) {
    // The defines go only to the fragment stage; the vertex shader has no #ifdef, so its text is
    // the same for every variant.
    const std::string head = std::string(kHeader) + Defines(features, {"SHADOWS", "CAUSTICS", "LEAN", "MATTE"});
    return {std::string(kHeader) + kLitVS, head + kCommon + kLitFS};
}
GLShaderSource GLShaderSources::Shadow() { return {std::string(kHeader) + kShadowVS, std::string(kHeader) + kShadowFS}; }
// Both stages get the same defines, because PREV_DEPTH adds vPrevClip as an output of one and an
// input of the other, and the two must agree for the program to link.
GLShaderSource GLShaderSources::Water(unsigned features) {
    const std::string head = std::string(kHeader) + Defines(features, {"SHADOWS", "UNDERSIDE", "DEBUG_HEIGHT", "PREV_DEPTH", "LEAN"});
    return {head + kCommon + WaveFunctions() + kWaterVS, head + kCommon + WaveFunctions() + kWaterFS};
}
// At depth 1.0 the triangle ties with a depth buffer cleared to 1, so the sky needs a depth test
// that passes on equal; a strict "less" would reject it everywhere.
GLShaderSource GLShaderSources::Sky() {
    return {std::string(kHeader) + kSkyDepth + kFullscreenVS, std::string(kHeader) + kSkyFS};
}
// kCommon is here for applyFog. With no features defined, its shadow functions shrink to returning
// 1 and the caustics drop out.
GLShaderSource GLShaderSources::Color() {
    return {std::string(kHeader) + kColorVS, std::string(kHeader) + kCommon + kColorFS};
}
// The vertex stage gets no FULLSCREEN_DEPTH, so the triangle sits at the default depth; only the
// fragment stage varies with the features.
GLShaderSource GLShaderSources::Post(unsigned features) {
    const std::string head = std::string(kHeader) + Defines(features, {"OCCLUSION", "DEPTH_OF_FIELD", "UNDERWATER", "LEAN", "VIGNETTE"});
    return {std::string(kHeader) + kFullscreenVS, head + kPostFS};
}
// Stands apart from kCommon: the overlay is neither lit nor fogged, so it needs only its own few
// uniforms.
GLShaderSource GLShaderSources::Overlay() {
    return {std::string(kHeader) + kOverlayVS, std::string(kHeader) + kOverlayFS};
}

}  // namespace engine
