#pragma once
// Songs on disk and rows in the library, for the import tests.

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "import/TagReading.h"
#include "platform/MediaLength.h"
#include "support/Mp3Maker.h"
#include "support/SongRows.h"
#include "support/TempDir.h"
#include "tags/ID3Engine.h"

namespace orvanta {

using SongRow = TStoredSong;
using NameRow = TNameRow;

// The five texts that an import reads from a tag.
struct SongTags {
    std::string Album;
    std::string Artist;
    std::string Genre;
    std::string Track;
    std::string Title;
};

// An MP3 file of Recipe's audio behind an ID3v2.3 tag with the five texts
// (frames with empty texts are left out; no tag at all when every text is empty).
void WriteSong(const std::filesystem::path& Path, const SongTags& Tags, Mp3Recipe Recipe = {});

// Audio of Frames frames at 48 kHz: 24 ms a frame, so 2500 frames are 60 s.
Mp3Recipe Frames48k(int Frames);

// The length service, which removes the song right after measuring it: the
// file is gone by the time the tag engine opens it, as when another program
// deletes or moves it during the import.
class TVanishingAfterLength : public IMediaLength {
public:
    explicit TVanishingAfterLength(IMediaLength& Real) : FReal(Real) {}
    void Open(const std::string& FileName) override {
        FFileName = FileName;
        FReal.Open(FileName);
    }
    std::int64_t Length() override { return FReal.Length(); }
    void Close() noexcept override {
        FReal.Close();
        if (!FFileName.empty()) std::filesystem::remove(FFileName);
    }

private:
    IMediaLength& FReal;
    std::string FFileName;
};

// What the import tests share: a library, a music folder, an engine set up as
// the main window sets up its own, and the media service.
class ImportTest : public ::testing::Test {
protected:
    ImportTest();

    // The Songs rows of the library, by id; the rows of one name table, by id.
    std::vector<SongRow> ReadSongs() const { return orvanta::ReadSongs(FLibrary.DatabasePath()); }
    std::vector<NameRow> ReadNames(const std::string& Table) const {
        return orvanta::ReadNames(FLibrary.DatabasePath(), Table);
    }

    TempLibrary FLibrary;
    TempDir FMusic;
    std::unique_ptr<TID3Engine> FOwnEngine = ImportTagEngine();
    TID3Engine& FEngine = *FOwnEngine;
    TMpg123MediaLength FMedia;
};

}  // namespace orvanta
