// labels: gui offscreen
// Module tiles and title bar, goods and price pieces, as the user sees and uses them.
#include "widget_test_main.h"
#include "entity/base/goods_list_entity.h"
#include "model/base_field.h"
#include "model/config/firm.h"
#include "util/currency.h"
#include "util/env.h"
#include "ui/util/theme_provider.h"
#include "util/state_notify.h"
#include "widgets/button/ex_icon_button.h"
#include "widgets/button/save_and_cancel.h"
#include "widgets/dashed_container/dashed_container.h"
#include "widgets/image/load_image.h"
#include "widgets/text/super_rich_text.h"
#include "widgets/common_widget/label_card.h"
#include "widgets/dialog/dialog_function.h"
#include "widgets/dialog/dialog_route.h"
#include "widgets/tovana/module_icon.h"
#include "widgets/widget_fixture.h"

#include <QLabel>
#include <QScopeGuard>
#include <QtTest>
#include <memory>

namespace tst_display_pieces {

namespace {
ModuleData module(qint64 id, QString forms, bool power = true, std::optional<qint64> sortId = std::nullopt) {
    ModuleData m;
    m.id = id;
    m.name = QStringLiteral("销售单");
    m.formNames = std::move(forms);
    m.pageNames = QStringLiteral("saleBillPage");
    m.power = power;
    m.sortId = sortId;
    m.formArguments = Json::object({{"type", 1}});
    m.tips = QStringLiteral("1");
    m.icon = QStringLiteral("sale.png");
    return m;
}

// The session and navigation as the module controls see them, recording what is asked.
struct Services {
    QHash<qint64, ModuleData> modules;
    bool allow = true;
    QStringList pages{QStringLiteral("saleBill")};
    QStringList calls;
    Services() {
        ModuleServices::module = [this](qint64 id) -> std::optional<ModuleData> {
            if (!modules.contains(id))
                return std::nullopt;
            return modules.value(id);
        };
        ModuleServices::modulePower = [this](const QString &page, const Json &args) {
            calls << QStringLiteral("power ") + page + QString::fromStdString(args.dump());
            return allow;
        };
        ModuleServices::hasPage = [this](const QString &page) { return pages.contains(page); };
        ModuleServices::openWindow = [this](const QString &page, const Json &args) {
            calls << QStringLiteral("window ") + page + QString::fromStdString(args.dump());
        };
        ModuleServices::toNamed = [this](const QString &page, const Json &args) {
            calls << QStringLiteral("tab ") + page + QString::fromStdString(args.dump());
        };
    }
    ~Services() {
        ModuleServices::module = nullptr;
        ModuleServices::modulePower = nullptr;
        ModuleServices::hasPage = nullptr;
        ModuleServices::openWindow = nullptr;
        ModuleServices::toNamed = nullptr;
        ModuleServices::moveToOften = nullptr;
        ModuleServices::helpTopic = nullptr;
        ModuleServices::openHttpUrl = nullptr;
    }
};

QString dialogText() {
    DialogRoute *r = DialogRoute::top();
    if (!r)
        return QString();
    QStringList texts;
    for (QLabel *l : r->findChildren<QLabel *>())
        texts << l->text();
    return texts.join(QLatin1Char('|'));
}

void closeDialogs() {
    for (auto *r : DialogRoute::stack())
        r->pop();
    QTest::qWait(5); // the closed routes are deleted before the next test
}
} // namespace

class TstDisplayPieces : public QObject {
    Q_OBJECT
    std::unique_ptr<widgettest::Frame> frame;

private Q_SLOTS:
    void initTestCase() { frame = std::make_unique<widgettest::Frame>(); }
    void cleanupTestCase() { frame.reset(); }
    void cleanup() { closeDialogs(); }

    // ---- module tiles

