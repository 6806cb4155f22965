/*
 * Keeps the scene tree, where a parent's child list or the world's root list owns each node in the
 * scene. Transform setters only mark the node and everything below it stale; matrices are rebuilt
 * when read, parents first. Activation flows down the same tree: each node combines its own flag
 * with its parent's state, delivers the component callbacks, then refreshes its children.
 * Reparenting touches both, so ownership moves first, then the pose is restored, and activation is
 * refreshed last.
 */
#include "engine/scene/Node.h"

#include <algorithm>
#include <cmath>
#include <glm/gtc/matrix_transform.hpp>
#include <stdexcept>

#include "engine/scene/World.h"

namespace engine {

namespace {
constexpr float kDeg = 3.14159265358979323846f / 180.f;
}

glm::quat EulerToQuat(const glm::vec3& d) {
    const glm::quat qx = glm::angleAxis(d.x * kDeg, glm::vec3(1, 0, 0));
    const glm::quat qy = glm::angleAxis(d.y * kDeg, glm::vec3(0, 1, 0));
    const glm::quat qz = glm::angleAxis(d.z * kDeg, glm::vec3(0, 0, 1));
    return qy * qx * qz;
}

glm::vec3 QuatToEuler(const glm::quat& q) {
    // Inverse of R = Ry * Rx * Rz. Row/column access follows glm's column-major matrices.
    const glm::mat3 m = glm::mat3_cast(glm::normalize(q));
    // m[2][1] is column 2, row 1, which holds -sin(x). The clamp keeps a rounding overshoot such
    // as 1.0000001 from making asin return NaN.
    const float sx = std::clamp(-m[2][1], -1.f, 1.f);  // element (row 1, col 2) = -sin(x)... see below
    float x = std::asin(sx), y, z;
    if (std::abs(sx) < 0.99999f) {
        y = std::atan2(m[2][0], m[2][2]);
        z = std::atan2(m[0][1], m[1][1]);
    } else {  // gimbal lock: put everything into y
        // With x at 90 degrees only y - z can be recovered: y = 50, z = 20 comes back as y = 30, z
        // = 0, which is the same rotation.
        y = std::atan2(-m[0][2], m[0][0]);
        z = 0.f;
    }
    // Brings angles into 0 to 360: -90 becomes 270, and -0.0001 becomes 0 instead of 359.9999.
    auto wrap = [](float deg) {
        deg = std::fmod(deg, 360.f);
        if (deg < 0.f) deg += 360.f;
        if (deg >= 359.9995f) deg = 0.f;
        return deg;
    };
    return {wrap(x / kDeg), wrap(y / kDeg), wrap(z / kDeg)};
}

Node::Node(std::string name) : name_(std::move(name)) {}

Node::~Node() {
    ++freedCount_;
    // Children and components go with their node; lifecycle callbacks were delivered by Destroy.
    components_.clear();
    children_.clear();
}

Node* Node::Create(std::string name, Node* parent) {
    std::unique_ptr<Node> n(new Node(std::move(name)));
    // The raw pointer is taken before ownership moves away, since n is empty afterwards.
    Node* raw = n.get();
    if (parent)
        raw->AttachTo(parent, std::move(n));
    else
        World::Current().AdoptRoot(std::move(n));
    return raw;
}

std::unique_ptr<Node> Node::NewDetached(std::string name) { return std::unique_ptr<Node>(new Node(std::move(name))); }

bool Node::inScene() const {
    const Node* n = this;
    while (n->parent_) n = n->parent_;
    return n->worldRoot_;
}

Node* Node::root() {
    Node* n = this;
    while (n->parent_) n = n->parent_;
    return n;
}

void Node::SetLayerRecursively(int layer) {
    ForEachDescendant([layer](Node* n) {
        n->layer_ = layer;
        n->NotifyMoved();
    });
    // One step of the epoch covers the whole subtree; the listeners were told node by node above.
    ++changeEpoch_;
}

// --- activation -------------------------------------------------------------------------------

void Node::SetActive(bool active) {
    if (activeSelf_ == active) return;
    activeSelf_ = active;
    // Under an inactive parent the result does not change, so no callback runs until the parent
    // becomes active.
    RefreshActive();
}

void Node::Activate(Component& c) {
    if (c.destroyed_) return;
    if (!c.awoken_) {
        // Set before the call, so that Awake switching its node off and on cannot run Awake twice.
        // Awake does not depend on enabled_; OnEnable below does.
        c.awoken_ = true;
        c.Awake();
        if (!activeInHierarchy_ || c.destroyed_) return;  // Awake may deactivate its own node
    }
    if (c.enabled_ && !c.callbacksOn_) {
        // Set before OnEnable, so that a component disabled from inside it still gets the matching
        // OnDisable.
        c.callbacksOn_ = true;
        World::Current().Register(c);
        c.OnEnable();
    }
}

void Node::Deactivate(Component& c) {
    if (!c.callbacksOn_) return;
    c.callbacksOn_ = false;
    World::Current().Unregister(c);
    c.OnDisable();
}

void Node::RefreshActive() {
    // A root counts as active only when the world owns it, which keeps detached templates free of
    // callbacks.
    const bool now = activeSelf_ && (parent_ ? parent_->activeInHierarchy_ : worldRoot_);
    // Children depend on this node only through this flag, so an unchanged flag leaves the subtree
    // as it is.
    if (now == activeInHierarchy_) return;
    activeInHierarchy_ = now;
    if (now) {
        // Indexed because Awake or OnEnable may add components and reallocate the vector; the loop
        // ends if a callback deactivates the node.
        for (size_t i = 0; i < components_.size() && activeInHierarchy_; ++i) Activate(*components_[i]);
    } else {
        for (size_t i = 0; i < components_.size(); ++i) {
            Component& c = *components_[i];
            Deactivate(c);
            // Needed for disabled components too: Deactivate returns early for them, yet their
            // routines may still be running.
            World::Current().scheduler().StopAllOwnedBy(&c);
        }
    }
    // A callback above may have changed this node's state again; children follow the latest state.
    for (size_t i = 0; i < children_.size(); ++i) children_[i]->RefreshActive();
}

// --- hierarchy --------------------------------------------------------------------------------

std::unique_ptr<Node> Node::DetachFromParent() {
    ++hierarchyVersion_;
    std::unique_ptr<Node> self;
    if (parent_) {
        auto& sib = parent_->children_;
        auto it = std::find_if(sib.begin(), sib.end(), [this](auto& p) { return p.get() == this; });
        // Ownership is moved out before the erase, which would otherwise free this node.
        self = std::move(*it);
        sib.erase(it);
        parent_ = nullptr;
    } else if (worldRoot_) {
        self = World::Current().ReleaseRoot(this);
        worldRoot_ = false;
    }
    return self;
}

void Node::AttachTo(Node* parent, std::unique_ptr<Node> self) {
    ++hierarchyVersion_;
    parent_ = parent;
    parent->children_.push_back(std::move(self));
    MarkDirty();
    RefreshActive();
}

void Node::SetParent(Node* parent, bool worldPositionStays) {
    if (parent == parent_ && (parent || worldRoot_)) return;
    // Checked before anything is detached, because a cycle would leave the nodes owning each
    // other, out of reach of any root.
    if (parent && (parent == this || parent->IsChildOf(this)))
        throw std::logic_error("SetParent: '" + name_ + "' cannot become a child of its own descendant");
    glm::vec3 wp{}, ws{};
    glm::quat wr{};
    // The world pose has to be read while the old parent is still in place.
    if (worldPositionStays) {
        wp = position();
        wr = rotation();
        ws = lossyScale();
    }
    std::unique_ptr<Node> self = DetachFromParent();
    // The root of a detached tree ends here: its owner holds the pointer, so there is nothing to
    // move.
    if (!self) throw std::logic_error("SetParent: '" + name_ + "' is not owned by a parent or the world");
    ++hierarchyVersion_;
    if (parent) {
        parent_ = parent;
        parent->children_.push_back(std::move(self));
    } else {
        World::Current().AdoptRootNoRefresh(std::move(self));
    }
    MarkDirty();
    if (worldPositionStays) {
        SetPosition(wp);
        SetRotation(wr);
        const glm::vec3 ps = parent ? parent->lossyScale() : glm::vec3(1.f);
        // World scale 6 under a parent scale of 2 gives 3; under a parent scale of 0 the world
        // value is kept, avoiding a division by zero.
        auto safe = [](float a, float b) { return b == 0.f ? a : a / b; };
        SetLocalScale({safe(ws.x, ps.x), safe(ws.y, ps.y), safe(ws.z, ps.z)});
    }
    // Comes last so that callbacks see the new parent and the final pose.
    RefreshActive();
}

int Node::GetSiblingIndex() const {
    if (!parent_) return World::Current().RootIndex(this);
    auto& sib = parent_->children_;
    for (size_t i = 0; i < sib.size(); ++i)
        if (sib[i].get() == this) return static_cast<int>(i);
    return -1;
}

void Node::SetSiblingIndex(int index) {
    if (!parent_) {
        World::Current().SetRootIndex(this, index);
        return;
    }
    auto& sib = parent_->children_;
    const int from = GetSiblingIndex();
    // SetAsLastSibling relies on this clamp: its huge index becomes the last position.
    index = std::clamp(index, 0, static_cast<int>(sib.size()) - 1);
    if (from == index) return;
    auto self = std::move(sib[from]);
    // The index is the final position: moving A to 2 in A B C D leaves B C D after the erase, then
    // B C A D.
    sib.erase(sib.begin() + from);
    sib.insert(sib.begin() + index, std::move(self));
}

bool Node::IsChildOf(const Node* ancestor) const {
    for (const Node* n = parent_; n; n = n->parent_)
        if (n == ancestor) return true;
    return false;
}

Node* Node::Find(std::string_view name) const {
    for (auto& c : children_)
        if (c->name_ == name) return c.get();
    return nullptr;
}

Node* Node::FindPath(std::string_view path) const {
    const Node* n = this;
    while (n && !path.empty()) {
        // Each pass consumes one name. An empty path returns this node, and "a/" gives the same
        // result as "a".
        const size_t slash = path.find('/');
        n = n->Find(path.substr(0, slash));
        path = slash == std::string_view::npos ? std::string_view() : path.substr(slash + 1);
    }
    return const_cast<Node*>(n);
}

Node* Node::FindTransformRecursive(std::string_view name) const {
    if (Node* direct = Find(name)) return direct;
    for (auto& c : children_)
        if (Node* deep = c->FindTransformRecursive(name)) return deep;
    return nullptr;
}

// --- transform --------------------------------------------------------------------------------

bool Node::AddMoveListener(NodeMoveListener* listener) {
    // Null is tested first, because HasMoveListener would match it against a free slot.
    if (!listener || HasMoveListener(listener)) return listener != nullptr;
    for (NodeMoveListener*& l : moveListeners_)
        if (!l) {
            l = listener;
            watched_ = true;
            return true;
        }
    return false;
}

void Node::RemoveMoveListener(NodeMoveListener* listener) {
    for (NodeMoveListener*& l : moveListeners_)
        if (l == listener) l = nullptr;
    // With both slots empty, NotifyMoved goes back to returning at once.
    watched_ = moveListeners_[0] || moveListeners_[1];
}

// Below a stale node everything is stale already, since reading a child's matrix refreshes its
// ancestors first. That is why MarkDirty can stop at a stale node.
void Node::MarkDirtyBelow() {
    dirty_ = true;
    NotifyMoved();
    for (auto& c : children_) c->MarkDirty();
}

void Node::UpdateWorld() const {
    if (!dirty_) return;
    if (localDirty_) {
        // Scale applies first, then rotation, then translation: (1,0,0) scaled by 2, turned 90
        // degrees about z and moved by (5,0,0) lands on (5,2,0).
        local_ = glm::scale(glm::translate(glm::mat4(1.f), localPosition_.xyz) * glm::mat4_cast(localRotation_), localScale_);
        localDirty_ = false;
    }
    world_ = parent_ ? parent_->localToWorldMatrix() * local_ : local_;
    dirty_ = false;
    // Counts rebuilds, not setter calls: ten moves between two reads raise it by one.
    ++version_;
}

glm::mat4 Node::worldToLocalMatrix() const { return glm::inverse(localToWorldMatrix()); }

void Node::SetLocalRotation(const glm::quat& q) {
    // Keeps the quaternion at unit length, so rounding errors from repeated products do not build
    // up.
    localRotation_ = glm::normalize(q);
    localDirty_ = true;
    MarkDirty();
}
void Node::SetLocalScale(const glm::vec3& s) {
    localScale_ = s;
    localDirty_ = true;
    MarkDirty();
}
glm::vec3 Node::localEulerAngles() const { return QuatToEuler(localRotation_); }
void Node::SetLocalEulerAngles(const glm::vec3& d) { SetLocalRotation(EulerToQuat(d)); }

glm::vec3 Node::position() const {
    // A root's world position is its local one, exactly (the matrix's last column is copied from
    // it): no need to build the matrix, which tweens along world axes would do every frame.
    if (!parent_) return localPosition_.xyz;
    return glm::vec3(localToWorldMatrix()[3]);
}

void Node::SetPosition(const glm::vec3& p) {
    if (!parent_) {
        SetLocalPosition(p);
        return;
    }
    // The local position is in the parent's space: under an unrotated parent at x = 10 with scale
    // 2, world x = 14 is stored as 2.
    SetLocalPosition(glm::vec3(parent_->worldToLocalMatrix() * glm::vec4(p, 1.f)));
}

glm::quat Node::rotation() const { return parent_ ? parent_->rotation() * localRotation_ : localRotation_; }

void Node::SetRotation(const glm::quat& q) {
    // Solves parent * local = q: a parent turned 30 degrees about y and a target of 90 leave 60.
    SetLocalRotation(parent_ ? glm::inverse(parent_->rotation()) * q : q);
}

glm::vec3 Node::eulerAngles() const { return QuatToEuler(rotation()); }
void Node::SetEulerAngles(const glm::vec3& d) { SetRotation(EulerToQuat(d)); }

// A product per axis that ignores rotations between the levels, so it matches the matrix only when
// those do not mix unequal scales.
glm::vec3 Node::lossyScale() const { return parent_ ? parent_->lossyScale() * localScale_ : localScale_; }

glm::vec3 Node::TransformPoint(const glm::vec3& p) const { return glm::vec3(localToWorldMatrix() * glm::vec4(p, 1.f)); }
glm::vec3 Node::InverseTransformPoint(const glm::vec3& p) const {
    return glm::vec3(worldToLocalMatrix() * glm::vec4(p, 1.f));
}
glm::vec3 Node::TransformDirection(const glm::vec3& d) const { return rotation() * d; }
// w = 0 drops the translation, which w = 1 in TransformPoint keeps.
glm::vec3 Node::TransformVector(const glm::vec3& v) const { return glm::vec3(localToWorldMatrix() * glm::vec4(v, 0.f)); }

// --- components -------------------------------------------------------------------------------

Component* Node::AttachComponent(std::unique_ptr<Component> c) {
    Component* raw = c.get();
    raw->node_ = this;
    // typeid on the object gives its most-derived class, the one ComponentCast's tables are
    // indexed by. It must be set before Activate, whose callbacks may look components up.
    if (raw->typeIndex_ < 0) raw->typeIndex_ = ComponentTypeIndex(typeid(*raw));
    components_.push_back(std::move(c));
    // On an active node Awake runs before AddComponent returns, and OnEnable too if the component
    // is enabled.
    if (activeInHierarchy_) Activate(*raw);
    return raw;
}

}  // namespace engine
