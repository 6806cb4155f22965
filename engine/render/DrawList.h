// The frame's draw commands: triangles in target pixels with a texture and a clip rectangle, in the
// order they are drawn. Callers add them in drawing order (the renderer sorts a camera's renderers
// before they draw); items of draw-on-top materials go to a second list submitted last. Neighbours
// that share texture and clip become one command as they are added, and one device call on flush.
#pragma once
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <memory>
#include <vector>

#include "engine/render/RenderDevice.h"

namespace engine {

class DrawList {
public:
    static constexpr int kNoClip = -1;

    void Clear();
    // Clip rectangles are interned; the index goes with each command.
    int AddClip(const IntRect& r);
    const IntRect* clip(int index) const { return index < 0 ? nullptr : &clips_[index]; }

    // Four corners in order top-left, top-right, bottom-right, bottom-left.
    void AddQuad(TextureId tex, const Vertex corners[4], int clip = kNoClip, bool onTop = false);
    // Room for one quad (corners as AddQuad), indexed already: the caller writes the four vertices,
    // texture coordinates within 0..1. Valid until the next call that adds to the list.
    Vertex* AppendQuad(TextureId tex, int clip = kNoClip, bool onTop = false);
    void AddTriangles(TextureId tex, const Vertex* v, int vertexCount, const int* indices, int indexCount,
                      int clip = kNoClip, bool onTop = false);
    // The same for vertices whose texture coordinates are within 0..1 already (kept vertices,
    // clamped when they were made).
    void AddClampedTriangles(TextureId tex, const Vertex* v, int vertexCount, const int* indices, int indexCount,
                             int clip = kNoClip, bool onTop = false);
    size_t size() const { return cmds_.size(); }
    size_t onTopSize() const { return onTop_.size(); }

    // Submits everything (draw-on-top commands last) and clears the list.
    void Flush(RenderDevice& device);

private:
    // A growable array of plain values that leaves new elements unwritten (std::vector's resize
    // would zero every vertex before it is written): the list's storage, reused frame after frame.
    template <class T>
    class PodBuffer {
    public:
        // Room for n more elements at the end; the pointer holds until the next Grow.
        T* Grow(size_t n) {
            if (size_ + n > capacity_) Reserve(std::max({capacity_ * 2, size_ + n, size_t{256}}));
            T* p = data_.get() + size_;
            size_ += n;
            return p;
        }
        void clear() { size_ = 0; }
        size_t size() const { return size_; }
        T* data() { return data_.get(); }
        const T* data() const { return data_.get(); }

    private:
        void Reserve(size_t capacity) {
            std::unique_ptr<T[]> grown(new T[capacity]);
            if (size_) std::memcpy(grown.get(), data_.get(), size_ * sizeof(T));
            data_ = std::move(grown);
            capacity_ = capacity;
        }
        std::unique_ptr<T[]> data_;
        size_t size_ = 0, capacity_ = 0;
    };

    // Vertices [v0, v0 + vn) and indices [i0, i0 + in), the indices relative to v0.
    struct Cmd {
        TextureId tex;
        int clip;
        uint32_t v0, vn, i0, in;
    };
    // The command the next vertices at `v0` and indices at `i0` join (merged into the last one when
    // that shares texture and clip and ends right there), and the index base within it.
    int Join(std::vector<Cmd>& list, TextureId tex, int clip, uint32_t v0, uint32_t i0, uint32_t vn, uint32_t in);
    void Submit(RenderDevice& device, const std::vector<Cmd>& cmds);

    PodBuffer<Vertex> verts_;
    PodBuffer<int> idx_;
    std::vector<Cmd> cmds_, onTop_;
    std::vector<IntRect> clips_;
    std::vector<Vertex> batchVerts_;
    std::vector<int> batchIdx_;
};

}  // namespace engine
