// Reading the first sheet of a workbook: books from the project's writer, from openpyxl and
// made by hand, and hostile files that must end with their message, in bounded work.
#include "model/core_wiring.h"
#include "model/sheet/excel_model.h"
#include "model/sheet/xlsx_reader.h"
#include "util/language.h"
#include "test_env.h"

#include <QElapsedTimer>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

namespace tst_xlsx_reader {

namespace {

QString python() {
    return QFileInfo::exists(QStringLiteral("/usr/bin/python3")) ? QStringLiteral("/usr/bin/python3")
                                                                : QStringLiteral("python3");
}

bool runPython(const QString &script, const QStringList &args = {}) {
    QProcess p;
    p.start(python(), QStringList{QStringLiteral("-c"), script} + args);
    if (!p.waitForFinished(120000) || p.exitCode() != 0) {
        qWarning("python failed: %s", p.readAllStandardError().constData());
        return false;
    }
    return true;
}

struct Entry {
    QString name;
    QByteArray data;
    bool deflate = true;
};

// A zip archive of the given entries, written by python's zipfile.
bool writeZip(const QString &path, const QList<Entry> &entries) {
    QJsonArray list;
    for (const Entry &e : entries)
        list.append(QJsonArray{e.name, QString::fromLatin1(e.data.toBase64()), e.deflate});
    const QString spec = QString::fromUtf8(QJsonDocument(list).toJson(QJsonDocument::Compact));
    QTemporaryFile specFile;
    specFile.open();
    specFile.write(spec.toUtf8());
    specFile.flush();
    return runPython(QStringLiteral("import sys,json,zipfile,base64\n"
                                    "es=json.load(open(sys.argv[2]))\n"
                                    "with zipfile.ZipFile(sys.argv[1],'w') as z:\n"
                                    "  for n,d,c in es:\n"
                                    "    z.writestr(n,base64.b64decode(d),zipfile.ZIP_DEFLATED if c else zipfile.ZIP_STORED)\n"),
                     {path, specFile.fileName()});
}

const QByteArray kNs = R"(xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main" xmlns:r="http://schemas.openxmlformats.org/officeDocument/2006/relationships")";

QByteArray workbookXml(const QByteArray &sheets, const QByteArray &pr = {}) {
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?><workbook " + kNs + ">" + pr + "<sheets>" + sheets +
           "</sheets></workbook>";
}

QByteArray relsXml(const QByteArray &rels) {
    return R"(<?xml version="1.0" encoding="UTF-8"?><Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships">)" +
           rels + "</Relationships>";
}

QByteArray rel(const QByteArray &id, const QByteArray &kind, const QByteArray &target) {
    return "<Relationship Id=\"" + id + "\" Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/" +
           kind + "\" Target=\"" + target + "\"/>";
}

QByteArray sheetXml(const QByteArray &rows) {
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?><worksheet " + kNs + "><sheetData>" + rows +
           "</sheetData></worksheet>";
}

// A hand-made book of one sheet (part "xl/worksheets/sheet1.xml") with optional shared
// strings and styles.
QList<Entry> handBook(const QByteArray &rows, const QByteArray &shared = {}, const QByteArray &styles = {},
                      const QByteArray &workbookPr = {}) {
    QByteArray rels = rel("rId1", "worksheet", "worksheets/sheet1.xml");
    if (!shared.isEmpty())
        rels += rel("rId2", "sharedStrings", "sharedStrings.xml");
    if (!styles.isEmpty())
        rels += rel("rId3", "styles", "styles.xml");
    QList<Entry> out{
        {QStringLiteral("_rels/.rels"), relsXml(rel("rId1", "officeDocument", "xl/workbook.xml"))},
        {QStringLiteral("xl/workbook.xml"), workbookXml(R"(<sheet name="数据" sheetId="1" r:id="rId1"/>)", workbookPr)},
        {QStringLiteral("xl/_rels/workbook.xml.rels"), relsXml(rels)},
        {QStringLiteral("xl/worksheets/sheet1.xml"), sheetXml(rows)},
    };
    if (!shared.isEmpty())
        out << Entry{QStringLiteral("xl/sharedStrings.xml"), "<sst " + kNs + ">" + shared + "</sst>"};
    if (!styles.isEmpty())
        out << Entry{QStringLiteral("xl/styles.xml"), "<styleSheet " + kNs + ">" + styles + "</styleSheet>"};
    return out;
}

// Row texts of the kept rows, cells joined by "|" (trailing empty cells left out).
QStringList rowTexts(const XlsxSheet &sheet) {
    QStringList out;
    for (const auto &row : sheet.rows) {
        QStringList cells;
        for (const XlsxCell &c : row)
            cells << c.text;
        out << cells.join(QLatin1Char('|'));
    }
    return out;
}

} // namespace

class TstXlsxReader : public QObject {
    Q_OBJECT
    QTemporaryDir m_dir;
    int m_serial = 0;

