/*
 * Lets window tests run without a user and read back what a window shows. A repeating timer looks
 * for visible boxes, records their texts and then closes them, so a call blocked in a modal box
 * returns to its test. The list readers go through the view's model rather than its painting,
 * while the label check compares rendered pixels. Waiting pumps the event loop, which also lets
 * the box timer fire.
 */
#include "WindowTesting.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QImage>
#include <QLabel>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>

#include <gtest/gtest.h>

#include "support/Id3Fixtures.h"
#include "support/Mp3Maker.h"
#include "ui/ReportBox.h"
#include "ui/ReportListView.h"

namespace orvanta {

TErrorBoxWatcher::TErrorBoxWatcher() {
    FTimer.setInterval(5);
    // A modal box runs its own event loop, so this still fires while the test is blocked in it.
    // The timer is a member, so it stops before the captured this goes away.
    QObject::connect(&FTimer, &QTimer::timeout, [this] { CloseOpenBoxes(); });
    FTimer.start();
}

void TErrorBoxWatcher::CloseOpenBoxes() {
    for (QWidget* window : QApplication::topLevelWidgets()) {
        // A closed box can stay in the list until it is destroyed; skipping hidden ones keeps it
        // from being recorded twice.
        if (!window->isVisible()) continue;
        if (auto* report = qobject_cast<TReportBox*>(window)) {
            const QString details = report->DetailsText->toPlainText();
            FBoxes.push_back({report->windowTitle(), report->SummaryLabel->text() + "\n" + details, report->Icon(),
                              details, report->FullReasonsText->toPlainText()});
            report->accept();
            continue;
        }
        auto* box = qobject_cast<QMessageBox*>(window);
        if (box == nullptr) continue;
        FBoxes.push_back({box->windowTitle(), box->text(), box->icon(), box->detailedText(), {}});
        if (QAbstractButton* answer = box->button(FAnswer))
            answer->click();
        else
            box->done(QMessageBox::Ok);
    }
}

bool ShowsItsTextPlainly(QLabel& Label) {
    QLabel plain;
    // The default format guesses at markup, which would make the reference label render tags too.
    plain.setTextFormat(Qt::PlainText);
    plain.setWordWrap(Label.wordWrap());
    plain.setAlignment(Label.alignment());
    plain.setMargin(Label.margin());
    plain.setIndent(Label.indent());
    plain.setContentsMargins(Label.contentsMargins());
    plain.setFont(Label.font());
    plain.setPalette(Label.palette());
    plain.setFixedSize(Label.size());
    plain.setText(Label.text());
    // One pixel format for both images makes the comparison about colours only.
    const auto pixels = [](QWidget& widget) { return widget.grab().toImage().convertToFormat(QImage::Format_RGB32); };
    return pixels(Label) == pixels(plain);
}

std::string CellBytes(const TReportListView& List, int Row, int Column) {
    const QByteArray bytes =
        List.model()->data(List.model()->index(Row, Column), TReportModel::kTextBytesRole).toByteArray();
    // The explicit length keeps any zero byte within the text.
    return std::string(bytes.constData(), static_cast<std::size_t>(bytes.size()));
}

std::vector<std::string> ColumnTexts(const TReportListView& List, int Column) {
    std::vector<std::string> texts;
    for (int row = 0; row < List.model()->rowCount(); ++row) texts.push_back(CellBytes(List, row, Column));
    return texts;
}

std::vector<std::string> RowTexts(const TReportListView& List, int Row) {
    std::vector<std::string> texts;
    for (int column = 0; column < List.model()->columnCount(); ++column)
        if (!List.isColumnHidden(column)) texts.push_back(CellBytes(List, Row, column));
    return texts;
}

bool WaitUntil(const std::function<bool()>& Done, std::chrono::milliseconds Timeout) {
    QElapsedTimer clock;
    clock.start();
    // Done is asked before the clock, so a condition that already holds succeeds even with a zero
    // timeout.
    while (!Done()) {
        if (clock.elapsed() > Timeout.count()) return false;
        QApplication::processEvents(QEventLoop::AllEvents, 10);
    }
    return true;
}

void WriteSong(const std::filesystem::path& path, const std::string& title, const std::string& artist,
               const std::string& album, const std::string& genre, const std::string& track) {
    Mp3Recipe recipe;
    recipe.Frames = 26;
    recipe.Before = Id3v2Tag(3, {TextFrame(3, "TIT2", title), TextFrame(3, "TPE1", artist), TextFrame(3, "TALB", album),
                                 TextFrame(3, "TCON", genre), TextFrame(3, "TRCK", track)});
    WriteMp3(path, recipe);
}

}  // namespace orvanta
