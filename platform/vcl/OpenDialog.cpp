// The open dialog over the widget toolkit's file dialog.
#include "platform/vcl/OpenDialog.h"

#include "platform/vcl/FileDialog.h"

bool TOpenDialog::Execute(QWidget* owner)
{
    int filterIndex = FilterIndex;
    const QString chosen =
        ExecFileDialog(owner, QFileDialog::AcceptOpen, Title, InitialDir, Filter, filterIndex);
    if (chosen.isEmpty())
        return false;
    FileName = chosen;
    return true;
}
