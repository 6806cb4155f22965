// The few texts the shop screens write: reward amounts, the price shown before the store knows it,
// and the messages of a free pack without a video and of a purchase without the gems.
#pragma once
#include <string>

namespace Morrowfen::ShopTexts {

// Shown in a real-money price until the store has told its localized price.
inline constexpr const char* kPriceUnknown = "------";
inline constexpr const char* kVideoNotAvailable = "Video not available!";
inline constexpr const char* kNotEnoughGem = "Not enough gem!";

// "+{0}" (currency amounts) and "x{0}" (card counts).
inline std::string Plus(int amount) { return "+" + std::to_string(amount); }
inline std::string Times(int amount) { return "x" + std::to_string(amount); }

}  // namespace Morrowfen::ShopTexts