    void missingModuleKeepsItsHeight() {
        Services s;
        ModuleIcon icon(ModuleIconParams{404});
        QVERIFY(!icon.present());
        QCOMPARE(icon.height(), ModuleIcon::kHeight);
        QVERIFY(!icon.button());
        ModIcon mod(404, 32);
        QCOMPARE(mod.size(), QSize(0, 0));
        ModuleHorzIcon wide(404, QStringLiteral("说明"));
        QVERIFY(!wide.button());
    }

    void moduleTap_data() {
        QTest::addColumn<bool>("asWindow");
        QTest::addColumn<bool>("allow");
        QTest::addColumn<QString>("forms");
        QTest::addColumn<QStringList>("calls");
        QTest::addColumn<bool>("tips");
        QTest::newRow("window") << true << true << "saleBill,saleBillList" << QStringList{"power saleBill{\"type\":1}", "window saleBill{\"type\":1}"} << false;
        QTest::newRow("window refused") << true << false << "saleBill" << QStringList{"power saleBill{\"type\":1}"} << false;
        QTest::newRow("window without builder opens as tab") << true << true << "otherForm" << QStringList{"power otherForm{\"type\":1}", "tab otherForm{\"type\":1}"} << false;
        QTest::newRow("tab") << false << true << "saleBill" << QStringList{"tab saleBill{\"type\":1}"} << false;
        QTest::newRow("no desktop form") << false << true << "" << QStringList{} << true;
    }
    void moduleTap() {
        QFETCH(bool, asWindow);
        QFETCH(bool, allow);
        QFETCH(QString, forms);
        QFETCH(QStringList, calls);
        QFETCH(bool, tips);
        ENV::isDesktop = true;
        const auto compact = qScopeGuard([] { ENV::isDesktop = false; });
        Services s;
        s.allow = allow;
        s.modules.insert(207, module(207, forms));
        ModuleIconParams p;
        p.moduleId = 207;
        p.openAsWindow = asWindow;
        ModuleIcon icon(p);
        icon.show();
        QVERIFY(QTest::qWaitForWindowExposed(&icon));
        QCOMPARE(icon.shownName(), QStringLiteral("销售单"));
        QTest::mouseClick(icon.button(), Qt::LeftButton);
        QCOMPARE(s.calls, calls);
        if (tips)
            QTRY_VERIFY(dialogText().contains(QStringLiteral("桌面版不支持此模块。")));
        else
            QVERIFY(!DialogRoute::top());
    }

    // The compact layout opens a module's first page with the module's page arguments, also
    // for a module that opens as a window on the desktop; without a page it says so.
    void moduleTapCompact_data() {
        QTest::addColumn<bool>("asWindow");
        QTest::addColumn<QString>("pages");
        QTest::addColumn<QStringList>("calls");
        QTest::newRow("page") << false << "saleBillPage,saleListPage" << QStringList{"tab saleBillPage{\"typeId\":4}"};
        QTest::newRow("window module") << true << "saleBillPage" << QStringList{"tab saleBillPage{\"typeId\":4}"};
        QTest::newRow("no compact page") << false << "" << QStringList{};
    }
    void moduleTapCompact() {
        QFETCH(bool, asWindow);
        QFETCH(QString, pages);
        QFETCH(QStringList, calls);
        ENV::isDesktop = false;
        Services s;
        ModuleData m = module(207, QStringLiteral("saleBill"));
        m.pageNames = pages;
        m.arguments = Json::object({{"typeId", 4}});
        s.modules.insert(207, m);
        ModuleIconParams p;
        p.moduleId = 207;
        p.openAsWindow = asWindow;
        ModuleIcon icon(p);
        icon.show();
        QVERIFY(QTest::qWaitForWindowExposed(&icon));
        QTest::mouseClick(icon.button(), Qt::LeftButton);
        QCOMPARE(s.calls, calls);
        if (pages.isEmpty())
            QTRY_VERIFY(dialogText().contains(QStringLiteral("手机版不支持此模块。")));
        else
            QVERIFY(!DialogRoute::top());
    }

