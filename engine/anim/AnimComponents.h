// Makes the animator available to prefabs as the component type "Animator":
//   { "type": "Animator", "controller": "anim/caveman/controller", "speed": 1, "updateUnscaled": false }
// A faulty controller file fails the prefab at the "controller" field, with the controller's own
// message (file and JSON location).
#pragma once

namespace engine {

void RegisterAnimComponents();

}  // namespace engine
