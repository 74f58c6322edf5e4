#pragma once
// A list of images of one size, as list views use them for their rows and
// column headers.

#include <QColor>
#include <QIcon>
#include <QPixmap>

#include <vector>

namespace orvanta {

class TImageList {
public:
    TImageList(int Width, int Height);

    int Width() const { return FWidth; }
    int Height() const { return FHeight; }
    int Count() const { return static_cast<int>(FImages.size()); }

    // Adds Bitmap with every pixel of MaskColor transparent; returns its index.
    int AddMasked(const QPixmap& Bitmap, const QColor& MaskColor);
    // The image at Index; an empty pixmap for an index outside the list.
    QPixmap Image(int Index) const;
    QIcon Icon(int Index) const;

private:
    int FWidth;
    int FHeight;
    std::vector<QPixmap> FImages;
};

}  // namespace orvanta
