/*
 * Opens a song through the TagLib class for its format and gives one view of its tags, its length
 * and its saving. The constructor settles the kind, opens the TagLib file on the stream and
 * collects the tags found; the kind then steers the later switches. The collected tag pointers
 * belong to the TagLib file and last no longer than this object. Callers must see Valid() return
 * true before they ask for targets or a length or save, because those methods use the TagLib file
 * unchecked.
 */
#include "tags/TagLibFile.h"

#include <taglib/aifffile.h>
#include <taglib/apefile.h>
#include <taglib/apetag.h>
#include <taglib/asffile.h>
#include <taglib/flacfile.h>
#include <taglib/id3v1tag.h>
#include <taglib/id3v2tag.h>
#include <taglib/infotag.h>
#include <taglib/mp4atom.h>
#include <taglib/mp4file.h>
#include <taglib/oggflacfile.h>
#include <taglib/opusfile.h>
#include <taglib/vorbisfile.h>
#include <taglib/wavfile.h>
#include <taglib/wavpackfile.h>
#include <taglib/xiphcomment.h>

#include <algorithm>
#include <string_view>

#include "tags/OggFlacLastBlock.h"

namespace orvanta {

namespace {

using TKind = TTagLibFile::TKind;

constexpr auto Accurate = TagLib::AudioProperties::Accurate;

// An Ogg file's first packet names its codec: "\x01vorbis", "\x7FFLAC" or
// "OpusHead", right after the first page's header.
TKind OggKind(TagLib::IOStream& Stream) {
    // A first page with one short packet has a header of 28 bytes (27 and one segment length), so
    // 80 bytes reach well into the packet.
    Stream.seek(0);
    const TagLib::ByteVector head = Stream.readBlock(80);
    Stream.seek(0);
    // The literal is in two parts because a hexadecimal escape takes every hex digit that follows,
    // and would swallow the F of FLAC.
    if (head.find("\x7F"
                  "FLAC") >= 0)
        return TKind::OggFlac;
    if (head.find("OpusHead") >= 0) return TKind::OggOpus;
    // Whatever has neither mark goes to the Vorbis class, whose own parsing then decides whether
    // the file is valid.
    return TKind::OggVorbis;
}

// Only Ogg needs a look at the stream; for the others the given format decides, and a file of
// different content shows up later as not valid.
TKind KindOf(TOtherFormat Format, TagLib::IOStream& Stream) {
    switch (Format) {
        case TOtherFormat::Flac: return TKind::Flac;
        case TOtherFormat::Ogg: return OggKind(Stream);
        case TOtherFormat::Opus: return TKind::OggOpus;
        case TOtherFormat::Mp4: return TKind::Mp4;
        case TOtherFormat::Wav: return TKind::Wav;
        case TOtherFormat::Aiff: return TKind::Aiff;
        case TOtherFormat::Wma: return TKind::Wma;
        case TOtherFormat::Monkeys: return TKind::Monkeys;
        case TOtherFormat::WavPack: return TKind::WavPack;
    }
    return TKind::Flac;
}

const char* KindName(TKind Kind) {
    switch (Kind) {
        case TKind::Flac: return "FLAC";
        case TKind::OggVorbis: return "Ogg Vorbis";
        case TKind::OggFlac: return "Ogg FLAC";
        case TKind::OggOpus: return "Opus";
        case TKind::Mp4: return "MP4 audio";
        case TKind::Wav: return "WAV";
        case TKind::Aiff: return "AIFF";
        case TKind::Wma: return "WMA";
        case TKind::Monkeys: return "Monkey's Audio";
        case TKind::WavPack: return "WavPack";
    }
    return "";
}

// TagLib only borrows the stream and does not delete it. The true in each call has the audio
// properties read, without which LengthMs would have nothing to work from.
std::unique_ptr<TagLib::File> OpenAs(TKind Kind, TagLib::IOStream* Stream) {
    switch (Kind) {
        case TKind::Flac:
            return std::make_unique<TagLib::FLAC::File>(Stream, TagLib::ID3v2::FrameFactory::instance(), true,
                                                        Accurate);
        case TKind::OggVorbis: return std::make_unique<TagLib::Ogg::Vorbis::File>(Stream, true, Accurate);
        case TKind::OggFlac: return std::make_unique<TagLib::Ogg::FLAC::File>(Stream, true, Accurate);
        case TKind::OggOpus: return std::make_unique<TagLib::Ogg::Opus::File>(Stream, true, Accurate);
        case TKind::Mp4: return std::make_unique<TagLib::MP4::File>(Stream, true, Accurate);
        case TKind::Wav: return std::make_unique<TagLib::RIFF::WAV::File>(Stream, true, Accurate);
        case TKind::Aiff: return std::make_unique<TagLib::RIFF::AIFF::File>(Stream, true, Accurate);
        case TKind::Wma: return std::make_unique<TagLib::ASF::File>(Stream, true, Accurate);
        case TKind::Monkeys: return std::make_unique<TagLib::APE::File>(Stream, true, Accurate);
        case TKind::WavPack: return std::make_unique<TagLib::WavPack::File>(Stream, true, Accurate);
    }
    return nullptr;
}

// The granule position of the file's last Ogg page that has one: for Vorbis
// and FLAC in Ogg, the number of samples before the stream's end. -1 when no
// page in the file's last 64 KB has one.
std::int64_t LastGranulePosition(TagLib::IOStream& Stream) {
    // An Ogg page is at most 65307 bytes long (27 + 255 + 255 * 255), so 65536 bytes hold the
    // whole last page when nothing follows it.
    constexpr long Reach = 64L * 1024;
    constexpr int PageHeaderSize = 27;
    const long size = Stream.length();
    const long start = std::max(0L, size - Reach);
    Stream.seek(start);
    const TagLib::ByteVector tail = Stream.readBlock(static_cast<unsigned long>(size - start));
    const std::string_view bytes(tail.data(), tail.size());
    // Searches backwards from the end. The test for 0 stops the loop at the first byte: at - 1
    // would wrap round there and start the search from the end again.
    for (std::size_t at = bytes.rfind("OggS"); at != std::string_view::npos;
         at = at == 0 ? std::string_view::npos : bytes.rfind("OggS", at - 1)) {
        // A page header: "OggS", version 0, the header type, then the granule position.
        if (at + PageHeaderSize > bytes.size() || bytes[at + 4] != 0) continue;
        // The eight bytes from offset 6 are read least significant first. A page on which no
        // packet ends has -1 here, and the search goes on to the page before it.
        const long long granule = tail.toLongLong(static_cast<unsigned>(at) + 6, false);
        if (granule >= 0) return granule;
    }
    return -1;
}

// A template because TagLib's common properties class has no sampleFrames(). The count is widened
// before the multiplication, which would overflow 32 bits from about 4.3 million frames on. 100000
// frames at 44100 Hz give 2267 ms; -1 tells LengthMs to use TagLib's own figure.
template <typename TProperties>
std::int64_t FromSampleFrames(const TProperties* Properties) {
    if (Properties == nullptr || Properties->sampleRate() <= 0) return -1;
    return static_cast<std::int64_t>(Properties->sampleFrames()) * 1000 / Properties->sampleRate();
}

// An unchecked cast, right only while the case it stands in names the same class as OpenAs does
// for that kind.
template <typename TFile>
TFile& As(TagLib::File& File) {
    return static_cast<TFile&>(File);
}

}  // namespace

// Members are initialised in the order of their declaration, so FStream is set before KindOf reads
// from it. FFile is filled in the body because it needs FKind. Stream must not be null.
TTagLibFile::TTagLibFile(std::unique_ptr<TagLib::IOStream> Stream, TOtherFormat Format)
    : FStream(std::move(Stream)), FKind(KindOf(Format, *FStream)), FFormatName(KindName(FKind)) {
    FFile = OpenAs(FKind, FStream.get());
    if (!Valid()) return;
    const auto add = [this](TagLib::Tag* Tag) {
        if (Tag != nullptr) FReadingOrder.push_back(Tag);
    };
    switch (FKind) {
        case TKind::Flac: {
            auto& file = As<TagLib::FLAC::File>(*FFile);
            // The has... tests matter: TagLib can hand out an empty tag object for a tag the file
            // lacks, and WritingTargets takes an empty list to mean an untagged file.
            if (file.hasXiphComment()) add(file.xiphComment());
            if (file.hasID3v2Tag()) add(file.ID3v2Tag());
            if (file.hasID3v1Tag()) add(file.ID3v1Tag());
            break;
        }
        case TKind::Wav: {
            auto& file = As<TagLib::RIFF::WAV::File>(*FFile);
            if (file.hasID3v2Tag()) add(file.ID3v2Tag());
            if (file.hasInfoTag()) add(file.InfoTag());
            break;
        }
        case TKind::Aiff: {
            auto& file = As<TagLib::RIFF::AIFF::File>(*FFile);
            if (file.hasID3v2Tag()) add(file.tag());
            break;
        }
        case TKind::Monkeys: {
            auto& file = As<TagLib::APE::File>(*FFile);
            if (file.hasAPETag()) add(file.APETag());
            if (file.hasID3v1Tag()) add(file.ID3v1Tag());
            break;
        }
        case TKind::WavPack: {
            auto& file = As<TagLib::WavPack::File>(*FFile);
            if (file.hasAPETag()) add(file.APETag());
            if (file.hasID3v1Tag()) add(file.ID3v1Tag());
            break;
        }
        default: add(FFile->tag()); break;  // a single tag, which TagLib makes when the file has none
    }
}

TTagLibFile::~TTagLibFile() = default;

bool TTagLibFile::Valid() const { return FFile && FFile->isValid(); }

std::vector<TagLib::Tag*> TTagLibFile::WritingTargets() {
    // A WAV file with both an ID3v2 tag and an INFO list gets the change in both; one with neither
    // gets it in ID3v2 alone. The argument true below makes TagLib create the missing tag, which
    // FReadingOrder does not gain.
    if (!FReadingOrder.empty()) return FReadingOrder;
    switch (FKind) {
        case TKind::Flac: return {As<TagLib::FLAC::File>(*FFile).xiphComment(true)};
        case TKind::Wav: return {As<TagLib::RIFF::WAV::File>(*FFile).ID3v2Tag()};
        case TKind::Monkeys: return {As<TagLib::APE::File>(*FFile).APETag(true)};
        case TKind::WavPack: return {As<TagLib::WavPack::File>(*FFile).APETag(true)};
        default: return {FFile->tag()};
    }
}

std::int64_t TTagLibFile::LengthMs() {
    const TagLib::AudioProperties* properties = FFile->audioProperties();
    if (properties == nullptr) return 0;
    std::int64_t length = -1;
    switch (FKind) {
        case TKind::Flac:
        case TKind::OggFlac:
            // Ogg FLAC shares the properties class of plain FLAC. Were the cast to fail, the null
            // pointer would give -1 and so the fallback below.
            length = FromSampleFrames(dynamic_cast<const TagLib::FLAC::Properties*>(properties));
            break;
        case TKind::Wav:
            length = FromSampleFrames(dynamic_cast<const TagLib::RIFF::WAV::Properties*>(properties));
            break;
        case TKind::Aiff:
            length = FromSampleFrames(dynamic_cast<const TagLib::RIFF::AIFF::Properties*>(properties));
            break;
        case TKind::Monkeys: length = FromSampleFrames(dynamic_cast<const TagLib::APE::Properties*>(properties)); break;
        case TKind::WavPack:
            length = FromSampleFrames(dynamic_cast<const TagLib::WavPack::Properties*>(properties));
            break;
        default: break;
    }
    // Only -1 falls back to TagLib's figure; a sample count of 0 stays 0 and can still be mended
    // from the last page.
    if (length < 0) length = properties->lengthInMilliseconds();
    // An Ogg FLAC stream written in one pass (as ffmpeg writes .oga) leaves
    // its header's sample count at 0; its last page counts the samples.
    if (length <= 0 && (FKind == TKind::OggFlac || FKind == TKind::OggVorbis) && properties->sampleRate() > 0) {
        // This moves the position of the stream that FFile also reads. 480000 samples at 48000 Hz
        // give 10000 ms. Opus stays out, as its granule positions also count the pre-skip samples.
        const std::int64_t granule = LastGranulePosition(*FStream);
        if (granule > 0) length = granule * 1000 / properties->sampleRate();
    }
    return std::max<std::int64_t>(length, 0);
}

bool TTagLibFile::HoldsVideo() {
    if (FKind != TKind::Mp4) return false;
    // The atoms object owns the tree, so the movie and track pointers hold only while it lives.
    TagLib::MP4::Atoms atoms(FFile.get());
    TagLib::MP4::Atom* movie = atoms.find("moov");
    if (movie == nullptr) return false;
    for (TagLib::MP4::Atom* track : movie->findall("trak")) {
        // hdlr: size, type, version and flags, a reserved field, then the handler type.
        const TagLib::MP4::Atom* handler = track->find("mdia", "hdlr");
        if (handler == nullptr) continue;
        // Four fields of four bytes come first, so an hdlr atom at 1000 has its handler type at
        // 1016.
        FFile->seek(handler->offset + 16);
        if (FFile->readBlock(4) == "vide") return true;
    }
    return false;
}

bool TTagLibFile::Save() {
    // An ID3v2 tag keeps its version; TagLib would write every one as 2.4.
    const auto version = [](const TagLib::ID3v2::Tag* Tag) {
        // Any major version but 3, 2.2 included, is written as 2.4.
        return Tag != nullptr && Tag->header()->majorVersion() == 3 ? TagLib::ID3v2::v3 : TagLib::ID3v2::v4;
    };
    switch (FKind) {
        case TKind::Wav: {
            auto& file = As<TagLib::RIFF::WAV::File>(*FFile);
            // With AllTags named, StripOthers finds no other tag to strip.
            return file.save(TagLib::RIFF::WAV::File::AllTags, TagLib::File::StripOthers, version(file.ID3v2Tag()));
        }
        case TKind::Aiff: {
            auto& file = As<TagLib::RIFF::AIFF::File>(*FFile);
            return file.save(version(file.tag()));
        }
        // The order matters: the marking works on the stream as TagLib has just written it, and is
        // skipped when that save fails. Both must succeed for Save to return true.
        case TKind::OggFlac: return FFile->save() && MarkLastOggFlacMetadataBlock(*FStream);
        default: return FFile->save();
    }
}

}  // namespace orvanta
