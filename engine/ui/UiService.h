// The UI of a world: its canvases, the layout pass (Layout phase: canvases refit to the screen,
// size fitters, grids), the canvas drawing pass of the renderer, and the ordered walk of drawn
// elements that pointer ray casts share with drawing.
#pragma once
#include <functional>
#include <vector>

#include <glm/vec2.hpp>

#include "engine/render/DrawList.h"
#include "engine/scene/World.h"

namespace engine {

class Canvas;
class Graphic;
class GridLayoutGroup;
class ContentSizeFitter;
struct Rect;

class UiService : public WorldService {
public:
    explicit UiService(World& world);
    ~UiService() override;
    static UiService& Of(World& world) { return world.Service<UiService>(); }
    static UiService& Current();

    void Register(Canvas* c);
    void Unregister(Canvas* c);
    void Register(GridLayoutGroup* g);
    void Unregister(GridLayoutGroup* g);
    void Register(ContentSizeFitter* f);
    void Unregister(ContentSizeFitter* f);
    // Root canvases in drawing order.
    std::vector<Canvas*> RootCanvases() const;

    // Runs the layout pass now.
    void Layout();
    // Visits every drawn graphic in drawing order, with its clip (screen pixels, y up) if masked.
    struct Visit {
        Graphic* graphic;
        const Rect* clip;  // null: not clipped
        bool masked;       // under a mask (clip may still be null if the mask is off-screen)
    };
    void ForEachGraphic(const std::function<void(const Visit&)>& fn) const;
    // Draws the canvases into the list (the renderer's screen pass).
    void Draw(DrawList& list, glm::ivec2 screen);

private:
    template <class Fn>
    void VisitGraphics(Fn&& fn) const;
    World& world_;
    World::SystemId layoutSystem_;
    int pass_ = 0;
    std::vector<Canvas*> canvases_;
    std::vector<GridLayoutGroup*> grids_;
    std::vector<ContentSizeFitter*> fitters_;
};

}  // namespace engine
