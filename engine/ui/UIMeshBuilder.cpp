/*
 * Turns triangles and quads into the vertices, indices and draw commands of a DrawList2D. Begin
 * attaches a list and resets the state, the setters change that state for later shapes, and each
 * shape calls EnsureCommand before adding its indices. Until End, a command's texture field holds
 * an atlas page number, so the atlas must be flushed after the last shape and before End. Shapes
 * emitted while no list is attached are dropped.
 */
#include "engine/ui/UIMeshBuilder.h"

#include "engine/ui/UIAtlas.h"
#include "engine/ui/UIMath.h"

namespace engine {

// Only a pointer is kept, so the list has to outlive the matching End.
void UIMeshBuilder::Begin(DrawList2D& list) {
    list_ = &list;
    list.Clear();
    matrix_ = glm::mat3(1.0f);
    page_ = 0;
    hasClip_ = false;
    planeCount_ = 0;
}

void UIMeshBuilder::End() {
    if (!list_) return;
    for (DrawCmd2D& c : list_->commands) c.texture = UIAtlas::I().Texture(static_cast<int>(c.texture));
    // Detaching makes a second End harmless; otherwise it would read renderer textures as page
    // numbers.
    list_ = nullptr;
}

void UIMeshBuilder::SetClip(const UIRect* clip) {
    hasClip_ = clip != nullptr;
    if (clip) clip_ = *clip;
}

void UIMeshBuilder::SetClipPlanes(const glm::vec3* planes, int count) {
    // planes_ holds two, so further planes are ignored and a negative count means none.
    planeCount_ = count < 0 ? 0 : (count > 2 ? 2 : count);
    for (int i = 0; i < planeCount_; ++i) planes_[i] = planes[i];
}

void UIMeshBuilder::EnsureCommand() {
    auto& cmds = list_->commands;
    // A size of -1 marks no clipping, which keeps it distinct from a clip rectangle of zero size.
    float cx = hasClip_ ? clip_.x : 0, cy = hasClip_ ? clip_.y : 0;
    float cw = hasClip_ ? clip_.width : -1, ch = hasClip_ ? clip_.height : -1;
    if (!cmds.empty()) {
        DrawCmd2D& last = cmds.back();
        // Only the last command is compared, since joining an earlier one would change the drawing
        // order. Pages 0, 1, 0 therefore give three commands.
        if (last.texture == static_cast<TextureId>(page_) && last.clipX == cx && last.clipY == cy && last.clipW == cw && last.clipH == ch)
            return;
        if (last.indexCount == 0) {  // reuse an empty command
            last.texture = static_cast<TextureId>(page_);
            last.clipX = cx, last.clipY = cy, last.clipW = cw, last.clipH = ch;
            return;
        }
    }
    DrawCmd2D c;
    c.texture = static_cast<TextureId>(page_);  // page until End maps it
    c.firstIndex = static_cast<uint32_t>(list_->indices.size());
    c.clipX = cx, c.clipY = cy, c.clipW = cw, c.clipH = ch;
    cmds.push_back(c);
}

uint32_t UIMeshBuilder::Push(glm::vec2 s, glm::vec2 uv, const glm::vec4& c) {
    list_->vertices.push_back({s.x, s.y, uv.x, uv.y, c.x, c.y, c.z, c.w});
    return static_cast<uint32_t>(list_->vertices.size() - 1);
}

namespace {

// Position, texture coordinate and colour move together, so a cut edge keeps its place in the
// texture and gradient.
UIVertex Mix(const UIVertex& a, const UIVertex& b, float t) {
    return {a.pos + (b.pos - a.pos) * t, a.uv + (b.uv - a.uv) * t, a.color + (b.color - a.color) * t};
}

float Side(const glm::vec3& pl, glm::vec2 p) { return pl.x * p.x + pl.y * p.y + pl.z; }

}  // namespace

void UIMeshBuilder::Triangle(const UIVertex& a, const UIVertex& b, const UIVertex& c) {
    if (!list_) return;
    UIVertex poly[8] = {a, b, c};
    int n = 3;
    // Cuts the polygon by one plane at a time, feeding each result to the next. A convex polygon
    // gains at most one corner per plane, so two planes turn 3 corners into at most 5, within the
    // 8 slots.
    for (int k = 0; k < planeCount_ && n > 0; ++k) {
        UIVertex out[8];
        int m = 0;
        for (int i = 0; i < n; ++i) {
            const UIVertex& p = poly[i];
            const UIVertex& q = poly[(i + 1) % n];
            float sp = Side(planes_[k], p.pos), sq = Side(planes_[k], q.pos);
            if (sp >= 0 && m < 8) out[m++] = p;
            // The edge crosses the plane here: sides 3 and -1 give t = 0.75. The signs differ, so
            // the divisor is not zero, and the planes need not be normalised.
            if ((sp >= 0) != (sq >= 0) && m < 8) out[m++] = Mix(p, q, sp / (sp - sq));
        }
        n = m;
        for (int i = 0; i < n; ++i) poly[i] = out[i];
    }
    // Leaves before EnsureCommand, so a triangle cut away entirely adds no command.
    if (n < 3) return;
    EnsureCommand();
    uint32_t first = 0;
    for (int i = 0; i < n; ++i) {
        uint32_t id = Push(uimath::Apply(matrix_, poly[i].pos), poly[i].uv, poly[i].color);
        if (i == 0) first = id;
    }
    // A fan from the first corner: 5 corners give 3 triangles and 9 indices, matching the count
    // added below. It relies on the polygon being convex and its vertices consecutive.
    for (int i = 1; i + 1 < n; ++i) {
        list_->indices.push_back(first);
        list_->indices.push_back(first + i);
        list_->indices.push_back(first + i + 1);
    }
    list_->commands.back().indexCount += static_cast<uint32_t>((n - 2) * 3);
}

void UIMeshBuilder::Quad(const UIVertex& bl, const UIVertex& tl, const UIVertex& tr, const UIVertex& br) {
    if (!list_) return;
    // Clipping works on triangles, so the quad is split along the same diagonal as the indices
    // below. Unclipped quads share four vertices instead.
    if (planeCount_ > 0) {
        Triangle(bl, tl, tr);
        Triangle(bl, tr, br);
        return;
    }
    EnsureCommand();
    uint32_t i0 = Push(uimath::Apply(matrix_, bl.pos), bl.uv, bl.color);
    Push(uimath::Apply(matrix_, tl.pos), tl.uv, tl.color);
    Push(uimath::Apply(matrix_, tr.pos), tr.uv, tr.color);
    Push(uimath::Apply(matrix_, br.pos), br.uv, br.color);
    const uint32_t idx[6] = {i0, i0 + 1, i0 + 2, i0, i0 + 2, i0 + 3};
    list_->indices.insert(list_->indices.end(), idx, idx + 6);
    list_->commands.back().indexCount += 6;
}

void UIMeshBuilder::ScreenQuad(glm::vec2 mn, glm::vec2 mx, const glm::vec4& uv, const glm::vec4& color) {
    if (!list_) return;
    EnsureCommand();
    // uv holds u0, v0 (top), u1, v1 (bottom), so the lower edge mn.y takes uv.w. The clip
    // rectangle still applies, through the command.
    uint32_t i0 = Push({mn.x, mn.y}, {uv.x, uv.w}, color);
    Push({mn.x, mx.y}, {uv.x, uv.y}, color);
    Push({mx.x, mx.y}, {uv.z, uv.y}, color);
    Push({mx.x, mn.y}, {uv.z, uv.w}, color);
    const uint32_t idx[6] = {i0, i0 + 1, i0 + 2, i0, i0 + 2, i0 + 3};
    list_->indices.insert(list_->indices.end(), idx, idx + 6);
    list_->commands.back().indexCount += 6;
}

}  // namespace engine
