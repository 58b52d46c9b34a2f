// labels: gui integration
// The bill template designer's windows against the stand-in: the template editor's save and
// its field groups, the system template picker, and the text, table and image row editors
// as the user drives them.
#include "widget_test_main.h"
#include "nav/form_routes.h"
#include "model/config/firm.h"
#include "model/print/print_cell.h"
#include "model/print/print_model.h"
#include "network/dio_utils.h"
#include "pages/print/print_designer_ui.h"
#include "pages/print/print_edit_field_page.h"
#include "pages/print/print_edit_image_page.h"
#include "pages/print/print_edit_table_page.h"
#include "pages/print/print_edit_template_page.h"
#include "pages/print/print_select_template_page.h"
#include "scripted_dialogs.h"
#include "standin_fixture.h"
#include "standin_print_routes.h"
#include "standin_store.h"
#include "test_env.h"
#include "util/language.h"
#include "util/toast.h"
#include "widgets/button/ex_icon_button.h"
#include "widgets/button/save_and_cancel.h"
#include "widgets/dialog/dialog_function.h"
#include "widgets/dialog/dialog_route.h"
#include "widgets/editor/text_editor.h"
#include "widgets/print/print_row_preview.h"
#include "widgets/widget_fixture.h"

#include <QFileInfo>
#include <QLineEdit>
#include <QtTest>

namespace tst_print_designer_pages {

using standin::Fault;

namespace {
template <class Page> Page *openedPage() {
    for (WindowFrame *w : FormRoutes::windows())
        if (auto *p = qobject_cast<Page *>(w->page()))
            return p;
    return nullptr;
}

void closeWindows() {
    for (int i = 0; i < 8 && !DialogRoute::stack().isEmpty(); ++i) {
        DialogRoute::stack().last()->pop();
        QTest::qWait(20); // the closed screens are deleted before the next test
    }
}

PrtTemplateDataRowField textField(const QString &value) {
    PrtTemplateDataRowField f;
    f.type = QStringLiteral("text");
    f.value = value;
    f.style = QStringLiteral("普通文本");
    return f;
}

PrtTemplateDataRow textRow(qint64 order, const QString &value) {
    PrtTemplateDataRow r;
    r.rowType = QStringLiteral("text");
    r.rowOrder = order;
    r.firstRowHeight = 0;
    r.field = {textField(value)};
    return r;
}

PrtFieldDataFieldList printable(qint64 id, const QString &title, const QString &key) {
    PrtFieldDataFieldList f;
    f.id = id;
    f.title = title;
    f.key = key;
    f.entity = QStringLiteral("goods");
    f.style = QStringLiteral("一级明细");
    return f;
}

QList<PrtFieldData> textGroups() {
    PrtFieldData g;
    g.typeName = QStringLiteral("单据信息");
    g.tabField = false;
    g.fieldList = {printable(1, QStringLiteral("单据编号"), QStringLiteral("code")),
                   printable(3, QStringLiteral("合计金额"), QStringLiteral("sum_final_total"))};
    return {g};
}

QList<PrtFieldData> goodsGroups() {
    PrtFieldData g;
    g.typeName = QStringLiteral("货品明细");
    g.tabField = true;
    g.fieldList = {printable(40, QStringLiteral("货品名称"), QStringLiteral("name")),
                   printable(44, QStringLiteral("数量"), QStringLiteral("qty"))};
    return {g};
}

void click(QWidget *w) {
    QVERIFY(w);
    QTest::mouseClick(w, Qt::LeftButton, {}, w->rect().center());
}

ToOptions window(double width) {
    ToOptions o;
    o.width = width;
    return o;
}

QList<qint64> ordersOfRows() {
    QList<qint64> out;
    for (const auto &r : PrintModel::instance().templateRowList)
        out << r->templateRow->rowOrder.value_or(-1);
    return out;
}
} // namespace

class TstPrintDesignerPages : public QObject {
    Q_OBJECT
    std::unique_ptr<widgettest::Frame> m_frame;
    std::unique_ptr<testenv::StandinFixture> m_standin;
    std::unique_ptr<testenv::ScriptedDialogs> m_dialogs;

    standin::Server &server() { return m_standin->server(); }
    PrintModel &model() { return PrintModel::instance(); }

