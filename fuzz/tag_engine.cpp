// Arbitrary bytes as an audio file, through everything the import and the
// terminal program ask of the engine (the tags at the file's end included), then through writing: a changed title
// is written back (into the scratch copy of the input), and reading it again
// must give the same header, frames and texts, with the audio after the tag
// unchanged. The first byte chooses options: 0x01 a full search for the tag,
// 0x02 encryption handlers, 0x04 an ID3v1 record written too, 0x08 erase
// the tag after writing.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <system_error>

#include <unistd.h>

#include "support/TagSnapshot.h"
#include "tags/ID3Engine.h"
#include "tags/TrailingTags.h"

namespace orvanta {

namespace {

// The input's scratch copy, one per fuzzing process, removed when it exits.
struct TScratchPath {
    std::string Path =
        (std::filesystem::temp_directory_path() / ("orvanta-fuzz-" + std::to_string(::getpid()) + ".mp3")).string();
    ~TScratchPath() {
        std::error_code ignored;
        std::filesystem::remove(Path, ignored);
    }
};

const std::string& ScratchFile() {
    static const TScratchPath scratch;
    return scratch.Path;
}

void WriteScratch(const std::uint8_t* data, std::size_t size) {
    std::ofstream out(ScratchFile(), std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
}

std::string ReadScratch() {
    std::ifstream in(ScratchFile(), std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

volatile std::size_t sink = 0;

void Touch(const std::string& text) { sink = sink + text.size(); }

void Check(bool condition) {
    if (!condition) std::abort();
}

void Xor(TID3Frames_Item&, TMemoryStream& stream) {
    for (auto& b : stream.Bytes()) b ^= 0x5A;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    const std::uint8_t options = data[0];
    const bool full_seek = (options & 0x01) != 0;
    WriteScratch(data + 1, size - 1);

    TID3Engine engine;
    engine.SetFileName(ScratchFile());
    engine.SetFullID3TagSeek(full_seek);
    engine.SetWriteID3V1((options & 0x04) != 0);
    if ((options & 0x02) != 0) engine.OnFrameDecrypt = engine.OnFrameEncrypt = Xor;
    try {
        engine.SetActive(true);
    } catch (const EID3Exception&) {
        // No room for a temporary file: the engine stays active with what it read.
    }
    Touch(engine.Album());
    Touch(engine.Artist());
    Touch(engine.Genre());
    Touch(engine.Track());
    Touch(engine.Title());
    Touch(engine.Year());
    Touch(engine.EncodedBy());
    Touch(engine.SubTitle());
    Touch(engine.Comment());
    // The tags' own texts, in UTF-8.
    for (const char* id : {"TIT2", "TPE1", "TALB", "TRCK"}) Touch(engine.UnicodeText(id));
    Touch(engine.UnicodeGenre());
    for (int i = 0; i < engine.Frames().Count(); ++i) {
        const TID3Frames_Item& frame = engine.Frames().Items(i);
        Touch(frame.DisplayName());
        Touch(frame.AsText());
        Touch(frame.AsUnicodeText());
        if (frame.Stored()) Touch(frame.Stored()->Reason);
    }
    // The ID3v1 record and the APEv2 tag at the file's end, as the import
    // reads them for the texts the ID3v2 tag lacks.
    const TTrailingTags trailing = engine.ReadTrailingTags();
    if (trailing.ID3V1) Touch(trailing.ID3V1->Title);
    if (trailing.Ape) {
        Touch(trailing.Ape->Title);
        Touch(trailing.Ape->Artist);
        Touch(trailing.Ape->Album);
        Touch(trailing.Ape->Genre);
        Touch(trailing.Ape->Track);
    }
    engine.SetGenre(engine.Title());
    Touch(engine.Genre());
    // A text beyond Latin-1 goes back as UTF-16.
    engine.SetUnicodeText("TPE1", engine.UnicodeText("TIT2"));
    Touch(engine.UnicodeText("TPE1"));
    engine.AddComment("MAIN", engine.Artist(), "ENG");
    Touch(engine.Comment());

    // Writing back, on the scratch copy.
    const std::string before = ReadScratch();
    const std::int64_t old_end = engine.TagEnd();
    const bool had_tag = engine.TagLength() > 0;
    engine.SetTitle("Fuzzed title");
    try {
        engine.WriteTag();
    } catch (const EID3Exception&) {
        // A frame too large for a tag: the file must be as it was.
        Check(ReadScratch() == before);
        engine.SetActive(false);
        return 0;
    }
    const std::string after = ReadScratch();
    const std::string written = TagSnapshot(engine);
    const auto tag_end = static_cast<std::size_t>(engine.TagOffset() + engine.TagLength());
    // The audio after the old tag follows the new one (an ID3v1 record written
    // at the end may replace the last 128 bytes).
    if (!engine.WriteID3V1() && !full_seek) {
        const std::string rest = had_tag ? before.substr(static_cast<std::size_t>(old_end)) : before;
        Check(after.size() >= tag_end && after.substr(tag_end) == rest);
    }
    engine.SetActive(false);
    engine.SetActive(true);
    if (!full_seek) Check(TagSnapshot(engine) == written);

    if ((options & 0x08) != 0) {
        engine.EraseTag();
        engine.EraseTag();
        const std::string erased = ReadScratch();
        if (!full_seek) Check(erased == after.substr(tag_end));
    }
    engine.SetActive(false);
    return 0;
}

}  // namespace orvanta
