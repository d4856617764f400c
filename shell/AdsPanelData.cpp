/*
 * Builds a promotion page from its parts and registers its fields by name. The picture's path is a
 * plain join of UConst::TipDataImagePath and the image name, so the constant has to bring its own
 * trailing separator.
 */
#include "shell/AdsPanelData.h"

#include <utility>

#include "engine/core/Reflection.h"
#include "foundation/UConst.h"

AdsPanelData::AdsPanelData(ETipType _tipType, EGameType _gameType, std::string _appID, std::string _url,
                           const std::string& imageName)
    : tipType(_tipType)
    , gameType(_gameType)
    , appID(std::move(_appID))
    , url(std::move(_url))
    , imagePath(UConst::TipDataImagePath + imageName) {}

void AdsPanelData::Reflect(engine::TypeBuilder<AdsPanelData>& t) {
    t.Field("tipType", &AdsPanelData::tipType);
    t.Field("gameType", &AdsPanelData::gameType);
    t.Field("appID", &AdsPanelData::appID);
    t.Field("url", &AdsPanelData::url);
    t.Field("imagePath", &AdsPanelData::imagePath);
}
