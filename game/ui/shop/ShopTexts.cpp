#include "ui/shop/ShopTexts.h"

#include <cmath>
#include <cstdio>

namespace Morrowfen::ShopTexts {

std::string Countdown(float remainingSeconds) {
    const long total = remainingSeconds > 0.f ? static_cast<long>(std::floor(remainingSeconds)) : 0;
    // Minutes wrap at the hour like a time span's minutes part; a free pack waits at most 300 s.
    char text[8];
    std::snprintf(text, sizeof text, "%02ld:%02ld", (total / 60) % 60, total % 60);
    return text;
}

}  // namespace Morrowfen::ShopTexts
