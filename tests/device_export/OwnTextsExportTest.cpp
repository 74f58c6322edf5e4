// The player gets the library's Latin-1 texts whatever the tags' own texts
// are: the five files and the copies of a library that keeps own texts are
// byte for byte those of the same library without them.

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>

#include "ExportFixture.h"
#include "database/sqlite3dll.h"
#include "import/PathImport.h"
#include "import/TagReading.h"
#include "platform/MediaLength.h"
#include "support/OwnScriptSongs.h"
#include "tags/ID3Engine.h"

namespace orvanta {

namespace {

namespace fs = std::filesystem;

// Every file of the player's root folder, by name, with its bytes.
std::map<std::string, std::string> PlayerFiles(const fs::path& Root) {
    std::map<std::string, std::string> files;
    for (const fs::directory_entry& entry : fs::directory_iterator(Root))
        if (entry.is_regular_file()) files[entry.path().filename().string()] = ReadFile(entry.path());
    return files;
}

TEST(OwnTextsExport, ThePlayerGetsTheLibrarysTextsAndTheSongsAsTheyAre) {
    TExportLibrary library;
    TempDir music;
    WriteOwnScriptSongs(music / "songs");
    const std::unique_ptr<TID3Engine> engine = ImportTagEngine();
    TMpg123MediaLength media;
    ASSERT_TRUE(ImportPaths(library.Library(), *engine, media, {(music / "songs").string()}).Failures.empty());

    TRecordingProgress with_texts;
    library.Export(with_texts);
    ASSERT_FALSE(with_texts.Failure()) << *with_texts.Failure();
    const std::map<std::string, std::string> exported = PlayerFiles(library.DestinationFolder());
    ASSERT_EQ(exported.size(), 5 + OwnScriptSongs().size());

    // The same library as it was before it kept own texts.
    library.Run("DELETE FROM SongTagTexts");
    TempDir before;
    TRecordingProgress without_texts;
    library.Export(without_texts, before.Folder());
    ASSERT_FALSE(without_texts.Failure()) << *without_texts.Failure();
    EXPECT_EQ(exported, PlayerFiles(before.Folder()));

    // Latin letters in the index, the songs' own tags untouched in the copies.
    EXPECT_NE(exported.at("Artist.bin").find(TextField("Wang Fei")), std::string::npos);
    for (const char* index : {"Genre.bin", "Artist.bin", "Album.bin", "Songs.bin", "Name.bin"})
        EXPECT_EQ(exported.at(index).find("王"), std::string::npos) << index;
    for (const TOwnScriptSong& song : OwnScriptSongs())
        EXPECT_EQ(exported.at(song.File), ReadFile(music / "songs" / song.File)) << song.File;
}

}  // namespace

}  // namespace orvanta
