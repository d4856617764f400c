/*
 * Registers each settings field with the type builder under its member name, which is the name
 * reflection knows it by; no other code runs here.
 */
#include "services/TTADConfig.h"

#include "engine/core/Reflection.h"

void TTADConfig::Reflect(engine::TypeBuilder<TTADConfig>& t) {
    t.Field("appid", &TTADConfig::appid);
    t.Field("useTextureView", &TTADConfig::useTextureView);
    t.Field("appName", &TTADConfig::appName);
    t.Field("allowShowNotify", &TTADConfig::allowShowNotify);
    t.Field("isDebug", &TTADConfig::isDebug);
    t.Field("themeStatus", &TTADConfig::themeStatus);
    t.Field("supportMultiProcess", &TTADConfig::supportMultiProcess);
}
