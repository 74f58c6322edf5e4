#pragma once
// The one error type of the tag engine. Its message says what failed and, where
// there is one, names the file.

#include "common/Exception.h"

namespace orvanta {

class EID3Exception : public Exception {
public:
    using Exception::Exception;
};

}  // namespace orvanta
