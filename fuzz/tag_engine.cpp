// Arbitrary bytes as an audio file, through everything the import and the
// terminal program ask of the engine. The first byte chooses options: 0x01 a
// full search for the tag, 0x02 a decryption handler.

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>

#include "tags/ID3Engine.h"

namespace {

const std::string& ScratchFile() {
    static const std::string path =
        (std::filesystem::temp_directory_path() / ("orvanta-fuzz-" + std::to_string(::getpid()) + ".mp3")).string();
    return path;
}

void WriteScratch(const std::uint8_t* data, std::size_t size) {
    std::ofstream out(ScratchFile(), std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
}

volatile std::size_t sink = 0;

void Touch(const std::string& text) { sink = sink + text.size(); }

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    const std::uint8_t options = data[0];
    WriteScratch(data + 1, size - 1);

    TID3Engine engine;
    engine.SetFileName(ScratchFile());
    engine.SetFullID3TagSeek((options & 0x01) != 0);
    if ((options & 0x02) != 0)
        engine.OnFrameDecrypt = [](TID3Frames_Item&, TMemoryStream& stream) {
            for (auto& b : stream.Bytes()) b ^= 0x5A;
        };
    try {
        engine.SetActive(true);
    } catch (const EID3Exception&) {
        // A damaged compressed frame: the engine stays active with what it read.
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
    for (int i = 0; i < engine.Frames().Count(); ++i) {
        const TID3Frames_Item& frame = engine.Frames().Items(i);
        Touch(frame.DisplayName());
        Touch(frame.AsText());
    }
    engine.SetGenre(engine.Title());
    Touch(engine.Genre());
    engine.AddComment("MAIN", engine.Artist(), "ENG");
    Touch(engine.Comment());
    engine.SetActive(false);
    return 0;
}