    QString newPath(const QString &ext = QStringLiteral("xlsx")) {
        return m_dir.filePath(QStringLiteral("book%1.%2").arg(++m_serial).arg(ext));
    }
    QString zipBook(const QList<Entry> &entries) {
        const QString p = newPath();
        if (!writeZip(p, entries))
            return {};
        return p;
    }
    QString pyBook(const QString &body) {
        const QString p = newPath();
        if (!runPython(QStringLiteral("import sys,datetime,openpyxl\nwb=openpyxl.Workbook()\nws=wb.active\n") + body +
                           QStringLiteral("\nwb.save(sys.argv[1])\n"),
                       {p}))
            return {};
        return p;
    }
    QString writerBook(const QList<ExcelModel::Row> &rows) {
        const QString p = newPath();
        QFile f(p);
        f.open(QIODevice::WriteOnly);
        f.write(ExcelModel::encodeXlsx(rows));
        return p;
    }

private Q_SLOTS:
    void initTestCase() {
        wireCore();
        QVERIFY(m_dir.isValid());
    }

    void numberTexts_data() {
        QTest::addColumn<double>("value");
        QTest::addColumn<QString>("text");
        QTest::newRow("integer") << 1001.0 << QStringLiteral("1001");
        QTest::newRow("half") << 5.5 << QStringLiteral("5.5");
        QTest::newRow("binary noise") << 0.1 + 0.2 << QStringLiteral("0.30000000000000004");
        QTest::newRow("long code") << 6900000012345.0 << QStringLiteral("6900000012345");
        QTest::newRow("barcode") << 690000000000000.0 << QStringLiteral("690000000000000");
        QTest::newRow("negative zero") << -0.0 << QStringLiteral("0");
        QTest::newRow("negative") << -12.25 << QStringLiteral("-12.25");
    }
    void numberTexts() {
        QFETCH(double, value);
        QFETCH(QString, text);
        QCOMPARE(XlsxReader::numberText(value), text);
    }

    void dates_data() {
        QTest::addColumn<double>("serial");
        QTest::addColumn<bool>("date1904");
        QTest::addColumn<bool>("timeOnly");
        QTest::addColumn<QString>("text");
        QTest::newRow("1900") << 45352.0 << false << false << QStringLiteral("2024-03-01");
        QTest::newRow("before the false leap day") << 59.0 << false << false << QStringLiteral("1900-02-28");
        QTest::newRow("after it") << 61.0 << false << false << QStringLiteral("1900-03-01");
        QTest::newRow("1904") << 43890.0 << true << false << QStringLiteral("2024-03-01");
        QTest::newRow("date and time") << 45352.5625 << false << false << QStringLiteral("2024-03-01T13:30:00");
        QTest::newRow("time only") << 0.5625 << false << true << QStringLiteral("13:30:00");
    }
    void dates() {
        QFETCH(double, serial);
        QFETCH(bool, date1904);
        QFETCH(bool, timeOnly);
        QFETCH(QString, text);
        QCOMPARE(XlsxReader::serialDateText(serial, date1904, timeOnly), text);
    }

    void dateFormats_data() {
        QTest::addColumn<int>("id");
        QTest::addColumn<QString>("code");
        QTest::addColumn<bool>("date");
        QTest::newRow("14") << 14 << QString() << true;
        QTest::newRow("22") << 22 << QString() << true;
        QTest::newRow("47") << 47 << QString() << true;
        QTest::newRow("general") << 0 << QString() << false;
        QTest::newRow("2 decimals") << 2 << QString() << false;
        QTest::newRow("custom date") << 164 << QStringLiteral("yyyy/m/d") << true;
        QTest::newRow("chinese date") << 165 << QStringLiteral("yyyy\"年\"m\"月\"d\"日\"") << true;
        QTest::newRow("elapsed hours") << 166 << QStringLiteral("[h]:mm") << true;
        QTest::newRow("red number") << 167 << QStringLiteral("[Red]0.00") << false;
        QTest::newRow("quoted letters") << 168 << QStringLiteral("0\" days\"") << false;
        QTest::newRow("scientific") << 169 << QStringLiteral("0.00E+00") << false;
    }
    void dateFormats() {
        QFETCH(int, id);
        QFETCH(QString, code);
        QFETCH(bool, date);
        QCOMPARE(XlsxReader::isDateFormat(id, code), date);
    }

