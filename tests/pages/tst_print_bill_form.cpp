// labels: gui integration
// The desktop bill print window against the stand-in: which template opens first, a template's
// page settings written into its paper (a missing margin keeps the paper's), the preview's
// natural width and zoom limits, the template buttons and their rights, the page settings of
// every changed template saved at closing only with the right, a paper type outside the table
// refused, a rebuild that ends after the window closed, the print button's job, and a paper
// change, the template editor or a print while a goods photo still downloads.
#include "fake_services.h"
#include "nav/form_routes.h"
#include "model/bill/bill_model.h"
#include "model/config/firm.h"
#include "model/print/print_cell.h"
#include "model/print/print_model.h"
#include "model/print_table_fixture.h"
#include "network/dio_utils.h"
#include "pages/print/print_bill_form.h"
#include "pages/print/print_edit_table_page.h"
#include "pages/print/print_edit_template_page.h"
#include "pages/print/print_select_template_page.h"
#include "print_template_steps.h"
#include "scripted_dialogs.h"
#include "standin_fixture.h"
#include "standin_print_routes.h"
#include "standin_store.h"
#include "test_env.h"
#include "util/image_utils.h"
#include "util/server_area.h"
#include "util/sp_util.h"
#include "util/toast.h"
#include "widget_test_main.h"
#include "widgets/button/ex_icon_button.h"
#include "widgets/dialog/dialog_route.h"
#include "widgets/print/print_preview_sheets.h"
#include "widgets/print/print_widgets.h"
#include "widgets/widget_fixture.h"

#include <QImage>
#include <QPainter>
#include <QScopeGuard>
#include <QScrollArea>
#include <QScrollBar>
#include <QtTest>

namespace tst_print_bill_form {

using Json = nlohmann::ordered_json;

namespace {
PrintBillForm *openedBillForm() {
    for (WindowFrame *w : FormRoutes::windows())
        if (auto *f = qobject_cast<PrintBillForm *>(w->page()))
            return f;
    return nullptr;
}

// Page `i` of a document as pixels, for comparing what two documents print.
QImage pageImage(const PrintDocument &doc, int i) {
    const QSizeF size = doc.pageSizes.value(i);
    QImage img(qMax(1, int(std::ceil(size.width()))), qMax(1, int(std::ceil(size.height()))), QImage::Format_RGB32);
    img.fill(Qt::white);
    QPainter p(&img);
    doc.paintPage(p, i);
    return img;
}

void closeBillWindows() {
    for (int i = 0; i < 8 && !DialogRoute::stack().isEmpty(); ++i) {
        DialogRoute::stack().last()->pop();
        QTest::qWait(20); // the closed screens are deleted before the next test
    }
}
} // namespace

class TstPrintBillForm : public QObject {
    Q_OBJECT
    std::unique_ptr<widgettest::Frame> m_frame;
    std::unique_ptr<testenv::StandinFixture> m_standin;
    std::unique_ptr<testenv::ScriptedDialogs> m_dialogs;
    std::shared_ptr<testenv::FakePrintService> m_print = std::make_shared<testenv::FakePrintService>();
    std::shared_ptr<testenv::FakeFileSelector> m_files = std::make_shared<testenv::FakeFileSelector>();
    BM *m_bill = nullptr;

    standin::Server &server() { return m_standin->server(); }
    QList<qint64> seed(bool withA4) {
        server().store().collection(standin::kPrtTemplateStore).rows.clear();
        return standin::seedBillTemplates(server(), 4, withA4);
    }
    PrintBillForm *open() {
        ToOptions max;
        max.maxWindow = true;
        Routes::inst().to(new PrintBillForm(m_bill), max);
        PrintBillForm *form = nullptr;
        [&] { QTRY_VERIFY((form = openedBillForm())); }();
        return form;
    }
    // Opens the window and waits for its first preview.
    PrintBillForm *openLoaded() {
        PrintBillForm *form = open();
        if (form)
            [&] { QTRY_VERIFY_WITH_TIMEOUT(form->preview() && form->currentTemplate().id, 10000); }();
        return form;
    }
    int updates() { return int(server().requestsTo(QStringLiteral("other/template/prt/update")).size()); }

