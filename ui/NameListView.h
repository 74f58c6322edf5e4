#pragma once
// A name list of the main window (genres, artists, albums): one column that
// spans the list's width, and a selection event per entry whose selected
// state changes, the loss reported before the gain. An entry whose name is
// empty shows as "(none)" in grey; its caption stays empty.

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "ui/NameListModel.h"
#include "ui/ReportListView.h"

namespace orvanta {

class TNameListView;

using TLVSelectItemEvent = std::function<void(TNameListView* Sender, const std::string& Item, bool Selected)>;

class TNameListView : public TReportListView {
    Q_OBJECT

public:
    TNameListView(const QString& Caption, QWidget* Owner = nullptr);

    // How an entry with an empty name is shown.
    static const QString kNoName;

    TLVSelectItemEvent OnSelectItem;

    TNameListModel& Names() { return *FNames; }
    const TNameListModel& Names() const { return *FNames; }
    // Replaces the entries (and the texts shown of those spelled otherwise),
    // raising no selection event.
    void SetEntries(std::vector<TNameEntry> Entries, TShownNames Shown = {});

    // The caption of each entry, in list order.
    std::vector<std::string> Captions() const;

    // Takes the selection away without a selection event: when a name is
    // chosen in another list, this one's choice no longer shows.
    void ClearChoice();

    // The caption of the entry chosen, if any.
    std::optional<std::string> ChosenCaption() const;
    // Chooses the first entry of that caption without a selection event, as
    // a refresh puts back the choice it found; false when there is none.
    bool ChooseQuietly(const std::string& Caption);

private:
    void ReportSelectionChange(const QItemSelection& selected, const QItemSelection& deselected);

    TNameListModel* FNames;  // owned through Qt's parent
    bool FQuiet = false;
};

}  // namespace orvanta
