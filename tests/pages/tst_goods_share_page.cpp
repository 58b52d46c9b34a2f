// labels: gui integration
// The goods share page as drawn: 20 goods on the poster of 25, the web shop's QR code on it,
// the three share buttons with their tooltips, the poster captured as a PNG, a price typed
// for a goods, and the deletion dialogs' choices.
#include "widget_test_main.h"
#include "model/config/firm.h"
#include "pages/base/goods/goods_share_page.h"
#include "scripted_dialogs.h"
#include "standin_admin_routes.h"
#include "standin_fixture.h"
#include "standin_goods_list_routes.h"
#include "standin_object_store.h"
#include "util/currency.h"
#include "util/firm_format.h"
#include "util/image_utils.h"
#include "widgets/button/ex_icon_button.h"
#include "widgets/dialog/dialog_route.h"
#include "widgets/dialog/goods_delete_dialogs.h"
#include "widgets/editor/text_editor.h"
#include "widgets/widget_fixture.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QCheckBox>
#include <QPlainTextEdit>
#include <QScopeGuard>
#include <QtTest>

namespace tst_goods_share_page {

using Json = nlohmann::ordered_json;

class TstGoodsSharePage : public QObject {
    Q_OBJECT
    std::unique_ptr<widgettest::Frame> m_frame;
    std::unique_ptr<testenv::StandinFixture> m_standin;

    standin::Server &server() { return m_standin->server(); }

    // Each "mina/share/save" answers 300 ms late.
    void stallSaves() {
        standin::Fault f;
        f.path = QStringLiteral("mina/share/save");
        f.kind = standin::Fault::Kind::Stall;
        f.delayMs = 300;
        server().addFault(f);
    }

private Q_SLOTS:
    void initTestCase() {
        m_frame = std::make_unique<widgettest::Frame>();
        m_standin = std::make_unique<testenv::StandinFixture>();
        standin::installGoodsListRoutes(server());
        standin::installAdminRoutes(server());
        QList<Json> goods;
        for (int i = 1; i <= 25; ++i)
            goods << Json{{"id", i}, {"name", QStringLiteral("货%1").arg(i).toStdString()}, {"photo", ""}, {"def_price", 50},
                          {"price", Json::array({{{"price", 10 + i}, {"price_id", 2}}})}};
        server().store().collection("goods").rows = goods;
    }
    void cleanupTestCase() {
        m_standin.reset();
        m_frame.reset();
        Firm::reset();
    }
    void init() {
        FirmData record;
        record.firmId = 1001;
        record.ownerId = 3001;
        Firm::signIn(record);
        PriceLevelData level;
        level.id = 2;
        level.name = QStringLiteral("批发价");
        level.type = QStringLiteral("S");
        Firm::priceLevelList = {level};
        m_standin->signIn();
        server().clearRequests();
        server().clearFaults();
    }
    void cleanup() {
        server().clearFaults();
        server().releaseStalled();
    }

    void posterAndButtons() {
        QList<qint64> ids;
        for (int i = 1; i <= 25; ++i)
            ids << i;
        GoodsSharePage page({ids});
        page.resize(480, 800);
        page.show();
        QTRY_COMPARE(page.state()->rows.size(), 25);
        QTRY_COMPARE(page.posterRows().size(), 20);
        QTRY_VERIFY(page.webMallCodeLabel() && !page.webMallCodeLabel()->pixmap().isNull());
        QCOMPARE(page.levelMenu()->currentText(), QStringLiteral("批发价"));
        QStringList tips;
        for (ExIconButton *b : page.shareButtons())
            tips << b->toolTip();
        QCOMPARE(tips.value(0), QStringLiteral("将选择商品图片拼接成一张大图，并底部添加进入商城的二维码"));
        QCOMPARE(tips.size(), 3);
        // The struck-through default price before the lower share price.
        QVERIFY(page.posterRows()[0]->findChild<QLabel *>(QString(), Qt::FindChildrenRecursively));
        const QByteArray png = testenv::wait(ImageUtils::captureImageBytes(page.poster(), 1));
        QVERIFY(png.startsWith("\x89PNG"));
    }

