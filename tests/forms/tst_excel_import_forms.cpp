// labels: gui integration
// The goods and partner import forms: their three steps, and the answer dialog after an
// upload to the stand-in, with its buttons and the service's message as plain text.
#include "widget_test_main.h"
#include "fake_services.h"
#include "forms/base/excel_goods_form.h"
#include "forms/base/excel_tp_form.h"
#include "nav/form_routes.h"
#include "nav/form_routes_list.h"
#include "model/bill/bill_model.h"
#include "model/sheet/excel_model.h"
#include "model/config/firm.h"
#include "platform/file_services.h"
#include "standin_excel_routes.h"
#include "standin_fixture.h"
#include "widgets/button/ex_icon_button.h"
#include "widgets/dialog/dialog_function.h"
#include "widgets/dialog/dialog_route.h"
#include "widgets/dialog/progress_dialog.h"
#include "widgets/widget_fixture.h"

#include <QFile>
#include <QLabel>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QtTest>

namespace tst_excel_import_forms {

using standin::Fault;

namespace {
QStringList texts(QWidget *w, const QString &name) {
    QStringList out;
    for (QLabel *l : w->findChildren<QLabel *>(name))
        out << l->text();
    return out;
}

ExIconButton *buttonOf(QWidget *w, const QString &text) {
    for (ExIconButton *b : w->findChildren<ExIconButton *>()) {
        for (QLabel *l : b->findChildren<QLabel *>())
            if (l->text() == text)
                return b;
    }
    return nullptr;
}
} // namespace

class TstExcelImportForms : public QObject {
    Q_OBJECT
    QTemporaryDir m_dir;
    std::unique_ptr<widgettest::Frame> m_frame;
    std::unique_ptr<testenv::StandinFixture> m_standin;
    std::shared_ptr<testenv::FakeFilePicker> m_picker = std::make_shared<testenv::FakeFilePicker>();
    std::shared_ptr<testenv::FakeFileSelector> m_selector = std::make_shared<testenv::FakeFileSelector>();
    FormTabController m_tabs;

    // The answer dialog of an upload, once shown.
    QWidget *answerDialog() {
        QWidget *found = nullptr;
        [&] { QTRY_VERIFY((found = DialogRoute::top() ? DialogRoute::top()->findChild<QWidget *>(QStringLiteral("excelImportAnswer")) : nullptr)); }();
        return found;
    }

    // The bill-line import's instructions; `out` gets what they close with.
    static QWidget *openBillImport(BM *bill, QObject *screen, std::optional<std::optional<XlsxSheet>> *out) {
        [](BM *b, QObject *s, std::optional<std::optional<XlsxSheet>> *o) -> QCoro::Task<void> {
            *o = co_await excelimport::showBillImportDialog(b, s);
        }(bill, screen, out);
        QWidget *dialog = nullptr;
        [&] { QTRY_VERIFY((dialog = DialogRoute::top() ? DialogRoute::top()->findChild<QWidget *>(QStringLiteral("billImportDialog")) : nullptr)); }();
        return dialog;
    }

private Q_SLOTS:
    void initTestCase() {
        m_frame = std::make_unique<widgettest::Frame>();
        m_standin = std::make_unique<testenv::StandinFixture>();
        standin::installExcelRoutes(m_standin->server());
        m_standin->signIn();
        PlatformServices::instance().registerService(m_picker);
        PlatformServices::instance().registerService(m_selector);
        const QString p = m_dir.filePath(QStringLiteral("goods.xlsx"));
        QFile f(p);
        f.open(QIODevice::WriteOnly);
        f.write(standin::simpleWorkbook({{QStringLiteral("编号")}}));
        m_picker->path = p;
        Firm::data.ownerId = 2001;
        Routes::routesList = FormRouteList::pageRoutes();
        FormRoutes::installTabController(&m_tabs);
        ModuleData goods;
        goods.id = 101;
        goods.name = QStringLiteral("货品资料");
        goods.formNames = QStringLiteral("GoodsListForm");
        goods.power = true;
        goods.formArguments = nlohmann::ordered_json{{"mall", 0}};
        Firm::moduleList.insert(101, goods);
    }

