#pragma once
// Reads back the texts of a PDF file written by the program (QPdfWriter): one string per text
// block, in drawing order. For tests of printed reports, which have no printer.

#include <QString>
#include <QStringList>

namespace uitest {

QStringList PdfTexts(const QString& path);

}  // namespace uitest
