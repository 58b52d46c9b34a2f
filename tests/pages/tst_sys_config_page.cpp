// labels: gui integration
// The system settings page against the stand-in: its cards and rows, the SKU level switches,
// the pickers (time zone, currency with its custom entry, customer), the examples, the
// samples made once, what takes effect at once and stays after a cancel, and a full save.
#include "widget_test_main.h"
#include "nav/form_routes.h"
#include "model/config/firm.h"
#include "pages/config/sys_config_page.h"
#include "scripted_dialogs.h"
#include "standin_config_routes.h"
#include "standin_fixture.h"
#include "standin_money_routes.h"
#include "test_env.h"
#include "util/language.h"
#include "util/sp_util.h"
#include "util/state_notify.h"
#include "util/language.h"
#include "main/my_app.h"
#include "widgets/button/ex_check_box.h"
#include "widgets/common_widget/slider_bar.h"
#include "widgets/editor/click_item.h"
#include "widgets/button/ex_icon_button.h"
#include "widgets/dialog/catalogue_dialogs.h"
#include "widgets/dialog/dialog_route.h"
#include "widgets/editor/text_editor.h"
#include "widgets/image/load_image.h"
#include "widgets/list/super_selector.h"
#include "widgets/widget_fixture.h"

#include <QAbstractScrollArea>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QScrollBar>
#include <QSlider>
#include <QWheelEvent>
#include <QtTest>

namespace tst_sys_config_page {

using Json = nlohmann::ordered_json;

namespace {
SysConfigPage *openedPage() {
    for (WindowFrame *w : FormRoutes::windows())
        if (auto *p = qobject_cast<SysConfigPage *>(w->page()))
            return p;
    return nullptr;
}

void closeWindows() {
    for (int i = 0; i < 5 && !FormRoutes::windows().isEmpty(); ++i) {
        Routes::inst().back();
        QTest::qWait(20); // the closed screens are deleted before the next test
    }
}

QString rowValue(QWidget *page, const char *name) {
    auto *row = page->findChild<ClickItem *>(QString::fromLatin1(name));
    return row ? row->params().value.value_or(QString()) : QStringLiteral("<none>");
}

// The page as the user sees it once its last card, the defaults, has come.
bool wholeBodyShown(const QWidget *page) {
    const QWidget *last = page ? page->findChild<QWidget *>(QStringLiteral("defaultPriceLevel")) : nullptr;
    return last && last->isVisible();
}

// A control as a failure names it: the named widgets it sits in under the body.
QString controlName(const QWidget *w) {
    QStringList names;
    for (const QWidget *p = w; p && p->objectName() != QLatin1String("sysConfigBody"); p = p->parentWidget())
        if (!p->objectName().isEmpty())
            names.prepend(p->objectName());
    return w ? names.join(QLatin1Char('/')) : QStringLiteral("<none>");
}

// The last control of the first card that takes Tab.
QWidget *lastOfFirstCard(QWidget *page) {
    QWidget *sku = page->findChild<QWidget *>(QStringLiteral("sku3"));
    QWidget *last = nullptr;
    for (QWidget *w = sku ? sku->nextInFocusChain() : nullptr; w && sku->isAncestorOf(w); w = w->nextInFocusChain())
        if ((w->focusPolicy() & Qt::TabFocus) && w->isEnabled())
            last = w;
    return last;
}

QStringList labelTexts(QWidget *page) {
    QStringList out;
    for (QLabel *l : page->findChildren<QLabel *>())
        out << l->text();
    return out;
}
} // namespace

class TstSysConfigPage : public QObject {
    Q_OBJECT
    std::unique_ptr<widgettest::Frame> m_frame;
    std::unique_ptr<testenv::StandinFixture> m_standin;
    std::unique_ptr<testenv::ScriptedDialogs> m_dialogs;

    standin::Server &server() { return m_standin->server(); }

