// The set-up form as the operator sees it: every caption whole, no control over another, and the window
// where it was put when the tabs change.
#include "SetupTabsFixture.h"

#include <QAbstractButton>
#include <QGuiApplication>
#include <QFontMetrics>
#include <QGroupBox>
#include <QLabel>
#include <QScreen>

namespace {

// Measures the live widgets of the opened set-up form. One test compares the room each caption on
// a tab has with the room its text needs, then compares the controls' rectangles in pairs. The
// other holds the window's position against the one it had before the tabs were switched. Both
// call Open first, since the form does not exist before it.
class SetupLayoutTest : public SetupTabsFixture {};

TEST_F(SetupLayoutTest, ShipDataTabShowsEveryCaptionWholeAndNoControlOverAnother)
{
    ASSERT_NO_FATAL_FAILURE(Open());
    Page(form->TabSheet2);
    QCoreApplication::processEvents();
    Shot("setup-ship-data-tab.png");
    QWidget* page = form->TabSheet2;
    const auto visible = [page](QWidget* w) { return w->isVisibleTo(page); };
    for (QLabel* label : page->findChildren<QLabel*>()) {
        // Hidden labels do not reach the operator, and a label that is empty or holds a picture
        // has no caption to cut off.
        if (!visible(label) || label->text().isEmpty() || !label->pixmap().isNull())
            continue;
        const std::string text = label->text().toStdString();
        if (!label->wordWrap()) {
            EXPECT_GE(label->width(), label->sizeHint().width()) << text;
            continue;
        }
        // A caption on two lines: each word whole, every line shown.
        const QFontMetrics metrics(label->font());
        for (const QString& word : label->text().split(QLatin1Char(' '), Qt::SkipEmptyParts))
            EXPECT_GE(label->contentsRect().width(), metrics.horizontalAdvance(word)) << text;
        EXPECT_GE(label->height(), label->heightForWidth(label->width())) << text;
    }
    for (QAbstractButton* button : page->findChildren<QAbstractButton*>()) {
        if (!visible(button))
            continue;
        EXPECT_GE(button->width(), button->sizeHint().width()) << button->text().toStdString();
    }
    // Controls of one level on the tab (group contents lie inside their group).
    QList<QWidget*> controls;
    for (QWidget* w : page->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
        if (visible(w))
            controls << w;
    // Follows plain containers downwards: a widget joins the list once its parent is in it.
    for (QWidget* w : page->findChildren<QWidget*>()) {
        if (!visible(w) || w->parentWidget() == page || !controls.contains(w->parentWidget()) ||
            qobject_cast<QGroupBox*>(w->parentWidget()))
            continue;
        controls << w;
    }
    const auto onPage = [page](QWidget* w) { return QRect(w->mapTo(page, QPoint(0, 0)), w->size()); };
    for (QWidget* a : controls)
        for (QWidget* b : controls) {
            // The pointer order lets each pair through once and drops a widget against itself. A
            // child lies over its ancestor by nature, so such pairs do not count.
            if (a >= b || a->isAncestorOf(b) || b->isAncestorOf(a))
                continue;
            if (!a->inherits("QAbstractButton") && !b->inherits("QAbstractButton"))
                continue;
            EXPECT_FALSE(onPage(a).intersects(onPage(b)))
                << a->objectName().toStdString() << " over " << b->objectName().toStdString();
        }
}

TEST_F(SetupLayoutTest, TheWindowStaysWhereItIsWhenTheTabsChange)
{
    ASSERT_NO_FATAL_FAILURE(Open());
    const QPoint at = form->pos();
    for (QWidget* page : {form->TabSheet2, form->TabSheet5, form->TabSheet1}) {
        Page(page);
        // Pending events are handled first, so that a move set off by the tab change shows in the
        // position read next.
        QCoreApplication::processEvents();
        EXPECT_EQ(form->pos(), at) << page->objectName().toStdString();
    }
}

} // namespace
