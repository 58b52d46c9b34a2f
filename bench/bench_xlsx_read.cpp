// Reading a long sheet: 10,000 and 100,000 rows of 20 cells written by the project's writer,
// read with the import's bound (501 rows kept, the rest counted) and with every row kept.
// Then a 20 MB hostile archive whose sheet inflates past the cap: time and memory until the
// error. Prints ms and the peak memory each read adds.
// Targets: time 100,000 / 10,000 <= 12; peak memory under the bound (100,000 rows) <= 2x the
// 10,000-row figure.
#include "model/excel_model.h"
#include "model/xlsx_reader.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <functional>
#include <string>
#include <zip.h>

namespace {

constexpr int kColumns = 20;

long statusKb(const std::string &key) {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind(key, 0) == 0)
            return std::stol(line.substr(key.size()));
    return 0;
}
void resetPeak() {
    std::ofstream refs("/proc/self/clear_refs");
    refs << "5";
}

QVariant cell(int r, int c) {
    switch (c % 4) {
    case 0: return QStringLiteral("货品 %1-%2").arg(r).arg(c);
    case 1: return qint64(r * 7 + c);
    case 2: return double(r % 1000) / 8.0 + c;
    default: return QStringLiteral("SKU%1").arg(r % 997);
    }
}

QString writeBook(const QString &dir, int rows) {
    QList<ExcelModel::Row> list;
    list.reserve(rows);
    for (int r = 0; r < rows; ++r) {
        ExcelModel::Row row;
        for (int c = 0; c < kColumns; ++c)
            row << cell(r, c);
        list << row;
    }
    const QString path = dir + QStringLiteral("/rows%1.xlsx").arg(rows);
    ExcelModel::writeXlsx(path, list);
    return path;
}

struct Figure {
    double ms = 0;
    long peakKb = 0;
    qint64 rows = 0;
    QString error;
};

// One read in this process (a child of the benchmark, so that its peak is its own).
Figure readHere(const QString &path, qint64 keepRows) {
    XlsxLimits limits;
    limits.keepRows = keepRows;
    resetPeak();
    const long before = statusKb("VmRSS:");
    const auto t0 = std::chrono::steady_clock::now();
    Figure f;
    {
        const XlsxResult out = XlsxReader::readNow(path, limits);
        f.ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
        f.peakKb = statusKb("VmHWM:") - before;
        if (const auto *s = std::get_if<XlsxSheet>(&out))
            f.rows = s->rowCount;
        else
            f.error = std::get<XlsxError>(out).message;
    }
    return f;
}

Figure timeRead(const QString &path, qint64 keepRows) {
    QProcess child;
    child.start(QCoreApplication::applicationFilePath(),
                {QStringLiteral("--read"), path, QString::number(keepRows)});
    child.waitForFinished(-1);
    const QStringList parts = QString::fromUtf8(child.readAllStandardOutput()).trimmed().split(QLatin1Char('\t'));
    Figure f;
    if (parts.size() >= 4) {
        f.ms = parts[0].toDouble();
        f.peakKb = parts[1].toLong();
        f.rows = parts[2].toLongLong();
        f.error = parts[3].chopped(1);
    }
    return f;
}

// An archive of about 20 MB: a sheet that inflates to 300 MB of one text, and 20 MB of noise.
QString writeHostile(const QString &dir) {
    const QString path = dir + QStringLiteral("/hostile.xlsx");
    zipFile z = zipOpen64(QFile::encodeName(path).constData(), APPEND_STATUS_CREATE);
    const auto entry = [&](const char *name, int method, int level, const std::function<void()> &write) {
        zip_fileinfo zi{};
        zipOpenNewFileInZip64(z, name, &zi, nullptr, 0, nullptr, 0, nullptr, method, level, 1);
        write();
        zipCloseFileInZip(z);
    };
    const auto put = [&](const QByteArray &b) { zipWriteInFileInZip(z, b.constData(), unsigned(b.size())); };
    entry("xl/workbook.xml", Z_DEFLATED, 6, [&] {
        put("<workbook xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\" "
            "xmlns:r=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships\"><sheets>"
            "<sheet name=\"s\" sheetId=\"1\" r:id=\"rId1\"/></sheets></workbook>");
    });
    entry("xl/_rels/workbook.xml.rels", Z_DEFLATED, 6, [&] {
        put("<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\"><Relationship "
            "Id=\"rId1\" Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/worksheet\" "
            "Target=\"worksheets/sheet1.xml\"/></Relationships>");
    });
    entry("xl/worksheets/sheet1.xml", Z_DEFLATED, 1, [&] {
        put("<worksheet><sheetData><row r=\"1\"><c r=\"A1\" t=\"inlineStr\"><is><t>");
        const QByteArray block(1 << 20, 'A');
        for (int i = 0; i < 300; ++i)
            put(block);
        put("</t></is></c></row></sheetData></worksheet>");
    });
    entry("xl/media/noise.bin", 0, 0, [&] {
        QByteArray noise(1 << 20, '\0');
        for (int i = 0; i < 20; ++i) {
            QRandomGenerator::global()->fillRange(reinterpret_cast<quint32 *>(noise.data()), noise.size() / 4);
            put(noise);
        }
    });
    zipClose(z, nullptr);
    return path;
}

} // namespace

int main(int argc, char *argv[]) {
    QCoreApplication app(argc, argv);
    if (argc == 4 && QByteArray(argv[1]) == "--read") {
        const Figure f = readHere(QString::fromLocal8Bit(argv[2]), QByteArray(argv[3]).toLongLong());
        std::printf("%.1f\t%ld\t%lld\t%s\n", f.ms, f.peakKb, (long long)f.rows, qPrintable(f.error + QLatin1Char('.')));
        return 0;
    }
    QTemporaryDir dir;
    const QString small = writeBook(dir.path(), 10000);
    const QString large = writeBook(dir.path(), 100000);
    const Figure s = timeRead(small, XlsxLimits::kImportKeepRows);
    const Figure l = timeRead(large, XlsxLimits::kImportKeepRows);
    const Figure sa = timeRead(small, 0);
    const Figure la = timeRead(large, 0);
    std::printf("bounded  10,000 rows: %8.1f ms  peak +%6ld kB  (%lld rows counted)\n", s.ms, s.peakKb, (long long)s.rows);
    std::printf("bounded 100,000 rows: %8.1f ms  peak +%6ld kB  (%lld rows counted)\n", l.ms, l.peakKb, (long long)l.rows);
    std::printf("all      10,000 rows: %8.1f ms  peak +%6ld kB\n", sa.ms, sa.peakKb);
    std::printf("all     100,000 rows: %8.1f ms  peak +%6ld kB\n", la.ms, la.peakKb);
    std::printf("time 100,000/10,000 (bounded): %.2f (target <= 12)\n", l.ms / qMax(0.001, s.ms));
    std::printf("peak 100,000/10,000 (bounded): %.2f (target <= 2; each read in its own process)\n",
                double(qMax(1L, l.peakKb)) / double(qMax(1L, s.peakKb)));
    const QString hostile = writeHostile(dir.path());
    const Figure h = timeRead(hostile, XlsxLimits::kImportKeepRows);
    std::printf("hostile %.1f MB archive: %8.1f ms  peak +%6ld kB  -> %s\n", QFileInfo(hostile).size() / 1048576.0, h.ms,
                h.peakKb, qPrintable(h.error));
    return 0;
}
