// Resource path of each named material.
#pragma once
#include <string_view>

#include "core/ConfigTypes.h"
#include "core/Enums.h"

namespace TalvexFramework {

// Maps each listed MaterialName to its resource path in a table built at compile time, so no
// start-up step fills it.
struct MaterialConfig {
    static constexpr EnumArray<MaterialName, std::string_view> MaterialPaths = MakeEnumArray<MaterialName, std::string_view>({
        {MaterialName::GrayScale, "mat_grayscale"},
        {MaterialName::UIMasked, "mat_UIMasked"},
    });
};

}  // namespace TalvexFramework
