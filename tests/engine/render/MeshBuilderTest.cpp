// The procedural mesh library: sizes, outward faces, valid indices,
// combining with per-part colours, faceting.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "engine/render/MeshBuilder.h"

using namespace engine;

namespace {

// ASSERT failures return only from this helper, not from the test that called it, so a caller
// still goes on to its own index loops after a failure here. The name is streamed into each
// message because several shapes share these checks.
void ExpectWellFormed(const Mesh& m, const std::string& name) {
    ASSERT_FALSE(m.positions.empty()) << name;
    EXPECT_EQ(m.normals.size(), m.positions.size()) << name;
    EXPECT_EQ(m.colors.size(), m.positions.size()) << name;
    // Loops over triangles read i, i + 1 and i + 2, which stays in range only if the index count
    // is a multiple of three.
    ASSERT_EQ(m.indices.size() % 3, 0u) << name;
    for (uint32_t i : m.indices) ASSERT_LT(i, m.positions.size()) << name;
}

// For shapes that are convex around the origin every face must point away
// from it: cross(b - a, c - a) agrees with the centroid direction.
void ExpectOutwardFaces(const Mesh& m, const std::string& name) {
    // Totals both checks below, so one bad triangle can add two, and a broken shape gives one
    // failure instead of one per triangle.
    int inward = 0;
    for (size_t i = 0; i < m.indices.size(); i += 3) {
        glm::vec3 a = m.positions[m.indices[i]], b = m.positions[m.indices[i + 1]], c = m.positions[m.indices[i + 2]];
        glm::vec3 n = glm::cross(b - a, c - a);
        // The cross product's length is twice the triangle's area. With two corners merged at a
        // pole its direction is only rounding noise, so its sign means nothing.
        if (glm::length(n) < 1e-9f) continue;  // degenerate at poles
        if (glm::dot(n, (a + b + c) / 3.0f) < 0.0f) ++inward;
        // Vertex normals agree with the winding too.
        if (glm::dot(n, m.normals[m.indices[i]]) < 0.0f) ++inward;
    }
    EXPECT_EQ(inward, 0) << name;
}

TEST(MeshBuilderTest, PrimitivesHaveTheirSizeAndOutwardFaces) {
    // size is the full width along each axis, not the half extents that LocalBounds gives.
    struct Case {
        const char* name;
        std::function<MeshPtr()> make;
        glm::vec3 size;
    };
    // Two rows pin down out-of-range input: a radius of 5 on a unit box must not change its size,
    // and a capsule of radius 0.5 and height 0.2 must come out 1 high, its own diameter.
    const Case cases[] = {
        {"box", [] { return MeshBuilder::Box({2, 1, 0.5f}); }, {2, 1, 0.5f}},
        {"rounded box", [] { return MeshBuilder::RoundedBox({2, 1, 1}, 0.2f, 3); }, {2, 1, 1}},
        {"rounded box, radius too big", [] { return MeshBuilder::RoundedBox({1, 1, 1}, 5.0f, 2); }, {1, 1, 1}},
        {"cylinder", [] { return MeshBuilder::Cylinder(0.5f, 2.0f, 16); }, {1, 2, 1}},
        {"cone", [] { return MeshBuilder::Cone(1.0f, 1.5f, 12); }, {2, 1.5f, 2}},
        {"truncated cone", [] { return MeshBuilder::Cylinder(1.0f, 0.5f, 1.0f, 12); }, {2, 1, 2}},
        {"sphere", [] { return MeshBuilder::Sphere(0.5f, 16, 10); }, {1, 1, 1}},
        {"capsule", [] { return MeshBuilder::Capsule(0.25f, 1.5f, 12, 8); }, {0.5f, 1.5f, 0.5f}},
        {"capsule shorter than its width", [] { return MeshBuilder::Capsule(0.5f, 0.2f); }, {1, 1, 1}},
    };
    for (const Case& c : cases) {
        MeshPtr m = c.make();
        ExpectWellFormed(*m, c.name);
        glm::vec3 size = m->LocalBounds().extents * 2.0f;
        EXPECT_NEAR(size.x, c.size.x, 0.02f) << c.name;
        EXPECT_NEAR(size.y, c.size.y, 0.02f) << c.name;
        EXPECT_NEAR(size.z, c.size.z, 0.02f) << c.name;
        // The outward test measures directions from the origin, so it is only meaningful for a
        // shape centred there.
        EXPECT_NEAR(glm::length(m->LocalBounds().center), 0.0f, 0.02f) << c.name;
        ExpectOutwardFaces(*m, c.name);
    }
}

TEST(MeshBuilderTest, PlaneGridFacesUp) {
    MeshPtr m = MeshBuilder::PlaneGrid(4, 2, 4, 2);
    ExpectWellFormed(*m, "plane");
    // 4 x 2 cells need 5 x 3 = 15 grid points, and two triangles per cell give 16.
    EXPECT_EQ(m->positions.size(), 15u);
    EXPECT_EQ(m->TriangleCount(), 16u);
    for (size_t i = 0; i < m->indices.size(); i += 3) {
        glm::vec3 a = m->positions[m->indices[i]], b = m->positions[m->indices[i + 1]], c = m->positions[m->indices[i + 2]];
        // A flat sheet has no inside, so the winding is compared with +Y instead of the centroid
        // direction.
        EXPECT_GT(glm::cross(b - a, c - a).y, 0.0f);
    }
}

TEST(MeshBuilderTest, CombineTransformsAndTintsEachPart) {
    MeshPtr cube = MeshBuilder::Box({1, 1, 1}, {1, 1, 1, 1});
    MeshPtr red = MeshBuilder::Box({1, 1, 1}, {1, 0, 0, 1});
    // Parts hold raw pointers, so cube and red must outlive this call.
    MeshPtr m = MeshBuilder::Combine({
        {cube.get(), MeshBuilder::TRS({0, 0.5f, 0}), {0.5f, 0.5f, 0.5f, 1}},
        {red.get(), MeshBuilder::TRS({3, 0, 0}, {0, 0, 0}, {2, 2, 2}), {1, 1, 0, 1}},
        {nullptr, glm::mat4(1.0f), {1, 1, 1, 1}},  // skipped
    });
    ExpectWellFormed(*m, "combined");
    size_t n = cube->positions.size();
    ASSERT_EQ(m->positions.size(), 2 * n);
    EXPECT_EQ(m->colors[0], glm::vec4(0.5f, 0.5f, 0.5f, 1));
    // The yellow tint times red gives (1, 0, 0); replacing the vertex colour would leave (1, 1,
    // 0).
    EXPECT_EQ(m->colors[n], glm::vec4(1, 0, 0, 1));  // part colour x vertex colour
    EXPECT_NEAR(m->LocalBounds().Min().y, -1.0f, 1e-5f);
    // Scale applies before translation: the red box grows to -1..1, then moves to x 2..4. The
    // other order would put its far side at 7.
    EXPECT_NEAR(m->LocalBounds().Max().x, 4.0f, 1e-5f);
    // The second part's indices must be shifted by the n vertices placed before it. Both boxes are
    // built alike, so cube's first index stands in for red's.
    EXPECT_EQ(m->indices[cube->indices.size()], cube->indices[0] + n);

    // A mirrored part keeps its faces outward.
    MeshPtr mirrored = MeshBuilder::Combine({{cube.get(), glm::scale(glm::mat4(1.0f), glm::vec3(-1, 1, 1)), {1, 1, 1, 1}}});
    // A scale of -1 on one axis reverses the winding, so Combine has to swap it back for this to
    // hold.
    ExpectOutwardFaces(*mirrored, "mirrored");
}

TEST(MeshBuilderTest, FlattenGivesFaceNormals) {
    MeshPtr s = MeshBuilder::Sphere(1.0f, 6, 4);
    MeshPtr f = MeshBuilder::Flatten(*s);
    ExpectWellFormed(*f, "flat");
    // Counts indices rather than triangles, hence the steps of three.
    size_t withArea = 0;
    for (size_t i = 0; i < s->indices.size(); i += 3) {
        const glm::vec3 a = s->positions[s->indices[i]], b = s->positions[s->indices[i + 1]], c = s->positions[s->indices[i + 2]];
        if (glm::length(glm::cross(b - a, c - a)) > 1e-9f) withArea += 3;
    }
    EXPECT_EQ(f->indices.size(), withArea);  // the poles' empty triangles are gone
    // Each four-sided patch between two rings of a sphere is flat, so its two triangles have the
    // same normal and can share the diagonal.
    EXPECT_LT(f->positions.size(), withArea);  // a face's triangles share corners
    for (size_t i = 0; i < f->indices.size(); i += 3) {
        const glm::vec3 a = f->positions[f->indices[i]], b = f->positions[f->indices[i + 1]], c = f->positions[f->indices[i + 2]];
        // A zero-area triangle would normalize to NaN and fail the comparison below, so this
        // relies on Flatten having dropped them.
        const glm::vec3 face = glm::normalize(glm::cross(b - a, c - a));
        for (int k = 0; k < 3; ++k) EXPECT_GT(glm::dot(f->normals[f->indices[i + k]], face), 0.9999f) << i;
    }
}

TEST(MeshBuilderTest, FlattenSharesOnlyCoplanarCorners) {
    // A box: 6 faces of 4 corners each; no corner is shared across faces.
    MeshPtr f = MeshBuilder::Flatten(*MeshBuilder::Box({1, 2, 3}));
    EXPECT_EQ(f->positions.size(), 24u);
    EXPECT_EQ(f->indices.size(), 36u);
    // A quad split in two triangles: one colour shares the diagonal's two
    // corners, two colours keep them apart.
    const glm::vec4 red{1, 0, 0, 1}, blue{0, 0, 1, 1};
    for (bool twoColours : {false, true}) {
        Mesh quad;
        // Corners 0 and 3 coincide, as do 2 and 4, so merging takes six down to four. No normals
        // are set; Flatten has to work from the positions.
        quad.positions = {{0, 0, 0}, {0, 0, 1}, {1, 0, 1}, {0, 0, 0}, {1, 0, 1}, {1, 0, 0}};
        const glm::vec4 second = twoColours ? blue : red;
        quad.colors = {red, red, red, second, second, second};
        quad.indices = {0, 1, 2, 3, 4, 5};
        EXPECT_EQ(MeshBuilder::Flatten(quad)->positions.size(), twoColours ? 6u : 4u) << twoColours;
    }
}

TEST(MeshBuilderTest, MarkChangedUpdatesBoundsAndVersion) {
    Mesh m;
    m.positions = {{0, 0, 0}, {1, 0, 0}, {0, 2, 0}};
    m.indices = {0, 2, 1};
    m.RecalculateNormals();
    // Read after RecalculateNormals, so the increase seen below comes from MarkChanged alone.
    uint32_t v = m.Version();
    m.MarkChanged();
    EXPECT_GT(m.Version(), v);
    EXPECT_NEAR(m.LocalBounds().Max().y, 2.0f, 1e-6f);
    // The order 0, 2, 1 gives cross((0, 2, 0), (1, 0, 0)) = (0, 0, -2), which normalizes to -Z.
    EXPECT_NEAR(m.normals[0].z, -1.0f, 1e-6f);
    uint64_t uid;
    {
        Mesh temp;
        // The id is copied out because temp is destroyed at the closing brace, which is what
        // should put it on the released list.
        uid = temp.Uid();
    }
    std::vector<uint64_t> released;
    Mesh::TakeReleased(released);
    // The list is shared by all meshes and may hold ids from others, so the test looks for this id
    // instead of expecting exactly one entry.
    EXPECT_NE(std::find(released.begin(), released.end(), uid), released.end());
}

}  // namespace