    // Books of three makers, each read as the sheet shows it.
    void reads_data() {
        QTest::addColumn<QString>("maker");
        QTest::addColumn<QStringList>("rows");
        QTest::addColumn<qint64>("rowCount");
        QTest::newRow("writer: inline strings and numbers") << QStringLiteral("writer")
            << QStringList{QStringLiteral("货号|品名|数量"), QStringLiteral("1001|<b>衬衫</b>|5.5")} << qint64(2);
        QTest::newRow("openpyxl: shared strings and dates") << QStringLiteral("openpyxl")
            << QStringList{QStringLiteral("货号|生产日期|数量"), QStringLiteral("A001|2024-03-01|1001"),
                           QString(), QStringLiteral("||TRUE|=1+1")}
            << qint64(4);
        QTest::newRow("openpyxl 1904") << QStringLiteral("openpyxl1904")
            << QStringList{QStringLiteral("2024-03-01T13:30:00")} << qint64(1);
    }
    void reads() {
        QFETCH(QString, maker);
        QFETCH(QStringList, rows);
        QFETCH(qint64, rowCount);
        QString path;
        if (maker == QLatin1String("writer")) {
            path = writerBook({{QStringLiteral("货号"), QStringLiteral("品名"), QStringLiteral("数量")},
                               {qint64(1001), QStringLiteral("<b>衬衫</b>"), 5.5}});
        } else if (maker == QLatin1String("openpyxl")) {
            // Row 3 is left out; D4 is a formula string kept as text.
            path = pyBook(QStringLiteral("ws.append(['货号','生产日期','数量'])\n"
                                         "ws.append(['A001',datetime.date(2024,3,1),1001])\n"
                                         "ws['C4']=True\nws['D4']='=1+1'\nws['D4'].data_type='s'\n"));
        } else {
            path = pyBook(QStringLiteral("wb.epoch=openpyxl.utils.datetime.CALENDAR_MAC_1904\n"
                                         "ws['A1']=datetime.datetime(2024,3,1,13,30)\n"));
        }
        QVERIFY(!path.isEmpty());
        const XlsxResult out = XlsxReader::readNow(path);
        const auto *sheet = std::get_if<XlsxSheet>(&out);
        QVERIFY2(sheet, sheet ? "" : qPrintable(std::get<XlsxError>(out).message));
        QCOMPARE(rowTexts(*sheet), rows);
        QCOMPARE(sheet->rowCount, rowCount);
        if (maker == QLatin1String("writer")) {
            // A numeric cell keeps its value beside its text.
            QCOMPARE(sheet->cell(2, 3).number, std::optional<double>(5.5));
            QVERIFY(!sheet->cell(2, 2).number);
        }
    }

    // Hand-made books: what other makers write and these do not.
    void handMade_data() {
        QTest::addColumn<QByteArray>("rows");
        QTest::addColumn<QByteArray>("shared");
        QTest::addColumn<QByteArray>("styles");
        QTest::addColumn<QByteArray>("workbookPr");
        QTest::addColumn<QStringList>("texts");
        QTest::addColumn<qint64>("rowCount");
        QTest::addColumn<QList<int>>("widths");
        const QByteArray styles = R"(<numFmts count="1"><numFmt numFmtId="164" formatCode="yyyy/m/d"/></numFmts>)"
                                  R"(<cellStyleXfs count="1"><xf numFmtId="14"/></cellStyleXfs>)"
                                  R"(<cellXfs count="4"><xf numFmtId="0"/><xf numFmtId="14"/><xf numFmtId="164"/><xf numFmtId="2"/></cellXfs>)";
        QTest::newRow("rich runs and phonetic text")
            << QByteArray(R"(<row r="1"><c r="A1" t="s"><v>0</v></c><c r="B1" t="s"><v>1</v></c></row>)")
            << QByteArray(R"(<si><r><t>红</t></r><r><rPr><b/></rPr><t xml:space="preserve">色 衬衫</t></r><rPh sb="0" eb="1"><t>hong</t></rPh></si><si><t>&lt;img src=x&gt;</t></si>)")
            << QByteArray() << QByteArray() << QStringList{QStringLiteral("红色 衬衫|<img src=x>")} << qint64(1)
            << QList<int>{2};
        QTest::newRow("dates by style, 1900 and custom")
            << QByteArray(R"(<row r="1"><c r="A1" s="1"><v>45352</v></c><c r="B1" s="2"><v>45352</v></c><c r="C1" s="3"><v>45352</v></c></row>)")
            << QByteArray() << styles << QByteArray() << QStringList{QStringLiteral("2024-03-01|2024-03-01|45352")}
            << qint64(1) << QList<int>{3};
        QTest::newRow("1904 workbook")
            << QByteArray(R"(<row r="1"><c r="A1" s="1"><v>43890</v></c></row>)") << QByteArray() << styles
            << QByteArray(R"(<workbookPr date1904="1"/>)") << QStringList{QStringLiteral("2024-03-01")} << qint64(1)
            << QList<int>{1};
        QTest::newRow("sparse row, absent middle row, cells without reference")
            << QByteArray(R"(<row r="1"><c r="A1" t="inlineStr"><is><t>a</t></is></c><c r="E1"><v>3</v></c></row>)"
                          R"(<row r="3"><c t="inlineStr"><is><t>x</t></is></c><c><v>1</v></c></row>)")
            << QByteArray() << QByteArray() << QByteArray()
            << QStringList{QStringLiteral("a||||3"), QString(), QStringLiteral("x|1")} << qint64(3)
            << QList<int>{5, 0, 2};
        QTest::newRow("trailing formatted rows are not counted")
            << QByteArray(R"(<row r="1"><c r="A1"><v>1</v></c></row><row r="2" s="1" customFormat="1"/>)"
                          R"(<row r="3"><c r="A3" s="1"/><c r="B3" t="inlineStr"><is><t></t></is></c></row>)")
            << QByteArray() << styles << QByteArray() << QStringList{QStringLiteral("1")} << qint64(1) << QList<int>{1};
        QTest::newRow("columns after T: counted in the width, not kept")
            << QByteArray(R"(<row r="1"><c r="T1"><v>20</v></c><c r="U1"><v>21</v></c></row>)")
            << QByteArray() << QByteArray() << QByteArray()
            << QStringList{QStringLiteral("|||||||||||||||||||20")} << qint64(1) << QList<int>{21};
        QTest::newRow("formula values, errors, booleans")
            << QByteArray(R"(<row r="1"><c r="A1"><f>1+1</f><v>2</v></c><c r="B1" t="str"><f>"a"&amp;"b"</f><v>ab</v></c>)"
                          R"(<c r="C1" t="e"><f>1/0</f><v>#DIV/0!</v></c><c r="D1" t="b"><v>0</v></c><c r="E1"><f>A1</f></c></row>)")
            << QByteArray() << QByteArray() << QByteArray() << QStringList{QStringLiteral("2|ab|#DIV/0!|FALSE|")}
            << qint64(1) << QList<int>{5};
        QTest::newRow("prefixed names, comments, CDATA, character references, spaced values")
            << QByteArray(R"(<x:row xmlns:x="http://schemas.openxmlformats.org/spreadsheetml/2006/main" r="1">)"
                          R"(<x:c r="A1" t="inlineStr"><x:is><x:t><![CDATA[a<b&amp;]]>&#x4E2D;&#25991;</x:t></x:is></x:c>)"
                          R"(<!-- <c r="C1"><v>9</v></c> --><?note x?><x:c r = 'B1' t="s"><x:v> 0 </x:v></x:c></x:row>)")
            << QByteArray(R"(<si><t>&quot;A&apos;</t></si>)") << QByteArray() << QByteArray()
            << QStringList{QStringLiteral("a<b&amp;中文|\"A'")} << qint64(1) << QList<int>{2};
    }
    void handMade() {
        QFETCH(QByteArray, rows);
        QFETCH(QByteArray, shared);
        QFETCH(QByteArray, styles);
        QFETCH(QByteArray, workbookPr);
        QFETCH(QStringList, texts);
        QFETCH(qint64, rowCount);
        QFETCH(QList<int>, widths);
        const QString path = zipBook(handBook(rows, shared, styles, workbookPr));
        QVERIFY(!path.isEmpty());
        const XlsxResult out = XlsxReader::readNow(path);
        const auto *sheet = std::get_if<XlsxSheet>(&out);
        QVERIFY2(sheet, sheet ? "" : qPrintable(std::get<XlsxError>(out).message));
        QCOMPARE(rowTexts(*sheet).mid(0, texts.size()), texts);
        QCOMPARE(sheet->rowCount, rowCount);
        QCOMPARE(sheet->widths.mid(0, widths.size()), widths);
        QCOMPARE(sheet->name, QStringLiteral("数据"));
    }