    static constexpr const char *kPhoto = "goods/1001/shirt.png";
    // The seeded templates with a framed goods table of the photo, the name, the quantity and
    // the amount under their texts, and the bill one goods line with a photo.
    void photoBill() {
        using namespace printfixture;
        seed(true);
        const auto table = tableRow({goodsCol(QStringLiteral("photo"), QStringLiteral("图片")),
                                     goodsCol(QStringLiteral("name"), QStringLiteral("名称")),
                                     goodsCol(QStringLiteral("qty"), QStringLiteral("数量"), QStringLiteral("qty")),
                                     goodsCol(QStringLiteral("total"), QStringLiteral("金额"), QStringLiteral("total"))},
                                    0, 3, false);
        const std::optional<Json> row = PrtTemplateDataRowToJson(*table->templateRow);
        QVERIFY(row);
        for (Json &t : server().store().collection(standin::kPrtTemplateStore).rows)
            t["row"].push_back(*row);
        auto *line = new CartGoods(m_bill);
        line->id = 601;
        line->name = QStringLiteral("衬衫");
        line->code = QStringLiteral("XS-0001");
        line->photo = QString::fromLatin1(kPhoto);
        line->qty = 2;
        line->total = 100;
        m_bill->cartGoodsList.append(line);
        ImageUtils::cachedGoodsImageBytes().clear(); // every case downloads it again
    }
    std::optional<qint64> billKey() const { return m_bill->id != 0 ? std::optional<qint64>(m_bill->id) : std::nullopt; }
    QString billRows() {
        auto &map = PrintModel::instance().billRowMap;
        const auto it = map.find(billKey());
        return it == map.end() ? QString() : printfixture::dump(it->second);
    }

private Q_SLOTS:
    void initTestCase() {
        m_frame = std::make_unique<widgettest::Frame>(QSize(1300, 900));
        m_standin = std::make_unique<testenv::StandinFixture>();
        standin::installPrintRoutes(server());
        server().addHandler(QStringLiteral("GET"), QStringLiteral("sys/module/list"),
                            [](const standin::Request &, standin::Server &) {
                                return standin::Reply::envelope(0, QStringLiteral("ok"), Json::array());
                            });
        DioUtils::outcomeHook = [](const RequestOutcome &o) { Toast::show(o.message, o.durationMs); };
        PlatformServices::instance().registerService(m_print);
        PlatformServices::instance().registerService(m_files);
        ServerArea::currArea().scheme = QStringLiteral("http"); // the stand-in's image host speaks plain HTTP
        // The goods photo of photoBill, answered 500 ms late.
        QImage picture(8, 8, QImage::Format_RGB32);
        picture.fill(Qt::red);
        const QByteArray png = testenv::pngBytes(picture);
        server().addHandler(
            QStringLiteral("GET"), QLatin1Char('/') + QString::fromLatin1(kPhoto),
            [png](const standin::Request &, standin::Server &) {
                standin::Reply r;
                r.body = png;
                r.contentType = "image/png";
                r.delayMs = 500;
                return r;
            },
            false);
    }
    void cleanupTestCase() {
        ServerArea::currArea().scheme = QStringLiteral("https");
        closeBillWindows();
        delete m_bill;
        PrintModel::reset();
        Firm::reset();
        m_dialogs.reset();
        m_standin.reset();
        m_frame.reset();
    }
    void init() {
        PrintModel::reset();
        FirmData record;
        record.firmId = 1001;
        record.tradeId = 1;
        record.modifyTemplate = true;
        record.userName = QStringLiteral("王小明");
        Firm::signIn(record);
        BillConfigData c;
        c.typeName = QStringLiteral("销售单");
        Firm::billConfigList.insert(4, c);
        m_standin->signIn();
        testenv::wait(Firm::loadModuleList());
        SpUtil::remove(QStringLiteral("selectBillTemplateId"));
        SpUtil::remove(QStringLiteral("desktopBillPrinter"));
        SpUtil::putDouble(QStringLiteral("desktopFontSize"), 10);
        server().clearRequests();
        delete m_bill;
        m_bill = BM::newBill();
        m_bill->typeId = BillType::Sale;
        m_bill->tp.email = QStringLiteral("kehu@example.cn");
        m_dialogs.reset();
        m_dialogs = std::make_unique<testenv::ScriptedDialogs>();
    }
    void cleanup() { closeBillWindows(); }