    void design(QList<PrtTemplateDataRow> rows, const QString &billTypes = QString(),
                std::optional<qint64> id = 701) {
        PrintModel::reset();
        PrtTemplateData t;
        t.id = id;
        t.name = QStringLiteral("销售小票");
        t.pageType = 1;
        t.pageWidth = 80;
        t.billTypeId = billTypes;
        t.row = std::move(rows);
        QVERIFY(model().initTemplate(t));
        model().moduleData = PrintModel::initExampleData();
        model().buildTemplateRowList();
    }
    int saves() {
        int n = 0;
        for (const auto &r : server().requests())
            if (r.path == QLatin1String("other/template/prt/list") && (r.method == "POST" || r.method == "PUT"))
                ++n;
        return n;
    }

private Q_SLOTS:
    void initTestCase() {
        m_frame = std::make_unique<widgettest::Frame>(QSize(1300, 900));
        m_standin = std::make_unique<testenv::StandinFixture>();
        standin::installPrintRoutes(server());
        // No module rights are checked for the designer's windows: an empty module list.
        server().addHandler(QStringLiteral("GET"), QStringLiteral("sys/module/list"),
                            [](const standin::Request &, standin::Server &) {
                                return standin::Reply::envelope(0, QStringLiteral("ok"), Json::array());
                            });
        DioUtils::outcomeHook = [](const RequestOutcome &o) { Toast::show(o.message, o.durationMs); };
    }
    void cleanupTestCase() {
        closeWindows();
        PrintModel::reset();
        Firm::reset();
        m_dialogs.reset();
        m_standin.reset();
        m_frame.reset();
    }
    void init() {
        FirmData record;
        record.firmId = 1001;
        record.tradeId = 1;
        record.modifyTemplate = true;
        Firm::signIn(record);
        for (const auto &[id, name] : QList<std::pair<qint64, QString>>{
                 {1, QStringLiteral("进货单")}, {2, QStringLiteral("退货单")}, {4, QStringLiteral("销售单")}}) {
            BillConfigData c;
            c.typeName = name;
            Firm::billConfigList.insert(id, c);
        }
        m_standin->signIn();
        testenv::wait(Firm::loadModuleList());
        QVERIFY(Firm::moduleListLoaded());
        server().clearFaults();
        server().clearRequests();
        standin::setSysCopyRefused(server(), false);
        m_dialogs.reset();
        m_dialogs = std::make_unique<testenv::ScriptedDialogs>();
    }
    void cleanup() { closeWindows(); }

    // ---- the template editor

    void templateEditorSaves() {
        design({textRow(0, QStringLiteral("谢谢惠顾"))}, QStringLiteral("1,2"), std::nullopt);
        ToOptions max;
        max.maxWindow = true;
        auto result = Routes::inst().to(new PrintEditTemplatePage(BillType::Sale), max);
        PrintEditTemplatePage *page = nullptr;
        QTRY_VERIFY((page = openedPage<PrintEditTemplatePage>()));
        QCOMPARE(page->billTypesText(), QStringLiteral("进货单,退货单"));
        QCOMPARE(page->rowButtons().size(), 1);
        QCOMPARE(page->insertButtons().size(), 1);
        QVERIFY(page->addRowButton());
        // The choice leaves out the page's type: asked with both names; refused, nothing goes.
        testenv::wait(page->save());
        QCOMPARE(m_dialogs->confirms.size(), 1);
        QVERIFY(m_dialogs->confirms[0].contains(QStringLiteral("【销售单】")));
        QVERIFY(m_dialogs->confirms[0].contains(QStringLiteral("请到进货单中")));
        QCOMPARE(saves(), 0);
        // A refused save keeps the window and its edits.
        server().addFault(Fault{Fault::Kind::NegativeCode, QStringLiteral("other/template/prt/list")});
        m_dialogs->confirmAnswers = {true};
        testenv::wait(page->save());
        QVERIFY(openedPage<PrintEditTemplatePage>());
        QCOMPARE(m_dialogs->toasts.value(0), QStringLiteral("正在保存打印模板..."));
        QCOMPARE(m_dialogs->toastDurations.value(0), 10000);
        QVERIFY(!m_dialogs->current || *m_dialogs->current != QStringLiteral("正在保存打印模板..."));
        // Saved: the window closes with 0.
        m_dialogs->confirmAnswers = {true};
        page->save();
        QCOMPARE(testenv::wait(std::move(result)).toLongLong(), 0);
        QCOMPARE(saves(), 2); // the refused one and this one
        QVERIFY(model().templateHead().id);
        const auto stored =
            server().store().find(standin::kPrtTemplateStore, QString::number(*model().templateHead().id));
        QVERIFY(stored);
        QCOMPARE((*stored)["bill_type_id"], "1,2");
        QCOMPARE((*stored)["row"].size(), size_t(1));
    }