    void typedPriceIsSaved() {
        GoodsSharePage page({{1, 2}});
        page.show();
        QTRY_COMPARE(page.state()->rows.size(), 2);
        testenv::ScriptedDialogs dialogs;
        dialogs.inputAnswers << QStringLiteral("8.5");
        testenv::wait(page.editPrice(1));
        QCOMPARE(page.state()->rows[1].price, 8.5);
        testenv::wait(page.save());
        const Json body = server().requestsTo("mina/share/save").last().json();
        QCOMPARE(body["goods_list"][1]["price"].get<double>(), 8.5);
        QVERIFY(dialogs.toasts.contains(QStringLiteral("分享已成功保存到分享管理中")));
    }

    // A comma-decimal firm's spec prices open whole in its notation (a character limit cut a
    // long one when it was shown, and the confirm saved the cut text) and take "0,8".
    void specPricesOpenWhole() {
        firmFormat().currencyStyle = 3;
        firmFormat().decimalPrice = 2;
        Currency::init();
        const auto plain = qScopeGuard([] {
            firmFormat() = FirmFormat{};
            Currency::reset();
        });
        GoodsSharePage page({{1, 2}});
        page.setParent(m_frame->app.get());
        page.resize(480, 800);
        page.show();
        QTRY_COMPARE(page.state()->rows.size(), 2);
        GoodsListPriceData &row = page.state()->rows[1];
        row.priceList = QList<GoodsListPriceDataPriceList>{{12345678.99, std::nullopt, 5, QStringLiteral("大")},
                                                          {1.5, std::nullopt, 6, QStringLiteral("小")}};
        row.defSpecId = 5;
        auto task = page.editPrice(1);
        QPushButton *reset = nullptr;
        QTRY_VERIFY((reset = m_frame->app->findChild<QPushButton *>(QStringLiteral("specReset"))) && reset->isVisible());
        QWidget *dialog = reset->parentWidget();
        const QList<QLineEdit *> fields = dialog->findChildren<QLineEdit *>();
        QCOMPARE(fields.size(), 2);
        QCOMPARE(fields[0]->text(), QStringLiteral("12345678,99"));
        QCOMPARE(fields[1]->text(), QStringLiteral("1,5"));
        QVERIFY(fields[0]->width() >= fields[0]->fontMetrics().horizontalAdvance(QStringLiteral("9999999999,")));
        fields[1]->setFocus();
        fields[1]->selectAll();
        QTest::keyClicks(fields[1], QStringLiteral("0,8"));
        QCOMPARE(fields[1]->text(), QStringLiteral("0,8"));
        auto *save = dialog->findChild<QWidget *>(QStringLiteral("saveButton"));
        QVERIFY(save);
        QTest::mouseClick(save, Qt::LeftButton, {}, save->rect().center());
        testenv::wait(std::move(task));
        const GoodsListPriceData &saved = page.state()->rows[1];
        QCOMPARE(saved.priceList->value(0).price, std::optional<double>(12345678.99));
        QCOMPARE(saved.priceList->value(1).price, std::optional<double>(0.8));
        QCOMPARE(saved.price, std::optional<double>(12345678.99));
        page.setParent(nullptr);
    }

