#pragma once
// The columns of a report-style list: captions and header images, and the
// image in front of each row's caption. The rows are the derived model's:
// plain rows of texts (TListRowsModel) or the library's songs
// (TSongListModel).

#include <QAbstractTableModel>
#include <QIcon>
#include <QString>

#include <vector>

namespace orvanta {

class TReportModel : public QAbstractTableModel {
    Q_OBJECT

public:
    // A role whose value is a cell's text as the library holds it, its bytes
    // in a QByteArray, for tests and tools that compare texts byte for byte.
    static constexpr int kTextBytesRole = Qt::UserRole + 1;

    explicit TReportModel(QObject* parent = nullptr);

    void AddColumn(const QString& caption);
    void SetHeaderIcon(int column, const QIcon& icon);
    QIcon HeaderIcon(int column) const;
    // The image drawn in front of every caption (none by default).
    void SetRowIcon(const QIcon& icon);
    const QIcon& RowIcon() const { return row_icon_; }

    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

private:
    struct TColumn {
        QString caption;
        QIcon icon;
    };
    std::vector<TColumn> columns_;
    QIcon row_icon_;
};

}  // namespace orvanta