    void templateChoice_data() {
        QTest::addColumn<bool>("withA4");
        QTest::addColumn<int>("remembered"); // index into the seeded ids; -1 none, 9 an id that is gone
        QTest::addColumn<QString>("chosen");
        QTest::newRow("receipts only") << false << -1 << QStringLiteral("小票58");
        QTest::newRow("first sheet paper") << true << -1 << QStringLiteral("A4单据");
        QTest::newRow("remembered") << true << 1 << QStringLiteral("小票80");
        QTest::newRow("remembered and gone") << true << 9 << QStringLiteral("A4单据");
    }
    void templateChoice() {
        QFETCH(bool, withA4);
        QFETCH(int, remembered);
        QFETCH(QString, chosen);
        const QList<qint64> ids = seed(withA4);
        if (remembered >= 0)
            SpUtil::putInt(QStringLiteral("selectBillTemplateId"), remembered < ids.size() ? ids[remembered] : 99999);
        PrintBillForm *form = openLoaded();
        QVERIFY(form);
        QCOMPARE(form->currentTemplate().name, chosen);
        QCOMPARE(form->templateList().size(), ids.size());
        QCOMPARE(form->currPageType(), &PAGE_TYPES()[int(form->currentTemplate().pageType)]);
        QCOMPARE(form->docName(), QStringLiteral("销售单 打印"));
    }

    void emptyList() {
        seed(false);
        server().store().collection(standin::kPrtTemplateStore).rows.clear();
        PrintBillForm *form = open();
        QVERIFY(form);
        QTRY_VERIFY(m_dialogs->toasts.contains(QStringLiteral("模板为空，无法加载打印数据!")));
        QVERIFY(!form->preview());
        // The window says why in place of the preview; the loading text does not stay.
        QCOMPARE(form->previewMessage(), QStringLiteral("模板为空，无法加载打印数据!"));
        QTRY_VERIFY(form->previewMessageLabel()->isVisible());
        QCOMPARE(form->previewMessageLabel()->text(), QStringLiteral("模板为空，无法加载打印数据!"));
        QVERIFY(!form->paperPanel());
        // Escape closes it, wherever the focus was left.
        QWidget *focus = QApplication::focusWidget();
        QTest::keyClick(focus ? focus : m_frame->app.get(), Qt::Key_Escape);
        QTRY_VERIFY(!openedBillForm());
    }

