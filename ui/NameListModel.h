#pragma once
// The entries of a name list of the main window: each name as the library
// holds it, shown with the count of its songs after it ("Jazz Trio (16)",
// thousands grouped as the locale groups them); the name alone is the entry's
// caption.

#include <string>
#include <vector>

#include "browser/NameListEntries.h"
#include "ui/ReportModel.h"

namespace orvanta {

class TNameListModel : public TReportModel {
    Q_OBJECT

public:
    explicit TNameListModel(QObject* parent = nullptr);

    // Replaces every entry; the views' choice goes, without a selection event.
    void SetEntries(std::vector<TNameEntry> Entries);
    int Count() const { return static_cast<int>(FEntries.size()); }
    const TNameEntry& Entry(int Row) const { return FEntries[static_cast<std::size_t>(Row)]; }
    const std::vector<TNameEntry>& Entries() const { return FEntries; }

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role) const override;

private:
    std::vector<TNameEntry> FEntries;
};

}  // namespace orvanta
