/*
 * Places each control from its design rectangle and the difference between the present client size
 * and the design size. AddControl and addItem store the items in FItems, and Qt calls setGeometry
 * whenever the space changes. Each pass starts again from the design rectangles, so rounding does
 * not build up over many resizes.
 */
#include "ui/AnchorLayout.h"

#include <QWidget>

// Until SetMinimumClientSize is called, the minimum is the design size itself.
TAnchorLayout::TAnchorLayout(QWidget* Parent, QSize DesignSize)
    : QLayout(Parent), FDesignSize(DesignSize), FMinimum(DesignSize) {
    setContentsMargins(0, 0, 0, 0);
}

// Destroying FItems deletes the layout items, but not the widgets, which belong to their parent.
TAnchorLayout::~TAnchorLayout() = default;

void TAnchorLayout::AddControl(QWidget* Control, QRect DesignRect, int Anchors) {
    addChildWidget(Control);
    FItems.push_back({std::make_unique<QWidgetItem>(Control), DesignRect, Anchors});
    Control->setGeometry(DesignRect);
    invalidate();
}

void TAnchorLayout::addItem(QLayoutItem* item) {
    // Items without a design place sit at the top left, at their size hint.
    FItems.push_back({std::unique_ptr<QLayoutItem>(item), QRect(QPoint(0, 0), item->sizeHint()), akLeft | akTop});
}

QSize TAnchorLayout::sizeHint() const { return FDesignSize; }

QSize TAnchorLayout::minimumSize() const { return FMinimum; }

namespace {

// One axis: the start and length of a control whose design place is
// start..start+length, when the client grows by delta.
void Stretch(int& start, int& length, int delta, bool near_edge, bool far_edge) {
    // With delta 40, both edges give 40 more length, the far edge alone moves the start by 40, and
    // neither edge moves it by 20. A negative delta works the same way.
    if (near_edge && far_edge)
        length += delta;
    else if (far_edge)
        start += delta;
    else if (!near_edge)
        start += delta / 2;  // anchored to neither edge: keeps its relative place
}

}  // namespace

void TAnchorLayout::setGeometry(const QRect& rect) {
    QLayout::setGeometry(rect);
    const int dw = rect.width() - FDesignSize.width();
    const int dh = rect.height() - FDesignSize.height();
    for (const Placed& placed : FItems) {
        int x = placed.design.x();
        int y = placed.design.y();
        int w = placed.design.width();
        int h = placed.design.height();
        Stretch(x, w, dw, placed.anchors & akLeft, placed.anchors & akRight);
        Stretch(y, h, dh, placed.anchors & akTop, placed.anchors & akBottom);
        // A control 50 wide with both edges anchored would get -30 when the client is 80 narrower,
        // so sizes stop at 0.
        placed.item->setGeometry(QRect(rect.x() + x, rect.y() + y, std::max(w, 0), std::max(h, 0)));
    }
}

QLayoutItem* TAnchorLayout::itemAt(int index) const {
    // Qt walks a layout by rising index until it gets null, so an index past the end is a normal
    // call.
    if (index < 0 || index >= count()) return nullptr;
    return FItems[static_cast<std::size_t>(index)].item.get();
}

QLayoutItem* TAnchorLayout::takeAt(int index) {
    if (index < 0 || index >= count()) return nullptr;
    // The caller now owns the item, and the items after it move down by one index.
    QLayoutItem* item = FItems[static_cast<std::size_t>(index)].item.release();
    FItems.erase(FItems.begin() + index);
    return item;
}

int TAnchorLayout::count() const { return static_cast<int>(FItems.size()); }
