// Boxes of the window layout on real widgets.
#include "overlays/WidgetBoxes.h"

#include <QWidget>

#include <algorithm>

namespace {

// A window is placed by its frame's corner, while a panel's pos() counts from its parent and has
// to be mapped to the screen through that parent.
QPoint GlobalTopLeft(const QWidget* w)
{
    return w->isWindow() ? w->frameGeometry().topLeft() : w->parentWidget()->mapToGlobal(w->pos());
}

// What the window's frame adds to its client size (nothing for a panel).
QSize FrameExtra(const QWidget* w)
{
    return w->isWindow() ? w->frameGeometry().size() - w->size() : QSize(0, 0);
}

} // namespace

LayoutBox ReadWidgetBox(const QWidget* ref, const QWidget* w)
{
    LayoutBox box;
    if (!w)
        return box;
    box.exists = true;
    // isHidden() tells the widget's own state, so a panel inside a hidden parent still counts as
    // visible.
    box.visible = !w->isHidden();
    const QPoint at = ref->mapFromGlobal(GlobalTopLeft(w));
    box.left = at.x();
    box.top = at.y();
    const QSize extra = FrameExtra(w);
    box.width = w->width() + extra.width();
    box.height = w->height() + extra.height();
    return box;
}

void WriteWidgetBox(const QWidget* ref, QWidget* w, const LayoutBox& before, const LayoutBox& after)
{
    if (!w)
        return;
    // Comparing with the earlier box leaves a widget alone where the layout changed nothing.
    if (after.left != before.left || after.top != before.top) {
        const QPoint global = ref->mapToGlobal(QPoint(after.left, after.top));
        w->move(w->isWindow() ? global : w->parentWidget()->mapFromGlobal(global));
    }
    if (after.width != before.width || after.height != before.height) {
        // The box includes the frame but resize() takes the client size: a 316 wide box with 16 of
        // frame gives 300.
        const QSize extra = FrameExtra(w);
        w->resize(std::max(0, after.width - extra.width()), std::max(0, after.height - extra.height()));
    }
    if (after.visible != before.visible)
        w->setVisible(after.visible);
}
