#pragma once
// The tag engine: works on one audio file at a time. Activation opens the file
// and reads its ID3v2 tag (or, failing that, its ID3v1 record) into a header
// and a collection of frames; the common text frames are offered as
// properties; the tag can be written back, erased, and mirrored in an ID3v1
// record. Texts are 8-bit strings in Latin-1 (ID3 encoding 0).

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/FileDescriptor.h"
#include "tags/ID3Exception.h"
#include "tags/ID3Frames.h"
#include "tags/ID3Header.h"
#include "tags/ID3Tables.h"
#include "tags/TagBytes.h"

namespace orvanta {

class TFileStream;
struct TID3V1Placement;
struct TTrailingTags;

class TID3Engine {
public:
    using TNotifyEvent = std::function<void(TID3Engine& Sender)>;
    // Frame: the item being read or written. Stream: its data, to be replaced
    // by the decrypted (or encrypted) bytes.
    using TID3EngineFrameNotify = std::function<void(TID3Frames_Item& Frame, TMemoryStream& Stream)>;

    TID3Engine();
    // Closes the file when still open; calls no event and writes nothing.
    virtual ~TID3Engine();
    TID3Engine(const TID3Engine&) = delete;
    TID3Engine& operator=(const TID3Engine&) = delete;

    // true: opens FileName for reading (see OpenForWriting) and reads its
    // tag; nothing when already active or when no such file exists. Writing
    // opens the same file again for writing when it comes to that. false:
    // closes the file and forgets the tag, changes included.
    bool Active() const { return FFile != nullptr; }
    void SetActive(bool Value);
    const std::string& FileName() const { return FFileName; }
    // Ignored while active.
    void SetFileName(const std::string& Value);
    bool FullID3TagSeek() const { return FFullID3TagSeek; }
    void SetFullID3TagSeek(bool Value) { FFullID3TagSeek = Value; }
    bool WriteID3V1() const { return FWriteID3V1; }
    void SetWriteID3V1(bool Value) { FWriteID3V1 = Value; }
    // Whether activation opens the file for writing at once (for a save,
    // which writes it next), sparing writing's second open; a file that can
    // only be read is then opened for reading. Off by default: reading alone
    // keeps to a read-only descriptor.
    bool OpenForWriting() const { return FOpenForWriting; }
    void SetOpenForWriting(bool Value) { FOpenForWriting = Value; }

    // Text frames; empty when inactive or when the frame is missing. Setting
    // one replaces (or adds) the frame's text, in memory; nothing when inactive.
    std::string Album() const { return TextOf("TALB"); }
    void SetAlbum(const std::string& Value) { SetTextOf("TALB", Value); }
    std::string Artist() const { return TextOf("TPE1"); }
    void SetArtist(const std::string& Value) { SetTextOf("TPE1", Value); }
    std::string EncodedBy() const { return TextOf("TENC"); }
    void SetEncodedBy(const std::string& Value) { SetTextOf("TENC", Value); }
    // The text of "TCON" with a leading genre reference "(n)", or a bare
    // number n, of the genre table resolved to its name; never raises.
    std::string Genre() const;
    void SetGenre(const std::string& Value) { SetTextOf("TCON", Value); }
    std::string SubTitle() const { return TextOf("TIT3"); }
    void SetSubTitle(const std::string& Value) { SetTextOf("TIT3", Value); }
    std::string Title() const { return TextOf("TIT2"); }
    void SetTitle(const std::string& Value) { SetTextOf("TIT2", Value); }
    std::string Track() const { return TextOf("TRCK"); }
    void SetTrack(const std::string& Value) { SetTextOf("TRCK", Value); }
    std::string Year() const { return TextOf("TYER"); }
    void SetYear(const std::string& Value) { SetTextOf("TYER", Value); }
    // The text (not the description) of the first "COMM" frame.
    std::string Comment() const;

    // The tag's own texts, which the properties above give in Latin-1 ("?"
    // for a character beyond it): the text of the first frame Id as UTF-8,
    // whatever encoding the frame holds; empty when inactive or missing.
    std::string UnicodeText(const char* Id) const;
    // "TCON" as UnicodeText, its genre reference resolved as Genre() does.
    std::string UnicodeGenre() const;
    // Replaces (or adds) the frame's text: encoding 0 when Latin-1 holds every
    // character of Utf8, so that such a text is written as SetTitle writes
    // it; UTF-16 with its byte-order mark otherwise. Nothing when inactive.
    void SetUnicodeText(const char* Id, const std::string& Utf8);

    TID3Frames& Frames() { return FFrames; }
    const TID3Frames& Frames() const { return FFrames; }
    TID3Header& Header() { return FHeader; }
    const TID3Header& Header() const { return FHeader; }
    std::int32_t Padding() const { return FPadding; }
    // A negative value, or any value while the header has a footer, stores 0.
    void SetPadding(std::int32_t Value);
    // Where the tag starts in the file (0 when none was found) and how many
    // bytes it takes there, padding and footer included (0 without a tag).
    std::int64_t TagOffset() const { return FTagOffset; }
    std::int64_t TagLength() const { return FTagLength; }
    // Where the tag's bytes in the file end: frame reading's stop, plus the
    // zero padding and footer really there. Writing and erasing never remove
    // or overwrite a byte past it. TagOffset when the file has no ID3v2 tag.
    std::int64_t TagEnd() const { return FTagInFile ? FTagEnd : FTagOffset; }
    // True when the file (or its medium) can only be read; asks the system
    // by opening the file for writing, as writing would, when not yet known.
    bool ReadOnlyFile();
    // Whether the open file ends in an ID3v1 record (its last 128 bytes start
    // with "TAG" and lie after the ID3v2 tag); false when inactive.
    bool HasID3V1Record() const;
    // A second descriptor of the open file when the engine holds a lock on
    // it: the file that an atomic replace put in place, locked by the writer.
    // The lock then lasts as long as the returned descriptor too, after the
    // engine lets the file go. An empty descriptor otherwise. Raises
    // EID3Exception when the process has no descriptor left to give.
    TFileDescriptor ShareFileLock() const;

