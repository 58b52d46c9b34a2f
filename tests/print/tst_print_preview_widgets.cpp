// labels: gui integration
// The bill on screen: sheets of the layout run with their separator rule and captures equal to
// the sheet; pictures of rows from the stand-in's image host (PNG and WebP, a missing one
// leaves its place empty); the row preview's cells, selection and tap, and a goods photo over
// the lines of its picture; template pictures.
#include "model/core_wiring.h"
#include "model/config/firm.h"
#include "model/print_bill_fixture.h"
#include "scripted_dialogs.h"
#include "standin_fixture.h"
#include "standin_object_store.h"
#include "ui/util/font_util.h"
#include "util/env.h"
#include "util/firm_format.h"
#include "util/image_utils.h"
#include "util/language.h"
#include "util/server_area.h"
#include "widget_test_main.h"
#include "widgets/print/print_preview_sheets.h"
#include "widgets/image/load_image.h"
#include "widgets/print/print_row_preview.h"

#include <QBuffer>
#include <QImage>
#include <QPainter>
#include <QTemporaryDir>
#include <QtTest>

namespace tst_print_preview_widgets {

using namespace printbill;

namespace {
QByteArray encoded(QColor c, const char *format, int w = 40, int h = 20) {
    QImage img(w, h, QImage::Format_RGB32);
    img.fill(c);
    QByteArray bytes;
    QBuffer buf(&bytes);
    buf.open(QIODevice::WriteOnly);
    img.save(&buf, format);
    return bytes;
}
} // namespace

class TstPrintPreviewWidgets : public QObject {
    Q_OBJECT
    std::unique_ptr<testenv::StandinFixture> m_standin;
    std::unique_ptr<testenv::ScriptedDialogs> m_dialogs;

private Q_SLOTS:
    void initTestCase() {
        m_standin = std::make_unique<testenv::StandinFixture>();
        QVERIFY(m_standin->server().fixtureErrors().isEmpty());
        FirmData record;
        record.firmId = 1001;
        Firm::signIn(record);
        m_standin->signIn();
        auto &store = standin::objectStore(m_standin->server());
        store.put(QStringLiteral("template/1001/logo.png"), encoded(Qt::red, "PNG", 80, 20));
        store.put(QStringLiteral("template/1001/stamp.webp"), encoded(Qt::blue, "WEBP"));
        ServerArea::currArea().scheme = QStringLiteral("http");
    }
    void cleanupTestCase() {
        ServerArea::currArea().scheme = QStringLiteral("https");
        PrintModel::reset();
        Firm::reset();
        m_standin.reset();
    }
    void init() {
        PrintModel::reset();
        ImageUtils::cachedGoodsImageBytes().clear();
        PrintSettings::printFontSize = 10;
        PrintSettings::englishCharScale = 1.0;
        firmFormat().decimalTotal = 2;
        m_dialogs.reset();
        m_dialogs = std::make_unique<testenv::ScriptedDialogs>();
    }

    void sheetsAndCaptures() {
        BillSetup b;
        b.lines = 60;
        b.pageNo = 4;
        auto *paper = buildBill(b);
        QVERIFY(paper);
        std::unique_ptr<PrintPreviewColumn> column(QCoro::waitFor(PrintBillPreview::buildPreviewWidgets(
            PrintModel::instance().currentTemplate(), paper, kBillId)));
        const auto sheets = column->sheets();
        QCOMPARE(sheets.size(), qsizetype(2));
        QCOMPARE(sheets[0]->size(), QSize(596, 842));
        QVERIFY(!sheets[0]->last());
        QVERIFY(sheets[1]->last());
        // The capture is the sheet: the same pixels as the widget draws.
        column->show();
        const QImage shown = sheets[0]->grab().toImage().convertToFormat(QImage::Format_RGB32);
        const auto png = QCoro::waitFor(sheets[0]->controller().capture(1));
        QVERIFY(png);
        const QImage captured = QImage::fromData(*png).convertToFormat(QImage::Format_RGB32);
        QCOMPARE(captured.size(), shown.size());
        qint64 differ = 0;
        for (int y = 0; y < shown.height(); ++y)
            for (int x = 0; x < shown.width(); ++x)
                differ += qAbs(qGray(shown.pixel(x, y)) - qGray(captured.pixel(x, y))) > 8;
        QVERIFY2(differ < shown.width() * shown.height() / 1000, qPrintable(QString::number(differ)));
        // The separator rule under the first sheet only, in its grey.
        const QRgb rule = captured.pixel(300, captured.height() - 1);
        QVERIFY(qGray(rule) < 250 && qGray(rule) > 100);
        const QImage last = QImage::fromData(*QCoro::waitFor(sheets[1]->controller().capture(1)));
        QCOMPARE(QColor(last.pixel(300, last.height() - 1)), QColor(Qt::white));
        // At pixel ratio 3 the picture is three times as large.
        QCOMPARE(QImage::fromData(*QCoro::waitFor(sheets[0]->controller().capture(3))).size(), QSize(596 * 3, 842 * 3));
        column.reset();
        // No template: an empty column.
        PrtTemplateData t = PrintModel::instance().currentTemplate();
        t.id.reset();
        std::unique_ptr<PrintPreviewColumn> none(QCoro::waitFor(PrintBillPreview::buildPreviewWidgets(t, paper, kBillId)));
        QVERIFY(none->sheets().isEmpty());
    }