    void moduleNameAndPower() {
        Services s;
        s.modules.insert(101, module(101, QStringLiteral("goods"), false));
        ModuleIconParams p;
        p.moduleId = 101;
        p.name = QStringLiteral("商品");
        ModuleIcon named(p);
        QCOMPARE(named.shownName(), QStringLiteral("商品"));
        // No often-used service yet: the long press is not offered.
        QVERIFY(!named.button()->params().onLongPress);
    }

    void assetNames_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("safe");
        QTest::newRow("file") << "sale.png" << true;
        QTest::newRow("empty") << "" << false;
        QTest::newRow("folder") << "home/sale.png" << false;
        QTest::newRow("up") << "../../secret.png" << false;
        QTest::newRow("dots") << "..png" << false;
        QTest::newRow("backslash") << "a\\b.png" << false;
        QTest::newRow("resource") << ":/x.png" << false;
    }
    void assetNames() {
        QFETCH(QString, name);
        QFETCH(bool, safe);
        QCOMPARE(ModuleServices::isSafeAssetName(name), safe);
        if (!safe)
            QVERIFY(ModuleServices::moduleImage(name).isNull());
    }

    void longPressOften_data() {
        QTest::addColumn<bool>("power");
        QTest::addColumn<bool>("frequent");
        QTest::addColumn<QString>("question");
        QTest::addColumn<QString>("call");
        QTest::newRow("add") << true << false << "确认将销售单添加到首页常用模块？" << "207 true";
        QTest::newRow("remove without power") << false << true << "确认将销售单从常用模块中删除？" << "207 false";
        QTest::newRow("no power, not frequent") << false << false << "" << "";
    }
    void longPressOften() {
        QFETCH(bool, power);
        QFETCH(bool, frequent);
        QFETCH(QString, question);
        QFETCH(QString, call);
        Services s;
        QStringList moves;
        ModuleServices::moveToOften = [&](qint64 id, bool often) -> QCoro::Task<bool> {
            moves << QString::number(id) + (often ? QStringLiteral(" true") : QStringLiteral(" false"));
            co_return true;
        };
        int refreshes = 0;
        QObject owner;
        StateNotify::inst().listen(QStringLiteral("refreshOftenModule"), &owner, [&](const QVariant &) { ++refreshes; });
        s.modules.insert(207, module(207, QStringLiteral("saleBill"), power, frequent ? std::optional<qint64>(3) : std::nullopt));
        ModuleIcon icon(ModuleIconParams{207});
        QVERIFY(icon.button()->params().onLongPress);
        auto task = icon.longPress();
        if (question.isEmpty()) {
            QVERIFY(task.isReady());
            QVERIFY(!DialogRoute::top());
            QVERIFY(moves.isEmpty());
            return;
        }
        QTRY_VERIFY(dialogText().contains(question));
        auto *dialog = DialogRoute::top()->findChild<ConfirmDialog *>();
        QVERIFY(dialog);
        QTest::mouseClick(dialog->confirmButton(), Qt::LeftButton);
        testenv::wait(std::move(task));
        QCOMPARE(moves, QStringList{call});
        QCOMPARE(refreshes, 1);
    }

    void horzTileAndVideo() {
        Services s;
        ModuleData m = module(207, QStringLiteral("saleBill"));
        m.pageNames = QString();
        s.modules.insert(207, m);
        ModuleHorzIcon wide(207, QStringLiteral("说明"));
        wide.tap();
        QTRY_VERIFY(dialogText().contains(QStringLiteral("手机版不支持此模块。")));
        QVERIFY(s.calls.isEmpty());
        closeDialogs();

        ModuleVideoIcon none(207);
        QVERIFY(!none.button());
        QStringList opened;
        ModuleServices::helpTopic = [](qint64 id, std::optional<qint64> useId) -> std::optional<ModuleHelpTopic> {
            if (id != 207 || useId.value_or(1) != 1)
                return std::nullopt;
            return ModuleHelpTopic{55, QStringLiteral("sale.mp4")};
        };
        ModuleServices::openHttpUrl = [&](const QString &path) { opened << path; };
        ModuleVideoIcon video(207);
        QVERIFY(video.button());
        QCOMPARE(video.button()->toolTip().isEmpty(), false);
        QTest::mouseClick(video.button(), Qt::LeftButton);
        QCOMPARE(opened, QStringList{QStringLiteral("sys/help/sale.mp4")});
        ModuleVideoIcon otherUse(207, 2);
        QVERIFY(!otherUse.button());
    }

