#pragma once
// The imports of filled templates: POST "other/upload/goods_excel" (query "owner_id" and
// "test_import"), "other/upload/customer_excel" and "other/upload/supplier_excel", each a
// multipart form with the part "file". A user whose firm record has "excel_import" false is
// refused; a file that is not a zip archive is refused. The answer's retCode is the number of
// rows not imported (the server's property "excelFailedRows", 0 unless a test sets it), and
// with one or more, "data" is the base64 of a workbook listing them.
#include <QByteArray>
#include <QList>
#include <QString>
#include <optional>

namespace standin {

class Server;

struct FormPart {
    QString name;
    std::optional<QString> fileName;
    QByteArray contentType;
    QByteArray body;
};

// The parts of a multipart/form-data body; absent when the body does not follow the boundary
// of the content type.
std::optional<QList<FormPart>> parseMultipart(const QByteArray &contentType, const QByteArray &body);

// A workbook of one sheet with a header and the given rows of texts (stored entries).
QByteArray simpleWorkbook(const QList<QStringList> &rows);

void installExcelRoutes(Server &server);

} // namespace standin
