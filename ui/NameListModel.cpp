#include "ui/NameListModel.h"

#include <QByteArray>
#include <QLocale>

#include "ui/QtText.h"

namespace orvanta {

TNameListModel::TNameListModel(QObject* parent) : TReportModel(parent) {}

void TNameListModel::SetEntries(std::vector<TNameEntry> Entries) {
    beginResetModel();
    FEntries = std::move(Entries);
    endResetModel();
}

int TNameListModel::rowCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : Count(); }

QVariant TNameListModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() >= Count() || index.column() != 0) return QVariant();
    const TNameEntry& entry = Entry(index.row());
    switch (role) {
        case Qt::DisplayRole:
            if (entry.Songs < 0) return TagText(entry.Name);
            return QStringLiteral("%1 (%2)").arg(TagText(entry.Name),
                                                 QLocale().toString(static_cast<qlonglong>(entry.Songs)));
        case Qt::ToolTipRole: return TagText(entry.Name);
        case kTextBytesRole: return QByteArray(entry.Name.data(), static_cast<qsizetype>(entry.Name.size()));
        case Qt::CheckStateRole: return CheckData(index);
        default: return QVariant();
    }
}

}  // namespace orvanta