    // The A4 template has no margins of its own: the paper keeps its 20; the font size 10
    // gives 55 columns of 10 points, a line of 110 half-width columns and a preview 880 wide.
    void pageSettingsAndZoom() {
        seed(true);
        // Wide enough for the page's natural width beside the settings and the buttons.
        const QSize was = m_frame->app->size();
        m_frame->app->resize(1350, 900);
        PrintBillForm *form = openLoaded();
        QVERIFY(form);
        const PrintPageType &a4 = PAGE_TYPES()[4];
        QCOMPARE(a4.mLeft, 20.0);
        QCOMPARE(a4.printType, 2);
        QCOMPARE(PrintModel::instance().maxCharLength.value_or(0), 110);
        QCOMPARE(form->fitWidth(), 880.0);
        QTRY_VERIFY(form->paperPanel());
        QCOMPARE(form->preview()->sheets().size(), qsizetype(1));
        // Zoom: in stops before the box passes the window width less 300 or the preview area; out
        // stops below 0.5.
        QCOMPARE(form->maxViewWidth(), form->width() - 300.0);
        QCOMPARE(form->shownZoom(), 1.0);
        QVERIFY(!form->zoomIn()); // 1.2 × 880 + 20 is past 1050
        int outs = 0;
        while (form->zoomOut())
            ++outs;
        QCOMPARE(outs, 4);
        QVERIFY(qAbs(form->zoom() - 1 / std::pow(1.2, 4)) < 1e-9);
        QVERIFY(form->zoomIn());
        // A stored margin is written into the paper; switching clears the old paper's landscape.
        PAGE_TYPES()[4].landscape = true;
        auto &rows = server().store().collection(standin::kPrtTemplateStore).rows;
        for (Json &t : rows)
            if (t["page_type"] == 1)
                t["margin_top"] = 7.5;
        const qint64 receipt = form->templateList()[1].id.value_or(0);
        testenv::wait(form->chooseTemplate(receipt));
        QVERIFY(!PAGE_TYPES()[4].landscape);
        QCOMPARE(form->currPageType(), &PAGE_TYPES()[1]);
        QCOMPARE(PAGE_TYPES()[1].mTop, 7.5);
        QCOMPARE(PAGE_TYPES()[1].mLeft, 0.0);
        QCOMPARE(SpUtil::getInt(QStringLiteral("selectBillTemplateId")).value_or(-1), receipt);
        // The preview's natural width changes only when a template loads.
        const double fit = form->fitWidth();
        PrintSettings::printFontSize = 12;
        form->_reBuildPreviewForm();
        QCOMPARE(form->fitWidth(), fit);
        PrintSettings::printFontSize = 10;
        m_frame->app->resize(was);
    }

    // In a window of the default 1260 the A4 page at its natural width would pass the preview
    // area: it is drawn to fit, its right edge on screen; zooming steps from what is shown and
    // never past the area.
    void previewFitsItsArea() {
        seed(true);
        const QSize was = m_frame->app->size();
        m_frame->app->resize(1260, 720);
        PrintBillForm *form = openLoaded();
        QVERIFY(form);
        QScrollArea *scroll = nullptr; // the preview's; the settings column's resizes its content
        for (QScrollArea *a : form->findChildren<QScrollArea *>())
            if (a->widget() && !a->widgetResizable())
                scroll = a;
        QVERIFY(scroll);
        QTRY_VERIFY(scroll->isVisible());
        QVERIFY(form->fitWidth() + 20 > scroll->viewport()->width()); // the natural width would not fit
        QTRY_VERIFY(scroll->widget()->width() <= scroll->viewport()->width());
        QCOMPARE(scroll->horizontalScrollBar()->maximum(), 0);
        QVERIFY(form->shownZoom() < 1.0);
        QVERIFY(!form->zoomIn());
        QVERIFY(form->zoomOut());
        QVERIFY(scroll->widget()->width() < scroll->viewport()->width() - 20);
        QVERIFY(form->zoomIn());
        QTRY_VERIFY(scroll->widget()->width() <= scroll->viewport()->width());
        QCOMPARE(scroll->horizontalScrollBar()->maximum(), 0);
        // A wider window gives the page its room back, up to the zoom chosen.
        m_frame->app->resize(1600, 900);
        QTRY_COMPARE(form->shownZoom(), form->zoom());
        m_frame->app->resize(was);
    }

    void outOfRangePaperType() {
        seed(true);
        for (Json &t : server().store().collection(standin::kPrtTemplateStore).rows)
            if (t["page_type"] == 4) {
                t["page_type"] = 9;
                t["page_div"] = 3;
            }
        PrintBillForm *form = open(); // the first template above the receipt rolls is the broken one
        QVERIFY(form);
        QTRY_VERIFY(m_dialogs->toasts.contains(QStringLiteral("无法加载打印模板!")));
        QVERIFY(!form->currentTemplate().id);
        QVERIFY(!form->preview());
        for (const PrintPageType &p : PAGE_TYPES())
            QCOMPARE(p.pageDiv, 1);
    }

