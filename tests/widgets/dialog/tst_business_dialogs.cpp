// labels: gui integration
// The business dialogs as the user meets them: the price level picker (purchase levels left
// out, an empty answer on close, a level added on the spot), the share chooser, the block
// chooser, the whole-bill discount from the keyboard and the barcode goods form against the
// stand-in service.
#include "widget_test_main.h"
#include "model/bill/bill_model.h"
#include "model/config/firm.h"
#include "platform/services.h"
#include "scripted_dialogs.h"
#include "standin_admin_routes.h"
#include "standin_fixture.h"
#include "standin_goods_routes.h"
#include "util/currency.h"
#include "util/dialog_hooks.h"
#include "util/firm_format.h"
#include "util/num_util.h"
#include "widgets/button/ex_button.h"
#include "widgets/button/ex_check_box.h"
#include "widgets/button/ex_icon_button.h"
#include "widgets/button/save_and_cancel.h"
#include "widgets/dialog/barcode_goods_dialog.h"
#include "widgets/dialog/business_dialogs.h"
#include "widgets/dialog/dialog_function.h"
#include "widgets/dialog/dialog_route.h"
#include "widgets/dialog/price_level_dialog.h"
#include "widgets/dialog/share_chooser.h"
#include "widgets/editor/item_editor.h"
#include "widgets/editor/text_editor.h"
#include "widgets/list/bottom_data_sheet.h"
#include "widgets/media/select_image.h"
#include "widgets/widget_fixture.h"

#include <QLabel>
#include <QLineEdit>
#include <QScopeGuard>
#include <QtTest>

namespace tst_business_dialogs {

using Json = nlohmann::ordered_json;
using standin::Fault;

namespace {
class BusinessDialogAudio : public AudioPlayerService {
public:
    QString key() const override { return QStringLiteral("AudioPlayerService"); }
    QCoro::Task<bool> playAsset(const QString &assetPath) override {
        played.append(assetPath);
        co_return true;
    }
    QStringList played;
};

template <class W = QWidget> W *inTop(const QString &name = QString()) {
    DialogRoute *r = DialogRoute::top();
    return r ? r->findChild<W *>(name) : nullptr;
}
template <class T> T finish(QCoro::Task<T> &task) {
    if (!task.isReady())
        for (auto *r : DialogRoute::stack())
            r->pop();
    return testenv::wait(std::move(task));
}
QLineEdit *fieldOf(const QString &row) {
    auto *e = inTop<ItemEditor>(row);
    return e ? e->editor()->lineEdit() : nullptr;
}
QWidget *focused() { return QApplication::focusWidget(); }
// A new bill of 100.00 before discount, in a firm of two amount and discount decimals.
BM *billOf100() {
    firmFormat().decimalTotal = 2;
    firmFormat().decimalDiscount = 2;
    BM *bm = BM::newBill();
    bm->sumTotal = 100;
    bm->cartPriceTotal = 100;
    bm->cartTotal = 100;
    return bm;
}
BottomDataSheet *shownSheet() {
    for (QWidget *top : QApplication::topLevelWidgets())
        for (auto *s : top->findChildren<BottomDataSheet *>())
            if (s->isVisible())
                return s;
    return nullptr;
}
void typeInto(QLineEdit *line, const QString &text) {
    line->setFocus();
    QTest::keyClick(line, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(line, Qt::Key_Backspace);
    if (!text.isEmpty())
        QTest::keyClicks(line, text);
}
PriceLevelData priceLevel(qint64 id, const QString &name, const QString &type) {
    PriceLevelData l;
    l.id = id;
    l.name = name;
    l.type = type;
    return l;
}
BlockData chooserRow(qint64 id, std::optional<qint64> sort, qint64 index) {
    BlockData b;
    b.id = id;
    b.sortId = sort;
    b.index = index;
    b.title = QStringLiteral("块%1").arg(id);
    return b;
}
void setBusinessBillTypes() {
    Firm::billConfigList.clear();
    auto add = [](qint64 id, const char *cls, const char *name) {
        BillConfigData c;
        c.typeId = BillType{id};
        c.className = QString::fromUtf8(cls);
        c.typeName = QString::fromUtf8(name);
        Firm::billConfigList.insert(id, c);
    };
    add(0, "其他", "期初");
    add(1, "采购", "进货单");
    add(4, "销售", "销售单");
    add(30, "资金", "收款单");
}
} // namespace

class TstBusinessDialogs : public QObject {
    Q_OBJECT
    std::unique_ptr<widgettest::Frame> m_frame;
    std::unique_ptr<testenv::StandinFixture> m_standin;
    std::unique_ptr<testenv::ScriptedDialogs> m_dialogs;
    std::shared_ptr<BusinessDialogAudio> m_audio;
    standin::Server &server() { return m_standin->server(); }
    Json lastGoodsBody() {
        const auto sent = server().requestsTo(QStringLiteral("base/goods/info"));
        return sent.isEmpty() ? Json() : Json::parse(sent.last().body.toStdString(), nullptr, false);
    }

