// labels: gui
#include "widget_test_main.h"
#include "widgets/button/ex_button.h"
#include "widgets/button/ex_icon_button.h"
#include "widgets/button/print_report_button.h"
#include "widgets/common_widget/card_panel.h"
#include "widgets/common_widget/painted_marks.h"
#include "widgets/dashed_container/dashed_container.h"
#include "widgets/loading_animation_widget/staggered_dots_wave.h"
#include "widgets/tovana/inner_shadow.h"
#include "widgets/widget_fixture.h"

#include <QLabel>
#include <QPainter>
#include <QCoroSignal>
#include <QtTest>
#include <stdexcept>

namespace tst_common_controls {

namespace {
// Lets a press's work end when the test says.
class PressGate : public QObject {
    Q_OBJECT
Q_SIGNALS:
    void opened();
};
QList<double> dashLengths(const QPainterPath &dashes) {
    QList<double> out;
    for (const QPolygonF &poly : dashes.toSubpathPolygons()) {
        double len = 0;
        for (int i = 1; i < poly.size(); ++i)
            len += QLineF(poly[i - 1], poly[i]).length();
        out << len;
    }
    return out;
}
} // namespace

class TstCommonControls : public QObject {
    Q_OBJECT
    std::unique_ptr<widgettest::Frame> frame;

private Q_SLOTS:
    void initTestCase() { frame = std::make_unique<widgettest::Frame>(); }
    void cleanup() { widgettest::setDark(false); }

    void iconButtonArrangements_data() {
        QTest::addColumn<int>("style");
        QTest::addColumn<bool>("textFirst");
        QTest::addColumn<bool>("row");
        QTest::newRow("RTI") << int(ButtonInfoStyle::RTI) << true << true;
        QTest::newRow("RIT") << int(ButtonInfoStyle::RIT) << false << true;
        QTest::newRow("CTI") << int(ButtonInfoStyle::CTI) << true << false;
        QTest::newRow("CIT") << int(ButtonInfoStyle::CIT) << false << false;
    }
    void iconButtonArrangements() {
        QFETCH(int, style);
        QFETCH(bool, textFirst);
        QFETCH(bool, row);
        ExIconButtonParams p;
        p.icon = 0xE6E0;
        p.text = QStringLiteral("新增");
        p.style = ButtonInfoStyle(style);
        p.onPressed = [] {};
        ExIconButton b(p);
        b.resize(b.sizeHint());
        b.show();
        QVERIFY(QTest::qWaitForWindowExposed(&b));
        const QRect caption = b.caption()->geometry();
        const QRect icon = b.iconWidget()->geometry();
        if (row)
            QCOMPARE(caption.x() < icon.x(), textFirst);
        else
            QCOMPARE(caption.y() < icon.y(), textFirst);
        QVERIFY(b.caption()->width() >= b.caption()->sizeHint().width());
    }

    void iconButtonStates() {
        int taps = 0;
        ExIconButtonParams p;
        p.onPressed = [&] { ++taps; };
        p.width = 40;
        p.height = 30;
        p.fillColor = QColor(Qt::red);
        p.shadow = {BoxShadow{}};
        ExIconButton empty(p);
        empty.resize(empty.sizeHint());
        empty.show();
        QTest::mouseClick(&empty, Qt::LeftButton);
        QCOMPARE(taps, 1); // neither icon nor caption: still a tappable box
        QCOMPARE(empty.contentBox()->size(), QSize(40, 30));
        QCOMPARE(widgettest::pixel(&empty, QPoint(8, empty.height() / 2)), QColor(Qt::red));
        QCOMPARE(empty.focusPolicy(), Qt::NoFocus); // skipped by Tab unless asked

        p.enabled = false;
        ExIconButton off(p);
        off.resize(off.sizeHint());
        off.show();
        QTest::mouseClick(&off, Qt::LeftButton);
        QCOMPARE(taps, 1);
        QVERIFY(widgettest::pixel(&off, QPoint(8, off.height() / 2)) != QColor(Qt::red)); // no background

        // The disabled colour tints icons only when there is no on-pressed callback.
        ExIconButtonParams q;
        q.icon = 0xE61A;
        q.disabledColor = QColor(Qt::green);
        q.color = QColor(Qt::blue);
        QCOMPARE(ExIconButton(q).iconThemeColor(), QColor(Qt::green));
        q.onPressed = [] {};
        q.enabled = false;
        QCOMPARE(ExIconButton(q).iconThemeColor(), QColor(Qt::blue));

        ExIconButtonParams keys;
        keys.text = QStringLiteral("确定");
        keys.skipTraversal = false;
        keys.onPressed = [&] { ++taps; };
        ExIconButton reachable(keys);
        QCOMPARE(reachable.focusPolicy(), Qt::TabFocus);
        reachable.show();
        reachable.setFocus();
        QTest::keyClick(&reachable, Qt::Key_Space);
        QTest::keyClick(&reachable, Qt::Key_Return);
        QCOMPARE(taps, 3);
    }