    // Rows the service sent without "first_row_height" read as single height: the template
    // saves, and the toggle's first press doubles the row. A body that cannot be built is told.
    void rowsWithoutFirstRowHeight() {
        const Json row = Json{{"row_type", "text"},
                              {"row_order", 0},
                              {"field", Json::array({Json{{"type", "text"}, {"value", "谢谢惠顾"}, {"style", "普通文本"}}})}};
        server().store().seed(standin::kPrtTemplateStore,
                              {Json{{"id", 801}, {"name", "销售小票"}, {"page_type", 1}, {"page_width", 80},
                                    {"bill_type_id", ""}, {"row", Json::array({row, row})}}});
        const std::optional<PrtTemplateData> read = testenv::wait(model().loadTemplateDetail(801));
        QVERIFY(read);
        QCOMPARE(read->row.size(), 2);
        QVERIFY(!read->row[0].firstRowHeight);
        PrintModel::reset();
        QVERIFY(model().initTemplate(*read));
        model().moduleData = PrintModel::initExampleData();
        model().buildTemplateRowList();
        QCOMPARE(model().templateRowList.size(), 2);
        model().templateRowList[1]->toggleFirstRowHeight();
        QCOMPARE(model().templateRowList[1]->templateRow->firstRowHeight, std::optional<qint64>(1));
        model().templateRowList[1]->toggleFirstRowHeight();

        ToOptions max;
        max.maxWindow = true;
        auto result = Routes::inst().to(new PrintEditTemplatePage(BillType::Sale), max);
        PrintEditTemplatePage *page = nullptr;
        QTRY_VERIFY((page = openedPage<PrintEditTemplatePage>()));
        page->save();
        QCOMPARE(testenv::wait(std::move(result)).toLongLong(), 0);
        QCOMPARE(saves(), 1);
        QVERIFY(m_dialogs->toasts.contains(QStringLiteral("模板保存成功!")));
        const auto stored = server().store().find(standin::kPrtTemplateStore, QStringLiteral("801"));
        QVERIFY(stored);
        QCOMPARE((*stored)["row"].size(), size_t(2));
        for (const Json &r : (*stored)["row"])
            QCOMPARE(r.value("first_row_height", Json()), Json(0));

        // A row the writer refuses (no value where one is needed): nothing is sent, and a tips
        // dialog says so; the window stays.
        design({textRow(0, QStringLiteral("x"))});
        model().templateRowList[0]->templateRow->firstRowHeight.reset();
        server().clearRequests();
        Routes::inst().to(new PrintEditTemplatePage(BillType::Sale));
        QTRY_VERIFY((page = openedPage<PrintEditTemplatePage>()));
        testenv::wait(page->save());
        QCOMPARE(saves(), 0);
        QCOMPARE(m_dialogs->tips, QStringList{QStringLiteral("模板保存失败!")});
        QVERIFY(openedPage<PrintEditTemplatePage>());
    }

    void templateEditorRefusals() {
        design({});
        Routes::inst().to(new PrintEditTemplatePage(BillType::Sale));
        PrintEditTemplatePage *page = nullptr;
        QTRY_VERIFY((page = openedPage<PrintEditTemplatePage>()));
        QCOMPARE(page->billTypesText(), QStringLiteral("全部"));
        QCOMPARE(page->rowButtons().size(), 0);
        testenv::wait(page->save());
        QCOMPARE(m_dialogs->toasts.value(0), QStringLiteral("打印模板为空，无法保存！"));
        QCOMPARE(saves(), 0);
        // An empty bill type choice is refused and the choice stays.
        auto choice = page->editBillTypes();
        QTRY_VERIFY(DialogRoute::top() && DialogRoute::top()->findChild<SaveAndCancel *>());
        click(DialogRoute::top()->findChild<SaveAndCancel *>()->saveButton());
        testenv::wait(std::move(choice));
        QCOMPARE(m_dialogs->tips.value(0), QStringLiteral("至少要选择一个单据类型！"));
        QVERIFY(page->chosenBillTypes().isEmpty());
        QCOMPARE(page->billTypesText(), QStringLiteral("全部"));
        // The name: cancelled keeps it, an empty text is taken.
        m_dialogs->inputAnswers = {std::nullopt, QString()};
        testenv::wait(page->editName());
        QCOMPARE(page->templateName(), QStringLiteral("销售小票"));
        testenv::wait(page->editName());
        QCOMPARE(page->templateName(), QString());
        QCOMPARE(m_dialogs->inputs.value(0), QStringLiteral("请输入模板名称"));
    }

    void calculatedColumnsInTheGoodsGroup() {
        design({textRow(0, QStringLiteral("x"))});
        model().calcFieldList = {Json{{"field", "lattice_column_field_calc_7"}, {"title", "毛利"}}};
        Routes::inst().to(new PrintEditTemplatePage(BillType::Sale));
        PrintEditTemplatePage *page = nullptr;
        QTRY_VERIFY((page = openedPage<PrintEditTemplatePage>()));
        QTRY_VERIFY(page->fieldsLoaded());
        QCOMPARE(page->textFieldGroups().size(), 1);
        QCOMPARE(page->tableFieldGroups().size(), 2);
        const auto &goods = page->tableFieldGroups()[0].fieldList;
        QCOMPARE(goods.last().title, std::optional<QString>(QStringLiteral("毛利")));
        QCOMPARE(goods.last().id, std::optional<qint64>(117));
        QCOMPARE(goods.last().exKey, QStringLiteral("lattice_column_field_calc_7"));
        QCOMPARE(page->tableFieldGroups()[1].fieldList.size(), 2); // the money group has none
        // The add sheet opens the text editor for the next order.
        page->goSelectPageType(std::nullopt, 1);
        QTRY_VERIFY(DialogRoute::top() && DialogRoute::top()->findChild<ExIconButton *>(QStringLiteral("rowKind0")));
        click(DialogRoute::top()->findChild<ExIconButton *>(QStringLiteral("rowKind0")));
        PrintEditFieldPage *editor = nullptr;
        QTRY_VERIFY((editor = openedPage<PrintEditFieldPage>()));
        QCOMPARE(editor->row()->templateRow->rowOrder, std::optional<qint64>(1));
        QCOMPARE(editor->chips().size(), 3);
    }

