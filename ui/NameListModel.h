#pragma once
// The entries of a name list of the main window: each name as its songs'
// tags spell it (the library's name, or the tag's own text where the library
// keeps one), shown with the count of its songs after it ("Jazz Trio (16)",
// thousands grouped as the locale groups them); the library's name alone is
// the entry's caption, and the tool tip of a name shown otherwise ("On the
// player: Wang Fei").

#include <string>
#include <string_view>
#include <vector>

#include "browser/NameListEntries.h"
#include "ui/ReportModel.h"

namespace orvanta {

class TNameListModel : public TReportModel {
    Q_OBJECT

public:
    explicit TNameListModel(QObject* parent = nullptr);

    // Replaces every entry, and the texts shown of those whose songs spell
    // them otherwise; the views' choice goes, without a selection event.
    void SetEntries(std::vector<TNameEntry> Entries, TShownNames Shown = {});
    // The text shown of an entry in UTF-8 where it is not its name; empty otherwise.
    std::string_view ShownText(int Row) const;
    int Count() const { return static_cast<int>(FEntries.size()); }
    const TNameEntry& Entry(int Row) const { return FEntries[static_cast<std::size_t>(Row)]; }
    const std::vector<TNameEntry>& Entries() const { return FEntries; }

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role) const override;

private:
    std::vector<TNameEntry> FEntries;
    TShownNames FShown;
};

}  // namespace orvanta
