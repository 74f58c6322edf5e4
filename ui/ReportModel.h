#pragma once
// The columns of a report-style list: captions and header images, and the
// image in front of each row's caption. The rows are the derived model's:
// plain rows of texts (TListRowsModel) or the library's songs
// (TSongListModel).

#include <QAbstractTableModel>
#include <QIcon>
#include <QString>

#include <functional>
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

    // A check box at the start of each row: State gives it for a row shown,
    // a click or the space bar on it hands the new state to Toggle, which
    // changes what the box stands for and then calls ChecksChanged. The
    // derived model's data() answers Qt::CheckStateRole with CheckData.
    using TCheckState = std::function<Qt::CheckState(int Row)>;
    using TCheckToggle = std::function<void(int Row, bool Checked)>;
    void SetChecks(TCheckState State, TCheckToggle Toggle);
    // Every row's check box read again.
    void ChecksChanged();

    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role) override;

protected:
    // The check box of index's row, where there is one.
    QVariant CheckData(const QModelIndex& index) const;

private:
    struct TColumn {
        QString caption;
        QIcon icon;
    };
    std::vector<TColumn> columns_;
    QIcon row_icon_;
    TCheckState check_state_;
    TCheckToggle check_toggle_;
};

}  // namespace orvanta
