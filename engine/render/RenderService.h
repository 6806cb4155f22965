// The renderer of a world: in the Render phase it draws every enabled camera (render-texture
// cameras first, then screen cameras by depth) with the world renderers its culling mask sees,
// then the screen passes (the UI canvases), then draw-on-top items, into the current device.
// Presenting is the host's job, so a screenshot can read the finished frame first.
#pragma once
#include <functional>
#include <memory>
#include <unordered_map>
#include <vector>

#include <glm/mat4x4.hpp>
#include <glm/vec3.hpp>

#include "engine/render/DrawList.h"
#include "engine/render/Renderer.h"
#include "engine/scene/World.h"

namespace engine {

class Camera;
class Node;
class WorldDrawContext;
class RenderDevice;

class RenderService : public WorldService {
public:
    explicit RenderService(World& world);
    ~RenderService() override;
    static RenderService& Of(World& world) { return world.Service<RenderService>(); }

    void Register(Renderer* r);
    void Unregister(Renderer* r);
    // Something that decides where or how `r` draws changed (Renderer calls it).
    void RendererChanged(const Renderer& r) { slots_[r.slot_].changed = true; }
    void RegisterCamera(Camera* c);
    void UnregisterCamera(Camera* c);
    const std::vector<Camera*>& cameras() const { return cameras_; }
    Camera* mainCamera() const;
    void SetMainCamera(Camera* c) { main_ = c; }

    // Screen-space passes run after the cameras, in increasing order; each adds to the draw list.
    using ScreenPass = std::function<void(DrawList&, glm::ivec2 screenSize)>;
    int AddScreenPass(int order, ScreenPass pass);
    void RemoveScreenPass(int id);

    // Off: the Render phase draws nothing (a minimised window); RenderFrame still draws when called.
    void SetDrawing(bool on) { drawing_ = on; }
    bool drawing() const { return drawing_; }
    // Draws a frame into the device (the Render phase calls it; tests may call it directly).
    void RenderFrame(RenderDevice& device);
    // Colour of the screen where no camera draws.
    Color screenClearColor{0.f, 0.f, 0.f, 1.f};
    // Renderers drawn in the last frame (after culling).
    int lastDrawnRenderers() const { return lastDrawn_; }

private:
    void DrawCamera(RenderDevice& device, Camera& cam);
    // Whether a camera with a render root, or the render roots other cameras keep to themselves,
    // leave the renderer on `n` to `cam` (culling masks are checked apart).
    bool InReachOf(const Camera& cam, const Node* n) const;
    World& world_;
    World::SystemId system_;

    // Every registered renderer has a slot: what a camera needs to cull and sort it, in one array,
    // read again only when the renderer or its node says something changed (a move or a new layer,
    // through the node's watch; a sorting order or a setting, through RendererChanged). A frame
    // reads what changed and walks this array for the rest.
    struct Slot {
        glm::vec3 sortPoint{0.f};
        int order = 0;
        uint32_t layerBit = 0;
        bool moved = true;    // the node moved or changed layer since the slot was read
        bool changed = true;  // the renderer changed since
        bool keeps = false;   // Renderer::KeepsItsQuad
        bool polled = false;  // its node could not be watched: read every frame
        uint64_t seq = 0;     // registration order: it breaks ties of depth and sorting order
        Renderer* renderer = nullptr;
        Node* node = nullptr;
    };
    // Beside each slot: the quad its renderer drew last, or that it drew nothing, for renderers
    // that keep their quad; valid under the projection and device it was made for. A change of the
    // renderer drops it. A move of its node drops it too, unless the quad is one the renderer made
    // in its node's space: then it is moved with the node as the renderer would have drawn it
    // (dropped if the node also turned or scaled).
    struct Kept {
        enum State : uint8_t { None, Nothing, Quad, OffTarget };
        State state = None;
        bool movable = false;  // made in the node's space: it can follow a move
        bool onTop = false;
        TextureId tex = 0;
        uint64_t projection = 0, device = 0;
        Vertex v[4];
    };
    // What moving a kept quad needs, apart because still frames never read it: the node's world
    // rotation and scale (the matrix's first three columns) and position when the quad was made,
    // and the quad's target positions then, with their bounds. A quad is always moved from these,
    // so moves never add up rounding errors.
    struct KeptFrame {
        glm::vec4 linear[3];
        glm::vec3 origin;
        glm::vec2 base[4];
        glm::vec2 lo, hi;
    };
    void Refresh(uint32_t slot);
    // Moves a kept quad with its node, under the projection it was made with; false when the node
    // also turned or scaled, or that projection is gone.
    bool Follow(uint32_t slot);
    void Keep(uint32_t slot, const WorldDrawContext::Emitted& e, uint64_t projection, uint64_t device);
    std::vector<Slot> slots_;
    std::vector<Kept> kept_;
    std::vector<KeptFrame> keptFrames_;
    uint64_t nextSeq_ = 1;
    uint64_t slotsVersion_ = 0;  // grows with every registration change (slots move)
    // One watch a node, shared by the renderers on it: a move of the node marks their slots moved.
    struct NodeWatch;
    std::unordered_map<const Node*, std::unique_ptr<NodeWatch>> watches_;

    std::vector<Camera*> cameras_;
    Camera* main_ = nullptr;
    struct Pass {
        int id, order;
        ScreenPass fn;
    };
    std::vector<Pass> passes_;
    int nextPass_ = 1;
    DrawList list_;
    // A camera's renderers in drawing order (kept between frames for its capacity).
    struct Visible {
        int64_t depth;  // thousandths of a unit from the camera: larger drawn first
        int order;      // sorting order: larger drawn later
        uint32_t slot;
        uint64_t seq;   // registration order breaks ties
        Renderer* renderer;
    };
    std::vector<Visible> visible_;
    // Per camera: the visible renderers of its last frame in registration order, and sorted.
    struct SortMemo {
        std::vector<Visible> keys, sorted;
    };
    std::unordered_map<const Camera*, SortMemo> sortMemo_;
    std::vector<Visible> drawOrder_;  // the order being drawn (DrawCamera)
    // The projection each camera drew with last, and its id (WorldDrawContext::projection).
    struct Projection {
        const Camera* camera;
        glm::mat4 toTarget{0.f};
        glm::vec2 size{0.f};
        float ppu = 0.f;
        uint64_t id = 0;
    };
    std::vector<Projection> projections_;
    uint64_t ProjectionId(const Camera& cam, const WorldDrawContext& ctx);
    const Projection* followProjection_ = nullptr;  // the last one Follow looked up
    std::vector<const Node*> claimedRoots_;  // render roots of this frame's texture cameras
    int lastDrawn_ = 0;
    bool drawing_ = true;
};

}  // namespace engine