    // ---- the system template picker

    void systemPicker() {
        design({});
        QPointer<PrintSelectTemplatePage> page = new PrintSelectTemplatePage(BillType::Sale);
        auto result = Routes::inst().to(page);
        QTRY_VERIFY(page && page->loaded());
        QTRY_COMPARE(page->cards().size(), 2);
        QCOMPARE(page->cards()[0]->property("asset").toString(),
                 printdesign::sysThumbName(12, Language::currLan().code) + QStringLiteral(".webp"));
        QVERIFY(page->cards()[0]->findChild<QLabel *>(QStringLiteral("caption"))->text().endsWith(QStringLiteral("80mm连续")));
        QVERIFY(page->cards()[1]->findChild<QLabel *>(QStringLiteral("caption"))->text().endsWith(QStringLiteral("210mm分页")));
        // "no" sends nothing.
        server().clearRequests();
        testenv::wait(page->chooseCard(0));
        QCOMPARE(m_dialogs->confirms.value(0), QStringLiteral("确认添加此打印模板？"));
        QVERIFY(server().requestsTo(QStringLiteral("other/template/sys/list")).isEmpty());
        // A copy answered without "data" keeps the picker open and quiet.
        standin::setSysCopyRefused(server(), true);
        m_dialogs->confirmAnswers = {true};
        m_dialogs->toasts.clear();
        testenv::wait(page->chooseCard(0));
        QCOMPARE(server().requestsTo(QStringLiteral("other/template/sys/list")).size(), 1);
        QVERIFY(page);
        QVERIFY(m_dialogs->toasts.isEmpty());
        // A copy closes with the new firm template's id.
        standin::setSysCopyRefused(server(), false);
        m_dialogs->confirmAnswers = {true};
        page->chooseCard(1);
        const QVariant id = testenv::wait(std::move(result));
        QVERIFY(id.isValid());
        const auto made = server().store().find(standin::kPrtTemplateStore, QString::number(id.toLongLong()));
        QVERIFY(made);
        QCOMPARE((*made)["bill_type_id"], "4");
        QCOMPARE((*made)["page_width"], 210);
    }

    void blankTemplateFromThePicker() {
        design({});
        QPointer<PrintSelectTemplatePage> page = new PrintSelectTemplatePage(BillType::Sale);
        auto result = Routes::inst().to(page);
        QTRY_VERIFY(page && page->loaded());
        page->addBlank();
        PrintEditTemplatePage *editor = nullptr;
        QTRY_VERIFY((editor = openedPage<PrintEditTemplatePage>()));
        QCOMPARE(model().templateHead().pageWidth, 80);
        QVERIFY(!model().templateHead().id);
        // One row, then a save: the editor closes with 0 and the picker with the new id.
        auto row = std::make_shared<PrintRow>();
        row->templateRow->rowOrder = 0;
        PrintFieldArgs a;
        a.value = QStringLiteral("欢迎光临");
        row->addField(QStringLiteral("text"), a);
        model().insertTemplateRow(row->cells, row);
        editor->save();
        const QVariant id = testenv::wait(std::move(result));
        QVERIFY(id.isValid());
        QCOMPARE(std::optional<qint64>(id.toLongLong()), model().templateHead().id);
        QVERIFY(server().store().find(standin::kPrtTemplateStore, QString::number(id.toLongLong())));
    }

    // ---- the text row editor