    void templateButtonsAndRights() {
        seed(true);
        PrintBillForm *form = openLoaded();
        QVERIFY(form);
        // Without the right: editing is refused by the form, deleting by the engine.
        Firm::data.modifyTemplate = false;
        testenv::wait(form->modifyTemplate());
        QCOMPARE(m_dialogs->toasts.last(), QStringLiteral("你没有权限修改打印模板"));
        m_dialogs->confirmAnswers = {true};
        testenv::wait(form->deleteTemplate());
        QCOMPARE(m_dialogs->toasts.last(), QStringLiteral("你没有权限删除打印模板"));
        QCOMPARE(form->templateList().size(), qsizetype(3));
        // With it: asked with the name and the paper, then deleted and the list reloaded.
        Firm::data.modifyTemplate = true;
        m_dialogs->confirmAnswers = {true};
        testenv::wait(form->deleteTemplate());
        QVERIFY(m_dialogs->confirms.last().contains(QStringLiteral("确认删除模板 A4单据 210mm×297mm（A4单页） 吗？")));
        QTRY_COMPARE(form->templateList().size(), qsizetype(2));
        QTRY_COMPARE(form->currentTemplate().name, QStringLiteral("小票58"));
        m_dialogs->confirmAnswers = {true};
        testenv::wait(form->deleteTemplate());
        QTRY_COMPARE(form->templateList().size(), qsizetype(1));
        // The last one stays.
        testenv::wait(form->deleteTemplate());
        QCOMPARE(m_dialogs->toasts.last(), QStringLiteral("不能删除全部打印模板"));
        QCOMPARE(form->templateList().size(), qsizetype(1));
    }

    // Page changes on two templates of one window: both saved at closing, with the right.
    void closingSavesEveryChangedTemplate_data() {
        QTest::addColumn<bool>("right");
        QTest::newRow("with the right") << true;
        QTest::newRow("without") << false;
    }
    void closingSavesEveryChangedTemplate() {
        QFETCH(bool, right);
        const QList<qint64> ids = seed(true);
        PrintBillForm *form = openLoaded();
        QVERIFY(form);
        QTRY_VERIFY(form->paperPanel());
        form->paperPanel()->setMargin(SelectPrintPaper::Margin::left, 30);
        QCOMPARE(form->currentTemplate().marginLeft, 30.0);
        testenv::wait(form->chooseTemplate(ids[1]));
        QTRY_VERIFY(form->paperPanel() && form->paperPanel()->pageType() == &PAGE_TYPES()[1]);
        form->paperPanel()->setPageNo(2);
        QCOMPARE(form->changedTemplateIds(), (QList<qint64>{ids[1], ids[2]}));
        Firm::data.modifyTemplate = right;
        form->close();
        QTRY_VERIFY(!openedBillForm());
        if (!right) {
            QTest::qWait(200); // what must not come has had its time
            QCOMPARE(updates(), 0);
            return;
        }
        QTRY_COMPARE(updates(), 2);
        QHash<qint64, Json> bodies;
        for (const auto &r : server().requestsTo(QStringLiteral("other/template/prt/update")))
            bodies.insert(r.json()["id"].get<qint64>(), r.json());
        QCOMPARE(bodies[ids[2]]["margin_left"], 30.0);
        QCOMPARE(bodies[ids[2]]["page_type"], 4);
        QCOMPARE(bodies[ids[1]]["page_no"], 2);
        QCOMPARE(bodies[ids[1]]["page_type"], 1);
        const auto stored = server().store().find(standin::kPrtTemplateStore, QString::number(ids[2]));
        QCOMPARE((*stored)["margin_left"], 30.0);
    }

