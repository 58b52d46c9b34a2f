// labels: gui integration
// The settings pages against the stand-in: the bill type list and editor, the goods field
// page, the sender mailbox, feedback and the help centre, driven as the user would.
#include "widget_test_main.h"
#include "fake_services.h"
#include "nav/form_routes.h"
#include "model/base_field.h"
#include "model/common_model.h"
#include "model/config/firm.h"
#include "model/home/help_center_model.h"
#include "pages/config/bill_config_page.h"
#include "pages/config/email_config_page.h"
#include "pages/config/feed_back_page.h"
#include "pages/config/goods_field_config_page.h"
#include "pages/config/help_center_page.h"
#include "platform/platform_services.h"
#include "scripted_dialogs.h"
#include "standin_config_routes.h"
#include "standin_fixture.h"
#include "test_env.h"
#include "util/app_config.h"
#include "util/env.h"
#include "util/server_area.h"
#include "widgets/button/ex_icon_button.h"
#include "widgets/button/f_switch.h"
#include "widgets/editor/click_item.h"
#include "widgets/editor/item_editor.h"
#include "widgets/text/super_rich_text.h"
#include "widgets/widget_fixture.h"

#include <QLabel>
#include <QLineEdit>
#include <QMimeData>
#include <QtTest>

namespace tst_config_pages {

using Json = nlohmann::ordered_json;

namespace {
template <class Page> Page *openedPage() {
    for (WindowFrame *w : FormRoutes::windows())
        if (auto *p = qobject_cast<Page *>(w->page()))
            return p;
    return nullptr;
}

void closeWindows() {
    for (int i = 0; i < 5 && !FormRoutes::windows().isEmpty(); ++i) {
        Routes::inst().back();
        QTest::qWait(20); // the closed screens are deleted before the next test
    }
}

QStringList keys(const QList<BaseFieldConfigData> &list) {
    QStringList out;
    for (const BaseFieldConfigData &f : list)
        out << f.fieldKey;
    return out;
}
} // namespace

class TstConfigPages : public QObject {
    Q_OBJECT
    std::unique_ptr<widgettest::Frame> m_frame;
    std::unique_ptr<testenv::StandinFixture> m_standin;
    std::unique_ptr<testenv::ScriptedDialogs> m_dialogs;
    std::shared_ptr<testenv::FakeUrlLauncher> m_launcher;

    standin::Server &server() { return m_standin->server(); }

private Q_SLOTS:
    void initTestCase() {
        m_frame = std::make_unique<widgettest::Frame>();
        m_standin = std::make_unique<testenv::StandinFixture>();
        standin::installConfigRoutes(server());
        QVERIFY(server().loadFixtureFile(QStringLiteral(STANDIN_FIXTURES "/config/help_list.json")));
        QVERIFY(server().fixtureErrors().isEmpty());
        server().addHandler(QStringLiteral("GET"), QStringLiteral("sys/module/list"), [](const standin::Request &, standin::Server &) {
            return standin::Reply::envelope(0, QStringLiteral("ok"), Json::array());
        });
        m_standin->writeConfig(Json{{"supportTel", "400-000-0000"}});
        AppConfig::reload();
        m_launcher = std::make_shared<testenv::FakeUrlLauncher>();
        PlatformServices::instance().registerService(m_launcher);
        m_dialogs = std::make_unique<testenv::ScriptedDialogs>();
    }
    void cleanupTestCase() {
        closeWindows();
        Firm::reset();
        m_dialogs.reset();
        m_standin.reset();
        AppConfig::reload();
        m_frame.reset();
    }
    void init() {
        FirmData record;
        record.firmId = 1001;
        record.email = QStringLiteral("shop@example.com");
        record.smtpHost = QStringLiteral("smtp.example.com");
        record.smtpPort = 25;
        record.smtpPassword = QStringLiteral("stored-secret");
        Firm::signIn(record);
        m_standin->signIn();
        testenv::wait(Firm::loadModuleList());
        QVERIFY(Firm::moduleListLoaded());
        QVERIFY(testenv::wait(Firm::loadBillConfig()));
        server().clearRequests();
        m_dialogs->toasts.clear();
        m_dialogs->tips.clear();
        m_dialogs->confirms.clear();
        m_dialogs->inputs.clear();
        m_launcher->launched.clear();
    }
    void cleanup() { closeWindows(); }

