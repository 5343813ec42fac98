/*
 * Builds the frame's RenderList from a scene and a camera: what to draw, in which order, and the
 * statistics. Collect sets up the view and shadow matrices first, since culling depends on them,
 * then walks the drawable renderers once and files each by kind. Occlusion, batching and counting
 * follow that walk because they need the complete lists. The lists hold raw pointers to renderers,
 * meshes and materials, so these must outlive the use of the list.
 */
#include "engine/render/RenderCollector.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderQuality.h"

namespace engine {
namespace {

// One shared instance, so meshes without a material compare equal by address and can batch
// together.
const Material& DefaultMaterial() {
    static const Material m;
    return m;
}

// Same mesh and material together (one instanced draw), nearest first
// within a batch.
bool BatchLess(const DrawItem& a, const DrawItem& b) {
    if (a.mesh != b.mesh) return a.mesh < b.mesh;
    if (a.material != b.material) return a.material < b.material;
    return a.distance < b.distance;
}

// Batches are drawn nearest first (by their nearest item): what is hidden
// behind nearer geometry then fails the depth test before it is shaded,
// which is most of the cost on a software rasteriser.
void MakeBatches(std::vector<DrawItem>& items, std::vector<DrawBatch>& batches) {
    // Sorting first makes equal mesh and material pairs adjacent and puts the nearest item at the
    // start of each run, which the batch sort below reads as the batch's distance.
    std::sort(items.begin(), items.end(), BatchLess);
    batches.clear();
    for (uint32_t i = 0; i < items.size(); ++i) {
        // Opens a batch whenever the pair changes: sorted items A A B become {0, 2} and {2, 1}.
        if (batches.empty() || items[batches.back().first].mesh != items[i].mesh ||
            items[batches.back().first].material != items[i].material)
            batches.push_back({i, 0});
        ++batches.back().count;
    }
    // Only the batches move. The items must stay put from here on, because each batch refers to
    // them by index.
    std::stable_sort(batches.begin(), batches.end(),
                     [&items](const DrawBatch& a, const DrawBatch& b) { return items[a.first].distance < items[b.first].distance; });
}

// Orthographic light box of half size r around centre, snapped to shadow
// texels so the map does not shimmer as the camera moves.
glm::mat4 ShadowMatrix(const glm::vec3& lightDir, const glm::vec3& centre, float r, int mapSize) {
    // A nearly vertical light would be parallel to the usual up vector and leave the rotation
    // undefined, so z serves as up instead.
    glm::quat rot = LookRotation(lightDir, std::abs(lightDir.y) > 0.99f ? glm::vec3(0, 0, 1) : glm::vec3(0, 1, 0));
    glm::mat4 toLight = glm::mat4_cast(glm::inverse(rot));
    glm::vec3 lc = glm::vec3(toLight * glm::vec4(centre, 1.0f));
    // World size of one shadow texel: r = 20 with a 2048 map gives 40 / 2048, about 0.02 units.
    // The box centre moves only in such steps.
    float texel = 2.0f * r / static_cast<float>(mapSize > 0 ? mapSize : 1);
    lc.x = std::floor(lc.x / texel) * texel;
    lc.y = std::floor(lc.y / texel) * texel;
    // The depth range is 4r long and lopsided about the centre. With lc.z = 0 and r = 10 it runs
    // from -30 to 10, which the matrix maps to -1 and 1.
    float zmin = lc.z - 3.0f * r, zmax = lc.z + r;
    glm::mat4 proj(1.0f);
    proj[0][0] = 1.0f / r;
    proj[1][1] = 1.0f / r;
    proj[2][2] = 2.0f / (zmax - zmin);
    proj[3][0] = -lc.x / r;
    proj[3][1] = -lc.y / r;
    proj[3][2] = -(zmax + zmin) / (zmax - zmin);
    return proj * toLight;
}

}  // namespace

// Empties the frame's lists and resets the counts except the running frame number. The drawable
// cache is left alone; Collect decides when it is stale.
void RenderList::Clear() {
    camera = nullptr;
    light = nullptr;
    opaque.clear();
    opaqueBatches.clear();
    transparent.clear();
    dynamics.clear();
    dynamicVertices.clear();
    ocean = nullptr;
    oceanPatches.clear();
    shadows = false;
    casters.clear();
    casterBatches.clear();
    int frames = stats.frames;
    stats = FrameStats{};
    stats.frames = frames;
}

// Without a main camera in this scene the list is left empty but sized, and the frame number does
// not advance.
bool RenderCollector::Collect(const Scene& scene, int width, int height, RenderList& out) {
    Camera* cam = Camera::Main();
    if (!cam || &cam->scene() != &scene) {
        out.Clear();
        out.width = width;
        out.height = height;
        return false;
    }
    return Collect(scene, *cam, width, height, out);
}

bool RenderCollector::Collect(const Scene& scene, const Camera& camera, int width, int height, RenderList& out) {
    out.Clear();
    out.stats.frames++;
    out.camera = &camera;
    out.width = width;
    out.height = height;
    float aspect = height > 0 ? static_cast<float>(width) / static_cast<float>(height) : 1.0f;
    out.view = camera.ViewMatrix();
    out.projection = camera.ProjectionMatrix(aspect);
    out.viewProjection = out.projection * out.view;
    out.frustum = Frustum(out.viewProjection);
    const Transform& ct = camera.transform();
    out.basis = {ct.Position(), ct.Right(), ct.Up(), ct.Forward()};

    const RenderQuality& q = RenderQuality::I();
    const Light* light = Light::Main();
    // A main light that belongs to another scene is ignored, which also leaves this frame without
    // shadows.
    if (light && &light->scene() != &scene) light = nullptr;
    out.light = light;
    Frustum shadowFrustum;
    if (light && light->shadows && q.shadowDistance > 0.0f && q.shadowMapSize > 0) {
        out.shadows = true;
        // A shadow distance of 40 gives r = 20 and a box centred 20 units ahead. If the view ray
        // meets the plane y = 0 closer than 40, the box is centred on that point instead.
        float r = std::max(q.shadowDistance * 0.5f, 4.0f);
        glm::vec3 centre = out.basis.position + out.basis.forward * r;
        glm::vec3 hit;
        Ray ray{out.basis.position, out.basis.forward};
        float dist = 0.0f;
        if (RayPlaneY(ray, 0.0f, hit, &dist) && dist < q.shadowDistance) centre = hit;
        out.shadowViewProjection = ShadowMatrix(light->Direction(), centre, r, q.shadowMapSize);
        shadowFrustum = Frustum(out.shadowViewProjection);
    }

    // Window pixels per unit of bounding radius at distance 1 (perspective)
    // or at any distance (orthographic): radius x P[1][1] x height spans
    // the sphere's diameter.
    const bool perspective = out.projection[3][3] == 0.0f;
    // With P[1][1] = 1.732 and a height of 1080 the scale is about 1870, so a radius of 0.5 at
    // distance 50 spans about 19 pixels. Zero switches far looks off.
    const float farPixelScale = q.farLookPixels > 0.0f ? out.projection[1][1] * static_cast<float>(height) : 0.0f;
    const bool occlusion = q.occlusionCulling;
    bool drawing = false;  // an occluder has started this frame's occlusion buffer

    // The filtered list is reused until the scene or the participation counter changes. The
    // conditions below are not tested again in between, so a change to them has to move the
    // counter.
    if (out.drawableOf != &scene || out.drawableAt != Scene::ParticipationChanges()) {
        out.drawable.clear();
        for (Renderer* r : Renderer::All())
            if (&r->scene() == &scene && r->IsDrawn() && !r->IsDestroyRequested()) out.drawable.push_back(r);
        out.drawableOf = &scene;
        out.drawableAt = Scene::ParticipationChanges();
    }
    for (Renderer* r : out.drawable) {
        int layer = r->gameObject().Layer();
        // The range test comes first because shifting by a negative amount or by 32 and more is
        // undefined.
        if (layer < 0 || layer > 31 || !(camera.cullingMask & (1u << layer))) continue;
        out.stats.renderersConsidered++;
        switch (r->Kind()) {
        case RendererKind::Mesh: {
            auto* mr = static_cast<MeshRenderer*>(r);
            const Mesh* mesh = mr->mesh().get();
            if (!mesh || mesh->indices.empty()) continue;
            DrawItem item;
            item.renderer = mr;
            item.mesh = mesh;
            item.material = mr->material() ? mr->material().get() : &DefaultMaterial();
            item.model = mr->transform().LocalToWorld();
            item.tint = mr->TintColor();
            item.flash = mr->Flash();
            Bounds b = mesh->LocalBounds().Transformed(item.model);
            item.distance = glm::distance(b.center, out.basis.position);
            if (mesh->farLook && farPixelScale > 0.0f && mesh->farLook->TriangleCount() < mesh->TriangleCount()) {
                // Diameter on screen: perspective shrinks with distance,
                // an orthographic view does not.
                const float radius = glm::length(b.extents);
                // The near clip distance as a floor avoids dividing by zero when the camera sits
                // at the object's centre.
                const float px = perspective ? radius * farPixelScale / std::max(item.distance, camera.nearClip)
                                             : radius * farPixelScale;
                // The swap happens before the item is filed, so shadows, batching and triangle
                // counts all use the simpler mesh. An empty far look drops the object's shadow as
                // well.
                if (px < q.farLookPixels) {
                    item.mesh = mesh->farLook.get();
                    if (item.mesh->indices.empty()) continue;  // a detail left out far away
                    item.tint *= mesh->farLookTint;
                    out.stats.farLooks++;
                }
            }
            bool transparent = item.material->transparent || item.tint.w < 0.999f;
            // Tested before the camera frustum, since an object off screen can still throw its
            // shadow into view.
            if (out.shadows && mr->castShadows && !transparent && shadowFrustum.Intersects(b)) out.casters.push_back(item);
            if (!out.frustum.Intersects(b)) {
                out.stats.culled++;
                continue;
            }
            // A negative x extent marks a mesh without an occluder box. The buffer is begun at the
            // first real occluder, so a frame with none skips the occlusion work entirely.
            if (!transparent && occlusion && item.mesh->occluder.extents.x >= 0.0f) {
                if (!drawing) {
                    out.occlusion.Begin(out.viewProjection, out.basis.position, out.basis.forward, perspective, width, height);
                    drawing = true;
                }
                out.occlusion.AddBox(item.model, item.mesh->occluder);
            }
            (transparent ? out.transparent : out.opaque).push_back(item);
            break;
        }
        case RendererKind::Ocean:
            // Only the first ocean met is drawn; further ones are passed over.
            if (!out.ocean) {
                out.ocean = static_cast<OceanSurface*>(r);
                out.ocean->BuildPatches(out.frustum, out.basis.position, out.basis.forward, out.oceanPatches);
            }
            break;
        case RendererKind::Line:
        case RendererKind::Trail:
        case RendererKind::Particles: {
            if (!out.frustum.Intersects(r->WorldBounds())) {
                out.stats.culled++;
                continue;
            }
            size_t before = out.dynamicVertices.size();
            r->BuildGeometry(out.basis, out.dynamicVertices);
            // Systems without vertices, such as one with no live particles, are not listed even
            // though their bounds passed the test.
            if (out.dynamicVertices.size() > before) out.dynamics.push_back(r);
            break;
        }
        }
    }

    // Opaque items wholly behind the occluders (an occluder never hides
    // itself: its box lies within its bounds).
    if (drawing) {
        // Must wait until all occluders are in, as renderers come in no depth order, and must
        // precede MakeBatches, whose indices an erase would shift. Casters keep their entries, so
        // a hidden object still casts its shadow.
        out.occlusion.Finish();
        const size_t before = out.opaque.size();
        std::erase_if(out.opaque, [&out](const DrawItem& it) {
            return out.occlusion.Hides(it.mesh->LocalBounds().Transformed(it.model));
        });
        out.stats.occluded = static_cast<int>(before - out.opaque.size());
    }

    MakeBatches(out.opaque, out.opaqueBatches);
    MakeBatches(out.casters, out.casterBatches);
    // Farthest first, so that nearer transparent surfaces blend over those behind them.
    std::sort(out.transparent.begin(), out.transparent.end(),
              [](const DrawItem& a, const DrawItem& b) { return a.distance > b.distance; });

    FrameStats& s = out.stats;
    s.meshItems = static_cast<int>(out.opaque.size() + out.transparent.size());
    s.shadowCasters = static_cast<int>(out.casters.size());
    for (const auto& it : out.opaque) s.triangles += static_cast<int64_t>(it.mesh->TriangleCount());
    for (const auto& it : out.transparent) s.triangles += static_cast<int64_t>(it.mesh->TriangleCount());
    for (const auto& it : out.casters) s.shadowTriangles += static_cast<int64_t>(it.mesh->TriangleCount());
    s.oceanPatches = static_cast<int>(out.oceanPatches.size());
    // The backend draws the sea once per grid density.
    int seaDraws = 0;
    for (size_t i = 0; i < out.oceanPatches.size(); ++i) {
        const OceanPatch& p = out.oceanPatches[i];
        s.triangles += OceanSurface::TrianglesPerPatch(p.quads);
        bool seen = false;
        // Counts distinct densities by looking back through earlier patches: quads of 12, 12, 1,
        // 12 make two draws.
        for (size_t j = 0; j < i && !seen; ++j) seen = out.oceanPatches[j].quads == p.quads;
        if (!seen) ++seaDraws;
    }
    s.dynamicRenderers = static_cast<int>(out.dynamics.size());
    s.dynamicTriangles = static_cast<int>(out.dynamicVertices.size() / 3);
    s.triangles += s.dynamicTriangles + s.shadowTriangles;
    // Opaque and caster batches cost one call each, transparent items one apiece, and all dynamic
    // geometry together a single call.
    s.drawCalls = static_cast<int>(out.opaqueBatches.size() + out.transparent.size() + out.casterBatches.size()) +
                  seaDraws + (s.dynamicTriangles > 0 ? 1 : 0);
    return true;
}

}  // namespace engine