    SysConfigPage *open() {
        Routes::inst().to(new SysConfigPage);
        SysConfigPage *page = nullptr;
        [&] { QTRY_VERIFY((page = openedPage())); }();
        [&] { QTRY_VERIFY(wholeBodyShown(page)); }();
        return page;
    }

private Q_SLOTS:
    void initTestCase() {
        m_frame = std::make_unique<widgettest::Frame>();
        m_standin = std::make_unique<testenv::StandinFixture>();
        standin::installConfigRoutes(server());
        standin::installMoneyRoutes(server());
        server().addHandler(QStringLiteral("GET"), QStringLiteral("sys/module/list"), [](const standin::Request &, standin::Server &) {
            return standin::Reply::envelope(0, QStringLiteral("ok"), Json::array());
        });
        m_dialogs = std::make_unique<testenv::ScriptedDialogs>();
    }
    void cleanupTestCase() {
        closeWindows();
        Firm::reset();
        m_dialogs.reset();
        m_standin.reset();
        m_frame.reset();
    }
    void init() {
        FirmData record;
        record.firmId = 1001;
        Firm::signIn(record);
        m_standin->signIn();
        testenv::wait(Firm::loadModuleList());
        testenv::wait(Firm::loadFirmConfig());
        QVERIFY(Firm::config);
        PriceLevelData retail, wholesale;
        retail.id = 1;
        retail.name = QStringLiteral("零售价");
        wholesale.id = 2;
        wholesale.name = QStringLiteral("批发价");
        Firm::priceLevelList = {retail, wholesale};
        Firm::defaultPriceLevel = retail;
        ENV::fontScaleFactor = 1.0;
        server().clearRequests();
        m_dialogs->toasts.clear();
        m_dialogs->confirms.clear();
        m_dialogs->confirmAnswers.clear();
        m_dialogs->picks.clear();
        m_dialogs->pickAnswers.clear();
        m_dialogs->inputAnswers.clear();
    }
    void cleanup() { closeWindows(); }

    // The wheel over a slider the user did not pick scrolls the page and leaves the value;
    // once the slider has the focus the wheel moves it.
    void wheelScrollsThePageOverAnUnfocusedSlider() {
        SysConfigPage *page = open();
        QVERIFY(page);
        QSlider *slider = nullptr;
        QTRY_VERIFY((slider = page->findChild<QSlider *>()));
        QTRY_VERIFY(slider->isVisible());
        QAbstractScrollArea *area = nullptr;
        for (QWidget *p = slider->parentWidget(); p && !area; p = p->parentWidget())
            area = qobject_cast<QAbstractScrollArea *>(p);
        QVERIFY(area);
        QVERIFY(area->verticalScrollBar()->maximum() > 0);
        area->verticalScrollBar()->setValue(0);
        slider->clearFocus();
        const int value = slider->value();
        const auto turn = [slider](int delta) {
            const QPointF at(slider->width() / 2.0, slider->height() / 2.0);
            QWheelEvent e(at, slider->mapToGlobal(at), QPoint(), QPoint(0, delta), Qt::NoButton, Qt::NoModifier,
                          Qt::NoScrollPhase, false);
            QApplication::sendEvent(slider, &e);
        };
        turn(-120);
        QCOMPARE(slider->value(), value);
        QVERIFY(area->verticalScrollBar()->value() > 0);
        slider->setFocus();
        turn(value < slider->maximum() ? 120 : -120);
        QVERIFY(slider->value() != value);
    }

    // A Tab pressed while the later cards are still coming lands where it does on the whole page:
    // from the first card's last control on the first control of the next card.
    void tabWhileTheBodyComes() {
        auto *page = new SysConfigPage;
        QPointer<SysConfigPage> guard(page);
        Routes::inst().to(page);
        QWidget *from = nullptr;
        for (int turn = 0; turn < 2000 && guard && !((from = lastOfFirstCard(page)) && from->isVisible()); ++turn)
            QCoreApplication::processEvents();
        QVERIFY(from && from->isVisible());
        QVERIFY2(!page->findChild<QWidget *>(QStringLiteral("defaultPriceLevel")), "the body came whole at once");
        from->setFocus(Qt::OtherFocusReason);
        QTRY_COMPARE(QApplication::focusWidget(), from);
        QTest::keyClick(from, Qt::Key_Tab);
        const QString whileBuilding = controlName(QApplication::focusWidget());
        QTRY_VERIFY(wholeBodyShown(page));

        from = lastOfFirstCard(page);
        from->setFocus(Qt::OtherFocusReason);
        QTRY_COMPARE(QApplication::focusWidget(), from);
        QTest::keyClick(from, Qt::Key_Tab);
        const QString onTheWholePage = controlName(QApplication::focusWidget());
        QVERIFY2(onTheWholePage.startsWith(QStringLiteral("card/language/")), qPrintable(onTheWholePage));
        QCOMPARE(whileBuilding, onTheWholePage);
    }

