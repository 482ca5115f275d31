// Rows of a comma-separated file.
#include "engine/present/CsvRows.h"

#include <QFile>

namespace present {

// Splits comma-separated text into rows in one pass, switching between a quoted and an unquoted
// state. The file reader loads all bytes of a file and hands them to the same parser. A blank line
// still yields a row, holding one empty field.
std::vector<CsvRow> ParseCsv(std::string_view text)
{
    std::vector<CsvRow> rows;
    CsvRow row;
    std::string field;
    bool quoted = false;
    bool any = false; // the current row has begun
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (quoted) {
            if (c == '"') {
                // Looks one character ahead: a doubled quote adds one quote and stays in the
                // quoted state, a single one ends it.
                if (i + 1 < text.size() && text[i + 1] == '"') {
                    field.push_back('"');
                    ++i;
                } else {
                    quoted = false;
                }
            } else {
                field.push_back(c);
            }
            continue;
        }
        switch (c) {
        case '"':
            quoted = true;
            any = true;
            break;
        case ',':
            row.push_back(std::move(field));
            field.clear();
            any = true;
            break;
        case '\r':
            break;
        case '\n':
            row.push_back(std::move(field));
            field.clear();
            rows.push_back(std::move(row));
            row.clear();
            any = false;
            break;
        default:
            field.push_back(c);
            any = true;
            break;
        }
    }
    // Stores a last row that has no line break after it; text ending in a line break adds no empty
    // row here.
    if (any) {
        row.push_back(std::move(field));
        rows.push_back(std::move(row));
    }
    return rows;
}

// An empty file gives no rows either, so only *error tells it from a failed read; success leaves
// *error as it was.
std::vector<CsvRow> ReadCsvFile(const QString& path, std::string* error)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        if (error)
            *error = "cannot read " + path.toStdString();
        return {};
    }
    const QByteArray bytes = file.readAll();
    return ParseCsv(std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size())));
}

} // namespace present