    // "二维码" opens the choice of codes; what is ticked there and saved is what the poster
    // carries, and leaving the dialog changes nothing.
    void codeChoiceFollowsTheDialog() {
        GoodsSharePage page({{1, 2}});
        page.setParent(m_frame->app.get());
        page.resize(480, 800);
        page.show();
        QTRY_COMPARE(page.state()->rows.size(), 2);
        const bool inter = page.state()->shareToInter;
        const bool wechat = page.state()->shareToWechat;
        for (const bool save : {false, true}) {
            auto *codes = page.findChild<ExIconButton *>(QStringLiteral("shareCodes"));
            QVERIFY(codes);
            QTest::mouseClick(codes, Qt::LeftButton, {}, codes->rect().center());
            QCheckBox *mini = nullptr;
            QTRY_VERIFY((mini = m_frame->app->findChild<QCheckBox *>(QStringLiteral("codeMiniProg"))) && mini->isVisible());
            QCheckBox *web = m_frame->app->findChild<QCheckBox *>(QStringLiteral("codeWebMall"));
            QVERIFY(web);
            web->setChecked(!inter);
            mini->setChecked(!wechat);
            QWidget *dialog = mini->parentWidget();
            auto *press = dialog->findChild<QWidget *>(save ? QStringLiteral("saveButton") : QStringLiteral("cancelButton"));
            QVERIFY(press);
            QTest::mouseClick(press, Qt::LeftButton, {}, press->rect().center());
            QTRY_VERIFY(!m_frame->app->findChild<QCheckBox *>(QStringLiteral("codeMiniProg")) ||
                        !m_frame->app->findChild<QCheckBox *>(QStringLiteral("codeMiniProg"))->isVisible());
            QCOMPARE(page.state()->shareToInter, save ? !inter : inter);
            QCOMPARE(page.state()->shareToWechat, save ? !wechat : wechat);
        }
        page.setParent(nullptr);
    }

    // ---- the level menu: only the level asked last fills the rows, and a save sends the rows'
    // prices under their own level

    static void twoLevels() {
        PriceLevelData wholesale, member;
        wholesale.id = 2;
        wholesale.name = QStringLiteral("批发价");
        wholesale.type = QStringLiteral("S");
        member.id = 3;
        member.name = QStringLiteral("会员价");
        member.type = QStringLiteral("S");
        Firm::priceLevelList = {wholesale, member};
    }
    static void press(QWidget *w) { QTest::mouseClick(w, Qt::LeftButton, {}, w->rect().center()); }
    // The level chosen in the menu with the keyboard, as the user does.
    static void chooseLevel(GoodsSharePage &page, int index) {
        QComboBox *menu = page.levelMenu();
        menu->setFocus();
        QTest::keyClick(menu, index > menu->currentIndex() ? Qt::Key_Down : Qt::Key_Up);
    }
    Json lastSave() { return server().requestsTo("mina/share/save").last().json(); }

    void lateOlderLevelIsDropped() {
        twoLevels();
        GoodsSharePage page({{1, 2}});
        page.show();
        QTRY_COMPARE(page.state()->rows.size(), 2);
        QTRY_VERIFY(page.state()->sceneId);
        standin::Fault f;
        f.path = QStringLiteral("mina/share/price");
        f.kind = standin::Fault::Kind::Stall;
        f.delayMs = 300;
        server().addFault(f);
        chooseLevel(page, 1); // 会员价, late
        QTRY_COMPARE(server().requestsTo("mina/share/price").size(), qsizetype(2));
        chooseLevel(page, 0); // 批发价, at once
        QTRY_VERIFY(!page.state()->levelLoading());
        QTest::qWait(450); // the older answer has come and gone
        QCOMPARE(page.levelMenu()->currentText(), QStringLiteral("批发价"));
        QCOMPARE(page.state()->rows[0].price, 11.0);
        testenv::ScriptedDialogs dialogs;
        press(page.saveButton());
        QTRY_COMPARE(server().requestsTo("mina/share/save").size(), qsizetype(1));
        const Json body = lastSave();
        QCOMPARE(body["goods_list"][0]["price"].get<double>(), 11.0);
        QCOMPARE(body["goods_list"][0]["price_level_id"].get<qint64>(), 2);
    }

    void failedSwitchGoesBack() {
        twoLevels();
        GoodsSharePage page({{1, 2}});
        page.show();
        QTRY_COMPARE(page.state()->rows.size(), 2);
        QTRY_VERIFY(page.state()->sceneId);
        testenv::ScriptedDialogs dialogs;
        standin::Fault f;
        f.path = QStringLiteral("mina/share/price");
        f.kind = standin::Fault::Kind::NegativeCode;
        server().addFault(f);
        chooseLevel(page, 1);
        QTRY_VERIFY(!page.state()->levelLoading());
        QTRY_COMPARE(page.levelMenu()->currentText(), QStringLiteral("批发价"));
        press(page.saveButton());
        QTRY_COMPARE(server().requestsTo("mina/share/save").size(), qsizetype(1));
        const Json body = lastSave();
        QCOMPARE(body["goods_list"][0]["price"].get<double>(), 11.0);
        QCOMPARE(body["goods_list"][0]["price_level_id"].get<qint64>(), 2);
    }

