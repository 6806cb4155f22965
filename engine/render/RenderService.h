// The renderer of a world: in the Render phase it draws every enabled camera (render-texture
// cameras first, then screen cameras by depth) with the world renderers its culling mask sees,
// then the screen passes (the UI canvases), then draw-on-top items, into the current device.
// Presenting is the host's job, so a screenshot can read the finished frame first.
#pragma once
#include <functional>
#include <unordered_map>
#include <vector>

#include <glm/mat4x4.hpp>

#include "engine/render/DrawList.h"
#include "engine/scene/World.h"

namespace engine {

class Camera;
class Node;
class Renderer;
class WorldDrawContext;
class RenderDevice;

class RenderService : public WorldService {
public:
    explicit RenderService(World& world);
    ~RenderService() override;
    static RenderService& Of(World& world) { return world.Service<RenderService>(); }

    void Register(Renderer* r);
    void Unregister(Renderer* r);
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
    // Whether `cam` draws the renderer on `n`: its culling mask, and the subtrees that cameras with
    // a render root keep to themselves.
    bool Sees(const Camera& cam, const Node* n) const;
    World& world_;
    World::SystemId system_;
    std::vector<Renderer*> renderers_;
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
        uint32_t index; // in renderers_: registration order breaks ties
        Renderer* renderer;
        const Node* node;  // the renderer's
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
    std::vector<const Node*> claimedRoots_;  // render roots of this frame's texture cameras
    int lastDrawn_ = 0;
    bool drawing_ = true;
};

}  // namespace engine
