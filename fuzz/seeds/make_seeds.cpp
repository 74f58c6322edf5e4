// Writes the seed corpus of a fuzz target into the folder given as the
// argument: for the tag engine's (the default) one file per kind of tag the
// engine reads, each behind the option byte that the target expects; for the
// player's record ("player_record" as the second argument) records and index
// files as exports write them.

#include <cstdint>
#include <filesystem>
#include <iostream>
#include <string>
#include <utility>
#include <vector>

#include "support/ApeFixtures.h"
#include "support/Id3Fixtures.h"
#include "support/TempDir.h"

namespace orvanta {

namespace {

// Inserts a zero byte after each 0xFF, whatever follows it, which is the ID3v2 unsynchronisation
// scheme: FF FE 41 becomes FF 00 FE 41. The result is longer than the input by the number of 0xFF
// bytes, so a size that must count the stored bytes has to be taken after this call.
std::string Unsynchronised(const std::string& bytes) {
    std::string out;
    for (char c : bytes) {
        out += c;
        // Where char is signed, 0xFF is held as -1 and would not equal the int 0xFF without the
        // cast.
        if (static_cast<unsigned char>(c) == 0xFF) out += '\0';
    }
    return out;
}

// Builds the tag seeds as pairs of name and bytes, without the option byte, which main puts in
// front. The names become file names, so they must be unique: two equal ones would share a path.
std::vector<std::pair<std::string, std::string>> Seeds() {
    const std::string audio = AudioBytes(600);
    // An ID3v1 record is looked for in the last 128 bytes of a file, so the seeds that carry it
    // append it last, in ape_id3v1 even behind the APE tag.
    const std::string v1 = Id3v1Record({.Title = "Title",
                                        .Artist = "Artist",
                                        .Album = "Album",
                                        .Year = "1999",
                                        .Comment = "Comment",
                                        .Track = 3,
                                        .Genre = 17});
    const std::string utf16 = Utf16Payload("Caf\xE9", false, true, true);
    // Shared by v4_compressed, v4_flags and v3_compressed, which differ in the flag bytes and in
    // the extra bytes given along with the frame.
    const std::string packed = ZlibCompress(Latin1Payload("Packed"));
    // Where a literal is passed with a length, the length keeps the zero bytes inside it and must
    // be changed together with the bytes. In v4_plain_size the frame size is a plain 0xC8, 200,
    // for the 199 letters and the encoding byte; the seven-bit form of version 2.4 would be 01 48.
    // In size_past_end the header states 0x0FFFFFFF, the largest size that 28 bits hold, before a
    // single short frame.
    std::vector<std::pair<std::string, std::string>> seeds = {
        {"empty", ""},
        {"audio", audio},
        {"id3v1", audio + v1},
        {"v4",
         Id3v2Tag(4, {TextFrame(4, "TIT2", "T"), TextFrame(4, "TPE1", "A"), TextFrame(4, "TCON", "(17)")}, 20) + audio},
        {"v4_compressed", Id3v2Tag(4, {Frame(4, "TIT2", packed, 0, 0x09, std::string(4, '\0'))}) + audio},
        {"v4_flags", Id3v2Tag(4, {Frame(4, "TALB", packed, 0x70, 0x4F, std::string("\x01\x02\0\0\0\x07", 6))}) + audio},
        {"v4_unsync_frame", Id3v2Tag(4, {Frame(4, "TIT2", Unsynchronised(utf16), 0, 0x02)}) + audio},
        {"v4_plain_size", Id3v2Tag(4, {std::string("TXXX\0\0\0\xC8\0\0", 10) + Latin1Payload(std::string(199, 'x')),
                                       TextFrame(4, "TPE1", "A")}) +
                              audio},
        {"v4_extended", Id3v2Tag(4, {TextFrame(4, "TIT2", "E")}, 4, 0x40,
                                 std::string("\0\0\0\x0C\x01\x30\x01\x02\x03\x04\x05\x1B", 12)) +
                            audio},
        {"v4_footer", Id3v2Tag(4, {TextFrame(4, "TIT2", "F")}, 0, 0x10) + "3DI\x04\0\x10\0\0\0\x0C" + audio},
        {"v3", Id3v2Tag(3,
                        {Frame(3, "TIT2", utf16), Frame(3, "APIC", std::string(300, '\x33')),
                         Frame(3, "COMM", Latin1Payload(std::string("eng", 3) + '\0' + "text"))},
                        10) +
                   audio},
        {"v3_compressed",
         Id3v2Tag(3, {Frame(3, "TIT2", packed, 0xE0, 0xE0, std::string("\0\0\0\x07\x01\x02", 6))}) + audio},
        {"v3_unsync", Id3v2Tag(3, {Unsynchronised(Frame(3, "TIT2", utf16))}, 4, 0x80) + audio},
        {"v3_extended",
         Id3v2Tag(3, {TextFrame(3, "TIT2", "X")}, 2, 0x40, std::string("\0\0\0\x0A\x80\0\0\0\0\0\1\2\3\4", 14)) +
             audio},
        {"v2", Id3v2Tag(2,
                        {TextFrame(2, "TT2", "T"), Frame(2, "PIC", "xx"), TextFrame(2, "TCO", "(4)(17)"),
                         Frame(2, "COM", Latin1Payload(std::string("eng", 3) + '\0' + "c"))},
                        8) +
                   audio + v1},
        {"size_past_end", Id3v2Header(4, 0, 0x0FFFFFFF) + TextFrame(4, "TIT2", "Long")},
        {"late_tag", audio + audio + Id3v2Tag(4, {TextFrame(4, "TIT2", "Late")}) + audio},
        {"v4_unreadable",
         Id3v2Tag(4, {TextFrame(4, "TIT2", "T"), Frame(4, "TXXX", "not zlib", 0, 0x0B, std::string("\0\0\0\x10", 4))}) +
             audio},
        {"v3_unreadable", Id3v2Tag(3, {Frame(3, "TCON", "broken", 0, 0xC0, std::string("\0\0\0\x10\x01", 5))}) + audio},
        {"ape", audio + ApeTag({{"Title", "Caf\xC3\xA9"}, {"Artist", std::string("A\0B", 3)}, {"Track", "3"}})},
        {"ape_id3v1", Id3v2Tag(4, {TextFrame(4, "TIT2", "T")}) + audio +
                          ApeTag({{"Cover Art (Front)", std::string(100, '\xFF'), 2}, {"Album", "Al"}}, false, 1000) +
                          v1},
    };
    return seeds;
}

}  // namespace

}  // namespace orvanta

