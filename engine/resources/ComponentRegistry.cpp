/*
 * Keeps a process-wide list of component types, unique by name, and queues the references a
 * prefab's readers meet. A reference cannot be resolved while nodes are still being built, so the
 * context stores its path with a callback that assigns the field later.
 */
#include "engine/resources/ComponentRegistry.h"

#include <algorithm>

namespace engine {

namespace {
std::vector<ComponentRegistry::Entry>& Entries() {
    // Built on first call, so registering from another static initializer works whatever the
    // order.
    static std::vector<ComponentRegistry::Entry> entries;
    return entries;
}
}  // namespace

void ComponentRegistry::Add(Entry e) {
    auto& all = Entries();
    auto it = std::find_if(all.begin(), all.end(), [&](const Entry& x) { return x.name == e.name; });
    if (it != all.end())
        *it = std::move(e);
    else
        all.push_back(std::move(e));
}

// The pointer goes into the vector, so it holds only until the next registration or removal.
const ComponentRegistry::Entry* ComponentRegistry::Find(std::string_view name) {
    for (const Entry& e : Entries())
        if (e.name == name) return &e;
    return nullptr;
}

Component* ComponentRegistry::FindOn(const Node& node, const Entry& entry) {
    // typeid on the dereferenced component gives its dynamic type, which is why a subclass does
    // not match.
    for (const auto& c : node.components())
        if (const Component& component = *c; !component.isDestroyed() && std::type_index(typeid(component)) == entry.type)
            return c.get();
    return nullptr;
}

std::vector<std::string> ComponentRegistry::Names() {
    std::vector<std::string> out;
    for (const Entry& e : Entries()) out.push_back(e.name);
    std::sort(out.begin(), out.end());
    return out;
}

void ComponentRegistry::Unregister(std::string_view name) {
    std::erase_if(Entries(), [&](const Entry& e) { return e.name == name; });
}

void PrefabContext::NodeRef(JsonView& v, std::string_view key, Node*& field) {
    std::string path;
    if (!v.Get(key, path)) return;
    // The callback holds a reference to the field, so the component must stay alive until the
    // pending list is worked through. The scope root is copied because Enter changes it for later
    // nodes.
    pending_.push_back({scopeRoot_, path, v.file(), v.PointerTo(key), [&field](Node* n) {
                            field = n;
                            return true;
                        }});
}

void PrefabContext::ComponentRefImpl(JsonView& v, std::string_view key, std::function<bool(Node*)> assign) {
    std::string path;
    if (!v.Get(key, path)) return;
    pending_.push_back({scopeRoot_, path, v.file(), v.PointerTo(key), std::move(assign)});
}

}  // namespace engine