    void titleBar() {
        Services s;
        s.modules.insert(207, module(207, QStringLiteral("saleBill")));
        int taps = 0;
        ModuleTitleBarParams p;
        p.moduleId = 207;
        p.onTap = [&] { ++taps; };
        ModuleTitleBar bar(p);
        bar.show();
        QVERIFY(QTest::qWaitForWindowExposed(&bar));
        QCOMPARE(bar.titleLabel()->text(), QStringLiteral("销售单"));
        QVERIFY(bar.titleLabel()->font().bold());
        QVERIFY(bar.tipLabel());
        QCOMPARE(bar.tipLabel()->text(), QStringLiteral("mod207")); // no translation loaded
        QTest::mouseClick(bar.dropDown(), Qt::LeftButton);
        QCOMPARE(taps, 1);
        ModuleTitleBarParams q;
        q.moduleId = 999;
        q.title = QStringLiteral("自定义");
        ModuleTitleBar plain(q);
        QCOMPARE(plain.titleLabel()->text(), QStringLiteral("自定义"));
        QVERIFY(!plain.tipLabel());
        QVERIFY(!plain.dropDown());
    }

    // ---- goods and price pieces

    void goodsPrice_data() {
        QTest::addColumn<std::optional<double>>("oldPrice");
        QTest::addColumn<std::optional<double>>("price");
        QTest::addColumn<bool>("oldShown");
        QTest::addColumn<bool>("struck");
        QTest::addColumn<QString>("priceText");
        QTest::newRow("no former price") << std::optional<double>(0) << std::optional<double>(12.5) << false << false << "12.5";
        QTest::newRow("former price") << std::optional<double>(15) << std::optional<double>(12.5) << true << true << "12.5";
        QTest::newRow("neither") << std::optional<double>() << std::optional<double>() << true << false << "未定价";
    }
    void goodsPrice() {
        QFETCH(std::optional<double>, oldPrice);
        QFETCH(std::optional<double>, price);
        QFETCH(bool, oldShown);
        QFETCH(bool, struck);
        QFETCH(QString, priceText);
        GoodsPriceParams p;
        p.oldPrice = oldPrice;
        p.price = price;
        GoodsPriceWidget w(p);
        QCOMPARE(w.oldPriceLabel() != nullptr, oldShown);
        QVERIFY(w.priceLabel()->text().contains(priceText));
        if (oldShown) {
            QCOMPARE(w.oldPriceLabel()->font().strikeOut(), struck);
            if (!oldPrice)
                QCOMPARE(w.oldPriceLabel()->text(), Currency::code()); // the money form of nothing
            else
                QVERIFY(w.oldPriceLabel()->text().contains(QStringLiteral("15")));
        }
    }

