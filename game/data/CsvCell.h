// Conversion of one CSV cell into a record field, by the field's type: int and float without
// locale, bool as true/false in any case, enumerations by exact member name (or member value),
// arrays split on ",". Each returns an empty string on success, else what is wrong.
#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "core/EnumTraits.h"

namespace csvcell {

// Quick forms for the loading path: true when the cell converts (then `out` holds it).
bool Parse(std::string_view cell, int& out);
bool Parse(std::string_view cell, float& out);
bool Parse(std::string_view cell, bool& out);
inline bool Parse(std::string_view cell, std::string& out) {
    out.assign(cell);
    return true;
}
template <NamedEnum E>
bool Parse(std::string_view cell, E& out) {
    for (const auto& e : EnumTraits<E>::entries)
        if (e.name.size() == cell.size() && e.name == cell) {
            out = e.value;
            return true;
        }
    int number = 0;
    if (!Parse(cell, number)) return false;
    const auto v = TryEnumFromValue<E>(number);
    if (v) out = *v;
    return v.has_value();
}
template <class U>
bool Parse(std::string_view cell, std::vector<U>& out) {
    out.clear();
    std::size_t start = 0;
    while (true) {
        const std::size_t comma = cell.find(',', start);
        U value{};
        if (!Parse(cell.substr(start, comma == std::string_view::npos ? std::string_view::npos : comma - start), value))
            return false;
        out.push_back(std::move(value));
        if (comma == std::string_view::npos) return true;
        start = comma + 1;
    }
}

// The same conversions with the reason of a failure: empty on success.
std::string Convert(std::string_view cell, int& out);
std::string Convert(std::string_view cell, float& out);
std::string Convert(std::string_view cell, bool& out);
std::string Convert(std::string_view cell, std::string& out);
// The enumeration's name for messages, and a member from a decimal value.
std::string EnumFailure(std::string_view cell, std::string_view typeName);

template <NamedEnum E>
std::string Convert(std::string_view cell, E& out) {
    if (const auto v = TryParseEnum<E>(cell)) {
        out = *v;
        return {};
    }
    int number = 0;
    if (Convert(cell, number).empty()) {
        if (const auto v = TryEnumFromValue<E>(number)) {
            out = *v;
            return {};
        }
    }
    return EnumFailure(cell, EnumTypeName<E>());
}

template <class U>
std::string Convert(std::string_view cell, std::vector<U>& out) {
    out.clear();
    std::size_t start = 0;
    while (true) {
        const std::size_t comma = cell.find(',', start);
        const std::string_view piece =
            cell.substr(start, comma == std::string_view::npos ? std::string_view::npos : comma - start);
        U value{};
        if (std::string err = Convert(piece, value); !err.empty()) return err;
        out.push_back(std::move(value));
        if (comma == std::string_view::npos) return {};
        start = comma + 1;
    }
}

// Parses a decimal number with "." as the point; nullopt-like false when it is not one.
bool ParseFloat(std::string_view text, float& out);

}  // namespace csvcell
