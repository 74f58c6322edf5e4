#include "ui/OpenDialog.h"

#include <QFileSystemModel>
#include <QHideEvent>

#include <array>
#include <utility>

#include "tags/OtherFormats.h"
#include "ui/Application.h"

namespace orvanta {

namespace {

// The caption of each format's filter, in the order of TOtherFormat; the
// patterns come from the formats' own table of endings.
constexpr std::array<std::pair<TOtherFormat, const char*>, 9> FormatCaptions = {{
    {TOtherFormat::Flac, "FLAC Files"},
    {TOtherFormat::Ogg, "Ogg Vorbis Files"},
    {TOtherFormat::Opus, "Opus Files"},
    {TOtherFormat::Mp4, "MP4 Audio Files"},
    {TOtherFormat::Wav, "WAV Files"},
    {TOtherFormat::Aiff, "AIFF Files"},
    {TOtherFormat::Wma, "WMA Files"},
    {TOtherFormat::Monkeys, "Monkey's Audio Files"},
    {TOtherFormat::WavPack, "WavPack Files"},
}};

QString Filter(const char* Caption, const QStringList& Patterns) {
    return QStringLiteral("%1 (%2)").arg(QLatin1String(Caption), Patterns.join(QLatin1Char(' ')));
}

}  // namespace

QStringList AddFileFilters() {
    const QString mp3 = QStringLiteral("*.mp3");
    QStringList every{mp3};
    QStringList formats{Filter("MPEG3 Files", {mp3})};
    for (const auto& [format, caption] : FormatCaptions) {
        QStringList patterns;
        for (const TOtherFormatExtension& extension : OtherFormatExtensions())
            if (extension.Format == format)
                patterns << QLatin1Char('*') + QString::fromLatin1(extension.Ending.data(),
                                                                   static_cast<qsizetype>(extension.Ending.size()));
        every << patterns;
        formats << Filter(caption, patterns);
    }
    return QStringList{Filter("Audio Files", every)} + formats + QStringList{QStringLiteral("All Files (*)")};
}

TOpenDialog::TOpenDialog(QWidget* Owner) : QFileDialog(Owner) {
    // Qt's own dialog, not the desktop's: only this one lets the import run
    // while the dialog is still open.
    setOption(QFileDialog::DontUseNativeDialog, true);
    setOption(QFileDialog::ReadOnly, false);
    setFileMode(QFileDialog::ExistingFiles);
    setAcceptMode(QFileDialog::AcceptOpen);
    const QStringList filters = AddFileFilters();
    setNameFilters(filters);
    selectNameFilter(filters.front());
    setSizeGripEnabled(true);
}

void TOpenDialog::done(int result) {
    if (result == QDialog::Accepted && OnCanClose) {
        bool can_close = true;
        RunHandler([&] { OnCanClose(can_close); });
        if (!can_close) return;
    }
    QFileDialog::done(result);
}

void TOpenDialog::hideEvent(QHideEvent* event) {
    QFileDialog::hideEvent(event);
    if (event->spontaneous()) return;
    // The dialog's own model watches every folder it listed; once it is
    // closed, a change on the disk must cost nothing.
    for (QFileSystemModel* model : findChildren<QFileSystemModel*>())
        model->setOption(QFileSystemModel::DontWatchForChanges, true);
}

}  // namespace orvanta
