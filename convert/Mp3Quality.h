#pragma once
// The MP3 quality of converted songs: LAME's variable bitrate V0 (best) to V9,
// or a constant bitrate of 128, 192, 256 or 320 kbit/s.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace orvanta {

struct TMp3Quality {
    enum class TMode { Variable, Constant };
    TMode Mode = TMode::Variable;
    int Value = 2;  // V0…V9, or kbit/s

    // V2, about 190 kbit/s.
    static TMp3Quality Default() { return {}; }
    // "V0"…"V9" (a lower-case "v" too), "128", "192", "256", "320"; nothing
    // for any other text.
    static std::optional<TMp3Quality> Parse(std::string_view Text);
    // As Parse takes it: "V2", "320".
    std::string Text() const;
    // Every quality, best variable first, then the constant ones: what the
    // choice offers.
    static std::vector<TMp3Quality> All();

    // The bitrate in kbit/s that a song comes to on average (LAME's figures
    // for its variable qualities, V2 about 190), and the most any of its
    // frames takes (320 for every variable one).
    int NominalBitrate() const;
    int HighestBitrate() const;

    bool operator==(const TMp3Quality&) const = default;
};

}  // namespace orvanta
