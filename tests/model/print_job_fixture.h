#pragma once
// Receipt rows and label entries for the job tests: rows built by hand as the row builder
// leaves them (cells with their template fields), a goods table the builder lays out for the
// printer's grid, and label fields as the fill leaves them.
#include "model/core_wiring.h"
#include "model/print_bill_fixture.h"
#include "model/print/print_job_lines.h"
#include "model/print/print_row.h"
#include "util/env.h"
#include "util/firm_format.h"

#include <QFile>

namespace printjobfix {
using Json = nlohmann::ordered_json;

struct Cell {
    QString type = QStringLiteral("text");
    QString text;
    qint64 width = 0;
    qint64 height = 0;
    std::optional<qint64> align = 0;
    qint64 weight = 0;
    double widthScale = 1;
    double heightScale = 1;
};

inline PrintRowPtr row(const QList<Cell> &cells, int rowHeight = 0, bool start = false, bool end = false,
                       const QString &rowType = QStringLiteral("text")) {
    auto r = std::make_shared<PrintRow>();
    r->templateRow->rowType = rowType;
    r->rowHeight = rowHeight;
    r->startTableLine = start;
    r->endTableLine = end;
    for (const Cell &c : cells) {
        PrtTemplateDataRowField f;
        f.type = c.type;
        f.width = c.width;
        f.height = c.height;
        f.align = c.align;
        f.weight = c.weight;
        f.widthScale = c.widthScale;
        f.heightScale = c.heightScale;
        r->cells << std::make_shared<PrintCell>(c.text, f);
    }
    return r;
}

// A framed goods table as the row builder lays it out for a 58 mm roll's grid (one column
// for a code up to 255, as the printer counts it): borders, the head and two goods lines.
inline QList<PrintRowPtr> gridGoodsTable() {
    wireCore();
    ENV::isDesktop = true;
    PrintModel::reset();
    PrintSettings::printFontSize = 10;
    firmFormat().decimalTotal = 2;
    printbill::BillSetup setup;
    setup.pageType = 0;
    setup.mode = 0;
    setup.border = 3;
    setup.columns = 4;
    setup.headRow = false;
    setup.footRow = false;
    const Json goods = Json::array({{{"auto_id", 1}, {"id", 101}, {"name", "Cola 500ml"}, {"code", "XS-0001"}, {"qty", 12},
                                     {"price", 6.5}, {"total", 78.0}, {"item_list", Json::array()}},
                                    {{"auto_id", 2}, {"id", 102}, {"name", "衬衫"}, {"code", "XS-0002"}, {"qty", 2},
                                     {"price", 3.0}, {"total", 6.0}, {"item_list", Json::array()}}});
    if (!printbill::buildBill(setup, goods))
        return {};
    QList<PrintRowPtr> rows = testenv::wait(PrintModel::instance().buildGridRows(printbill::kBillId));
    PrintModel::reset();
    return rows;
}

// The fixture bill: a centred double-width title, a framed goods table built for the
// printer's grid, a picture row, a double-height total in a tall row, and a text beside a QR
// code.
inline QList<PrintRowPtr> fixtureBill() {
    QList<PrintRowPtr> bill{
        row({{QStringLiteral("text"), QStringLiteral("销售单"), 1, 0, 1, 1}}),
        row({{QStringLiteral("field"), QStringLiteral("单号：XS-0001"), 0, 0, 0},
             {QStringLiteral("field"), QStringLiteral("2026-12-16"), 0, 0, 2}}),
    };
    bill << gridGoodsTable();
    bill << row({{QStringLiteral("image"), QStringLiteral("logo")}}, 0, false, false, QStringLiteral("image"))
         << row({{QStringLiteral("total"), QStringLiteral("合计：84.00"), 48, 1, std::nullopt, 1}}, 1)
         << row({{QStringLiteral("text"), QStringLiteral("扫码关注")}, {QStringLiteral("qrcode"), QStringLiteral("https://q.example/1")}});
    return bill;
}

inline QString jobText(const Json &config, const QList<PrintLineData> &lines) {
    QString out = QString::fromStdString(config.dump()) + u'\n';
    for (const auto &l : lines)
        out += QString::fromStdString(l.toJson().dump()) + u'\n';
    return out;
}

inline QString goldenPath(const QString &name) {
    return QStringLiteral(TEST_DATA_DIR "/model/golden/print_jobs/") + name;
}

// Compares with the golden file, or rewrites it under ERP_UPDATE_GOLDEN=1.
inline bool matchesGolden(const QString &name, const QByteArray &bytes) {
    QFile f(goldenPath(name));
    if (qEnvironmentVariableIsSet("ERP_UPDATE_GOLDEN")) {
        if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate))
            return false;
        f.write(bytes);
        return true;
    }
    if (!f.open(QIODevice::ReadOnly)) {
        qWarning("missing golden file %s", qPrintable(goldenPath(name)));
        return false;
    }
    const QByteArray want = f.readAll();
    if (want == bytes)
        return true;
    qsizetype i = 0;
    while (i < want.size() && i < bytes.size() && want.at(i) == bytes.at(i))
        ++i;
    qWarning("%s differs at byte %lld (want %lld bytes, got %lld)", qPrintable(name), static_cast<long long>(i),
             static_cast<long long>(want.size()), static_cast<long long>(bytes.size()));
    return false;
}

inline LabelTemplateDataFields labelField(const QString &type, const QString &value, qint64 x, qint64 y,
                                          double width = 1, double height = 1) {
    LabelTemplateDataFields f;
    f.type = type;
    f.value = value;
    f.x = x;
    f.y = y;
    f.width = width;
    f.height = height;
    return f;
}

inline LabelTemplateData labelTemplate() {
    LabelTemplateData t;
    t.width = 40;
    t.height = 30;
    t.gap = 2;
    t.name = QStringLiteral("40×30");
    return t;
}

// The fixture label: a name, a wrapped long name, a price centred across the label, a
// batch-number barcode and a QR code.
inline QList<LabelTemplateDataFields> fixtureLabelFields() {
    auto name = labelField(QStringLiteral("field"), QStringLiteral("可乐 500ml"), 5, 10);
    auto wrapped = labelField(QStringLiteral("field"), QStringLiteral("冰镇柠檬红茶饮料清爽夏日限定款大瓶装一整箱"), 0, 2);
    wrapped.wrap = 1;
    auto price = labelField(QStringLiteral("text"), QStringLiteral("¥6.00"), 3, 14, 2, 2);
    price.spaceBetween = 1;
    price.labelWidth = 18;
    price.align = 1;
    auto bars = labelField(QStringLiteral("barcode"), QStringLiteral("B2024-07"), 2, 18, 30, 6);
    bars.exValue = QStringLiteral("CODE128");
    bars.bold = 1;
    auto qr = labelField(QStringLiteral("qrcode"), QStringLiteral("https://q.example/g/1"), 30, 18, 8, 8);
    return {name, wrapped, price, bars, qr};
}
} // namespace printjobfix
