// labels: gui
// The shop page element previews offscreen: the tile grid, the promotion header and its grid,
// coupon tickets, the carousel's turning and height, the button area's cells, the brochure's
// styles and placeholders, and one drawn picture of each element kind.
#include "widget_test_main.h"
#include "pages/mall/widgets/coupon_list_widget.h"
#include "pages/mall/widgets/goods_column_widget.h"
#include "pages/mall/widgets/mall_album_widget.h"
#include "pages/mall/widgets/mall_promote_widget.h"
#include "pages/mall/widgets/mall_shop_widget.h"
#include "pages/mall/widgets/mall_swiper_widget.h"
#include "standin_fixture.h"
#include "test_env.h"
#include "util/firm_format.h"
#include "widgets/common_widget/label_card.h"
#include "widgets/count_down/countdown.h"
#include "widgets/grid/flex_gird.h"
#include "widgets/image/load_image.h"
#include "widgets/widget_fixture.h"

#include <QLabel>
#include <QtTest>

namespace tst_mall_preview_widgets {

using Json = nlohmann::ordered_json;

class ManualTicker : public CountdownTicker {
public:
    bool running = false;
    void start(std::chrono::milliseconds) override { running = true; }
    void stop() override { running = false; }
    bool active() const override { return running; }
    void fire() {
        if (running)
            Q_EMIT tick();
    }
};

// Shows a widget at its width and height for the width, and answers what it drew.
QImage drawn(QWidget &w, int width) {
    const int h = w.hasHeightForWidth() ? w.heightForWidth(width) : w.sizeHint().height();
    w.resize(width, qMax(1, h));
    w.show();
    if (!QTest::qWaitForWindowExposed(&w))
        return {};
    QCoreApplication::processEvents();
    return w.grab().toImage();
}

// Pixels of an image that are not the most common colour (the background).
int markedPixels(const QImage &img) {
    const QImage im = img.convertToFormat(QImage::Format_ARGB32);
    QHash<QRgb, int> counts;
    for (int y = 0; y < im.height(); ++y)
        for (int x = 0; x < im.width(); ++x)
            ++counts[im.pixel(x, y)];
    int top = 0;
    for (int n : counts)
        top = qMax(top, n);
    return im.width() * im.height() - top;
}

QList<Json> goods(int n) {
    QList<Json> out;
    for (int i = 0; i < n; ++i)
        out << Json{{"name", "货品" + std::to_string(i)}, {"photo", "mall/1/g" + std::to_string(i) + ".png"},
                    {"def_price", 12.5}};
    return out;
}

ImgData netPicture(const QString &key) {
    ImgData d;
    d.source = ImgSource::net;
    d.path = key;
    d.fileKey = key;
    return d;
}

class TstMallPreviewWidgets : public QObject {
    Q_OBJECT
    std::unique_ptr<widgettest::Frame> m_frame;
    std::unique_ptr<testenv::StandinFixture> m_standin;

private Q_SLOTS:
    void initTestCase() {
        m_frame = std::make_unique<widgettest::Frame>();
        // Stored pictures are fetched from the stand-in, never from an outside host.
        m_standin = std::make_unique<testenv::StandinFixture>();
        firmFormat().decimalTotal = 2;
        firmFormat().currency = QStringLiteral("¥");
    }
    void cleanupTestCase() {
        m_standin.reset();
        m_frame.reset();
    }

    void flexGridWraps_data() {
        QTest::addColumn<int>("columns");
        QTest::addColumn<int>("cells");
        QTest::addColumn<int>("rows");
        QTest::newRow("one a row") << 1 << 2 << 2;
        QTest::newRow("two fill a row") << 2 << 2 << 1;
        QTest::newRow("three fill a row") << 3 << 3 << 1;
        QTest::newRow("a fourth of three wraps") << 3 << 4 << 2;
    }
    // Cells of the shared width fill a row exactly, with 10 between cells and rows.
    void flexGridWraps() {
        QFETCH(int, columns);
        QFETCH(int, cells);
        QFETCH(int, rows);
        QList<QWidget *> list;
        for (int i = 0; i < cells; ++i)
            list << new EmptyColumnGoodsWidget(MallPreviewRules::cellWidth(430, columns));
        FlexGrid grid(list);
        drawn(grid, 430);
        QSet<int> tops;
        for (QWidget *c : list) {
            tops << c->geometry().top();
            QVERIFY(c->geometry().right() < 430);
        }
        QCOMPARE(int(tops.size()), rows);
        if (cells > 1 && rows == 1)
            QCOMPARE(list[1]->x(), list[0]->geometry().right() + 1 + FlexGrid::kSpacing);
        if (rows == 2)
            QCOMPARE(list.last()->y(), list[0]->geometry().bottom() + 1 + FlexGrid::kSpacing);
    }