    // A press that starts work: clicks and Enter while it runs start nothing, the button is
    // disabled until the work ends however it ends, and a button gone meanwhile is left alone.
    void iconButtonPressTask_data() {
        QTest::addColumn<bool>("throws");
        QTest::addColumn<bool>("buttonGoes");
        QTest::newRow("ends") << false << false;
        QTest::newRow("ends by an exception") << true << false;
        QTest::newRow("button freed first") << false << true;
    }
    void iconButtonPressTask() {
        QFETCH(bool, throws);
        QFETCH(bool, buttonGoes);
        int started = 0;
        PressGate gate;
        ExIconButtonParams p;
        p.text = QStringLiteral("保存");
        p.skipTraversal = false;
        p.onPressedTask = [&]() -> QCoro::Task<void> {
            ++started;
            co_await qCoro(&gate, &PressGate::opened);
            if (throws)
                throw std::runtime_error("refused");
        };
        auto *button = new ExIconButton(p);
        QPointer<ExIconButton> guard(button);
        button->show();
        QTest::mouseClick(button, Qt::LeftButton);
        QCOMPARE(started, 1);
        QVERIFY(!button->isEnabled());
        QTest::mouseClick(button, Qt::LeftButton);
        button->setFocus();
        QTest::keyClick(button, Qt::Key_Return);
        QCOMPARE(started, 1);
        if (buttonGoes)
            delete button;
        Q_EMIT gate.opened();
        if (buttonGoes) {
            QTest::qWait(10); // the task's end has run, into no button
            QVERIFY(!guard);
            return;
        }
        QTRY_VERIFY(button->isEnabled());
        QVERIFY(!button->pressTaskRunning());
        QTest::mouseClick(button, Qt::LeftButton);
        QCOMPARE(started, 2);
        Q_EMIT gate.opened();
        QTRY_VERIFY(!button->pressTaskRunning());
        delete button;
    }

    void printReportButtonHandsOverItsRequest() {
        std::optional<PrintReportRequest> got;
        const auto saved = PrintReport::buildForm;
        PrintReport::buildForm = [&](const PrintReportRequest &r) -> QWidget * {
            got = r;
            return nullptr;
        };
        int sourceCalls = 0;
        PrintReportButtonParams p;
        p.title = QStringLiteral("经营综合统计");
        p.subtitles = QStringList{QStringLiteral("2026-12-01~2026-12-15")};
        p.printRows = [&] {
            ++sourceCalls;
            return std::vector<std::shared_ptr<LatticeRow>>(3);
        };
        std::unique_ptr<ExIconButton> b(new PrintReportButton(p));
        QCOMPARE(b->toolTip(), QStringLiteral("打印"));
        b->show();
        QTest::mouseClick(b.get(), Qt::LeftButton);
        PrintReport::buildForm = saved;
        QVERIFY(got);
        QCOMPARE(sourceCalls, 1); // the rows are taken once, when pressed
        QCOMPARE(got->title, p.title);
        QCOMPARE(got->subtitles, p.subtitles);
        QVERIFY(got->printRows && got->printRows->size() == 3);
        QVERIFY(!got->email);
    }

