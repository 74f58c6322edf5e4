#pragma once
// A name list of the main window (genres, artists, albums): one column that
// spans the list's width, and a selection event per entry whose selected
// state changes, the loss reported before the gain.

#include <functional>
#include <string>

#include "ui/ReportListView.h"

class TNameListView;

using TLVSelectItemEvent = std::function<void(TNameListView* Sender, const std::string& Item, bool Selected)>;

class TNameListView : public TReportListView {
    Q_OBJECT

public:
    TNameListView(const QString& Caption, QWidget* Owner = nullptr);

    TLVSelectItemEvent OnSelectItem;

    // The caption of each entry, in list order.
    std::vector<std::string> Captions() const;

private:
    void ReportSelectionChange(const QItemSelection& selected, const QItemSelection& deselected);
};
