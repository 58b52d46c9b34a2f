// labels: gui integration
// The batch-edit pages over the stand-in: what each page refuses before asking, and the
// previews the user sees while typing.
#include "widget_test_main.h"
#include "forms/base/goods/goods_batch_edit_pages.h"
#include "nav/form_routes.h"
#include "model/config/firm.h"
#include "model/goods/goods_list_model.h"
#include "network/dio_utils.h"
#include "scripted_dialogs.h"
#include "standin_catalogue_routes.h"
#include "standin_fixture.h"
#include "standin_goods_list_routes.h"
#include "test_env.h"
#include "util/toast.h"
#include "widgets/dialog/dialog_route.h"
#include "widgets/editor/text_editor.h"
#include "widgets/list/goods_class_panel.h"
#include "widgets/state_page/page_app_bar.h"
#include "widgets/widget_fixture.h"

#include <QLabel>
#include <QScopeGuard>
#include <QtTest>

namespace tst_goods_batch_edit_pages {

using Json = nlohmann::ordered_json;

class TstGoodsBatchEditPages : public QObject {
    Q_OBJECT
    std::unique_ptr<widgettest::Frame> m_frame;
    std::unique_ptr<testenv::StandinFixture> m_standin;
    std::unique_ptr<testenv::ScriptedDialogs> m_dialogs;
    std::unique_ptr<GoodsListModel> m_model;

    standin::Server &server() { return m_standin->server(); }
    QList<Json> &rows(const QString &name) { return server().store().collection(name).rows; }

private Q_SLOTS:
    void initTestCase() {
        m_frame = std::make_unique<widgettest::Frame>();
        m_standin = std::make_unique<testenv::StandinFixture>();
        standin::installCatalogueRoutes(server());
        standin::installGoodsListRoutes(server());
        DioUtils::outcomeHook = [](const RequestOutcome &o) { Toast::show(o.message, o.durationMs); };
    }
    void cleanupTestCase() {
        DioUtils::outcomeHook = nullptr;
        m_model.reset();
        Firm::reset();
        m_dialogs.reset();
        m_standin.reset();
        m_frame.reset();
    }
    void init() {
        m_dialogs = std::make_unique<testenv::ScriptedDialogs>();
        FirmData record;
        record.firmId = 1001;
        record.modifyGoods = true;
        Firm::signIn(record);
        Firm::config = FirmDataConfig{};
        Firm::config->decimalPrice = 2;
        Firm::config->defaultPriceLevelId = 1;
        PriceLevelData a, b;
        a.id = 1;
        a.name = QStringLiteral("零售价");
        b.id = 2;
        b.name = QStringLiteral("批发价");
        Firm::priceLevelList = {a, b};
        m_standin->signIn();
        QList<Json> goods;
        for (int i = 1; i <= 3; ++i) {
            Json g = Json::object();
            g["id"] = i;
            g["name"] = QStringLiteral("2020热销款%1").arg(i).toStdString();
            g["def_price"] = 12.5;
            g["status"] = 1;
            g["create_time"] = QStringLiteral("2026-01-0%1 09:00:00").arg(i).toStdString();
            g["price"] = i == 1 ? Json::array({{{"price", 15}, {"price_id", 2}}}) : Json::array();
            goods << g;
        }
        rows(QStringLiteral("goods")) = goods;
        rows(QStringLiteral("goods_batch_edit")).clear();
        server().clearRequests();
        m_model = std::make_unique<GoodsListModel>();
        m_model->goodsList = testenv::wait(m_model->loadPageData(1, 100));
        for (int i = 0; i < 3; ++i)
            m_model->selectSingleGoods(i);
    }
    void cleanup() {
        rows(QStringLiteral("goods_batch_switch")).clear();
        rows(QStringLiteral("goods_class")).clear();
        m_dialogs.reset();
    }

