#include "tags/ID3Engine.h"

#include <sys/stat.h>
#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cstring>

#include "common/Id3Layout.h"
#include "common/SystemText.h"
#include "platform/FileStream.h"
#include "tags/TagBytes.h"
#include "tags/TextPayload.h"
#include "tags/Unsynchronisation.h"

namespace orvanta {

namespace {

// The offset in raw (unsynchronised) bytes at which Count resynchronised bytes end.
std::size_t RawOffset(const std::vector<std::uint8_t>& Raw, std::size_t Count) {
    std::size_t raw = 0;
    for (std::size_t out = 0; out < Count && raw < Raw.size(); ++out) {
        if (Raw[raw] == 0xFF && raw + 1 < Raw.size() && Raw[raw + 1] == 0x00) ++raw;
        ++raw;
    }
    return raw;
}

std::size_t ZerosFrom(const std::uint8_t* Bytes, std::size_t Count) {
    return static_cast<std::size_t>(std::find_if(Bytes, Bytes + Count, [](std::uint8_t b) { return b != 0; }) - Bytes);
}

}  // namespace

TID3Engine::TID3Engine() : FHeader(this), FFrames(this) {}

TID3Engine::~TID3Engine() = default;

void TID3Engine::SetFileName(const std::string& Value) {
    if (!Active()) FFileName = Value;
}

void TID3Engine::FailWithFile(const std::exception& Error) const {
    const std::string message = Error.what();
    if (MentionsFile(message, FFileName)) throw EID3Exception(message);
    throw EID3Exception(message + " (file " + Quoted(FFileName) + ")");
}

void TID3Engine::SetActive(bool Value) {
    if (Value) {
        struct stat info {};
        if (Active() || FFileName.empty() || ::stat(FFileName.c_str(), &info) != 0) return;
        try {
            try {
                FFile = std::make_unique<TFileStream>(FFileName, TFileMode::fmOpenReadWrite);
                FReadOnlyFile = false;
            } catch (const EFileStreamError& failure) {
                // A read-only file or medium still has a tag to read; only
                // writing it back will be refused.
                const int error = failure.Error();
                if (error != EACCES && error != EROFS && error != EPERM && error != ETXTBSY) throw;
                FFile = std::make_unique<TFileStream>(FFileName, TFileMode::fmOpenRead);
                FReadOnlyFile = true;
            }
        } catch (const EFileStreamError& error) {
            throw EID3Exception(error.what());
        }
        ReadTag();
        if (OnFileOpen) OnFileOpen(*this);
    } else {
        if (!Active()) return;
        // There is no form designer here, so deactivation never offers to
        // commit: changes made in memory are dropped.
        FFile.reset();
        FReadOnlyFile = false;
        Reset();
        if (OnFileClose) OnFileClose(*this);
    }
}

void TID3Engine::Reset() {
    FHeader.Clear();
    FFrames.Clear();
    FPadding = 0;
    FTagLength = 0;
    FTagOffset = 0;
    FTagEnd = 0;
    FTagInFile = false;
}

void TID3Engine::SetPadding(std::int32_t Value) { FPadding = Value < 0 || FHeader.FooterPresent() ? 0 : Value; }

void TID3Engine::ReadTag() {
    if (!Active()) return;
    Reset();
    try {
        ReadTagFromFile();
    } catch (const EID3Exception& error) {
        FailWithFile(error);
    } catch (const EFileStreamError& error) {
        FailWithFile(error);
    }
    if (OnReadTag) OnReadTag(*this);
}

std::int64_t TID3Engine::LocateTag() {
    std::uint8_t start[4];
    if (FFile->ReadAt(0, start, sizeof start) == sizeof start && id3::IsHeaderStart(start)) return 0;
    if (!FFullID3TagSeek) return 0;
    // The first match of the last block of 4096 bytes that holds one; the
    // three bytes after a block belong to the test of its last offsets.
    constexpr std::size_t block_size = 4096;
    std::vector<std::uint8_t> block(block_size + 3);
    std::int64_t found = 0;
    for (std::int64_t base = 0;; base += static_cast<std::int64_t>(block_size)) {
        const std::size_t got = FFile->ReadAt(base, block.data(), block.size());
        const std::size_t in_block = std::min(got, block_size);
        for (std::size_t i = 0; i < in_block && i + 4 <= got; ++i) {
            if (id3::IsHeaderStart(block.data() + i)) {
                found = base + static_cast<std::int64_t>(i);
                break;
            }
        }
        if (in_block < block_size) break;
    }
    return found;
}

void TID3Engine::ReadTagFromFile() {
    const std::int64_t file_size = FFile->Size();
    FTagOffset = LocateTag();
    FFile->SetPosition(FTagOffset);
    if (!FHeader.ReadFrom(*FFile)) {
        ImportID3V1();
        return;
    }
    const std::int64_t area_start = FFile->Position();
    // The frames area: what the tag's size counts after the header and the
    // extended header. Frames are read there and nowhere else.
    const std::int64_t area_length =
        std::max<std::int64_t>(0, static_cast<std::int64_t>(FHeader.Size()) -
                                      (area_start - (FTagOffset + static_cast<std::int64_t>(id3::HeaderSize))));

    // ID3v2.2 and ID3v2.3 unsynchronise the whole tag after the header.
    const int version = FHeader.VersionNumber();
    const bool whole_tag_unsynchronised = FHeader.Unsynchronisation() && (version == 2 || version == 3);
    std::int64_t stop_in_file = 0;
    std::size_t zeros_after = 0;
    TFramesRead read;
    if (whole_tag_unsynchronised) {
        // Resynchronising takes the area's bytes whole, as far as the file holds them.
        std::vector<std::uint8_t> raw(
            static_cast<std::size_t>(std::max<std::int64_t>(0, std::min(area_length, file_size - area_start))));
        raw.resize(FFile->ReadAt(area_start, raw.data(), raw.size()));
        std::vector<std::uint8_t> resynchronised = Resynchronise(raw.data(), raw.size());
        const auto dropped = static_cast<std::int64_t>(raw.size() - resynchronised.size());
        TTagBytes bytes(std::move(resynchronised), area_length - dropped);
        read = FFrames.ReadFrames(bytes, version);
        const std::size_t stop = RawOffset(raw, static_cast<std::size_t>(read.Stop));
        stop_in_file = area_start + static_cast<std::int64_t>(stop);
        zeros_after = ZerosFrom(raw.data() + stop, raw.size() - stop);
    } else {
        TTagBytes bytes(*FFile, area_start, area_length);
        read = FFrames.ReadFrames(bytes, version, FHeader.Unsynchronisation());
        stop_in_file = area_start + read.Stop;
        zeros_after = bytes.ZerosFrom(static_cast<std::size_t>(read.Stop));
    }
    SetPadding(static_cast<std::int32_t>(std::clamp<std::int64_t>(read.Remaining, 0, INT32_MAX)));
    if (FHeader.FooterPresent()) FPadding = 0;
    // Padding that the size claims past the end of the file is not there.
    FPadding = static_cast<std::int32_t>(
        std::min<std::int64_t>(FPadding, std::max<std::int64_t>(0, file_size - stop_in_file)));
    FTagLength = stop_in_file - FTagOffset + FPadding +
                 (FHeader.FooterPresent() ? static_cast<std::int64_t>(id3::FooterSize) : 0);

    // The bytes that writing may replace: those that frame reading took or
    // that are zero padding, and no more than the header claims.
    std::int64_t end = stop_in_file + static_cast<std::int64_t>(
                                          std::min<std::size_t>(zeros_after, static_cast<std::size_t>(FPadding)));
    if (FHeader.FooterPresent() && end + static_cast<std::int64_t>(id3::FooterSize) <= file_size) {
        std::uint8_t footer[3];
        if (FFile->ReadAt(end, footer, 3) == 3 && std::memcmp(footer, id3::FooterIdentifier.data(), 3) == 0)
            end += static_cast<std::int64_t>(id3::FooterSize);
    }
    const std::int64_t claimed = FTagOffset + id3::TagSpan(FHeader.Size(), FHeader.FooterPresent());
    FTagEnd = std::max(FTagOffset, std::min({end, claimed, file_size}));
    FTagInFile = true;
}

std::string TID3Engine::TextOf(const char* Id) const {
    if (!Active()) return {};
    const TID3Frames_Item* frame = FFrames.FindFrame(Id);
    return frame ? frame->AsText() : std::string();
}

void TID3Engine::SetTextOf(const char* Id, const std::string& Value) {
    if (!Active()) return;
    TID3Frames_Item* frame = FFrames.FindFrame(Id);
    if (frame == nullptr) {
        frame = &FFrames.Add();
        frame->SetName(Id);
    }
    frame->SetAsText(Value);
}

std::string TID3Engine::UnicodeText(const char* Id) const {
    if (!Active()) return {};
    const TID3Frames_Item* frame = FFrames.FindFrame(Id);
    return frame ? frame->AsUnicodeText() : std::string();
}

void TID3Engine::SetUnicodeText(const char* Id, const std::string& Utf8) {
    if (!Active()) return;
    TID3Frames_Item* frame = FFrames.FindFrame(Id);
    if (frame == nullptr) {
        frame = &FFrames.Add();
        frame->SetName(Id);
    }
    frame->SetAsUnicodeText(Utf8);
}

std::string TID3Engine::Genre() const { return ResolvedGenre(TextOf("TCON")); }

std::string TID3Engine::UnicodeGenre() const { return ResolvedGenre(UnicodeText("TCON")); }

// The genre reference and the number are ASCII, which Latin-1 and UTF-8 share.
std::string TID3Engine::ResolvedGenre(std::string Text) {
    std::string& text = Text;
    // A bare decimal number refers to the genre table as "(n)" does: ID3v2.4
    // says so, and ID3v2.3 taggers write it that way too.
    if (!text.empty() && std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; })) {
        unsigned number = 0;
        const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), number);
        if (error == std::errc() && number < GenreCount) return GenreName(static_cast<int>(number));
        return text;
    }
    if (text.empty() || text[0] != '(') return text;
    const std::size_t close = text.find(')');
    if (close == std::string::npos) return text;
    // The reference: decimal digits with an optional sign.
    const char* first = text.data() + 1;
    const char* last = text.data() + close;
    if (first < last && *first == '+') ++first;
    int number = 0;
    const auto [end, error] = std::from_chars(first, last, number);
    if (first == last || error != std::errc() || end != last || number < 0 || number >= static_cast<int>(GenreCount))
        return text;
    // "(n)" alone names the entry; "(n)Text" is the ID3v2.3 refinement, and
    // "(n)(m)..." a list whose first entry counts.
    std::string rest = TrimText(text.substr(close + 1));
    if (rest.empty() || rest[0] == '(') return GenreName(number);
    return rest;
}

