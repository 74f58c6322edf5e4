#include "WindowTesting.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QImage>
#include <QLabel>
#include <QMessageBox>

#include <gtest/gtest.h>

#include "ui/ReportListView.h"

TErrorBoxWatcher::TErrorBoxWatcher() {
    FTimer.setInterval(5);
    QObject::connect(&FTimer, &QTimer::timeout, [this] { CloseOpenBoxes(); });
    FTimer.start();
}

void TErrorBoxWatcher::CloseOpenBoxes() {
    for (QWidget* window : QApplication::topLevelWidgets()) {
        auto* box = qobject_cast<QMessageBox*>(window);
        if (box == nullptr || !box->isVisible()) continue;
        FBoxes.push_back({box->windowTitle(), box->text()});
        box->done(QMessageBox::Ok);
    }
}

bool ShowsItsTextPlainly(QLabel& Label) {
    QLabel plain;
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
    const auto pixels = [](QWidget& widget) { return widget.grab().toImage().convertToFormat(QImage::Format_RGB32); };
    return pixels(Label) == pixels(plain);
}

std::vector<std::string> ColumnTexts(const TReportListView& List, int Column) {
    std::vector<std::string> texts;
    for (int row = 0; row < List.Rows().Count(); ++row) texts.push_back(List.Rows().Row(row).Cell(Column));
    return texts;
}

bool WaitUntil(const std::function<bool()>& Done, std::chrono::milliseconds Timeout) {
    QElapsedTimer clock;
    clock.start();
    while (!Done()) {
        if (clock.elapsed() > Timeout.count()) return false;
        QApplication::processEvents(QEventLoop::AllEvents, 10);
    }
    return true;
}
