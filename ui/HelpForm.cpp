/*
 * Supplies the version and About texts and builds the manual window, which reads its Markdown from
 * the resources compiled into the program and falls back to a short notice when that cannot be
 * opened.
 */
#include "ui/HelpForm.h"

#include <QBoxLayout>
#include <QDialogButtonBox>
#include <QFile>
#include <QGuiApplication>
#include <QPushButton>
#include <QScreen>
#include <QTextBrowser>

#include <algorithm>

#include "ui/Application.h"
#include "ui/QtText.h"

#ifndef ORVANTA_VERSION
// A build that defines this itself must give a string literal, as QStringLiteral needs one.
#define ORVANTA_VERSION "unknown"
#endif

namespace orvanta {

namespace {

// The manual's size at design, in logical pixels; a smaller screen makes it smaller.
constexpr QSize ManualSize(760, 600);

}  // namespace

QString ProgramVersion() { return QStringLiteral(ORVANTA_VERSION); }

// Both values go into one arg() call, which replaces them in a single pass, so a "%1" within the
// library's path stays as it is.
QString AboutText(const std::string& LibraryPath) {
    return QStringLiteral(
               "Orvanta Database Manager %1\n\n"
               "Keeps a library of songs and exports it to a portable music player.\n\n"
               "Free software under the GNU General Public License, version 3 or any later version "
               "(GPL-3.0-or-later); it comes with no warranty.\n\n"
               "The library: %2")
        .arg(ProgramVersion(), FileNameText(LibraryPath));
}

// Qt::Window gives it a frame of its own although it has a parent.
THelpForm::THelpForm(QWidget* Owner) : QDialog(Owner, Qt::Window) {
    setWindowTitle(ApplicationTitle() + QStringLiteral(" \u2014 Manual"));
    setModal(false);
    ManualText = new QTextBrowser(this);
    ManualText->setOpenExternalLinks(true);
    QFile manual(QStringLiteral(":/manual/README.md"));
    if (manual.open(QIODevice::ReadOnly))
        ManualText->setMarkdown(QString::fromUtf8(manual.readAll()));
    else
        ManualText->setPlainText(QStringLiteral("The manual is missing from this build."));
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Close, this);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::hide);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(ManualText, 1);
    layout->addWidget(buttons);
    const QScreen* screen = Owner != nullptr ? Owner->screen() : QGuiApplication::primaryScreen();
    const QRect area = screen != nullptr ? screen->availableGeometry() : QRect(0, 0, 1024, 768);
    // At most nine tenths of the free screen area: 800 by 600 gives 720 by 540, while 1024 by 768
    // leaves the full 760 by 600.
    resize(ManualSize.boundedTo(area.size() * 9 / 10));
}

}  // namespace orvanta