    void cardsInOrder() {
        SysConfigPage *page = open();
        QVERIFY(page);
        const QStringList labels = labelTexts(page);
        qsizetype at = -1;
        for (const char *t : {"系统字体缩放", "使用内部字体", "系统主色", "SKU设置", "国际化设置", "符号位置", "小数位控制",
                              "销售设置", "默认数据"}) {
            const qsizetype i = labels.indexOf(QString::fromUtf8(t));
            QVERIFY2(i > at, t);
            at = i;
        }
        // The receipt account shows its name once the accounts came in.
        QTRY_COMPARE(rowValue(page, "cashAccount"), QStringLiteral("现金"));
        QCOMPARE(rowValue(page, "timeZone"), QStringLiteral("UTC +8小时"));
        QCOMPARE(rowValue(page, "billRound"), QStringLiteral("关闭"));
        QCOMPARE(rowValue(page, "defaultPriceLevel"), QStringLiteral("零售价"));
    }

    void skuLevelSwitch() {
        SysConfigPage *page = open();
        page->work().colorTypeOpen = false;
        page->work().colorTypeName = QString();
        page->findChild<ExCheckBox *>(QStringLiteral("open"))->setValue(true); // first level: no effect
        // Redraw with the second level off.
        page->chooseThemeColor(int(SpUtil::getInt(QStringLiteral("sysThemeColor")).value_or(0)));
        QWidget *second = nullptr;
        QTRY_VERIFY((second = page->findChild<QWidget *>(QStringLiteral("sku2"))) &&
                    !second->findChild<TextEditor *>(QStringLiteral("name"))->lineEdit()->isEnabled());
        auto *box = second->findChild<ExCheckBox *>(QStringLiteral("open"));
        QCOMPARE(box->params().text.value_or(QString()), QStringLiteral("已关闭"));
        // Switched off and unnamed, the level still refuses the save.
        testenv::wait(page->save());
        QVERIFY(m_dialogs->toasts.contains(QStringLiteral("SKU命名不能为空!")));
        QVERIFY(server().requestsTo(QStringLiteral("other/config/system")).isEmpty());
        box->params().onChanged(true);
        QTRY_VERIFY((second = page->findChild<QWidget *>(QStringLiteral("sku2"))) &&
                    second->findChild<TextEditor *>(QStringLiteral("name"))->lineEdit()->isEnabled());
        QCOMPARE(second->findChild<ExCheckBox *>(QStringLiteral("open"))->params().text.value_or(QString()),
                 QStringLiteral("已开启"));
    }

    void timeZoneAndCurrencyPickers() {
        SysConfigPage *page = open();
        m_dialogs->pickAnswers = {Json{{"name", "新德里"}, {"code", "Asia/Kolkata"}, {"utc", 5.5}}};
        testenv::wait(page->pickTimeZone());
        QCOMPARE(m_dialogs->picks.value(0).apiPath, QStringLiteral("sys/firm/time_zone"));
        QCOMPARE(m_dialogs->picks.value(0).pageSize, 1000);
        QCOMPARE(m_dialogs->picks.value(0).recentKey, QStringLiteral("searchTimeZone"));
        QTRY_COMPARE(rowValue(page, "timeZone"), QStringLiteral("UTC +5.5小时"));

        // The custom entry asks for the symbol; cancelled, nothing changes.
        m_dialogs->pickAnswers = {Json{{"id", 0}, {"code", ""}, {"name", "custom"}}};
        testenv::wait(page->pickCurrency());
        QCOMPARE(m_dialogs->inputs, QStringList{QStringLiteral("请输入货币符号")});
        QCOMPARE(page->work().currency, QStringLiteral("¥"));
        m_dialogs->pickAnswers = {Json{{"id", 0}, {"code", ""}, {"name", "custom"}}};
        m_dialogs->inputAnswers = {QStringLiteral("RM")};
        testenv::wait(page->pickCurrency());
        QTRY_COMPARE(rowValue(page, "currency"), QStringLiteral("RM"));
        QCOMPARE(page->findChild<QLabel *>(QStringLiteral("currencyExample"))->text(), QStringLiteral("示例 RM1234"));
        m_dialogs->pickAnswers = {Json{{"id", 2}, {"code", "USD"}, {"name", "$"}}};
        testenv::wait(page->pickCurrency());
        QCOMPARE(page->work().currency, QStringLiteral("$"));

        // A customer is picked from customers and remembered with them.
        m_dialogs->pickAnswers = {Json{{"id", 31}, {"name", "张三"}, {"tel", "138"}}};
        testenv::wait(page->pickCustomer());
        const RecordPickRequest customer = m_dialogs->picks.last();
        QCOMPARE(customer.recentKey, QStringLiteral("SearchCustomer"));
        QCOMPARE(customer.params.value_or(Json()), (Json{{"type", "1"}}));
        QCOMPARE(page->work().custId.value_or(0), qint64(31));
        QTRY_COMPARE(rowValue(page, "defaultCustomer"), QStringLiteral("张三"));
    }