    void textEditorNewRow() {
        design({textRow(0, QStringLiteral("a")), textRow(3, QStringLiteral("b"))});
        model().maxCharLength = 32;
        QPointer<PrintEditFieldPage> page = new PrintEditFieldPage(textGroups(), nullptr, 3);
        Routes::inst().to(page, window(844));
        QTRY_VERIFY(page && page->isVisible());
        QVERIFY(page->rowArea()->findChild<QLabel *>(QStringLiteral("emptyRow")));
        QCOMPARE(page->tools().size(), 4);
        page->narrowerOrWider(false);
        QCOMPARE(m_dialogs->toasts.value(0), QStringLiteral("请在上面先点选择列"));
        // Specials and chips; a second copy goes after the selected field, the badge stays.
        page->addSpecial(1);
        QCOMPARE(page->tiles().first()->property("tileText").toString().size(), 64);
        page->tapChip(textGroups()[0].fieldList[1]);
        page->row()->selectFieldAt(0);
        page->tapChip(textGroups()[0].fieldList[1]);
        const auto &fields = page->row()->templateRow->field;
        QCOMPARE(fields.size(), 3);
        QCOMPARE(fields[1].fieldId, std::optional<qint64>(3));
        QCOMPARE(fields[2].fieldId, std::optional<qint64>(3));
        printui::FieldChip *chip = page->chips().value(1);
        QVERIFY(chip && chip->chosen());
        QCOMPARE(chip->badge(), std::optional<int>(2));
        // Capitals on and off through the tool.
        page->row()->selectFieldAt(1);
        page->rebuild();
        click(page->tool(QStringLiteral("常用于金额显示为中文大写")));
        QCOMPARE(fields[1].style, std::optional<QString>(QStringLiteral("中文大写")));
        QCOMPARE(fields[1].exValue, QStringLiteral("合计金额大写："));
        QVERIFY(page->tool(QStringLiteral("常用于金额显示为中文大写"))->property("marked").toBool());
        click(page->tool(QStringLiteral("常用于金额显示为中文大写")));
        QCOMPARE(fields[1].exValue, QStringLiteral("合计金额"));
        // An empty QR input adds nothing.
        auto dialog = page->floatingDialog();
        QTRY_VERIFY(DialogRoute::top() && DialogRoute::top()->findChild<ConfirmDialog *>());
        click(DialogRoute::top()->findChild<ConfirmDialog *>()->confirmButton());
        testenv::wait(std::move(dialog));
        QCOMPARE(fields.size(), 3);
        // Saved: inserted at order 3, the later row moved down.
        page->save();
        QTRY_VERIFY(!page);
        QCOMPARE(ordersOfRows(), (QList<qint64>{0, 3, 4}));
        QCOMPARE(model().templateRowList[1]->templateRow->rowType, std::optional<QString>(QStringLiteral("text")));
    }

    void textEditorDeletes() {
        design({textRow(0, QStringLiteral("a"))});
        PrintRowPtr row = model().templateRowList.first();
        PrintFieldArgs bytes;
        bytes.bytes = QByteArray("png");
        bytes.height = 48;
        bytes.flexValue = 0;
        row->addField(QStringLiteral("image"), bytes);
        PrintFieldArgs stored;
        stored.exValue = QStringLiteral("template/1001/a.png");
        stored.height = 48;
        stored.flexValue = 0;
        row->addField(QStringLiteral("image"), stored);
        QPointer<PrintEditFieldPage> page = new PrintEditFieldPage(textGroups(), row, 0);
        Routes::inst().to(page, window(844));
        QTRY_VERIFY(page && page->isVisible());
        QCOMPARE(page->floatingItems().size(), 2);
        // The picture with a key asks; "no" still takes it out of the row.
        page->row()->selectFieldAt(2);
        testenv::wait(page->deleteField());
        QCOMPARE(m_dialogs->confirms.value(0), QStringLiteral("确认删除图片吗？"));
        QCOMPARE(row->templateRow->field.size(), 2);
        // Bytes only: no question.
        m_dialogs->confirms.clear();
        page->row()->selectFieldAt(1);
        testenv::wait(page->deleteField());
        QVERIFY(m_dialogs->confirms.isEmpty());
        testenv::wait(page->deleteField());
        QVERIFY(row->templateRow->field.isEmpty());
        // The empty row: asked, then the row goes and the window closes.
        m_dialogs->confirmAnswers = {true};
        testenv::wait(page->deleteField());
        QCOMPARE(m_dialogs->confirms.last(), QStringLiteral("确认删除本行模板吗？"));
        QTRY_VERIFY(!page);
        QVERIFY(model().templateRowList.isEmpty());
    }

    void floatingItemDrop() {
        design({textRow(0, QStringLiteral("a"))});
        PrintRowPtr row = model().templateRowList.first();
        PrintFieldArgs qr;
        qr.value = QStringLiteral("https://example.invalid/pay");
        qr.height = 100;
        qr.flexValue = 0;
        row->addField(QStringLiteral("qrcode"), qr);
        QPointer<PrintEditFieldPage> page = new PrintEditFieldPage(textGroups(), row, 0);
        Routes::inst().to(page, window(844));
        QTRY_VERIFY(page && page->isVisible());
        QWidget *area = page->rowArea();
        page->dropFloating(1, area->mapToGlobal(QPointF(-500, 5000)));
        QCOMPARE(row->templateRow->field[1].x, std::optional<double>(-80));
        QCOMPARE(row->templateRow->field[1].y, std::optional<double>(0.8 * area->height()));
        // Narrower keeps a drawable height.
        row->selectFieldAt(1);
        row->templateRow->field[1].height = 10;
        row->cells[1]->editField().height = 10;
        row->selectFieldAt(1);
        page->narrowerOrWider(false);
        QCOMPARE(row->templateRow->field[1].height, 10);
    }

