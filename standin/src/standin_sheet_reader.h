#pragma once
// The first sheet of an uploaded xlsx workbook as the service reads it: every row's cell texts
// (shared strings resolved, numbers as written), by row number. Enough for the import templates
// the program offers; nothing is extracted to disk.
#include <QByteArray>
#include <QList>
#include <QMap>
#include <QStringList>
#include <optional>

namespace standin {

// Row number (1-based) to the row's cells, column A first; none when the bytes are no workbook.
std::optional<QMap<int, QStringList>> readFirstSheet(const QByteArray &workbook);

} // namespace standin
