// The gesture rules of the card collection, apart from the screen so they read (and test) on their
// own: when a press on a card becomes a drag, and how big the collection's grid cells are for a
// screen's shape.
#pragma once
#include <glm/vec2.hpp>

namespace CardDrag {

// A press on a collection card becomes a drag when the finger has moved more than `minDistance`
// (world units) sideways and mostly sideways: |dx| / |dy| above 0.7. A purely sideways move (dy = 0)
// qualifies; anything steeper is left to the scroll view, which scrolls the list vertically.
bool StartsCollectionDrag(glm::vec2 offset, float minDistance);

// A press on a team card becomes a drag once the finger has moved more than `minDistance` in any
// direction: the team row does not scroll, so there is nothing to tell apart.
bool StartsTeamDrag(glm::vec2 offset, float minDistance);

// The collection's grid cell, 103 x 130 layout units on a 4:3 screen, growing with wider screens up
// to 1.3 times that (16:9 and wider); taller screens keep the 4:3 size.
glm::vec2 CollectionCellSize(float screenWidth, float screenHeight);

}  // namespace CardDrag