    // ---- the table row editor

    void tableEditor() {
        design({textRow(0, QStringLiteral("a"))});
        PrintSettings::englishCharScale = 1.7;
        QPointer<PrintEditTablePage> page = new PrintEditTablePage(goodsGroups(), nullptr, 1);
        Routes::inst().to(page, window(1000));
        QTRY_VERIFY(page && page->isVisible());
        QCOMPARE(PrintSettings::englishCharScale, 1.0);
        QCOMPARE(page->keptCharScale(), 1.7);
        // A chip adds its column and takes it out again; the window stays.
        testenv::wait(page->tapChip(goodsGroups()[0].fieldList[0]));
        QCOMPARE(page->row()->templateRow->field.size(), 1);
        QTRY_VERIFY(page->chips().value(0) && page->chips().value(0)->chosen());
        testenv::wait(page->tapChip(goodsGroups()[0].fieldList[0]));
        QVERIFY(page->row()->templateRow->field.isEmpty());
        QVERIFY(page);
        // The totals row: added, then removed without a question while it is empty.
        testenv::wait(page->tapChip(goodsGroups()[0].fieldList[1]));
        testenv::wait(page->toggleTotals());
        QVERIFY(page->row()->templateRow->total);
        testenv::wait(page->toggleTotals());
        QVERIFY(!page->row()->templateRow->total);
        QVERIFY(m_dialogs->confirms.isEmpty());
        // Style LEVEL hides the column heads tool and shows the first-row tool.
        page->setTableStyle(2);
        QTRY_VERIFY(page->tool(QStringLiteral("层叠风格货品首行倍高")));
        QVERIFY(!page->tool(QStringLiteral("显示/隐藏列头")));
        // The last column: asked, the row goes, the window closes, the factor comes back.
        m_dialogs->confirmAnswers = {true};
        testenv::wait(page->deleteColumn());
        QCOMPARE(m_dialogs->confirms.value(0), QStringLiteral("确认删除表格吗？"));
        QTRY_VERIFY(!page);
        QCOMPARE(PrintSettings::englishCharScale, 1.7);
        QCOMPARE(model().templateRowList.size(), 1);
        PrintSettings::reset();
    }

