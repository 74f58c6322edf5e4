// The text of an error box: the message, with a full stop added when its last
// character sorts after the full stop.

#include <QLabel>
#include <QMessageBox>
#include <QTimer>

#include <gtest/gtest.h>

#include "WindowTesting.h"
#include "ui/Application.h"

namespace orvanta {

namespace {

TEST(ErrorBoxText, AddsAFullStopAfterALetterOrDigitOnly) {
    const std::pair<std::string, QString> cases[] = {
        {"no such table: Songs", "no such table: Songs."},
        {"Track 7", "Track 7."},
        {"Done.", "Done."},
        {"Failed!", "Failed!"},
        {"(see above)", "(see above)"},
        {"", ""},
        {"caf\xC3\xA9", QString::fromUtf8("caf\xC3\xA9.")},  // UTF-8 file names
        {"caf\xE9", QString::fromLatin1("caf\xE9.")},        // Latin-1 tag texts
    };
    for (const auto& [message, shown] : cases) EXPECT_EQ(ErrorBoxText(message), shown) << message;
}

TEST(ErrorBox, ShowsTheMessageAsItIsEvenWhenItLooksLikeMarkup) {
    bool shown = false;
    bool plain = false;
    QTimer::singleShot(0, [&] {
        for (QWidget* window : QApplication::topLevelWidgets()) {
            auto* box = qobject_cast<QMessageBox*>(window);
            if (box == nullptr || !box->isVisible()) continue;
            shown = true;
            auto* label = box->findChild<QLabel*>(QStringLiteral("qt_msgbox_label"));
            plain = label != nullptr && label->text() == "Cannot open <b>gone.mp3." && ShowsItsTextPlainly(*label);
            box->done(QMessageBox::Ok);
        }
    });
    ReportError("Cannot open <b>gone.mp3");
    EXPECT_TRUE(shown);
    EXPECT_TRUE(plain);
}

}  // namespace

}  // namespace orvanta
