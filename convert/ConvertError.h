#pragma once
// The errors of converting a song to MP3. Each message names the song's file
// and says what went wrong.

#include "common/Exception.h"

namespace orvanta {

class EConvertError : public Exception {
public:
    using Exception::Exception;
};

// The source's audio cannot be read; the message names the file.
class EDecodeError : public EConvertError {
public:
    using EConvertError::EConvertError;
};

// A conversion given up because its stop was requested; its copy is gone.
class EConversionStopped : public EConvertError {
public:
    using EConvertError::EConvertError;
};

}  // namespace orvanta