    // A sheet of many chunks: tags, entities and multi-byte characters cut by a chunk's end
    // read as whole ones, at every offset the rows' varying lengths bring to the cut.
    void chunkBoundaries() {
        QByteArray rows;
        QStringList expected;
        for (int r = 1; r <= 4000; ++r) {
            const QByteArray pad(r % 7, 'p');
            rows += "<row r=\"" + QByteArray::number(r) + "\"><c r=\"A" + QByteArray::number(r) +
                    "\" t=\"inlineStr\"><is><t>" + pad + "&amp;货&#x54C1;&lt;" + QByteArray::number(r) +
                    "</t></is></c><c r=\"B" + QByteArray::number(r) + "\"><v>" + QByteArray::number(r) + ".5</v></c></row>";
            expected << QString::fromUtf8(pad) + QStringLiteral("&货品<%1|%1.5").arg(r);
        }
        QVERIFY(rows.size() > 4 * XlsxLimits::kChunkBytes);
        const QString path = zipBook(handBook(rows));
        XlsxLimits all;
        all.keepRows = 0;
        const XlsxResult out = XlsxReader::readNow(path, all);
        const auto *sheet = std::get_if<XlsxSheet>(&out);
        QVERIFY2(sheet, sheet ? "" : qPrintable(std::get<XlsxError>(out).message));
        QCOMPARE(rowTexts(*sheet), expected);
        QCOMPARE(sheet->cell(4000, 2).number, std::optional<double>(4000.5));
    }

    // A formula stored without its value is kept and marked (no number, not empty); a number
    // with a date style is marked as a date; a plain number is neither.
    void valueMarks() {
        const QByteArray styles = R"(<cellXfs count="2"><xf numFmtId="0"/><xf numFmtId="14"/></cellXfs>)";
        const QString path = zipBook(handBook(
            R"(<row r="1"><c r="A1" s="1"><v>45355</v></c><c r="B1"><f>C1*3</f></c><c r="C1"><v>5</v></c></row>)",
            QByteArray(), styles));
        const XlsxResult out = XlsxReader::readNow(path);
        const auto *sheet = std::get_if<XlsxSheet>(&out);
        QVERIFY(sheet);
        QVERIFY(sheet->cell(1, 1).date);
        QCOMPARE(sheet->cell(1, 1).number, std::optional<double>(45355));
        QVERIFY(sheet->cell(1, 2).noValue && !sheet->cell(1, 2).number && !sheet->cell(1, 2).isEmpty());
        QVERIFY(!sheet->cell(1, 3).date && !sheet->cell(1, 3).noValue);
    }

