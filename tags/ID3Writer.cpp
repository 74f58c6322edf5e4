// Writing the in-memory tag back into the file, and erasing it. A tag that
// fits in the old one's place, and whose changed bytes lie within one page of
// the file, is written over the old one in one write; otherwise, and whenever
// the ID3v1 record changes too (two places of a file cannot change in one
// write), the new file is built whole in a temporary file beside the original
// and then takes its place, so that a failure or a kill at any point leaves
// the original as it was or the new file whole.

#include <fcntl.h>

#include <algorithm>
#include <cerrno>
#include <memory>
#include <optional>

#include "common/Id3Layout.h"
#include "common/PathText.h"
#include "common/SystemText.h"
#include "platform/FileStream.h"
#include "tags/ID3Engine.h"
#include "tags/ID3V1Record.h"
#include "tags/StreamCopy.h"
#include "tags/SyncSafe.h"
#include "tags/TempFile.h"

namespace orvanta {

namespace {

// A kill can split a write at page boundaries, and the kernel and the disk
// write a page at a time: an in-place write stays within one page.
constexpr std::int64_t PageSize = 4096;

// The padding a tag gets when it outgrew its place and the file is rewritten,
// so that the next edits fit: a tenth of the tag, at least 1 KB, at most 64 KB.
std::int64_t RoomToGrow(std::size_t TagLength) {
    return static_cast<std::int64_t>(
        std::clamp<std::size_t>(TagLength / 10, std::size_t{1} << 10, std::size_t{64} << 10));
}

// The state that writing changes, restored when it fails.
struct TTagState {
    std::uint8_t Version, Revision;
    std::int32_t Size, Padding;
};

}  // namespace

void TID3Engine::EnsureWritable(const char* What) {
    if (FWritable) return;
    const std::string failure = std::string("Cannot ") + What + " the tag of " + Quoted(FFileName) + ": ";
    if (!FReadOnlyFile) {
        try {
            FFile = std::make_unique<TFileStream>(FFile->ReopenForWriting(), FFileName);
            FWritable = true;
            return;
        } catch (const EFileStreamError& error) {
            if (!MeansReadOnly(error.Error())) throw EID3Exception(failure + error.what());
            FReadOnlyFile = true;
        }
    }
    throw EID3Exception(failure + "the file is open for reading only");
}

bool TID3Engine::ReadOnlyFile() {
    if (Active() && !FWritable && !FReadOnlyFile) {
        try {
            EnsureWritable("write");
        } catch (const EID3Exception&) {
            // A failure for another reason than the rights says nothing of them.
        }
    }
    return FReadOnlyFile;
}

TFileDescriptor TID3Engine::ShareFileLock() const {
    if (!Active() || !FLockedFile) return {};
    TFileDescriptor shared(::fcntl(FFile->Handle(), F_DUPFD_CLOEXEC, 0));
    if (!shared.IsOpen()) throw EID3Exception(FileErrorText("Cannot keep the lock of %s", FFileName, errno));
    return shared;
}

// The whole new tag: header (version 4.0, the layout written here), extended
// header, frames, then Padding zero bytes or the footer; Header.Size patched in.
std::vector<std::uint8_t> TID3Engine::RenderTag(std::int32_t Padding) {
    FHeader.SetVersionNumber(4);
    FHeader.SetVersionRevision(0);
    TMemoryStream tag;
    const std::int64_t size_position = FHeader.WriteTo(tag, false);
    FFrames.WriteFrames(tag);
    if (FHeader.FooterPresent()) {
        FPadding = 0;
    } else {
        FPadding = std::max(Padding, 0);
        tag.SetSize(tag.Size() + FPadding);
        tag.SetPosition(tag.Size());
    }
    const std::int64_t size = tag.Size() - static_cast<std::int64_t>(id3::HeaderSize);
    if (static_cast<std::uint64_t>(size) > MaxSyncSafe32)
        throw EID3Exception("The tag of " + Quoted(FFileName) + " is too large to be written");
    FHeader.SetSize(static_cast<std::int32_t>(size));
    if (FHeader.FooterPresent()) FHeader.WriteTo(tag, true);
    const auto size_field = SyncSafeEncode(static_cast<std::uint64_t>(FHeader.Size()), 4);
    std::copy(size_field.begin(), size_field.end(), tag.Bytes().begin() + size_position);
    return std::move(tag.Bytes());
}

void TID3Engine::WriteTag() {
    if (!Active()) return;
    EnsureWritable("write");
    const TTagState saved{FHeader.VersionNumber(), FHeader.VersionRevision(), FHeader.Size(), FPadding};
    try {
        const std::int64_t old_length = FTagInFile ? FTagEnd - FTagOffset : 0;
        const bool footer = FHeader.FooterPresent();
        // A Padding that the caller set is the padding asked for; otherwise the
        // old tag's place decides it.
        const bool padding_asked = !FTagInFile || FPadding != FPaddingInFile;
        const std::int32_t old_padding = FPadding;
        std::vector<std::uint8_t> tag = RenderTag(padding_asked ? FPadding : 0);
        // More padding, up to Length bytes of tag.
        const auto pad_to = [&](std::int64_t Length) {
            const std::int64_t grow = std::min<std::int64_t>(
                Length - static_cast<std::int64_t>(tag.size()),
                static_cast<std::int64_t>(MaxSyncSafe32) - static_cast<std::int64_t>(FHeader.Size()));
            if (grow <= 0) return;
            tag.resize(tag.size() + static_cast<std::size_t>(grow), 0);
            FPadding += static_cast<std::int32_t>(grow);
            FHeader.SetSize(FHeader.Size() + static_cast<std::int32_t>(grow));
            const auto size = SyncSafeEncode(static_cast<std::uint64_t>(FHeader.Size()), 4);
            std::copy(size.begin(), size.end(), tag.begin() + id3::SizeOffset);
        };
        const auto length = static_cast<std::int64_t>(tag.size());
        const bool fits = FTagInFile && (footer ? length == old_length : length <= old_length);
        if (fits) {
            // The padding takes the rest of the old tag's place, so that none
            // of its bytes is left in front of the audio.
            pad_to(old_length);
        } else if (FTagInFile && !footer && !padding_asked) {
            pad_to(length + std::max<std::int64_t>(old_padding, RoomToGrow(tag.size())));
        }
        const std::optional<TID3V1Placement> record =
            FWriteID3V1 ? std::optional<TID3V1Placement>(PlaceID3V1Record()) : std::nullopt;
        const bool record_changes = record && record->Changes;
        bool in_place = false;
        if (fits && !record_changes) {
            const std::vector<std::uint8_t> old = OldTagBytes();
            // The first and the last byte that change.
            const auto first = static_cast<std::size_t>(
                std::mismatch(tag.begin(), tag.end(), old.begin(), old.end()).first - tag.begin());
            const auto last = tag.size() - static_cast<std::size_t>(
                                               std::mismatch(tag.rbegin(), tag.rend(), old.rbegin(), old.rend()).first -
                                               tag.rbegin());
            if (old.size() != tag.size()) {
                // The old tag could not be read whole: treat every byte as changed.
            } else if (first == tag.size()) {
                in_place = true;  // the file holds the new tag already
            } else if ((FTagOffset + static_cast<std::int64_t>(first)) / PageSize ==
                       (FTagOffset + static_cast<std::int64_t>(last) - 1) / PageSize) {
                WriteChangedBytes(tag, first, last);
                in_place = true;
            }
        }
        if (!in_place) {
            RewriteWithTag(tag, record_changes ? &*record : nullptr);
            FTagOffset = 0;
        }
        FTagLength = static_cast<std::int64_t>(tag.size());
        FTagEnd = FTagOffset + FTagLength;
        FTagInFile = true;
        FPaddingInFile = FPadding;
        FFrames.Detach();
        FHead.clear();
    } catch (...) {
        FHeader.SetVersionNumber(saved.Version);
        FHeader.SetVersionRevision(saved.Revision);
        FHeader.SetSize(saved.Size);
        FPadding = saved.Padding;
        throw;
    }
    if (OnWriteTag) OnWriteTag(*this);
}

// The bytes of the tag in the file as they are now: from the reading buffer
// when it holds them, else read again.
std::vector<std::uint8_t> TID3Engine::OldTagBytes() const {
    const auto length = static_cast<std::size_t>(FTagEnd - FTagOffset);
    if (FTagEnd <= static_cast<std::int64_t>(FHead.size()))
        return {FHead.begin() + FTagOffset, FHead.begin() + FTagEnd};
    std::vector<std::uint8_t> old(length);
    try {
        old.resize(FFile->ReadAt(FTagOffset, old.data(), old.size()));
    } catch (const EFileStreamError& error) {
        throw EID3Exception("Cannot write the tag of " + Quoted(FFileName) + ": " + error.what());
    }
    return old;
}

// Bytes [From, To) of the new tag over the old ones, in one write.
void TID3Engine::WriteChangedBytes(const std::vector<std::uint8_t>& Tag, std::size_t From, std::size_t To) {
    try {
        FFile->SetPosition(FTagOffset + static_cast<std::int64_t>(From));
        FFile->Write(Tag.data() + From, To - From);
    } catch (const EFileStreamError& error) {
        throw EID3Exception("Cannot write the tag of " + Quoted(FFileName) + ": " + error.what());
    }
}

// The new tag at the start, then the file without its old tag; with Record,
// the file up to the record's place and then the new record.
void TID3Engine::RewriteWithTag(const std::vector<std::uint8_t>& Tag, const TID3V1Placement* Record) {
    ReplaceFile(
        [&](TStream& out) {
            out.Write(Tag.data(), Tag.size());
            const std::int64_t end = Record ? Record->Offset : FFile->Size();
            if (FTagInFile) {
                CopyRange(out, 0, FTagOffset);
                CopyRange(out, FTagEnd, end);
            } else {
                CopyRange(out, 0, end);
            }
            if (Record) out.Write(Record->Record.data(), Record->Record.size());
        },
        "write");
}

void TID3Engine::EraseTag() {
    if (!Active()) return;
    if (FTagInFile) {
        EnsureWritable("erase");
        ReplaceFile(
            [&](TStream& out) {
                CopyRange(out, 0, FTagOffset);
                CopyRange(out, FTagEnd, FFile->Size());
            },
            "erase");
        // The file has no ID3v2 tag now; Header and Frames still describe the
        // one that was erased.
        FTagInFile = false;
        FTagLength = 0;
        FTagEnd = FTagOffset;
    }
    if (OnEraseTag) OnEraseTag(*this);
}

void TID3Engine::CopyRange(TStream& Out, std::int64_t From, std::int64_t To) {
    if (To <= From) return;
    FFile->SetPosition(From);
    CopyStreamBlocks(*FFile, Out, To - From);
}

// Builds the new content in a temporary file beside the song and puts it in
// the song's place in one step (TTempFile::Replace); the engine then works on
// the new file through the temporary file's own descriptor, whose lock it
// keeps while active. A song that is a symbolic link is replaced at the
// link's target, so that the link stays a link. A rewrite killed on the way
// leaves no temporary file where the file system has unnamed files (but for
// the moment between naming the finished file and the rename); elsewhere, and
// then, the next rewrite in the folder removes what it left.
void TID3Engine::ReplaceFile(const std::function<void(TStream& Out)>& Build, const char* What) {
    const std::string failure = std::string("Cannot ") + What + " the tag of " + Quoted(FFileName) + ": ";
    TFileDescriptor replaced;
    try {
        const std::string target = ReplacementTarget(FFileName);
        const std::string folder = FolderOfFile(target);
        RemoveTempFileLeftovers(folder);
        TTempFile temp(folder);
        Build(temp.Stream());
        replaced = temp.Replace(target);
    } catch (const EFileStreamError& error) {
        throw EID3Exception(failure + error.what());
    }
    FFile = std::make_unique<TFileStream>(std::move(replaced), FFileName);
    FWritable = true;
    FLockedFile = true;
    FFrames.Detach();
    FHead.clear();
}

}  // namespace orvanta