    void labelCards() {
        LabelCardParams p;
        p.text = QStringLiteral("销售");
        p.color = QColor(Qt::red);
        p.fontSize = 20;
        LabelCard plain(p);
        plain.show();
        QVERIFY(QTest::qWaitForWindowExposed(&plain));
        QCOMPARE(widgettest::countColor(plain.grab().toImage(), Qt::blue, 30), 0);
        p.borderColor = QColor(Qt::blue);
        LabelCard bordered(p);
        bordered.show();
        QVERIFY(QTest::qWaitForWindowExposed(&bordered));
        QVERIFY(widgettest::countColor(bordered.grab().toImage(), Qt::blue, 30) > 10);

        std::unique_ptr<QWidget> ordinary(goodsTypeLabel(0));
        QCOMPARE(ordinary->maximumSize(), QSize(0, 0));
        std::unique_ptr<QWidget> combo(goodsTypeLabel(2));
        auto *chip = qobject_cast<LabelCard *>(combo.get());
        QVERIFY(chip);
        QCOMPARE(chip->label()->text(), QStringLiteral("套件"));
        QCOMPARE(*chip->params().borderColor, QColor::fromRgba(0xFFEEA300));
        QVERIFY(!chip->params().bkColor);
    }

    void codeName() {
        CodeNameWidget w(QStringLiteral("A01"), QStringLiteral("可乐"), QStringLiteral("瓶"));
        QCOMPARE(w.codeNameLabel()->text(), QStringLiteral("A01可乐"));
        QCOMPARE(w.unitLabel()->text(), QStringLiteral("单位：瓶"));
        CodeNameWidget bare(QStringLiteral("A02"));
        QCOMPARE(bare.codeNameLabel()->text(), QStringLiteral("A02"));
        QVERIFY(!bare.unitLabel());
    }
    // ---- bill types and goods rows

    void billTypePieces_data() {
        QTest::addColumn<qint64>("type"); // -1: none
        QTest::addColumn<bool>("shown");
        QTest::newRow("type and module known") << qint64(1) << true;
        QTest::newRow("module missing") << qint64(2) << false;
        QTest::newRow("type unknown") << qint64(77) << false;
        QTest::newRow("no type") << qint64(-1) << false;
    }
    void billTypePieces() {
        QFETCH(qint64, type);
        QFETCH(bool, shown);
        const std::optional<qint64> typeId = type < 0 ? std::nullopt : std::optional<qint64>(type);
        Firm::billConfigList.clear();
        Firm::moduleList.clear();
        BillConfigData sale;
        sale.typeId = BillType::Purchase;
        sale.typeName = QStringLiteral("销售单");
        sale.modId = 5;
        Firm::billConfigList.insert(1, sale);
        BillConfigData orphan = sale;
        orphan.typeId = BillType::PurchaseReturn;
        orphan.typeName = QStringLiteral("进货单");
        orphan.modId = 404;
        Firm::billConfigList.insert(2, orphan);
        Firm::moduleList.insert(5, module(5, QStringLiteral("SaleBillForm")));

        BillTypeIconParams p;
        p.typeId = typeId ? std::optional<BillType>(BillType{*typeId}) : std::nullopt;
        p.showName = true;
        p.iconWidth = 19;
        BillTypeIcon icon(p);
        QCOMPARE(!icon.isEmpty(), shown);
        QCOMPARE(bool(icon.nameLabel()), shown);
        if (shown) {
            QCOMPARE(icon.icon()->width(), 19);
            QCOMPARE(icon.nameLabel()->text(), QStringLiteral("销售单"));
        } else {
            QCOMPARE(icon.sizeHint(), QSize(0, 0));
        }
        BillTypeCard card(BillType{typeId.value_or(0)});
        const QString name = typeId == 1 ? QStringLiteral("销售单") : typeId == 2 ? QStringLiteral("进货单") : QString();
        QCOMPARE(card.card()->label()->text(), name);
        QCOMPARE(card.card()->params().borderColor, std::optional<QColor>(RGB::typeColors(BillType{typeId.value_or(0)})));
        QVERIFY(!card.card()->params().bkColor);
        Firm::billConfigList.clear();
        Firm::moduleList.clear();
    }