    // A cell of any line of the example table, clicked, selects its column: the column's cells
    // are drawn selected and the column tools act on it.
    void tableCellSelectsItsColumn_data() {
        QTest::addColumn<qint64>("style");
        QTest::addColumn<int>("line"); // among the goods lines; -1 the last, -2 the head row
        QTest::addColumn<int>("column");
        QTest::addColumn<QString>("tool");
        QTest::addColumn<QList<qint64>>("fieldsAfter"); // field ids in order
        QTest::addColumn<int>("widerColumn");           // -1: no width changes
        const QList<qint64> all{40, 44, 45};
        QTest::newRow("detail, first line, delete") << qint64(1) << 0 << 1 << QStringLiteral("删除选中列") << QList<qint64>{40, 45} << -1;
        QTest::newRow("detail, second line, wider") << qint64(1) << 1 << 0 << QStringLiteral("所选列变宽") << all << 0;
        QTest::newRow("summary, head row, forward") << qint64(0) << -2 << 2 << QStringLiteral("所选列前移") << QList<qint64>{40, 45, 44} << -1;
        QTest::newRow("detail, last line, delete") << qint64(1) << -1 << 1 << QStringLiteral("删除选中列") << QList<qint64>{40, 45} << -1;
    }
    void tableCellSelectsItsColumn() {
        QFETCH(qint64, style);
        QFETCH(int, line);
        QFETCH(int, column);
        QFETCH(QString, tool);
        QFETCH(QList<qint64>, fieldsAfter);
        QFETCH(int, widerColumn);
        design({textRow(0, QStringLiteral("a"))});
        // The goods lines of the example table, as a bill's key map holds them.
        model().moduleData = nlohmann::ordered_json{{"example", PrintModel::initExampleData()}};
        QList<PrtFieldData> groups = goodsGroups();
        groups[0].fieldList << printable(45, QStringLiteral("金额"), QStringLiteral("total"));
        QPointer<PrintEditTablePage> page = new PrintEditTablePage(groups, nullptr, 1);
        Routes::inst().to(page, window(1000));
        QTRY_VERIFY(page && page->isVisible());
        for (const auto &f : std::as_const(groups[0].fieldList))
            testenv::wait(page->tapChip(f));
        QCOMPARE(page->row()->templateRow->field.size(), 3);
        if (style != 1)
            page->setTableStyle(style);
        QTRY_COMPARE(page->row()->templateRow->rowTableStyle.value_or(1), style);
        // The cell shown for the line and column asked.
        const auto shownCell = [&]() -> PreviewCell * {
            QList<PrintRowWidget *> lines;
            PrintRowWidget *head = nullptr;
            QWidget *table = page->exampleTable();
            if (!table)
                return nullptr;
            for (PrintRowWidget *w : table->findChildren<PrintRowWidget *>()) {
                const QList<PreviewCell *> cells = w->cells();
                if (cells.size() != 3 || cells[0]->cell()->field().fieldId != std::optional<qint64>(40))
                    continue;
                if (cells[0]->cell()->text.trimmed() == QStringLiteral("货品名称"))
                    head = w;
                else
                    lines << w;
            }
            PrintRowWidget *w = line == -2 ? head : line == -1 ? (lines.isEmpty() ? nullptr : lines.last()) : lines.value(line);
            return w ? w->cells().value(column) : nullptr;
        };
        PreviewCell *target = nullptr;
        QTRY_VERIFY((target = shownCell()));
        const std::optional<qint64> fieldId = target->cell()->field().fieldId;
        const qint64 flexBefore = page->row()->templateRow->field.value(qMax(0, widerColumn)).flexValue;
        QTest::mouseClick(target, Qt::LeftButton);
        QTRY_COMPARE(page->row()->selectedIndex(), std::optional<int>(column));
        // Every cell of that column is drawn selected, no other.
        QTRY_VERIFY(page->exampleTable() && !page->exampleTable()->findChildren<PreviewCell *>().isEmpty());
        int selected = 0;
        for (PreviewCell *c : page->exampleTable()->findChildren<PreviewCell *>()) {
            if (c->cell()->field().fieldId == fieldId && !c->cell()->text.trimmed().isEmpty())
                QVERIFY2(c->selected(), qPrintable(c->cell()->text));
            if (c->selected()) {
                QCOMPARE(c->cell()->field().fieldId, fieldId);
                ++selected;
            }
        }
        QVERIFY(selected >= 2);
        QTRY_VERIFY(page->tool(tool));
        click(page->tool(tool));
        QTRY_COMPARE(page->row()->templateRow->field.size(), fieldsAfter.size());
        QList<qint64> ids;
        for (const auto &f : std::as_const(page->row()->templateRow->field))
            ids << f.fieldId.value_or(0);
        QTRY_COMPARE(ids, fieldsAfter);
        if (widerColumn >= 0)
            QCOMPARE(page->row()->templateRow->field[widerColumn].flexValue, flexBefore + 1);
        QVERIFY(!m_dialogs->toasts.contains(QStringLiteral("请在上面先点选择列")));
        if (DialogRoute *route = DialogRoute::of(page))
            route->pop();
        QTRY_VERIFY(!page);
        PrintSettings::reset();
    }

    void tableEditorSavesANewRow() {
        design({textRow(0, QStringLiteral("a")), textRow(1, QStringLiteral("b"))});
        QPointer<PrintEditTablePage> page = new PrintEditTablePage(goodsGroups(), nullptr, 1);
        Routes::inst().to(page, window(1000));
        QTRY_VERIFY(page && page->isVisible());
        testenv::wait(page->tapChip(goodsGroups()[0].fieldList[1]));
        page->save();
        QTRY_VERIFY(!page);
        QCOMPARE(ordersOfRows(), (QList<qint64>{0, 1, 2}));
        QCOMPARE(model().templateRowList[1]->templateRow->rowType, std::optional<QString>(QStringLiteral("table")));
    }

    // ---- the image row editor