namespace orvanta {

namespace {

// Gives the value as four bytes, highest first: 60 becomes 00 00 00 3C. The braces build the
// string from a list of characters, so zero bytes stay in it.
std::string Field(std::uint32_t Value) {
    return {static_cast<char>(Value >> 24), static_cast<char>(Value >> 16), static_cast<char>(Value >> 8),
            static_cast<char>(Value)};
}

// The target uses each input as the record, as Name.bin and as Songs.bin at once, so both kinds of
// seed lie in one corpus. The sizes 4 and 6 are those of a.mp3 and b.mp3 on the target's player,
// and link.mp3 is its planted link. record_cut ends inside a number, without a newline. name_bin
// holds a count of 2, then an id, a length and a name for each song, 30 bytes in all.
std::vector<std::pair<std::string, std::string>> RecordSeeds() {
    const std::string header = "orvanta-export-record 1\n";
    return {
        {"record_empty", header},
        {"record_copies", header + "copy\ta.mp3\t4\t1700000000\ncopy\tb.mp3\t6\t1700000002\n"},
        {"record_hostile", header + "copy\t../a.mp3\t4\t1\ncopy\tlink.mp3\t4\t1\ncopy\t.\t0\t0\n"},
        {"record_cut", header + "copy\ta.mp3\t4\t17000"},
        {"record_converted", header + "converted\ta.mp3\t4\t1\t9\t2\tV2\t/music/a.flac\n"},
        {"name_bin", Field(2) + Field(1) + Field(5) + "A.MP3" + Field(2) + Field(5) + "B.MP3"},
        {"songs_bin", Field(1) + Field(1) + Field(3) + Field(1) + Field(1) + Field(1) + Field(60) + Field(3) + "Sea"},
    };
}

}  // namespace

}  // namespace orvanta

int main(int argc, char** argv) {
    using namespace orvanta;
    if (argc != 2 && argc != 3) {
        std::cerr << "usage: fuzz_seeds FOLDER [TARGET]\n";
        return 2;
    }
    const std::filesystem::path folder(argv[1]);
    // Makes missing parent folders too and accepts a folder that already exists; a failure throws.
    std::filesystem::create_directories(folder);
    // Any other target name, like none at all, leads to the tag seeds below.
    if (argc == 3 && std::string(argv[2]) == "player_record") {
        // No option byte here: the record's target parses its input from the first byte.
        for (const auto& [name, bytes] : RecordSeeds()) WriteFile(folder / (name + ".seed"), bytes);
        return 0;
    }
    for (const auto& [name, bytes] : Seeds()) {
        // Each seed plainly, with a full search and encryption handlers, and
        // with the ID3v1 record written and the tag erased.
        WriteFile(folder / (name + ".seed"), std::string(1, '\0') + bytes);
        // 03 and 0C have no bit in common, so the two variants switch on separate options.
        WriteFile(folder / (name + "_search.seed"), std::string(1, '\x03') + bytes);
        WriteFile(folder / (name + "_erase.seed"), std::string(1, '\x0C') + bytes);
    }
    return 0;
}