    void steps_data() {
        QTest::addColumn<QString>("route");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QStringList>("buttons");
        QTest::newRow("goods") << QStringLiteral("ExcelGoodsForm") << QString()
                               << QStringList{QStringLiteral("下载货品excel模板文件"), QStringLiteral("上传带货品的excel文件")};
        QTest::newRow("customers") << QStringLiteral("ExcelTpForm") << QStringLiteral("客户")
                                   << QStringList{QStringLiteral("下载客户的excel模板文件"), QStringLiteral("上传带客户的excel文件")};
        QTest::newRow("suppliers") << QStringLiteral("ExcelTpForm") << QStringLiteral("供应商")
                                   << QStringList{QStringLiteral("下载供应商的excel模板文件"), QStringLiteral("上传带供应商的excel文件")};
    }
    void steps() {
        QFETCH(QString, route);
        QFETCH(QString, title);
        QFETCH(QStringList, buttons);
        const RouteArgs args = title.isEmpty() ? RouteArgs() : RouteArgs{{"title", title.toStdString()}};
        std::unique_ptr<QWidget> form(FormRouteList::buildNamed(route, args));
        QCOMPARE(Routes::pageName(form.get()), route);
        QVERIFY(qobject_cast<ExcelGoodsForm *>(form.get()) || qobject_cast<ExcelTpForm *>(form.get()));
        form->resize(1000, 600);
        form->show();
        QCOMPARE(texts(form.get(), QStringLiteral("stepText")).size(), 3);
        for (const QString &b : buttons)
            QVERIFY2(buttonOf(form.get(), b), qPrintable(b));
        QVERIFY(form->findChild<QWidget *>(QStringLiteral("home/excel")));
        if (auto *tp = qobject_cast<ExcelTpForm *>(form.get()))
            QCOMPARE(ExcelTpForm::moduleId(tp->title()), title == QStringLiteral("客户") ? 312 : 206);
    }

    // Rows not imported: the count, the service's message as text, the download that leaves the
    // dialog open, and "返回".
    void goodsAnswerWithFailures() {
        Fault f;
        f.kind = Fault::Kind::Status;
        f.path = QStringLiteral("other/upload/goods_excel");
        f.status = 200;
        f.body = QByteArray(R"({"retCode":3,"msg":"<b>7</b>条成功","data":")") +
                 standin::simpleWorkbook({{QStringLiteral("a")}}).toBase64() + "\"}";
        m_standin->server().addFault(f);
        ExcelGoodsForm::upload();
        QWidget *dialog = answerDialog();
        QVERIFY(dialog);
        QCOMPARE(texts(dialog, QStringLiteral("answerTitle")), QStringList{QStringLiteral("提示")});
        const QStringList shown = texts(dialog, QStringLiteral("answerText"));
        QCOMPARE(shown.first(), QStringLiteral("已完成导入，<b>7</b>条成功，请到货品资料模块中查看导入的货品"));
        for (QLabel *l : dialog->findChildren<QLabel *>(QStringLiteral("answerText")))
            QCOMPARE(l->textFormat(), Qt::PlainText);
        QVERIFY(shown.last().startsWith(QStringLiteral("有3个货品导入失败")));
        m_selector->path = m_dir.filePath(QStringLiteral("failed.xlsx"));
        QTest::mouseClick(buttonOf(dialog, QStringLiteral("查看未导入货品列表")), Qt::LeftButton);
        QTRY_VERIFY(QFile::exists(*m_selector->path));
        // The tips of the saved file, then the answer is still there.
        QTRY_VERIFY(DialogRoute::stack().size() >= 2);
        QPointer<QWidget> kept(dialog);
        DialogRoute::top()->pop(true);
        QTRY_COMPARE(DialogRoute::top() ? DialogRoute::top()->findChild<QWidget *>(QStringLiteral("excelImportAnswer")) : nullptr, kept.data());
        QVERIFY(!buttonOf(dialog, QStringLiteral("进入货品资料")));
        QTest::mouseClick(buttonOf(dialog, QStringLiteral("返回")), Qt::LeftButton);
        QTRY_VERIFY(!kept);
    }

    // All taken: "进入货品资料" opens the plain goods list tab.
    void goodsAnswerAllTaken() {
        ExcelGoodsForm::upload();
        QWidget *dialog = answerDialog();
        QVERIFY(dialog);
        QVERIFY(!buttonOf(dialog, QStringLiteral("查看未导入货品列表")));
        const int before = FormRoutes::formTabController().count();
        QPointer<QWidget> kept(dialog);
        QTest::mouseClick(buttonOf(dialog, QStringLiteral("进入货品资料")), Qt::LeftButton);
        QTRY_VERIFY(!kept);
        QCOMPARE(FormRoutes::formTabController().count(), before + 1);
        QWidget *tab = FormRoutes::formTabController().tabs().last().content;
        QCOMPARE(Routes::pageName(tab), QStringLiteral("GoodsListForm"));
    }

