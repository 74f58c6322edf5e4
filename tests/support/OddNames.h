#pragma once
// Names that break a statement built from text, and an old library that holds
// them as another tool wrote it, for the tests that browse, export and remove
// such songs.

#include <cstddef>
#include <string>
#include <vector>

namespace orvanta {

struct TOddName {
    const char* Case;  // for the tests' names
    std::string Name;
};

// A quote, a double quote and a "?", a backslash, a zero byte, every byte
// from 80 to FF, and the genre of OddTextTag as the tag reader gives it.
const std::vector<TOddName>& OddNames();

// An ID3v2.3 tag whose texts the tag reader reads with a "?" for each invalid
// part, or cuts short: the title in UTF-16 with a lone surrogate, the artist
// in UTF-8 with a surrogate, the album in UTF-8 with a zero byte, the genre
// in UTF-8 with the overlong form C0 80 of a zero byte.
std::string OddTextTag();
// Those four texts as the library holds them.
struct TOddTexts {
    const char* Title = "Song ?";
    const char* Artist = "A???Z";
    const char* Album = "Al";
    const char* Genre = "Ro??ck";
};
inline constexpr TOddTexts kOddTexts{};

// The file name of odd name Index's song: its bytes but for the zero bytes
// and slashes, which no file name holds, then ".mp3".
std::string OddFileName(std::size_t Index);

// Writes into the library at DatabasePath (its tables made first when it has
// none), for each odd name k, a genre, an artist and an album of that name
// with the id k + 1, and a song of the same id that carries all three, titled
// so too, whose file Folder/OddFileName(k) is created. The rows go straight
// through SQLite's C interface, each text with its length, as another
// program may have made them; nothing of this program's database layer runs.
void WriteOddLibrary(const std::string& DatabasePath, const std::string& Folder);

}  // namespace orvanta