    void exButtonTextAlignment() {
        QCOMPARE(ExButton::textAlignFor(Qt::AlignLeft | Qt::AlignVCenter), Qt::AlignLeft);
        QCOMPARE(ExButton::textAlignFor(Qt::AlignCenter), Qt::AlignHCenter);
        QCOMPARE(ExButton::textAlignFor(Qt::AlignTop | Qt::AlignHCenter), Qt::AlignRight);
        ExButtonParams p;
        p.text = QStringLiteral("打印失败");
        p.borderColor = Qt::blue;
        ExButton disabled(p);
        QVERIFY(!disabled.isEnabled()); // no callback: disabled
    }

    // A held press reports itself once and its release is no tap; a short one is a tap; an icon
    // button switched off takes neither. The text and the icon button alike.
    void buttonsTellATapFromAHold_data() {
        QTest::addColumn<bool>("icon");
        QTest::addColumn<bool>("hold");
        QTest::addColumn<bool>("enabled");
        QTest::addColumn<int>("taps");
        QTest::addColumn<int>("holds");
        QTest::newRow("text, tap") << false << false << true << 1 << 0;
        QTest::newRow("text, hold") << false << true << true << 0 << 1;
        QTest::newRow("icon, tap") << true << false << true << 1 << 0;
        QTest::newRow("icon, hold") << true << true << true << 0 << 1;
        QTest::newRow("icon off, hold") << true << true << false << 0 << 0;
    }
    void buttonsTellATapFromAHold() {
        QFETCH(bool, icon);
        QFETCH(bool, hold);
        QFETCH(bool, enabled);
        QFETCH(int, taps);
        QFETCH(int, holds);
        int tapped = 0, held = 0;
        std::unique_ptr<QAbstractButton> button;
        if (icon) {
            ExIconButtonParams p;
            p.text = QStringLiteral("常用");
            p.enabled = enabled;
            p.onPressed = [&tapped] { ++tapped; };
            p.onLongPress = [&held] { ++held; };
            button = std::make_unique<ExIconButton>(p);
        } else {
            ExButtonParams p;
            p.text = QStringLiteral("常用");
            p.onPressed = [&tapped] { ++tapped; };
            p.onLongPress = [&held] { ++held; };
            button = std::make_unique<ExButton>(p);
        }
        button->resize(80, 30);
        button->show();
        QVERIFY(QTest::qWaitForWindowExposed(button.get()));
        QTest::mousePress(button.get(), Qt::LeftButton);
        QTest::qWait(hold ? ExIconButton::kLongPressMs + 100 : 20); // the press held for a long press, or a tap
        QTest::mouseRelease(button.get(), Qt::LeftButton);
        QTest::qWait(20); // a tap or hold that must not come has had its time; the others are waited for
        QTRY_COMPARE(tapped, taps);
        QTRY_COMPARE(held, holds);
        // The next short press is a tap again.
        if (enabled) {
            QTest::mouseClick(button.get(), Qt::LeftButton);
            QCOMPARE(tapped, taps + 1);
            QCOMPARE(held, holds);
        }
    }

    void cardsFollowTheTheme_data() {
        QTest::addColumn<bool>("dark");
        QTest::addColumn<QColor>("card");
        QTest::addColumn<QColor>("page");
        QTest::newRow("light") << false << QColor::fromRgba(0xFFFFFFFF) << QColor::fromRgba(0xFFF3F3F3);
        QTest::newRow("dark") << true << QColor::fromRgba(0xFF353535) << QColor::fromRgba(0xFF272727);
    }
    void cardsFollowTheTheme() {
        QFETCH(bool, dark);
        QFETCH(QColor, card);
        QFETCH(QColor, page);
        auto *panel = new CardPanel({new QLabel(QStringLiteral("库存预警"))}, {}, frame->app.get());
        panel->resize(200, 60);
        panel->show();
        ExTileParams tp;
        tp.title = QStringLiteral("默认仓库");
        tp.trailing = new QLabel(QStringLiteral("右"));
        auto *tile = new ExTile(tp, frame->app.get());
        GreyDividerParams gp;
        gp.text = QStringLiteral("基本信息");
        auto *divider = new GreyDivider(gp, frame->app.get());
        divider->resize(300, 40);
        divider->show();
        // The theme changes after the card was made: it still shows the theme's colour.
        widgettest::setDark(dark);
        QCOMPARE(widgettest::pixel(panel, QPoint(190, 50)), card);
        QCOMPARE(widgettest::pixel(divider, QPoint(290, 35)), page);
        QVERIFY(!tile->subtitleLabel()); // an empty subtitle is not shown
        QVERIFY(divider->label()->width() > 250); // no trailing button: the text takes the row
        delete panel;
        delete tile;
        delete divider;
    }

