// tags, length: what the import learns from one file, without importing it.

#include <sys/stat.h>

#include <cerrno>
#include <cstdio>
#include <tuple>

#include "cli/Commands.h"
#include "cli/TerminalText.h"
#include "common/SystemText.h"
#include "common/Utf8Text.h"
#include "import/TagReading.h"
#include "platform/MediaLength.h"
#include "tags/ID3Engine.h"
#include "tags/OtherFormats.h"

namespace orvanta {

namespace {

// Two upper-case digits at least, so 10 gives "0x0A"; its four characters and the terminating null
// fill the buffer exactly.
std::string Hex(std::uint8_t value) {
    char text[5];
    std::snprintf(text, sizeof text, "0x%02X", value);
    return text;
}

// The names of the flags that are set, after the byte(s) they come from.
std::string FlagText(const std::string& bytes, std::initializer_list<std::pair<bool, const char*>> flags) {
    // Names keep the order of the list and are separated by spaces: "0x80" with only the first
    // header flag set gives "0x80 (Unsynchronisation)". With no flag set the bytes stand alone,
    // without brackets.
    std::string names;
    for (const auto& [set, name] : flags) {
        if (!set) continue;
        if (!names.empty()) names += ' ';
        names += name;
    }
    return names.empty() ? bytes : bytes + " (" + names + ")";
}

std::string HeaderLine(const TID3Header& header) {
    // The engine keeps Size at -1 when the file has no ID3v2 tag.
    if (header.Size() < 0) return "Header: none\n";
    // The leading 2 is fixed text, as the header holds only what follows it: version number 3 with
    // revision 0 prints as "version 2.3.0".
    std::string line = "Header: version 2." + std::to_string(header.VersionNumber()) + "." +
                       std::to_string(header.VersionRevision()) + ", flags " +
                       FlagText(Hex(header.FlagsByte()), {{header.Unsynchronisation(), "Unsynchronisation"},
                                                          {header.ExtendedHeaderPresent(), "ExtendedHeaderPresent"},
                                                          {header.Experimental(), "Experimental"},
                                                          {header.FooterPresent(), "FooterPresent"}}) +
                       ", size " + std::to_string(header.Size()) + "\n";
    // The extended header is optional, so its line appears only when the main header announces it.
    if (header.ExtendedHeaderPresent()) {
        const TID3ExtendedHeader& extended = header.ExtendedHeader();
        line += "Extended header: flags " +
                FlagText(Hex(extended.FlagsByte()), {{extended.TagIsAnUpdate(), "TagIsAnUpdate"},
                                                     {extended.CRCDataPresent(), "CRCDataPresent"},
                                                     {extended.TagRestricted(), "TagRestricted"}}) +
                "\n";
    }
    return line;
}

std::string FrameLine(const TID3Frames_Item& frame) {
    const std::string bytes = Hex(frame.StatusFlags()) + " " + Hex(frame.FormatFlags());
    std::string line = "Frame: " + frame.Name() + ", flags " +
                       FlagText(bytes, {{frame.TagAlterDiscardable(), "TagAlterDiscardable"},
                                        {frame.FileAlterDiscardable(), "FileAlterDiscardable"},
                                        {frame.ReadOnly(), "ReadOnly"},
                                        {frame.Grouping(), "Grouping"},
                                        {frame.Compress(), "Compress"},
                                        {frame.Encrypted(), "Encrypted"},
                                        {frame.UnSynchronisation(), "UnSynchronisation"},
                                        {frame.DataLengthIndicator(), "DataLengthIndicator"}}) +
                       ", size " + std::to_string(frame.DataSize()) + ", name " + frame.DisplayName();
    // Text frames are the ones whose identifier begins with T; a frame left
    // unread has no text to show.
    if (frame.Name().starts_with('T') && !frame.Stored())
        line += ", text " + UnicodeTagTextForTerminal(frame.AsUnicodeText());
    return line + "\n";
}

// The engine does nothing, and says nothing, for a file that does not exist.
void RequireExistingFile(const std::string& path) {
    struct stat info {};
    if (::stat(path.c_str(), &info) != 0) {
        throw EID3Exception(FileErrorText("Cannot open file %s", path, errno));
    }
}

// The texts' block: each text as the library would store it, and where the
// tag's own text is more than that (beyond Latin-1), the tag's text after it
// on a line of its own.
std::string TextLines(const TSongTexts& Own) {
    const TSongTags library = LibraryTags(Own);
    const std::tuple<const char*, const std::string&, const std::string&> texts[] = {
        {"Title", library.Title, Own.Title}, {"Artist", library.Artist, Own.Artist},
        {"Album", library.Album, Own.Album}, {"Genre", library.Genre, Own.Genre},
        {"Track", library.Track, Own.Track},
    };
    std::string lines;
    for (const auto& [name, stored, own] : texts) {
        lines += std::string(name) + ":" + (stored.empty() ? "" : " " + TagTextForTerminal(stored)) + "\n";
        if (Utf8FromLatin1(stored) != own)
            lines += std::string(name) + " (tag): " + UnicodeTagTextForTerminal(own) + "\n";
    }
    return lines;
}

}  // namespace

int RunTags(const TLibraryLocation& /*Library*/, std::span<const std::string> Words) {
    const auto arguments = ParseCommand("tags", Words);
    if (!arguments) return ecSuccess;
    RequireOperands(*arguments, 1, 1);
    const std::string& path = arguments->Operands.front();
    RequireExistingFile(path);

    // A format of its own is read through TagLib, as the import reads it:
    // its texts alone, no ID3 frames.
    if (OtherFormatOf(path)) {
        const auto engine = ImportTagEngine();
        PrintOut(TextLines(ReadSongTexts(*engine, path)));
        return ecSuccess;
    }

    // As the import reads it.
    const auto owned_engine = ImportTagEngine();
    TID3Engine& engine = *owned_engine;
    engine.SetFileName(path);
    engine.SetActive(true);

    std::string text = HeaderLine(engine.Header());
    for (int i = 0; i < engine.Frames().Count(); ++i) text += FrameLine(engine.Frames().Items(i));
    // The texts as the library would store them, and the tag's own.
    text += TextLines(SongTextsOf(engine));
    const std::string year = engine.Year();
    text += "Year:" + (year.empty() ? "" : " " + TagTextForTerminal(year)) + "\n";
    for (int i = 0; i < engine.Frames().Count(); ++i) {
        const TID3Frames_Item& frame = engine.Frames().Items(i);
        if (frame.Stored())
            text += "Skipped frame " + TagTextForTerminal(frame.Name()) + ": " + frame.Stored()->Reason + "\n";
    }
    engine.SetActive(false);
    PrintOut(text);
    return ecSuccess;
}

int RunLength(const TLibraryLocation& /*Library*/, std::span<const std::string> Words) {
    const auto arguments = ParseCommand("length", Words);
    if (!arguments) return ecSuccess;
    RequireOperands(*arguments, 1, 1);
    TMpg123MediaLength media;
    const auto engine = ImportTagEngine();
    PrintOut(std::to_string(ReadSong(*engine, &media, arguments->Operands.front()).LengthMs) + "\n");
    return ecSuccess;
}

}  // namespace orvanta