    // The memory of what is kept is counted in cells and shared strings together: a bound
    // below the two texts' own bytes stops the read with its message; the default reads it.
    void keptMemoryBound_data() {
        QTest::addColumn<qint64>("bound");
        QTest::addColumn<bool>("read");
        QTest::newRow("below the texts' bytes") << qint64(2 * 1200) << false;
        QTest::newRow("the default bound") << XlsxLimits::kMaxKeptBytes << true;
    }
    void keptMemoryBound() {
        QFETCH(qint64, bound);
        QFETCH(bool, read);
        const QByteArray cellText(600, 'x'), sharedText(600, 'y');
        const QString path = zipBook(handBook("<row r=\"1\"><c r=\"A1\" t=\"inlineStr\"><is><t>" + cellText +
                                                  "</t></is></c><c r=\"B1\" t=\"s\"><v>0</v></c></row>",
                                              "<si><t>" + sharedText + "</t></si>"));
        XlsxLimits limits;
        limits.maxKeptBytes = bound;
        const XlsxResult out = XlsxReader::readNow(path, limits);
        if (read) {
            const auto *sheet = std::get_if<XlsxSheet>(&out);
            QVERIFY(sheet);
            QCOMPARE(sheet->cell(1, 2).text.size(), 600);
        } else {
            QVERIFY(std::holds_alternative<XlsxError>(out));
            QCOMPARE(std::get<XlsxError>(out).message, QStringLiteral("excel文件的文本过多，无法读取"));
        }
    }

    // The program's own export, every row kept, is read back whole: its texts (over ten million
    // characters) are more than a character count that a normal sheet reaches would allow.
    // The 100,000-row sheet is the benchmark's; this one has fewer, longer texts.
    void wholeExportKept() {
        constexpr int kRows = 8000, kColumns = 20;
        const auto text = [](int r, int c) {
            return QStringLiteral("货品名称%1-%2 规格型号颜色尺码 产地说明备注 批次供应商仓位条码 %3")
                .arg(r)
                .arg(c)
                .arg(QString(60, QChar(u'长')));
        };
        QList<ExcelModel::Row> rows;
        rows.reserve(kRows);
        qint64 chars = 0;
        for (int r = 1; r <= kRows; ++r) {
            ExcelModel::Row row;
            for (int c = 0; c < kColumns; ++c) {
                if (c % 4 == 0) {
                    row << QVariant(r * 1.5 + c);
                } else {
                    row << QVariant(text(r, c));
                    chars += text(r, c).size();
                }
            }
            rows << row;
        }
        QVERIFY(chars > 10'000'000);
        const QString path = writerBook(rows);
        rows.clear();
        XlsxLimits all;
        all.keepRows = 0;
        const XlsxResult out = XlsxReader::readNow(path, all);
        const auto *error = std::get_if<XlsxError>(&out);
        QVERIFY2(!error, error ? qPrintable(error->message) : "");
        const auto &sheet = std::get<XlsxSheet>(out);
        QCOMPARE(sheet.rowCount, qint64(kRows));
        QCOMPARE(sheet.rows.size(), qsizetype(kRows));
        for (int r = 1; r <= kRows; ++r) {
            QCOMPARE(sheet.width(r), kColumns);
            for (int c = 0; c < kColumns; ++c) {
                if (c % 4 == 0)
                    QCOMPARE(sheet.cell(r, c + 1).number, std::optional<double>(r * 1.5 + c));
                else
                    QCOMPARE(sheet.text(r, c + 1), text(r, c));
            }
        }
    }

    // The first sheet in workbook order is the one its relation names, whatever the part's name.
    void firstSheetByRelation() {
        QList<Entry> book{
            {QStringLiteral("xl/workbook.xml"),
             workbookXml(R"(<sheet name="明细" sheetId="2" r:id="rId7"/><sheet name="Sheet1" sheetId="1" r:id="rId1"/>)")},
            {QStringLiteral("xl/_rels/workbook.xml.rels"),
             relsXml(rel("rId1", "worksheet", "worksheets/sheet1.xml") + rel("rId7", "worksheet", "/xl/worksheets/data.xml"))},
            {QStringLiteral("xl/worksheets/sheet1.xml"), sheetXml(R"(<row r="1"><c r="A1" t="inlineStr"><is><t>wrong</t></is></c></row>)")},
            {QStringLiteral("xl/worksheets/data.xml"), sheetXml(R"(<row r="1"><c r="A1" t="inlineStr"><is><t>right</t></is></c></row>)")},
        };
        const XlsxResult out = XlsxReader::readNow(zipBook(book));
        const auto *sheet = std::get_if<XlsxSheet>(&out);
        QVERIFY(sheet);
        QCOMPARE(sheet->name, QStringLiteral("明细"));
        QCOMPARE(sheet->text(1, 1), QStringLiteral("right"));
    }

    // Rows past the kept ones are only counted; the count is the true one.
    void keptRowsAndTrueCount() {
        QList<ExcelModel::Row> rows;
        for (int i = 1; i <= 700; ++i)
            rows << ExcelModel::Row{qint64(i), QStringLiteral("t%1").arg(i)};
        const QString path = writerBook(rows);
        XlsxResult out = XlsxReader::readNow(path);
        auto *sheet = std::get_if<XlsxSheet>(&out);
        QVERIFY(sheet);
        QCOMPARE(sheet->rowCount, qint64(700));
        QCOMPARE(sheet->rows.size(), qsizetype(XlsxLimits::kImportKeepRows));
        QCOMPARE(sheet->text(501, 2), QStringLiteral("t501"));
        XlsxLimits all;
        all.keepRows = 0;
        out = XlsxReader::readNow(path, all);
        sheet = std::get_if<XlsxSheet>(&out);
        QVERIFY(sheet);
        QCOMPARE(sheet->rows.size(), qsizetype(700));
        QCOMPARE(sheet->text(700, 1), QStringLiteral("700"));
    }