    // The sheet is an in-app window, which a session without its module list refuses.
    static void openLevelsWithoutSession() {
        const QList<PriceLevelData> levels = Firm::priceLevelList;
        Firm::reset();
        Firm::priceLevelList = levels;
    }

private Q_SLOTS:
    void initTestCase() {
        m_frame = std::make_unique<widgettest::Frame>();
        m_standin = std::make_unique<testenv::StandinFixture>();
        standin::installGoodsRoutes(server());
        standin::installAdminRoutes(server());
        QVERIFY(server().loadFixtureFile(QStringLiteral(STANDIN_FIXTURES "/demo/demo_catalogue.json")));
        QVERIFY2(server().fixtureErrors().isEmpty(), qPrintable(server().fixtureErrors().join('\n')));
        m_audio = std::make_shared<BusinessDialogAudio>();
        PlatformServices::instance().registerService(m_audio);
    }
    void cleanupTestCase() {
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
        FirmDataConfig config;
        config.decimalPrice = 2;
        Firm::config = config;
        BillConfigData sale;
        sale.typeId = BillType::Sale;
        sale.shortName = QStringLiteral("销售");
        Firm::billConfigList.insert(4, sale);
        UnitData unit;
        unit.id = 1;
        unit.defaultSpecId = 101;
        Firm::defaultUnit = unit;
        GoodsClassData cls;
        cls.id = 2;
        cls.parId = 1;
        Firm::defaultGoodsClass = cls;
        Firm::priceLevelList = {priceLevel(1, "零售价", "R"), priceLevel(5, "进货价", "P"), priceLevel(2, "批发价", "S")};
        server().store().collection(QStringLiteral("goods_info")).rows.removeIf(
            [](const Json &r) { return r.value("code", std::string()).rfind("69", 0) == 0; });
        server().clearRequests();
        server().clearFaults();
        m_audio->played.clear();
    }
    void cleanup() {
        for (auto *r : DialogRoute::stack())
            r->pop();
        QTest::qWait(5); // the closed routes are deleted before the next test
        m_dialogs.reset();
        firmFormat() = FirmFormat{};
    }

    // ---- price levels and sharing ----

    void priceLevelsWithoutPurchase() {
        openLevelsWithoutSession();
        auto task = selectPriceLevel({.multiSelect = true, .selectLevelList = {priceLevel(5, "进货价", "P"),
                                                                               priceLevel(2, "批发价", "S")}});
        QTRY_VERIFY(shownSheet());
        auto *sheet = shownSheet();
        QStringList names;
        for (QWidget *c : sheet->cells())
            if (auto *l = c->findChild<QLabel *>(QStringLiteral("levelName")))
                names << l->text();
        QCOMPARE(names, (QStringList{"零售价", "批发价"}));
        QVERIFY(sheet->cells()[1]->findChild<QWidget *>(QStringLiteral("levelChecked")));
        QVERIFY(!sheet->cells()[0]->findChild<QWidget *>(QStringLiteral("levelChecked")));
        QVERIFY(sheet->headerAddButton() || sheet->addCell());
        QVERIFY(!sheet->editButtons().isEmpty());
        // Closed without a choice: an empty list, though levels were given as chosen.
        sheet->closeSheet();
        const QList<PriceLevelData> out = finish(task);
        QVERIFY(out.isEmpty());
    }