    // The real picker: each currency row is two buttons, code and name, each giving its own text;
    // the custom row is one button whose symbol is typed.
    void currencyRowsAreTwoButtons() {
        SysConfigPage *page = open();
        const auto scripted = DialogHooks::pickRecord;
        installCatalogueDialogs();
        const auto pickedFrom = [](const QString &text) -> ExIconButton * {
            SuperSelector *picker = nullptr;
            for (auto *s : DialogRoute::defaultHost()->findChildren<SuperSelector *>())
                if (DialogRoute::of(s) && !DialogRoute::of(s)->isClosed())
                    picker = s;
            if (!picker)
                return nullptr;
            for (auto *b : picker->findChildren<ExIconButton *>(QStringLiteral("rowChoice")))
                if (b->params().text.value_or(QString()) == text)
                    return b;
            return nullptr;
        };
        auto task = page->pickCurrency();
        ExIconButton *code = nullptr;
        QTRY_VERIFY((code = pickedFrom(QStringLiteral("USD"))));
        QVERIFY(pickedFrom(QStringLiteral("$")));
        QVERIFY(pickedFrom(QStringLiteral("custom")));
        QVERIFY(!pickedFrom(QString())); // the custom row has no empty code button
        QTest::mouseClick(code, Qt::LeftButton);
        testenv::wait(std::move(task));
        QCOMPARE(page->work().currency, QStringLiteral("USD"));

        m_dialogs->inputAnswers = {QStringLiteral("RM")};
        auto custom = page->pickCurrency();
        ExIconButton *own = nullptr;
        QTRY_VERIFY((own = pickedFrom(QStringLiteral("custom"))));
        QTest::mouseClick(own, Qt::LeftButton);
        testenv::wait(std::move(custom));
        QCOMPARE(m_dialogs->inputs.value(0), QStringLiteral("请输入货币符号"));
        QCOMPARE(page->work().currency, QStringLiteral("RM"));
        DialogHooks::pickRecord = scripted;
    }

    // The language row and its list show each language's flag beside its name.
    void languageFlags() {
        SysConfigPage *page = open();
        auto *row = page->findChild<ClickSelectItem *>(QStringLiteral("language"));
        QVERIFY(row);
        const auto *flag = row->findChild<LoadAssetImage *>(QStringLiteral("languageFlag"));
        QVERIFY(flag && !flag->pixmap().isNull());
        QCOMPARE(row->findChild<QLabel *>(QStringLiteral("languageName"))->text(), Language::currLan().name);
        auto sheet = row->openOptions();
        QList<LoadAssetImage *> flags;
        QTRY_VERIFY(DialogRoute::top() &&
                    (flags = DialogRoute::top()->findChildren<LoadAssetImage *>(QStringLiteral("languageFlag"))).size() ==
                        Language::lanList().size());
        for (const LoadAssetImage *f : flags)
            QVERIFY(!f->pixmap().isNull()); // every language's flag is packaged
        DialogRoute::top()->pop();
        testenv::wait(std::move(sheet));
    }

