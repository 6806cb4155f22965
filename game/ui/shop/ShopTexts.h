// The few texts the shop screens write: reward amounts, the price shown before the store knows it,
// and the cool-down label of a free pack.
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

// Remaining seconds as minutes and seconds, two digits each ("04:59"); fractions are dropped and a
// countdown that overshoots below zero shows "00:00".
std::string Countdown(float remainingSeconds);

}  // namespace Morrowfen::ShopTexts
