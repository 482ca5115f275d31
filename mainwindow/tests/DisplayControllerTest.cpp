// The display controller's rules over values: the symbol size factor the views start with.
#include "mainwindow/DisplayController.h"

#include <gtest/gtest.h>

namespace {

TEST(DisplayControllerTest, StoredFactorOutside5To15StartsAt10)
{
    struct Case {
        int stored;
        int factor;
        const char* text;
    };
    const Case cases[] = {{0, 10, "x1.0"},  {4, 10, "x1.0"},  {5, 5, "x0.5"},
                          {12, 12, "x1.2"}, {15, 15, "x1.5"}, {16, 10, "x1.0"}};
    for (const Case& c : cases) {
        const int factor = DisplayController::StartFactor(c.stored);
        EXPECT_EQ(factor, c.factor) << c.stored;
        EXPECT_EQ(DisplayController::FactorText(factor).toStdString(), c.text) << c.stored;
    }
}

} // namespace
