/*
 * Collects textured triangles in shared vertex and index buffers and sends them to the device in
 * batches. Adding appends the data, then either extends the last command or starts a new one; on
 * flush, neighbouring commands with the same texture and clip index go out as one call. Normal and
 * draw-on-top commands sit in separate lists but share the buffers, so the buffers are cleared
 * only after both lists are submitted.
 */
#include "engine/render/DrawList.h"

#include <algorithm>

namespace engine {

void DrawList::Clear() {
    verts_.clear();
    idx_.clear();
    cmds_.clear();
    onTop_.clear();
    clips_.clear();
}

// Only the last rectangle is compared, so adding A, B, A gives indices 0, 1, 2, and commands under
// 0 and 2 do not merge though their rectangles are equal.
int DrawList::AddClip(const IntRect& r) {
    if (!clips_.empty() && clips_.back() == r) return static_cast<int>(clips_.size()) - 1;
    clips_.push_back(r);
    return static_cast<int>(clips_.size()) - 1;
}

// Merging needs the new data to start exactly where the last command ends, in both buffers. After
// a quad with v0 = 0, vn = 4, i0 = 0, in = 6, a second quad at v0 = 4, i0 = 6 joins it and gets
// base 4, so its indices run from 4 to 7; a new command has base 0.
int DrawList::Join(std::vector<Cmd>& list, TextureId tex, int clip, uint32_t v0, uint32_t i0, uint32_t vn,
                   uint32_t in) {
    if (!list.empty()) {
        Cmd& last = list.back();
        if (last.tex == tex && last.clip == clip && last.v0 + last.vn == v0 && last.i0 + last.in == i0) {
            const int base = static_cast<int>(last.vn);
            last.vn += vn;
            last.in += in;
            return base;
        }
    }
    list.push_back(Cmd{tex, clip, v0, vn, i0, in});
    return 0;
}

Vertex* DrawList::AppendQuad(TextureId tex, int clip, bool onTop) {
    const auto v0 = static_cast<uint32_t>(verts_.size()), i0 = static_cast<uint32_t>(idx_.size());
    const int base = Join(onTop ? onTop_ : cmds_, tex, clip, v0, i0, 4, 6);
    int* idx = idx_.Grow(6);
    idx[0] = base, idx[1] = base + 1, idx[2] = base + 2, idx[3] = base, idx[4] = base + 2, idx[5] = base + 3;
    return verts_.Grow(4);
}

void DrawList::AddQuad(TextureId tex, const Vertex c[4], int clip, bool onTop) {
    Vertex* v = AppendQuad(tex, clip, onTop);
    for (int k = 0; k < 4; ++k) {
        v[k] = c[k];
        v[k].u = std::clamp(v[k].u, 0.f, 1.f);
        v[k].v = std::clamp(v[k].v, 0.f, 1.f);
    }
}

void DrawList::AddTriangles(TextureId tex, const Vertex* v, int n, const int* idx, int ni, int clip, bool onTop) {
    if (n <= 0 || ni <= 0) return;
    // Kept as an offset, because adding may move the buffer.
    const size_t v0 = verts_.size();
    AddClampedTriangles(tex, v, n, idx, ni, clip, onTop);
    // Texture coordinates computed in floats overshoot 0..1 by an ulp; devices reject that.
    Vertex* to = verts_.data() + v0;
    for (int k = 0; k < n; ++k) {
        to[k].u = std::clamp(to[k].u, 0.f, 1.f);
        to[k].v = std::clamp(to[k].v, 0.f, 1.f);
    }
}

// The source vertices must lie outside this list's own buffer, since Grow may replace that buffer
// before the copy.
void DrawList::AddClampedTriangles(TextureId tex, const Vertex* v, int n, const int* idx, int ni, int clip,
                                   bool onTop) {
    if (n <= 0 || ni <= 0) return;
    const auto v0 = static_cast<uint32_t>(verts_.size()), i0 = static_cast<uint32_t>(idx_.size());
    std::memcpy(verts_.Grow(static_cast<size_t>(n)), v, static_cast<size_t>(n) * sizeof(Vertex));
    const int base = Join(onTop ? onTop_ : cmds_, tex, clip, v0, i0, static_cast<uint32_t>(n), static_cast<uint32_t>(ni));
    int* out = idx_.Grow(static_cast<size_t>(ni));
    for (int k = 0; k < ni; ++k) out[k] = idx[k] + base;
}

void DrawList::Submit(RenderDevice& device, const std::vector<Cmd>& cmds) {
    size_t i = 0;
    // -2 matches no clip index, not even kNoClip, so the first command sets the device's clip.
    int currentClip = -2;
    while (i < cmds.size()) {
        const TextureId tex = cmds[i].tex;
        const int clip = cmds[i].clip;
        size_t j = i + 1;
        while (j < cmds.size() && cmds[j].tex == tex && cmds[j].clip == clip) ++j;
        if (clip != currentClip) {
            device.SetClip(this->clip(clip));
            currentClip = clip;
        }
        if (j == i + 1) {
            // One command: its vertices and indices are already one call's, in place.
            const Cmd& c = cmds[i];
            device.DrawTriangles(tex, verts_.data() + c.v0, static_cast<int>(c.vn), idx_.data() + c.i0,
                                 static_cast<int>(c.in));
        } else {
            // Commands of one texture and clip whose vertices are apart (draw-on-top items came in
            // between): copied together into one call.
            batchVerts_.clear();
            batchIdx_.clear();
            for (size_t k = i; k < j; ++k) {
                const Cmd& c = cmds[k];
                // Indices are relative to their own command, so they shift by the vertices already
                // copied: after one quad, index 0 becomes 4.
                const int base = static_cast<int>(batchVerts_.size());
                batchVerts_.insert(batchVerts_.end(), verts_.data() + c.v0, verts_.data() + c.v0 + c.vn);
                for (uint32_t q = 0; q < c.in; ++q) batchIdx_.push_back(idx_.data()[c.i0 + q] + base);
            }
            device.DrawTriangles(tex, batchVerts_.data(), static_cast<int>(batchVerts_.size()), batchIdx_.data(),
                                 static_cast<int>(batchIdx_.size()));
        }
        i = j;
    }
    // Leaves the device unclipped for the next list and for later drawing.
    if (currentClip != -2 && currentClip != kNoClip) device.SetClip(nullptr);
}

void DrawList::Flush(RenderDevice& device) {
    Submit(device, cmds_);
    Submit(device, onTop_);
    Clear();
}

}  // namespace engine