    void classPageNeedsAClass() {
        BatchEditClass page(m_model.get(), m_frame->app.get());
        page.show();
        testenv::wait(page.save());
        QCOMPARE(m_dialogs->toasts, QStringList{QStringLiteral("请先选择分类！")});
        QVERIFY(m_dialogs->confirms.isEmpty());
        QVERIFY(rows(QStringLiteral("goods_batch_edit")).isEmpty());
        GoodsClassData c;
        c.id = 5;
        c.name = QStringLiteral("饮料");
        page.chooseClass(c);
        QTRY_VERIFY(page.previewTexts().size() == 3);
        QVERIFY(page.previewTexts()[0].contains(QStringLiteral("饮料")));
    }

    // The answer decides whether the page stays: a positive code is final (some goods may have
    // changed), so the page closes with true and no second press can send the change again.
    void answerClosesOrKeepsThePage_data() {
        QTest::addColumn<QString>("answer"); // the stand-in's switch row
        QTest::addColumn<bool>("closed");
        QTest::addColumn<QString>("toast");
        QTest::newRow("positive code") << R"({"ret_code": 3})" << true << "部分货品未修改";
        QTest::newRow("refusal") << R"({"refuse": "分类不存在"})" << false << "分类不存在";
        QTest::newRow("success") << "{}" << true << "商品分类批量修改成功！";
    }
    void answerClosesOrKeepsThePage() {
        QFETCH(QString, answer);
        QFETCH(bool, closed);
        QFETCH(QString, toast);
        rows(QStringLiteral("goods_batch_switch")) = {Json::parse(answer.toStdString())};
        // Pages open once the firm's modules are known.
        server().addHandler(QStringLiteral("GET"), QStringLiteral("sys/module/list"), [](const standin::Request &, standin::Server &) {
            return standin::Reply::envelope(0, QStringLiteral("ok"), Json::array());
        });
        testenv::wait(Firm::loadModuleList());
        QPointer<BatchEditClass> page = new BatchEditClass(m_model.get());
        auto routed = Routes::inst().to(page.data());
        QTRY_VERIFY2(page && page->isVisible(), qPrintable(QString::number(FormRoutes::windows().size())));
        GoodsClassData c;
        c.id = 5;
        c.name = QStringLiteral("饮料");
        page->chooseClass(c);
        QWidget *save = page->appBar() ? page->appBar()->findChild<QWidget *>(QStringLiteral("saveButton")) : nullptr;
        QVERIFY(save);
        m_dialogs->confirmAnswers = {true, true};
        QTest::mouseClick(save, Qt::LeftButton, {}, save->rect().center());
        QTRY_COMPARE(rows(QStringLiteral("goods_batch_edit")).size(), qsizetype(1));
        if (closed) {
            QCOMPARE(testenv::wait(std::move(routed)), QVariant(true));
            QVERIFY(!page);
        } else {
            QTest::qWait(100); // a close that must not come: a fixed wait is the check
            QVERIFY(page && page->isVisible());
            // The input stays for a retry.
            QTRY_VERIFY(page->previewTexts().size() == 3);
            QVERIFY(page->previewTexts()[0].contains(QStringLiteral("饮料")));
            Routes::inst().back();
            testenv::wait(std::move(routed));
        }
        QVERIFY2(m_dialogs->toasts.contains(toast), qPrintable(m_dialogs->toasts.join(',')));
        QCOMPARE(rows(QStringLiteral("goods_batch_edit")).size(), qsizetype(1));
    }

    void namePreviewFollowsTyping() {
        BatchEditName page(m_model.get(), m_frame->app.get());
        page.show();
        page.setTexts(QString(), QString(), QStringLiteral("热销"), QStringLiteral("处理"));
        QTRY_COMPARE(page.previewTexts().size(), 3);
        QCOMPARE(page.previewTexts()[0], QStringLiteral("2020处理款3"));
    }

