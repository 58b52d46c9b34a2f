#pragma once
// Bills laid out on paper in the page tests: a template whose rows are a head text row, a goods
// table and a foot text row, its paper prepared as the printing screens do, and rows built
// into billRowMap under one bill id.
#include "model/print/print_bill_pdf.h"
#include "model/print/print_model.h"
#include "model/print_table_fixture.h"
#include "test_env.h"

namespace printbill {
using Json = nlohmann::ordered_json;
constexpr qint64 kBillId = 7;

inline PrtTemplateDataRow textRow(const QString &text, const QString &key = {}) {
    PrtTemplateDataRow r;
    r.rowType = QStringLiteral("text");
    r.firstRowHeight = 0;
    PrtTemplateDataRowField f;
    f.type = key.isEmpty() ? QStringLiteral("text") : QStringLiteral("field");
    f.entity = QStringLiteral("bill");
    f.key = key;
    f.value = text;
    f.exValue = key.isEmpty() ? QString() : text;
    f.style = QStringLiteral("普通文本");
    f.align = 0;
    f.wrap = 1;
    r.field = {f};
    return r;
}

struct BillSetup {
    qint64 pageType = 4; // A4
    qint64 mode = 2;
    qint64 border = 3;
    bool headShown = true;
    bool totals = false;
    bool headRow = true;
    bool footRow = true;
    bool capital = false;
    int lines = 40;
    qint64 pageDiv = 1;
    qint64 pageNo = 0;
    std::optional<double> margin;
    double amount = 1.1;
    int textLines = 0; // a template of that many text rows and nothing else
    int columns = 3;   // name, [code, [price,]] qty, total; the total under the last
};

// Goods lines with an amount each, for the summary style.
inline Json goodsLines(int n, double amount) {
    Json list = Json::array();
    for (int i = 0; i < n; ++i)
        list.push_back({{"auto_id", i + 1}, {"id", 100 + i}, {"name", "货品" + std::to_string(i + 1)},
                        {"code", "G" + std::to_string(i + 1)}, {"qty", 1}, {"price", amount}, {"total", amount},
                        {"item_list", Json::array()}});
    return list;
}

// Makes the template current, prepares its paper and builds the bill's rows; returns the paper.
inline PrintPageType *buildBill(const BillSetup &b, Json goods = Json()) {
    using namespace printfixture;
    auto &model = PrintModel::instance();
    PrtTemplateData t;
    t.id = 1;
    t.pageType = b.pageType;
    t.printType = b.mode;
    t.pageDiv = b.pageDiv;
    t.pageNo = b.pageNo;
    t.pageWidth = PAGE_TYPES()[int(b.pageType)].widthMm;
    if (b.margin) {
        t.marginTop = t.marginBottom = *b.margin;
    }
    for (int i = 0; i < b.textLines; ++i)
        t.row << textRow(QStringLiteral("第%1行").arg(i + 1));
    if (b.textLines > 0) {
        // nothing else
    } else if (b.headRow)
        t.row << textRow(QStringLiteral("销售单号："), QStringLiteral("code"));
    auto name = goodsCol(QStringLiteral("name"), QStringLiteral("名称"));
    auto qty = goodsCol(QStringLiteral("qty"), QStringLiteral("数量"), QStringLiteral("qty"));
    auto total = goodsCol(QStringLiteral("total"), QStringLiteral("金额"), QStringLiteral("total"));
    total.pivotKey = QStringLiteral("sum");
    QList<PrtTemplateDataRowField> cols{name};
    if (b.columns >= 4)
        cols << goodsCol(QStringLiteral("code"), QStringLiteral("编码"));
    if (b.columns >= 5)
        cols << goodsCol(QStringLiteral("price"), QStringLiteral("单价"), QStringLiteral("price"));
    cols << qty << total;
    std::optional<QList<TmpDataRowTotal>> totals;
    if (b.totals)
        totals = QList<TmpDataRowTotal>{printfixture::total(QString::number(cols.size() - 1), QStringLiteral("total"),
                                                            QStringLiteral("total"), QStringLiteral("合计"))};
    const auto table = tableRow(cols, 0, b.border, !b.headShown, totals);
    if (b.textLines == 0)
        t.row << *table->templateRow;
    if (b.capital && b.textLines == 0) {
        auto words = textRow(QStringLiteral("大写："), QStringLiteral("sum_final_total"));
        words.field[0].style = QStringLiteral("中文大写");
        words.field[0].wrap = 0;
        t.row << words;
    }
    if (b.footRow && b.textLines == 0)
        t.row << textRow(QStringLiteral("签收人：____________"));
    PrintPageType &paper = PAGE_TYPES()[int(b.pageType)];
    paper.pageDiv = int(qMax<qint64>(1, b.pageDiv));
    paper.printType = int(b.mode);
    paper.pageNo = int(b.pageNo);
    if (b.margin)
        paper.mTop = paper.mBottom = *b.margin;
    if (!model.initTemplate(t))
        return nullptr;
    model.moduleData = Json::object();
    model.moduleData["bill"] = {{"code", "XS-20240501-0001"}, {"sum_final_total", 1234.5}};
    model.moduleData["goods"] = goods.is_null() ? goodsLines(b.lines, b.amount) : goods;
    model.billDataMap[kBillId] = model.moduleData;
    testenv::wait(model.buildPrintRowList());
    model.billRowMap[kBillId] = model.printRowList;
    return &paper;
}

inline QList<PrintPageEntry> layout(PrintPageType *paper, bool pdf = true) {
    return QCoro::waitFor(PrintBillPdf::_buildPageContent(PrintModel::instance().currentTemplate(), paper,
                                                          kBillId, pdf));
}

inline QString boxText(const PrintPageBox &b) {
    QString out;
    if (b.drawn)
        for (const auto &c : b.drawn->cells)
            out += c->text;
    return out;
}
} // namespace printbill
