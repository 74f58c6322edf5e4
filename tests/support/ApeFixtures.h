#pragma once
// Byte builder of APE tags, as players and gain tools append them to MP3
// files: a header (optional), the items, the footer.
//
//   WriteMp3(path, {.After = ApeTag({{"Title", "Song"}, {"Artist", "Band"}})});

#include <cstdint>
#include <string>
#include <vector>

namespace orvanta {

struct ApeItem {
    std::string Key;
    std::string Value;        // UTF-8 for a text item
    std::uint32_t Flags = 0;  // bits 1-2: 0 text, 1 binary, 2 link
};

std::string ApeTag(const std::vector<ApeItem>& Items, bool Header = true, std::uint32_t Version = 2000);

}  // namespace orvanta