    void addedLevelJoinsTheSession() {
        openLevelsWithoutSession();
        m_dialogs->switchAnswers = {SwitchInputAnswer{.text = QStringLiteral("会员价"), .switchOn = false}};
        auto task = selectPriceLevel({.multiSelect = false});
        QTRY_VERIFY(shownSheet());
        testenv::wait(shownSheet()->add());
        QCOMPARE(server().requestsTo(QStringLiteral("base/price/level")).size(), 1);
        bool found = false;
        for (const PriceLevelData &l : Firm::priceLevelList)
            found = found || l.name == QStringLiteral("会员价");
        QVERIFY(found);
        finish(task);
        // A later picker offers it.
        QStringList names;
        for (const PriceLevelData &l : customerPriceLevels())
            names << l.name.value_or(QString());
        QVERIFY(names.contains(QStringLiteral("会员价")));
    }

    void shareChooser_data() {
        QTest::addColumn<QString>("tap"); // button name, or empty for a click outside, "esc"
        QTest::addColumn<QStringList>("ran");
        QTest::newRow("outside") << "" << QStringList{};
        QTest::newRow("escape") << "esc" << QStringList{};
        QTest::newRow("web") << "webShare" << QStringList{"web"};
        QTest::newRow("mini") << "miniShare" << QStringList{"mini"};
    }
    void shareChooser() {
        QFETCH(QString, tap);
        auto ran = std::make_shared<QStringList>();
        auto task = shareDialog([ran] { *ran << "mini"; }, [ran] { *ran << "web"; }, QStringLiteral("分享店铺"));
        QTRY_VERIFY(inTop(QStringLiteral("shareChooser")));
        QVERIFY(inTop<QLabel>() != nullptr);
        if (tap.isEmpty())
            QTest::mouseClick(DialogRoute::top(), Qt::LeftButton, {}, QPoint(3, 3));
        else if (tap == QLatin1String("esc"))
            QTest::keyClick(focused() ? focused() : DialogRoute::top(), Qt::Key_Escape);
        else
            QTest::mouseClick(inTop<ExIconButton>(tap), Qt::LeftButton);
        QTRY_VERIFY(task.isReady());
        QVERIFY(!testenv::wait(std::move(task)).has_value());
        QTEST(*ran, "ran");
    }

    // ---- block chooser ----

    void blockChooserWorksOnCopies() {
        Firm::blockList = {chooserRow(11, 0, 0), chooserRow(12, std::nullopt, 1), chooserRow(13, 1, 2)};
        // Cancelled after a toggle: none, and the session as it was.
        auto cancelled = showTopBlockDialog();
        QTRY_VERIFY(inTop(QStringLiteral("blockChooser")));
        auto rows = inTop()->findChildren<QWidget *>(QStringLiteral("blockRow"));
        QCOMPARE(rows.size(), 3);
        QTest::mouseClick(rows[0], Qt::LeftButton);
        QTest::keyClick(DialogRoute::top(), Qt::Key_Escape);
        QTRY_VERIFY(cancelled.isReady());
        QVERIFY(!testenv::wait(std::move(cancelled)));
        QCOMPARE(Firm::blockList[0].sortId, std::optional<qint64>(0));
        QVERIFY(!Firm::blockList[1].sortId);

        // Keys: Space shows the hidden block, Ctrl+Up moves it first; then confirm.
        auto task = showTopBlockDialog();
        QTRY_VERIFY(inTop(QStringLiteral("blockChooser")));
        QWidget *second = inTop()->findChildren<QWidget *>(QStringLiteral("blockRow"))[1];
        second->setFocus();
        QTest::keyClick(second, Qt::Key_Space);
        QTRY_VERIFY(focused() && focused()->objectName() == QLatin1String("blockRow") && focused() != second);
        QTest::keyClick(focused(), Qt::Key_Up, Qt::ControlModifier);
        QTest::qWait(5); // the move is drawn before the press
        QTest::mouseClick(inTop<ExIconButton>(QStringLiteral("confirmBlocks")), Qt::LeftButton);
        QTRY_VERIFY(task.isReady());
        const auto chosen = testenv::wait(std::move(task));
        QVERIFY(chosen);
        QList<qint64> ids, sorts;
        for (const BlockData &b : *chosen) {
            ids << *b.id;
            sorts << *b.sortId;
        }
        QCOMPARE(ids, (QList<qint64>{12, 11, 13}));
        QCOMPARE(sorts, (QList<qint64>{0, 1, 2}));
        QVERIFY(!Firm::blockList[1].sortId); // saving is the caller's
    }

    // ---- bill types ----

