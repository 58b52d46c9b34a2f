// labels: gui integration
// The category element's editor and picker offscreen over the class tree fixture: counts typed
// into the grid fields are clamped and the preview follows, the un-shelved question comes only
// for classes and attribute values, a type without values is no choice, a tab tap clears the
// choice, and a pick made in the picker reaches the editor.
#include "widget_test_main.h"
#include "model/config/firm.h"
#include "network/dio_utils.h"
#include "pages/mall/view/category_view_page.h"
#include "pages/mall/widgets/goods_column_widget.h"
#include "scripted_dialogs.h"
#include "standin_catalogue_routes.h"
#include "standin_fixture.h"
#include "standin_mall_routes.h"
#include "util/toast.h"
#include "widgets/button/ex_icon_button.h"
#include "widgets/dialog/dialog_route.h"
#include "widgets/editor/qty_editor.h"
#include "widgets/editor/text_editor.h"
#include "widgets/widget_fixture.h"

#include <QApplication>
#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTabBar>
#include <QtTest>

namespace tst_mall_category_pages {

using Json = nlohmann::ordered_json;

AttrTypeData attrType(qint64 id, const char *name) {
    AttrTypeData t;
    t.id = id;
    t.name = QString::fromUtf8(name);
    return t;
}

// Types a count into the field's dialog and confirms it.
void typeCount(QtyEditor *editor, const QString &text) {
    auto asking = editor->numberClicked();
    TextEditor *field = nullptr;
    QTRY_VERIFY(DialogRoute::top() && (field = DialogRoute::top()->findChild<TextEditor *>(QStringLiteral("inputField"))));
    field->lineEdit()->selectAll();
    QTest::keyClicks(field->lineEdit(), text);
    auto *ok = DialogRoute::top()->findChild<ExIconButton *>(QStringLiteral("okButton"));
    QVERIFY(ok);
    QTest::mouseClick(ok, Qt::LeftButton);
    QTRY_VERIFY(asking.isReady());
}

class TstMallCategoryPages : public QObject {
    Q_OBJECT
    std::unique_ptr<widgettest::Frame> m_frame;
    std::unique_ptr<testenv::StandinFixture> m_standin;
    std::unique_ptr<testenv::ScriptedDialogs> m_dialogs;

    standin::Server &server() { return m_standin->server(); }
    QList<Json> &rows(const char *name) { return server().store().collection(QString::fromLatin1(name)).rows; }
    template <class P, class... A> std::unique_ptr<P> openPage(A &&...args) {
        auto page = std::make_unique<P>(std::forward<A>(args)..., m_frame->app.get());
        page->resize(420, 800);
        page->show();
        return page;
    }
    QList<QPushButton *> rowButtons(QWidget *page) {
        QList<QPushButton *> out;
        for (int i = 0;; ++i) {
            auto *b = page->findChild<QPushButton *>(QStringLiteral("row%1").arg(i));
            if (!b)
                return out;
            out << b;
        }
    }
    QStringList rowTexts(QWidget *page) {
        QStringList out;
        for (QPushButton *b : rowButtons(page))
            out << b->text().trimmed();
        return out;
    }
    // The rows shown ticked (each row's tick follows its button in the list).
    QStringList ticked(QWidget *page) {
        QStringList out;
        const QList<QPushButton *> buttons = rowButtons(page);
        if (buttons.isEmpty())
            return out;
        const QList<QCheckBox *> ticks = buttons.first()->parentWidget()->findChildren<QCheckBox *>(Qt::FindDirectChildrenOnly);
        for (int i = 0; i < buttons.size() && i < ticks.size(); ++i)
            if (ticks[i]->isChecked())
                out << buttons[i]->text().trimmed();
        return out;
    }

private Q_SLOTS:
    void initTestCase() {
        m_frame = std::make_unique<widgettest::Frame>();
        m_standin = std::make_unique<testenv::StandinFixture>();
        standin::installMallRoutes(server());
        standin::installCatalogueRoutes(server());
        // No module of the firm is barred: every window opens.
        server().addHandler(QStringLiteral("GET"), QStringLiteral("sys/module/list"),
                            [](const standin::Request &, standin::Server &) {
                                return standin::Reply::envelope(0, QStringLiteral("ok"), Json::array());
                            });
        DioUtils::outcomeHook = [](const RequestOutcome &o) { Toast::show(o.message, o.durationMs); };
    }
    void cleanupTestCase() {
        DioUtils::outcomeHook = nullptr;
        Firm::reset();
        m_dialogs.reset();
        m_standin.reset();
        m_frame.reset();
    }
    void init() {
        m_dialogs = std::make_unique<testenv::ScriptedDialogs>();
        FirmData record;
        record.firmId = 1001;
        Firm::signIn(record);
        m_standin->signIn();
        testenv::wait(Firm::loadModuleList());
        QVERIFY(Firm::moduleListLoaded());
        for (const char *store : {"goods_class", "sys_goods_class", "attr_type", "attr", "mall_unshelved_category"})
            rows(store).clear();
        QVERIFY(server().loadFixtureFile(QStringLiteral(STANDIN_FIXTURES "/mall/class_tree.json")));
        Firm::attrTypeList = {attrType(7, "季节"), attrType(8, "空类型")};
        rows("mall_category_info").clear();
        server().clearRequests();
        server().clearFaults();
    }
    void cleanup() {
        while (DialogRoute *top = DialogRoute::top())
            top->pop();
        QTest::qWait(20); // the closed screens are deleted before the next test
        m_dialogs.reset();
    }

