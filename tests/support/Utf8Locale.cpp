/*
 * Switches the process to a UTF-8 locale, building it with localedef only when the installed one
 * cannot be set. If building or setting it fails, the constructor records the reason in problem_
 * and leaves active_ false, which makes the destructor return at once.
 */
#include "support/Utf8Locale.h"

#include <clocale>
#include <cstdlib>
#include <locale>

namespace orvanta {

namespace {

constexpr const char* kName = "en_US.UTF-8";

}  // namespace

Utf8Locale::Utf8Locale() {
    const char* current = std::setlocale(LC_ALL, nullptr);
    // Copied at once, because a later setlocale call may overwrite the string the query returned.
    previous_ = current != nullptr ? current : "C";
    if (std::setlocale(LC_ALL, kName) == nullptr) {
        const std::string command = "localedef -i en_US -f UTF-8 '" + folder_.Folder() + kName + "' >/dev/null 2>&1";
        if (std::system(command.c_str()) != 0) {
            problem_ = "localedef cannot build en_US.UTF-8 (is the locales package installed?)";
            return;
        }
        ::setenv("LOCPATH", folder_.Path().c_str(), 1);
        if (std::setlocale(LC_ALL, kName) == nullptr) {
            problem_ = "en_US.UTF-8 cannot be set";
            return;
        }
    }
    ::setenv("LC_ALL", kName, 1);
    std::locale::global(std::locale(kName));
    active_ = true;
}

Utf8Locale::~Utf8Locale() {
    if (!active_) return;
    ::unsetenv("LC_ALL");
    ::unsetenv("LOCPATH");
    std::setlocale(LC_ALL, previous_.c_str());
    std::locale::global(std::locale::classic());
}

}  // namespace orvanta