    // The state preview: code and name, the state now and the target in orange, 6 : 1 : 1.
    void statePreviewShowsNowAndTarget() {
        m_model->goodsList[1].status = 0;
        m_model->goodsList[1].code = QStringLiteral("G02");
        m_model->selectSingleGoods(1); // chosen again, as it is now
        m_model->selectSingleGoods(1);
        BatchEditStatus page(m_model.get(), m_frame->app.get());
        page.resize(480, 700);
        page.show();
        page.setStatus(1);
        QTRY_COMPARE(page.previewTexts().size(), 3);
        QVERIFY(page.previewTexts().contains(QStringLiteral("2020热销款1 启用 启用")));
        QVERIFY2(page.previewTexts().contains(QStringLiteral("G022020热销款2 停用 启用")), qPrintable(page.previewTexts().join('|')));
        auto *preview = page.findChild<QWidget *>(QStringLiteral("batchPreview"));
        QVERIFY(preview);
        QWidget *row = nullptr;
        for (QWidget *w : preview->findChildren<QWidget *>(Qt::FindDirectChildrenOnly))
            if (!w->property("deleting").toBool() && w->findChildren<QLabel *>().size() == 3)
                row = w;
        QVERIFY(row);
        const QList<QLabel *> cells = row->findChildren<QLabel *>();
        QTRY_VERIFY(cells[0]->width() > 4 * cells[2]->width());
        QCOMPARE(cells[2]->palette().color(QPalette::WindowText), QColor(QStringLiteral("orange")));
        QCOMPARE(cells[0]->textFormat(), Qt::PlainText);
    }

    // A goods name and an attribute type's name are the service's texts: the attribute page
    // shows them as they are, as high as a row of ordinary text.
    void attrPageTextsArePlain_data() {
        QTest::addColumn<QString>("name");
        QTest::newRow("bold") << QStringLiteral("<b>粗</b>");
        QTest::newRow("font") << QStringLiteral("<font size=40>大</font>");
        QTest::newRow("image") << QStringLiteral("<img src=x>");
    }
    void attrPageTextsArePlain() {
        QFETCH(QString, name);
        AttrTypeData marked, ordinary;
        marked.id = 5;
        marked.classId = 1;
        marked.name = name;
        ordinary.id = 6;
        ordinary.classId = 1;
        ordinary.name = QStringLiteral("品牌");
        Firm::attrTypeList = {marked, ordinary};
        const auto restore = qScopeGuard([] { Firm::attrTypeList.clear(); });
        m_model->goodsList[0].name = name;
        m_model->selectSingleGoods(0); // chosen again under its new name
        m_model->selectSingleGoods(0);
        BatchEditAttr page(m_model.get(), m_frame->app.get());
        page.resize(480, 700);
        page.show();
        // The label with `text` among `within`'s labels.
        const auto labelOf = [](QWidget *within, const QString &text) -> QLabel * {
            for (QLabel *l : within->findChildren<QLabel *>())
                if (l->text() == text && !l->parentWidget()->property("deleting").toBool())
                    return l;
            return nullptr;
        };
        QLabel *typeName = nullptr, *plainType = nullptr;
        QTRY_VERIFY([&] {
            for (QWidget *row : page.findChildren<QWidget *>(QStringLiteral("attrRow"))) {
                typeName = typeName ? typeName : labelOf(row, name);
                plainType = plainType ? plainType : labelOf(row, QStringLiteral("品牌"));
            }
            return typeName && plainType;
        }());
        QCOMPARE(typeName->textFormat(), Qt::PlainText);
        QTRY_COMPARE(typeName->height(), plainType->height());
        auto *preview = page.findChild<QWidget *>(QStringLiteral("batchPreview"));
        QVERIFY(preview);
        QLabel *goodsName = nullptr, *plainName = nullptr;
        QTRY_VERIFY((goodsName = labelOf(preview, name)) && (plainName = labelOf(preview, QStringLiteral("2020热销款2"))));
        QCOMPARE(goodsName->textFormat(), Qt::PlainText);
        QTRY_COMPARE(goodsName->height(), plainName->height());
    }

