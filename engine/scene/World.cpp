#include "engine/scene/World.h"

#include <algorithm>
#include <stdexcept>

#include "engine/time/Clock.h"
#include "engine/time/Time.h"

namespace engine {

namespace {
World* g_current = nullptr;
}

World::World(const IClock* clock) {
    previous_ = g_current;
    g_current = this;
    Time::Reset(clock);
}

World::~World() {
    scheduler_.StopAll();
    scheduler_.Tick();  // frees the stopped frames
    DestroyAll();
    for (auto it = serviceOrder_.rbegin(); it != serviceOrder_.rend(); ++it) services_.erase(*it);
    if (g_current == this) g_current = previous_;
}

World& World::Current() {
    if (!g_current) g_current = new World();  // a default world for code that runs before the game's
    return *g_current;
}

bool World::HasCurrent() { return g_current != nullptr; }
void World::MakeCurrent() { g_current = this; }

Scheduler& Scheduler::Main() { return World::Current().scheduler(); }

uint64_t World::frameCount() const { return Time::frameCount(); }

// --- frame ------------------------------------------------------------------------------------

void World::Frame() {
    Time::BeginFrame();
    RunPhase(Phase::Input);
    RunStarts();
    RunUpdates(false);
    RunPhase(Phase::Update);
    scheduler_.Tick();
    RunPhase(Phase::Tweens);
    RunPhase(Phase::Animation);
    RunPhase(Phase::Physics);
    RunUpdates(true);
    RunPhase(Phase::LateUpdate);
    RunPhase(Phase::Layout);
    RunPhase(Phase::Render);
    RunPhase(Phase::EndOfFrame);
    FlushDestroys();
}

void World::RunPhase(Phase p) {
    auto& list = systems_[static_cast<int>(p)];
    for (size_t i = 0; i < list.size(); ++i) {
        auto fn = list[i].fn;  // a system may add or remove systems while it runs
        if (fn) fn();
    }
}

World::SystemId World::AddSystem(Phase phase, std::function<void()> fn, int order) {
    auto& list = systems_[static_cast<int>(phase)];
    const SystemId id = nextSystem_++;
    auto at = std::upper_bound(list.begin(), list.end(), order, [](int o, const System& s) { return o < s.order; });
    list.insert(at, System{id, order, std::move(fn)});
    return id;
}

void World::RemoveSystem(SystemId id) {
    for (auto& list : systems_)
        std::erase_if(list, [id](const System& s) { return s.id == id; });
}

void World::RunStarts() {
    // Components enabled during a Start are started in the same pass.
    for (size_t i = 0; i < pendingStart_.size(); ++i) {
        Component* c = pendingStart_[i];
        if (!c || c->started_ || !c->callbacksOn_) continue;  // disabled again: starts when re-enabled
        c->started_ = true;
        c->Start();
    }
    pendingStart_.clear();
}

void World::RunUpdates(bool late) {
    const size_t n = behaviours_.size();  // components enabled during this pass update next frame
    for (size_t i = 0; i < n; ++i) {
        Component* c = behaviours_[i];
        if (!c || !c->started_) continue;
        if (late)
            c->LateUpdate();
        else
            c->Update();
    }
    if (behavioursHoles_) {
        behavioursHoles_ = false;
        size_t w = 0;
        for (size_t i = 0; i < behaviours_.size(); ++i)
            if (Component* c = behaviours_[i]) {
                c->updateIndex_ = static_cast<int>(w);
                behaviours_[w++] = c;
            }
        behaviours_.resize(w);
    }
}

void World::Register(Component& c) {
    if (c.updateIndex_ >= 0) return;
    if (!c.started_) pendingStart_.push_back(&c);
    if (!c.UsesUpdate()) return;  // Start only
    c.updateIndex_ = static_cast<int>(behaviours_.size());
    behaviours_.push_back(&c);
}

void World::Unregister(Component& c) {
    if (!c.started_) std::replace(pendingStart_.begin(), pendingStart_.end(), &c, static_cast<Component*>(nullptr));
    if (c.updateIndex_ < 0) return;
    behaviours_[c.updateIndex_] = nullptr;
    behavioursHoles_ = true;
    c.updateIndex_ = -1;
}

std::vector<Component*> World::EnabledComponents() const {
    std::vector<Component*> out;
    for (auto& r : roots_)
        r->ForEachDescendant([&out](Node* n) {
            if (!n->activeInHierarchy()) return;
            for (auto& c : n->components())
                if (c->callbacksOn_) out.push_back(c.get());
        });
    return out;
}

// --- roots ------------------------------------------------------------------------------------

void World::AdoptRootNoRefresh(std::unique_ptr<Node> n) {
    n->parent_ = nullptr;
    n->worldRoot_ = true;
    roots_.push_back(std::move(n));
}

void World::AdoptRoot(std::unique_ptr<Node> n) {
    Node* raw = n.get();
    AdoptRootNoRefresh(std::move(n));
    raw->MarkDirty();
    raw->RefreshActive();
}

std::unique_ptr<Node> World::ReleaseRoot(Node* n) {
    auto it = std::find_if(roots_.begin(), roots_.end(), [n](auto& p) { return p.get() == n; });
    if (it == roots_.end()) return nullptr;
    auto self = std::move(*it);
    roots_.erase(it);
    return self;
}

int World::RootIndex(const Node* n) const {
    for (size_t i = 0; i < roots_.size(); ++i)
        if (roots_[i].get() == n) return static_cast<int>(i);
    return -1;
}

void World::SetRootIndex(Node* n, int index) {
    auto self = ReleaseRoot(n);
    if (!self) return;
    index = std::clamp(index, 0, static_cast<int>(roots_.size()));
    roots_.insert(roots_.begin() + index, std::move(self));
}

Node* World::FindRoot(std::string_view name) const {
    for (auto& r : roots_)
        if (r->name() == name && !r->isDestroyed()) return r.get();
    return nullptr;
}

// --- instantiate ------------------------------------------------------------------------------

std::unique_ptr<Node> World::CloneTree(const Node& src, CloneMap& map, std::vector<Component*>& copies) {
    std::unique_ptr<Node> n(new Node(src.name_));  // owned at once: a copy that fails halfway frees itself
    map.Add(&src, n.get());
    n->layer_ = src.layer_;
    n->activeSelf_ = src.activeSelf_;
    n->localPosition_ = src.localPosition_;
    n->localRotation_ = src.localRotation_;
    n->localScale_ = src.localScale_;
    for (auto& c : src.components_) {
        if (c->destroyed_) continue;
        auto copy = c->Clone();
        if (!copy)
            throw std::logic_error(std::string("Instantiate: component ") + c->TypeName() + " on '" + src.name_ +
                                   "' cannot be copied (missing ENGINE_COMPONENT)");
        copy->node_ = n.get();
        copy->typeIndex_ = ComponentTypeIndex(typeid(*copy));
        map.Add(c.get(), copy.get());
        copies.push_back(copy.get());
        n->components_.push_back(std::move(copy));
    }
    for (auto& ch : src.children_) {
        if (ch->destroyed_) continue;
        std::unique_ptr<Node> cc = CloneTree(*ch, map, copies);
        cc->parent_ = n.get();
        n->children_.push_back(std::move(cc));
        ++Node::hierarchyVersion_;
    }
    return n;
}

Node* World::Instantiate(const Node& original, Node* parent) {
    CloneMap map;
    std::vector<Component*> copies;
    std::unique_ptr<Node> copy = CloneTree(original, map, copies);
    for (Component* c : copies) c->RemapReferences(map);
    Node* raw = copy.get();
    if (parent)
        raw->AttachTo(parent, std::move(copy));
    else
        Current().AdoptRoot(std::move(copy));
    return raw;
}

Node* World::Instantiate(const Node& original, const glm::vec3& position, const glm::quat& rotation, Node* parent) {
    // Placed before activation so that Awake and OnEnable see the final pose.
    CloneMap map;
    std::vector<Component*> copies;
    std::unique_ptr<Node> copy = CloneTree(original, map, copies);
    for (Component* c : copies) c->RemapReferences(map);
    Node* raw = copy.get();
    const bool wasActive = raw->activeSelf_;
    raw->activeSelf_ = false;
    if (parent)
        raw->AttachTo(parent, std::move(copy));
    else
        Current().AdoptRoot(std::move(copy));
    raw->SetPosition(position);
    raw->SetRotation(rotation);
    raw->SetActive(wasActive);
    return raw;
}

// --- destruction ------------------------------------------------------------------------------

void World::Destroy(Node* node) {
    if (!node || node->destroyed_) return;
    node->destroyed_ = true;
    pendingDestroyNodes_.emplace_back(node);
}

void World::Destroy(Component* c) {
    if (!c || c->destroyed_) return;
    c->destroyed_ = true;
    pendingDestroyComponents_.emplace_back(c);
}

void World::DeliverDestroy(Node* node) {
    node->destroyed_ = true;
    for (size_t i = 0; i < node->children_.size(); ++i) DeliverDestroy(node->children_[i].get());
    for (auto& c : node->components_) {
        node->Deactivate(*c);
        scheduler_.StopAllOwnedBy(c.get());
        if (c->awoken_) {
            c->awoken_ = false;
            c->OnDestroy();
        }
        c->destroyed_ = true;
    }
}

void World::DestroyNow(Node* node) {
    DeliverDestroy(node);
    node->activeInHierarchy_ = false;
    auto self = node->DetachFromParent();
    self.reset();
}

void World::DestroyImmediate(Node* node) {
    if (node) DestroyNow(node);
}

void World::FlushDestroys() {
    // Callbacks may destroy more: loop until nothing is pending.
    while (!pendingDestroyNodes_.empty() || !pendingDestroyComponents_.empty()) {
        auto comps = std::move(pendingDestroyComponents_);
        pendingDestroyComponents_.clear();
        for (auto& w : comps) {
            Component* c = w.Get();
            if (!c) continue;
            Node* n = c->node_;
            n->Deactivate(*c);
            scheduler_.StopAllOwnedBy(c);
            if (c->awoken_) c->OnDestroy();
            auto& list = n->components_;
            std::erase_if(list, [c](auto& p) { return p.get() == c; });
        }
        auto nodes = std::move(pendingDestroyNodes_);
        pendingDestroyNodes_.clear();
        for (auto& w : nodes)
            if (Node* n = w.Get()) DestroyNow(n);
    }
}

void World::DestroyAll() {
    while (!roots_.empty()) DestroyNow(roots_.back().get());
    pendingDestroyNodes_.clear();
    pendingDestroyComponents_.clear();
    behaviours_.clear();
    pendingStart_.clear();
}

// --- application ------------------------------------------------------------------------------

void World::SetApplicationPaused(bool paused) {
    paused_ = paused;
    for (Component* c : EnabledComponents()) c->OnApplicationPause(paused);
}

void World::Quit() {
    quit_ = true;
    for (Component* c : EnabledComponents()) c->OnApplicationQuit();
}

}  // namespace engine
