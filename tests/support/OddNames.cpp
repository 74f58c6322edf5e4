/*
 * Supplies awkward names and tag texts and writes a library that contains the names. The position
 * in OddNames ties things together: it selects the file name and, plus one, is the id of the rows.
 * WriteOddLibrary has the tables made first, then opens its own SQLite connection and sends each
 * row through Insert, which binds the texts instead of placing them in the SQL.
 */
#include "support/OddNames.h"

#include <sqlite3.h>

#include <memory>
#include <stdexcept>

#include "database/LibrarySchema.h"
#include "support/Id3Fixtures.h"
#include "support/TempDir.h"

namespace orvanta {

namespace {

std::string EveryHighByte() {
    std::string bytes;
    // The counter is an int because an unsigned char could not pass 0xFF and the loop would not
    // end.
    for (int byte = 0x80; byte <= 0xFF; ++byte) bytes += static_cast<char>(byte);
    return bytes;
}

// Raises with SQLite's own text when Result is no success.
void Check(sqlite3* Database, int Result) {
    // The message belongs to the connection's latest call, so the check must come before another
    // call on it.
    if (Result != SQLITE_OK && Result != SQLITE_DONE) throw std::runtime_error(sqlite3_errmsg(Database));
}

void Insert(sqlite3* Database, const char* SQL, long long Id, const std::vector<std::string>& Texts) {
    sqlite3_stmt* statement = nullptr;
    Check(Database, sqlite3_prepare_v2(Database, SQL, -1, &statement, nullptr));
    sqlite3_bind_int64(statement, 1, Id);
    int index = 2;
    // Passing the length keeps text after a zero byte, and SQLITE_TRANSIENT makes SQLite take its
    // own copy.
    for (const std::string& text : Texts)
        sqlite3_bind_text(statement, index++, text.data(), static_cast<int>(text.size()), SQLITE_TRANSIENT);
    const int result = sqlite3_step(statement);
    // Finalized before the check can throw, since sqlite3_close refuses a connection with an open
    // statement.
    sqlite3_finalize(statement);
    Check(Database, result);
}

}  // namespace

const std::vector<TOddName>& OddNames() {
    static const std::vector<TOddName> names{
        {"Quote", "Guns N' Roses"},           {"DoubleQuoteAndQuestionMark", "\"Why?\" ' OR 1 = 1 --"},
        {"Backslash", "AC\\DC \\'"},          {"ZeroByte", std::string("Ro\0ck", 5)},
        {"EveryByte80ToFF", EveryHighByte()}, {"GenreOfOddTextTag", kOddTexts.Genre},
    };
    return names;
}

std::string OddTextTag() {
    // "Song " and the lone high surrogate D800, little-endian behind its mark.
    const std::string title("\x01\xFF\xFES\0o\0n\0g\0 \0\x00\xD8", 15);
    // The title carries its own encoding byte and mark, so it needs no payload helper. ED A0 80 is
    // the surrogate D800 in UTF-8 form, three bytes for the three "?" expected. The "c" of the
    // genre is written \x63 because a plain c would be read as part of the hex escape before it.
    return Id3v2Tag(3, {Frame(3, "TIT2", title), Frame(3, "TPE1", Utf8Payload("A\xED\xA0\x80Z")),
                        Frame(3, "TALB", Utf8Payload(std::string("Al\0bum", 6))),
                        Frame(3, "TCON", Utf8Payload("Ro\xC0\x80\x63k"))});
}

std::string OddFileName(std::size_t Index) {
    std::string name;
    // The name with a zero byte, "Ro", 0, "ck", becomes "Rock.mp3". An Index past the end throws
    // std::out_of_range.
    for (const char c : OddNames().at(Index).Name)
        if (c != '\0' && c != '/') name += c;
    return name + ".mp3";
}

void WriteOddLibrary(const std::string& DatabasePath, const std::string& Folder) {
    EnsureLibraryDatabase(DatabasePath);
    sqlite3* handle = nullptr;
    const int opened = sqlite3_open(DatabasePath.c_str(), &handle);
    // Takes the handle before the check, because SQLite usually returns one that needs closing
    // even when opening fails.
    const std::unique_ptr<sqlite3, int (*)(sqlite3*)> database(handle, &sqlite3_close);
    Check(database.get(), opened);
    for (std::size_t k = 0; k < OddNames().size(); ++k) {
        const std::string& name = OddNames()[k].Name;
        const auto id = static_cast<long long>(k + 1);
        for (const char* insert :
             {"INSERT INTO Genre VALUES (?, ?)", "INSERT INTO Artist VALUES (?, ?)", "INSERT INTO Album VALUES (?, ?)"})
            Insert(database.get(), insert, id, {name});
        // ?1 fills four columns, so the song's id and its three references are the same number.
        Insert(database.get(), "INSERT INTO Songs VALUES (?1, ?1, ?1, ?1, 1, 61, ?2, ?3, ?4)", id,
               {name, OddFileName(k), Folder});
        // The two parts are joined as they are, so Folder must end in "/".
        WriteFile(Folder + OddFileName(k), "song " + std::to_string(k));
    }
}

}  // namespace orvanta
