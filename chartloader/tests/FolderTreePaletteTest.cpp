// The folder tree takes the first 20 dialog colours; a shorter list leaves it as it was.
#include "exchangeset/S63Manager.h"

#include <QPalette>
#include <QTreeView>

#include <gtest/gtest.h>

namespace {

// Distinct colour references: entry i is rgb(i, 2i, 3i).
std::vector<std::uint32_t> Colours(std::size_t count)
{
    std::vector<std::uint32_t> c;
    for (std::uint32_t i = 0; i < count; ++i)
        c.push_back(i | (2 * i) << 8 | (3 * i) << 16);
    return c;
}

QColor PaletteEntry(int i)
{
    return QColor(i, 2 * i, 3 * i);
}

TEST(FolderTreePalette, TakesTheFirstTwentyColoursAndIgnoresShortLists)
{
    QTreeView tree;
    QPalette marked = tree.palette();
    marked.setColor(QPalette::Base, Qt::magenta);
    marked.setColor(QPalette::Text, Qt::magenta);

    tree.setPalette(marked);
    S63Manager::SetPalette(&tree, Colours(19));
    EXPECT_EQ(tree.palette().color(QPalette::Base), QColor(Qt::magenta));
    EXPECT_EQ(tree.palette().color(QPalette::Text), QColor(Qt::magenta));

    for (std::size_t count : {20u, 25u}) {
        tree.setPalette(marked);
        S63Manager::SetPalette(&tree, Colours(count));
        EXPECT_EQ(tree.palette().color(QPalette::Base), PaletteEntry(15)) << count;
        EXPECT_EQ(tree.palette().color(QPalette::Text), PaletteEntry(16)) << count;
        EXPECT_EQ(tree.palette().color(QPalette::WindowText), PaletteEntry(0)) << count;
        EXPECT_EQ(tree.palette().color(QPalette::Button), PaletteEntry(7)) << count;
    }
    S63Manager::SetPalette(nullptr, Colours(20)); // no tree: nothing to do
}

} // namespace