    void promoteHeader_data() {
        QTest::addColumn<int>("status");
        QTest::addColumn<qint64>("offsetMs"); // from the end moment
        QTest::addColumn<QString>("label");
        QTest::addColumn<QString>("countdown");
        QTest::newRow("stopped") << 0 << qint64(-3600000) << "已停用" << "";
        QTest::newRow("before start") << 1 << qint64(-11LL * 86400000) << "" << "距开始 01 天 00 时 00 分 00 秒";
        QTest::newRow("running") << 1 << qint64(-90061000) << "" << "距结束 01 天 01 时 01 分 01 秒";
        QTest::newRow("half a second left") << 1 << qint64(-500) << "" << "距结束 00 天 00 时 00 分 00 秒";
        QTest::newRow("ended a second ago") << 1 << qint64(1000) << "已结束" << "";
    }
    // The header shows the running countdown (its marks taken out) or the state, at the moment
    // the clock gives; a tick counts it down.
    void promoteHeader() {
        QFETCH(int, status);
        QFETCH(qint64, offsetMs);
        QFETCH(QString, label);
        QFETCH(QString, countdown);
        const QDateTime end(QDate(2026, 3, 20), QTime(18, 0, 0));
        MallPromoteParams p;
        p.beginDate = QStringLiteral("2026-03-10");
        p.endDate = QStringLiteral("2026-03-20 00:00:00");
        p.dayBeginTime = QStringLiteral("18:00:00");
        p.dayEndTime = QStringLiteral("18:00:00");
        p.status = status;
        p.name = QStringLiteral("春季特价");
        p.width = 400;
        p.now = [end, offsetMs] { return end.addMSecs(offsetMs); };
        auto *ticker = new ManualTicker();
        p.ticker = ticker;
        MallPromoteWidget w(p);
        if (countdown.isEmpty()) {
            QVERIFY(!w.countdown());
            QCOMPARE(w.stateLabel()->text(), label);
            return;
        }
        QVERIFY(w.countdown());
        QCOMPARE(w.countdownText(), countdown);
        if (w.state().seconds > 0) {
            ticker->fire();
            QVERIFY(w.countdownText() != countdown);
        }
    }

    // The placeholder grid has columns × rows cells; a goods grid one cell a goods, the
    // pictures at the crop of the cell width.
    void promoteGrid() {
        MallPromoteParams p;
        p.width = 430;
        p.goodsCols = 3;
        p.goodsRows = 2;
        p.placeholder = true;
        MallPromoteWidget empty(p);
        QCOMPARE(empty.grid()->findChildren<EmptyColumnGoodsWidget *>().size(), 6);
        QCOMPARE(empty.stateLabel()->text(), QString());

        p.placeholder = false;
        p.goodsCols = 2;
        p.goodsList = goods(3);
        MallPromoteWidget two(p);
        const auto cells = two.grid()->findChildren<GoodsColumnWidget *>();
        QCOMPARE(cells.size(), 3);
        QVERIFY(cells[0]->image()->image()->shownName().endsWith(
            QLatin1String("/mall/1/g0.png?imageMogr2/crop/1000x1000/gravity/center/format/webp")));
        QCOMPARE(cells[0]->nameLabel()->font().pointSizeF() > 0, true);
        p.goodsCols = 3;
        MallPromoteWidget three(p);
        QVERIFY(three.grid()->findChildren<GoodsColumnWidget *>()[0]->image()->image()->shownName().endsWith(
            QLatin1String("?imageMogr2/crop/200x200/gravity/center")));
    }

    void couponTickets_data() {
        QTest::addColumn<int>("style");
        QTest::addColumn<qint64>("stock");
        QTest::addColumn<QString>("image");
        QTest::addColumn<QString>("side");
        QTest::newRow("red") << 1 << qint64(5) << "mall/coupon_red_small" << "剩\n3\n张";
        QTest::newRow("green") << 2 << qint64(5) << "mall/coupon_green_small" << "剩\n3\n张";
        QTest::newRow("golden") << 3 << qint64(5) << "mall/coupon_golden_small" << "剩\n3\n张";
        QTest::newRow("other") << 7 << qint64(5) << "mall/coupon_grey_small" << "剩\n3\n张";
        QTest::newRow("none left, any style") << 1 << qint64(0) << "mall/coupon_grey_small" << "已\n领\n完";
    }
    void couponTickets() {
        QFETCH(int, style);
        QFETCH(qint64, stock);
        QFETCH(QString, image);
        QFETCH(QString, side);
        MallCouponData c;
        c.reach = 100.26;
        c.reduce = 10;
        c.stock = stock;
        c.tpLimit = 3;
        CouponSmallWidget w(c, style);
        QCOMPARE(w.ticket().image, image);
        QCOMPARE(w.sideLabel()->text(), side);
        QCOMPARE(w.reachLabel()->text(), QStringLiteral("满100.26可用"));
        QCOMPARE(w.size(), QSize(113, 58));
    }