    // A save while the chosen level loads sends nothing; once its rows are in, it sends them.
    void saveWaitsForTheLevel() {
        twoLevels();
        GoodsSharePage page({{1, 2}});
        page.show();
        QTRY_COMPARE(page.state()->rows.size(), 2);
        QTRY_VERIFY(page.state()->sceneId);
        testenv::ScriptedDialogs dialogs;
        standin::Fault f;
        f.path = QStringLiteral("mina/share/price");
        f.kind = standin::Fault::Kind::Stall;
        f.delayMs = 300;
        server().addFault(f);
        chooseLevel(page, 1);
        QTRY_VERIFY(page.state()->levelLoading());
        press(page.saveButton());
        for (ExIconButton *b : page.shareButtons())
            press(b);
        QTest::qWait(50); // what must not come has had its time
        QCOMPARE(server().requestsTo("mina/share/save").size(), qsizetype(0));
        QTRY_VERIFY(!page.state()->levelLoading());
        QCOMPARE(page.state()->rows[0].price, 50.0);
        press(page.saveButton());
        QTRY_COMPARE(server().requestsTo("mina/share/save").size(), qsizetype(1));
        const Json body = lastSave();
        QCOMPARE(body["goods_list"][0]["price"].get<double>(), 50.0);
        QCOMPARE(body["goods_list"][0]["price_level_id"].get<qint64>(), 3);
    }

    // A second press while the save runs sends nothing more.
    void doubleSaveSendsOnce() {
        GoodsSharePage page({{1, 2}});
        page.show();
        QTRY_COMPARE(page.state()->rows.size(), 2);
        QTRY_VERIFY(page.state()->sceneId);
        testenv::ScriptedDialogs dialogs;
        stallSaves();
        press(page.saveButton());
        press(page.saveButton());
        testenv::wait(page.save());
        QTRY_COMPARE(dialogs.toasts.count(QStringLiteral("分享已成功保存到分享管理中")), 1);
        QTest::qWait(100); // what must not come has had its time
        QCOMPARE(server().requestsTo("mina/share/save").size(), qsizetype(1));
    }

    // A double "保存" with a mini-program code still to be stored: the code is uploaded once,
    // and the one save names that one object.
    void doubleSaveWithAPendingCode() {
        GoodsSharePage page({{1, 2}});
        page.setParent(m_frame->app.get());
        page.resize(480, 800);
        page.show();
        const auto restore = qScopeGuard([&page] { page.setParent(nullptr); });
        QTRY_COMPARE(page.state()->rows.size(), 2);
        QTRY_VERIFY(page.state()->sceneId);
        auto *codes = page.findChild<ExIconButton *>(QStringLiteral("shareCodes"));
        QVERIFY(codes);
        QTest::mouseClick(codes, Qt::LeftButton, {}, codes->rect().center());
        QCheckBox *mini = nullptr;
        QTRY_VERIFY((mini = m_frame->app->findChild<QCheckBox *>(QStringLiteral("codeMiniProg"))) && mini->isVisible());
        mini->setChecked(true);
        auto *ok = mini->parentWidget()->findChild<QWidget *>(QStringLiteral("saveButton"));
        QVERIFY(ok);
        QTest::mouseClick(ok, Qt::LeftButton, {}, ok->rect().center());
        QTRY_VERIFY(page.state()->pendingCodeId && page.state()->codeBytes);
        standin::ObjectStore &store = standin::objectStore(server());
        const qsizetype puts = store.puts().size();
        testenv::ScriptedDialogs dialogs;
        stallSaves();
        press(page.saveButton());
        press(page.saveButton());
        QTRY_COMPARE(dialogs.toasts.count(QStringLiteral("分享已成功保存到分享管理中")), 1);
        QTest::qWait(100); // what must not come has had its time
        QCOMPARE(server().requestsTo("mina/share/save").size(), qsizetype(1));
        QCOMPARE(store.puts().size(), puts + 1);
        const QString key = store.puts().last().key;
        const Json body = server().requestsTo("mina/share/save").last().json();
        QVERIFY(!key.isEmpty());
        QVERIFY2(key.endsWith(QString::fromStdString(body["code_image"].get<std::string>())), qPrintable(key));
        QCOMPARE(page.state()->codeImageKey, std::optional<QString>(QString::fromStdString(body["code_image"].get<std::string>())));
    }

