/*
 * Builds UI nodes in code and edits their boxes or pointer hits. Apart from CreateUiNode, the
 * helpers do nothing when given null.
 */
#include "engine/ui/RectExtensions.h"

#include <cmath>

#include "engine/scene/Layers.h"
#include "engine/scene/Node.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"

namespace engine {

Node* CreateUiNode(const std::string& name, Node* parent, glm::vec2 pos, glm::vec2 size, glm::vec2 anchor,
                   glm::vec2 pivot) {
    Node* n = Node::Create(name, parent);
    n->SetLayer(Layers::UI);
    auto* rt = n->AddComponent<RectTransform>();
    rt->SetAnchors(anchor, anchor);
    rt->SetPivot(pivot);
    rt->SetSizeDelta(size);
    rt->SetAnchoredPosition(pos);
    return n;
}

void ChangeAnchorPos(RectTransform* rt, float x, float y, float z) {
    if (!rt) return;
    glm::vec3 p = rt->anchoredPosition3D();
    // NaN is the keep marker and compares unequal even to itself, so isnan is the test that works.
    if (!std::isnan(x)) p.x = x;
    if (!std::isnan(y)) p.y = y;
    if (!std::isnan(z)) p.z = z;
    rt->SetAnchoredPosition3D(p);
}

void ChangeSizeDelta(RectTransform* rt, float width, float height) {
    if (!rt) return;
    glm::vec2 s = rt->sizeDelta();
    if (!std::isnan(width)) s.x = width;
    if (!std::isnan(height)) s.y = height;
    rt->SetSizeDelta(s);
}

void DisableRaycastTargetAllChilds(Node* origin) {
    if (!origin) return;
    for (Graphic* g : origin->GetComponentsInChildren<Graphic>(false)) g->SetRaycastTarget(false);
}

// Earlier states are not remembered: an active graphic whose raycast target was already off before
// a disable call is on after this one.
void EnableRaycastTargetAllChilds(Node* origin) {
    if (!origin) return;
    for (Graphic* g : origin->GetComponentsInChildren<Graphic>(false)) g->SetRaycastTarget(true);
}

}  // namespace engine
