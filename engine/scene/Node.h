// A scene object and its transform: name, layer, activation, ordered children, local position,
// rotation (quaternion; Euler degrees at the API, applied z, then x, then y) and scale in 3D with a
// cached world matrix, and its components.
//
// Axes: +x right, +y up, +z away from the viewer. A +90 degree turn about y takes +z to +x.
// Nodes are created with Node::Create (a root of the current world, or a child of a parent) or
// Node::NewDetached (a template tree outside the scene: no lifecycle until it is copied or attached).
#pragma once
#include <glm/gtc/quaternion.hpp>
#include <glm/mat4x4.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>
#include <cstring>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/scene/Component.h"
#include "engine/scene/Object.h"

namespace engine {

class World;
class Node;

// Told when a node it watches may have moved (its world matrix went stale: its own move, an
// ancestor's, a new parent) or changed layer, once per change after the matrix was last read. The
// physics world watches the nodes of its colliders so that a query syncs only what moved, and the
// renderer the nodes of its renderers so that a frame looks again only at what moved.
class NodeMoveListener {
public:
    virtual void NodeMoved(Node& node) = 0;

protected:
    ~NodeMoveListener() = default;
};

class Node : public Object {
public:
    // A new node: a child of `parent`, or a root of the current world.
    static Node* Create(std::string name, Node* parent = nullptr);
    // Counts changes of parenthood anywhere (a node attached, detached or copied): what depends on
    // the shape of the tree (UI boxes) caches against it.
    static uint64_t HierarchyVersion() { return hierarchyVersion_; }
    // A tree of its own outside the scene (prefab templates).
    static std::unique_ptr<Node> NewDetached(std::string name);
    ~Node() override;
    Node(const Node&) = delete;
    Node& operator=(const Node&) = delete;

    const std::string& name() const { return name_; }
    void SetName(std::string name) { name_ = std::move(name); }
    int layer() const { return layer_; }
    void SetLayer(int layer) {
        layer_ = layer;
        ++changeEpoch_;
        NotifyMoved();
    }
    void SetLayerRecursively(int layer);

    // --- activation ---
    bool activeSelf() const { return activeSelf_; }
    bool activeInHierarchy() const { return activeInHierarchy_; }
    void SetActive(bool active);
    bool inScene() const;  // part of the live world (not a detached template)

    // --- hierarchy ---
    Node* parent() const { return parent_; }
    Node* root();
    void SetParent(Node* parent, bool worldPositionStays = true);
    size_t childCount() const { return children_.size(); }
    Node* GetChild(size_t i) const { return i < children_.size() ? children_[i].get() : nullptr; }
    int GetSiblingIndex() const;
    void SetSiblingIndex(int index);
    void SetAsFirstSibling() { SetSiblingIndex(0); }
    void SetAsLastSibling() { SetSiblingIndex(1 << 30); }
    bool IsChildOf(const Node* ancestor) const;
    // First direct child of that name.
    Node* Find(std::string_view name) const;
    // "a/b/c": a path of direct children.
    Node* FindPath(std::string_view path) const;
    // First direct child of that name, else each child's subtree searched in child order.
    Node* FindTransformRecursive(std::string_view name) const;
    template <class F>
    void ForEachDescendant(F&& f, bool includeSelf = true);

    // --- transform ---
    const glm::vec3& localPosition() const { return localPosition_.xyz; }
    void SetLocalPosition(const glm::vec3& p) {  // inline: tweens set thousands of positions a frame
        localPosition_.xyz = p;
        localDirty_ = true;
        MarkDirty();
    }
    // x, y and z of `p` (its fourth lane is ignored) in one store: the tweens' fast path.
    void SetLocalPositionPadded(const glm::vec4& p) {
        static_assert(sizeof(PaddedVec3) == sizeof(glm::vec4));
        std::memcpy(static_cast<void*>(&localPosition_), &p, sizeof p);
        localDirty_ = true;
        MarkDirty();
    }
    const glm::quat& localRotation() const { return localRotation_; }
    void SetLocalRotation(const glm::quat& q);
    glm::vec3 localEulerAngles() const;
    void SetLocalEulerAngles(const glm::vec3& degrees);
    const glm::vec3& localScale() const { return localScale_; }
    void SetLocalScale(const glm::vec3& s);

    glm::vec3 position() const;
    void SetPosition(const glm::vec3& p);
    glm::quat rotation() const;
    void SetRotation(const glm::quat& q);
    glm::vec3 eulerAngles() const;
    void SetEulerAngles(const glm::vec3& degrees);
    glm::vec3 lossyScale() const;

    const glm::mat4& localToWorldMatrix() const {  // inline: renderers read it every frame
        if (dirty_) UpdateWorld();
        return world_;
    }
    glm::mat4 worldToLocalMatrix() const;
    glm::vec3 TransformPoint(const glm::vec3& p) const;
    glm::vec3 InverseTransformPoint(const glm::vec3& p) const;
    glm::vec3 TransformDirection(const glm::vec3& d) const;  // rotation only
    glm::vec3 TransformVector(const glm::vec3& v) const;     // rotation and scale
    glm::vec3 right() const { return TransformDirection({1, 0, 0}); }
    glm::vec3 up() const { return TransformDirection({0, 1, 0}); }
    glm::vec3 forward() const { return TransformDirection({0, 0, 1}); }
    // Changes whenever this node's world matrix may have changed (own or an ancestor's move).
    uint64_t transformVersion() const {
        if (dirty_) UpdateWorld();
        return version_;
    }
    // Grows whenever any node's transform, parent or layer changes: lets caches of many nodes (the
    // physics world) skip a check of every node when nothing moved.
    static uint64_t changeEpoch() { return changeEpoch_; }
    // Grows whenever a node is freed: lets holders of many node pointers (the tweens) skip checking
    // each node's lifetime when none was freed since they last looked.
    static uint64_t freedCount() { return freedCount_; }
    // A node has room for two listeners, one for each world service that watches nodes (physics,
    // rendering); a listener removes itself before it goes. Adding one already there does nothing;
    // false when there is no room (the caller must then look at the node itself).
    static constexpr int kMoveListeners = 2;
    bool AddMoveListener(NodeMoveListener* listener);
    void RemoveMoveListener(NodeMoveListener* listener);
    bool HasMoveListener(const NodeMoveListener* listener) const {
        for (NodeMoveListener* l : moveListeners_)
            if (l == listener) return true;
        return false;
    }

