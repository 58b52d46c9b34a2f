#pragma once
// Reads a written workbook back with an independent reader (python3-openpyxl): the rows of
// its active sheet, each a list of cell values (null for an empty cell).
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QProcess>
#include <QString>
#include <QtGlobal>

namespace testenv {

inline QJsonArray readXlsx(const QString &path, QString *sheetName = nullptr) {
    static const char *script = "import json,sys,openpyxl\n"
                                "wb=openpyxl.load_workbook(sys.argv[1])\n"
                                "ws=wb.active\n"
                                "print(json.dumps({'sheet':ws.title,'rows':[list(r) for r in ws.iter_rows(values_only=True)]}))\n";
    QProcess p;
    // The system interpreter, where the Debian package puts openpyxl (a user's own python3 may
    // come first on PATH).
    const QString python = QFileInfo::exists(QStringLiteral("/usr/bin/python3")) ? QStringLiteral("/usr/bin/python3")
                                                                                : QStringLiteral("python3");
    p.start(python, {QStringLiteral("-c"), QString::fromLatin1(script), path});
    if (!p.waitForFinished(30000) || p.exitCode() != 0) {
        qWarning("xlsx read-back failed: %s", p.readAllStandardError().constData());
        return {};
    }
    const QJsonObject o = QJsonDocument::fromJson(p.readAllStandardOutput()).object();
    if (sheetName)
        *sheetName = o.value(QStringLiteral("sheet")).toString();
    return o.value(QStringLiteral("rows")).toArray();
}

} // namespace testenv