    // A rebuild that ends after the window is gone touches nothing.
    void rebuildAfterClose() {
        seed(true);
        PrintBillForm *form = openLoaded();
        QVERIFY(form);
        QCoro::Task<void> rebuild = form->_reBuildPrintData();
        form->close();
        QTRY_VERIFY(!openedBillForm());
        testenv::wait(std::move(rebuild));
        QTest::qWait(50); // the rebuild's follow-ups have run
    }

    // A blank template added from the picker and left unsaved: the window still prints and
    // edits the template it shows.
    void unsavedBlankLeavesTheShownTemplate() {
        seed(true);
        m_print->installed = {PrinterDescription{QStringLiteral("ipp://shop/p"), QStringLiteral("前台")}};
        m_print->jobs.clear();
        PrintBillForm *form = openLoaded();
        QVERIFY(form);
        const std::optional<qint64> shown = form->currentTemplate().id;
        QVERIFY(shown);
        printsteps::addBlankLeftUnsaved(form->addTemplate(), shown);
        if (QTest::currentTestFailed())
            return;
        QCOMPARE(form->currentTemplate().id, shown);
        testenv::wait(form->printButtons()->printNow());
        QCOMPARE(m_print->jobs.size(), qsizetype(1));
        QVERIFY(!m_dialogs->toasts.contains(QStringLiteral("没有选择打印模板！")));
        // "修改当前打印模板" edits the template shown, not the blank one; left unsaved, the
        // shown one stays current.
        auto editing = form->modifyTemplate();
        QTRY_VERIFY(DialogRoute::top() && DialogRoute::top()->findChild<PrintEditTemplatePage *>());
        QCOMPARE(PrintModel::instance().currentTemplate().id, shown);
        DialogRoute::top()->pop();
        testenv::wait(std::move(editing));
        QTRY_COMPARE(PrintModel::instance().currentTemplate().id, shown);
        testenv::wait(form->printButtons()->printNow());
        QCOMPARE(m_print->jobs.size(), qsizetype(2));
    }

    // 小票58 picked, then 小票80 at once, the first detail answering late: the window ends on
    // 小票80 (the template shown and current, the stored choice, the paper that prints).
    void latestTemplatePickWins() {
        const QList<qint64> ids = seed(true);
        m_print->installed = {PrinterDescription{QStringLiteral("ipp://shop/p"), QStringLiteral("前台")}};
        m_print->jobs.clear();
        PrintBillForm *form = openLoaded();
        QVERIFY(form);
        server().addFault({.kind = standin::Fault::Kind::Stall, .path = QStringLiteral("other/template/prt/detail"), .delayMs = 400});
        auto first = form->chooseTemplate(ids[0]);
        auto second = form->chooseTemplate(ids[1]);
        testenv::wait(std::move(second));
        testenv::wait(std::move(first));
        QCOMPARE(form->currentTemplate().name, QStringLiteral("小票80"));
        QCOMPARE(PrintModel::instance().currentTemplate().id, std::optional<qint64>(ids[1]));
        QCOMPARE(SpUtil::getInt(QStringLiteral("selectBillTemplateId")), std::optional<qint64>(ids[1]));
        QCOMPARE(form->currPageType(), &PAGE_TYPES()[1]);
        testenv::wait(form->printButtons()->printNow());
        QCOMPARE(m_print->jobs.size(), qsizetype(1));
        const PrintPageFormat roll = PAGE_TYPES()[1].getFormat();
        QVERIFY(qAbs(m_print->jobs.first().format.width - roll.width) < 0.01);
    }

