#pragma once
// TagLib 1.13 writes the comment of an Ogg FLAC stream without the flag that
// marks the last metadata block, so that neither it nor other readers can
// read the file back afterwards. This sets the flag again.

#include <taglib/tiostream.h>

namespace orvanta {

// In the Ogg FLAC stream of Stream: when the last metadata block before the
// audio lacks the flag that marks it last, sets the flag and the check sum of
// its page. False when the stream is not laid out as expected (nothing is
// changed then).
bool MarkLastOggFlacMetadataBlock(TagLib::IOStream& Stream);

}  // namespace orvanta