    // Writes the in-memory tag into the file (and the ID3v1 record when
    // WriteID3V1 is set), then calls OnWriteTag. Nothing when inactive. Where
    // the new frames fit in the old tag's place, they take their room from its
    // padding, and when every byte that changes lies within one page (4096
    // bytes) of the file, those bytes go over the old ones in one write, which
    // a kill cannot split. Otherwise, and whenever the ID3v1 record changes,
    // the whole new file is built beside the old one and renamed into its
    // place, so that a writer killed at any moment leaves the old file or the
    // new one; a tag that outgrew its place gets padding to grow into then
    // (a tenth of the tag, at least 1 KB and at most 64 KB). The engine then
    // works on the new file, which stays locked (flock) while the engine is
    // active on it, so that an edit holding the old file's lock holds the new
    // one.
    virtual void WriteTag();
    // Removes the ID3v2 tag's bytes from the file, then calls OnEraseTag.
    // Nothing when inactive.
    virtual void EraseTag();
    // Reads the open file's tag again, replacing the in-memory tag, then calls
    // OnReadTag. Nothing when inactive.
    virtual void ReadTag();

    // The tags after the audio at the end of the open file (its ID3v1 record
    // and an APEv2 tag), read through the open file on each call; for the
    // texts that the ID3v2 tag lacks. Empty when inactive.
    TTrailingTags ReadTrailingTags() const;

    // Appends a "COMM" frame; returns the number of "COMM" frames before it,
    // or -1 when inactive.
    int AddComment(const std::string& Description, const std::string& Text, const std::string& Language);
    // Frames whose identifier equals Id exactly.
    int CountFrames(const std::string& Id) const;

    TNotifyEvent OnFileOpen;
    TNotifyEvent OnReadTag;
    TNotifyEvent OnFileClose;
    TNotifyEvent OnWriteTag;
    TNotifyEvent OnEraseTag;
    TID3EngineFrameNotify OnFrameDecrypt;
    TID3EngineFrameNotify OnFrameEncrypt;

private:
    static std::string ResolvedGenre(std::string Text);
    std::string TextOf(const char* Id) const;
    void SetTextOf(const char* Id, const std::string& Value);
    void Reset();
    void ReadTagFromFile();
    std::int64_t LocateTag(const TReadBuffer& Head);
    [[noreturn]] void FailWithFile(const std::exception& Error) const;

    // Writing (ID3Writer.cpp).
    void EnsureWritable(const char* What);
    std::vector<std::uint8_t> RenderTag(std::int32_t Padding);
    std::vector<std::uint8_t> OldTagBytes() const;
    void WriteChangedBytes(const std::vector<std::uint8_t>& Tag, std::size_t From, std::size_t To);
    void RewriteWithTag(const std::vector<std::uint8_t>& Tag, const TID3V1Placement* Record);
    void ReplaceFile(const std::function<void(TStream& Out)>& Build, const char* What);
    void CopyRange(TStream& Out, std::int64_t From, std::int64_t To);

    // The ID3v1 record (ID3V1Record.cpp).
    void ImportID3V1();
    TID3V1Placement PlaceID3V1Record() const;

    std::string FFileName;
    bool FFullID3TagSeek = false;
    bool FWriteID3V1 = false;
    bool FOpenForWriting = false;
    std::unique_ptr<TFileStream> FFile;
    // Whether FFile is open for writing too, and whether opening it so failed
    // for want of rights (or of a writable medium).
    bool FWritable = false;
    bool FReadOnlyFile = false;
    // Whether FFile holds a lock: the file of an atomic replace.
    bool FLockedFile = false;
    TID3Header FHeader;
    TID3Frames FFrames;
    std::int32_t FPadding = 0;
    std::int64_t FTagOffset = 0;
    std::int64_t FTagLength = 0;
    // The end of the tag's bytes that are really in the file: where frame
    // reading stopped, plus the zero padding and footer present there. Writing
    // never removes or overwrites bytes past it.
    std::int64_t FTagEnd = 0;
    // Whether the file holds the ID3v2 tag that was read (or written); false
    // without one and after EraseTag.
    bool FTagInFile = false;
    // The padding of the tag in the file, as read or written: a Padding set
    // apart from it is the padding a caller asks for.
    std::int32_t FPaddingInFile = 0;
    // The file's bytes from its start as reading found them (its first page,
    // and the rest of the tag where that follows on), while they hold the tag
    // as it is in the file: what an in-place write compares the new tag with.
    TReadBuffer FHead;
    // The header's and the extended header's bytes, as the header reads them.
    TMemoryStream FHeaderBytes;
};

}  // namespace orvanta
