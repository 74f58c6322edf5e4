#include "import/TagReading.h"

#include "common/PathText.h"
#include "common/Utf8Text.h"
#include "import/ActiveSong.h"
#include "platform/MediaLength.h"
#include "tags/ID3Engine.h"
#include "tags/OtherFormats.h"
#include "tags/TextPayload.h"
#include "tags/TrailingTags.h"
#include "text/Transliteration.h"

namespace orvanta {

namespace {

// "0" is the track that an ID3v1 record without one gives.
bool IsMissing(const std::string& Text, bool Track) { return Text.empty() || (Track && Text == "0"); }

void Fill(std::string& Text, const std::string& From, bool Track = false) {
    if (IsMissing(Text, Track) && !IsMissing(From, Track)) Text = From;
}

TSongRead ReadOtherSong(TOtherFormat Format, const std::string& Path) {
    const TOtherFormatSong song = ReadOtherFormat(Path, Format);
    return {{song.Title, song.Artist, song.Album, song.Genre, song.Track}, song.LengthMs, song.Video};
}

}  // namespace

std::unique_ptr<TID3Engine> ImportTagEngine() {
    auto engine = std::make_unique<TID3Engine>();
    engine->SetFullID3TagSeek(false);
    engine->SetWriteID3V1(false);
    return engine;
}

TSongTags LibraryTags(const TSongTexts& Texts) {
    const TTransliteration& transliteration = ProgramTransliteration();
    TLibraryTexts texts = transliteration.LibraryTexts({Texts.Title, Texts.Artist, Texts.Album, Texts.Genre});
    return {std::move(texts.Title), std::move(texts.Artist), std::move(texts.Album), std::move(texts.Genre),
            transliteration.LibraryText(Texts.Track, false)};
}

TSongTagTexts OwnTagTexts(const TSongTexts& Texts, const TSongTags& Tags) {
    return TagTextsBeside(Tags, Texts.Title, Texts.Artist, Texts.Album, Texts.Genre);
}

TSongTexts SongTextsOf(const TID3Engine& Engine) {
    TSongTexts texts{Engine.UnicodeText("TIT2"), Engine.UnicodeText("TPE1"), Engine.UnicodeText("TALB"),
                     Engine.UnicodeGenre(), Engine.UnicodeText("TRCK")};
    // The common file has all five in its ID3v2 tag: nothing more is read.
    if (!IsMissing(texts.Title, false) && !IsMissing(texts.Artist, false) && !IsMissing(texts.Album, false) &&
        !IsMissing(texts.Genre, false) && !IsMissing(texts.Track, true))
        return texts;
    const TTrailingTags trailing = Engine.ReadTrailingTags();
    // ID3 first: the ID3v1 record's texts (Latin-1), then the APEv2 tag's.
    // The record's genre is left out here: its byte cannot say "none" (0 is
    // Blues, and writers put 0 for a genre without a number), so a tag that
    // names no genre would gain one.
    if (trailing.ID3V1) {
        Fill(texts.Title, Utf8FromLatin1(trailing.ID3V1->Title));
        Fill(texts.Artist, Utf8FromLatin1(trailing.ID3V1->Artist));
        Fill(texts.Album, Utf8FromLatin1(trailing.ID3V1->Album));
        Fill(texts.Track, std::to_string(trailing.ID3V1->Track), true);
    }
    if (trailing.Ape) {
        Fill(texts.Title, trailing.Ape->Title);
        Fill(texts.Artist, trailing.Ape->Artist);
        Fill(texts.Album, trailing.Ape->Album);
        Fill(texts.Genre, trailing.Ape->Genre);
        Fill(texts.Track, trailing.Ape->Track, true);
    }
    return texts;
}

TSongTags SongTagsOf(const TID3Engine& Engine) { return LibraryTags(SongTextsOf(Engine)); }

TSongRead ReadSong(TID3Engine& Engine, IMediaLength* Media, const std::string& Path) {
    if (const std::optional<TOtherFormat> format = OtherFormatOf(Path)) {
        TSongRead song = ReadOtherSong(*format, Path);
        if (Media == nullptr) song.LengthMs = 0;
        return song;
    }
    TSongRead song;
    // The media file is closed again before the tag is read.
    if (Media != nullptr) song.LengthMs = MeasureLength(*Media, Path);
    const TActiveSong active(Engine, Path);
    song.Texts = SongTextsOf(Engine);
    return song;
}

TSongTexts ReadSongTexts(TID3Engine& Engine, const std::string& Path) { return ReadSong(Engine, nullptr, Path).Texts; }

TSongTags ReadSongTags(TID3Engine& Engine, const std::string& Path) { return LibraryTags(ReadSongTexts(Engine, Path)); }

std::string FileNameTitle(const std::string& Path) {
    std::string name = SplitAtLastSlash(Path).Name;
    // A name that is all extension (".mp3") keeps it: it is all there is.
    if (const std::size_t dot = name.rfind('.'); dot != std::string::npos && dot > 0) name.resize(dot);
    return TrimText(IsValidUtf8(name) ? name : Utf8FromLatin1(name));
}

TSongTexts WithFileNameTitle(TSongTexts Texts, const std::string& Path) {
    if (Texts.Title.empty()) Texts.Title = FileNameTitle(Path);
    return Texts;
}

}  // namespace orvanta
