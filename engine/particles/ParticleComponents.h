// Makes particle systems available to prefabs as "ParticleSystem" (and "ParticleSystemRenderer"
// when the render layer is built). Every part is optional; ranges are a number or [min, max]:
//   { "type": "ParticleSystem", "seed": 0,
//     "main": { "duration": 1, "looping": false, "startDelay": 0, "startLifetime": [0.4, 0.8],
//               "startSpeed": 3, "startSize": [0.2, 0.4], "startRotation": 0, "startColor": "#ffcc33",
//               "startColorMax": "#ff6600", "gravityModifier": 0.5, "maxParticles": 200,
//               "playOnAwake": true, "useUnscaledTime": false, "simulationSpace": "World" },
//     "emission": { "enabled": true, "rateOverTime": 0,
//                   "bursts": [ { "time": 0, "count": [8, 12], "cycles": 1, "interval": 0.1 } ] },
//     "shape": { "enabled": true, "shape": "Circle", "radius": 0.5, "emitFromEdge": false },
//     "colorOverLifetime": [ { "t": 0, "color": "#ffffffff" }, { "t": 1, "color": "#ffffff00" } ],
//     "sizeOverLifetime": [ { "t": 0, "v": 1 }, { "t": 1, "v": 0.2 } ],
//     "sprite": "Effects/spark", "sortingOrder": 5, "additive": false }
#pragma once

namespace engine {

void RegisterParticleComponents();

}  // namespace engine
