// Tables saved by a spreadsheet often begin with a UTF-8 byte-order mark. It is no character of
// the table: the readers skip it, so the first header binds as it is written.
#pragma once
#include <string_view>

namespace TalvexFramework {

inline std::string_view WithoutByteOrderMark(std::string_view text) {
    constexpr std::string_view kMark = "\xEF\xBB\xBF";
    if (text.substr(0, kMark.size()) == kMark) text.remove_prefix(kMark.size());
    return text;
}

}  // namespace TalvexFramework
