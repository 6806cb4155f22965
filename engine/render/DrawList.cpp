#include "engine/render/DrawList.h"

#include <algorithm>

namespace engine {

void DrawList::Clear() {
    verts_.clear();
    idx_.clear();
    cmds_.clear();
    onTop_.clear();
    clips_.clear();
    key_ = {};
    seq_ = 0;
}

int DrawList::AddClip(const IntRect& r) {
    if (!clips_.empty() && clips_.back() == r) return static_cast<int>(clips_.size()) - 1;
    clips_.push_back(r);
    return static_cast<int>(clips_.size()) - 1;
}

void DrawList::AddQuad(TextureId tex, const Vertex c[4], int clip, bool onTop) {
    // The common case, without AddTriangles' general loops: a quad merging into the command before.
    auto& list = onTop ? onTop_ : cmds_;
    const auto v0 = static_cast<uint32_t>(verts_.size()), i0 = static_cast<uint32_t>(idx_.size());
    for (int k = 0; k < 4; ++k) {
        Vertex x = c[k];
        x.u = std::clamp(x.u, 0.f, 1.f);
        x.v = std::clamp(x.v, 0.f, 1.f);
        verts_.push_back(x);
    }
    int base = 0;
    if (!list.empty()) {
        Cmd& last = list.back();
        if (last.tex == tex && last.clip == clip && last.key.depth == key_.depth && last.key.order == key_.order &&
            last.v0 + last.vn == v0 && last.i0 + last.in == i0) {
            base = static_cast<int>(last.vn);
            last.vn += 4;
            last.in += 6;
        } else {
            list.push_back(Cmd{tex, clip, v0, 4, i0, 6, key_, seq_++});
        }
    } else {
        list.push_back(Cmd{tex, clip, v0, 4, i0, 6, key_, seq_++});
    }
    for (int k : {0, 1, 2, 0, 2, 3}) idx_.push_back(base + k);
}

void DrawList::AddTriangles(TextureId tex, const Vertex* v, int n, const int* idx, int ni, int clip, bool onTop) {
    if (n <= 0 || ni <= 0) return;
    const auto v0 = static_cast<uint32_t>(verts_.size()), i0 = static_cast<uint32_t>(idx_.size());
    verts_.insert(verts_.end(), v, v + n);
    // Texture coordinates computed in floats overshoot 0..1 by an ulp; devices reject that.
    for (size_t k = v0; k < verts_.size(); ++k) {
        Vertex& x = verts_[k];
        x.u = std::clamp(x.u, 0.f, 1.f);
        x.v = std::clamp(x.v, 0.f, 1.f);
    }
    idx_.insert(idx_.end(), idx, idx + ni);
    // Neighbours with the same texture, clip and key become one command.
    auto& list = onTop ? onTop_ : cmds_;
    if (!list.empty()) {
        Cmd& last = list.back();
        if (last.tex == tex && last.clip == clip && last.key.depth == key_.depth && last.key.order == key_.order &&
            last.v0 + last.vn == v0 && last.i0 + last.in == i0) {
            for (int k = 0; k < ni; ++k) idx_[i0 + k] += static_cast<int>(last.vn);
            last.vn += static_cast<uint32_t>(n);
            last.in += static_cast<uint32_t>(ni);
            return;
        }
    }
    list.push_back(Cmd{tex, clip, v0, static_cast<uint32_t>(n), i0, static_cast<uint32_t>(ni), key_, seq_++});
}

void DrawList::SortFrom(size_t first) {
    if (first >= cmds_.size()) return;
    std::stable_sort(cmds_.begin() + static_cast<long>(first), cmds_.end(), [](const Cmd& a, const Cmd& b) {
        if (a.key.depth != b.key.depth) return a.key.depth > b.key.depth;
        return a.key.order < b.key.order;
    });
}

void DrawList::Submit(RenderDevice& device, const std::vector<Cmd>& cmds) {
    size_t i = 0;
    int currentClip = -2;
    while (i < cmds.size()) {
        const TextureId tex = cmds[i].tex;
        const int clip = cmds[i].clip;
        batchVerts_.clear();
        batchIdx_.clear();
        size_t j = i;
        for (; j < cmds.size() && cmds[j].tex == tex && cmds[j].clip == clip; ++j) {
            const Cmd& c = cmds[j];
            const int base = static_cast<int>(batchVerts_.size());
            batchVerts_.insert(batchVerts_.end(), verts_.begin() + c.v0, verts_.begin() + c.v0 + c.vn);
            for (uint32_t k = 0; k < c.in; ++k) batchIdx_.push_back(idx_[c.i0 + k] + base);
        }
        if (clip != currentClip) {
            device.SetClip(this->clip(clip));
            currentClip = clip;
        }
        device.DrawTriangles(tex, batchVerts_.data(), static_cast<int>(batchVerts_.size()), batchIdx_.data(),
                             static_cast<int>(batchIdx_.size()));
        i = j;
    }
    if (currentClip != -2 && currentClip != kNoClip) device.SetClip(nullptr);
}

void DrawList::Flush(RenderDevice& device) {
    Submit(device, cmds_);
    Submit(device, onTop_);
    Clear();
}

}  // namespace engine