    // Partners with failures: only the download button, closed by a click beside it.
    void partnerAnswer() {
        m_standin->server().setProperty("excelFailedRows", 2);
        ExcelTpForm::upload(QStringLiteral("客户"));
        QWidget *dialog = answerDialog();
        QVERIFY(dialog);
        QCOMPARE(texts(dialog, QStringLiteral("answerTitle")), QStringList{QStringLiteral("客户 导入")});
        QCOMPARE(dialog->findChildren<ExIconButton *>(QStringLiteral("answerButton")).size(), 1);
        QVERIFY(buttonOf(dialog, QStringLiteral("查看未导入往来单位列表")));
        QPointer<QWidget> kept(dialog);
        QTest::mouseClick(DialogRoute::top(), Qt::LeftButton, {}, QPoint(3, 3));
        QTRY_VERIFY(!kept);
        m_standin->server().setProperty("excelFailedRows", 0);
    }

    void secondPressWhileUploading_data() {
        QTest::addColumn<QString>("route");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("button");
        QTest::addColumn<QString>("path");
        QTest::newRow("goods") << "ExcelGoodsForm" << "" << "上传带货品的excel文件" << "other/upload/goods_excel";
        QTest::newRow("customers") << "ExcelTpForm" << "客户" << "上传带客户的excel文件" << "other/upload/customer_excel";
    }
    // A second press while the upload runs sends the file no second time.
    void secondPressWhileUploading() {
        QFETCH(QString, route);
        QFETCH(QString, title);
        QFETCH(QString, button);
        QFETCH(QString, path);
        const RouteArgs args = title.isEmpty() ? RouteArgs() : RouteArgs{{"title", title.toStdString()}};
        std::unique_ptr<QWidget> form(FormRouteList::buildNamed(route, args));
        form->resize(1000, 600);
        form->show();
        m_standin->server().clearRequests();
        Fault f;
        f.kind = Fault::Kind::Stall;
        f.path = path;
        f.delayMs = 300;
        m_standin->server().addFault(f);
        QWidget *upload = buttonOf(form.get(), button);
        QVERIFY(upload);
        QTest::mouseClick(upload, Qt::LeftButton);
        QTRY_COMPARE(m_standin->server().requestsTo(path).size(), qsizetype(1));
        QTest::mouseClick(upload, Qt::LeftButton);
        QVERIFY(answerDialog());
        QTest::qWait(100); // a second upload that must not be sent: a fixed wait is the check
        QCOMPARE(m_standin->server().requestsTo(path).size(), qsizetype(1));
        while (DialogRoute *top = DialogRoute::top())
            top->pop();
        QTest::qWait(20); // the closed screens are deleted before the next test
    }

    // The bill-line import's instructions: the sample grid titled by letter, a refused sheet
    // that leaves the dialog open with its tips, and the upload that closes it with the sheet.
    void billImportDialog() {
        const QString wrong = m_dir.filePath(QStringLiteral("bill_wrong.xlsx"));
        const QString good = m_dir.filePath(QStringLiteral("bill_good.xlsx"));
        QList<ExcelModel::Row> rows{ExcelModel::billSheetHeader(BillType::Sale)};
        for (const auto &[path, header] : {std::pair{wrong, ExcelModel::Row{QStringLiteral("货号")}}, std::pair{good, rows.first()}}) {
            QFile f(path);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write(ExcelModel::encodeXlsx({header, ExcelModel::Row{QStringLiteral("0001"), QStringLiteral("商品名称1")}}));
        }
        std::unique_ptr<BM> bill(BM::newBill());
        bill->typeId = BillType::Sale;
        QObject screen;
        std::optional<std::optional<XlsxSheet>> result;
        QWidget *dialog = openBillImport(bill.get(), &screen, &result);
        QVERIFY(dialog);
        auto *grid = dialog->findChild<QTableWidget *>(QStringLiteral("sampleGrid"));
        QVERIFY(grid);
        QCOMPARE(grid->columnCount(), 20);
        QCOMPARE(grid->rowCount(), 6);
        QCOMPARE(grid->horizontalHeaderItem(0)->text(), QStringLiteral("A-货号"));
        QCOMPARE(grid->horizontalHeaderItem(8)->text(), QStringLiteral("I-单价"));
        QCOMPARE(grid->horizontalHeaderItem(19)->text(), QStringLiteral("T-自定义三"));
        QCOMPARE(grid->item(5, 9)->text(), QStringLiteral("5.5"));
        QCOMPARE(grid->item(5, 10)->text(), QStringLiteral("kg"));
        QVERIFY(grid->editTriggers() == QAbstractItemView::NoEditTriggers);

        const QString upload = QStringLiteral("3、上传添加商品后的Excel文件");
        m_picker->path = wrong;
        QTest::mouseClick(buttonOf(dialog, upload), Qt::LeftButton);
        QTRY_VERIFY(DialogRoute::stack().size() >= 2); // the tips over the dialog
        DialogRoute::top()->pop(true);
        QPointer<QWidget> kept(dialog);
        QTest::qWait(50); // what must not come has had its time
        QVERIFY(kept && !result);

        m_picker->path = good;
        QTest::mouseClick(buttonOf(dialog, upload), Qt::LeftButton);
        QTRY_VERIFY(result.has_value());
        QVERIFY(!kept);
        QVERIFY(result->has_value());
        QCOMPARE((*result)->text(2, 1), QStringLiteral("0001"));
    }

