/*
 * Keeps the converted songs' MP3 quality as text under a single settings key, parses it back on
 * reading, and turns a quality into the rule that estimates the size of a copy.
 */
#include "device_export/ConvertedQuality.h"

#include "database/Settings.h"
#include "device_export/CopyNames.h"
#include "device_export/SpaceCheck.h"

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

TCopySizeRule ConvertedCopySizes(const TMp3Quality& Quality) {
    // Quality is captured by value, so the rule stays valid after the caller's object is gone.
    return [Quality](const std::string& FileName, std::int64_t Seconds) -> std::optional<std::uint64_t> {
        if (!IsConvertedSong(FileName)) return std::nullopt;
        return ConvertedSizeEstimate(Seconds, Quality);
    };
}

}  // namespace orvanta
