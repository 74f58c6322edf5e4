/*
 * Maps file name endings to the formats handled here, reads their tags through TagLib, and writes
 * changed tags by way of a copy. Reading opens and checks the file, then takes the first usable
 * value of each field from the tags TagLib finds. Writing checks the original in the same way,
 * copies it into a temporary file in the target's folder, lets TagLib change that copy, and only
 * then puts it in the song's place. A failure before that last step leaves the song as it was.
 */
#include "tags/OtherFormats.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <taglib/tfilestream.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <utility>

#include "common/AsciiText.h"
#include "common/SystemText.h"
#include "platform/FileDescriptor.h"
#include "platform/FileStream.h"
#include "tags/StreamCopy.h"
#include "tags/TagLibFile.h"
#include "tags/TempFile.h"

namespace orvanta {

namespace {

// Each ending starts with its dot, so none is the tail of another (".aiff" does not end in ".aif")
// and the order of the entries does not matter.
constexpr std::array<TOtherFormatExtension, 12> Extensions = {{
    {".flac", TOtherFormat::Flac},
    {".ogg", TOtherFormat::Ogg},
    {".oga", TOtherFormat::Ogg},
    {".opus", TOtherFormat::Opus},
    {".m4a", TOtherFormat::Mp4},
    {".mp4", TOtherFormat::Mp4},
    {".wav", TOtherFormat::Wav},
    {".aif", TOtherFormat::Aiff},
    {".aiff", TOtherFormat::Aiff},
    {".wma", TOtherFormat::Wma},
    {".ape", TOtherFormat::Monkeys},
    {".wv", TOtherFormat::WavPack},
}};

// The file opened for reading: a regular file, so that neither a pipe nor a
// device keeps the open or a read waiting.
TFileDescriptor OpenSongFile(const std::string& FileName, const TFileFailure& Failure) {
    TFileDescriptor file(::open(FileName.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC));
    if (!file.IsOpen()) throw EOtherFormatError(Failure(errno));
    // Asks the open descriptor, not the name, so the file checked is the very one read later even
    // if the name comes to mean another.
    struct stat info {};
    if (::fstat(file.Handle(), &info) != 0) throw EOtherFormatError(Failure(errno));
    if (!S_ISREG(info.st_mode)) throw EOtherFormatError(Failure("it is not a regular file"));
    // Said plainly rather than as a format TagLib cannot read.
    if (info.st_size == 0) throw EOtherFormatError(Failure("the file is empty"));
    return file;
}

// A TagLib stream over a copy of the descriptor, which TagLib closes itself.
std::unique_ptr<TagLib::IOStream> TagLibStream(int Descriptor, bool ReadOnly, const TFileFailure& Failure) {
    // The duplicate shares its file position with Descriptor, so reading through one moves the
    // other.
    const int copy = ::fcntl(Descriptor, F_DUPFD_CLOEXEC, 0);
    if (copy < 0) throw EOtherFormatError(Failure(errno));
    auto stream = std::make_unique<TagLib::FileStream>(copy, ReadOnly);
    if (!stream->isOpen()) {
        ::close(copy);
        throw EOtherFormatError(Failure("TagLib cannot open it"));
    }
    return stream;
}

std::string NotReadableAs(const TTagLibFile& File) {
    return "it cannot be read as " + File.FormatName() + " (the file is damaged or holds another format)";
}

// Without true, TagLib would return Latin-1 and lose letters beyond it.
std::string Utf8(const TagLib::String& Text) { return Text.to8Bit(true); }

// The first text that one of the tags holds, in their reading order.
template <typename TField>
std::string FirstText(const std::vector<TagLib::Tag*>& Tags, TField Field) {
    // Each field searches on its own: when the first tag has a title but no album, the album can
    // still come from the second.
    for (const TagLib::Tag* tag : Tags) {
        std::string text = Utf8((tag->*Field)());
        if (!text.empty()) return text;
    }
    return {};
}

// The number a track text begins with, after any blanks ("3/12" gives 3);
// 0 when it begins with none.
unsigned LeadingNumber(std::string_view Text) {
    // For an empty or blank text this is npos, the loop does not run and the result is 0.
    std::size_t at = Text.find_first_not_of(" \t");
    unsigned number = 0;
    // Above 100000000 further digits are passed over, so the number cannot overflow: the largest
    // reachable is 1000000009, and "12345678901" gives 123456789.
    for (; at < Text.size() && Text[at] >= '0' && Text[at] <= '9'; ++at)
        number = number > 100000000u ? number : number * 10 + static_cast<unsigned>(Text[at] - '0');
    return number;
}

// A field without a value in Changes stays as the tag has it; one with an empty text is set to
// empty, and an empty track becomes 0, TagLib's value for no track.
void Apply(const TOtherFormatChanges& Changes, TagLib::Tag& Tag) {
    const auto text = [](const std::string& Value) { return TagLib::String(Value, TagLib::String::UTF8); };
    if (Changes.Title) Tag.setTitle(text(*Changes.Title));
    if (Changes.Artist) Tag.setArtist(text(*Changes.Artist));
    if (Changes.Album) Tag.setAlbum(text(*Changes.Album));
    if (Changes.Genre) Tag.setGenre(text(*Changes.Genre));
    if (Changes.Track) Tag.setTrack(LeadingNumber(*Changes.Track));
}

}  // namespace

std::span<const TOtherFormatExtension> OtherFormatExtensions() { return Extensions; }

std::optional<TOtherFormat> OtherFormatOf(std::string_view FileName) {
    // Goes by the name alone, so "SONG.FLAC" gives Flac whatever it holds; the content is tested
    // when TagLib opens it.
    for (const TOtherFormatExtension& extension : Extensions)
        if (EndsWithIgnoringAsciiCase(FileName, extension.Ending)) return extension.Format;
    return std::nullopt;
}

TOtherFormatSong ReadOtherFormat(const std::string& FileName, TOtherFormat Format) {
    const TFileFailure failure("Cannot read %s", FileName);
    const TFileDescriptor source = OpenSongFile(FileName, failure);
    TTagLibFile file(TagLibStream(source.Handle(), true, failure), Format);
    if (!file.Valid()) throw EOtherFormatError(failure(NotReadableAs(file)));

    const std::vector<TagLib::Tag*>& tags = file.ReadingOrder();
    TOtherFormatSong song;
    song.Title = FirstText(tags, &TagLib::Tag::title);
    song.Artist = FirstText(tags, &TagLib::Tag::artist);
    song.Album = FirstText(tags, &TagLib::Tag::album);
    song.Genre = FirstText(tags, &TagLib::Tag::genre);
    // TagLib reports a missing track as 0, so such tags are passed over.
    for (const TagLib::Tag* tag : tags) {
        if (tag->track() == 0) continue;
        song.Track = std::to_string(tag->track());
        break;
    }
    song.LengthMs = file.LengthMs();
    song.Video = file.HoldsVideo();
    return song;
}

TFileDescriptor WriteOtherFormat(const std::string& FileName, TOtherFormat Format, const TOtherFormatChanges& Changes) {
    const TFileFailure failure("Cannot write the tags of %s", FileName);
    const TFileDescriptor source = OpenSongFile(FileName, failure);
    // The copy would take the place of a file its user may not write, as
    // long as the folder may be written: such a file is refused instead.
    if (::faccessat(AT_FDCWD, FileName.c_str(), W_OK, AT_EACCESS) != 0) throw EOtherFormatError(failure(errno));
    {
        const TTagLibFile original(TagLibStream(source.Handle(), true, failure), Format);
        if (!original.Valid()) throw EOtherFormatError(failure(NotReadableAs(original)));
    }
    // Comes after the checks, so even an empty change reports an unreadable or write-protected
    // song; the descriptor returned then holds no file.
    if (Changes.Empty()) return {};
    try {
        const std::string target = ReplacementTarget(FileName);
        const std::string folder = FolderOfFile(target);
        RemoveTempFileLeftovers(folder);
        TTempFile temp(folder);
        {
            // The stream takes over the descriptor it is given, so it gets a duplicate and source
            // stays open.
            TFileDescriptor reader(::fcntl(source.Handle(), F_DUPFD_CLOEXEC, 0));
            if (!reader.IsOpen()) throw EOtherFormatError(failure(errno));
            TFileStream in(std::move(reader), FileName);
            CopyStreamBlocks(in, temp.Stream(), 0);
            // A length that differs after copying means the song grew or shrank meanwhile; the
            // copy is then given up.
            if (temp.Stream().Size() != in.Size())
                throw EOtherFormatError(failure("the file changed while it was read"));
        }
        {
            // The inner block ends TagLib's use of the copy before Replace, so that nothing it
            // buffered is still unwritten when the file takes the song's place.
            TTagLibFile copy(TagLibStream(temp.Stream().Handle(), false, failure), Format);
            if (!copy.Valid()) throw EOtherFormatError(failure(NotReadableAs(copy)));
            for (TagLib::Tag* tag : copy.WritingTargets()) Apply(Changes, *tag);
            if (!copy.Save()) throw EOtherFormatError(failure("TagLib could not write them"));
        }
        return temp.Replace(target);
    } catch (const EFileStreamError& error) {
        throw EOtherFormatError(failure(error.what()));
    }
}

}  // namespace orvanta