    void billTypesListedWithoutTheOpeningBalance() {
        Routes::inst().to(new BillConfigPage);
        BillConfigPage *list = nullptr;
        QTRY_VERIFY((list = openedPage<BillConfigPage>()));
        QTRY_COMPARE(server().requestsTo(QStringLiteral("other/config/bill")).size(), 1);
        QTRY_COMPARE(list->shownTypes(),
                     (QList<qint64>{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18}));
        QCOMPARE(list->nameButtons().size(), 18);
        // The receipt type's editor offers its four switches only.
        ExIconButton *receipt = nullptr;
        for (ExIconButton *b : list->nameButtons())
            if (b->property("typeId").toLongLong() == 13)
                receipt = b;
        QVERIFY(receipt);
        QTest::mouseClick(receipt, Qt::LeftButton);
        BillConfigInfoPage *editor = nullptr;
        QTRY_VERIFY((editor = openedPage<BillConfigInfoPage>()));
        QTRY_VERIFY(!editor->switchRows().isEmpty());
        // The type's name comes from the service: shown as written, never as markup.
        QVERIFY(editor->findChild<QLabel *>(QStringLiteral("titleText")));
        QCOMPARE(editor->findChild<QLabel *>(QStringLiteral("titleText"))->textFormat(), Qt::PlainText);
        QStringList labels;
        for (const auto &[label, row] : editor->switchRows())
            labels << label;
        QCOMPARE(labels, (QStringList{"显示往来欠款及调单栏", "显示打折优惠功能", "显示附件功能", "底部显示其它信息"}));
    }

    void editorSaves_data() {
        QTest::addColumn<int>("switches"); // times "multi_stock" is switched
        QTest::newRow("switched once") << 1;
        QTest::newRow("switched back") << 2;
    }
    void editorSaves() {
        QFETCH(int, switches);
        BillConfigInfoPage::today = [] { return QDate(2026, 3, 5); };
        bool done = false, saved = false;
        auto run = [](bool &d, bool &s) -> QCoro::Task<void> {
            s = co_await BillConfigInfoPage::openForType(4);
            d = true;
        };
        auto task = run(done, saved);
        BillConfigInfoPage *editor = nullptr;
        QTRY_VERIFY((editor = openedPage<BillConfigInfoPage>()));
        QTRY_VERIFY(editor->preview());
        const qint64 serial = editor->record().maxNumber.value_or(0);
        QCOMPARE(editor->preview()->text(), QStringLiteral("XS0305") + QString::number(serial).rightJustified(5, QLatin1Char('0')));
        // Typed state names are normalised into the session's own record at once.
        m_dialogs->inputAnswers << QStringLiteral("草稿，待发货, ,已发货");
        QTest::mouseClick(editor->dataRows()[2]->valueButton(), Qt::LeftButton);
        QTRY_COMPARE(Firm::billConfigList.find(4)->statusName, QStringLiteral("草稿,待发货,已发货"));
        m_dialogs->inputAnswers << QStringLiteral("123.9");
        QTest::mouseClick(editor->dataRows()[4]->valueButton(), Qt::LeftButton);
        QTRY_COMPARE(editor->preview()->text(), QStringLiteral("XS030500123"));
        const bool before = Firm::billConfigList.find(4)->multiStock;
        for (int i = 0; i < switches; ++i) {
            QTRY_VERIFY(!editor->switchRows().isEmpty());
            ItemSwitch *multi = editor->switchRows().first().second;
            multi->fswitch()->tap();
            QTest::qWait(20); // a tap, not a double tap
        }
        QTRY_COMPARE(Firm::billConfigList.find(4)->multiStock, before != (switches == 1));
        m_dialogs->confirmAnswers << true;
        editor->save();
        QTRY_VERIFY(done);
        QVERIFY(saved);
        QCOMPARE(m_dialogs->confirms.value(0), QStringLiteral("确认保存当前配置吗？"));
        QCOMPARE(m_dialogs->toasts.contains(QStringLiteral("多仓库出入库需要重新进入单据才能生效")), switches == 1);
        const Json body = server().requestsTo(QStringLiteral("other/config/bill")).value(0).json();
        QCOMPARE(body["status_name"], Json("草稿,待发货,已发货"));
        QCOMPARE(body["max_number"], Json(123));
        // The reload after the save brings the service's record back.
        QTRY_COMPARE(server().requestsTo(QStringLiteral("other/config/bill")).size(), 2);
        BillConfigInfoPage::today = [] { return QDate::currentDate(); };
    }