    // A goods name and a spec name that look like markup are shown as they are, at one
    // line's height: on the poster and in the spec price dialog.
    void posterNameIsPlainText_data() {
        QTest::addColumn<QString>("name");
        QTest::newRow("bold") << QStringLiteral("<b>粗</b>");
        QTest::newRow("font") << QStringLiteral("<font size=40>大</font>");
        QTest::newRow("image") << QStringLiteral("<img src=x>");
    }
    void posterNameIsPlainText() {
        QFETCH(QString, name);
        QList<Json> &goods = server().store().collection("goods").rows;
        const Json kept = goods[0];
        const auto restore = qScopeGuard([&goods, kept] { goods[0] = kept; });
        goods[0]["name"] = name.toStdString();
        goods[0]["spec_list"] = Json::array({{{"spec_id", 11}, {"spec_name", name.toStdString()}},
                                             {{"spec_id", 12}, {"spec_name", "箱"}, {"unit_rate", 10}}});
        GoodsSharePage page({{1, 2}});
        page.resize(480, 800);
        page.show();
        QTRY_COMPARE(page.state()->rows.size(), 2);
        QLabel *shown = nullptr;
        QLabel *ordinary = nullptr;
        QTRY_VERIFY([&] {
            for (QLabel *l : page.poster()->findChildren<QLabel *>(QStringLiteral("posterGoodsName"))) {
                if (l->text() == name)
                    shown = l;
                if (l->text() == QStringLiteral("货2"))
                    ordinary = l;
            }
            return shown && ordinary;
        }());
        QCOMPARE(shown->textFormat(), Qt::PlainText);
        QCOMPARE(shown->sizeHint().height(), ordinary->sizeHint().height());

        // The first goods' price opens the spec dialog: one row per spec.
        QWidget *price = page.poster()->findChildren<QWidget *>(QStringLiteral("posterPrice")).value(0);
        QVERIFY(price);
        press(price);
        QLabel *spec = nullptr;
        QLabel *box = nullptr;
        QTRY_VERIFY([&] {
            DialogRoute *top = DialogRoute::top();
            if (!top)
                return false;
            for (QLabel *l : top->findChildren<QLabel *>()) {
                if (l->text() == name)
                    spec = l;
                if (l->text() == QStringLiteral("箱"))
                    box = l;
            }
            return spec && box;
        }());
        QCOMPARE(spec->textFormat(), Qt::PlainText);
        QCOMPARE(spec->sizeHint().height(), box->sizeHint().height());
        DialogRoute *route = DialogRoute::top();
        route->pop();
        QTRY_VERIFY(DialogRoute::top() != route);
    }

