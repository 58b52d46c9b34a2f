// Reading a long sheet: 10,000 and 100,000 rows of 20 cells written by the project's writer,
// read with the import's bound (501 rows kept, the rest counted) and with every row kept.
// Then a 20 MB hostile archive whose sheet inflates past the cap: time and memory until the
// error. Prints ms, the peak memory each read adds, the rows read and any error.
// The anchor: openpyxl's read-only mode (/usr/bin/python3) reading every row of the same
// 100,000-row file, as a whole process, beside the reader's own whole process keeping every row.
// Targets: the reader's whole process <= 0.1x openpyxl's (best of 3 paired runs);
// time 100,000 / 10,000 <= 12 (best of 3 of each); peak memory under the bound (100,000 rows) <= 2x the
// 10,000-row figure; every row of both sheets read when all are kept, its peak within the
// reader's memory bound for kept cells; the hostile archive refused. Exits 1 on any miss.
#include "model/sheet/excel_model.h"
#include "model/sheet/xlsx_reader.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QElapsedTimer>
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
    qint64 rows = 0; // counted
    qint64 kept = 0; // read into the sheet
    QString error;
    bool ran = false;
    double processMs = 0; // the whole reading process, start-up and exit included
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
        if (const auto *s = std::get_if<XlsxSheet>(&out)) {
            f.rows = s->rowCount;
            f.kept = s->rows.size();
        } else
            f.error = std::get<XlsxError>(out).message;
    }
    return f;
}

Figure timeRead(const QString &path, qint64 keepRows) {
    QProcess child;
    QElapsedTimer whole;
    whole.start();
    child.start(QCoreApplication::applicationFilePath(),
                {QStringLiteral("--read"), path, QString::number(keepRows)});
    child.waitForFinished(-1);
    const double processMs = whole.nsecsElapsed() / 1e6;
    const QStringList parts = QString::fromUtf8(child.readAllStandardOutput()).trimmed().split(QLatin1Char('\t'));
    Figure f;
    if (parts.size() >= 5) {
        f.ms = parts[0].toDouble();
        f.peakKb = parts[1].toLong();
        f.rows = parts[2].toLongLong();
        f.kept = parts[3].toLongLong();
        f.error = parts[4].chopped(1);
        f.ran = child.exitStatus() == QProcess::NormalExit && child.exitCode() == 0;
        f.processMs = processMs;
    } else {
        f.error = QStringLiteral("the reading process gave no figures");
    }
    return f;
}