    void editorRefusesTwoNamesForASale() {
        Firm::billConfigList.find(4)->statusName = QStringLiteral("草稿,已审核");
        auto task = BillConfigInfoPage::openForType(4);
        BillConfigInfoPage *editor = nullptr;
        QTRY_VERIFY((editor = openedPage<BillConfigInfoPage>()));
        testenv::wait(editor->save());
        QCOMPARE(m_dialogs->tips, QStringList{QStringLiteral("销售单的流程命名不能为空，且必须为3个")});
        QVERIFY(m_dialogs->confirms.isEmpty());
        QVERIFY(server().requestsTo(QStringLiteral("other/config/bill")).isEmpty());
    }

    void editorNeedsTheModuleRight() {
        ModuleData m;
        m.id = BillConfigPage::moduleId;
        m.power = false;
        m.pageNames = QStringLiteral("BillConfigPage");
        Firm::moduleList.insert(BillConfigPage::moduleId, m);
        QVERIFY(!testenv::wait(BillConfigInfoPage::openForType(4)));
        QCOMPARE(m_dialogs->toasts.value(0), QStringLiteral("你没有权限进入此模块！"));
        QVERIFY(FormRoutes::windows().isEmpty());
    }

    void goodsFieldPage() {
        BaseField::goodsFieldList() = BaseField::restoredFieldList();
        // The sign-in's load: the firm has no fields of its own, so the defaults are its list.
        testenv::wait(BaseField::loadBaseGoodsFieldConfig());
        QVERIFY(BaseField::listLoaded);
        server().clearRequests();
        bool done = false, saved = false;
        auto run = [](bool &d, bool &s) -> QCoro::Task<void> {
            s = co_await GoodsFieldConfigPage::open();
            d = true;
        };
        auto task = run(done, saved);
        GoodsFieldConfigPage *page = nullptr;
        QTRY_VERIFY((page = openedPage<GoodsFieldConfigPage>()));
        QTRY_VERIFY(page->model());
        GoodsFieldListModel *model = page->model();
        for (int i = 0; i < 6; ++i) {
            QCOMPARE(bool(model->flags(model->index(i)) & Qt::ItemIsDragEnabled), i < 4);
            QCOMPARE(page->titleButton(i) != nullptr, i < 4); // rows 5 and 6 cannot be renamed
            QVERIFY(page->stateSwitch(i));
        }
        // Titles the user writes are shown as written, never as markup.
        QVERIFY(!page->findChildren<QLabel *>(QStringLiteral("fieldText")).isEmpty());
        for (const QLabel *l : page->findChildren<QLabel *>(QStringLiteral("fieldText")))
            QCOMPARE(l->textFormat(), Qt::PlainText);
        // The first row dropped below the fourth lands in fourth place; below the fifth is ignored.
        std::unique_ptr<QMimeData> drag(model->mimeData({model->index(0)}));
        QVERIFY(model->dropMimeData(drag.get(), Qt::CopyAction, 4, 0, QModelIndex()));
        QTRY_COMPARE(keys(page->workingList()), (QStringList{"货号", "品名", "条码", "主图", "备注", "说明"}));
        drag.reset(model->mimeData({model->index(0)}));
        model->dropMimeData(drag.get(), Qt::CopyAction, 5, 0, QModelIndex());
        QTest::qWait(20); // a move that must not happen: a fixed wait is the check
        QCOMPARE(keys(page->workingList()).first(), QStringLiteral("货号"));
        // A rename reaches the session's record at once; an empty title is refused at saving.
        m_dialogs->inputAnswers << QString();
        QTest::mouseClick(page->titleButton(1), Qt::LeftButton);
        QTRY_COMPARE(page->workingList()[1].fieldTitle, QString());
        QCOMPARE(BaseField::goodsFieldList()[2].fieldTitle, QString()); // 品名, still in its old place
        testenv::wait(page->save());
        QCOMPARE(m_dialogs->tips, QStringList{QStringLiteral("品名的字段名称不能为空")});
        QVERIFY(server().requestsTo(QStringLiteral("other/config/base_field")).isEmpty());
        // Restoring gives the defaults again; hiding the picture and saving closes with true.
        QTest::mouseClick(page->restoreButton(), Qt::LeftButton);
        QTRY_COMPARE(keys(page->workingList()), keys(BaseField::defaultFieldList()));
        QCOMPARE(page->workingList()[2].fieldTitle, QStringLiteral("品名"));
        page->stateSwitch(0)->tap();
        QTRY_COMPARE(page->workingList()[0].state, qint64(0));
        m_dialogs->confirmAnswers << true;
        page->save();
        QTRY_VERIFY(done);
        QVERIFY(saved);
        QVERIFY(!BaseField::showMainImage);
        const Json body = server().requestsTo(QStringLiteral("other/config/base_field")).value(0).json();
        QCOMPARE(body["field_list"].size(), size_t(6));
        for (const Json &f : body["field_list"])
            QCOMPARE(f["id"], Json(0));
        BaseField::goodsFieldList() = BaseField::restoredFieldList();
        BaseField::updateState();
    }