    void selectBillTypes_data() {
        QTest::addColumn<bool>("save");
        QTest::newRow("save") << true;
        QTest::newRow("give up") << false;
    }
    void selectBillTypes() {
        QFETCH(bool, save);
        setBusinessBillTypes();
        const QList<qint64> given{4};
        auto task = showSelectBillTypeDialog(given);
        QTRY_VERIFY(inTop(QStringLiteral("selectBillTypes")));
        QVERIFY(!inTop(QStringLiteral("billType0")));
        // Keys: Space on the sales type, then on the purchase type.
        inTop(QStringLiteral("billType4"))->setFocus();
        QTest::keyClick(focused(), Qt::Key_Space);
        QTRY_VERIFY(!inTop(QStringLiteral("billType4"))->property("chosen").toBool());
        QTRY_COMPARE(focused(), inTop(QStringLiteral("billType4")));
        inTop(QStringLiteral("billType1"))->setFocus();
        QTest::keyClick(inTop(QStringLiteral("billType1")), Qt::Key_Space);
        QTest::qWait(5); // the key is handled before its state is read
        QTRY_VERIFY(inTop(QStringLiteral("billType1"))->property("chosen").toBool());
        QVERIFY(!inTop(QStringLiteral("billType4"))->property("chosen").toBool());
        auto *pair = inTop<SaveAndCancel>();
        QTest::mouseClick(save ? pair->saveButton() : pair->cancelButton(), Qt::LeftButton);
        QTRY_VERIFY(task.isReady());
        const auto out = testenv::wait(std::move(task));
        if (save)
            QCOMPARE(out, std::optional<QList<qint64>>(QList<qint64>{1}));
        else
            QVERIFY(!out);
        QCOMPARE(given, QList<qint64>{4});
    }

    void billTypeSheet_data() {
        QTest::addColumn<bool>("selectClass");
        QTest::addColumn<QString>("tap"); // "all", "class" (资金) or a type button
        QTest::addColumn<QList<std::optional<qint64>>>("picked");
        using L = QList<std::optional<qint64>>;
        QTest::newRow("all types") << true << "all" << L{std::nullopt};
        QTest::newRow("a class without buttons") << true << "class" << L{30};
        QTest::newRow("one type") << true << "billType4" << L{4};
        QTest::newRow("one type, no headers") << false << "billType1" << L{1};
    }
    void billTypeSheet() {
        QFETCH(bool, selectClass);
        QFETCH(QString, tap);
        setBusinessBillTypes();
        auto task = showBillTypeDialog(nullptr, selectClass);
        QTRY_VERIFY(inTop(QStringLiteral("billTypeSheet")));
        const auto headers = inTop()->findChildren<ExButton *>(QStringLiteral("groupHeader"));
        QCOMPARE(headers.size(), selectClass ? 5 : 0);
        QVERIFY(!inTop(QStringLiteral("billType0")) && !inTop(QStringLiteral("billType30")));
        if (!selectClass)
            QCOMPARE(inTop()->findChildren<QLabel *>(QStringLiteral("groupName")).size(), 4);
        QWidget *target = tap == QLatin1String("all")     ? headers[0]
                          : tap == QLatin1String("class") ? headers[4]
                                                          : inTop(tap);
        target->setFocus();
        QTest::keyClick(target, Qt::Key_Space);
        QTRY_VERIFY(task.isReady());
        const auto out = testenv::wait(std::move(task));
        QVERIFY(out);
        QTEST(*out, "picked");
    }

    // ---- whole-bill discount ----

