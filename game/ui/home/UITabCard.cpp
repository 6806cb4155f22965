#include "ui/home/UITabCard.h"

#include <cmath>

#include "engine/ui/Image.h"

void UITabCard::SetFillProgressBar(engine::Image* image, float percent) {
    if (!image) return;
    image->SetFillAmount(std::isnan(percent) ? 0.f : percent);
}
