#pragma once
// Places controls at their design positions and keeps chosen edges at a
// fixed distance from the matching edges of the window when it is resized:
// a control anchored left and right grows with the width, one anchored only
// right moves with the right edge, and the same for top and bottom.

#include <QLayout>
#include <QRect>

#include <memory>
#include <vector>

enum TAnchor { akLeft = 1, akTop = 2, akRight = 4, akBottom = 8 };

class TAnchorLayout : public QLayout {
public:
    // DesignSize is the client size for which the design positions are given.
    TAnchorLayout(QWidget* Parent, QSize DesignSize);
    ~TAnchorLayout() override;

    void AddControl(QWidget* Control, QRect DesignRect, int Anchors);

    void addItem(QLayoutItem* item) override;
    QSize sizeHint() const override;
    QSize minimumSize() const override;
    void setGeometry(const QRect& rect) override;
    QLayoutItem* itemAt(int index) const override;
    QLayoutItem* takeAt(int index) override;
    int count() const override;

    void SetMinimumClientSize(QSize Size) { FMinimum = Size; }

private:
    struct Placed {
        std::unique_ptr<QLayoutItem> item;
        QRect design;
        int anchors;
    };

    QSize FDesignSize;
    QSize FMinimum;
    std::vector<Placed> FItems;
};