    void discountFromTheKeyboard() {
        BM *bm = billOf100();
        auto task = showDiscountDialog(*bm, 500);
        QTRY_VERIFY(fieldOf(QStringLiteral("rateRow")) && fieldOf(QStringLiteral("rateRow"))->hasFocus());
        QTest::keyClick(focused(), Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(focused(), QStringLiteral("0.8"));
        QCOMPARE(fieldOf(QStringLiteral("finalRow"))->text(), QStringLiteral("80"));
        // Tab moves on; Escape does not close.
        QTest::keyClick(focused(), Qt::Key_Tab);
        QTRY_COMPARE(focused(), fieldOf(QStringLiteral("reductionRow")));
        QTest::keyClick(focused(), Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(focused(), QStringLiteral("5"));
        QCOMPARE(fieldOf(QStringLiteral("finalRow"))->text(), QStringLiteral("75"));
        QTest::keyClick(focused(), Qt::Key_Tab);
        QTRY_COMPARE(focused(), fieldOf(QStringLiteral("finalRow")));
        QTest::keyClick(DialogRoute::top(), Qt::Key_Escape);
        QTest::qWait(20); // an answer that must not come has had its time
        QVERIFY(!task.isReady());
        // The buttons are reached with Tab too.
        auto *pair = inTop<SaveAndCancel>();
        QVERIFY(pair->saveButton()->focusPolicy() & Qt::TabFocus);
        QVERIFY(pair->cancelButton()->focusPolicy() & Qt::TabFocus);
        // Enter in a field saves, as "保存" does.
        QVERIFY(fieldOf(QStringLiteral("finalRow"))->hasFocus());
        QTest::keyClick(focused(), Qt::Key_Return);
        QTRY_VERIFY(task.isReady());
        const auto out = testenv::wait(std::move(task));
        QVERIFY(out);
        QCOMPARE(out->value("discount").toDouble(), 0.8);
        QCOMPARE(out->value("round").toDouble(), 5.0);
        QCOMPARE(out->value("cart_total").toDouble(), 75.0);
        QCOMPARE(out->value("calc_type").toInt(), 0);
        delete bm;
    }

    // The "优惠/单价" choice from the keyboard: Tab reaches it, Right and Left choose, and Space
    // on "保存" returns the kind chosen.
    void discountKindByKeys() {
        BM *bm = billOf100();
        auto task = showDiscountDialog(*bm, 500);
        QTRY_VERIFY(fieldOf(QStringLiteral("rateRow")) && fieldOf(QStringLiteral("rateRow"))->hasFocus());
        auto *kinds = inTop<CheckBoxList>(QStringLiteral("kindList"));
        QVERIFY(kinds);
        for (int i = 0; i < 5 && !kinds->isAncestorOf(focused()); ++i)
            QTest::keyClick(focused(), Qt::Key_Tab);
        QCOMPARE(focused(), kinds->boxes().at(0));
        QCOMPARE(kinds->selection(), QList<int>{0});
        QTest::keyClick(focused(), Qt::Key_Right);
        QCOMPARE(focused(), kinds->boxes().at(1));
        QCOMPARE(kinds->selection(), QList<int>{1});
        QTest::keyClick(focused(), Qt::Key_Right); // the last entry stays chosen
        QCOMPARE(kinds->selection(), QList<int>{1});
        QTest::keyClick(focused(), Qt::Key_Left);
        QCOMPARE(kinds->selection(), QList<int>{0});
        QTest::keyClick(focused(), Qt::Key_Right);
        ExIconButton *save = inTop<SaveAndCancel>()->saveButton();
        for (int i = 0; i < 5 && focused() != save; ++i)
            QTest::keyClick(focused(), Qt::Key_Tab);
        QCOMPARE(focused(), save);
        QTest::keyClick(save, Qt::Key_Space);
        QTRY_VERIFY(task.isReady());
        const auto out = testenv::wait(std::move(task));
        QVERIFY(out);
        QCOMPARE(out->value("calc_type").toInt(), 1);
        QCOMPARE(out->value("cart_total").toDouble(), 100.0);
        delete bm;
    }

    // Amounts of any size are shown whole, without group marks, in the firm's notation; an edit
    // reads what the field shows, and a rate of "0,8" in a comma firm saves 0.8.
    void discountAmountsWhole_data() {
        QTest::addColumn<int>("style");
        QTest::addColumn<QString>("sum");
        QTest::addColumn<QString>("finalText");
        QTest::addColumn<QString>("rate");
        QTest::newRow("no grouping") << 0 << "123456.78" << "123456.78" << "0.8";
        QTest::newRow("thousands") << 1 << "123,456.78" << "123456.78" << "0.8";
        QTest::newRow("comma decimal") << 3 << "123.456,78" << "123456,78" << "0,8";
    }
    void discountAmountsWhole() {
        QFETCH(int, style);
        QFETCH(QString, sum);
        QFETCH(QString, finalText);
        QFETCH(QString, rate);
        firmFormat().currencyStyle = style;
        firmFormat().decimalTotal = 2;
        firmFormat().decimalDiscount = 2;
        Currency::init();
        BM *bm = BM::newBill();
        bm->sumTotal = 123456.78;
        bm->cartPriceTotal = 123456.78;
        bm->cartTotal = 123456.78;
        auto task = showDiscountDialog(*bm, 500);
        QTRY_VERIFY(fieldOf(QStringLiteral("finalRow")));
        QCOMPARE(inTop<QLabel>(QStringLiteral("sumTotal"))->text(), sum);
        QLineEdit *final = fieldOf(QStringLiteral("finalRow"));
        QCOMPARE(final->text(), finalText);
        // Each field shows the firm's largest total whole.
        for (const char *row : {"rateRow", "reductionRow", "finalRow"}) {
            QLineEdit *f = fieldOf(QString::fromLatin1(row));
            QTRY_VERIFY2(f->width() >= f->fontMetrics().horizontalAdvance(TypedNumber::largestTotalText()), row);
        }
        const QString mark = style == 3 ? QStringLiteral(",") : QStringLiteral(".");
        // The rate in the firm's notation.
        QLineEdit *rateField = fieldOf(QStringLiteral("rateRow"));
        rateField->setFocus();
        rateField->selectAll();
        QTest::keyClicks(rateField, rate);
        QCOMPARE(final->text(), QStringLiteral("98765") + mark + QStringLiteral("42"));
        // Backspace at the end takes one digit: the reduction follows what the field shows.
        final->setFocus();
        final->deselect();
        final->end(false);
        QTest::keyClick(final, Qt::Key_Backspace);
        QCOMPARE(final->text(), QStringLiteral("98765") + mark + QStringLiteral("4"));
        QCOMPARE(fieldOf(QStringLiteral("reductionRow"))->text(), QStringLiteral("0") + mark + QStringLiteral("02"));
        // An amount of more than eight characters can be typed.
        final->selectAll();
        QTest::keyClicks(final, QStringLiteral("1000000") + mark + QStringLiteral("5"));
        QCOMPARE(final->text(), QStringLiteral("1000000") + mark + QStringLiteral("5"));
        QTest::mouseClick(inTop<SaveAndCancel>()->saveButton(), Qt::LeftButton);
        QTRY_VERIFY(task.isReady());
        const auto out = testenv::wait(std::move(task));
        QVERIFY(out);
        QCOMPARE(out->value("discount").toDouble(), 0.8);
        QCOMPARE(out->value("cart_total").toDouble(), 1000000.5);
        Currency::reset();
        delete bm;
    }

    // The account prompt of the data reset and restore takes an e-mail address as typed; a
    // number prompt keeps only a number.
    void accountPromptTakesAnAddress_data() {
        QTest::addColumn<bool>("account");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("kept");
        QTest::newRow("e-mail") << true << "Shop_1.owner@example.com" << "Shop_1.owner@example.com";
        QTest::newRow("mobile") << true << "13800000001" << "13800000001";
        QTest::newRow("blanks and marks dropped") << true << "a b!#c" << "abc";
        QTest::newRow("number prompt") << false << "a@b.1,5" << "15";
    }
    void accountPromptTakesAnAddress() {
        QFETCH(bool, account);
        QFETCH(QString, typed);
        QFETCH(QString, kept);
        installDialogHooks();
        InputRequest r;
        r.title = QStringLiteral("account");
        r.account = account;
        r.numeric = !account;
        auto task = DialogHooks::showInput(r);
        QTRY_VERIFY(inTop<TextEditor>());
        QLineEdit *line = inTop<TextEditor>()->lineEdit();
        line->setFocus();
        QTest::keyClicks(line, typed);
        QCOMPARE(line->text(), kept);
        QTest::keyClick(line, Qt::Key_Return);
        QTRY_VERIFY(task.isReady());
        QCOMPARE(testenv::wait(std::move(task)), std::optional<QString>(kept));
    }

    // ---- barcode goods ----

    void unknownCodeShowsNoForm_data() {
        QTest::addColumn<QString>("code");
        QTest::addColumn<bool>("asked");
        QTest::newRow("unknown 69 code") << "6900000000000" << true;
        QTest::newRow("12 digits") << "690123456789" << false;
        QTest::newRow("not 69") << "1234567890123" << false;
    }
    void unknownCodeShowsNoForm() {
        QFETCH(QString, code);
        auto task = appendDesktopBarcodeGoodsDialog(code, BillType::Sale, 1);
        QTRY_VERIFY(task.isReady());
        QVERIFY(!testenv::wait(std::move(task)));
        QCOMPARE(m_audio->played, QStringList{QStringLiteral("assets/sound/error.wav")});
        QCOMPARE(m_dialogs->toasts, QStringList{QStringLiteral("无条码【%1】的货品！").arg(code)});
        QCOMPARE(m_dialogs->toastDurations, QList<int>{4000});
        QVERIFY(!DialogRoute::top());
        QTEST(!server().requestsTo(QStringLiteral("base/cloud/goods")).isEmpty(), "asked");
    }

    void knownCodePrefillsTheForm() {
        auto task = appendDesktopBarcodeGoodsDialog(QStringLiteral("6901234567892"), BillType::Sale, 1);
        QTRY_VERIFY(inTop(QStringLiteral("barcodeGoodsForm")));
        QCOMPARE(m_audio->played, QStringList{QStringLiteral("assets/sound/error.wav")});
        QCOMPARE(fieldOf("barcodeField")->text(), QStringLiteral("6901234567892"));
        QCOMPARE(fieldOf("nameField")->text(), QStringLiteral("矿泉水"));
        QCOMPARE(fieldOf("remarkField")->text(), QStringLiteral("天然"));
        QCOMPARE(fieldOf("unitField")->text(), QStringLiteral("瓶ml"));
        QCOMPARE(fieldOf("priceField")->text(), QStringLiteral("2.5"));
        QTRY_COMPARE(focused(), fieldOf("priceField"));
        QVERIFY(inTop<SelectImage>()->picture());
        QVERIFY(inTop<ItemEditor>("priceField")->findChild<QLabel *>()->text().startsWith(QStringLiteral("销售 ")));
        // Letters do not go into the price.
        QTest::keyClick(focused(), Qt::Key_End);
        QTest::keyClicks(focused(), QStringLiteral("x"));
        QCOMPARE(fieldOf("priceField")->text(), QStringLiteral("2.5"));
        QTest::keyClick(focused(), Qt::Key_Escape);
        QTRY_VERIFY(task.isReady());
        QVERIFY(!testenv::wait(std::move(task)));
        QVERIFY(server().requestsTo(QStringLiteral("base/goods/info")).isEmpty());
    }

    void formStaysOnMissingValues() {
        auto task = appendDesktopBarcodeGoodsDialog(QStringLiteral("6907654321098"), BillType::Sale, 1);
        QTRY_VERIFY(inTop(QStringLiteral("barcodeGoodsForm")));
        QVERIFY(!inTop<SelectImage>()->picture()); // the record has no image
        typeInto(fieldOf("priceField"), QString());
        QTest::keyClick(focused(), Qt::Key_Return);
        QCOMPARE(m_dialogs->toasts.last(), QStringLiteral("价格不能为空"));
        typeInto(fieldOf("nameField"), QString());
        QTest::mouseClick(inTop<SaveAndCancel>()->saveButton(), Qt::LeftButton);
        QCOMPARE(m_dialogs->toasts.last(), QStringLiteral("货品名称不能为空"));
        QTest::qWait(10); // an answer that must not come has had its time
        QVERIFY(!task.isReady());
        QVERIFY(inTop(QStringLiteral("barcodeGoodsForm")));
        QTest::mouseClick(inTop<SaveAndCancel>()->cancelButton(), Qt::LeftButton);
        QTRY_VERIFY(task.isReady());
        QVERIFY(!testenv::wait(std::move(task)));
        QVERIFY(server().requestsTo(QStringLiteral("base/goods/info")).isEmpty());
    }

    void savedUnderTheShownCode_data() {
        QTest::addColumn<QString>("barcode"); // typed into the barcode field
        QTest::addColumn<QString>("price");   // typed into the price field
        QTest::addColumn<bool>("enter");      // Enter in the price, else "保存"
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("sentPrice");
        QTest::newRow("edited barcode, Enter") << " 6901234567000 " << "3.25" << true << "6901234567000" << "3.25";
        QTest::newRow("emptied barcode keeps the scanned") << "" << "3" << true << "6901234567892" << "3";
        QTest::newRow("cleared price saves 0") << "6901234567892" << "" << false << "6901234567892" << "0";
    }
    void savedUnderTheShownCode() {
        QFETCH(QString, barcode);
        QFETCH(QString, price);
        QFETCH(bool, enter);
        auto task = appendDesktopBarcodeGoodsDialog(QStringLiteral("6901234567892"), BillType::Sale, 1);
        QTRY_VERIFY(inTop(QStringLiteral("barcodeGoodsForm")));
        typeInto(fieldOf("barcodeField"), barcode);
        typeInto(fieldOf("priceField"), price);
        if (enter)
            QTest::keyClick(focused(), Qt::Key_Return);
        else
            QTest::mouseClick(inTop<SaveAndCancel>()->saveButton(), Qt::LeftButton);
        QTRY_VERIFY_WITH_TIMEOUT(task.isReady(), 10000);
        const auto goods = testenv::wait(std::move(task));
        QVERIFY2(goods, qPrintable(m_dialogs->tips.join('|')));
        QFETCH(QString, code);
        QCOMPARE(goods->code, code);
        QCOMPARE(goods->barcode, std::optional<QString>(code));
        const Json body = lastGoodsBody();
        QCOMPARE(QString::fromStdString(body.value("code", "")), code);
        QCOMPARE(QString::fromStdString(body.value("barcode", "")), code);
        QCOMPARE(QString::fromStdString(body.value("name", "")), QStringLiteral("矿泉水"));
        QCOMPARE(QString::fromStdString(body.value("description", "")), QStringLiteral("天然"));
        QFETCH(QString, sentPrice);
        const Json list = body.value("price_list", Json::object());
        QVERIFY(list.is_object() && list.size() == 1);
        QCOMPARE(QString::fromStdString(list.begin()->value("1", "")), sentPrice);
    }

    // A comma-decimal firm sees the cloud's price in its own notation and saves it as shown
    // or as typed; the service gets the "." form ("2.5" was read as 25 under style 3 and
    // refused under 4).
    void commaFirmPriceSaves_data() {
        QTest::addColumn<int>("style");
        QTest::addColumn<QString>("typed"); // none: as opened
        QTest::addColumn<QString>("sentPrice");
        QTest::newRow("style 3, as opened") << 3 << QString() << "2.5";
        QTest::newRow("style 4, as opened") << 4 << QString() << "2.5";
        QTest::newRow("style 3, typed") << 3 << "0,8" << "0.8";
    }
    void commaFirmPriceSaves() {
        QFETCH(int, style);
        QFETCH(QString, typed);
        const int was = firmFormat().currencyStyle;
        firmFormat().currencyStyle = style;
        Currency::init();
        const auto restore = qScopeGuard([was] {
            firmFormat().currencyStyle = was;
            Currency::init();
        });
        auto task = appendDesktopBarcodeGoodsDialog(QStringLiteral("6901234567892"), BillType::Sale, 1);
        QTRY_VERIFY(inTop(QStringLiteral("barcodeGoodsForm")));
        QCOMPARE(fieldOf("priceField")->text(), QStringLiteral("2,5"));
        QTRY_COMPARE(focused(), fieldOf("priceField"));
        if (!typed.isEmpty())
            typeInto(fieldOf("priceField"), typed);
        QTest::keyClick(focused(), Qt::Key_Return);
        QTRY_VERIFY_WITH_TIMEOUT(task.isReady(), 10000);
        QVERIFY2(testenv::wait(std::move(task)), qPrintable((m_dialogs->tips + m_dialogs->toasts).join('|')));
        const Json list = lastGoodsBody().value("price_list", Json::object());
        QVERIFY(list.is_object() && list.size() == 1);
        QTEST(QString::fromStdString(list.begin()->value("1", "")), "sentPrice");
    }

    void refusedSaveShowsTips() {
        server().addFault(Fault{.kind = Fault::Kind::NegativeCode, .path = QStringLiteral("base/goods/info"),
                                .message = QStringLiteral("条码已存在")});
        auto task = appendDesktopBarcodeGoodsDialog(QStringLiteral("6901234567892"), BillType::Sale, 1);
        QTRY_VERIFY(inTop(QStringLiteral("barcodeGoodsForm")));
        QTRY_COMPARE(focused(), fieldOf("priceField"));
        QTest::keyClick(focused(), Qt::Key_Return);
        QTRY_VERIFY_WITH_TIMEOUT(task.isReady(), 10000);
        QVERIFY(!testenv::wait(std::move(task)));
        QCOMPARE(m_dialogs->tips, QStringList{QStringLiteral("条码已存在")});
    }
};

ERP_WIDGET_TEST_MAIN(TstBusinessDialogs)

#include "tst_business_dialogs.moc"

} // namespace tst_business_dialogs
