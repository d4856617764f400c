/*
 * Registers the settings asset's fields for reflection under fixed names, which are the keys other
 * code sees.
 */
#include "engine/platform/AndroidSimSettings.h"

#include "engine/core/Reflection.h"

namespace engine {

void AndroidSimSettings::Reflect(TypeBuilder<AndroidSimSettings>& t) {
    t.Field("channel", &AndroidSimSettings::channel);
    t.Field("reportsChannel", &AndroidSimSettings::reportsChannel);
    t.Field("values", &AndroidSimSettings::values);
}

} // namespace engine
