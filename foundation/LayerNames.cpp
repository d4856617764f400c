/*
 * Keeps one table of 32 layer names that all three lookups share. The table is built on first use,
 * and a slot left unnamed holds empty text.
 */
#include "foundation/LayerNames.h"

#include <array>

namespace {
std::array<std::string, 32>& Names() {
    static std::array<std::string, 32> names = [] {
        std::array<std::string, 32> n;
        n[0] = "Default";
        n[1] = "TransparentFX";
        n[2] = "Ignore Raycast";
        n[4] = "Water";
        n[5] = "UI";
        return n;
    }();
    return names;
}
} // namespace

int LayerNames::NameToLayer(std::string_view name) {
    // Unnamed slots hold empty text, so without this check an empty name would match slot 3.
    if (name.empty()) return -1;
    // The lowest layer wins when two share a name.
    for (int i = 0; i < 32; ++i)
        if (Names()[size_t(i)] == name) return i;
    return -1;
}

std::string LayerNames::LayerToName(int layer) {
    return layer >= 0 && layer < 32 ? Names()[size_t(layer)] : std::string();
}

bool LayerNames::SetName(int layer, std::string name) {
    if (layer < 0 || layer >= 32) return false;
    Names()[size_t(layer)] = std::move(name);
    return true;
}