    // --- components ---
    template <class T, class... A>
    T* AddComponent(A&&... args) {
        auto c = std::make_unique<T>(std::forward<A>(args)...);
        T* raw = c.get();
        AttachComponent(std::move(c));
        return raw;
    }
    Component* AttachComponent(std::unique_ptr<Component> c);
    const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

    // Answers concrete classes and interfaces alike (as dynamic_cast would; see ComponentCast).
    template <class T>
    T* GetComponent() const {
        for (auto& c : components_)
            if (!c->destroyed_)
                if (auto* t = ComponentCast<T>(c.get())) return t;
        return nullptr;
    }
    template <class T>
    std::vector<T*> GetComponents() const {
        std::vector<T*> out;
        for (auto& c : components_)
            if (!c->destroyed_)
                if (auto* t = ComponentCast<T>(c.get())) out.push_back(t);
        return out;
    }
    // Depth first from this node; inactive nodes only with includeInactive.
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const {
        if (!includeInactive && !activeInHierarchyOrTemplate()) return nullptr;
        if (auto* t = GetComponent<T>()) return t;
        for (auto& ch : children_)
            if (auto* t = ch->GetComponentInChildren<T>(includeInactive)) return t;
        return nullptr;
    }
    template <class T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const {
        std::vector<T*> out;
        CollectInChildren<T>(out, includeInactive);
        return out;
    }
    template <class T>
    T* GetComponentInParent() const {
        for (const Node* n = this; n; n = n->parent_)
            if (auto* t = n->GetComponent<T>()) return t;
        return nullptr;
    }

    bool isDestroyed() const { return destroyed_; }

private:
    friend class World;
    friend class Component;
    explicit Node(std::string name);
    bool activeInHierarchyOrTemplate() const { return inScene() ? activeInHierarchy_ : activeSelf_; }
    template <class T>
    void CollectInChildren(std::vector<T*>& out, bool includeInactive) const {
        if (!includeInactive && !activeInHierarchyOrTemplate()) return;
        for (auto& c : components_)
            if (!c->destroyed_)
                if (auto* t = ComponentCast<T>(c.get())) out.push_back(t);
        for (auto& ch : children_) ch->CollectInChildren<T>(out, includeInactive);
    }
    void RefreshActive();  // recomputes activeInHierarchy here and below, delivering callbacks
    void Activate(Component& c);
    void Deactivate(Component& c);
    void MarkDirty() {
        ++changeEpoch_;
        if (!dirty_) MarkDirtyBelow();
    }
    void MarkDirtyBelow();
    void NotifyMoved() {
        if (!watched_) return;  // most nodes: no need to read the listeners' cache line
        for (NodeMoveListener* l : moveListeners_)
            if (l) l->NodeMoved(*this);
    }
    void UpdateWorld() const;
    std::unique_ptr<Node> DetachFromParent();
    void AttachTo(Node* parent, std::unique_ptr<Node> self);

    // What every frame reads of every drawn node (activation, layer, the transform's version and
    // dirtiness, whether it is watched, the parent, the local position) comes first, in the node's
    // first two cache lines;
    // the name, read by lookups and logs only, comes after the matrix.
    int layer_ = 0;
    bool activeSelf_ = true;
    static inline uint64_t hierarchyVersion_ = 1;
    bool activeInHierarchy_ = false;
    bool destroyed_ = false;
    bool worldRoot_ = false;  // owned by the world's root list
    mutable bool dirty_ = true;
    // The local matrix is made again only when this node's own position, rotation or scale changed:
    // a parent that moved (a scrolling strip, a walking body) leaves its children's local matrices
    // as they were, and their world matrices cost one product.
    mutable bool localDirty_ = true;
    bool watched_ = false;  // has a move listener
    mutable uint64_t version_ = 0;
    Node* parent_ = nullptr;
    std::vector<std::unique_ptr<Node>> children_;
    std::vector<std::unique_ptr<Component>> components_;

    // The position padded to 16 bytes, so that a move can write it in one store.
    struct alignas(16) PaddedVec3 {
        glm::vec3 xyz{0.f};
        float pad = 0.f;
    };
    PaddedVec3 localPosition_;
    glm::quat localRotation_{1.f, 0.f, 0.f, 0.f};
    glm::vec3 localScale_{1.f};
    mutable glm::mat4 world_{1.f};
    mutable glm::mat4 local_{1.f};  // see localDirty_
    NodeMoveListener* moveListeners_[kMoveListeners]{};
    std::string name_;
    static inline uint64_t changeEpoch_ = 0;
    static inline uint64_t freedCount_ = 0;
};

template <class F>
void Node::ForEachDescendant(F&& f, bool includeSelf) {
    if (includeSelf) f(this);
    for (size_t i = 0; i < children_.size(); ++i) children_[i]->ForEachDescendant(f, true);
}

// Euler degrees (applied z, then x, then y) <-> quaternion.
glm::quat EulerToQuat(const glm::vec3& degrees);
glm::vec3 QuatToEuler(const glm::quat& q);

}  // namespace engine
