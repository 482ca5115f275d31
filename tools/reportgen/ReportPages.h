// The page layout shared by the report generators: a title, heading lines and a table whose rows may carry
// a note line, cut into A4 pages and painted on SVG pages, a PDF file or a printer.
#pragma once

#include <QColor>
#include <QString>
#include <QStringList>

#include <vector>

struct ReportDocument {
    QString title;
    QStringList heading;         // lines under the title
    QStringList columns;         // table column captions
    std::vector<double> widths;  // relative column widths
    struct Row {
        QStringList cells;
        QString note; // lines below the row, "\n" separated
    };
    std::vector<Row> rows;
    QStringList closing; // lines after the table
};

struct ReportColours {
    QColor text = Qt::black;
    QColor background = Qt::white;
    QColor face = QColor(0xF0, 0xF0, 0xF0);
};

// A generator colour argument: 0x00BBGGRR, or the top bit and a system colour index.
QColor ReportColourOf(long long value);

// Writes page0001.svg upward into `folder`; false with `error` set when a page cannot be written.
bool WriteSvgPages(const ReportDocument& doc, const ReportColours& colours, const QString& folder, QString& error);
bool WritePdf(const ReportDocument& doc, const QString& path, QString& error);
bool PrintReport(const ReportDocument& doc, QString& error);