    // A text typed into either row editor's add dialog, as the user types it: confirmed, it is
    // the row's QR code; the image row's dialog keeps a cancelled text for its next opening.
    void qrCodeFromTheAddDialog_data() {
        QTest::addColumn<bool>("imageRow");
        QTest::newRow("text row") << false;
        QTest::newRow("image row") << true;
    }
    void qrCodeFromTheAddDialog() {
        QFETCH(bool, imageRow);
        design({textRow(0, QStringLiteral("a"))});
        QPointer<QWidget> page;
        PrintRowPtr row;
        std::function<QCoro::Task<void>()> open;
        if (imageRow) {
            auto *p = new PrintEditImagePage(nullptr, 1);
            page = p;
            row = p->row();
            open = [p] { return p->addDialog(); };
            Routes::inst().to(p, window(800));
        } else {
            auto *p = new PrintEditFieldPage(textGroups(), nullptr, 1);
            page = p;
            row = p->row();
            open = [p] { return p->floatingDialog(); };
            Routes::inst().to(p, window(844));
        }
        QTRY_VERIFY(page && page->isVisible());
        const QString url = QStringLiteral("https://example.invalid/q");
        const auto dialogEditor = [] {
            TextEditor *qr = nullptr;
            [&] {
                QTRY_VERIFY(DialogRoute::top() &&
                            (qr = DialogRoute::top()->findChild<TextEditor *>(QStringLiteral("qrInput"))));
            }();
            return qr;
        };
        if (imageRow) {
            auto cancelled = open();
            TextEditor *qr = dialogEditor();
            QVERIFY(qr && qr->lineEdit());
            QVERIFY(DialogRoute::top()->findChild<ExIconButton *>(QStringLiteral("pickImage")));
            QTest::keyClicks(qr->lineEdit(), url);
            click(DialogRoute::top()->findChild<ConfirmDialog *>()->cancelButton());
            testenv::wait(std::move(cancelled));
            QVERIFY(row->templateRow->field.isEmpty());
        }
        auto confirmed = open();
        TextEditor *qr = dialogEditor();
        QVERIFY(qr && qr->lineEdit());
        if (imageRow)
            QCOMPARE(qr->lineEdit()->text(), url);
        else
            QTest::keyClicks(qr->lineEdit(), url);
        click(DialogRoute::top()->findChild<ConfirmDialog *>()->confirmButton());
        testenv::wait(std::move(confirmed));
        QCOMPARE(row->templateRow->field.size(), 1);
        QCOMPARE(row->templateRow->field[0].type, std::optional<QString>(QStringLiteral("qrcode")));
        QCOMPARE(row->templateRow->field[0].value, url);
    }

    void imageEditor() {
        design({textRow(0, QStringLiteral("a")), textRow(1, QStringLiteral("b"))});
        // An unchanged new row inserts nothing.
        QPointer<PrintEditImagePage> page = new PrintEditImagePage(nullptr, 1);
        auto none = Routes::inst().to(page, window(800));
        QTRY_VERIFY(page && page->isVisible());
        QCOMPARE(page->previewHeight(), 200.0);
        page->save();
        testenv::wait(std::move(none));
        QCOMPARE(model().templateRowList.size(), 2);
        // Two QR codes; the zoom tool asks for a choice first.
        page = new PrintEditImagePage(nullptr, 1);
        auto saved = Routes::inst().to(page, window(800));
        QTRY_VERIFY(page && page->isVisible());
        page->addQrCode(QStringLiteral("https://example.invalid/a"));
        page->addQrCode(QString()); // an empty text adds nothing
        page->addQrCode(QStringLiteral("https://example.invalid/b"));
        QCOMPARE(page->items().size(), 2);
        page->row()->selectFieldAt(std::nullopt);
        page->zoom(true);
        QCOMPARE(m_dialogs->toasts.value(0), QStringLiteral("请在上面先点选择列"));
        QCOMPARE(page->row()->templateRow->field[0].heightScale, 1.0);
        testenv::wait(page->deleteItem());
        QCOMPARE(m_dialogs->toasts.value(1), QStringLiteral("请先点选图片!"));
        // The row height: 150 gives a preview 152 high.
        m_dialogs->inputAnswers = {QStringLiteral("150")};
        testenv::wait(page->rowHeightDialog());
        QCOMPARE(m_dialogs->inputRequests.value(0).initial, std::optional<QString>(QStringLiteral("200")));
        const double w = double(page->row()->templateRow->field[0].width);
        QCOMPARE(page->previewHeight(), 800.0 * 150 / w + 2);
        // Saved: an "image" row at order 1 with its picture; the later row moved down.
        page->save();
        const QVariant back = testenv::wait(std::move(saved));
        QVERIFY(back.canConvert<PrintRowPtr>());
        QCOMPARE(ordersOfRows(), (QList<qint64>{0, 1, 2}));
        const PrintRowPtr row = model().templateRowList[1];
        QCOMPARE(row->templateRow->rowType, std::optional<QString>(QStringLiteral("image")));
        const QString picture = row->templateRow->rowImage.value_or(QString());
        QVERIFY(QFileInfo::exists(picture));
        QVERIFY(model().isLocalPicture(picture));
        QVERIFY(!row->templateRow->selectField);
        const QImage img(picture);
        QCOMPARE(img.width(), 1600);
        // Deleting the only item of a row asks and removes the row.
        row->removeFieldAt(1);
        page = new PrintEditImagePage(row, 1);
        Routes::inst().to(page, window(800));
        QTRY_VERIFY(page && page->isVisible());
        m_dialogs->confirmAnswers = {true};
        testenv::wait(page->deleteItem());
        QCOMPARE(m_dialogs->confirms.last(), QStringLiteral("确认删除整行图片吗？"));
        QTRY_VERIFY(!page);
        QCOMPARE(ordersOfRows(), (QList<qint64>{0, 2}));
    }
};

ERP_WIDGET_TEST_MAIN(TstPrintDesignerPages)

#include "tst_print_designer_pages.moc"

} // namespace tst_print_designer_pages