    // The class page chooses in the goods editor's chooser: no "全部", with its add button, 80 %
    // of the window high.
    void classChooserIsTheEditors() {
        rows(QStringLiteral("goods_class")) = {Json::parse(R"({"id": 1, "name": "饮料", "par_id": 0})"),
                                               Json::parse(R"({"id": 11, "name": "果汁", "par_id": 1})"),
                                               Json::parse(R"({"id": 2, "name": "零食", "par_id": 0})")};
        BatchEditClass page(m_model.get(), m_frame->app.get());
        page.show();
        auto *panel = page.findChild<GoodsClassPanel *>(QStringLiteral("classChooser"));
        QVERIFY(panel);
        QTRY_VERIFY(panel->loaded());
        QTRY_VERIFY(!panel->sheetList(0).isEmpty());
        for (const GoodsClassPanel::Entry &e : panel->sheetList(0))
            QVERIFY(e->name != QStringLiteral("全部"));
        panel->tapSheet(panel->sheetList(0).first(), 0);
        QTRY_VERIFY(panel->showsAddButton(0) && panel->showsAddButton(1));
        QTRY_VERIFY(page.previewTexts().size() == 3 &&
                    page.previewTexts()[0].contains(panel->sheetList(0).first()->name));
        const QWidget *host = DialogRoute::defaultHost();
        QCOMPARE(panel->height(), std::max(360, int((host ? host->height() : 600) * 0.8)));
    }

    // Focusing a level's value previews that level before anything is typed.
    void focusPreviewsTheLevel() {
        BatchEditPrice page(m_model.get(), m_frame->app.get());
        page.show();
        QVERIFY(QTest::qWaitForWindowActive(&page));
        QTRY_COMPARE(page.priceRows().size(), 3);
        const QList<TextEditor *> values = page.findChildren<TextEditor *>(QStringLiteral("priceValue"));
        QCOMPARE(values.size(), 2);
        const auto headShows = [&page](const QString &text) {
            for (QLabel *l : page.findChildren<QLabel *>())
                if (l->text() == text)
                    return true;
            return false;
        };
        QVERIFY(!headShows(QStringLiteral("原 批发价")));
        QTest::mouseClick(values[1]->lineEdit(), Qt::LeftButton);
        QTRY_VERIFY(headShows(QStringLiteral("原 批发价")));
        QVERIFY(headShows(QStringLiteral("新 批发价")));
        QTest::mouseClick(values[0]->lineEdit(), Qt::LeftButton);
        QTRY_VERIFY(headShows(QStringLiteral("原 零售价")));
    }

    // An emptied field is no change; a division by 0 is refused; neither asks.
    void pricePageRefusals() {
        BatchEditPrice page(m_model.get(), m_frame->app.get());
        page.show();
        QTRY_COMPARE(page.priceRows().size(), 3);
        page.setValue(0, QStringLiteral("10"));
        page.setValue(0, QString());
        testenv::wait(page.save());
        QCOMPARE(m_dialogs->toasts.last(), QStringLiteral("没有对价格做任何修改!"));
        page.setCalcType(1, GoodsBatchEdit::calcDiv);
        page.setValue(1, QStringLiteral("0"));
        testenv::wait(page.save());
        QVERIFY(m_dialogs->toasts.last().contains(QStringLiteral("批发价")));
        QVERIFY(m_dialogs->confirms.isEmpty());
        QVERIFY(rows(QStringLiteral("goods_batch_edit")).isEmpty());
        // The preview of the level: goods 1 has its own price, the others their default.
        page.setValue(1, QStringLiteral("2"));
        page.previewLevel(1);
        QStringList shown;
        for (int r = 0; r < page.preview()->rowCount(); ++r)
            shown << page.preview()->text(r, 1) + QLatin1Char('>') + page.preview()->text(r, 2);
        QVERIFY(shown.contains(QStringLiteral("15>7.5")));
        QVERIFY(shown.contains(QStringLiteral("12.5>6.25")));
    }
};

ERP_WIDGET_TEST_MAIN(TstGoodsBatchEditPages)

#include "tst_goods_batch_edit_pages.moc"

} // namespace tst_goods_batch_edit_pages
