/*
 * Turns queued raw events into per-frame touch, mouse and key state. The world runs Update in its
 * Input phase: it clears the last frame's edges, polls the sources, then feeds the queue through
 * Apply until it is empty or an event has to wait. pointers_ maps each pressed source pointer to a
 * finger id, while touches_ holds what readers see, so an ended touch stays readable for a frame
 * after its pointer is gone.
 */
#include "engine/input/InputService.h"

#include <algorithm>

#include "engine/time/Time.h"

namespace engine {

InputService::InputService(World& world) : world_(world) {
    system_ = world.AddSystem(Phase::Input, [this] { Update(); }, 0);
}

InputService::~InputService() { world_.RemoveSystem(system_); }

InputService& InputService::Current() { return Of(World::Current()); }

void InputService::AddSource(InputSource* s) {
    if (std::find(sources_.begin(), sources_.end(), s) == sources_.end()) sources_.push_back(s);
}
void InputService::RemoveSource(InputSource* s) { std::erase(sources_, s); }

// Takes the lowest id found in neither pointers_ nor touches_: with 0 and 2 in use it returns 1.
int InputService::FreeFinger() const {
    for (int id = 0;; ++id) {
        bool used = false;
        for (auto& [key, p] : pointers_)
            if (p.finger == id) used = true;
        for (auto& t : touches_)
            if (t.fingerId == id) used = true;
        if (!used) return id;
    }
}

Touch* InputService::FindTouch(int finger) {
    for (auto& t : touches_)
        if (t.fingerId == finger) return &t;
    return nullptr;
}

bool InputService::anyKeyDown() const {
    return std::any_of(keysDown_.begin(), keysDown_.end(), [](bool b) { return b; });
}

// Touches stay in the list as Canceled until the next Update erases them. With pointers_ empty, a
// late move or release of a dropped pointer finds nothing and is ignored. Held keys are released
// without a keysUp_ edge.
void InputService::CancelAll() {
    for (auto& [key, p] : pointers_)
        if (Touch* t = FindTouch(p.finger)) t->phase = TouchPhase::Canceled;
    pointers_.clear();
    queue_.clear();
    mouseHeld_ = false;
    keys_.fill(false);
}

// Returns false only for a release or cancel that must wait, and then has changed nothing, so the
// same event can be applied whole next frame.
bool InputService::Apply(const InputEvent& e) {
    using K = InputEvent::Kind;
    const double now = Time::unscaledTimeAsDouble();
    switch (e.kind) {
        case K::KeyDown:
            if (e.key == Key::None) return true;
            // Only a change from up to down sets the edge, so repeated KeyDown events of a held
            // key don't count as new presses. Keys never wait: down and up in one frame set both
            // edges and leave keys_ false.
            if (!keys_[size_t(e.key)]) keysDown_[size_t(e.key)] = true;
            keys_[size_t(e.key)] = true;
            return true;
        case K::KeyUp:
            if (e.key == Key::None) return true;
            if (keys_[size_t(e.key)]) keysUp_[size_t(e.key)] = true;
            keys_[size_t(e.key)] = false;
            return true;
        case K::Wheel:
            wheel_ += e.wheel;
            wheelX_ += e.wheelX;
            return true;
        case K::MouseMove:
            mouse_ = e.position;
            mousePresent_ = true;
            // Without the button held there is no touch to move; with it, the move continues as a
            // pointer move.
            if (!mouseHeld_) return true;
            [[fallthrough]];
        case K::PointerMove: {
            auto it = pointers_.find(e.pointer);
            if (it == pointers_.end()) return true;
            Touch* t = FindTouch(it->second.finger);
            if (!t) return true;
            // Keeps the phase at Began, since switching to Moved here would hide the press from
            // readers.
            if (t->phase == TouchPhase::Began && it->second.changed) {
                t->position = e.position;  // still this frame's press; it moves from here next frame
                t->rawPosition = e.position;
                return true;
            }
            if (t->position != e.position) {
                t->phase = TouchPhase::Moved;
                t->position = e.position;
                it->second.changed = true;
            }
            return true;
        }
        case K::PointerDown: {
            if (e.pointer == InputEvent::kMousePointer) {
                mouse_ = e.position;
                mousePresent_ = true;
                // A second press while held must not raise mouseDown_ again.
                if (mouseHeld_) return true;
                mouseHeld_ = true;
                mouseDown_ = true;
            }
            if (pointers_.count(e.pointer)) return true;
            // A finger id is reused only once its previous touch has been reported ended.
            const int finger = FreeFinger();
            pointers_[e.pointer] = Pointer{finger, true};
            Touch t;
            t.fingerId = finger;
            t.position = t.rawPosition = e.position;
            t.phase = TouchPhase::Began;
            touches_.push_back(t);
            if (lastChange_.size() <= size_t(finger)) lastChange_.resize(finger + 1, now);
            lastChange_[finger] = now;
            return true;
        }
        case K::PointerUp:
        case K::PointerCancel: {
            auto it = pointers_.find(e.pointer);
            if (it == pointers_.end()) return true;
            // A press and release queued together give Began in this frame and Ended in the next.
            if (it->second.changed) return false;  // it began (or moved) this frame: end it next frame
            if (Touch* t = FindTouch(it->second.finger)) {
                // A cancel keeps the touch's last known position.
                t->position = e.kind == K::PointerUp ? e.position : t->position;
                t->phase = e.kind == K::PointerUp ? TouchPhase::Ended : TouchPhase::Canceled;
            }
            if (e.pointer == InputEvent::kMousePointer) {
                mouse_ = e.position;
                mouseHeld_ = false;
                mouseUp_ = true;
            }
            pointers_.erase(it);
            return true;
        }
    }
    return true;
}

void InputService::Update() {
    const double now = Time::unscaledTimeAsDouble();
    // Touches reported ended last frame are gone; the others start as stationary.
    std::erase_if(touches_, [](const Touch& t) { return t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled; });
    // Matches touches_ by index, which holds because Apply only appends to touches_ and the sort
    // comes last.
    std::vector<glm::vec2> before;
    for (auto& t : touches_) {
        t.phase = TouchPhase::Stationary;
        before.push_back(t.position);
    }
    for (auto& [key, p] : pointers_) p.changed = false;
    // Edges are cleared before any event is applied, so each lasts from one Update to the next.
    mouseDown_ = mouseUp_ = false;
    wheel_ = wheelX_ = 0.f;
    keysDown_.fill(false);
    keysUp_.fill(false);

    // Loops over a copy, so a Poll that adds or removes sources can't invalidate the iteration.
    for (InputSource* s : std::vector<InputSource*>(sources_)) s->Poll(*this);
    while (!queue_.empty()) {
        // Stopping here holds back every later event too, keys and other fingers included, which
        // keeps their order.
        if (!Apply(queue_.front())) break;  // the rest waits for the next frame, in order
        queue_.pop_front();
    }
    for (size_t i = 0; i < touches_.size(); ++i) {
        Touch& t = touches_[i];
        t.deltaPosition = i < before.size() && t.phase != TouchPhase::Began ? t.position - before[i] : glm::vec2(0.f);
        const size_t f = static_cast<size_t>(t.fingerId);
        if (f >= lastChange_.size()) lastChange_.resize(f + 1, now);
        // Measured before lastChange_ moves on: a touch that moved at 1.00 and then rests reads
        // 0.02 at 1.02 and 0.04 at 1.04.
        t.deltaTime = static_cast<float>(now - lastChange_[f]);
        if (t.phase != TouchPhase::Stationary) lastChange_[f] = now;
    }
    // Touches in finger order, like the platform reports them.
    std::stable_sort(touches_.begin(), touches_.end(), [](const Touch& a, const Touch& b) { return a.fingerId < b.fingerId; });
}

}  // namespace engine