    // A row past the kept ones is counted by the same rule as a kept one, though its cells
    // are never built: the last row holding a value, whatever the kind of that value.
    void countedRowsPastTheKept_data() {
        QTest::addColumn<QByteArray>("cell");
        QTest::addColumn<qint64>("rowCount");
        QTest::newRow("number") << QByteArray(R"(<c r="A3"><v>7</v></c>)") << qint64(3);
        QTest::newRow("inline text") << QByteArray(R"(<c r="B3" t="inlineStr"><is><t>x</t></is></c>)") << qint64(3);
        QTest::newRow("empty inline text") << QByteArray(R"(<c r="B3" t="inlineStr"><is><t></t></is></c>)") << qint64(1);
        QTest::newRow("styled, no value") << QByteArray(R"(<c r="A3" s="1"/>)") << qint64(1);
        QTest::newRow("formula without value") << QByteArray(R"(<c r="A3"><f>A1</f></c>)") << qint64(3);
        QTest::newRow("shared string") << QByteArray(R"(<c r="A3" t="s"><v>0</v></c>)") << qint64(3);
        QTest::newRow("shared, index not a number") << QByteArray(R"(<c r="A3" t="s"><v>x</v></c>)") << qint64(1);
        QTest::newRow("shared formula without value") << QByteArray(R"(<c r="A3" t="s"><f>A1</f></c>)") << qint64(3);
        QTest::newRow("boolean") << QByteArray(R"(<c r="A3" t="b"><v>1</v></c>)") << qint64(3);
        QTest::newRow("past column T") << QByteArray(R"(<c r="Z3" t="inlineStr"><is><t>z</t></is></c>)") << qint64(3);
        QTest::newRow("entity in the type") << QByteArray("<c r=\"A3\" t=\"&#115;\"><v>0</v></c>") << qint64(3);
    }
    void countedRowsPastTheKept() {
        QFETCH(QByteArray, cell);
        QFETCH(qint64, rowCount);
        const QString path = zipBook(handBook(R"(<row r="1"><c r="A1"><v>1</v></c></row><row r="3">)" + cell + "</row>",
                                              R"(<si><t>s</t></si>)"));
        for (const qint64 keep : {qint64(1), qint64(0)}) {
            XlsxLimits limits;
            limits.keepRows = keep;
            const XlsxResult out = XlsxReader::readNow(path, limits);
            const auto *sheet = std::get_if<XlsxSheet>(&out);
            QVERIFY2(sheet, sheet ? "" : qPrintable(std::get<XlsxError>(out).message));
            QCOMPARE(sheet->rowCount, rowCount);
            QCOMPARE(sheet->rows.size(), keep ? qsizetype(1) : qsizetype(rowCount));
        }
    }

