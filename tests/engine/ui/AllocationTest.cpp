// Steady-state frames of the UI allocate nothing: the pointer test, input
// processing and drawing reuse their storage.
#include <atomic>
#include <cstdlib>
#include <new>

#include "SamplePanel.h"
#include "UITestScene.h"

namespace {
std::atomic<long> g_allocations{0};
}  // namespace

// Counting replacements of the global allocation functions (this test
// binary only).
void* operator new(std::size_t n) {
    ++g_allocations;
    if (void* p = std::malloc(n ? n : 1)) return p;
    throw std::bad_alloc();
}
void* operator new[](std::size_t n) {
    ++g_allocations;
    if (void* p = std::malloc(n ? n : 1)) return p;
    throw std::bad_alloc();
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }

using namespace engine;

namespace {

class NullDraw2D : public IDraw2D {
public:
    TextureId CreateTexture(int, int, PixelFormat, const void*) override { return ++next; }
    TextureId CreatePartialTexture(int, int, int, PixelFormat) override { return ++next; }
    bool ResizePartialTexture(TextureId, int) override { return true; }
    void UpdateTexture(TextureId, int, int, int, int, const void*) override {}
    void DestroyTexture(TextureId) override {}
    void SubmitDrawList(const DrawList2D&) override {}
    TextureId next = 0;
};

}  // namespace

TEST_F(UITest, SteadyStateFramesDoNotAllocate) {
    BuildSample(scene);
    NullDraw2D draw;
    // Warm-up frames grow the scratch storage and fill the atlas.
    for (int i = 0; i < 3; ++i) {
        Pointer({640, 360}, i == 1);
        UISystem::Render(scene, draw, 1920, 1080);
    }
    long before = g_allocations.load();
    ASSERT_GT(before, 0) << "the counting allocator is not in use";
    for (int i = 0; i < 5; ++i) {
        Input::FeedPointer({700.0f + i, 400});
        Input::BeginFrame();
        UISystem::ProcessInput(scene);
        UISystem::Render(scene, draw, 1920, 1080);
        EXPECT_TRUE(UISystem::IsPointerOverUI(scene, {960, 540}));
        EXPECT_FALSE(UISystem::IsPointerOverUI(scene, {5, 5}));
    }
    EXPECT_EQ(g_allocations.load() - before, 0);
}
