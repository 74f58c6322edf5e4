#pragma once
// The one-line label of the progress dialogs: a text too long for it shows
// with "..." in its middle instead of being cut off at its end, and the label
// is as high as its font needs, descenders included. Texts are shown as they
// are, never as markup.

#include <QLabel>
#include <QPainter>
#include <QStyle>

namespace orvanta {

class TProgressLabel : public QLabel {
public:
    explicit TProgressLabel(QWidget* parent) : QLabel(parent) {
        setTextFormat(Qt::PlainText);
        // Its width is the dialog's, whatever its text.
        setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
    }

protected:
    void paintEvent(QPaintEvent* event) override {
        const QRect room = contentsRect();
        if (fontMetrics().horizontalAdvance(text()) <= room.width()) {
            QLabel::paintEvent(event);
            return;
        }
        QPainter painter(this);
        style()->drawItemText(&painter, room, static_cast<int>(alignment()), palette(), isEnabled(),
                              fontMetrics().elidedText(text(), Qt::ElideMiddle, room.width()), foregroundRole());
    }
};

}  // namespace orvanta
