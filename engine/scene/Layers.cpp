/*
 * Keeps one table of 32 layer names, filled on first use, and scans it for lookups, new names and
 * bit masks.
 */
#include "engine/scene/Layers.h"

#include <array>

namespace engine {

namespace {
std::array<std::string, 32>& Names() {
    static std::array<std::string, 32> names = [] {
        std::array<std::string, 32> n{};
        n[0] = "Default";
        n[1] = "TransparentFX";
        n[2] = "Ignore Raycast";
        n[4] = "Water";
        n[5] = "UI";
        n[8] = "PlayerArmy";
        n[9] = "OpponentArmy";
        return n;
    }();
    return names;
}
}  // namespace

int Layers::NameToLayer(std::string_view name) {
    auto& n = Names();
    // Unnamed slots are skipped, so looking up an empty name gives -1 and not the first free slot.
    for (int i = 0; i < 32; ++i)
        if (!n[i].empty() && n[i] == name) return i;
    return -1;
}

std::string Layers::LayerToName(int layer) { return layer >= 0 && layer < 32 ? Names()[layer] : std::string(); }

int Layers::Define(std::string_view name, int layer) {
    if (int existing = NameToLayer(name); existing >= 0) return existing;
    auto& n = Names();
    // The search starts at 10, so the first new name gets 10; with no slot left, layer stays
    // negative and -1 is returned.
    if (layer < 0)
        for (int i = 10; i < 32 && layer < 0; ++i)
            if (n[i].empty()) layer = i;
    if (layer < 0 || layer >= 32) return -1;
    n[layer] = std::string(name);
    return layer;
}

uint32_t Layers::Mask(std::initializer_list<std::string_view> names) {
    uint32_t mask = 0;
    // Layers 8 and 9 give 256 + 512 = 768; unknown names add nothing.
    for (auto name : names)
        if (int l = NameToLayer(name); l >= 0) mask |= 1u << l;
    return mask;
}

}  // namespace engine
