#pragma once
// The error of a song file whose tag cannot be read, raised wherever a song's
// tag is read for the library (the import, the tag editor, the update), and
// the few words that say why a song file could not be imported.

#include <exception>
#include <string>

#include "common/ErrorText.h"
#include "common/Exception.h"
#include "platform/MediaLength.h"

namespace orvanta {

// A song file whose tag cannot be read because the file is gone or cannot be
// opened; the message names the file.
class EImportError : public Exception {
public:
    using Exception::Exception;
};

// A file that is no song for the library although its name is a song's: an
// MP4 file that holds video. It is skipped, not failed; the message is the
// reason alone ("video").
class ESongSkipped : public Exception {
public:
    using Exception::Exception;
};

// Why a song file could not be imported, as the window and the terminal both
// say it beside the file's name: "the file is empty", "not an MP3 file"; any
// other failure by its whole message, which already says it plainly. The
// whole message stays the details.
inline std::string ImportFailureReason(const std::exception& Failure) {
    if (const auto* no_audio = dynamic_cast<const ENoMpegAudio*>(&Failure))
        return no_audio->Empty() ? "the file is empty" : "not an MP3 file";
    return ErrorMessageText(Failure.what());
}

}  // namespace orvanta
