#include "import/ImportFixture.h"

#include <utility>

#include "library/LibraryDatabase.h"
#include "library/sqlite3dll.h"
#include "support/Id3Fixtures.h"

void WriteSong(const std::filesystem::path& Path, const SongTags& Tags, Mp3Recipe Recipe) {
    std::vector<std::string> frames;
    const std::pair<const char*, const std::string*> texts[] = {{"TALB", &Tags.Album},
                                                                {"TPE1", &Tags.Artist},
                                                                {"TCON", &Tags.Genre},
                                                                {"TRCK", &Tags.Track},
                                                                {"TIT2", &Tags.Title}};
    for (const auto& [id, text] : texts)
        if (!text->empty()) frames.push_back(TextFrame(3, id, *text));
    if (!frames.empty()) Recipe.Before = Id3v2Tag(3, frames, 64) + Recipe.Before;
    WriteMp3(Path, Recipe);
}

Mp3Recipe Frames48k(int Frames) {
    Mp3Recipe recipe;
    recipe.SampleRate = 48000;
    recipe.Frames = Frames;
    return recipe;
}

std::vector<SongRow> ReadSongs() {
    TSqliteDatabase database(LibraryDatabasePath());
    std::vector<SongRow> rows;
    for (auto cursor = database.OpenQuery("SELECT *, typeof(Track) FROM Songs ORDER BY id"); !cursor->AtEnd();
         cursor->NextRow()) {
        SongRow row;
        row.Id = cursor->ColumnInteger(0);
        row.Album = cursor->ColumnInteger(1);
        row.Artist = cursor->ColumnInteger(2);
        row.Genre = cursor->ColumnInteger(3);
        row.Track = cursor->ColumnText(4);
        row.Length = cursor->ColumnInteger(5);
        row.Name = cursor->ColumnText(6);
        row.FileName = cursor->ColumnText(7);
        row.Directory = cursor->ColumnText(8);
        row.TrackType = cursor->ColumnText(9);
        rows.push_back(row);
    }
    return rows;
}

std::vector<NameRow> ReadNames(const std::string& Table) {
    TSqliteDatabase database(LibraryDatabasePath());
    std::vector<NameRow> rows;
    for (auto cursor = database.OpenQuery("SELECT id, Name FROM " + Table + " ORDER BY id"); !cursor->AtEnd();
         cursor->NextRow())
        rows.push_back({cursor->ColumnInteger(0), cursor->ColumnText(1)});
    return rows;
}
