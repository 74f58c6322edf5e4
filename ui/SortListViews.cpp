/*
 * Turns header clicks into a sort of the rows and shows its direction as an arrow in the header.
 * HeaderClick records column and direction, swaps the header images and calls SortAgain, which
 * hands the work to OnSortRows when it is set and otherwise sorts the rows with OnCustomSort or
 * the default comparison. The arrows come from one image list, assigned or the control's own,
 * which AfterDesignLoaded prepares; until arrows are added their indexes are -1.
 */
#include "ui/SortListViews.h"

#include <QBitmap>
#include <QHeaderView>
#include <QPainter>

#include "browser/SongOrder.h"
#include "common/Exception.h"
#include "ui/Application.h"

// The bitmaps are compiled into a static library; nothing else would pull
// their registration into the program. Qt's macro declares the registration
// function where it stands, so it stands outside the program's namespace.
static void InitSortImageResources() { Q_INIT_RESOURCE(orvanta); }

namespace orvanta {

namespace {

const QColor kTransparent(255, 0, 255);  // fuchsia: the mask colour of every image

QPixmap LoadBitmapResource(const QString& name) {
    InitSortImageResources();
    QPixmap picture(QStringLiteral(":/%1.bmp").arg(name));
    if (picture.isNull()) throw Exception("Bitmap resource " + name.toStdString() + " not found");
    return picture;
}

}  // namespace

TSortListView::TSortListView(QWidget* Owner, TReportModel* Model) : TReportListView(Owner, Model) {
    header()->setSectionsClickable(true);
    header()->setSortIndicatorShown(false);
    connect(header(), &QHeaderView::sectionClicked, this,
            [this](int Column) { RunHandler([&] { HeaderClick(Column); }); });
}

TSortListView::~TSortListView() { FImagesBusy = true; }

void TSortListView::AfterDesignLoaded() {
    if (FSmallImages != nullptr)
        UseAssignedImages();
    else
        MakeOwnImages();
}

void TSortListView::SetSmallImages(TImageList* List) {
    FSmallImages = List;
    Columns().SetRowIcon(List != nullptr ? List->Icon(0) : QIcon());
    // The columns keep image indexes, not icons, so each header has to be given its icon again
    // from the new list.
    for (int column = 0; column < static_cast<int>(FColumnImages.size()); ++column)
        SetColumnImage(column, FColumnImages[static_cast<std::size_t>(column)]);
}

void TSortListView::AddSortImages(TImageList* List) {
    if (List == nullptr) return;
    QPixmap cell(List->Width(), List->Height());
    cell.fill(kTransparent);
    List->AddMasked(cell, kTransparent);  // the blank image; its index is not kept

    const auto add_arrow = [&](const QString& name) {
        QPixmap picture = LoadBitmapResource(name);
        picture.setMask(picture.createMaskFromColor(kTransparent, Qt::MaskInColor));
        // One cell serves both arrows; without the refill the down arrow would be painted over the
        // up arrow.
        cell.fill(kTransparent);
        {
            // The block ends the painter before AddMasked reads the cell.
            QPainter painter(&cell);
            painter.drawPixmap((cell.width() - picture.width()) / 2, (cell.height() - picture.height()) / 2, picture);
        }
        return List->AddMasked(cell, kTransparent);
    };
    FUpImageIndex = add_arrow(QStringLiteral("SORT_UP"));
    FDownImageIndex = add_arrow(QStringLiteral("SORT_DOWN"));
}

void TSortListView::UseAssignedImages() {
    // Also returns when no list is assigned and none is owned, since both pointers are then null.
    if (FImagesBusy || FSmallImages == FOwnImages.get()) return;
    FOwnImages.reset();
    AddSortImages(FSmallImages);
    SetSmallImages(FSmallImages);
}

void TSortListView::MakeOwnImages() {
    FImagesBusy = true;
    // Built aside and stored only when complete: if a bitmap is missing, the former list stays in
    // use and the flag is cleared before the error goes on.
    auto images = std::make_unique<TImageList>(16, 16);
    try {
        AddSortImages(images.get());
    } catch (...) {
        FImagesBusy = false;
        throw;
    }
    FOwnImages = std::move(images);
    SetSmallImages(FOwnImages.get());
    FImagesBusy = false;
}

int TSortListView::ColumnImageIndex(int Column) const {
    if (Column < 0 || static_cast<std::size_t>(Column) >= FColumnImages.size()) return -1;
    return FColumnImages[static_cast<std::size_t>(Column)];
}

void TSortListView::SetColumnImage(int Column, int ImageIndex) {
    if (Column < 0) return;
    // Grows on demand: column 5 on an empty vector makes six entries, with 0 to 4 at -1 for no
    // image.
    if (FColumnImages.size() <= static_cast<std::size_t>(Column))
        FColumnImages.resize(static_cast<std::size_t>(Column) + 1, -1);
    FColumnImages[static_cast<std::size_t>(Column)] = ImageIndex;
    Columns().SetHeaderIcon(Column, FSmallImages != nullptr ? FSmallImages->Icon(ImageIndex) : QIcon());
}

void TSortListView::HeaderClick(int Column) {
    if (FSortColumn != -1 && FSortColumn != Column) SetColumnImage(FSortColumn, -1);
    // Compares with the previous column, so it has to run before FSortColumn changes: clicks on 2,
    // 2 and 4 sort by 2 ascending, 2 descending, then 4 ascending.
    FSortAscending = Column == FSortColumn ? !FSortAscending : true;
    FSortColumn = Column;
    SetColumnImage(Column, FSortAscending ? FUpImageIndex : FDownImageIndex);
    SortAgain();
}

void TSortListView::SortAgain() {
    if (FSortColumn < 0) return;
    const int column = FSortColumn;
    if (OnSortRows) {
        OnSortRows(column, FSortAscending);
        return;
    }
    if (OnCustomSort)
        Rows().SortRows(column,
                        [this](const std::string& a, const std::string& b) { return CompareTextsWithHandler(a, b); });
    else
        Rows().SortRows(column,
                        [this](const std::string& a, const std::string& b) { return CompareDefaultTexts(a, b); });
}

int TSortListView::CompareDefault(const TListRow& Row1, const TListRow& Row2) const {
    return CompareDefaultTexts(Row1.Cell(FSortColumn), Row2.Cell(FSortColumn));
}

int TSortListView::CompareWithHandler(const TListRow& Row1, const TListRow& Row2) {
    return CompareTextsWithHandler(Row1.Cell(FSortColumn), Row2.Cell(FSortColumn));
}

int TSortListView::CompareDefaultTexts(const std::string& Str1, const std::string& Str2) const {
    const int r = CompareSortTexts(Str1, Str2);
    return FSortAscending ? r : -r;
}

int TSortListView::CompareTextsWithHandler(const std::string& Str1, const std::string& Str2) {
    int res = 0;
    bool handled = false;
    // The handler answers for ascending order and the direction is applied below: if it compares
    // "9" and "10" as numbers and sets res to -1, a descending sort returns 1. A res set without
    // handled is replaced by the default comparison. OnCustomSort must be set, which SortAgain
    // checks beforehand.
    OnCustomSort(this, FSortColumn, Str1, Str2, res, handled);
    if (!handled) res = CompareSortTexts(Str1, Str2);
    return FSortAscending ? res : -res;
}

}  // namespace orvanta
