// The cards tab of the home screen. The progress bars of its card widgets are filled through
// SetFillProgressBar, which the team screen and the character detail share.
#pragma once

namespace engine {
class Image;
}

class UITabCard {
public:
    // Fills the bar to `percent` (0..1; beyond it is shown full or empty, and a value that is not a
    // number, such as 0/0, is shown empty).
    static void SetFillProgressBar(engine::Image* image, float percent);
};
