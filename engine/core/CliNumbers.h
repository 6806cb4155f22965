// Validators for number options of the command-line apps (header only; the app links CLI11).
// CLI11's own Range and PositiveNumber let NaN through, since every comparison with NaN is false;
// these accept only finite numbers inside their bounds and say so in the error.
#pragma once
#include <CLI/CLI.hpp>
#include <charconv>
#include <cmath>
#include <string>

namespace engine {

// A finite number from `lo` to `hi`; `orZero` also accepts exactly 0 (an option's "off").
inline CLI::Validator FiniteNumber(double lo, double hi, bool orZero = false) {
    auto text = [](double v) {
        char buf[32];
        const auto r = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::general, 4);
        return std::string(buf, r.ptr);
    };
    const std::string range = (orZero ? "0, or " : "") + text(lo) + " to " + text(hi);
    return CLI::Validator(
        [lo, hi, orZero, range](std::string& s) -> std::string {
            double v = 0.0;
            const auto r = std::from_chars(s.data(), s.data() + s.size(), v);
            if (r.ec != std::errc{} || r.ptr != s.data() + s.size()) return "'" + s + "' is not a number";
            if (orZero && v == 0.0) return {};
            if (!std::isfinite(v) || v < lo || v > hi) return "'" + s + "' is out of range (" + range + ")";
            return {};
        },
        "NUMBER in " + range);
}

// A whole number from `lo` to `hi`, written as plain digits (no sign other than a leading '-').
inline CLI::Validator WholeNumber(long long lo, long long hi) {
    const std::string range = std::to_string(lo) + " to " + std::to_string(hi);
    return CLI::Validator(
        [lo, hi, range](std::string& s) -> std::string {
            long long v = 0;
            const auto r = std::from_chars(s.data(), s.data() + s.size(), v);
            if (r.ec == std::errc::result_out_of_range) return "'" + s + "' is out of range (" + range + ")";
            if (r.ec != std::errc{} || r.ptr != s.data() + s.size()) return "'" + s + "' is not a whole number";
            if (v < lo || v > hi) return "'" + s + "' is out of range (" + range + ")";
            return {};
        },
        "N in " + range);
}

}  // namespace engine
