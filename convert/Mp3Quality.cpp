#include "convert/Mp3Quality.h"

#include <array>

namespace orvanta {

namespace {

constexpr std::array<int, 4> ConstantBitrates = {128, 192, 256, 320};

}  // namespace

std::optional<TMp3Quality> TMp3Quality::Parse(std::string_view Text) {
    if (Text.size() == 2 && (Text[0] == 'V' || Text[0] == 'v') && Text[1] >= '0' && Text[1] <= '9')
        return TMp3Quality{TMode::Variable, Text[1] - '0'};
    for (const int bitrate : ConstantBitrates)
        if (Text == std::to_string(bitrate)) return TMp3Quality{TMode::Constant, bitrate};
    return std::nullopt;
}

std::string TMp3Quality::Text() const {
    return Mode == TMode::Variable ? "V" + std::to_string(Value) : std::to_string(Value);
}

}  // namespace orvanta
