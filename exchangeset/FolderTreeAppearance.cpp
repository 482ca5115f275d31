// The loader's folder tree in the manager's display fonts and the dialog colours of the current colour mode.
#include "exchangeset/S63Manager.h"

#include "common/ControlFonts.h"

#include <QPalette>
#include <QWidget>

namespace {

constexpr std::size_t kDialogColourCount = 20;

QColor FromColorRef(std::uint32_t c)
{
    return QColor(static_cast<int>(c & 0xFF), static_cast<int>((c >> 8) & 0xFF),
                  static_cast<int>((c >> 16) & 0xFF));
}

} // namespace

void S63Manager::SetPalette(QWidget* folderTree, const std::vector<std::uint32_t>& colours)
{
    if (!folderTree || colours.size() < kDialogColourCount)
        return;
    // Entries of the dialog colour list: 0 window text, 15 window, 16 window text, 19 window, 7 and 18
    // button face, 8 and 17 button shadow.
    const struct {
        QPalette::ColorRole role;
        std::size_t entry;
    } roles[] = {
        {QPalette::WindowText, 0}, {QPalette::Text, 16},  {QPalette::Base, 15},
        {QPalette::Window, 19},    {QPalette::Button, 7}, {QPalette::ButtonText, 0},
        {QPalette::Mid, 8},        {QPalette::Dark, 17},  {QPalette::AlternateBase, 19},
    };
    QPalette palette = folderTree->palette();
    for (const auto& r : roles)
        palette.setColor(r.role, FromColorRef(colours[r.entry]));
    folderTree->setPalette(palette);
}

bool S63Manager::SetFolderTreeFonts(QWidget* folderTree) const
{
    // treeFonts: small, medium, large.
    return SetControlFonts(folderTree, treeFonts[2], treeFonts[1], treeFonts[0]);
}