std::string TID3Engine::Comment() const {
    if (!Active()) return {};
    const TID3Frames_Item* frame = FFrames.FindFrame("COMM");
    if (frame == nullptr || frame->Stored()) return {};
    const auto& data = frame->Data().Bytes();
    if (data.size() <= 4) return {};
    const std::uint8_t encoding = data[0];
    // Encoding byte, language, description and its terminator, then the text.
    std::size_t at = 4;
    if (encoding == 1 || encoding == 2) {
        while (at + 1 < data.size() && (data[at] != 0 || data[at + 1] != 0)) at += 2;
        at += 2;
    } else {
        while (at < data.size() && data[at] != 0) ++at;
        at += 1;
    }
    if (at >= data.size()) return {};
    return DecodeText(encoding, data.data() + at, data.size() - at);
}

int TID3Engine::AddComment(const std::string& Description, const std::string& Text, const std::string& Language) {
    if (!Active()) return -1;
    const int before = CountFrames("COMM");
    TID3Frames_Item& frame = FFrames.Add();
    frame.SetName("COMM");
    auto& data = frame.Data().Bytes();
    data.push_back(0);
    for (std::size_t i = 0; i < 3; ++i)
        data.push_back(i < Language.size() ? static_cast<std::uint8_t>(Language[i]) : 0);
    data.insert(data.end(), Description.begin(), Description.end());
    data.push_back(0);
    data.insert(data.end(), Text.begin(), Text.end());
    data.push_back(0);
    return before;
}

int TID3Engine::CountFrames(const std::string& Id) const {
    int count = 0;
    for (int i = 0; i < FFrames.Count(); ++i) {
        const auto& id = FFrames.Items(i).Identifier();
        if (Id.size() == 4 && std::memcmp(id.data(), Id.data(), 4) == 0) ++count;
    }
    return count;
}

}  // namespace orvanta
