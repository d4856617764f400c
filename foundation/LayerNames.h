#pragma once
// Names of the object layers (0..31) for operations that take a layer by name. The standard
// names are built in: 0 "Default", 1 "TransparentFX", 2 "Ignore Raycast", 4 "Water", 5 "UI";
// the program may name the others.
#include <string>
#include <string_view>

class LayerNames {
public:
    /// The layer of that name, or -1 when no layer has it.
    static int NameToLayer(std::string_view name);
    /// The name of a layer, or empty text.
    static std::string LayerToName(int layer);
    /// Names (or renames) a layer; false for a layer outside 0..31.
    static bool SetName(int layer, std::string name);
};