    // Hostile or broken files end with their kind of error and a message.
    void hostile_data() {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<int>("expected");
        QTest::newRow("xls bytes") << QStringLiteral("xls") << int(XlsxError::Kind::xlsFile);
        QTest::newRow("text file") << QStringLiteral("text") << int(XlsxError::Kind::notZip);
        QTest::newRow("empty file") << QStringLiteral("empty") << int(XlsxError::Kind::notZip);
        QTest::newRow("truncated zip") << QStringLiteral("truncated") << int(XlsxError::Kind::truncated);
        QTest::newRow("no workbook") << QStringLiteral("noWorkbook") << int(XlsxError::Kind::noSheet);
        QTest::newRow("no sheets") << QStringLiteral("noSheets") << int(XlsxError::Kind::noSheet);
        QTest::newRow("missing sheet part") << QStringLiteral("missingPart") << int(XlsxError::Kind::missingSheet);
        QTest::newRow("relation out of the archive") << QStringLiteral("escape") << int(XlsxError::Kind::missingSheet);
        QTest::newRow("DOCTYPE with entities") << QStringLiteral("doctype") << int(XlsxError::Kind::xml);
        QTest::newRow("not well-formed") << QStringLiteral("badXml") << int(XlsxError::Kind::xml);
        QTest::newRow("unknown entity") << QStringLiteral("entity") << int(XlsxError::Kind::xml);
        QTest::newRow("sheet cut before its end") << QStringLiteral("unclosed") << int(XlsxError::Kind::xml);
        QTest::newRow("row past the sheet's end") << QStringLiteral("bigRow") << int(XlsxError::Kind::xml);
    }
    void hostile() {
        QFETCH(QString, kind);
        QFETCH(int, expected);
        QString path = newPath();
        const QByteArray okRow = R"(<row r="1"><c r="A1"><v>1</v></c></row>)";
        if (kind == QLatin1String("xls") || kind == QLatin1String("text") || kind == QLatin1String("empty")) {
            QFile f(path);
            f.open(QIODevice::WriteOnly);
            if (kind == QLatin1String("xls"))
                f.write(QByteArray("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1") + QByteArray(4096, '\0'));
            else if (kind == QLatin1String("text"))
                f.write("货号,品名\n1001,衬衫\n");
        } else if (kind == QLatin1String("truncated")) {
            QList<ExcelModel::Row> rows(200, ExcelModel::Row{QStringLiteral("衬衫"), 1.5});
            const QByteArray whole = ExcelModel::encodeXlsx(rows);
            QFile f(path);
            f.open(QIODevice::WriteOnly);
            f.write(whole.left(whole.size() / 2));
        } else if (kind == QLatin1String("noWorkbook")) {
            path = zipBook({{QStringLiteral("readme.txt"), "hello"}});
        } else if (kind == QLatin1String("noSheets")) {
            auto book = handBook(okRow);
            book[1].data = workbookXml({});
            path = zipBook(book);
        } else if (kind == QLatin1String("missingPart")) {
            auto book = handBook(okRow);
            book.removeAt(3);
            path = zipBook(book);
        } else if (kind == QLatin1String("escape")) {
            auto book = handBook(okRow);
            book[2].data = relsXml(rel("rId1", "worksheet", "../../../etc/passwd"));
            path = zipBook(book);
        } else if (kind == QLatin1String("doctype")) {
            auto book = handBook(okRow);
            book[3].data = R"(<?xml version="1.0"?><!DOCTYPE lolz [<!ENTITY lol "lol"><!ENTITY lol2 "&lol;&lol;&lol;&lol;&lol;&lol;&lol;&lol;">]>)"
                           "<worksheet " + kNs + "><sheetData><row r=\"1\"><c r=\"A1\" t=\"inlineStr\"><is><t>&lol2;</t></is></c></row></sheetData></worksheet>";
            path = zipBook(book);
        } else if (kind == QLatin1String("badXml")) {
            auto book = handBook(okRow);
            book[3].data = sheetXml("<row r=\"1\"><c r=\"A1\"><v>1</v></row>");
            path = zipBook(book);
        } else if (kind == QLatin1String("entity")) {
            path = zipBook(handBook(R"(<row r="1"><c r="A1" t="inlineStr"><is><t>&nbsp;</t></is></c></row>)"));
        } else if (kind == QLatin1String("unclosed")) {
            auto book = handBook(okRow);
            book[3].data = sheetXml(okRow).chopped(40);
            path = zipBook(book);
        } else if (kind == QLatin1String("bigRow")) {
            path = zipBook(handBook(R"(<row r="1048577"><c r="A1048577"><v>1</v></c></row>)"));
        }
        QVERIFY(!path.isEmpty());
        const XlsxResult out = XlsxReader::readNow(path);
        const auto *error = std::get_if<XlsxError>(&out);
        QVERIFY(error);
        QCOMPARE(int(error->kind), expected);
        QVERIFY(!error->message.isEmpty());
        if (error->sheetUnreadable())
            QCOMPARE(error->message, QStringLiteral("excel文件读取失败！请确认是否为xlsx格式的文件"));
    }

    // Each bound stops a read at its own limit.
    void bounds_data() {
        QTest::addColumn<QString>("bound");
        QTest::addColumn<int>("expected");
        QTest::newRow("file size") << QStringLiteral("fileSize") << int(XlsxError::Kind::tooLarge);
        QTest::newRow("an entry inflating past the cap") << QStringLiteral("inflated") << int(XlsxError::Kind::inflateLimit);
        QTest::newRow("inflate ratio") << QStringLiteral("ratio") << int(XlsxError::Kind::inflateLimit);
        QTest::newRow("shared strings") << QStringLiteral("shared") << int(XlsxError::Kind::sharedStrings);
        QTest::newRow("small parts") << QStringLiteral("smallPart") << int(XlsxError::Kind::inflateLimit);
    }
    void bounds() {
        QFETCH(QString, bound);
        QFETCH(int, expected);
        XlsxLimits limits;
        // A sheet of 2 MiB of padding (blanks between rows compress about 1000 times).
        QByteArray rows = R"(<row r="1"><c r="A1" t="s"><v>0</v></c></row>)";
        rows += QByteArray(2 * 1024 * 1024, ' ');
        QByteArray shared = "<si><t>a</t></si><si><t>b</t></si><si><t>c</t></si>";
        auto book = handBook(rows, shared);
        if (bound == QLatin1String("fileSize")) {
            limits.maxFileBytes = 1000;
        } else if (bound == QLatin1String("inflated")) {
            limits.maxInflatedBytes = 1024 * 1024;
        } else if (bound == QLatin1String("ratio")) {
            limits.ratioFloorBytes = 64 * 1024;
            limits.maxInflateRatio = 100;
        } else if (bound == QLatin1String("shared")) {
            limits.maxSharedStrings = 2;
        } else if (bound == QLatin1String("smallPart")) {
            limits.maxSmallPartBytes = 1024;
            book[1].data += QByteArray(4096, ' ');
        }
        const QString path = zipBook(book);
        QVERIFY(!path.isEmpty());
        const XlsxResult out = XlsxReader::readNow(path, limits);
        const auto *error = std::get_if<XlsxError>(&out);
        QVERIFY2(error, "read although past the bound");
        QCOMPARE(int(error->kind), expected);
        // The defaults read the same book.
        QVERIFY(std::holds_alternative<XlsxSheet>(XlsxReader::readNow(path)));
    }