// openpyxl in read-only mode reading every row's values of the same file, as a whole process.
struct Anchor {
    double ms = 0;
    qint64 rows = 0;
    QString error;
};
Anchor openpyxlRead(const QString &path) {
    static const char *script = "import sys, openpyxl\n"
                                "wb = openpyxl.load_workbook(sys.argv[1], read_only=True)\n"
                                "ws = wb.worksheets[0]\n"
                                "n = 0\n"
                                "for row in ws.iter_rows(values_only=True):\n"
                                "    n += 1\n"
                                "print(n)\n";
    QProcess child;
    QElapsedTimer whole;
    whole.start();
    child.start(QStringLiteral("/usr/bin/python3"), {QStringLiteral("-c"), QString::fromLatin1(script), path});
    child.waitForFinished(-1);
    Anchor a;
    a.ms = whole.nsecsElapsed() / 1e6;
    if (child.exitStatus() != QProcess::NormalExit || child.exitCode() != 0)
        a.error = QString::fromUtf8(child.readAllStandardError()).trimmed().section(QLatin1Char('\n'), -1);
    else
        a.rows = QString::fromUtf8(child.readAllStandardOutput()).trimmed().toLongLong();
    return a;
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
        std::printf("%.1f\t%ld\t%lld\t%lld\t%s\n", f.ms, f.peakKb, (long long)f.rows, (long long)f.kept,
                    qPrintable(f.error + QLatin1Char('.')));
        return 0;
    }
    QTemporaryDir dir;
    const QString small = writeBook(dir.path(), 10000);
    const QString large = writeBook(dir.path(), 100000);
    // The bounded reads, best of three each, interleaved; a failed run is kept over any time.
    const auto better = [](const Figure &a, const Figure &b) {
        const bool aOk = a.ran && a.error.isEmpty(), bOk = b.ran && b.error.isEmpty();
        if (!aOk || !bOk)
            return aOk ? b : a;
        return b.ms < a.ms ? b : a;
    };
    Figure s = timeRead(small, XlsxLimits::kImportKeepRows);
    Figure l = timeRead(large, XlsxLimits::kImportKeepRows);
    for (int i = 1; i < 3; ++i) {
        s = better(s, timeRead(small, XlsxLimits::kImportKeepRows));
        l = better(l, timeRead(large, XlsxLimits::kImportKeepRows));
    }
    const Figure sa = timeRead(small, 0);
    // Paired runs against the anchor: the best of three of each.
    Figure la = timeRead(large, 0);
    Anchor anchor = openpyxlRead(large);
    for (int i = 1; i < 3; ++i) {
        const Figure again = timeRead(large, 0);
        if (again.processMs < la.processMs && again.ran == la.ran)
            la = again;
        const Anchor more = openpyxlRead(large);
        if (more.error.isEmpty() && (more.ms < anchor.ms || !anchor.error.isEmpty()))
            anchor = more;
    }
    const auto line = [](const char *what, const Figure &f) {
        std::printf("%s: %8.1f ms  peak +%7ld kB  %lld rows counted, %lld read%s%s\n", what, f.ms, f.peakKb,
                    (long long)f.rows, (long long)f.kept, f.error.isEmpty() ? "" : "  error: ",
                    qPrintable(f.error));
    };
    line("bounded  10,000 rows", s);
    line("bounded 100,000 rows", l);
    line("all      10,000 rows", sa);
    line("all     100,000 rows", la);
    const auto whole = [](const Figure &f, qint64 rows, qint64 kept) {
        return f.ran && f.error.isEmpty() && f.rows == rows && f.kept == kept;
    };
    bool ok = whole(s, 10000, XlsxLimits::kImportKeepRows) && whole(l, 100000, XlsxLimits::kImportKeepRows) &&
              whole(sa, 10000, 10000) && whole(la, 100000, 100000);
    if (!ok)
        std::printf("FAILED: a read ended in an error or did not read its rows\n");
    std::printf("openpyxl read-only, all 100,000 rows, whole process: %8.1f ms  %lld rows%s%s\n", anchor.ms,
                (long long)anchor.rows, anchor.error.isEmpty() ? "" : "  error: ", qPrintable(anchor.error));
    const double anchorRatio = la.processMs / qMax(0.001, anchor.ms);
    std::printf("reader, all 100,000 rows, whole process: %8.1f ms = %.3f x openpyxl read-only's time (goal <= 0.1)\n",
                la.processMs, anchorRatio);
    if (!anchor.error.isEmpty() || anchor.rows != 100000) {
        std::printf("FAILED: openpyxl did not read the 100,000 rows\n");
        ok = false;
    }
    ok = ok && anchorRatio <= 0.1;
    const double timeRatio = l.ms / qMax(0.001, s.ms);
    const double peakRatio = double(qMax(1L, l.peakKb)) / double(qMax(1L, s.peakKb));
    const double boundRatio = double(la.peakKb) * 1024.0 / double(XlsxLimits::kMaxKeptBytes);
    std::printf("time 100,000/10,000 (bounded): %.2f (target <= 12)\n", timeRatio);
    std::printf("peak 100,000/10,000 (bounded): %.2f (target <= 2; each read in its own process)\n", peakRatio);
    std::printf("peak of all 100,000 rows kept / the reader's memory bound for kept cells (%lld MiB): %.2f "
                "(target <= 1)\n",
                (long long)(XlsxLimits::kMaxKeptBytes >> 20), boundRatio);
    ok = ok && timeRatio <= 12 && peakRatio <= 2 && boundRatio <= 1;
    const QString hostile = writeHostile(dir.path());
    const Figure h = timeRead(hostile, XlsxLimits::kImportKeepRows);
    std::printf("hostile %.1f MB archive: %8.1f ms  peak +%6ld kB  -> %s\n", QFileInfo(hostile).size() / 1048576.0, h.ms,
                h.peakKb, qPrintable(h.error));
    if (!h.ran || h.error.isEmpty()) {
        std::printf("FAILED: the hostile archive was not refused\n");
        ok = false;
    }
    return ok ? 0 : 1;
}