    // The instructions closed while the chosen file is still read: the import gets no sheet,
    // and the read's end touches nothing of the dialog that is gone.
    void billImportClosedWhileReading() {
        const QString good = m_dir.filePath(QStringLiteral("bill_late.xlsx"));
        {
            QFile f(good);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write(ExcelModel::encodeXlsx({ExcelModel::billSheetHeader(BillType::Sale),
                                            ExcelModel::Row{QStringLiteral("0001"), QStringLiteral("商品名称1")}}));
        }
        std::unique_ptr<BM> bill(BM::newBill());
        bill->typeId = BillType::Sale;
        QObject screen;
        std::optional<std::optional<XlsxSheet>> result;
        const qsizetype routes = DialogRoute::stack().size();
        QPointer<QWidget> dialog = openBillImport(bill.get(), &screen, &result);
        QVERIFY(dialog);
        m_picker->path = good;
        QTest::mouseClick(buttonOf(dialog, QStringLiteral("3、上传添加商品后的Excel文件")), Qt::LeftButton);
        QVERIFY(!result); // the read runs
        QCOMPARE(DialogRoute::top()->findChild<QWidget *>(QStringLiteral("billImportDialog")), dialog.data());
        DialogRoute::top()->pop();
        QTRY_VERIFY(result.has_value());
        QVERIFY(!*result);
        QTRY_VERIFY(!dialog);
        QTest::qWait(100); // the read ends meanwhile
        QCOMPARE(DialogRoute::stack().size(), routes);
    }

    // A long sheet: the read counts its rows in a panel whose "取消" stops it; the dialog stays
    // open with nothing accepted, the user is told, and nothing reaches the service.
    void billImportCancelled() {
        const QString path = m_dir.filePath(QStringLiteral("bill_long.xlsx"));
        QList<ExcelModel::Row> rows{ExcelModel::billSheetHeader(BillType::Sale)};
        for (int r = 0; r < 60000; ++r)
            rows << ExcelModel::Row{QStringLiteral("%1").arg(r, 6, 10, QLatin1Char('0')), QStringLiteral("商品名称%1").arg(r)};
        {
            QFile f(path);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write(ExcelModel::encodeXlsx(rows));
        }
        std::unique_ptr<BM> bill(BM::newBill());
        bill->typeId = BillType::Sale;
        QObject screen;
        std::optional<std::optional<XlsxSheet>> result;
        QWidget *dialog = openBillImport(bill.get(), &screen, &result);
        QVERIFY(dialog);
        QPointer<QWidget> kept(dialog);
        m_standin->server().clearRequests();
        m_picker->path = path;
        QTest::mouseClick(buttonOf(dialog, QStringLiteral("3、上传添加商品后的Excel文件")), Qt::LeftButton);

        QPointer<CancellableProgress> panel;
        QTRY_VERIFY((panel = DialogRoute::top() ? DialogRoute::top()->findChild<CancellableProgress *>() : nullptr));
        QTRY_VERIFY(panel && panel->text().contains(QStringLiteral("已读取")));
        QTest::mouseClick(panel->cancelButton(), Qt::LeftButton);
        QTRY_VERIFY(!panel);
        QTRY_VERIFY(DialogRoute::top() && !DialogRoute::top()->findChild<QWidget *>(QStringLiteral("billImportDialog")));
        QStringList shown;
        for (QLabel *l : DialogRoute::top()->findChildren<QLabel *>())
            shown << l->text();
        QVERIFY2(shown.join(u'|').contains(QStringLiteral("已取消导入，未导入任何货品")), qPrintable(shown.join(u'|')));
        DialogRoute::top()->pop(true);
        QTest::qWait(50); // what must not come has had its time
        QVERIFY(kept && !result);
        QVERIFY(m_standin->server().requests().isEmpty());

        closeDialog(kept);
        QTRY_VERIFY(result.has_value());
        QVERIFY(!result->has_value());
        while (DialogRoute *top = DialogRoute::top())
            top->pop();
        QTest::qWait(20); // the closed screens are deleted before the next test
    }
};

ERP_WIDGET_TEST_MAIN(TstExcelImportForms)

#include "tst_excel_import_forms.moc"

} // namespace tst_excel_import_forms
