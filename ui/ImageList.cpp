/*
 * Keeps pixmaps in the order they were added and returns them by index, with a null pixmap or icon
 * for an index out of range.
 */
#include "ui/ImageList.h"

#include <QBitmap>

namespace orvanta {

TImageList::TImageList(int Width, int Height) : FWidth(Width), FHeight(Height) {}

int TImageList::AddMasked(const QPixmap& Bitmap, const QColor& MaskColor) {
    QPixmap image = Bitmap;
    // The mask goes on the copy, leaving the caller's pixmap unchanged.
    image.setMask(image.createMaskFromColor(MaskColor, Qt::MaskInColor));
    FImages.push_back(image);
    return Count() - 1;
}

QPixmap TImageList::Image(int Index) const {
    if (Index < 0 || Index >= Count()) return QPixmap();
    return FImages[static_cast<std::size_t>(Index)];
}

QIcon TImageList::Icon(int Index) const {
    const QPixmap image = Image(Index);
    return image.isNull() ? QIcon() : QIcon(image);
}

}  // namespace orvanta
