// The frame's draw commands: triangles in target pixels with a texture, a clip rectangle and a
// sort key. World items of a camera are sorted (far to near, then sorting order, then submission),
// screen-space items keep submission order, items of draw-on-top materials go last. Flushing merges
// neighbours that share texture and clip into one device call.
#pragma once
#include <cstdint>
#include <vector>

#include "engine/render/RenderDevice.h"

namespace engine {

struct DrawKey {
    int64_t depth = 0;  // larger is farther: drawn first
    int order = 0;      // sorting order: larger drawn later
};

class DrawList {
public:
    static constexpr int kNoClip = -1;

    void Clear();
    // Clip rectangles are interned; the index goes with each command.
    int AddClip(const IntRect& r);
    const IntRect* clip(int index) const { return index < 0 ? nullptr : &clips_[index]; }

    // Four corners in order top-left, top-right, bottom-right, bottom-left.
    void AddQuad(TextureId tex, const Vertex corners[4], int clip = kNoClip, bool onTop = false);
    void AddTriangles(TextureId tex, const Vertex* v, int vertexCount, const int* indices, int indexCount,
                      int clip = kNoClip, bool onTop = false);

    // The key that following commands get (world items set it per renderer).
    void SetKey(DrawKey key) { key_ = key; }
    // Sorts the commands added since `first` by key (stable).
    void SortFrom(size_t first);
    size_t size() const { return cmds_.size(); }
    size_t onTopSize() const { return onTop_.size(); }

    // Submits everything (draw-on-top commands last) and clears the list.
    void Flush(RenderDevice& device);

    const std::vector<Vertex>& vertices() const { return verts_; }

private:
    struct Cmd {
        TextureId tex;
        int clip;
        uint32_t v0, vn, i0, in;
        DrawKey key;
        uint32_t seq;
    };
    void Submit(RenderDevice& device, const std::vector<Cmd>& cmds);

    std::vector<Vertex> verts_;
    std::vector<int> idx_;
    std::vector<Cmd> cmds_, onTop_;
    std::vector<IntRect> clips_;
    DrawKey key_{};
    uint32_t seq_ = 0;
    std::vector<Vertex> batchVerts_;
    std::vector<int> batchIdx_;
};

}  // namespace engine