    void goodsCaption_data() {
        QTest::addColumn<qint64>("type");
        QTest::addColumn<QString>("photo");
        QTest::addColumn<bool>("codeFirst");
        QTest::addColumn<bool>("onShelves");
        QTest::addColumn<QString>("name");
        QTest::newRow("ordinary, no photo, code first") << qint64(0) << QString() << true << true << QStringLiteral("A01衬衫");
        QTest::newRow("service with photo, name first") << qint64(1) << QStringLiteral("goods/1001/p.png") << false << false
                                                        << QStringLiteral("衬衫A01");
    }
    void goodsCaption() {
        QFETCH(qint64, type);
        QFETCH(QString, photo);
        QFETCH(bool, codeFirst);
        QFETCH(bool, onShelves);
        QFETCH(QString, name);
        const bool savedOrder = BaseField::codeBeforeName;
        BaseField::codeBeforeName = codeFirst;
        PriceLevelData level;
        level.name = QStringLiteral("零售价");
        Firm::defaultPriceLevel = level;
        WhseData whse;
        whse.name = QStringLiteral("总仓");
        Firm::defaultWarehouse = whse;
        GoodsListData g;
        g.type = type;
        g.code = QStringLiteral("A01");
        g.name = QStringLiteral("衬衫");
        g.photo = photo;
        g.onShelves = onShelves;
        g.defPrice = 12.5;
        g.stockQty = 3;
        g.unitName = QStringLiteral("件");
        g.comment = QStringLiteral("夏款");
        g.status = onShelves ? 1 : 0;
        auto *trailing = new QLabel(QStringLiteral("✓"));
        GoodsCaptionWidget w(g, trailing);
        w.resize(400, 160);
        w.show();
        QCOMPARE(w.typeLabel()->sizeHint().isEmpty(), type == 0);
        QCOMPARE(qobject_cast<SuperRichText *>(w.nameLabel())->plainText(), name);
        QCOMPARE(w.shelfLabel()->text(), onShelves ? QStringLiteral("已上架") : QStringLiteral("未上架"));
        QCOMPARE(bool(w.image()), !photo.isEmpty());
        if (photo.isEmpty())
            QCOMPARE(w.textColumn()->x(), 0); // the text column starts at the left edge
        else
            QCOMPARE(w.image()->image()->params().saveName, std::optional<QString>(QStringLiteral("A01衬衫")));
        QVERIFY2(w.priceLabel()->text().startsWith(QStringLiteral("零售价：12.5\n总仓：3件")), qPrintable(w.priceLabel()->text()));
        QVERIFY(w.commentLabel());
        QVERIFY(!w.descriptionLabel());
        QCOMPARE(bool(w.stateLabel()), !onShelves);
        QVERIFY(w.isAncestorOf(trailing));
        BaseField::codeBeforeName = savedOrder;
        Firm::defaultPriceLevel.reset();
        Firm::defaultWarehouse.reset();
    }

    void dashedButton_data() {
        QTest::addColumn<bool>("caption");
        QTest::newRow("caption, no icon") << true;
        QTest::newRow("the add icon alone") << false;
    }
    void dashedButton() {
        QFETCH(bool, caption);
        int pressed = 0;
        DashedButtonParams p;
        p.onPressed = [&] { ++pressed; };
        p.height = 30;
        if (caption)
            p.caption = new QLabel(QStringLiteral("添加规格"));
        DashedButton b(p);
        b.resize(200, 40);
        b.show();
        QCOMPARE(b.button()->params().icon.has_value(), !caption);
        if (!caption)
            QCOMPARE(*b.button()->params().icon, 0xE6E0);
        QCOMPARE(bool(b.button()->caption()), caption);
        QCOMPARE(b.outline()->params().radius, 3.0);
        QCOMPARE(b.outline()->params().gapLength, 3.0);
        QCOMPARE(b.outline()->params().dashColor, QColor::fromRgba(0xFFA5A5A5));
        QTest::mouseClick(b.button(), Qt::LeftButton);
        QCOMPARE(pressed, 1);
    }
};

ERP_WIDGET_TEST_MAIN(TstDisplayPieces)

#include "tst_display_pieces.moc"

} // namespace tst_display_pieces