    void dashedOutline() {
        DashedContainerParams p;
        p.radius = 0;
        const QList<double> dashes = dashLengths(DashPathPainter(p).dashes(QSizeF(100, 40)));
        QCOMPARE(dashes.size(), 47);
        for (double d : dashes)
            QVERIFY(qAbs(d - 3) < 1e-6);
        p.gapLength = 2;
        const QPainterPath alt = DashPathPainter(p).dashes(QSizeF(100, 40));
        QCOMPARE(alt.toSubpathPolygons().size(), 56); // 280 / 5
        QCOMPARE(alt.toSubpathPolygons()[1].first(), QPointF(5, 0));
        p.boxShape = BoxShape::circle;
        const QRectF pill = DashPathPainter(p).outline(QSizeF(100, 40)).boundingRect();
        QCOMPARE(pill, QRectF(0, 0, 100, 40));
        CircularIntervalList cycle({1, 2});
        QCOMPARE(QList<double>({cycle.next(), cycle.next(), cycle.next()}), QList<double>({1, 2, 1}));
        // Drawn behind the child: the dashes show where the child is transparent.
        auto *box = new DashedContainer(new QWidget, DashedContainerParams{QColor(Qt::red), 1, 3, 3, 0, BoxShape::rectangle});
        box->resize(100, 40);
        box->show();
        QVERIFY(widgettest::countColor(box->grab().toImage(), QColor(Qt::red), 60) > 50);
        delete box;
    }

    void topFloatFlag() {
        const QSizeF empty = TopFloatFlagPainter(TopFloatFlagParams{}).size();
        QCOMPARE(empty.width(), 66.0);
        QCOMPARE(empty.height(), QFontMetricsF([] {
                                     TextStyle s = textStyle(12);
                                     s.family = QStringLiteral("sysFamily");
                                     return s.font();
                                 }())
                                         .height() +
                                     6);
        const QPainterPath path = TopFloatFlagPainter::flagPath(40, 14);
        QCOMPARE(path.boundingRect(), QRectF(0, 0, 40 + 36 + 30, 20));
        TopFloatFlagParams hollow;
        hollow.text = QStringLiteral("推荐");
        hollow.hollow = true;
        hollow.color = QColor(Qt::red);
        TopFloatFlag flag(hollow);
        flag.resize(flag.sizeHint());
        const QImage img = flag.grab().toImage();
        QCOMPARE(widgettest::countColor(img, QColor(Qt::red), 40), 0); // hollow: outlined in the text colour
        QVERIFY(widgettest::countColor(img, QColor::fromRgba(0xFF333333), 40) > 0);
    }

    void cornerSlash() {
        CornerSlash bare(CornerSlashParams{});
        bare.resize(80, 50);
        bare.show();
        QVERIFY(!bare.quoteTypeButton() && !bare.specButton());
        int quotes = 0;
        CornerSlashParams p;
        p.onAddQuoteType = [&] { ++quotes; };
        p.onAddSpec = [] {};
        CornerSlash both(p);
        both.resize(80, 50);
        both.show();
        QVERIFY(both.quoteTypeButton()->geometry().center().x() > 40); // upper right
        QVERIFY(both.specButton()->geometry().center().y() > 25);      // lower left
        QCOMPARE(both.quoteTypeButton()->params().iconSize, 20.0);
        QTest::mouseClick(both.quoteTypeButton(), Qt::LeftButton);
        QCOMPARE(quotes, 1);
    }

