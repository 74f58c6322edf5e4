// The bytes of the five index files, written by whole exports of small
// libraries.

#include <fcntl.h>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <random>

#include "ExportFixture.h"
#include "common/Bytes.h"
#include "device_export/DeviceFileLayout.h"
#include "device_export/DeviceFileWriter.h"
#include "support/OddNames.h"

namespace orvanta {

namespace {

using ::testing::ThrowsMessage;

TEST(DeviceFilesTest, WorkedExampleToTheByte) {
    TExportLibrary library;
    library.AddName("Genre", 2, "Rock");
    library.AddName("Artist", 5, "Ann");
    library.AddName("Album", 7, "Tides");
    // Without FAT short names the copy keeps its name, so a name already in
    // 8.3 form gives the example's Name.bin.
    WriteFile(std::filesystem::path(library.SongFolder()) / "SEASON~1.MP3", "ID3 tiny song");
    library.AddSong({9, 7, 5, 2, 3, 245, "Sea", "SEASON~1.MP3", library.SongFolder()});
    TRecordingProgress progress;
    library.Export(progress);
    ASSERT_EQ(progress.Failure(), std::nullopt);

    // A list file: the record count, then per name its id, the ids of the two
    // other kinds (a count, then the ids), and the name as a length and bytes.
    EXPECT_EQ(library.Read("Genre.bin"), Hex("00 00 00 01 |"            // one genre
                                             "00 00 00 02 |"            // id 2
                                             "00 00 00 01 |"            // one artist:
                                             "00 00 00 05 |"            //   id 5
                                             "00 00 00 01 |"            // one album:
                                             "00 00 00 07 |"            //   id 7
                                             "00 00 00 04 |"            // a name of 4 bytes:
                                             "52 6F 63 6B"));           //   "Rock"
    EXPECT_EQ(library.Read("Artist.bin"), Hex("00 00 00 01 |"           // one artist
                                              "00 00 00 05 |"           // id 5
                                              "00 00 00 01 |"           // one genre:
                                              "00 00 00 02 |"           //   id 2
                                              "00 00 00 01 |"           // one album:
                                              "00 00 00 07 |"           //   id 7
                                              "00 00 00 03 |"           // a name of 3 bytes:
                                              "41 6E 6E"));             //   "Ann"
    EXPECT_EQ(library.Read("Album.bin"), Hex("00 00 00 01 |"            // one album
                                             "00 00 00 07 |"            // id 7
                                             "00 00 00 01 |"            // one genre:
                                             "00 00 00 02 |"            //   id 2
                                             "00 00 00 01 |"            // one artist:
                                             "00 00 00 05 |"            //   id 5
                                             "00 00 00 05 |"            // a name of 5 bytes:
                                             "54 69 64 65 73"));        //   "Tides"
    EXPECT_EQ(library.Read("Songs.bin"), Hex("00 00 00 01 |"            // one song
                                             "00 00 00 09 |"            // id 9
                                             "00 00 00 03 |"            // track 3
                                             "00 00 00 02 |"            // genre 2
                                             "00 00 00 05 |"            // artist 5
                                             "00 00 00 07 |"            // album 7
                                             "00 00 00 F5 |"            // 245 seconds
                                             "00 00 00 03 |"            // a title of 3 bytes:
                                             "53 65 61"));              //   "Sea"
    EXPECT_EQ(library.Read("Name.bin"), Hex("00 00 00 01 |"             // one song
                                            "00 00 00 09 |"             // id 9
                                            "00 00 00 0C |"             // a short name of 12 bytes:
                                            "53 45 41 53 4F 4E 7E 31 "  //   "SEASON~1"
                                            "2E 4D 50 33"));            //   ".MP3"
    EXPECT_EQ(library.Read("SEASON~1.MP3"), "ID3 tiny song");
}

TEST(DeviceFilesTest, EmptyLibraryGivesFiveFilesOfFourBytes) {
    TExportLibrary library;
    TRecordingProgress progress;
    library.Export(progress);
    for (const char* file : {"Genre.bin", "Artist.bin", "Album.bin", "Songs.bin", "Name.bin"})
        EXPECT_EQ(library.Read(file), Hex("00 00 00 00")) << file;
    const std::vector<std::string> expected{
        "Max 4",    "Position 0", "Label Creating Database Files", "Step",       "Step",
        "Step",     "Step",       "Label Copying Files:",          "Position 0", "Max 0",
        "Completed"};
    EXPECT_EQ(progress.Events(), expected);
}

TEST(DeviceFilesTest, NamesPassByteForByteIncludingEmptyOnes) {
    TExportLibrary library;
    const std::string latin1 = "\xC9t\xE9 \xFF\x80";
    library.AddName("Genre", 1, latin1);
    library.AddName("Genre", 2, "");
    library.AddName("Genre", 3, "Guns N' Roses");
    library.AddName("Artist", 1, "A");
    library.AddName("Album", 1, "B");
    library.AddSongWithFile(1, latin1, "one.mp3", "1");
    library.AddSongWithFile(2, "", "two.mp3", "2");
    TRecordingProgress progress;
    library.Export(progress);
    ASSERT_EQ(progress.Failure(), std::nullopt);

    // Every song is in genre 1, so genres 2 and 3 list nothing. Names sort by
    // their bytes: the empty one first, bytes above 7F last.
    EXPECT_EQ(library.Read("Genre.bin"), Field(3) +                                            //
                                             Field(2) + Field(0) + Field(0) + TextField("") +  //
                                             Field(3) + Field(0) + Field(0) + TextField("Guns N' Roses") + Field(1) +
                                             Field(1) + Field(1) + Field(1) + Field(1) + TextField(latin1));
    EXPECT_EQ(library.Read("Songs.bin"), Field(2) +                                                              //
                                             Field(2) + Field(1) + Field(1) + Field(1) + Field(1) + Field(60) +  //
                                             Field(0) +                                                          //
                                             Field(1) + Field(1) + Field(1) + Field(1) + Field(1) + Field(60) +  //
                                             TextField(latin1));
}

// Names that a statement built from text would break, in a library another
// tool wrote: the index files hold each byte for byte, and each song's copy
// is made under its file name.
TEST(DeviceFilesTest, OddNamesPassByteForByte) {
    TExportLibrary library;
    WriteOddLibrary(library.DatabasePath(), library.SongFolder());
    TRecordingProgress progress;
    library.Export(progress);
    ASSERT_EQ(progress.Failure(), std::nullopt);
    for (std::size_t k = 0; k < OddNames().size(); ++k) {
        SCOPED_TRACE(OddNames()[k].Case);
        const std::string name = TextField(OddNames()[k].Name);
        for (const char* file : {"Genre.bin", "Artist.bin", "Album.bin", "Songs.bin"})
            EXPECT_NE(library.Read(file).find(name), std::string::npos) << file;
        EXPECT_NE(library.Read("Name.bin").find(TextField(OddFileName(k))), std::string::npos);
        EXPECT_EQ(library.Read(OddFileName(k)), ReadFile(library.SongFolder() + OddFileName(k)));
    }
}

TEST(DeviceFilesTest, NullTrackAndLengthAreWrittenAsZero) {
    TExportLibrary library;
    WriteFile(std::filesystem::path(library.SongFolder()) / "a.mp3", "a");
    library.AddSong({4, 1, 1, 1, std::nullopt, std::nullopt, "T", "a.mp3", library.SongFolder()});
    TRecordingProgress progress;
    library.Export(progress);
    EXPECT_EQ(library.Read("Songs.bin"),
              Field(1) + Field(4) + Field(0) + Field(1) + Field(1) + Field(1) + Field(0) + TextField("T"));
}

TEST(DeviceFilesTest, ListFilesNameTheOtherTwoKinds) {
    TExportLibrary library;
    library.AddName("Genre", 1, "Jazz");
    library.AddName("Artist", 1, "Ann");
    library.AddName("Artist", 2, "Bo");
    library.AddName("Album", 1, "X");
    library.AddName("Album", 2, "Y");
    library.AddName("Album", 3, "Z");
    const std::string folder = library.SongFolder();
    // Album 3 holds both artists; every song is jazz.
    library.AddSong({1, 1, 1, 1, 1, 10, "s1", "s1.mp3", folder});
    library.AddSong({2, 3, 1, 1, 2, 10, "s2", "s2.mp3", folder});
    library.AddSong({3, 2, 2, 1, 1, 10, "s3", "s3.mp3", folder});
    library.AddSong({4, 3, 2, 1, 2, 10, "s4", "s4.mp3", folder});
    for (const char* file : {"s1.mp3", "s2.mp3", "s3.mp3", "s4.mp3"})
        WriteFile(std::filesystem::path(folder) / file, file);
    TRecordingProgress progress;
    library.Export(progress);
    ASSERT_EQ(progress.Failure(), std::nullopt);

    EXPECT_EQ(library.Read("Genre.bin"), Field(1) + Field(1) +                 //
                                             Field(2) + Field(1) + Field(2) +  // artists
                                             Field(3) + Field(1) + Field(3) + Field(2) + TextField("Jazz"));
    EXPECT_EQ(library.Read("Artist.bin"), Field(2) +                                                             //
                                              Field(1) + Field(1) + Field(1) + Field(2) + Field(1) + Field(3) +  //
                                              TextField("Ann") +                                                 //
                                              Field(2) + Field(1) + Field(1) + Field(2) + Field(2) + Field(3) +  //
                                              TextField("Bo"));
    EXPECT_EQ(library.Read("Album.bin"), Field(3) +  //
                                             Field(1) + Field(1) + Field(1) + Field(1) + Field(1) + TextField("X") +
                                             Field(2) + Field(1) + Field(1) + Field(1) + Field(2) + TextField("Y") +
                                             Field(3) + Field(1) + Field(1) + Field(2) + Field(1) + Field(2) +
                                             TextField("Z"));
}

// A list file as the layout's statements give it, each cross-reference
// statement run on its own for each name.
std::string ListFileByItsStatements(const std::string& DatabasePath, const TListFileStatements& Statements) {
    TSqliteDatabase database(DatabasePath);
    std::string file = Field(static_cast<std::uint32_t>(database.OpenQuery(Statements.Count)->ColumnInteger(0)));
    const auto records = database.OpenQuery(Statements.Records);
    for (; !records->AtEnd(); records->NextRow()) {
        const std::int64_t id = records->ColumnInteger(0);
        file += Field(static_cast<std::uint32_t>(id));
        for (const auto& [count, list] : {std::pair{Statements.FirstListCount, Statements.FirstList},
                                          std::pair{Statements.SecondListCount, Statements.SecondList}}) {
            file += Field(static_cast<std::uint32_t>(database.OpenQuery(count + "?", {id})->ColumnInteger(0)));
            const auto ids = database.OpenQuery(list + "?", {id});
            for (; !ids->AtEnd(); ids->NextRow()) file += Field(static_cast<std::uint32_t>(ids->ColumnInteger(0)));
        }
        file += TextField(records->ColumnText(1));
    }
    return file;
}

// Songs in an order other than their ids', linking to names by ids of every
// size (beyond 32 bits, negative), to ids without a name, and names without
// songs: the list files hold what the statements give, also where a link is
// NULL or a text.
TEST(DeviceFilesTest, ListFilesHoldWhatTheirStatementsGive) {
    TExportLibrary library;
    std::mt19937 random(11);
    const std::vector<std::int64_t> ids{1, 2, 3, 7, 40, -5, (std::int64_t{1} << 32) + 3, std::int64_t{1} << 40};
    // The last id has no name; a few names are the same.
    for (const TNameTable table : {TNameTable::Genre, TNameTable::Artist, TNameTable::Album})
        for (std::size_t i = 0; i + 1 < ids.size(); ++i)
            library.AddName(NameTableName(table), ids[i],
                            std::string(NameTableName(table).Text()) + " " + std::to_string(random() % 5));
    auto any_id = [&] { return ids[random() % ids.size()]; };
    for (int i = 0; i < 300; ++i) {
        const std::string file = "s" + std::to_string(i) + ".mp3";
        WriteFile(std::filesystem::path(library.SongFolder()) / file, "x");
        library.AddSong({static_cast<std::int64_t>((i * 7919) % 1009 + 1), any_id(), any_id(), any_id(), 1, 1,
                         "T" + std::to_string(random() % 50), file, library.SongFolder()});
    }

    for (const TStatementText& change :
         {TStatementText(""), TStatementText("UPDATE Songs SET Artist = NULL WHERE id % 17 = 3"),
          TStatementText("UPDATE Songs SET Album = 'seven' WHERE id % 13 = 5")}) {
        SCOPED_TRACE(change.Text());
        if (!change.Text().empty()) library.Run(change);
        TRecordingProgress progress;
        library.Export(progress);
        ASSERT_EQ(progress.Failure(), std::nullopt);
        for (const auto& list : kListFiles)
            EXPECT_EQ(library.Read(std::string(list.FileName)), ListFileByItsStatements(library.DatabasePath(), list))
                << list.FileName;
    }
}

// The ids of the records of Songs.bin or Name.bin, in file order.
std::vector<std::uint32_t> RecordIds(const std::string& File, bool SongsLayout) {
    const auto* p = reinterpret_cast<const std::uint8_t*>(File.data());
    std::size_t at = 4;
    std::vector<std::uint32_t> ids;
    for (std::uint32_t i = 0; i < bytes::GetU32BE(p); ++i) {
        ids.push_back(bytes::GetU32BE(p + at));
        at += SongsLayout ? 24 : 4;
        at += 4 + bytes::GetU32BE(p + at);
    }
    EXPECT_EQ(at, File.size());
    return ids;
}

TEST(DeviceFilesTest, SongsWithOneTitleKeepOneOrderInSongsAndName) {
    TExportLibrary library;
    library.AddSongWithFile(5, "Same", "e.mp3", "e");
    library.AddSongWithFile(1, "Zed", "a.mp3", "a");
    library.AddSongWithFile(3, "Same", "c.mp3", "c");
    library.AddSongWithFile(2, "Same", "b.mp3", "b");
    library.AddSongWithFile(4, "Alpha", "d.mp3", "d");
    TRecordingProgress progress;
    library.Export(progress);
    ASSERT_EQ(progress.Failure(), std::nullopt);

    const auto songs = RecordIds(library.Read("Songs.bin"), true);
    ASSERT_EQ(songs.size(), 5u);
    EXPECT_EQ(songs.front(), 4u);
    EXPECT_EQ(songs.back(), 1u);
    EXPECT_EQ(RecordIds(library.Read("Name.bin"), false), songs);
}

// A device file over a descriptor opened here, as the export opens its
// temporary files.
TDeviceFile OpenDeviceFile(const std::string& Path) {
    return TDeviceFile(TFileDescriptor(::open(Path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666)), Path);
}

TEST(DeviceFileTest, IntegerFieldsHoldTheLowThirtyTwoBits) {
    TempDir dir;
    {
        TDeviceFile file = OpenDeviceFile((dir / "f.bin").string());
        file.WriteInteger(0x1'0000'0005);
        file.WriteInteger(-1);
        file.WriteInteger(0x7F'FF'FF'FF);
        file.WriteText("");
        file.Close();
    }
    EXPECT_EQ(ReadFile(dir / "f.bin"), Hex("00 00 00 05 | FF FF FF FF | 7F FF FF FF | 00 00 00 00"));
}

TEST(DeviceFileTest, FullDriveIsReportedWithTheFileName) {
    TDeviceFile file = OpenDeviceFile("/dev/full");
    file.WriteText("some bytes");
    EXPECT_THAT([&] { file.Close(); },
                ThrowsMessage<EExportError>("Cannot write \"/dev/full\". No space left on device"));
}

}  // namespace

}  // namespace orvanta