    // Elements without pictures or coupons take no room; a brochure of an unknown style neither.
    void noRoom() {
        MallSwiperEntity swiper;
        swiper.ratio = 0.5;
        MallSwiperWidget s(swiper, {});
        QVERIFY(!s.takesRoom());
        QCOMPARE(s.heightForWidth(400), 0);
        MallButtonWidget b(MallButtonEntity{}, {});
        QVERIFY(!b.takesRoom());
        QCOMPARE(b.heightForWidth(400), 0);
        MallCouponEntity coupons;
        CouponListWidget none(coupons);
        QVERIFY(!none.takesRoom());
        QCOMPARE(none.maximumHeight(), 0);
        coupons.data = QList<std::optional<MallCouponData>>{};
        QVERIFY(!CouponListWidget(coupons).takesRoom());
        MallAlbumEntity album;
        album.id = 5;
        album.style = 4;
        MallAlbumWidget unknown(album, 2, 400);
        QVERIFY(!unknown.takesRoom());
        QCOMPARE(unknown.maximumHeight(), 0);
    }

    // One picture stands still, two turn every 3 s; the height is the width times the ratio.
    void swiperTurns() {
        MallSwiperEntity record;
        record.ratio = 0.5;
        MallSwiperWidget one(record, {netPicture(QStringLiteral("mall/1/a.png"))});
        QVERIFY(!one.turning());
        QCOMPARE(one.heightForWidth(400), 200);
        QVERIFY(!one.showsIndicator());
        record.id = 3;
        MallSwiperWidget two(record, {netPicture(QStringLiteral("mall/1/a.png")), netPicture(QStringLiteral("mall/1/b.png"))});
        QVERIFY(two.turning());
        QVERIFY(two.showsIndicator());
        auto *timer = two.findChild<QTimer *>();
        QVERIFY(timer);
        QCOMPARE(timer->interval(), 3000);
        QVERIFY(two.pages()[0]->shownName().endsWith(QLatin1String("/mall/1/a.png?imageMogr2/format/webp")));
        drawn(two, 400);
        QCOMPARE(two.currentIndex(), 0);
        two.next();
        QTRY_COMPARE_WITH_TIMEOUT(two.currentIndex(), 1, 2000);
        QCOMPARE(two.pages()[1]->geometry(), QRect(0, 0, 400, 200));
    }

    // Style 0 is a grid of the column count; another style the first picture beside a column.
    void buttonCells() {
        MallButtonEntity record;
        record.columnCount = 3;
        record.gap = 10;
        record.ratio = 1.0;
        record.corner = 6;
        QList<ImgData> pictures;
        for (int i = 0; i < 4; ++i)
            pictures << netPicture(QStringLiteral("mall/1/b%1.png").arg(i));
        MallButtonWidget grid(record, pictures);
        QCOMPARE(grid.cellRects(320), (QList<QRect>{QRect(0, 0, 100, 100), QRect(110, 0, 100, 100),
                                                   QRect(220, 0, 100, 100), QRect(0, 110, 100, 100)}));
        QCOMPARE(grid.heightForWidth(320), 210);
        QVERIFY(grid.images()[0]->shownName().endsWith(QLatin1String("?imageMogr2/thumbnail/360x")));
        record.style = 1;
        record.columnCount = 2;
        record.ratio = 2.0;
        MallButtonWidget side(record, pictures.mid(0, 3));
        // 310 wide, 155 high: 200 on the left, the column 100 wide with two of equal height.
        const QList<QRect> r = side.cellRects(310);
        QCOMPARE(r.size(), 3);
        QCOMPARE(r[0], QRect(0, 0, 200, 155));
        QCOMPARE(r[1].left(), 210);
        QCOMPARE(r[1].width(), 100);
        QCOMPARE(r[1].height(), r[2].height());
        QCOMPARE(r[2].top(), r[1].bottom() + 1 + 10);
        QVERIFY(r[2].bottom() <= r[0].bottom() && r[2].bottom() >= r[0].bottom() - 1);
    }