    void scaledText() {
        ScaledTextParams p;
        p.text = QStringLiteral("商品名称");
        ScaledText plain(p);
        p.scaleX = 2;
        ScaledText wide(p);
        const QSizeF room(1000, 1000);
        QCOMPARE(plain.scaledSize(room), plain.textSize(1000));
        QCOMPARE(wide.scaledSize(room).width(), 2 * plain.scaledSize(room).width());
        QCOMPARE(wide.scaledSize(room).height(), plain.scaledSize(room).height());
        QCOMPARE(wide.scaledSize(QSizeF(0, 100)), QSizeF(0, 0));
    }

    void innerShadow() {
        InnerShadowParams p;
        QImage clear(40, 40, QImage::Format_ARGB32_Premultiplied);
        clear.fill(Qt::transparent);
        const QImage none = InnerShadowEffect::apply(clear, p);
        QCOMPARE(widgettest::countColor(none, QColor(0, 0, 0), 255) - 0, 40 * 40); // all transparent black
        QCOMPARE(none.pixelColor(20, 20).alpha(), 0);
        QImage white(40, 40, QImage::Format_ARGB32_Premultiplied);
        white.fill(Qt::white);
        const QImage shaded = InnerShadowEffect::apply(white, p);
        // Darker along the top and right edges, untouched at the bottom left and inside.
        QVERIFY(shaded.pixelColor(20, 0).red() < 250);
        QVERIFY(shaded.pixelColor(39, 20).red() < 250);
        QCOMPARE(shaded.pixelColor(20, 20).red(), 255);
        QCOMPARE(shaded.pixelColor(0, 39).alpha(), 255);
        QVERIFY(shaded.pixelColor(0, 39).red() > 250);
    }

    void loadingDots() {
        StaggeredDotsWave wave;
        for (int i = 0; i < 5; ++i) {
            const DotState rest = StaggeredDotsWave::dot(i, 0);
            QVERIFY(rest.rising.visible);
            QCOMPARE(rest.rising.height, 6.5);
            QCOMPARE(rest.rising.offsetY, 0.0);
            const DotState end = StaggeredDotsWave::dot(i, 0.95);
            QVERIFY(!end.rising.visible && end.returning.visible);
            QCOMPARE(end.returning.height, 6.5);
            QCOMPARE(end.returning.offsetY, 0.0);
        }
        QVERIFY(StaggeredDotsWave::dot(0, 0.05).rising.height > 6.5); // bar 1 grows first
        QCOMPARE(StaggeredDotsWave::dot(1, 0.05).rising.height, 6.5);
        const DotState top = StaggeredDotsWave::dot(1, 0.28);
        QCOMPARE(top.rising.height, 35.0);
        const DotState peak = StaggeredDotsWave::dot(0, 0.28); // the rise ends: both layers coincide
        QVERIFY(peak.rising.visible && peak.returning.visible);
        QCOMPARE(peak.rising.offsetY, peak.returning.offsetY);
        QCOMPARE(peak.rising.height, peak.returning.height);
        QCOMPARE(StaggeredDotsWave::barLeft(0, 50), 0.0);
        QCOMPARE(StaggeredDotsWave::barLeft(4, 50), 50 - 6.5);
        wave.setTime(0.28);
        wave.resize(50, 50);
        QVERIFY(widgettest::countColor(wave.grab().toImage(), QColor::fromRgba(0xFFFBCE53), 20) > 50);
        // Removing the control stops its animation.
        auto *w = new StaggeredDotsWave;
        QPointer<QVariantAnimation> anim = w->controller();
        QCOMPARE(anim->state(), QAbstractAnimation::Running);
        delete w;
        QVERIFY(!anim);
    }
};

ERP_WIDGET_TEST_MAIN(TstCommonControls)

#include "tst_common_controls.moc"

} // namespace tst_common_controls