    void mailboxPage() {
        Routes::inst().to(new EmailConfigPage);
        EmailConfigPage *page = nullptr;
        QTRY_VERIFY((page = openedPage<EmailConfigPage>()));
        QTRY_VERIFY(page->passwordEditor());
        QLineEdit *password = page->passwordEditor()->editor()->lineEdit();
        QCOMPARE(password->echoMode(), QLineEdit::Password);
        QCOMPARE(password->text(), QString()); // the stored password is never shown
        QCOMPARE(page->emailEditor()->editor()->text(), QStringLiteral("shop@example.com"));
        QCOMPARE(page->portEditor()->editor()->text(), QStringLiteral("25"));
        page->portEditor()->editor()->controller()->setText(QStringLiteral("abc"));
        testenv::wait(page->save());
        QCOMPARE(m_dialogs->tips, QStringList{QStringLiteral("smtp服务器端口必须是1到65535之间的整数")});
        QVERIFY(server().requestsTo(QStringLiteral("sys/firm/update")).isEmpty());
        QCOMPARE(Firm::data.smtpPort, qint64(25));
        page->portEditor()->editor()->controller()->setText(QStringLiteral("465"));
        page->save();
        QTRY_VERIFY(!openedPage<EmailConfigPage>());
        QCOMPARE(m_dialogs->toasts.value(0), QStringLiteral("邮箱配置保存成功"));
        const Json body = server().requestsTo(QStringLiteral("sys/firm/update")).value(0).json();
        QVERIFY(!body.contains("smtp_password"));
        QCOMPARE(body["smtp_port"], Json("465"));
        QCOMPARE(Firm::data.smtpPort, qint64(465));
    }

    void feedbackPage() {
        Routes::inst().to(new FeedBackPage);
        FeedBackPage *page = nullptr;
        QTRY_VERIFY((page = openedPage<FeedBackPage>()));
        QTRY_VERIFY(page->submitButton());
        // The support line dials only through the launcher.
        QVERIFY(page->telLine()->text().endsWith(QStringLiteral("400-000-0000")));
        page->callSupport();
        QCOMPARE(m_launcher->launched, QList<QUrl>{QUrl(QStringLiteral("tel:400-000-0000"))});
        // A refused request keeps the page and what was typed.
        page->contentController()->setText(QStringLiteral("希望增加批量打印"));
        page->contactController()->setText(QStringLiteral("13800000001"));
        standin::Fault refuse;
        refuse.kind = standin::Fault::Kind::NegativeCode;
        refuse.path = QStringLiteral("other/config/feedback");
        refuse.message = QStringLiteral("服务繁忙");
        server().addFault(refuse);
        QTest::mouseClick(page->submitButton(), Qt::LeftButton);
        QTRY_COMPARE(server().requestsTo(QStringLiteral("other/config/feedback")).size(), 1);
        QTest::qWait(50); // a close that must not come has had its time
        QCOMPARE(openedPage<FeedBackPage>(), page);
        QCOMPARE(page->contentController()->text(), QStringLiteral("希望增加批量打印"));
        QCOMPARE(page->contactController()->text(), QStringLiteral("13800000001"));
        QTest::mouseClick(page->submitButton(), Qt::LeftButton);
        QTRY_VERIFY(!openedPage<FeedBackPage>());
        QCOMPARE(m_dialogs->toasts.last(), QStringLiteral("提交成功！谢谢你的反馈！"));
        QCOMPARE(server().store().collection(standin::kFeedbackStore).rows.size(), 1);
    }

