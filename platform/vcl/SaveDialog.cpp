// The save dialog over the widget toolkit's file dialog.
#include "platform/vcl/SaveDialog.h"

#include <QApplication>
#include <QFileDialog>
#include <QStringList>

namespace {

SaveDialogHandler& HandlerSaveDialog()
{
    static SaveDialogHandler handler;
    return handler;
}

// "A (*.a)|*.a|B|*.b" -> "A (*.a);;B (*.b)": the toolkit reads the patterns from the captions.
QString ToolkitFilter(const QString& filter)
{
    const QStringList parts = filter.split(QLatin1Char('|'));
    QStringList captions;
    for (int i = 0; i + 1 < parts.size(); i += 2)
        captions << (parts[i].contains(QLatin1Char('('))
                         ? parts[i]
                         : parts[i] + QStringLiteral(" (") + parts[i + 1] + QLatin1Char(')'));
    return captions.join(QStringLiteral(";;"));
}

} // namespace

void SetSaveDialogHandler(SaveDialogHandler handler)
{
    HandlerSaveDialog() = std::move(handler);
}

bool TSaveDialog::Execute(QWidget* owner)
{
    if (HandlerSaveDialog())
        return HandlerSaveDialog()(*this);
    if (!qobject_cast<QApplication*>(QCoreApplication::instance()))
        return false;
    const QStringList filters = ToolkitFilter(Filter).split(QStringLiteral(";;"));
    QString selected = filters.value(FilterIndex - 1);
    const QString chosen =
        QFileDialog::getSaveFileName(owner, Title, FileName, filters.join(QStringLiteral(";;")), &selected,
                                     QFileDialog::DontResolveSymlinks);
    if (chosen.isEmpty())
        return false;
    FileName = chosen;
    if (const qsizetype at = filters.indexOf(selected); at >= 0)
        FilterIndex = static_cast<int>(at) + 1;
    return true;
}