    void samplesMadeOnceAndPatternOutsideTheTable() {
        Firm::config->dateFormat = QStringLiteral("dd//yyyy");
        SysConfigPage *page = open();
        QCOMPARE(rowValue(page, "dateFormat"), QStringLiteral("dd//yyyy"));
        const QStringList samples = page->styleList();
        QCOMPARE(samples.value(1), QStringLiteral("12,345,678.56"));
        page->work().decimalTotal = 4;
        page->chooseThemeColor(int(SpUtil::getInt(QStringLiteral("sysThemeColor")).value_or(0)));
        QTest::qWait(50); // a change that must not come has had its time
        QCOMPARE(page->styleList(), samples);
    }

    // What takes effect at once stays when the page is left without saving.
    void immediateEffectsSurviveCancel() {
        SysConfigPage *page = open();
        page->chooseThemeColor(2);
        page->choosePriceLevel(1);
        QCOMPARE(Firm::defaultPriceLevel->id.value_or(0), qint64(2));
        page->cancel();
        QTRY_VERIFY(!openedPage());
        QCOMPARE(SpUtil::getInt(QStringLiteral("sysThemeColor")).value_or(-1), qint64(2));
        QCOMPARE(Firm::defaultPriceLevel->name.value_or(QString()), QStringLiteral("批发价"));
        QVERIFY(server().requestsTo(QStringLiteral("other/config/system")).isEmpty());
        page = open();
        QTRY_COMPARE(rowValue(page, "defaultPriceLevel"), QStringLiteral("批发价"));
        SpUtil::putInt(QStringLiteral("sysThemeColor"), 0);
    }

    // A new text scale saved from the settings window rebuilds the screen tree from the start
    // and leaves no window of the old tree open; an unchanged scale only closes the window.
    void fontScaleRestartsTheTree_data() {
        QTest::addColumn<bool>("moved");
        QTest::newRow("slider moved a step") << true;
        QTest::newRow("scale unchanged") << false;
    }
    void fontScaleRestartsTheTree() {
        QFETCH(bool, moved);
        SpUtil::remove(QStringLiteral("fontScaleFactor"));
        SysConfigPage *page = open();
        RestartWidget *restart = m_frame->app->restartWidget();
        const int key = restart->key();
        QPointer<QWidget> oldTree = restart->child();
        if (moved) {
            auto *bar = page->findChild<SliderBar *>(QStringLiteral("fontScale"));
            QVERIFY(bar);
            QSlider *slider = bar->slider()->slider();
            slider->setFocus();
            QTest::keyClick(slider, Qt::Key_Right);
        }
        m_dialogs->confirmAnswers = {true};
        page->save();
        QTRY_VERIFY(!openedPage());
        QTRY_VERIFY(FormRoutes::windows().isEmpty());
        QTRY_VERIFY(DialogRoute::stack().isEmpty());
        if (moved) {
            QCOMPARE(restart->key(), key + 1);
            QTRY_VERIFY(oldTree.isNull());
            QVERIFY(SpUtil::haveKey(QStringLiteral("fontScaleFactor")).value_or(false));
            QCOMPARE(SpUtil::getDouble(QStringLiteral("fontScaleFactor"), 0), 31.0 / 30.0);
        } else {
            QCOMPARE(restart->key(), key);
            QVERIFY(!oldTree.isNull());
        }
        ENV::fontScaleFactor = 1.0;
        SpUtil::remove(QStringLiteral("fontScaleFactor"));
    }

    void saveSendsTheWorkingValues() {
        SysConfigPage *page = open();
        page->work().billRound = SysConfigModel::roundValue(7);
        int refreshed = 0;
        QObject owner;
        StateNotify::inst().listen(QStringLiteral("refreshHomePage"), &owner, [&](const QVariant &) { ++refreshed; });
        m_dialogs->confirmAnswers = {true};
        page->save();
        QTRY_VERIFY(!openedPage());
        QTRY_COMPARE(refreshed, 1);
        const Json body = server().requestsTo(QStringLiteral("other/config/system")).value(0).json();
        QCOMPARE(body["bill_round"], Json(-2));
        QCOMPARE(body["decimal_total"].dump(), std::string("2.0"));
        QCOMPARE(Firm::config->billRound, qint64(-2));
    }
};

ERP_WIDGET_TEST_MAIN(TstSysConfigPage)

#include "tst_sys_config_page.moc"

} // namespace tst_sys_config_page
