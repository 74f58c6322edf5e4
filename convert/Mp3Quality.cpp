/*
 * Converts a quality between its text, its mode with value, and the bitrates it stands for. Two
 * tables drive it: the constant bitrates are the sole ones that Parse accepts and All offers, and
 * the variable averages are indexed by the V number itself, so their order must stay V0 first.
 */
#include "convert/Mp3Quality.h"

#include <array>

namespace orvanta {

namespace {

constexpr std::array<int, 4> ConstantBitrates = {128, 192, 256, 320};

// LAME's average bitrates of V0 ... V9 in kbit/s.
constexpr std::array<int, 10> VariableBitrates = {245, 225, 190, 175, 165, 130, 115, 100, 85, 65};

// The largest frame of MPEG-1 Layer III, which every rate kept (32, 44.1, 48 kHz) is.
constexpr int HighestFrameBitrate = 320;

}  // namespace

std::optional<TMp3Quality> TMp3Quality::Parse(std::string_view Text) {
    // The length is tested first, so "V10" fails here and then matches none of the constant
    // bitrates either.
    if (Text.size() == 2 && (Text[0] == 'V' || Text[0] == 'v') && Text[1] >= '0' && Text[1] <= '9')
        return TMp3Quality{TMode::Variable, Text[1] - '0'};
    for (const int bitrate : ConstantBitrates)
        if (Text == std::to_string(bitrate)) return TMp3Quality{TMode::Constant, bitrate};
    return std::nullopt;
}

std::string TMp3Quality::Text() const {
    return Mode == TMode::Variable ? "V" + std::to_string(Value) : std::to_string(Value);
}

std::vector<TMp3Quality> TMp3Quality::All() {
    std::vector<TMp3Quality> all;
    all.reserve(VariableBitrates.size() + ConstantBitrates.size());
    for (int value = 0; value < static_cast<int>(VariableBitrates.size()); ++value)
        all.push_back({TMode::Variable, value});
    for (const int bitrate : ConstantBitrates) all.push_back({TMode::Constant, bitrate});
    return all;
}

int TMp3Quality::NominalBitrate() const {
    if (Mode == TMode::Constant) return Value;
    // For a Value outside 0 to 9, at() raises std::out_of_range rather than reading past the
    // table.
    return VariableBitrates.at(static_cast<std::size_t>(Value));
}

int TMp3Quality::HighestBitrate() const { return Mode == TMode::Constant ? Value : HighestFrameBitrate; }

}  // namespace orvanta
