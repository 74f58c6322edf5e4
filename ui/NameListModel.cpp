/*
 * Answers a list view's reads from two stores, the entries and the texts shown in place of their
 * names; both are looked up by the same row number, so they are replaced together.
 */
#include "ui/NameListModel.h"

#include <QByteArray>
#include <QLocale>

#include "ui/QtText.h"

namespace orvanta {

TNameListModel::TNameListModel(QObject* parent) : TReportModel(parent) {}

void TNameListModel::SetEntries(std::vector<TNameEntry> Entries, TShownNames Shown) {
    // Both stores change inside one reset, so a view never pairs new entries with old texts.
    beginResetModel();
    FEntries = std::move(Entries);
    FShown = std::move(Shown);
    endResetModel();
}

std::string_view TNameListModel::ShownText(int Row) const { return FShown.Of(Row); }

int TNameListModel::rowCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : Count(); }

QVariant TNameListModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() >= Count() || index.column() != 0) return QVariant();
    const TNameEntry& entry = Entry(index.row());
    // A name that its songs spell in another script shows that spelling; the
    // player's is one step away, in the tool tip.
    const std::string_view own = ShownText(index.row());
    const QString shown = own.empty() ? TagText(entry.Name) : UnicodeTagText(own);
    switch (role) {
        case Qt::DisplayRole:
            // A negative count leaves the name bare, while 0 still shows, as in "Jazz (0)".
            if (entry.Songs < 0) return shown;
            return QStringLiteral("%1 (%2)").arg(shown, QLocale().toString(static_cast<qlonglong>(entry.Songs)));
        case Qt::ToolTipRole:
            if (own.empty()) return shown;
            return PlayerTextTip(entry.Name);
        // The name's own bytes, not the text shown: TNoNameDelegate puts "(none)" before the count
        // when these are empty.
        case kTextBytesRole: return QByteArray(entry.Name.data(), static_cast<qsizetype>(entry.Name.size()));
        case Qt::CheckStateRole: return CheckData(index);
        default: return QVariant();
    }
}

}  // namespace orvanta
