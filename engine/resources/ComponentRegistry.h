// Prefab component types by name: a factory and a field reader per type. Every component type a
// prefab names must be registered first (layers and the game register theirs at start-up):
//
//   engine::ComponentRegistry::Register<Image>("Image", [](Image& c, engine::JsonView& v, engine::PrefabContext& ctx) {
//       v.Get("color", c.color);
//       ctx.NodeRef(v, "target", c.target);   // "a/b": a path inside the prefab, resolved when it is built
//   });
//
// When a template's node is overridden, a component of a type the node already has is read again
// with the new fields (fields merge); other components are added.
#pragma once
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <vector>

#include "engine/resources/JsonView.h"
#include "engine/scene/Component.h"
#include "engine/scene/Node.h"

namespace engine {

// What a reader can ask of the prefab being built.
class PrefabContext {
public:
    // Reads the path string at `key` (a node below the prefab's root: "a/b", "" or "." for the root
    // itself) and points `field` at that node once the whole prefab is built. A path that leads
    // nowhere is an error at that field. Absent key: the field is left alone.
    void NodeRef(JsonView& v, std::string_view key, Node*& field);
    // The same for a component of type T on the node at that path.
    template <class T>
    void ComponentRef(JsonView& v, std::string_view key, T*& field) {
        ComponentRefImpl(v, key, [&field](Node* n) {
            field = n->GetComponent<T>();
            return field != nullptr;
        });
    }
    // The node whose component is being read.
    Node* node() const { return node_; }
    // The prefab path being loaded ("UI/UIHome").
    const std::string& prefabPath() const { return prefabPath_; }

    // Loader side.
    struct Pending {
        Node* scopeRoot;
        std::string path, file, pointer;
        std::function<bool(Node*)> assign;
    };
    PrefabContext(std::string prefabPath, std::vector<Pending>& pending) : prefabPath_(std::move(prefabPath)), pending_(pending) {}
    void Enter(Node* node, Node* scopeRoot) {
        node_ = node;
        scopeRoot_ = scopeRoot;
    }

private:
    void ComponentRefImpl(JsonView& v, std::string_view key, std::function<bool(Node*)> assign);
    std::string prefabPath_;
    std::vector<Pending>& pending_;
    Node* node_ = nullptr;
    Node* scopeRoot_ = nullptr;
};

class ComponentRegistry {
public:
    template <class T>
    using Reader = std::function<void(T&, JsonView&, PrefabContext&)>;

    struct Entry {
        std::string name;
        std::type_index type{typeid(void)};
        std::function<Component*(Node&)> create;
        std::function<void(Component&, JsonView&, PrefabContext&)> read;
    };

    // Registers (or replaces) the type `name`. A type without fields needs no reader.
    template <class T>
    static void Register(std::string name, Reader<T> reader = {}) {
        Entry e;
        e.name = std::move(name);
        e.type = typeid(T);
        e.create = [](Node& n) -> Component* { return n.AddComponent<T>(); };
        if (reader)
            e.read = [r = std::move(reader)](Component& c, JsonView& v, PrefabContext& ctx) { r(static_cast<T&>(c), v, ctx); };
        Add(std::move(e));
    }
    static const Entry* Find(std::string_view name);
    // The component of exactly this registered type on the node (not a subclass), or null.
    static Component* FindOn(const Node& node, const Entry& entry);
    static std::vector<std::string> Names();
    static void Unregister(std::string_view name);

private:
    static void Add(Entry e);
};

}  // namespace engine