    // A bomb past the default caps ends early, without inflating all of it.
    void zipBombEndsEarly() {
        const QString path = newPath();
        QVERIFY(runPython(QStringLiteral(
            "import sys,zipfile\n"
            "wb=b'<workbook xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\" xmlns:r=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships\"><sheets><sheet name=\"s\" sheetId=\"1\" r:id=\"rId1\"/></sheets></workbook>'\n"
            "rels=b'<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\"><Relationship Id=\"rId1\" Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/worksheet\" Target=\"worksheets/sheet1.xml\"/></Relationships>'\n"
            "with zipfile.ZipFile(sys.argv[1],'w',zipfile.ZIP_DEFLATED) as z:\n"
            "  z.writestr('xl/workbook.xml',wb)\n  z.writestr('xl/_rels/workbook.xml.rels',rels)\n"
            "  with z.open('xl/worksheets/sheet1.xml','w',force_zip64=True) as f:\n"
            "    f.write(b'<worksheet><sheetData>')\n"
            "    blk=b' '*(1<<20)\n"
            "    for i in range(300): f.write(blk)\n"),
            {path}));
        QVERIFY(QFileInfo(path).size() < 4 * 1024 * 1024);
        const XlsxResult out = XlsxReader::readNow(path);
        const auto *error = std::get_if<XlsxError>(&out);
        QVERIFY(error);
        QCOMPARE(error->kind, XlsxError::Kind::inflateLimit);
    }

    // One million honest rows are read and counted, the kept rows bounded; meanwhile the event
    // loop keeps its turn.
    void millionRowsCountedWhileTheLoopRuns() {
        const QString path = newPath();
        QVERIFY(runPython(QStringLiteral(
            "import sys,zipfile\n"
            "wb=b'<workbook xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\" xmlns:r=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships\"><sheets><sheet name=\"s\" sheetId=\"1\" r:id=\"rId1\"/></sheets></workbook>'\n"
            "rels=b'<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\"><Relationship Id=\"rId1\" Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/worksheet\" Target=\"worksheets/sheet1.xml\"/></Relationships>'\n"
            "with zipfile.ZipFile(sys.argv[1],'w',zipfile.ZIP_DEFLATED) as z:\n"
            "  z.writestr('xl/workbook.xml',wb)\n  z.writestr('xl/_rels/workbook.xml.rels',rels)\n"
            "  with z.open('xl/worksheets/sheet1.xml','w',force_zip64=True) as f:\n"
            "    f.write(b'<worksheet><sheetData>')\n"
            "    for i in range(1,1000001): f.write(b'<row r=\"%d\"><c r=\"A%d\"><v>%d</v></c></row>' % (i,i,i))\n"
            "    f.write(b'</sheetData></worksheet>')\n"),
            {path}));
        int ticks = 0;
        QTimer timer;
        QObject::connect(&timer, &QTimer::timeout, [&] { ++ticks; });
        timer.start(1);
        const XlsxResult out = testenv::wait(XlsxReader::read(path));
        const auto *sheet = std::get_if<XlsxSheet>(&out);
        QVERIFY2(sheet, sheet ? "" : qPrintable(std::get<XlsxError>(out).message));
        QCOMPARE(sheet->rowCount, qint64(1000000));
        QCOMPARE(sheet->rows.size(), qsizetype(XlsxLimits::kImportKeepRows));
        QCOMPARE(sheet->text(501, 1), QStringLiteral("501"));
        QVERIFY(ticks > 5);
    }

    // Files are read on workers while the window's thread switches the language's tables: the
    // error is worded on this thread, by the tables it holds then.
    void readsOnWorkersWhileTheLanguageChanges() {
        const QString path = newPath();
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("no workbook at all");
        f.close();
        const QString notZip = QStringLiteral("文件不是xlsx格式的excel文件");
        const QStringList words{QStringLiteral("Not a workbook"), QStringLiteral("No workbook")};
        Language::setFrameLocale(FrameLocale{QStringLiteral("en"), QString(), QString()});
        const auto restore = qScopeGuard([] {
            Language::setFrameLocale(std::nullopt);
            Language::setFrameTables({});
        });
        const auto swapTables = [&](int i) {
            // A new table each time: the one before it is freed.
            auto table = std::make_shared<TransMap>();
            table->insert(notZip, words[i % 2]);
            Language::setFrameTables({{QStringLiteral("en"), table}});
        };
        swapTables(0);
        int wrong = 0;
        for (int round = 0; round < 8; ++round) {
            std::vector<QCoro::Task<XlsxResult>> reads;
            for (int i = 0; i < 16; ++i)
                reads.push_back(XlsxReader::read(path));
            const auto running = [&reads] {
                return std::any_of(reads.begin(), reads.end(), [](const auto &r) { return !r.isReady(); });
            };
            for (int i = 1; running(); ++i) {
                swapTables(i);
                if (i % 8 == 0)
                    QCoreApplication::processEvents();
            }
            for (auto &read : reads) {
                const XlsxResult out = QCoro::waitFor(std::move(read));
                const auto *error = std::get_if<XlsxError>(&out);
                if (!error || error->kind != XlsxError::Kind::notZip || !words.contains(error->message))
                    ++wrong;
            }
        }
        QCOMPARE(wrong, 0);
    }
};

QTEST_GUILESS_MAIN(TstXlsxReader)

#include "tst_xlsx_reader.moc"

} // namespace tst_xlsx_reader
