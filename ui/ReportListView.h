#pragma once
// A list view in report style: one line per row under a header of column
// captions, over a model that it owns: plain rows (TListRowsModel) unless it
// is given another. A table view without a row header: unlike a tree view it
// keeps nothing per row, so a list of a million songs costs its model alone.

#include <QTableView>

#include <vector>

#include "ui/ListRowsModel.h"

namespace orvanta {

class TReportListView : public QTableView {
    Q_OBJECT

public:
    // Over Model when one is given (the view takes it), else over plain rows.
    explicit TReportListView(QWidget* Owner = nullptr, TReportModel* Model = nullptr);

    // A column with its caption, its width and, when MaxWidth is above 0, a
    // width that the user cannot drag it beyond.
    void AddColumn(const QString& Caption, int Width, int MaxWidth = 0);
    int ColumnCount() const { return FColumns->columnCount(); }
    QString ColumnCaption(int Column) const;

    // The column header.
    QHeaderView* header() const { return horizontalHeader(); }

    // Thin lines between rows and between columns.
    void SetGridLines(bool GridLines);

    // Column takes the width that the others leave in the list, never less
    // than MinWidth (then the list scrolls sideways), whenever the list or
    // another column changes its width.
    void SetFillColumn(int Column, int MinWidth);
    bool IsFillColumn(int Column) const { return Column >= 0 && Column == FFillColumn; }

    TReportModel& Columns() { return *FColumns; }
    const TReportModel& Columns() const { return *FColumns; }
    // The plain rows; only of a view made without a model of its own.
    TListRowsModel& Rows();
    const TListRowsModel& Rows() const;

protected:
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void KeepWithinMaxWidth(int Column, int OldWidth, int NewWidth);
    void FitFillColumn();

    TReportModel* FColumns;  // owned through Qt's parent
    TListRowsModel* FRows;   // FColumns as plain rows, or none
    std::vector<int> FMaxWidths;
    int FFillColumn = -1;
    int FFillMinWidth = 0;
};

}  // namespace orvanta