    // While the print dialog of a press is open, the three buttons are busy: a second press of
    // "立即打印" or "PDF" starts nothing. Once the dialog closes they work again.
    void oneJobAtATime() {
        seed(true);
        m_print->installed = {PrinterDescription{QStringLiteral("ipp://shop/p"), QStringLiteral("前台")}};
        m_print->jobs.clear();
        m_print->dialogs = 0;
        const std::shared_ptr<testenv::FakeFileSelector> files = m_files;
        files->calls = 0;
        const auto restore = qScopeGuard([this] { m_print->dialogOpen = false; });
        PrintBillForm *form = openLoaded();
        QVERIFY(form);
        const QList<ExIconButton *> buttons = form->printButtons()->buttons();
        QCOMPARE(buttons.size(), qsizetype(3));
        m_print->dialogOpen = true;
        QTest::mouseClick(buttons[0], Qt::LeftButton);
        QTRY_COMPARE(m_print->dialogs, 1);
        for (ExIconButton *b : buttons)
            QVERIFY(!b->isEnabled());
        QTest::mouseClick(buttons[0], Qt::LeftButton);
        QTest::mouseClick(buttons[1], Qt::LeftButton);
        testenv::wait(form->printButtons()->printNow());
        testenv::wait(form->printButtons()->savePdf());
        QCOMPARE(m_print->dialogs, 1);
        QCOMPARE(files->calls, 0);
        m_print->dialogOpen = false;
        QTRY_COMPARE(m_print->jobs.size(), qsizetype(1));
        QTRY_VERIFY(buttons[0]->isEnabled() && buttons[1]->isEnabled() && buttons[2]->isEnabled());
        // The next presses work again.
        QTest::mouseClick(buttons[0], Qt::LeftButton);
        QTRY_COMPARE(m_print->jobs.size(), qsizetype(2));
        QTRY_VERIFY(buttons[1]->isEnabled());
        QTest::mouseClick(buttons[1], Qt::LeftButton);
        QTRY_COMPARE(files->calls, 1);
        QCOMPARE(m_print->dialogs, 2);
    }

    // A paper change, the template editor (down to its example table) or a print pressed twice
    // while the first build waits for the goods photo: once all settles, the bill's rows are
    // those a fresh build gives for the template and paper shown, and one job printed what
    // they lay out.
    void photoStillDownloading_data() {
        QTest::addColumn<QString>("action");
        QTest::newRow("A4 to the 80 mm roll") << QStringLiteral("paper");
        QTest::newRow("template editor opened and closed") << QStringLiteral("editor");
        QTest::newRow("print pressed") << QStringLiteral("print");
    }
    void photoStillDownloading() {
        QFETCH(QString, action);
        photoBill();
        if (QTest::currentTestFailed())
            return;
        m_print->installed = {PrinterDescription{QStringLiteral("ipp://shop/p"), QStringLiteral("前台")}};
        m_print->jobs.clear();
        const QString photoPath = QLatin1Char('/') + QString::fromLatin1(kPhoto);
        PrintBillForm *form = open();
        QVERIFY(form);
        QTRY_VERIFY(form->currentTemplate().id && form->paperPanel());
        QCOMPARE(form->currentTemplate().name, QStringLiteral("A4单据"));
        QTRY_COMPARE(server().requestsTo(photoPath).size(), qsizetype(1));
        QVERIFY(!form->preview()); // the first build still waits for the photo
        PrintModel &model = PrintModel::instance();
        if (action == QLatin1String("paper")) {
            QVERIFY(form->paperPanel()->pickPaper(1));
        } else if (action == QLatin1String("editor")) {
            auto editing = form->modifyTemplate();
            PrintEditTemplatePage *editor = nullptr;
            QTRY_VERIFY((editor = DialogRoute::top() ? DialogRoute::top()->findChild<PrintEditTemplatePage *>() : nullptr));
            const QList<QWidget *> rows = editor->rowButtons();
            QCOMPARE(rows.size(), qsizetype(3));
            QTest::mouseClick(rows[2], Qt::LeftButton); // the goods table
            QTRY_VERIFY(DialogRoute::top() && DialogRoute::top()->findChild<PrintEditTablePage *>());
            QTRY_VERIFY(!model.tableRowList.isEmpty()); // its example table is built
            DialogRoute::top()->pop();
            QTRY_VERIFY(DialogRoute::top() && DialogRoute::top()->findChild<PrintEditTemplatePage *>());
            DialogRoute::top()->pop();
            testenv::wait(std::move(editing));
        } else {
            // Pressed twice: the second press finds the buttons busy.
            const QList<ExIconButton *> buttons = form->printButtons()->buttons();
            QTest::mouseClick(buttons[0], Qt::LeftButton);
            QTest::mouseClick(buttons[0], Qt::LeftButton);
            QTRY_COMPARE_WITH_TIMEOUT(m_print->jobs.size(), qsizetype(1), 10000);
        }
        QTRY_VERIFY_WITH_TIMEOUT(form->preview() && !billRows().isEmpty(), 10000);
        QTest::qWait(700); // past the photo's answer: a dropped build would have ended by now
        const QString settled = billRows();
        QVERIFY2(settled.contains(QStringLiteral("衬衫")), qPrintable(settled));
        QVERIFY2(settled.contains(QStringLiteral("金额")), qPrintable(settled));
        const bool roll = action == QLatin1String("paper");
        QCOMPARE(form->currPageType(), &PAGE_TYPES()[roll ? 1 : 4]);
        QCOMPARE(model.maxCharLength.value_or(0), roll ? 40 : 110);
        const int expectedWidth = int(std::ceil(PAGE_TYPES()[roll ? 1 : 4].getFormat().width));
        QVERIFY(!form->preview()->sheets().isEmpty());
        // A fresh build of the template and paper shown gives the same rows.
        testenv::wait(model.buildPrintData(m_bill));
        QCOMPARE(billRows(), settled);
        const std::optional<PrintDocument> fresh = testenv::wait(form->buildDocument());
        QVERIFY(fresh);
        QCOMPARE(int(std::ceil(fresh->pageSizes.first().width())), expectedWidth);
        if (action != QLatin1String("print"))
            return;
        // What printed is what the settled rows lay out.
        QCOMPARE(m_print->jobs.size(), qsizetype(1));
        const PrintDocument &printed = m_print->jobs.first().document;
        QCOMPARE(printed.pageSizes, fresh->pageSizes);
        for (int i = 0; i < fresh->pageCount(); ++i)
            QVERIFY2(pageImage(printed, i) == pageImage(*fresh, i), qPrintable(QStringLiteral("page %1").arg(i + 1)));
    }

