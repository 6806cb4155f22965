// Finds a screen's elements by name and kind, once, when the screen is made. Every screen and
// widget binds through this, so a template that lacks an element, or has it with another kind,
// fails at once with the template's path, the element's name and the expected type, instead of
// failing later on a null.
//
//   UIBinder bind(root, "UI/UIGameplay");
//   txtCntEnergy = bind.Get<engine::Text>("txt_countEnergy");       // anywhere under the root
//   auto* fill   = bind.Under(box).Get<engine::Image>("imgFillCard"); // anywhere under `box`
//   engine::Node* bar = bind.Node("energyBar");
#pragma once
#include <string>
#include <string_view>
#include <typeinfo>

#include "engine/scene/Node.h"
#include "ui/framework/UIBindError.h"

namespace TalvexFramework {

class UIBinder {
public:
    UIBinder(const engine::Node* root, std::string templatePath) : root_(root), path_(std::move(templatePath)) {}

    // The element named `name` under the root (the first direct child of that name, else the first in
    // each child's subtree in child order); the root itself when `name` is empty.
    engine::Node* Node(std::string_view name) const { return Find(name, "a node"); }

    template <class T>
    T* Get(std::string_view name) const {
        engine::Node* n = Find(name, TypeName<T>());
        T* c = n->GetComponent<T>();
        if (!c) throw UIBindError(path_, Where(name), TypeName<T>(), "has no such component");
        return c;
    }

    // The same search from a child element; errors name the element's path from the template root.
    UIBinder Under(const engine::Node* element) const {
        UIBinder b(element, path_);
        for (const engine::Node* n = element; n && n != root_; n = n->parent())
            b.prefix_ = b.prefix_.empty() ? n->name() : n->name() + "/" + b.prefix_;
        if (!prefix_.empty()) b.prefix_ = b.prefix_.empty() ? prefix_ : prefix_ + "/" + b.prefix_;
        return b;
    }
    const std::string& templatePath() const { return path_; }

private:
    template <class T>
    static std::string TypeName() {
        // The registered component name when the type is a component; else the C++ name.
        if constexpr (requires { T::StaticTypeName(); }) return T::StaticTypeName();
        else return typeid(T).name();
    }
    engine::Node* Find(std::string_view name, const std::string& expected) const {
        if (name.empty()) return const_cast<engine::Node*>(root_);
        engine::Node* n = root_->FindTransformRecursive(name);
        if (!n) throw UIBindError(path_, Where(name), expected, "is missing");
        return n;
    }
    std::string Where(std::string_view name) const { return prefix_.empty() ? std::string(name) : prefix_ + "/" + std::string(name); }

    const engine::Node* root_;
    std::string path_;
    std::string prefix_;
};

}  // namespace TalvexFramework
