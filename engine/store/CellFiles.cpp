// Where a chart database keeps the files of a cell.
#include "engine/store/CellFiles.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>

namespace ce {

QString StoredCellFolder(const QString& databaseFolder, const std::string& cell)
{
    return QDir(databaseFolder).filePath(QStringLiteral("cells/") + QString::fromStdString(cell));
}

bool NamesFiles(std::int32_t attribute)
{
    return attribute == kPicrepAttribute || attribute == kTxtdscAttribute || attribute == kNtxtdsAttribute;
}

std::vector<QString> NamedFiles(const Variant& value)
{
    std::vector<QString> names;
    // A value of any other type, an empty one included, names no files.
    if (value.vt != VT_BSTR)
        return names;
    // Matches a name that ends in a dot and exactly three digits: AB.001 matches, AB.0012 and
    // AB.TXT do not.
    static const QRegularExpression cellFile(QStringLiteral("\\.[0-9]{3}$"));
    const QString text = QString::fromStdU16String(value.bstrVal);
    for (const QString& part : text.split(QRegularExpression(QStringLiteral("[;,]")), Qt::SkipEmptyParts)) {
        const QString name = part.trimmed();
        // A separator or colon could lead out of the cell's folder. Just the offending part is
        // dropped: "A.TXT; ../B.TXT" still gives A.TXT, and parts of blanks alone fall out here
        // after trimming.
        if (name.isEmpty() || name == QLatin1String(".") || name == QLatin1String("..") ||
            name.size() > 255 || name.contains(QLatin1Char('/')) || name.contains(QLatin1Char('\\')) ||
            name.contains(QLatin1Char(':')) || name.contains(QChar(0)) || cellFile.match(name).hasMatch())
            continue;
        names.push_back(name);
    }
    return names;
}

} // namespace ce
