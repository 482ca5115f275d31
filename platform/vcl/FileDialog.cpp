// The toolkit's file dialog with the original platform's filter.
#include "platform/vcl/FileDialog.h"

#include <QApplication>
#include <QRegularExpression>
#include <QStringList>

namespace {

// "A (*.a)|*.a|B|*.b;*.c" -> {"A (*.a)", "B (*.b *.c)"}: the toolkit reads a type's patterns from the
// parentheses that end its caption, separated by spaces where the original platform has ';'.
QStringList ToolkitFilters(const QString& filter)
{
    const QStringList parts = filter.split(QLatin1Char('|'));
    QStringList captions;
    for (int i = 0; i + 1 < parts.size(); i += 2) {
        const QString caption = parts[i].contains(QLatin1Char('('))
                                    ? parts[i]
                                    : parts[i] + QStringLiteral(" (") + parts[i + 1] + QLatin1Char(')');
        const qsizetype open = caption.lastIndexOf(QLatin1Char('('));
        const qsizetype close = caption.lastIndexOf(QLatin1Char(')'));
        if (close < open) {
            captions << caption;
            continue;
        }
        const QStringList patterns =
            caption.mid(open + 1, close - open - 1)
                .split(QRegularExpression(QStringLiteral("[;\\s]+")), Qt::SkipEmptyParts);
        captions << caption.left(open + 1) + patterns.join(QLatin1Char(' ')) + caption.mid(close);
    }
    return captions;
}

} // namespace

QString ExecFileDialog(QWidget* owner, QFileDialog::AcceptMode mode, const QString& title,
                       const QString& start, const QString& filter, int& filterIndex)
{
    if (!qobject_cast<QApplication*>(QCoreApplication::instance()))
        return {};
    // As the toolkit's own open and save functions make it: a proposed file's folder, with its name
    // filled in.
    QFileDialog dialog(owner, title, start);
    dialog.setOptions(QFileDialog::DontUseNativeDialog | QFileDialog::DontResolveSymlinks);
    dialog.setAcceptMode(mode);
    dialog.setFileMode(mode == QFileDialog::AcceptOpen ? QFileDialog::ExistingFile : QFileDialog::AnyFile);
    const QStringList filters = ToolkitFilters(filter);
    dialog.setNameFilters(filters);
    if (filterIndex >= 1 && filterIndex <= filters.size())
        dialog.selectNameFilter(filters[filterIndex - 1]);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return {};
    if (const qsizetype at = filters.indexOf(dialog.selectedNameFilter()); at >= 0)
        filterIndex = static_cast<int>(at) + 1;
    return dialog.selectedFiles().constFirst();
}
