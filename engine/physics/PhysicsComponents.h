// Makes colliders and rigid bodies available to prefabs:
//   { "type": "BoxCollider2D", "size": [1, 2], "offset": [0, 1], "isTrigger": false }
//   { "type": "CircleCollider2D", "radius": 0.5 }
//   { "type": "CapsuleCollider2D", "size": [0.6, 1.8], "direction": "Vertical" }   (or "Horizontal")
//   { "type": "Rigidbody2D", "bodyType": "Kinematic", "gravityScale": 1, "mass": 1, "linearDrag": 0,
//     "angularDrag": 0.05, "freezeRotation": false, "velocity": [0, 0] }   ("Dynamic" | "Kinematic" | "Static")
#pragma once

namespace engine {

void RegisterPhysicsComponents();

}  // namespace engine
