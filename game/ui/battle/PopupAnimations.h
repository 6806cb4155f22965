// The small moves the battle popups share: a title ribbon dropping in, light rays turning behind it,
// a panel or a button row popping in. All run on real time, so they also move over a paused battle.
#pragma once

namespace engine {
class Image;
class Node;
}

namespace Morrowfen::PopupAnimations {

// Seconds between two reward cards popping in or turning over.
inline constexpr float kCardStagger = 0.2f;

// Shrinks from 1.6 times its size to 1 with a small overshoot.
void RibbonIn(engine::Node* ribbon);
// Grows from 0.6 to 1 with a small overshoot.
void PopIn(engine::Node* node, float delay = 0.f);
// The dimmed backdrop fades in from clear to `alpha`.
void FadeIn(engine::Image* backdrop, float alpha);
// Breathes between 1 and 1.08 of its size for as long as it lives (a hint to tap).
void Pulse(engine::Node* node);
// Turns about the view axis for as long as it lives, `degreesPerSecond` counter-clockwise.
void TurnForever(engine::Node* node, float degreesPerSecond);

}  // namespace Morrowfen::PopupAnimations
