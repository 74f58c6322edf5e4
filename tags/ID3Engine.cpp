#include "tags/ID3Engine.h"

#include <sys/stat.h>
#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cstring>

#include "common/Id3Layout.h"
#include "common/SystemText.h"
#include "platform/FileStream.h"
#include "platform/MemoryStream.h"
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

// The bytes read at once from the start of a file: a page, which holds the
// header and, for a tag without large pictures, the whole tag.
constexpr std::size_t HeadLength = 4096;
// The most of the reading buffer that the engine keeps from one file to the next.
constexpr std::size_t KeptBuffer = std::size_t{256} << 10;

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
        if (Active() || FFileName.empty()) return;
        FWritable = false;
        FReadOnlyFile = false;
        FLockedFile = false;
        try {
            if (FOpenForWriting) {
                try {
                    FFile = std::make_unique<TFileStream>(FFileName, TFileMode::fmOpenReadWrite);
                    FWritable = true;
                } catch (const EFileStreamError& failure) {
                    // A read-only file or medium still has a tag to read;
                    // only writing it back will be refused.
                    if (!MeansReadOnly(failure.Error())) throw;
                    FReadOnlyFile = true;
                }
            }
            if (!FFile) FFile = std::make_unique<TFileStream>(FFileName, TFileMode::fmOpenRead);
        } catch (const EFileStreamError& error) {
            // A name that names no file leaves the engine as it is.
            struct stat info {};
            if (::stat(FFileName.c_str(), &info) != 0) return;
            throw EID3Exception(error.what());
        }
        try {
            ReadTag();
        } catch (const EID3Exception&) {
            // A folder opens for reading but has no bytes to read: it is
            // refused as opening it for writing would refuse it.
            struct stat info {};
            if (::fstat(FFile->Handle(), &info) == 0 && S_ISDIR(info.st_mode)) {
                FFile.reset();
                Reset();
                throw EID3Exception(FileErrorText("Cannot open file %s", FFileName, EISDIR));
            }
            throw;
        }
        if (OnFileOpen) OnFileOpen(*this);
    } else {
        if (!Active()) return;
        // There is no form designer here, so deactivation never offers to
        // commit: changes made in memory are dropped.
        FFile.reset();
        FWritable = false;
        FReadOnlyFile = false;
        FLockedFile = false;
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
    FPaddingInFile = 0;
    // A buffer of the usual tag's size serves the next file; a large one goes.
    if (FHead.capacity() > KeptBuffer)
        TReadBuffer().swap(FHead);
    else
        FHead.clear();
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

std::int64_t TID3Engine::LocateTag(const TReadBuffer& Head) {
    if (Head.size() >= 4 && id3::IsHeaderStart(Head.data())) return 0;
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

// The file is read in as few reads as its layout needs: its first page holds
// the header and, for a tag without large pictures, the whole tag; a larger
// tag takes one read more. Where the file ends is learnt from the reads, so
// that no status call is needed but for a file without an ID3v2 tag (whose
// ID3v1 record lies at its end) and for odd tags.
void TID3Engine::ReadTagFromFile() {
    // The buffer kept from the file before, cleared: its capacity serves.
    FHead.resize(HeadLength);
    FHead.resize(FFile->ReadAt(0, FHead.data(), FHead.size()));
    const auto head_end = static_cast<std::int64_t>(FHead.size());
    // Known when the first read came back short.
    const std::int64_t file_end = FHead.size() < HeadLength ? head_end : -1;
    FTagOffset = LocateTag(FHead);

    const auto header_length = static_cast<std::int64_t>(TID3Header::MostBytesRead);
    TMemoryStream& header = FHeaderBytes;
    std::vector<std::uint8_t>& header_bytes = header.Bytes();
    if (FTagOffset + header_length <= head_end || (file_end >= 0 && FTagOffset <= head_end)) {
        const std::int64_t until = std::min(FTagOffset + header_length, head_end);
        header_bytes.assign(FHead.begin() + FTagOffset, FHead.begin() + until);
    } else {
        header_bytes.resize(TID3Header::MostBytesRead);
        header_bytes.resize(FFile->ReadAt(FTagOffset, header_bytes.data(), header_bytes.size()));
    }
    header.SetPosition(0);
    if (!FHeader.ReadFrom(header)) {
        ImportID3V1();
        return;
    }
    const std::int64_t area_start = FTagOffset + header.Position();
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
    // The bytes of the frames area after the frames that the file holds.
    std::size_t in_file_after = 0;
    // Where the file is known to end at the earliest: each byte before it was
    // read (the header may put the area past the file's end).
    std::int64_t read_end = head_end;
    TFramesRead read;
    if (whole_tag_unsynchronised) {
        // Resynchronising takes the area's bytes whole, as far as the file holds them.
        const std::int64_t file_size = file_end >= 0 ? file_end : FFile->Size();
        std::vector<std::uint8_t> raw(
            static_cast<std::size_t>(std::max<std::int64_t>(0, std::min(area_length, file_size - area_start))));
        raw.resize(FFile->ReadAt(area_start, raw.data(), raw.size()));
        std::vector<std::uint8_t> resynchronised = Resynchronise(raw.data(), raw.size());
        const auto dropped = static_cast<std::int64_t>(raw.size() - resynchronised.size());
        TTagBytes bytes(resynchronised, area_length - dropped);
        read = FFrames.ReadFrames(bytes, version);
        const std::size_t stop = RawOffset(raw, static_cast<std::size_t>(read.Stop));
        stop_in_file = area_start + static_cast<std::int64_t>(stop);
        zeros_after = ZerosFrom(raw.data() + stop, raw.size() - stop);
        in_file_after = raw.size() - stop;
        read_end = std::max(read_end, std::min(file_size, stop_in_file));
    } else {
        // The area goes on in the first page's buffer, which so holds the
        // whole tag in the end.
        TTagBytes bytes(*FFile, area_start, area_length, FHead, 0, file_end);
        read = FFrames.ReadFrames(bytes, version, FHeader.Unsynchronisation());
        stop_in_file = area_start + read.Stop;
        const auto stop = static_cast<std::size_t>(read.Stop);
        zeros_after = bytes.ZerosFrom(stop);
        // Only padding that is not zero up to the area's end leaves the
        // file's end untold, and only then is its size asked.
        in_file_after = read.Remaining > 0 ? bytes.InFile(stop) : 0;
        // An area past the first page that holds nothing of the file lies
        // past its end.
        if (area_start <= head_end || bytes.InFile(0) > 0)
            read_end = std::max(read_end, stop_in_file);
        else
            read_end = std::min(area_start, FFile->Size());
    }
    SetPadding(static_cast<std::int32_t>(std::clamp<std::int64_t>(read.Remaining, 0, INT32_MAX)));
    if (FHeader.FooterPresent()) FPadding = 0;
    // Padding that the size claims past the end of the file is not there.
    FPadding = static_cast<std::int32_t>(std::min<std::int64_t>(FPadding, static_cast<std::int64_t>(in_file_after)));
    FTagLength = stop_in_file - FTagOffset + FPadding +
                 (FHeader.FooterPresent() ? static_cast<std::int64_t>(id3::FooterSize) : 0);

    // The bytes that writing may replace: those that frame reading took or
    // that are zero padding, and no more than the header claims or the file
    // holds.
    std::int64_t end = std::min(stop_in_file, read_end) + static_cast<std::int64_t>(std::min<std::size_t>(
                                                              zeros_after, static_cast<std::size_t>(FPadding)));
    if (FHeader.FooterPresent()) {
        std::uint8_t footer[id3::FooterSize];
        if (FFile->ReadAt(end, footer, sizeof footer) == sizeof footer &&
            std::memcmp(footer, id3::FooterIdentifier.data(), id3::FooterIdentifier.size()) == 0)
            end += static_cast<std::int64_t>(id3::FooterSize);
    }
    const std::int64_t claimed = FTagOffset + id3::TagSpan(FHeader.Size(), FHeader.FooterPresent());
    FTagEnd = std::max(FTagOffset, std::min(end, claimed));
    FTagInFile = true;
    FPaddingInFile = FPadding;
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
