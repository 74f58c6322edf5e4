#pragma once
// en_US.UTF-8, a locale whose collation sorts accented letters among their
// base letters, set as the process's locale while the object lives. When the
// machine has not generated it, it is built with localedef into a temporary
// folder that LOCPATH points to (LOCPATH and LC_ALL stay set for child
// processes too).

#include <string>

#include "support/TempDir.h"

namespace orvanta {

class Utf8Locale {
public:
    Utf8Locale();
    ~Utf8Locale();
    Utf8Locale(const Utf8Locale&) = delete;
    Utf8Locale& operator=(const Utf8Locale&) = delete;

    // Whether the locale is in force; the reason when it is not.
    bool Active() const { return active_; }
    const std::string& Problem() const { return problem_; }

private:
    TempDir folder_;
    std::string previous_;
    bool active_ = false;
    std::string problem_;
};

}  // namespace orvanta