    // The tips dialog takes three lines, left-aligned. A cancel keeps the tips; a confirmed
    // text replaces them, and a confirmed empty text clears them.
    void cancelKeepsTheTips() {
        GoodsShareParams params;
        params.goodsIds = {1, 2};
        params.tips = QStringLiteral("新品");
        GoodsSharePage page(params);
        page.show();
        QTRY_COMPARE(page.state()->rows.size(), 2);
        const auto shown = [&page] {
            auto *tips = page.poster()->findChild<QLabel *>(QStringLiteral("posterTips"));
            return tips ? tips->text() : QString();
        };
        QVERIFY(shown().contains(QStringLiteral("新品")));
        auto *edit = page.findChild<QWidget *>(QStringLiteral("shareTips"));
        QVERIFY(edit);
        // Opens the dialog and answers it with `typed` (none: cancel).
        const auto answer = [&](std::optional<QString> typed) {
            press(edit);
            TextEditor *field = nullptr;
            QTRY_VERIFY(DialogRoute::top() &&
                        (field = DialogRoute::top()->findChild<TextEditor *>(QStringLiteral("inputField"))));
            QPlainTextEdit *lines = field->textEdit();
            QVERIFY(lines);
            QCOMPARE(lines->toPlainText(), page.state()->tipsText);
            QCOMPARE(lines->document()->defaultTextOption().alignment() & Qt::AlignHorizontal_Mask, Qt::AlignLeft);
            QVERIFY(lines->height() >= 3 * lines->fontMetrics().lineSpacing());
            if (typed) {
                lines->selectAll();
                QTest::keyClick(lines, Qt::Key_Delete);
                const QStringList parts = typed->split(QLatin1Char('\n'));
                for (qsizetype i = 0; i < parts.size(); ++i) {
                    if (i > 0)
                        QTest::keyClick(lines, Qt::Key_Return); // a new line, not OK
                    for (const QChar c : parts[i]) { // typed as keys carrying their text
                        QKeyEvent key(QEvent::KeyPress, 0, Qt::NoModifier, QString(c));
                        QApplication::sendEvent(lines, &key);
                    }
                }
            }
            DialogRoute *route = DialogRoute::top();
            auto *button = route->findChild<QWidget *>(typed ? QStringLiteral("okButton") : QStringLiteral("cancelButton"));
            QVERIFY(button);
            press(button);
            QTRY_VERIFY(DialogRoute::top() != route);
        };
        answer(std::nullopt);
        QTest::qWait(20); // a change that must not come has had its time
        QCOMPARE(page.state()->tipsText, QStringLiteral("新品"));
        QVERIFY(shown().contains(QStringLiteral("新品")));
        answer(QStringLiteral("新品\n上市"));
        QTRY_COMPARE(page.state()->tipsText, QStringLiteral("新品\n上市"));
        QTRY_VERIFY(shown().contains(QStringLiteral("新品<br>上市"))); // two lines on the poster
        answer(QString());
        QTRY_VERIFY(page.state()->tipsText.isEmpty());
        QTRY_VERIFY(shown().isEmpty());
    }

    void deletionDialogChoices_data() {
        QTest::addColumn<bool>("warning");
        QTest::addColumn<QString>("button");
        QTest::addColumn<int>("choice");
        QTest::newRow("停用商品") << false << "stopGoodsButton" << int(GoodsRefusalChoice::stopGoods);
        QTest::newRow("查看单据") << false << "openBillButton" << int(GoodsRefusalChoice::openBill);
        QTest::newRow("refusal closed") << false << "closeButton" << int(GoodsRefusalChoice::close);
        QTest::newRow("强制删除商品") << true << "forceDeleteButton" << int(GoodsWarningChoice::forceDelete);
        QTest::newRow("放弃删除商品") << true << "giveUpButton" << int(GoodsWarningChoice::giveUp);
        QTest::newRow("warning closed") << true << "closeButton" << int(GoodsWarningChoice::close);
    }
    void deletionDialogChoices() {
        QFETCH(bool, warning);
        QFETCH(QString, button);
        QFETCH(int, choice);
        GoodsDeleteRefusal r{QStringLiteral("货品已被单据┋XS-1┋使用"), QStringLiteral("XS-1"), 880, BillType::Sale};
        std::optional<QCoro::Task<GoodsRefusalChoice>> refusal;
        std::optional<QCoro::Task<GoodsWarningChoice>> draft;
        if (warning)
            draft.emplace(showGoodsDraftWarning(r));
        else
            refusal.emplace(showGoodsRefusal(r));
        QTRY_VERIFY(DialogRoute::top() && DialogRoute::top()->findChild<QWidget *>(QStringLiteral("goodsDeleteDialog")));
        auto *b = DialogRoute::top()->findChild<ExIconButton *>(button);
        QVERIFY(b);
        QTest::mouseClick(b, Qt::LeftButton);
        const int got = warning ? int(testenv::wait(std::move(*draft))) : int(testenv::wait(std::move(*refusal)));
        QCOMPARE(got, choice);
    }
};

ERP_WIDGET_TEST_MAIN(TstGoodsSharePage)

#include "tst_goods_share_page.moc"

} // namespace tst_goods_share_page
