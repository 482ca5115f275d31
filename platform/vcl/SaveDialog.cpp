// The save dialog over the widget toolkit's file dialog.
#include "platform/vcl/SaveDialog.h"

#include "platform/vcl/FileDialog.h"

bool TSaveDialog::Execute(QWidget* owner)
{
    const QString chosen =
        ExecFileDialog(owner, QFileDialog::AcceptSave, Title, FileName, Filter, FilterIndex);
    if (chosen.isEmpty())
        return false;
    FileName = chosen;
    return true;
}