    void printButtonJob() {
        seed(true);
        SpUtil::putObject(QStringLiteral("desktopBillPrinter"),
                          Json{{"url", "ipp://shop/p"}, {"name", "前台"}, {"model", nullptr}, {"location", nullptr},
                               {"comment", nullptr}, {"default", false}, {"available", true}});
        m_print->installed = {PrinterDescription{QStringLiteral("ipp://shop/p"), QStringLiteral("前台")}};
        m_print->jobs.clear();
        PrintBillForm *form = openLoaded();
        QVERIFY(form);
        QCOMPARE(form->printer()->name, QStringLiteral("前台"));
        QTRY_VERIFY(form->printerPanel() && form->printerPanel()->shownName() == QStringLiteral("前台"));
        testenv::wait(form->printButtons()->printNow());
        QCOMPARE(m_print->jobs.size(), qsizetype(1));
        const PrintJob &job = m_print->jobs.first();
        QCOMPARE(job.name, QStringLiteral("销售单 打印"));
        QCOMPARE(job.printer->url, QStringLiteral("ipp://shop/p"));
        QVERIFY(qAbs(job.format.width - 595.28) < 0.01 && qAbs(job.format.height - 841.89) < 0.01);
        QVERIFY(!job.landscape);
        QCOMPARE(job.document.pageCount(), 1);
        // A printer picked is stored.
        form->onPrinterChanged(*PrinterDescription::fromJson({{"url", "ipp://b"}, {"name", "后台"}}));
        QCOMPARE(SpUtil::getObject(QStringLiteral("desktopBillPrinter"))->value("name", ""), "后台");
        QVERIFY(server().requestsTo(QStringLiteral("other/template/prt/update")).isEmpty());
    }
};

ERP_WIDGET_TEST_MAIN(TstPrintBillForm)

#include "tst_print_bill_form.moc"

} // namespace tst_print_bill_form