    void typedCounts_data() {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<int>("cols");
        QTest::addColumn<int>("rows");
        QTest::newRow("zero") << "0" << 1 << 1;
        QTest::newRow("text") << "x" << 1 << 1;
        QTest::newRow("two") << "2" << 2 << 2;
        QTest::newRow("twelve") << "12" << 3 << 10;
    }
    // A count typed into either field is clamped (columns 1–3, rows 1–10, 0 or a text 1; the
    // field takes no sign, a negative is the minus button's); the preview draws that many tiles and a save sends the clamped counts.
    void typedCounts() {
        QFETCH(QString, typed);
        QFETCH(int, cols);
        QFETCH(int, rows);
        MallCategoryEntity record;
        record.categoryId = 2;
        record.name = QStringLiteral("裤子");
        auto page = openPage<CategoryViewPage>(record, std::nullopt);
        QCOMPARE(page->goodsCols(), 2);
        QCOMPARE(page->goodsRows(), 1);
        // Below 1 by the minus button stays at 1.
        QTest::mouseClick(page->findChild<QtyEditor *>(QStringLiteral("goodsRows"))->minusButton(), Qt::LeftButton);
        QCOMPARE(page->goodsRows(), 1);
        typeCount(page->findChild<QtyEditor *>(QStringLiteral("goodsCols")), typed);
        QCOMPARE(page->goodsCols(), cols);
        typeCount(page->findChild<QtyEditor *>(QStringLiteral("goodsRows")), typed);
        QCOMPARE(page->goodsRows(), rows);
        auto *cols_ = page->findChild<QtyEditor *>(QStringLiteral("goodsCols"));
        QCOMPARE(cols_->shownText(), QString::number(cols));
        QTRY_COMPARE(page->findChild<QWidget *>(QStringLiteral("preview"))->findChildren<EmptyColumnGoodsWidget *>().size(),
                     qsizetype(cols * rows));
        testenv::wait(page->save());
        const Json sent = this->rows("mall_category_info").first();
        QCOMPARE(sent["goods_cols"], Json(cols));
        QCOMPARE(sent["goods_rows"], Json(rows));
    }

    void unShelvedQuestion_data() {
        QTest::addColumn<qint64>("type");
        QTest::addColumn<qint64>("id");
        QTest::addColumn<bool>("asked");
        QTest::newRow("goods class") << qint64(0) << qint64(1) << true;
        QTest::newRow("system class") << qint64(1) << qint64(501) << false;
        QTest::newRow("attribute value") << qint64(2) << qint64(70) << true;
        QTest::newRow("class on the shelves") << qint64(0) << qint64(2) << false;
    }
    // Un-shelved goods are asked about for classes and attribute values only; a yes sends
    // "force_shelves" true and the editor closes.
    void unShelvedQuestion() {
        QFETCH(qint64, type);
        QFETCH(qint64, id);
        QFETCH(bool, asked);
        MallCategoryEntity record;
        record.categoryType = type;
        record.categoryId = id;
        record.name = QStringLiteral("所选");
        auto page = openPage<CategoryViewPage>(record, std::nullopt);
        m_dialogs->confirmAnswers = {true};
        testenv::wait(page->save());
        QCOMPARE(m_dialogs->confirms.size(), qsizetype(asked ? 1 : 0));
        if (asked)
            QCOMPARE(m_dialogs->confirms.first(), QStringLiteral("所选分类【所选】存在未上架商品，是否立即上架相关商品？"));
        QCOMPARE(server().requestsTo(QStringLiteral("mall/category/un_shelves_goods")).size(), qsizetype(type == 1 ? 0 : 1));
        QCOMPARE(rows("mall_category_info").size(), qsizetype(1));
        QCOMPARE(rows("mall_category_info").first()["force_shelves"], Json(asked));
        QVERIFY(m_dialogs->toasts.contains(QStringLiteral("保存成功！")));
    }

    // The editor closed during the un-shelved check: the save goes on without reading the freed
    // page (ASan watches) and still sends the record it was given.
    void closedDuringCheck() {
        MallCategoryEntity record;
        record.categoryType = 0;
        record.categoryId = 2;
        record.name = QStringLiteral("所选");
        server().addFault(standin::Fault{.kind = standin::Fault::Kind::Stall,
                                         .path = QStringLiteral("mall/category/un_shelves_goods"), .delayMs = 300});
        auto page = openPage<CategoryViewPage>(record, std::nullopt);
        auto saving = page->save();
        QTRY_VERIFY(!server().requestsTo(QStringLiteral("mall/category/un_shelves_goods")).isEmpty());
        page.reset();
        testenv::wait(std::move(saving));
        QTRY_COMPARE(rows("mall_category_info").size(), qsizetype(1));
        QCOMPARE(rows("mall_category_info").first()["category_id"], Json(2));
    }

