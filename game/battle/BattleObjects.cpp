/*
 * Files each battle object under its root and collider nodes in one process-wide registry, and
 * remembers those nodes per root, so removal needs no walk of a tree that may have changed since.
 */
#include "battle/BattleObjects.h"

#include <unordered_map>
#include <vector>

#include "engine/physics/Collider2D.h"
#include "engine/scene/Node.h"

namespace Morrowfen::battle {

namespace {
struct Registry {
    std::unordered_map<const engine::Node*, BattleObject> byNode;
    std::unordered_map<const engine::Node*, std::vector<const engine::Node*>> keysOf;  // root -> its keys
};
Registry& Reg() {
    static Registry r;
    return r;
}
}  // namespace

void RegisterBattleObject(const BattleObject& object) {
    if (!object.root) return;
    // Clearing the old keys first makes a repeated registration a replacement, so a collider
    // removed in between leaves no stale entry.
    UnregisterBattleObject(object.root);
    auto& r = Reg();
    auto& keys = r.keysOf[object.root];
    object.root->ForEachDescendant([&](engine::Node* n) {
        if (n == object.root || n->GetComponent<engine::Collider2D>()) {
            r.byNode[n] = object;
            keys.push_back(n);
        }
    });
}

void UnregisterBattleObject(engine::Node* root) {
    auto& r = Reg();
    auto it = r.keysOf.find(root);
    if (it == r.keysOf.end()) return;
    for (const engine::Node* k : it->second) {
        auto b = r.byNode.find(k);
        // A node registered again under another root now belongs to that root, so its entry stays.
        if (b != r.byNode.end() && b->second.root == root) r.byNode.erase(b);
    }
    r.keysOf.erase(it);
}

const BattleObject* LookupBattleObject(const engine::Node* node) {
    auto& r = Reg();
    auto it = r.byNode.find(node);
    return it == r.byNode.end() ? nullptr : &it->second;
}

}  // namespace Morrowfen::battle
