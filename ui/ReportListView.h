#pragma once
// A list view in report style: one line per row under a header of column
// captions, over a TListRowsModel that it owns.

#include <QTreeView>

#include <vector>

#include "ui/ListRowsModel.h"

namespace orvanta {

class TReportListView : public QTreeView {
    Q_OBJECT

public:
    explicit TReportListView(QWidget* Owner = nullptr);

    // A column with its caption, its width and, when MaxWidth is above 0, a
    // width that the user cannot drag it beyond.
    void AddColumn(const QString& Caption, int Width, int MaxWidth = 0);
    int ColumnCount() const { return FRows->columnCount(); }
    QString ColumnCaption(int Column) const;

    // Thin lines between rows and between columns.
    void SetGridLines(bool GridLines);

    // Column takes the width that the others leave in the list, never less
    // than MinWidth (then the list scrolls sideways), whenever the list or
    // another column changes its width.
    void SetFillColumn(int Column, int MinWidth);
    bool IsFillColumn(int Column) const { return Column >= 0 && Column == FFillColumn; }

    TListRowsModel& Rows() { return *FRows; }
    const TListRowsModel& Rows() const { return *FRows; }

protected:
    void drawRow(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void KeepWithinMaxWidth(int Column, int OldWidth, int NewWidth);
    void FitFillColumn();

    TListRowsModel* FRows;  // owned through Qt's parent
    std::vector<int> FMaxWidths;
    bool FGridLines = false;
    int FFillColumn = -1;
    int FFillMinWidth = 0;
};

}  // namespace orvanta
