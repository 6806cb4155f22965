/*
 * Turns the frame's touches and wheel movement into calls on the handler interfaces of UI nodes.
 * Process keeps one PointerState per finger, ray casts at its position, then runs ProcessPress
 * and, unless the touch ended, HandleEnterExit and ProcessDrag. The state holds nodes as weak
 * references because handlers may change the scene between steps. Handlers see raw pointers in the
 * event data instead, so Sync has to run after the weak references change and before the next
 * handler relies on them.
 */
#include "engine/ui/EventSystem.h"

#include <algorithm>

#include "engine/input/InputService.h"
#include "engine/scene/Node.h"
#include "engine/time/Time.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiService.h"

namespace engine {

namespace {

// Handler interfaces do not derive from Component, hence the dynamic_cast. A disabled or inactive
// handler does not count, so the search in HandlerOf climbs past it.
template <class H>
bool HasHandler(const Node* n) {
    for (auto& c : n->components())
        if (dynamic_cast<H*>(c.get()) && c->isActiveAndEnabled()) return true;
    return false;
}

// The first node from `n` upwards with an enabled handler of kind H.
template <class H>
Node* HandlerOf(Node* n) {
    for (; n; n = n->parent())
        if (HasHandler<H>(n)) return n;
    return nullptr;
}

// Calls every enabled handler of kind H on `n` (a snapshot: handlers may change the scene).
template <class H, class F>
bool Execute(Node* n, F&& f) {
    // Null is accepted so that callers can pass a weak reference's Get() directly.
    if (!n) return false;
    std::vector<H*> hs;
    for (auto& c : n->components())
        if (auto* h = dynamic_cast<H*>(c.get()); h && c->isActiveAndEnabled()) hs.push_back(h);
    for (H* h : hs) f(*h);
    return !hs.empty();
}

// Calls the handlers on the nearest node that has them and stops there. The node is returned so
// that the caller can remember who took the event; null means nobody did.
template <class H, class F>
Node* ExecuteHierarchy(Node* n, F&& f) {
    Node* t = HandlerOf<H>(n);
    if (t) Execute<H>(t, f);
    return t;
}

// The deepest node that is an ancestor of both, counting the nodes themselves: for a parent and
// its child it is the parent. Null when either is null or the trees are separate.
Node* CommonRoot(Node* a, Node* b) {
    if (!a || !b) return nullptr;
    for (Node* x = a; x; x = x->parent())
        for (Node* y = b; y; y = y->parent())
            if (x == y) return x;
    return nullptr;
}

}  // namespace

EventSystem::EventSystem(World& world) : world_(world) {
    InputService::Of(world);
    system_ = world.AddSystem(Phase::Input, [this] { Process(); }, 100);
}

// The system's callback captures this, so it must not outlive the object.
EventSystem::~EventSystem() { world_.RemoveSystem(system_); }

EventSystem& EventSystem::current() { return Of(World::Current()); }

void EventSystem::RaycastAll(const PointerEventData& data, std::vector<RaycastResult>& out) const {
    out.clear();
    auto* ui = world_.FindService<UiService>();
    if (!ui) return;
    const glm::vec2 p = data.position;
    int depth = 0;
    ui->ForEachGraphic([&](const UiService::Visit& v) {
        // Counted before any rejection, so depth follows the draw order even past graphics that
        // cannot be hit.
        ++depth;
        Graphic* g = v.graphic;
        if (!g->raycastTarget()) return;
        // A masked graphic without a clip area cannot be hit at all.
        if (v.masked && (!v.clip || !v.clip->Contains(p))) return;
        const RectTransform* rt = g->rectTransform();
        if (!rt) return;
        const glm::vec2 local = rt->WorldToLocal(p);
        if (!rt->rect().Contains(local) || !g->IsRaycastLocationValid(local)) return;
        // Draw-on-top materials are drawn after everything else, so they are hit first too.
        const bool onTop = g->material() && g->material()->drawOnTop;
        // The offset lifts on-top graphics above ordinary ones and keeps their own order: depth 3
        // becomes 16777219.
        out.push_back({g->node(), g, p, onTop ? depth + (1 << 24) : depth});
    });
    // Highest depth first, so front() is the topmost hit, which Process relies on.
    std::stable_sort(out.begin(), out.end(), [](const RaycastResult& a, const RaycastResult& b) { return a.depth > b.depth; });
}

std::vector<RaycastResult> EventSystem::RaycastAll(glm::vec2 screenPosition) const {
    PointerEventData d;
    d.position = screenPosition;
    std::vector<RaycastResult> out;
    RaycastAll(d, out);
    return out;
}

bool EventSystem::IsPointerOverGameObject(int pointerId) const {
    // A finger id is answered from the ray cast stored by the last Process; an unknown finger is
    // over nothing. Negative ids skip this and cast afresh at the mouse.
    if (pointerId >= 0) {
        auto it = pointers_.find(pointerId);
        if (it != pointers_.end()) return it->second.data.pointerCurrentRaycast.isValid();
        return false;
    }
    auto* in = world_.FindService<InputService>();
    if (!in || !in->mousePresent()) return false;  // no mouse has been seen (touch screens, headless)
    // The mouse: where it is now (a pressed mouse is also touch 0).
    return !RaycastAll(in->mousePosition()).empty();
}

// Points into the map entry. Other fingers coming and going do not move it, but Process erases it
// once the finger is gone, so it should not be kept across frames.
const PointerEventData* EventSystem::pointer(int pointerId) const {
    auto it = pointers_.find(pointerId);
    return it == pointers_.end() ? nullptr : &it->second.data;
}

// A reference that no longer resolves becomes null here, and is left out of hovered.
void EventSystem::Sync(PointerState& s) {
    s.data.pointerEnter = s.enter.Get();
    s.data.pointerPress = s.press.Get();
    s.data.rawPointerPress = s.rawPress.Get();
    s.data.pointerDrag = s.drag.Get();
    s.data.hovered.clear();
    for (auto& h : s.hovered)
        if (Node* n = h.Get()) s.data.hovered.push_back(n);
}

// Moves the hover from the old element to the new one, child before parent. Ancestors shared by
// both hear nothing: going from one child of a panel to its sibling exits the first and enters the
// second, while the panel stays hovered.
void EventSystem::HandleEnterExit(PointerState& s, Node* newEnter) {
    Sync(s);
    Node* oldEnter = s.enter.Get();
    if (!newEnter || !oldEnter) {
        // Iterates over a copy, so a handler that changes the hover list cannot break the loop.
        for (auto& h : std::vector<Weak<Node>>(s.hovered))
            if (Node* n = h.Get()) Execute<IPointerExitHandler>(n, [&](IPointerExitHandler& x) { x.OnPointerExit(s.data); });
        s.hovered.clear();
        if (!newEnter) {
            s.enter = nullptr;
            Sync(s);
            return;
        }
    }
    if (oldEnter == newEnter) return;
    Node* common = CommonRoot(oldEnter, newEnter);
    if (oldEnter) {
        for (Node* t = oldEnter; t && t != common; t = t->parent()) {
            Execute<IPointerExitHandler>(t, [&](IPointerExitHandler& x) { x.OnPointerExit(s.data); });
            std::erase_if(s.hovered, [t](const Weak<Node>& w) { return w.Get() == t || !w.Get(); });
        }
    }
    s.enter = newEnter;
    Sync(s);
    // The chain is gathered before any handler runs, so reparenting in OnPointerEnter does not
    // alter who is entered.
    std::vector<Node*> chain;
    for (Node* t = newEnter; t && t != common; t = t->parent()) chain.push_back(t);
    for (Node* t : chain) {
        Execute<IPointerEnterHandler>(t, [&](IPointerEnterHandler& x) { x.OnPointerEnter(s.data); });
        s.hovered.push_back(t);
    }
    Sync(s);
}

void EventSystem::ProcessPress(PointerState& s, bool pressed, bool released) {
    PointerEventData& d = s.data;
    Node* over = d.pointerCurrentRaycast.gameObject;
    if (pressed) {
        d.eligibleForClick = true;
        d.delta = {0.f, 0.f};
        d.dragging = false;
        d.used = false;
        d.pressPosition = d.position;
        d.pointerPressRaycast = d.pointerCurrentRaycast;
        // Enter comes before down, so an element is hovered by the time it is pressed.
        if (s.enter.Get() != over) HandleEnterExit(s, over);
        Sync(s);
        Node* press = ExecuteHierarchy<IPointerDownHandler>(over, [&](IPointerDownHandler& h) { h.OnPointerDown(d); });
        // Without a down handler the click handler becomes the pressed node, since the release
        // compares against it.
        if (!press) press = HandlerOf<IPointerClickHandler>(over);
        const float now = Time::unscaledTime();
        if (press && press == d.pointerPress && now - d.clickTime < 0.3f)
            ++d.clickCount;
        else
            d.clickCount = 1;
        d.clickTime = now;
        s.press = press;
        s.rawPress = over;
        // Found separately from the press, so a button inside a draggable list is pressed while
        // the list is the drag target.
        s.drag = HandlerOf<IDragHandler>(over);
        Sync(s);
        // Sent before any movement, so the handler can still clear useDragThreshold, which
        // ProcessDrag tests.
        if (Node* drag = s.drag.Get())
            Execute<IInitializePotentialDragHandler>(drag, [&](IInitializePotentialDragHandler& h) { h.OnInitializePotentialDrag(d); });
    }
    if (released) {
        Sync(s);
        Execute<IPointerUpHandler>(s.press.Get(), [&](IPointerUpHandler& h) { h.OnPointerUp(d); });
        Node* clickHandler = HandlerOf<IPointerClickHandler>(over);
        // A click needs the pressed node to be the nearest click handler under the release point
        // too. Pressing a button's label and releasing on its edge qualifies, as both climb to the
        // button.
        if (s.press.Get() && s.press.Get() == clickHandler && d.eligibleForClick)
            Execute<IPointerClickHandler>(clickHandler, [&](IPointerClickHandler& h) { h.OnPointerClick(d); });
        else if (s.drag.Get() && d.dragging)
            ExecuteHierarchy<IDropHandler>(over, [&](IDropHandler& h) { h.OnDrop(d); });
        d.eligibleForClick = false;
        s.press = nullptr;
        s.rawPress = nullptr;
        Sync(s);
        // The drop has already been delivered. Here pointerPress is null, but pointerDrag and
        // dragging are still set for OnEndDrag.
        if (s.drag.Get() && d.dragging)
            Execute<IEndDragHandler>(s.drag.Get(), [&](IEndDragHandler& h) { h.OnEndDrag(d); });
        d.dragging = false;
        s.drag = nullptr;
        // A finger that lifts leaves everything it was over.
        HandleEnterExit(s, nullptr);
    }
}

void EventSystem::ProcessDrag(PointerState& s) {
    PointerEventData& d = s.data;
    Node* drag = s.drag.Get();
    // A finger that rests sends no drag events.
    if (!drag || !d.IsPointerMoving()) return;
    if (!d.dragging) {
        const glm::vec2 moved = d.position - d.pressPosition;
        // Squared lengths avoid a root. With the default threshold of 10, a move of (6, 8) gives
        // 36 + 64 = 100 and just starts the drag.
        if (!d.useDragThreshold || moved.x * moved.x + moved.y * moved.y >= dragThreshold * dragThreshold) {
            Execute<IBeginDragHandler>(drag, [&](IBeginDragHandler& h) { h.OnBeginDrag(d); });
            d.dragging = true;
        }
    }
    if (!d.dragging) return;
    // A drag takes the press over: the pressed element is released and will not be clicked.
    if (s.press.Get() && s.press.Get() != drag) {
        Sync(s);
        Execute<IPointerUpHandler>(s.press.Get(), [&](IPointerUpHandler& h) { h.OnPointerUp(d); });
        // Reached only when press and drag targets differ; a node that is both keeps its press.
        d.eligibleForClick = false;
        s.press = nullptr;
        s.rawPress = nullptr;
    }
    Sync(s);
    Execute<IDragHandler>(drag, [&](IDragHandler& h) { h.OnDrag(d); });
}

void EventSystem::Process() {
    if (!enabled) return;
    auto* input = world_.FindService<InputService>();
    if (!input) return;
    std::vector<int> seen;
    std::vector<RaycastResult> hits;
    // Works on a copy of the touches, as handlers run inside the loop.
    for (const Touch& t : std::vector<Touch>(input->touches())) {
        seen.push_back(t.fingerId);
        PointerState& s = pointers_[t.fingerId];
        PointerEventData& d = s.data;
        d.pointerId = t.fingerId;
        // Must precede the position update, because it subtracts the previous position. A new
        // touch has none, so its delta is zero.
        d.delta = t.phase == TouchPhase::Began ? glm::vec2(0.f) : t.position - d.position;
        d.position = t.position;
        RaycastAll(d, hits);
        d.pointerCurrentRaycast = hits.empty() ? RaycastResult{} : hits.front();
        const bool pressed = t.phase == TouchPhase::Began;
        const bool released = t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled;
        ProcessPress(s, pressed, released);
        // An ended touch has already left its elements in ProcessPress; running this would enter
        // them again.
        if (!released) {
            HandleEnterExit(s, d.pointerCurrentRaycast.gameObject);
            ProcessDrag(s);
        }
    }
    // Pointers whose touch is gone (ended last frame) are forgotten.
    for (auto it = pointers_.begin(); it != pointers_.end();) {
        if (std::find(seen.begin(), seen.end(), it->first) == seen.end())
            it = pointers_.erase(it);
        else
            ++it;
    }
    // The wheel belongs to no finger, so it gets fresh event data at the mouse position. A wheel
    // value of 1 becomes a delta of (0, -40).
    auto wheel = input->wheel();
    if (wheel != 0.f) {
        PointerEventData d;
        d.position = input->mousePosition();
        d.delta = {0.f, -wheel * 40.f};
        RaycastAll(d, hits);
        if (!hits.empty()) ExecuteHierarchy<IScrollHandler>(hits.front().gameObject, [&](IScrollHandler& h) { h.OnScroll(d); });
    }
}

}  // namespace engine
