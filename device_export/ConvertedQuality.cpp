#include "device_export/ConvertedQuality.h"

#include "database/Settings.h"

namespace orvanta {

namespace {

constexpr const char* kQualitySetting = "Mp3Quality";

}  // namespace

TMp3Quality KeptMp3Quality(TSqliteDatabase& Database) {
    const auto text = ReadSetting(Database, kQualitySetting);
    const auto quality = text ? TMp3Quality::Parse(*text) : std::nullopt;
    return quality.value_or(TMp3Quality::Default());
}

void KeepMp3Quality(TSqliteDatabase& Database, const TMp3Quality& Quality) {
    WriteSetting(Database, kQualitySetting, Quality.Text());
}

}  // namespace orvanta
