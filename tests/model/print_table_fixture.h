#pragma once
// Shared by the goods table tests: columns, templates, the sales bill's goods lines, the text
// form of built rows and the golden files they are compared with.
//
// Golden files live in tests/model/golden/print_tables/. When a change of the printed tables
// is meant, run the test once with ERP_UPDATE_GOLDEN=1 in the environment: it rewrites the
// files instead of comparing, and the diff is then read by eye before it is committed.
#include "model/print/print_model.h"

#include <QFile>
#include <QtTest>

namespace printfixture {
using Json = nlohmann::ordered_json;

inline PrtTemplateDataRowField column(const QString &key, const QString &title, const QString &style,
                                      const QString &sub = {}, const QString &format = {}, qint64 flex = 1) {
    PrtTemplateDataRowField f;
    f.type = QStringLiteral("field");
    f.key = key;
    f.title = title;
    f.style = style;
    f.entity = QStringLiteral("goods");
    if (!sub.isEmpty())
        f.subEntity = sub;
    f.formatType = format;
    f.flexValue = flex;
    f.align = 0;
    return f;
}

inline PrtTemplateDataRowField goodsCol(const QString &key, const QString &title, const QString &format = {},
                                        qint64 flex = 1) {
    return column(key, title, QStringLiteral("一级明细"), {}, format, flex);
}

inline PrtTemplateDataRowField skuCol(const QString &key, const QString &title, const QString &format = {},
                                      const QString &pivot = {}, qint64 flex = 1) {
    auto f = column(key, title, QStringLiteral("二级明细"), QStringLiteral("item_list"), format, flex);
    f.pivotKey = pivot;
    return f;
}

inline TmpDataRowTotal total(const QString &cols, const QString &key, const QString &format, const QString &title = {},
                             const QString &entity = QStringLiteral("goods")) {
    TmpDataRowTotal t;
    t.cols = cols;
    t.key = key;
    t.formatType = format;
    t.entity = entity;
    if (!title.isEmpty())
        t.title = title;
    return t;
}

inline PrintRowPtr tableRow(const QList<PrtTemplateDataRowField> &fields, qint64 style, qint64 border = 0,
                            std::optional<bool> hideTitle = std::nullopt,
                            std::optional<QList<TmpDataRowTotal>> totals = std::nullopt) {
    auto tr = PrintRow::freshTemplateRow();
    tr->rowType = QStringLiteral("table");
    tr->rowTableStyle = style;
    tr->rowTableBorder = border;
    tr->rowTableHideTitle = hideTitle;
    tr->total = totals;
    tr->firstRowHeight = 0;
    for (int i = 0; i < fields.size(); ++i) {
        auto f = fields[i];
        f.colOrder = i;
        f.fieldId = 100 + i;
        tr->field << f;
    }
    return std::make_shared<PrintRow>(tr);
}

inline Json salesGoods() {
    QFile f(QStringLiteral(TEST_DATA_DIR "/model/fixtures/print_sales_goods.json"));
    if (!f.open(QIODevice::ReadOnly))
        return Json::array();
    return Json::parse(f.readAll().toStdString())["goods"];
}

// One line per row: its flags (L cascade head, D detail line, X side-by-side head, S top, E
// bottom, - none), then the texts of its cells.
inline QString dump(const QList<PrintRowPtr> &rows) {
    QString out;
    for (const auto &r : rows) {
        QString flags;
        if (r->levelHeadRow)
            flags += u'L';
        if (r->levelDetailRow)
            flags += u'D';
        if (r->horzHeadRow)
            flags += u'X';
        if (r->startTableLine)
            flags += u'S';
        if (r->endTableLine)
            flags += u'E';
        if (flags.isEmpty())
            flags = QStringLiteral("-");
        QString text;
        for (const auto &c : r->cells)
            text += c->text;
        out += flags.leftJustified(2) + QStringLiteral(" |") + text + u'\n';
    }
    return out;
}

inline QString goldenPath(const QString &name) {
    return QStringLiteral(TEST_DATA_DIR "/model/golden/print_tables/") + name + QStringLiteral(".txt");
}

// Compares with the golden file, or rewrites it under ERP_UPDATE_GOLDEN=1.
inline bool matchesGolden(const QString &name, const QString &text) {
    QFile f(goldenPath(name));
    if (qEnvironmentVariableIsSet("ERP_UPDATE_GOLDEN")) {
        if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate))
            return false;
        f.write(text.toUtf8());
        return true;
    }
    if (!f.open(QIODevice::ReadOnly)) {
        qWarning("missing golden file %s", qPrintable(goldenPath(name)));
        return false;
    }
    const QString want = QString::fromUtf8(f.readAll());
    if (want == text)
        return true;
    const QStringList a = want.split(u'\n'), b = text.split(u'\n');
    for (int i = 0; i < qMax(a.size(), b.size()); ++i)
        if (a.value(i) != b.value(i)) {
            qWarning("%s line %d\n  want: %s\n  got:  %s", qPrintable(name), i + 1, qPrintable(a.value(i)),
                     qPrintable(b.value(i)));
            break;
        }
    return false;
}
} // namespace printfixture
