// Folder import of generated, tagged songs of about 4 MB each into an empty
// library: songs per second, and where the time goes (measuring lengths,
// reading tags, the database). Once with an Info/Xing header in every file,
// as encoders write them, and once without, so that every length needs a scan.
//
//   bench_import [songs]      (2,000 songs by default)

#include <mpg123.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "database/sqlite3dll.h"
#include "import/FolderImport.h"
#include "import/TagReading.h"
#include "platform/MediaLength.h"
#include "support/Id3Fixtures.h"
#include "support/Mp3Maker.h"
#include "support/TempDir.h"
#include "tags/ID3Engine.h"

namespace orvanta {

namespace {

using Clock = std::chrono::steady_clock;

double Seconds(Clock::duration d) { return std::chrono::duration<double>(d).count(); }

// The media service, timed, with each length it gave.
class TTimedMediaLength : public IMediaLength {
public:
    void Open(const std::string& FileName) override {
        const auto start = Clock::now();
        FMedia.Open(FileName);
        FTime += Clock::now() - start;
    }
    std::int64_t Length() override {
        const auto start = Clock::now();
        const std::int64_t length = FMedia.Length();
        FTime += Clock::now() - start;
        FLengths.push_back(length);
        if (FMedia.Scanned()) ++FScans;
        return length;
    }
    void Close() noexcept override {
        const auto start = Clock::now();
        FMedia.Close();
        FTime += Clock::now() - start;
    }

    TMpg123MediaLength FMedia;
    Clock::duration FTime{};
    std::vector<std::int64_t> FLengths;
    int FScans = 0;
};

// The length that a full scan through libmpg123's own file reader gives,
// counting every sample of every frame.
std::int64_t FullScanMilliseconds(const std::string& Path) {
    mpg123_handle* handle = mpg123_new(nullptr, nullptr);
    mpg123_param(handle, MPG123_REMOVE_FLAGS, MPG123_GAPLESS, 0.0);
    mpg123_param(handle, MPG123_ADD_FLAGS, MPG123_QUIET, 0.0);
    long rate = 0;
    int channels = 0;
    int encoding = 0;
    std::int64_t length = -1;
    if (mpg123_open(handle, Path.c_str()) == MPG123_OK &&
        mpg123_getformat(handle, &rate, &channels, &encoding) == MPG123_OK && mpg123_scan(handle) == MPG123_OK)
        length = std::int64_t{mpg123_length(handle)} * 1000 / rate;
    mpg123_close(handle);
    mpg123_delete(handle);
    return length;
}

struct TFolder {
    std::vector<std::string> Files;
    std::uint64_t Bytes = 0;
};

// Songs of one audio stream behind tags that spread over 150 artists, 400
// albums and 20 genres.
TFolder WriteFolder(const std::filesystem::path& Folder, int Songs, const Mp3Recipe& Audio) {
    const std::string audio = MakeMp3(Audio);
    TFolder folder;
    for (int i = 0; i < Songs; ++i) {
        // Built piece by piece: GCC 12 misreports a restrict overlap in "(" + text.
        std::string genre = "(";
        genre += std::to_string(i % 20);
        genre += ")";
        char name[32];
        std::snprintf(name, sizeof name, "%04d Song.mp3", i);
        const std::string tag =
            Id3v2Tag(3,
                     {TextFrame(3, "TIT2", "Song " + std::to_string(i)),
                      TextFrame(3, "TPE1", "Artist " + std::to_string(i % 150)),
                      TextFrame(3, "TALB", "Album " + std::to_string(i % 400)), TextFrame(3, "TCON", genre),
                      TextFrame(3, "TRCK", std::to_string(i % 12 + 1) + "/12")},
                     1024);
        std::ofstream out(Folder / name, std::ios::binary);
        out << tag << audio;
        if (!out) throw std::runtime_error(std::string("cannot write ") + name);
        folder.Files.push_back((Folder / name).string());
        folder.Bytes += tag.size() + audio.size();
    }
    return folder;
}

// Reads the five texts of every file as the import does, for the tag share.
Clock::duration TagReadingTime(const TFolder& Folder) {
    const auto engine = ImportTagEngine();
    const auto start = Clock::now();
    std::size_t bytes = 0;
    for (const auto& file : Folder.Files) {
        engine->SetFileName(file);
        engine->SetActive(true);
        bytes += engine->Album().size() + engine->Artist().size() + engine->Genre().size() + engine->Track().size() +
                 engine->Title().size();
        engine->SetActive(false);
    }
    if (bytes == 0) std::puts("(no tag texts read)");
    return Clock::now() - start;
}

void Run(const char* Title, int Songs, const Mp3Recipe& Audio) {
    TempLibrary library;
    TempDir music;
    const TFolder folder = WriteFolder(music.Path(), Songs, Audio);
    const std::int64_t truth = FullScanMilliseconds(folder.Files.front());

    const auto engine = ImportTagEngine();
    TTimedMediaLength media;
    const auto start = Clock::now();
    const int imported = SelectFolderOK(library.Library(), *engine, media, music.Path().string(), [] {}).Imported;
    const double total = Seconds(Clock::now() - start);
    const double tags = Seconds(TagReadingTime(folder));
    const double lengths = Seconds(media.FTime);

    bool equal = imported == Songs && static_cast<int>(media.FLengths.size()) == Songs;
    for (std::int64_t length : media.FLengths) equal = equal && length == truth;
    {
        TSqliteDatabase database(library.DatabasePath());
        auto wrong = database.OpenQuery("SELECT COUNT(*) FROM Songs WHERE Length <> ?", {truth / 1000});
        equal = equal && wrong->ColumnInteger(0) == 0;
    }

    const double per_song = 1000.0 / Songs;
    std::printf("%s: %d songs of %.1f MB, %.0f songs per second\n", Title, Songs,
                static_cast<double>(folder.Bytes) / Songs / 1e6, Songs / total);
    std::printf("  lengths   %7.3f ms a song (%d of %d scanned)\n", lengths * per_song, media.FScans, Songs);
    std::printf("  tags      %7.3f ms a song\n", tags * per_song);
    std::printf("  database  %7.3f ms a song (the rest)\n", (total - lengths - tags) * per_song);
    std::printf("  lengths equal to a full scan (%lld ms): %s\n", static_cast<long long>(truth), equal ? "yes" : "NO");
}

}  // namespace

}  // namespace orvanta

int main(int argc, char** argv) {
    using namespace orvanta;
    const int songs = argc > 1 ? std::atoi(argv[1]) : 2000;
    // VBR at about 180 kbit/s for a little over three minutes: about 4 MB.
    Mp3Recipe audio;
    audio.SampleRate = 44100;
    audio.Bitrates = {128, 160, 192, 224, 256, 160, 128, 112};
    audio.Frames = 7200;
    audio.Header = Mp3Header::Xing;
    audio.LameTag = true;
    audio.EncoderDelay = 576;
    audio.Padding = 1100;
    Run("Info/Xing header", songs, audio);
    audio.Header = Mp3Header::None;
    audio.LameTag = false;
    Run("no header", songs, audio);
    return 0;
}
