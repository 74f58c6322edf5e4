/*
 * A table view set up to look like a plain list, with its columns kept in a model that the view
 * owns. AddColumn grows the model and FMaxWidths together, so that one index serves both. Width
 * changes arrive through the header's sectionResized signal at KeepWithinMaxWidth, which cuts a
 * column back to its maximum or lets FitFillColumn share out the space again. A resize of the view
 * ends in FitFillColumn too.
 */
#include "ui/ReportListView.h"

#include <QEvent>
#include <QHeaderView>

#include <algorithm>

#include "common/Exception.h"

namespace orvanta {

// FRows is cast from FColumns, so FColumns has to be declared first in the class. The cast gives
// null for a model of another kind, and Rows() then throws.
TReportListView::TReportListView(QWidget* Owner, TReportModel* Model)
    : QTableView(Owner),
      FColumns(Model != nullptr ? Model : new TListRowsModel(this)),
      FRows(qobject_cast<TListRowsModel*>(FColumns)) {
    FColumns->setParent(this);
    setModel(FColumns);
    // Rows of one line, as high as a line of text and a little room.
    verticalHeader()->hide();
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    // The style's own minimum could be higher than the row height set next, and would win over it.
    verticalHeader()->setMinimumSectionSize(1);
    verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 4);
    setWordWrap(false);
    setShowGrid(false);
    setCornerButtonEnabled(false);
    setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setSortingEnabled(false);
    header()->setStretchLastSection(false);
    header()->setSectionsMovable(false);
    // The selection stays visible while the list has no focus.
    QPalette colours = palette();
    colours.setColor(QPalette::Inactive, QPalette::Highlight, colours.color(QPalette::Active, QPalette::Highlight));
    colours.setColor(QPalette::Inactive, QPalette::HighlightedText,
                     colours.color(QPalette::Active, QPalette::HighlightedText));
    setPalette(colours);
    connect(header(), &QHeaderView::sectionResized, this, &TReportListView::KeepWithinMaxWidth);
}

void TReportListView::SetFillColumn(int Column, int MinWidth) {
    FFillColumn = Column;
    FFillMinWidth = MinWidth;
    FitFillColumn();
}

void TReportListView::FitFillColumn() {
    if (FFillColumn < 0 || FFillColumn >= header()->count()) return;
    int others = 0;
    for (int column = 0; column < header()->count(); ++column)
        if (column != FFillColumn && !header()->isSectionHidden(column)) others += header()->sectionSize(column);
    // In a viewport of 500 with 320 taken by the others, the column gets 180; with 400 taken and a
    // minimum of 150 it gets 150, and the list scrolls.
    const int width = std::max(FFillMinWidth, viewport()->width() - others);
    // This emits sectionResized again; KeepWithinMaxWidth does not refit for the fill column
    // itself, which ends the round.
    if (header()->sectionSize(FFillColumn) != width) header()->resizeSection(FFillColumn, width);
}

void TReportListView::resizeEvent(QResizeEvent* event) {
    // Also reached when only the viewport changes, as a scroll bar comes or goes.
    QTableView::resizeEvent(event);
    FitFillColumn();
}

void TReportListView::AddColumn(const QString& Caption, int Width, int MaxWidth) {
    FColumns->AddColumn(Caption);
    FMaxWidths.push_back(MaxWidth);
    // Comes after the push_back, so that the resize signal it sets off already finds this column's
    // maximum.
    setColumnWidth(FColumns->columnCount() - 1, Width);
}

QString TReportListView::ColumnCaption(int Column) const {
    return FColumns->headerData(Column, Qt::Horizontal, Qt::DisplayRole).toString();
}

TListRowsModel& TReportListView::Rows() {
    if (FRows == nullptr) throw Exception("The list holds no plain rows.");
    return *FRows;
}

const TListRowsModel& TReportListView::Rows() const { return const_cast<TReportListView*>(this)->Rows(); }

void TReportListView::KeepWithinMaxWidth(int Column, int /*OldWidth*/, int NewWidth) {
    if (Column < 0 || static_cast<std::size_t>(Column) >= FMaxWidths.size()) return;
    const int max = FMaxWidths[static_cast<std::size_t>(Column)];
    if (max > 0 && NewWidth > max) {
        // With a maximum of 200, a drag to 260 is set back to 200. That emits the signal again,
        // and the nested call refits the fill column, so this one just returns.
        header()->resizeSection(Column, max);
        return;
    }
    if (!IsFillColumn(Column)) FitFillColumn();
}

void TReportListView::SetGridLines(bool GridLines) { setShowGrid(GridLines); }

void TReportListView::changeEvent(QEvent* event) {
    QTableView::changeEvent(event);
    if (event->type() == QEvent::FontChange) verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 4);
}

}  // namespace orvanta