    // A second press while the feedback is on its way sends nothing more.
    void feedbackSentOnce() {
        Routes::inst().to(new FeedBackPage);
        FeedBackPage *page = nullptr;
        QTRY_VERIFY((page = openedPage<FeedBackPage>()));
        QTRY_VERIFY(page->submitButton());
        page->contentController()->setText(QStringLiteral("希望增加批量打印"));
        const auto sent = [this] { return server().requestsTo(QStringLiteral("other/config/feedback")).size(); };
        const qsizetype before = sent();
        standin::Fault stall;
        stall.kind = standin::Fault::Kind::Stall; // until released
        stall.path = QStringLiteral("other/config/feedback");
        server().addFault(stall);
        QTest::mouseClick(page->submitButton(), Qt::LeftButton);
        QTRY_COMPARE(sent(), before + 1);
        QTest::mouseClick(page->submitButton(), Qt::LeftButton);
        testenv::wait(Firm::loadModuleList()); // a round trip after the second press
        QCOMPARE(sent(), before + 1);
        server().releaseStalled();
        QTRY_VERIFY(!openedPage<FeedBackPage>());
        QCOMPARE(m_dialogs->toasts.count(QStringLiteral("提交成功！谢谢你的反馈！")), 1);
        QCOMPARE(sent(), before + 1);
    }

    void helpCentre() {
        Firm::helpList = testenv::wait(CommonModel::getHelpList());
        QCOMPARE(Firm::helpList.size(), 3);
        HelpCenterPage page;
        page.resize(600, 700);
        page.show();
        const auto headings = [&page] {
            QStringList out;
            for (QLabel *l : page.findChildren<QLabel *>(QStringLiteral("groupHeading")))
                if (l->isVisibleTo(&page))
                    out << l->text();
            return out;
        };
        QCOMPARE(headings(), (QStringList{"电脑端 视频", "入门 视频", "手机端 视频"}));
        for (const QLabel *l : page.findChildren<QLabel *>(QStringLiteral("groupHeading")))
            QCOMPARE(l->textFormat(), Qt::PlainText);
        QList<std::function<void()>> timers;
        page.debounce()->startTimer = [&timers](int, std::function<void()> fire) { timers << fire; };
        const int builds = page.builds();
        QTest::keyClicks(page.searchField(), QStringLiteral("abc"));
        QCOMPARE(timers.size(), 3);
        for (auto &t : timers)
            t();
        QCOMPARE(page.builds(), builds + 1); // once, after the last keystroke
        QCOMPARE(headings(), QStringList{QStringLiteral("手机端 视频")});
        QCOMPARE(page.itemRows().size(), 1);
        auto *title = page.itemRows().first()->findChild<SuperRichText *>(QStringLiteral("itemTitle"));
        QCOMPARE(title->plainText(), QStringLiteral("ABC 扫码入门"));
        for (const TextSpanPart &part : title->spans())
            QVERIFY(!part.marked || part.text.isEmpty()); // "abc" matched "ABC" without marks
        // A tap opens the video on the region's image host.
        QTest::mouseClick(page.itemRows().first(), Qt::LeftButton);
        QCOMPARE(m_launcher->launched.size(), 1);
        QVERIFY(m_launcher->launched.first().toString().endsWith(QStringLiteral("/sys/help/app/scan.mp4")));
        // Nothing found: no heading at all; clearing shows every group at once.
        timers.clear();
        page.searchField()->setText(QStringLiteral("无此视频"));
        for (auto &t : timers)
            t();
        QVERIFY(headings().isEmpty());
        page.searchField()->clear();
        QCOMPARE(headings().size(), 3);
    }
};

ERP_WIDGET_TEST_MAIN(TstConfigPages)

#include "tst_config_pages.moc"

} // namespace tst_config_pages