    // A type without values chooses nothing and shows no tick; the picker refuses to close and
    // the editor refuses to save without sending. A type with values chooses its first value.
    void valuelessType() {
        MallCategoryEntity record;
        record.categoryType = 2;
        auto picker = openPage<SelectCateGoryPage>(&record);
        QTRY_COMPARE(rowTexts(picker.get()), (QStringList{QStringLiteral("季节"), QStringLiteral("空类型")}));
        QTest::mouseClick(rowButtons(picker.get()).at(1), Qt::LeftButton);
        QTest::qWait(100); // what must not come has had its time
        QVERIFY(!record.categoryId || *record.categoryId == 0);
        QVERIFY(ticked(picker.get()).isEmpty());
        testenv::wait(picker->save());
        QCOMPARE(m_dialogs->currentText(), QStringLiteral("必须选择一个分类"));

        auto editor = openPage<CategoryViewPage>(record, std::nullopt);
        testenv::wait(editor->save());
        QCOMPARE(m_dialogs->currentText(), QStringLiteral("请选择一个分类"));
        QVERIFY(server().requestsTo(QStringLiteral("mall/category/info")).isEmpty());

        QTest::mouseClick(rowButtons(picker.get()).at(0), Qt::LeftButton);
        QTRY_COMPARE(rowTexts(picker.get()).size(), qsizetype(4));
        QCOMPARE(record.categoryId, std::optional<qint64>(70));
        QCOMPARE(ticked(picker.get()), QStringList{QStringLiteral("春")});
    }

    // A tab tap, also on the tab in force, clears the choice and shows that kind's rows.
    void tabSwitchResets() {
        MallCategoryEntity record;
        auto picker = openPage<SelectCateGoryPage>(&record);
        QTRY_COMPARE(rowTexts(picker.get()), (QStringList{QStringLiteral("上衣"), QStringLiteral("裤子")}));
        QTest::mouseClick(rowButtons(picker.get()).at(0), Qt::LeftButton);
        QTRY_COMPARE(rowTexts(picker.get()), (QStringList{QStringLiteral("上衣"), QStringLiteral("衬衫"), QStringLiteral("裤子")}));
        QCOMPARE(ticked(picker.get()), QStringList{QStringLiteral("上衣")});
        auto *tabs = picker->findChild<QTabBar *>(QStringLiteral("tabs"));
        QTest::mouseClick(tabs, Qt::LeftButton, {}, tabs->tabRect(1).center());
        QTRY_COMPARE(rowTexts(picker.get()), (QStringList{QStringLiteral("服装"), QStringLiteral("食品")}));
        QCOMPARE(record.categoryType, qint64(1));
        QCOMPARE(record.categoryId, std::optional<qint64>(0));
        QVERIFY(record.name.isEmpty());
        QVERIFY(ticked(picker.get()).isEmpty());
        QTest::mouseClick(rowButtons(picker.get()).at(1), Qt::LeftButton);
        QTRY_COMPARE(record.categoryId, std::optional<qint64>(502));
        tabs = picker->findChild<QTabBar *>(QStringLiteral("tabs"));
        QTest::mouseClick(tabs, Qt::LeftButton, {}, tabs->tabRect(1).center());
        QCOMPARE(record.categoryId, std::optional<qint64>(0));
        QVERIFY(record.name.isEmpty());
        // The page goes only once the rows are in: closing it while they load is unsafe.
        QTRY_COMPARE(picker->picker().rows().size(), qsizetype(2));
        testenv::wait(picker->save());
        QCOMPARE(m_dialogs->currentText(), QStringLiteral("必须选择一个分类"));
    }

    // The editor opens the picker; the class picked there is what the editor shows and saves.
    void pickReachesEditor() {
        MallCategoryEntity record;
        auto editor = openPage<CategoryViewPage>(record, std::nullopt);
        auto choosing = editor->chooseCategory();
        SelectCateGoryPage *picker = nullptr;
        QTRY_VERIFY([&] {
            for (QWidget *w : QApplication::allWidgets())
                if ((picker = qobject_cast<SelectCateGoryPage *>(w)) && picker->isVisible())
                    return true;
            picker = nullptr;
            return false;
        }());
        QTRY_COMPARE(rowTexts(picker).size(), qsizetype(2));
        QTest::mouseClick(rowButtons(picker).at(1), Qt::LeftButton);
        QTRY_COMPARE(editor->record().categoryId, std::optional<qint64>(2));
        testenv::wait(picker->save());
        QTRY_VERIFY(choosing.isReady());
        QCOMPARE(editor->findChild<QPushButton *>(QStringLiteral("categoryName"))->text(), QStringLiteral("裤子"));
        testenv::wait(editor->save());
        QCOMPARE(rows("mall_category_info").first()["category_id"], Json(2));
        QCOMPARE(rows("mall_category_info").first()["name"], Json("裤子"));
    }
};

ERP_WIDGET_TEST_MAIN(TstMallCategoryPages)

#include "tst_mall_category_pages.moc"

} // namespace tst_mall_category_pages
