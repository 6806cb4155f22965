// The live scene and its frame loop. One world is current at a time (the game's, or a test's).
//
// A frame: Time advances -> Input systems -> Start of new components, then Update -> routines ->
// Tweens -> Animation -> Physics -> LateUpdate -> Layout -> Render -> EndOfFrame systems (the
// settings store commits here) -> deferred destroys.
// Layers above the core (input, animation, physics, UI, renderer) plug in as systems of a phase, and
// keep their per-world state as services (World::Service<T>()).
#pragma once
#include <functional>
#include <memory>
#include <string>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "engine/scene/Node.h"
#include "engine/time/Routine.h"

namespace engine {

class IClock;

enum class Phase { Input, Update, Tweens, Animation, Physics, LateUpdate, Layout, Render, EndOfFrame, Count };

// Per-world state of a layer; destroyed with the world, in reverse order of creation.
class WorldService {
public:
    virtual ~WorldService() = default;
};

class World {
public:
    explicit World(const IClock* clock = nullptr);
    ~World();
    World(const World&) = delete;
    World& operator=(const World&) = delete;

    static World& Current();
    static bool HasCurrent();
    void MakeCurrent();

    // One frame of the loop.
    void Frame();

    // --- systems and services ---
    using SystemId = int;
    SystemId AddSystem(Phase phase, std::function<void()> fn, int order = 0);
    void RemoveSystem(SystemId id);
    template <class T>
    T& Service() {
        auto it = services_.find(typeid(T));
        if (it != services_.end()) return static_cast<T&>(*it->second);
        auto s = std::make_unique<T>(*this);
        T& ref = *s;
        serviceOrder_.push_back(typeid(T));
        services_.emplace(typeid(T), std::move(s));
        return ref;
    }
    template <class T>
    T* FindService() {
        auto it = services_.find(typeid(T));
        return it == services_.end() ? nullptr : static_cast<T*>(it->second.get());
    }

    // --- scene ---
    const std::vector<std::unique_ptr<Node>>& roots() const { return roots_; }
    Node* FindRoot(std::string_view name) const;
    // Copies a tree (a template or a live node): components through Clone(), then RemapReferences.
    // The copy keeps the template's local placement under `parent` (a world root when null).
    static Node* Instantiate(const Node& original, Node* parent = nullptr);
    static Node* Instantiate(const Node& original, const glm::vec3& position, const glm::quat& rotation,
                             Node* parent = nullptr);
    // Destruction is deferred to the end of the frame; the object stays usable until then.
    void Destroy(Node* node);
    void Destroy(Component* component);
    void DestroyImmediate(Node* node);
    void FlushDestroys();
    void DestroyAll();
    // Whether a component was destroyed this frame and is still waiting for the end of the frame
    // (it counts as gone already: a renderer of it draws no more).
    bool hasPendingComponentDestroys() const { return !pendingDestroyComponents_.empty(); }

    // Application focus / minimise: delivered to every active component.
    void SetApplicationPaused(bool paused);
    bool applicationPaused() const { return paused_; }
    void Quit();  // OnApplicationQuit to every active component
    bool quitRequested() const { return quit_; }
    void RequestQuit() { quit_ = true; }

    Scheduler& scheduler() { return scheduler_; }
    uint64_t frameCount() const;

    // Internal: called by Node and Component.
    void AdoptRoot(std::unique_ptr<Node> n);
    void AdoptRootNoRefresh(std::unique_ptr<Node> n);
    std::unique_ptr<Node> ReleaseRoot(Node* n);
    int RootIndex(const Node* n) const;
    void SetRootIndex(Node* n, int index);
    void Register(Component& c);
    void Unregister(Component& c);

private:
    struct System {
        SystemId id;
        int order;
        std::function<void()> fn;
    };
    void RunPhase(Phase p);
    std::vector<Component*> EnabledComponents() const;  // active and enabled, in scene order
    void RunStarts();
    void RunUpdates(bool late);
    void DestroyNow(Node* node);
    void DeliverDestroy(Node* node);
    static std::unique_ptr<Node> CloneTree(const Node& src, CloneMap& map, std::vector<Component*>& copies);

    Scheduler scheduler_;
    std::vector<std::unique_ptr<Node>> roots_;
    std::vector<Component*> behaviours_;
    std::vector<Component*> pendingStart_;
    bool behavioursHoles_ = false;
    std::vector<Weak<Node>> pendingDestroyNodes_;
    std::vector<Weak<Component>> pendingDestroyComponents_;
    std::vector<System> systems_[static_cast<int>(Phase::Count)];
    SystemId nextSystem_ = 1;
    std::unordered_map<std::type_index, std::unique_ptr<WorldService>> services_;
    std::vector<std::type_index> serviceOrder_;
    World* previous_ = nullptr;
    bool paused_ = false, quit_ = false;
};

// Shorthands in the engine's spirit.
inline Node* Instantiate(const Node& original, Node* parent = nullptr) { return World::Instantiate(original, parent); }
inline void Destroy(Node* n) { World::Current().Destroy(n); }
inline void Destroy(Component* c) { World::Current().Destroy(c); }

}  // namespace engine
