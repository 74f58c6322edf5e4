#include "ui/ReportBox.h"

#include <QApplication>
#include <QBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QStyle>
#include <QTextDocument>

#include <algorithm>

#include "ui/Application.h"
#include "ui/QtText.h"

namespace orvanta {

namespace {

// The box's width at design, in logical pixels; a smaller screen makes it
// narrower.
constexpr int kDesignWidth = 560;
// Lines of details shown at once, at most; more scroll.
constexpr int kDetailLines = 12;

QIcon StandardIcon(QMessageBox::Icon icon, const QStyle& style) {
    switch (icon) {
        case QMessageBox::Information: return style.standardIcon(QStyle::SP_MessageBoxInformation);
        case QMessageBox::Warning: return style.standardIcon(QStyle::SP_MessageBoxWarning);
        case QMessageBox::Critical: return style.standardIcon(QStyle::SP_MessageBoxCritical);
        case QMessageBox::Question: return style.standardIcon(QStyle::SP_MessageBoxQuestion);
        case QMessageBox::NoIcon: break;
    }
    return QIcon();
}

}  // namespace

TReportBox::TReportBox(QMessageBox::Icon Icon, const QString& Summary, const QStringList& Details, QWidget* Parent,
                       const QStringList& FullReasons)
    : QDialog(Parent), FIcon(Icon) {
    setWindowTitle(ApplicationTitle());
    setModal(true);

    IconLabel = new QLabel(this);
    const int icon_size = style()->pixelMetric(QStyle::PM_MessageBoxIconSize, nullptr, this);
    IconLabel->setPixmap(StandardIcon(Icon, *style()).pixmap(icon_size, icon_size));
    IconLabel->setAlignment(Qt::AlignTop | Qt::AlignHCenter);
    // File names and tag texts are shown as they are, never as markup.
    SummaryLabel = new QLabel(Summary, this);
    SummaryLabel->setTextFormat(Qt::PlainText);
    SummaryLabel->setWordWrap(true);
    SummaryLabel->setTextInteractionFlags(Qt::TextSelectableByMouse);
    DetailsText = new QPlainTextEdit(this);
    DetailsText->setReadOnly(true);
    DetailsText->setPlainText(Details.join(QLatin1Char('\n')));
    // A line a file, its name first: the names read down the list, and a long
    // reason scrolls sideways.
    DetailsText->setLineWrapMode(QPlainTextEdit::NoWrap);
    DetailsText->setVisible(!Details.isEmpty());
    FullReasonsText = new QPlainTextEdit(this);
    FullReasonsText->setReadOnly(true);
    FullReasonsText->setPlainText(FullReasons.join(QLatin1Char('\n')));
    FullReasonsText->setLineWrapMode(QPlainTextEdit::NoWrap);
    FullReasonsText->hide();
    ShowDetailsBtn = new QPushButton(QStringLiteral("Show &Details\u2026"), this);
    ShowDetailsBtn->setAutoDefault(false);
    ShowDetailsBtn->setVisible(!FullReasons.isEmpty());
    connect(ShowDetailsBtn, &QPushButton::clicked, this, [this] {
        const bool show = !FullReasonsText->isVisible();
        FullReasonsText->setVisible(show);
        ShowDetailsBtn->setText(show ? QStringLiteral("Hide &Details") : QStringLiteral("Show &Details\u2026"));
    });
    OKBtn = new QPushButton(QStringLiteral("OK"), this);
    OKBtn->setDefault(true);
    connect(OKBtn, &QPushButton::clicked, this, &QDialog::accept);

    auto* layout = new QVBoxLayout(this);
    auto* top = new QHBoxLayout;
    top->setSpacing(12);
    top->addWidget(IconLabel, 0, Qt::AlignTop);
    top->addWidget(SummaryLabel, 1);
    layout->addLayout(top);
    layout->addWidget(DetailsText, 1);
    layout->addWidget(FullReasonsText, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(ShowDetailsBtn);
    buttons->addStretch(1);
    OKBtn->setMinimumWidth(75);
    buttons->addWidget(OKBtn);
    layout->addLayout(buttons);

    // As wide as the design or the screen allows; the details area as high as
    // its lines, up to kDetailLines, and never more than half the screen. The
    // box opens at that size and can be made larger.
    const QScreen* screen = Parent != nullptr ? Parent->screen() : QGuiApplication::primaryScreen();
    const QRect area = screen != nullptr ? screen->availableGeometry() : QRect(0, 0, 1024, 768);
    const int line = DetailsText->fontMetrics().lineSpacing();
    const int lines = std::clamp(static_cast<int>(Details.size()), 2, kDetailLines);
    const int frame = 2 * DetailsText->frameWidth() + static_cast<int>(DetailsText->document()->documentMargin() * 2);
    const int scroll_bar = style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, DetailsText);
    DetailsText->setMinimumHeight(std::min(line * lines + frame + scroll_bar, area.height() / 2));
    FullReasonsText->setMinimumHeight(std::min(line * 4 + frame + scroll_bar, area.height() / 4));
    setMaximumHeight(area.height() * 9 / 10);
    resize(std::min(kDesignWidth, area.width() * 9 / 10), minimumSizeHint().height());
}

void ShowReport(QMessageBox::Icon Icon, const std::string& Summary, const std::vector<std::string>& Details,
                const std::vector<std::string>& FullReasons) {
    const auto texts = [](const std::vector<std::string>& lines) {
        QStringList shown;
        for (const std::string& line : lines) shown << MessageText(line);
        return shown;
    };
    ShowReport(Icon, MessageText(Summary), texts(Details), texts(FullReasons));
}

void ShowReport(QMessageBox::Icon Icon, const QString& Summary, const QStringList& Details,
                const QStringList& FullReasons) {
    TReportBox box(Icon, Summary, Details, QApplication::activeWindow(), FullReasons);
    box.exec();
}

}  // namespace orvanta
