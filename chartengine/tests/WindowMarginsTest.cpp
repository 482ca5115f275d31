/*
 * Checks how far other windows cut into a chart window from each side, using real Qt widgets. The
 * fixture shows one frameless chart, and the tests measure it alone, under a raised cover, or
 * hidden. Pending events are processed after a window is shown, so that it is in place before the
 * margins are taken.
 */
#include "chartengine/WindowMargins.h"

#include <QApplication>
#include <QWidget>

#include <gtest/gtest.h>

namespace {

class WindowMarginsTest : public testing::Test {
protected:
    void SetUp() override
    {
        // Inside the headless screen (800 x 600); windows without frames so geometry is what covers.
        chart_.setWindowFlags(Qt::FramelessWindowHint);
        chart_.setGeometry(50, 50, 600, 400);
        chart_.show();
        QApplication::processEvents();
    }
    QWidget chart_;
};

TEST_F(WindowMarginsTest, UncoveredWindowHasNoMargins)
{
    EXPECT_EQ(GetUncoveredMargins(&chart_), (TRect{0, 0, 0, 0}));
    EXPECT_EQ(GetUncoveredMargins(nullptr), (TRect{0, 0, 0, 0}));
}

TEST_F(WindowMarginsTest, MeasuresWhatOtherWindowsCover)
{
    struct Case {
        QRect cover;
        TRect margins;
    };
    // The chart spans x 50 to 650 and y 50 to 450; margins read left, top, right, bottom. A cover
    // starting at x 450 takes 650 - 450 = 200 from the right, one ending at y 80 takes 80 - 50 =
    // 30 from the top.
    const Case cases[] = {
        {QRect(450, 0, 350, 600), {0, 0, 200, 0}}, // over the right 200 columns, whole height
        {QRect(0, 0, 200, 600), {150, 0, 0, 0}},   // over the left 150 columns
        {QRect(0, 300, 800, 300), {0, 0, 0, 150}}, // over the bottom 150 rows
        {QRect(0, 0, 800, 80), {0, 30, 0, 0}},     // over the top 30 rows
    };
    for (const Case& c : cases) {
        // Destroyed at the end of each round, so covers do not add up.
        QWidget cover(nullptr, Qt::FramelessWindowHint);
        cover.setGeometry(c.cover);
        cover.show();
        cover.raise();
        QApplication::processEvents();
        EXPECT_EQ(GetUncoveredMargins(&chart_), c.margins) << c.cover.x() << "," << c.cover.y();
    }
}

TEST_F(WindowMarginsTest, HiddenOrFullyCoveredWindowGivesNothing)
{
    QWidget cover(nullptr, Qt::FramelessWindowHint);
    cover.setGeometry(0, 0, 800, 600);
    cover.show();
    cover.raise();
    QApplication::processEvents();
    // Full cover gives the same zeros as no cover, so the result alone cannot tell them apart.
    EXPECT_EQ(GetUncoveredMargins(&chart_), (TRect{0, 0, 0, 0}));
    cover.hide();
    chart_.hide();
    EXPECT_EQ(GetUncoveredMargins(&chart_), (TRect{0, 0, 0, 0}));
}

} // namespace