    void picturesFromTheImageHost() {
        BillSetup b;
        b.pageType = 1;
        b.lines = 2;
        auto *paper = buildBill(b);
        QVERIFY(paper);
        auto &model = PrintModel::instance();
        // An image row, a flowing WebP picture and a missing picture.
        auto imageRow = std::make_shared<PrintRow>();
        imageRow->templateRow->rowType = QStringLiteral("image");
        imageRow->templateRow->rowImage = QStringLiteral("template/1001/logo.png");
        auto pictures = std::make_shared<PrintRow>();
        for (const QString &key : {QStringLiteral("template/1001/stamp.webp"), QStringLiteral("template/1001/gone.png")}) {
            PrtTemplateDataRowField f;
            f.type = QStringLiteral("image");
            f.exValue = key;
            f.flexValue = 1;
            f.height = 40;
            pictures->cells << std::make_shared<PrintCell>(QString(), f);
        }
        model.billRowMap[kBillId].prepend(pictures);
        model.billRowMap[kBillId].prepend(imageRow);
        const auto pages = layout(paper, false);
        QCOMPARE(pages.size(), qsizetype(1));
        QVERIFY(imageRow->rowImageBytes);
        QCOMPARE(QImage::fromData(*imageRow->rowImageBytes).size(), QSize(80, 20));
        QVERIFY(pictures->cells[0]->imageData);
        const QColor webp = QImage::fromData(*pictures->cells[0]->imageData).pixelColor(1, 1);
        QVERIFY(webp.blue() > 200 && webp.red() < 20 && webp.green() < 20);
        QVERIFY(!pictures->cells[1]->imageData); // 404: its place stays empty
        // Fetched through the cache with the webp style, so later pages do not fetch again.
        QVERIFY(ImageUtils::cachedGoodsImageBytes().contains(QStringLiteral("template/1001/stamp.webp") + CosStyle::webp));
    }

    void rowPreviewCells() {
        PrintModel::instance().previewWidth = 200;
        auto row = std::make_shared<PrintRow>();
        for (const QString &text : {QStringLiteral("甲"), QStringLiteral("乙")}) {
            PrtTemplateDataRowField f;
            f.type = QStringLiteral("text");
            f.value = text;
            f.align = 0;
            row->templateRow->field << f;
            auto cell = std::make_shared<PrintCell>(text, f);
            cell->width = 4;
            row->cells << cell;
        }
        row->selectFieldAt(1);
        PrintCellPtr tapped;
        PrintRowWidget w(row, [&](const PrintCellPtr &c) { tapped = c; });
        QCOMPARE(w.width(), 200);
        QCOMPARE(w.height(), 10);
        QCOMPARE(w.cells().size(), 2);
        QVERIFY(!w.cells()[0]->selected());
        QVERIFY(w.cells()[1]->selected());
        QCOMPARE(w.cells()[0]->width(), 20);
        // The selected column's text is orange.
        const QImage img = w.cells()[1]->grab().toImage();
        bool orange = false;
        for (int y = 0; y < img.height() && !orange; ++y)
            for (int x = 0; x < img.width() && !orange; ++x) {
                const QColor c = img.pixelColor(x, y);
                orange = c.red() > 200 && c.green() > 80 && c.green() < 160 && c.blue() < 120;
            }
        QVERIFY(orange);
        QTest::mouseClick(w.cells()[0], Qt::LeftButton);
        QCOMPARE(tapped, row->cells[0]);
        // A row without cells has no height.
        PrintRowWidget empty(std::make_shared<PrintRow>());
        QCOMPARE(empty.height(), 0);
    }