    void albumStyleOne_data() {
        QTest::addColumn<int>("count");
        QTest::addColumn<int>("large");
        QTest::addColumn<int>("small");
        QTest::newRow("one goods") << 1 << 1 << 0;
        QTest::newRow("two goods") << 2 << 1 << 1;
        QTest::newRow("three goods") << 3 << 1 << 2;
        QTest::newRow("five goods") << 5 << 1 << 2;
    }
    void albumStyleOne() {
        QFETCH(int, count);
        QFETCH(int, large);
        QFETCH(int, small);
        MallAlbumEntity record;
        record.id = 1;
        record.style = 1;
        record.name = QStringLiteral("新品");
        for (int i = 0; i < count; ++i) {
            MallAlbumGoodsList g;
            g.photo = QStringLiteral("mall/1/p%1.png").arg(i);
            record.goodsList << g;
        }
        MallAlbumWidget w(record, 2, 400);
        QCOMPARE(w.findChildren<LoadImage *>(QStringLiteral("largeImage")).size(), large);
        const auto smalls = w.findChildren<LoadImage *>(QStringLiteral("smallImage"));
        QCOMPARE(smalls.size(), small);
        QVERIFY(w.pictures()[0]->shownName().endsWith(QLatin1String("/mall/1/p0.png?imageMogr2/crop/400x400/gravity/center")));
        for (LoadImage *s : smalls)
            QVERIFY(s->shownName().endsWith(QLatin1String("?imageMogr2/crop/200x200/gravity/center")));
    }

    // A brochure or category not saved yet shows the placeholder whatever else it holds.
    void placeholders() {
        MallAlbumEntity album;
        album.style = 0;
        album.name = QStringLiteral("有名字");
        album.goodsList << MallAlbumGoodsList{};
        MallAlbumWidget a(album, 2, 400);
        QVERIFY(a.placeholder());
        QVERIFY(!a.grid());
        QCOMPARE(a.findChild<LoadImage *>(QStringLiteral("emptyAlbum"))->shownName(), QStringLiteral("mall/empty_album"));
        QVERIFY(!a.findChild<LoadImage *>(QStringLiteral("emptyAlbum"))->pixmap().isNull());
        MallCategoryEntity category;
        category.name = QStringLiteral("分类");
        MallCategoryWidget c(category, 3, 400);
        QVERIFY(c.placeholder());
        category.id = 8;
        category.goodsList << MallCategoryGoodsList{} << MallCategoryGoodsList{};
        MallCategoryWidget stored(category, 3, 400);
        QVERIFY(!stored.placeholder());
        QCOMPARE(stored.grid()->cells().size(), 2);
    }

    // One picture of each element kind: each draws something on its background.
    void eachKindDraws() {
        const auto check = [](QWidget &w, int width, const char *what) {
            const QImage img = drawn(w, width);
            QVERIFY2(!img.isNull() && img.height() > 10, what);
            QVERIFY2(markedPixels(img) > 50, what);
        };
        MallSearchWidget search;
        check(search, 400, "search");
        MallSwiperEntity swiper;
        swiper.ratio = 0.33;
        MallSwiperWidget carousel(swiper, {netPicture(QStringLiteral("mall/1/a.png"))});
        check(carousel, 400, "carousel");
        MallButtonEntity buttons;
        buttons.columnCount = 3;
        MallButtonWidget area(buttons, {netPicture(QStringLiteral("mall/1/b.png"))});
        check(area, 400, "buttons");
        MallAlbumEntity album;
        album.id = 2;
        album.name = QStringLiteral("画册");
        album.caption = QStringLiteral("说明");
        album.goodsList << MallAlbumGoodsList{std::nullopt, 1, QStringLiteral("货品"), QString(), 9.9};
        MallAlbumWidget brochure(album, 2, 400);
        check(brochure, 400, "brochure");
        MallCategoryEntity category;
        MallCategoryWidget bar(category, 2, 400);
        check(bar, 400, "category");
        MallShopData shop;
        shop.name = QStringLiteral("小店");
        shop.tel = QStringLiteral("123");
        shop.profile = QStringLiteral("简介");
        shop.address = QStringLiteral("一路1号");
        MallShopWidget intro(shop);
        check(intro, 400, "shop");
        QCOMPARE(intro.telLabel()->text(), QStringLiteral("123"));
        QVERIFY(!intro.logo());
        MallPromoteParams pp;
        pp.name = QStringLiteral("限时");
        pp.placeholder = true;
        pp.goodsCols = 2;
        pp.goodsRows = 1;
        pp.width = 400;
        MallPromoteWidget promote(pp);
        check(promote, 400, "promotion");
        MallCouponEntity coupons;
        coupons.colorStyle = 1;
        MallCouponData c;
        c.reach = 50;
        c.reduce = 5;
        c.stock = 10;
        c.tpLimit = 1;
        coupons.data = QList<std::optional<MallCouponData>>{c, c};
        CouponListWidget list(coupons);
        QCOMPARE(list.tickets().size(), 2);
        check(list, 400, "coupons");
        QVERIFY(widgettest::countColor(list.grab().toImage(), QColor(240, 72, 72), 10) > 500);
    }
};

ERP_WIDGET_TEST_MAIN(TstMallPreviewWidgets)

#include "tst_mall_preview_widgets.moc"

} // namespace tst_mall_preview_widgets
