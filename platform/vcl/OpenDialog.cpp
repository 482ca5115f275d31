// The open dialog over the widget toolkit's file dialog.
#include "platform/vcl/OpenDialog.h"

#include <QApplication>
#include <QFileDialog>
#include <QStringList>

namespace {

OpenDialogHandler& HandlerOpenDialog()
{
    static OpenDialogHandler handler;
    return handler;
}

} // namespace

void SetOpenDialogHandler(OpenDialogHandler handler)
{
    HandlerOpenDialog() = std::move(handler);
}

bool TOpenDialog::Execute(QWidget* owner)
{
    if (HandlerOpenDialog())
        return HandlerOpenDialog()(*this);
    if (!qobject_cast<QApplication*>(QCoreApplication::instance()))
        return false;
    // "A (*.a)|*.a|B|*.b" -> "A (*.a);;B (*.b)": the toolkit reads the patterns from the captions.
    const QStringList parts = Filter.split(QLatin1Char('|'));
    QStringList captions;
    for (int i = 0; i + 1 < parts.size(); i += 2)
        captions << (parts[i].contains(QLatin1Char('('))
                         ? parts[i]
                         : parts[i] + QStringLiteral(" (") + parts[i + 1] + QLatin1Char(')'));
    QString selected =
        FilterIndex >= 1 && FilterIndex <= captions.size() ? captions[FilterIndex - 1] : QString();
    const QString chosen =
        QFileDialog::getOpenFileName(owner, Title, InitialDir, captions.join(QStringLiteral(";;")), &selected,
                                     QFileDialog::DontResolveSymlinks);
    if (chosen.isEmpty())
        return false;
    FileName = chosen;
    return true;
}