    // A goods photo of a framed table's cell spans the lines of its picture: it stands in the
    // row's parent, beyond the row's own edge, one wall wider each side, covered by the 240
    // wide thumbnail, and goes with its row.
    void rowPreviewGoodsPhoto() {
        standin::objectStore(m_standin->server()).put(QStringLiteral("goods/1001/shirt.png"),
                                                      encoded(Qt::green, "PNG", 30, 30));
        PrintModel::instance().previewWidth = 200;
        PrintSettings::printFontSize = 10;
        auto tr = PrintRow::freshTemplateRow();
        tr->rowType = QStringLiteral("table");
        tr->rowTableBorder = 3;
        PrtTemplateDataRowField f;
        f.type = QStringLiteral("field");
        f.key = QStringLiteral("photo");
        tr->field << f;
        auto row = std::make_shared<PrintRow>(tr);
        auto cell = std::make_shared<PrintCell>(QString(6, u' '), f);
        cell->width = 6;
        cell->imageUrl = QStringLiteral("goods/1001/shirt.png");
        cell->imageRatio = 1.0;
        cell->imageLines = 3;
        row->cells << cell;
        QWidget host;
        host.resize(220, 120);
        QPointer<PrintRowWidget> w = new PrintRowWidget(row, {}, &host);
        w->move(0, 20);
        host.show();
        QVERIFY(QTest::qWaitForWindowExposed(&host));
        QCOMPARE(w->photos().size(), qsizetype(1));
        QPointer<LoadImage> photo = w->photos().first();
        QCOMPARE(photo->parentWidget(), &host);
        QVERIFY(photo->isVisible());
        QCOMPARE(photo->params().cosStyle, CosStyle::thumb240);
        QCOMPARE(photo->params().fit, BoxFit::cover);
        QVERIFY(!photo->params().hoverView);
        // s = 10, a FULL border, 3 lines: (6 + 2) x 5 wide, 10 x (3 + 1) - 1 high, at 5 right and
        // 4 above the cell.
        const QPoint cellAt = w->cells().first()->mapTo(&host, QPoint(0, 0));
        QCOMPARE(photo->geometry(), QRect(cellAt.x() + 5, cellAt.y() - 4, 40, 39));
        QVERIFY(photo->geometry().bottom() > w->geometry().bottom());
        QTRY_COMPARE(photo->shown(), LoadImage::Shown::net);
        QVERIFY(photo->shownName().endsWith(QStringLiteral("goods/1001/shirt.png?imageMogr2/thumbnail/240x")));
        w->move(0, 50);
        QTRY_COMPARE(photo->y(), w->cells().first()->mapTo(&host, QPoint(0, 0)).y() - 4);
        w->hide();
        QVERIFY(!photo->isVisible());
        delete w.data();
        QVERIFY(!photo);
    }

    void templateImageBranches_data() {
        QTest::addColumn<QString>("path");
        QTest::addColumn<bool>("bytes");
        QTest::addColumn<bool>("exists");
        QTest::addColumn<bool>("picked");
        QTest::addColumn<int>("source");
        using S = PrtTemplateImage::Source;
        QTest::newRow("bytes first") << "/nowhere.png" << true << false << false << int(S::Bytes);
        QTest::newRow("no path") << "" << false << false << false << int(S::Empty);
        QTest::newRow("firm's template picture") << "template/1/a.png" << false << false << false << int(S::Stored);
        QTest::newRow("system picture") << "sys/template/a.png" << false << false << false << int(S::Stored);
        QTest::newRow("goods picture") << "goods/1/a.png" << false << false << false << int(S::Stored);
        QTest::newRow("web address") << "https://x/a.png" << false << false << false << int(S::Stored);
        QTest::newRow("picked here") << "/tmp/a.png" << false << true << true << int(S::LocalFile);
        QTest::newRow("not picked in this run") << "/tmp/a.png" << false << true << false << int(S::LocalMissing);
        QTest::newRow("picked, since deleted") << "/tmp/a.png" << false << false << true << int(S::LocalMissing);
    }
    void templateImageBranches() {
        QFETCH(QString, path);
        QFETCH(bool, bytes);
        QFETCH(bool, exists);
        QFETCH(bool, picked);
        QFETCH(int, source);
        QCOMPARE(int(PrtTemplateImage::chooseSource(path, bytes, exists, picked)), source);
    }

    void templateImageMessages() {
        PrtTemplateImage empty(QString(), 100, 50, std::nullopt, Qt::AlignCenter);
        QCOMPARE(empty.message(), tt("无图片可显示"));
        QTemporaryDir dir;
        const QString file = dir.filePath(QStringLiteral("pic.png"));
        QVERIFY(QImage(10, 10, QImage::Format_RGB32).save(file));
        PrtTemplateImage stranger(file, 100, 50, std::nullopt, Qt::AlignCenter);
        QCOMPARE(stranger.message(), tt("原本地图片已丢失，要更换图片，请点左下角先删除，再新增"));
        PrintModel::instance().addLocalPicture(file);
        PrtTemplateImage mine(file, 100, 50, std::nullopt, Qt::AlignCenter);
        QCOMPARE(mine.source(), PrtTemplateImage::Source::LocalFile);
        QCOMPARE(mine.message(), QString());
        PrtTemplateImage broken(QString(), 100, 50, QByteArray("no picture"), Qt::AlignCenter);
        QCOMPARE(broken.message(), tt("图片已失效"));
        PrtTemplateImage stored(QStringLiteral("template/1001/logo.png"), 100, 50, std::nullopt, Qt::AlignCenter);
        QTRY_COMPARE(stored.sizeHint(), QSize(100, 50));
        PrtTemplateImage gone(QStringLiteral("template/1001/gone.png"), 100, 50, std::nullopt, Qt::AlignCenter);
        QTRY_COMPARE(gone.message(), tt("图片已失效"));
    }
};

ERP_WIDGET_TEST_MAIN(TstPrintPreviewWidgets)

#include "tst_print_preview_widgets.moc"

} // namespace tst_print_preview_widgets
