// Receives sensor events. A component on a collider's node (or on its rigid body's node) implements
// it; both sides of a pair are told. Events come from the physics step, enter when two shapes start
// to overlap and exit when they stop or one leaves the world (disabled, deactivated, destroyed). A
// pair reports only when one side is a sensor and at least one side has a Rigidbody2D.
#pragma once

namespace engine {

class Collider2D;

class ITriggerReceiver {
public:
    virtual ~ITriggerReceiver() = default;
    virtual void OnTriggerEnter2D(Collider2D* /*other*/) {}
    virtual void OnTriggerExit2D(Collider2D* /*other*/) {}
};

}  // namespace engine
