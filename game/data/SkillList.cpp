/*
 * Turns a character's skill cell into pairs of skill and zero-based level, splitting at commas and
 * checking each entry before it is stored. The first fault ends the parse: the error text is set,
 * but the pairs read before it are still returned. A caller therefore has to test the error text,
 * not whether the vector is empty.
 */
#include "data/SkillList.h"

#include "data/CsvCell.h"

namespace TalvexFramework {
namespace {

std::string Cat(std::initializer_list<std::string_view> parts) {
    std::string out;
    for (std::string_view p : parts) out.append(p);
    return out;
}

std::string_view Trim(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
    return s;
}

}  // namespace

std::vector<std::pair<SkillType, int>> ParseSkillsLevelUnlock(std::string_view cell, std::string& error) {
    std::vector<std::pair<SkillType, int>> out;
    error.clear();
    if (Trim(cell).empty()) {
        error = "a character needs at least one skill";
        return out;
    }
    std::size_t start = 0;
    // The bound is inclusive so that a trailing comma is noticed: start then equals the cell's
    // size, the entry comes out empty and is reported as a fault instead of being dropped.
    while (start <= cell.size()) {
        const std::size_t comma = cell.find(',', start);
        std::string_view entry = Trim(cell.substr(start, comma == std::string_view::npos ? std::string_view::npos
                                                                                           : comma - start));
        while (!entry.empty() && entry.back() == ')') entry.remove_suffix(1);
        while (!entry.empty() && entry.front() == '(') entry.remove_prefix(1);
        // The parentheses are gone by now and were optional, so "(Poison1:3)" and "Poison1:3" read
        // alike. Both sides of the colon must hold more than blanks.
        const std::size_t colon = entry.find(':');
        if (colon == std::string_view::npos || Trim(entry.substr(0, colon)).empty() ||
            Trim(entry.substr(colon + 1)).empty()) {
            error = Cat({"entry '", entry, "' is not (Skill:level)"});
            return out;
        }
        const std::string_view name = Trim(entry.substr(0, colon));
        const auto skill = TryParseEnumIgnoreCase<SkillType>(name);
        if (!skill) {
            error = Cat({"'", name, "' is no SkillType"});
            return out;
        }
        int level = 0;
        if (std::string e = csvcell::Convert(Trim(entry.substr(colon + 1)), level); !e.empty()) {
            error = Cat({"entry '", entry, "': ", e});
            return out;
        }
        if (level < 1) {
            error = Cat({"entry '", entry, "': unlock levels count from 1"});
            return out;
        }
        // The level was checked to be at least 1, so the stored value is never negative: 3 in the
        // text becomes 2.
        out.emplace_back(*skill, level - 1);
        if (comma == std::string_view::npos) break;
        start = comma + 1;
    }
    return out;
}

}  // namespace TalvexFramework
