#pragma once
namespace orvanta {

// The columns of the song list, in the order the browser fills each row.

enum TSongListColumn : int {
    slName = 0,  // the caption: the title
    slTrack = 1,
    slAlbum = 2,
    slArtist = 3,
    slGenre = 4,
    slLength = 5,  // FormatLength of the whole seconds
};

}  // namespace orvanta
