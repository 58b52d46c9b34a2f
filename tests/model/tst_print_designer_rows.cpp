// The designer's row list: rows drawn from the template's fields, inserts kept in row order,
// edits, deletions and the example table, each with the notifications the screens wait for.
#include "model/core_wiring.h"
#include "model/print/print_model.h"
#include "model/print_table_fixture.h"
#include "test_env.h"
#include "util/env.h"

#include <QSignalSpy>
#include <QtTest>

namespace tst_print_designer_rows {

using namespace printfixture;

namespace {
PrtTemplateDataRow textRow(qint64 order, const QList<PrtTemplateDataRowField> &fields) {
    PrtTemplateDataRow r;
    r.rowType = QStringLiteral("text");
    r.rowOrder = order;
    r.firstRowHeight = 0;
    r.field = fields;
    return r;
}

PrtTemplateDataRowField text(const std::optional<QString> &title, const QString &value) {
    PrtTemplateDataRowField f;
    f.type = QStringLiteral("text");
    f.title = title;
    f.value = value;
    return f;
}

QStringList cellTexts(const PrintRowPtr &row) {
    QStringList out;
    for (const auto &c : row->cells)
        out << c->text.trimmed();
    return out;
}
} // namespace

class TstPrintDesignerRows : public QObject {
    Q_OBJECT
    std::unique_ptr<testenv::PrefsFixture> m_prefs;
    PrintModel &model() { return PrintModel::instance(); }

    void loadTemplate() {
        PrtTemplateData t;
        t.id = 9;
        t.pageType = 0;
        t.row = {textRow(0, {text(QStringLiteral("单号"), QStringLiteral("code"))}),
                 textRow(2, {text(std::nullopt, QStringLiteral("谢谢惠顾")), text(QString(), QStringLiteral("x"))}),
                 textRow(3, {text(QStringLiteral("日期"), QStringLiteral("date"))})};
        QVERIFY(model().initTemplate(t));
    }

  private Q_SLOTS:
    void initTestCase() {
        wireCore();
        m_prefs = std::make_unique<testenv::PrefsFixture>();
        ENV::isDesktop = true;
    }
    void cleanupTestCase() {
        PrintModel::reset();
        m_prefs.reset();
    }
    void init() {
        PrintModel::reset();
        PrintSettings::printFontSize = 10;
        PrintSettings::englishCharScale = 1.0;
        loadTemplate();
    }

    void rowsFromTemplate() {
        QSignalSpy spy(&model(), &PrintModel::changed);
        model().buildTemplateRowList();
        QVERIFY(model().isDesign);
        QCOMPARE(spy.count(), 0);
        QCOMPARE(model().templateRowList.size(), 3);
        // Text cells print their value; the designer shows the title, the value without one.
        QVERIFY(model().templateRowList[1]->templateRow == model().templateRows[1]); // the template's own row
        QCOMPARE(model().templateRowList[0]->cells.size(), 1);
        PrtTemplateDataRowField field;
        field.type = QStringLiteral("field");
        field.title = QStringLiteral("单号");
        field.value = QStringLiteral("code");
        PrtTemplateDataRowField untitled = field;
        untitled.title.reset();
        model().templateRows[0]->field = {field, untitled};
        model().buildTemplateRowList();
        QCOMPARE(cellTexts(model().templateRowList[0]), (QStringList{"单号", "code"}));
    }

    void insertKeepsOrder() {
        model().buildTemplateRowList();
        QSignalSpy spy(&model(), &PrintModel::changed);
        auto row = std::make_shared<PrintRow>();
        row->templateRow->rowOrder = 1;
        PrtTemplateDataRowField f = text(QStringLiteral("新"), QStringLiteral("新行"));
        row->templateRow->field << f;
        model().insertTemplateRow({std::make_shared<PrintCell>(f.value, f)}, row);
        QCOMPARE(spy.count(), 1);
        QCOMPARE(model().templateRowList.size(), 4);
        QVERIFY(model().templateRowList[1] == row);
        QCOMPARE(cellTexts(row), QStringList{"新行"});
    }

    void editWithoutCellsDeletes() {
        model().buildTemplateRowList();
        QSignalSpy spy(&model(), &PrintModel::changed);
        const PrintRowPtr row = model().templateRowList[2];
        row->templateRow->field.clear();
        row->cells.clear();
        model().editTemplateRow(row);
        QCOMPARE(spy.count(), 2); // once for the deletion, once for the edit
        QCOMPARE(model().templateRowList.size(), 2);
        QVERIFY(!model().templateRowList.contains(row));
        QCOMPARE(model().templateRows.size(), 3); // the template's own rows stay
    }

    void editRebuildsOnce() {
        model().buildTemplateRowList();
        auto tr = model().templateRows[0];
        tr->rowTableBorder = 3;
        PrtTemplateDataRowField f;
        f.type = QStringLiteral("field");
        f.title = QStringLiteral("单号");
        tr->field = {f};
        const PrintRowPtr row = model().templateRowList[0];
        row->cells = {std::make_shared<PrintCell>(QStringLiteral("单号"), f)};
        QSignalSpy spy(&model(), &PrintModel::changed);
        model().editTemplateRow(row);
        model().editTemplateRow(row);
        QCOMPARE(spy.count(), 2);
        QCOMPARE(row->cells.first()->text.count(u'┃'), 2); // one frame, however often it is fitted
    }

    void deleteUnknownRow() {
        model().buildTemplateRowList();
        QSignalSpy spy(&model(), &PrintModel::changed);
        model().deletePrintRow(std::make_shared<PrintRow>());
        QCOMPARE(spy.count(), 1);
        QCOMPARE(model().templateRowList.size(), 3);
    }

    void exampleTable() {
        model().moduleData = Json::object();
        model().moduleData["example"] = PrintModel::initExampleData();
        model().isDesign = true;
        auto row = tableRow({goodsCol(QStringLiteral("name"), QStringLiteral("名称"), {}, 3),
                             skuCol(QStringLiteral("color_name"), QStringLiteral("颜色")),
                             skuCol(QStringLiteral("qty"), QStringLiteral("数量"), QStringLiteral("qty"))},
                            1, 0, false);
        QSignalSpy spy(&model(), &PrintModel::changed);
        auto quiet = model().buildExampleTable(row, false);
        // The columns are there before the first wait.
        QCOMPARE(model().tableFieldList.size(), 3);
        QCoro::waitFor(quiet);
        QCOMPARE(spy.count(), 0);
        // The head row, four and two SKU lines, and a continuation line under each goods line's
        // first row, where the long example name wraps.
        QCOMPARE(model().tableRowList.size(), 1 + 4 + 2 + 2);
        QCOMPARE(model().tableRowList[2]->rowIndex, -1);
        model().buildTemplateRowList();
        QCoro::waitFor(model().buildExampleTable(row));
        QCOMPARE(spy.count(), 1);
        QCOMPARE(model().tableRowList.size(), 9);
    }
};

QTEST_GUILESS_MAIN(TstPrintDesignerRows)

#include "tst_print_designer_rows.moc"

} // namespace tst_print_designer_rows
