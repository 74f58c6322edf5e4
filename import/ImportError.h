#pragma once
// The error of a song file whose tag cannot be read, raised wherever a song's
// tag is read for the library (the import, the tag editor, the update).

#include "common/Exception.h"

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

}  // namespace orvanta
