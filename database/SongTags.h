#pragma once
// The five texts of a song that the library keeps from its tag, as the
// library keeps them (Latin-1): the title (the row's Name), the artist, the
// album, the genre and the track.

#include <optional>
#include <string>

namespace orvanta {

struct TSongTags {
    std::string Title, Artist, Album, Genre, Track;
    bool operator==(const TSongTags&) const = default;
};

// Some of a song's texts, as the library keeps them: a field without a value
// is left as the row has it.
struct TSongTagsUpdate {
    std::optional<std::string> Title, Artist, Album, Genre, Track;
};

}  // namespace orvanta
