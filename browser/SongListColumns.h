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
    // Hidden until the user shows it: the title as the player gets it, the
    // library's Latin-1 text, where the Name column shows the tag's own.
    slPlayerName = 6,
};

}  // namespace orvanta
