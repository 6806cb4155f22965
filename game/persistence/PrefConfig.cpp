/*
 * Finds the table entry of a profile identifier and expands its format into the key text.
 */
#include "persistence/PrefConfig.h"

#include <stdexcept>

namespace TalvexFramework {

const PrefKeyInfo& PrefConfig::Info(EnumKey id) {
    if (const PrefKeyInfo* info = KeyPrefs.find(id)) return *info;
    throw std::out_of_range("the key table has no entry for " + ToString(id));
}

std::string PrefConfig::BuildKey(EnumKey id, const std::vector<PrefArg>& paras) {
    const std::string_view format = Info(id).format;
    if (paras.empty()) return std::string(format);
    std::string key;
    key.reserve(format.size() + 8);
    for (std::size_t i = 0; i < format.size(); ++i) {
        // A placeholder is one digit in braces; one without a matching argument is copied as it
        // stands. "Team_{0}_slot_{1}" with 2 and 5 gives "Team_2_slot_5".
        if (format[i] == '{' && i + 2 < format.size() && format[i + 2] == '}' && format[i + 1] >= '0' &&
            format[i + 1] <= '9') {
            const std::size_t n = static_cast<std::size_t>(format[i + 1] - '0');
            if (n < paras.size()) {
                key += paras[n].text;
                // Together with the loop's own increment this passes all three characters of the
                // placeholder.
                i += 2;
                continue;
            }
        }
        key += format[i];
    }
    return key;
}

}  // namespace TalvexFramework
