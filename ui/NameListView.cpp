#include "ui/NameListView.h"

#include <QHeaderView>
#include <QItemSelectionModel>
#include <QStyledItemDelegate>

#include "ui/Application.h"

namespace orvanta {

namespace {

// Draws an entry without a name as "(none)" in the grey of a placeholder, so
// that it is no blank line; what the entry holds stays as it is.
class TNoNameDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

protected:
    void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override {
        QStyledItemDelegate::initStyleOption(option, index);
        if (!index.data(TReportModel::kTextBytesRole).toByteArray().isEmpty()) return;
        // The name's place in the shown text (its song count follows it).
        option->text.prepend(TNameListView::kNoName);
        option->font.setItalic(true);
        // A disabled list greys it as it greys every entry.
        for (const QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive})
            option->palette.setColor(group, QPalette::Text, option->palette.color(group, QPalette::PlaceholderText));
    }
};

}  // namespace

const QString TNameListView::kNoName = QStringLiteral("(none)");

TNameListView::TNameListView(const QString& Caption, QWidget* Owner)
    : TReportListView(Owner, new TNameListModel), FNames(static_cast<TNameListModel*>(&Columns())) {
    setItemDelegate(new TNoNameDelegate(this));
    AddColumn(Caption, 0);
    header()->setStretchLastSection(true);
    header()->setSectionsClickable(false);
    connect(selectionModel(), &QItemSelectionModel::selectionChanged, this, &TNameListView::ReportSelectionChange);
}

void TNameListView::SetEntries(std::vector<TNameEntry> Entries, TShownNames Shown) {
    FQuiet = true;
    FNames->SetEntries(std::move(Entries), std::move(Shown));
    FQuiet = false;
}

std::vector<std::string> TNameListView::Captions() const {
    std::vector<std::string> captions;
    captions.reserve(static_cast<std::size_t>(FNames->Count()));
    for (const TNameEntry& entry : FNames->Entries()) captions.push_back(entry.Name);
    return captions;
}

void TNameListView::ClearChoice() {
    FQuiet = true;
    clearSelection();
    FQuiet = false;
}

std::optional<std::string> TNameListView::ChosenCaption() const {
    const QModelIndexList chosen = selectionModel()->selectedRows();
    if (chosen.isEmpty() || chosen.first().row() >= FNames->Count()) return std::nullopt;
    return FNames->Entry(chosen.first().row()).Name;
}

bool TNameListView::ChooseQuietly(const std::string& Caption) {
    for (int row = 0; row < FNames->Count(); ++row) {
        if (FNames->Entry(row).Name != Caption) continue;
        FQuiet = true;
        selectionModel()->setCurrentIndex(FNames->index(row, 0),
                                          QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
        FQuiet = false;
        return true;
    }
    return false;
}

void TNameListView::ReportSelectionChange(const QItemSelection& selected, const QItemSelection& deselected) {
    if (!OnSelectItem || FQuiet) return;
    // Each entry is reported once, from its caption column; every report is an
    // event of its own, so an error in the first does not swallow the second.
    const auto report = [this](const QItemSelection& range, bool now_selected) {
        for (const QModelIndex& index : range.indexes()) {
            if (index.column() != 0 || index.row() >= FNames->Count()) continue;
            const std::string caption = FNames->Entry(index.row()).Name;
            RunHandler([&] { OnSelectItem(this, caption, now_selected); });
        }
    };
    report(deselected, false);
    report(selected, true);
}

}  // namespace orvanta
