// The text of an error box: the message, with a full stop added when its last
// character sorts after the full stop.

#include <gtest/gtest.h>

#include "ui/Application.h"

namespace {

TEST(ErrorBoxText, AddsAFullStopAfterALetterOrDigitOnly)
{
    const std::pair<std::string, QString> cases[] = {
        {"no such table: Songs", "no such table: Songs."},
        {"Track 7", "Track 7."},
        {"Done.", "Done."},
        {"Failed!", "Failed!"},
        {"(see above)", "(see above)"},
        {"", ""},
        {"caf\xC3\xA9", QString::fromUtf8("caf\xC3\xA9.")},  // UTF-8 file names
        {"caf\xE9", QString::fromLatin1("caf\xE9.")},         // Latin-1 tag texts
    };
    for (const auto& [message, shown] : cases)
        EXPECT_EQ(ErrorBoxText(message), shown) << message;
}

}  // namespace
