#pragma once
// Where things lie in an ID3 tag, written once: the tag engine reads and
// writes these layouts, and the length service skips tags by them to find
// the audio between them.

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace orvanta {

namespace id3 {

// The ID3v2 header, and the footer that repeats it at the tag's end:
// identifier (3 bytes), major version, revision, flags, sync-safe size.
inline constexpr std::string_view HeaderIdentifier = "ID3";
inline constexpr std::string_view FooterIdentifier = "3DI";
inline constexpr std::size_t HeaderSize = 10;
inline constexpr std::size_t FooterSize = 10;
inline constexpr std::size_t VersionOffset = 3;
inline constexpr std::size_t FlagsOffset = 5;
inline constexpr std::size_t SizeOffset = 6;
// The highest major version the engine reads; a higher one is not a tag.
inline constexpr std::uint8_t HighestVersion = 4;

// The header's flags byte.
inline constexpr std::uint8_t UnsynchronisationFlag = 0x80;
inline constexpr std::uint8_t ExtendedHeaderFlag = 0x40;
inline constexpr std::uint8_t ExperimentalFlag = 0x20;
inline constexpr std::uint8_t FooterFlag = 0x10;

// Whether Bytes (at least four) start a tag header: the identifier and a
// major version the engine reads.
constexpr bool IsHeaderStart(const std::uint8_t* Bytes) {
    for (std::size_t i = 0; i < HeaderIdentifier.size(); ++i)
        if (Bytes[i] != static_cast<std::uint8_t>(HeaderIdentifier[i])) return false;
    return Bytes[VersionOffset] <= HighestVersion;
}

// The bytes a tag takes in the file when its header gives Size: the header,
// the Size bytes after it (extended header, frames, padding) and the footer.
constexpr std::int64_t TagSpan(std::int64_t Size, bool Footer) {
    return static_cast<std::int64_t>(HeaderSize) + Size + (Footer ? static_cast<std::int64_t>(FooterSize) : 0);
}

// The ID3v1 record: the last 128 bytes of a file, starting with "TAG".
inline constexpr std::string_view RecordIdentifier = "TAG";
inline constexpr std::size_t RecordSize = 128;

}  // namespace id3

}  // namespace orvanta
