// labels: gui integration
// Showing pictures: the placeholder, stored pictures from the stand-in's image host, the
// hover preview's 200 ms rest in the shared overlay, and the full-screen viewer.
#include "widget_test_main.h"
#include "standin_fixture.h"
#include "standin_object_store.h"
#include "util/server_area.h"
#include "widget_fixture.h"
#include "widgets/image/load_image.h"
#include "widgets/list/overlay_sheet.h"

#include <QBuffer>
#include <QElapsedTimer>
#include <QEnterEvent>
#include <QHBoxLayout>
#include <QtTest>

namespace tst_load_image {

namespace {
QByteArray png(QColor c, QSize size = QSize(40, 30)) {
    QImage img(size, QImage::Format_RGB32);
    img.fill(c);
    QByteArray out;
    QBuffer b(&out);
    b.open(QIODevice::WriteOnly);
    img.save(&b, "PNG");
    return out;
}

void enter(QWidget *w) {
    QEnterEvent e(QPointF(5, 5), w->mapTo(w->window(), QPointF(5, 5)), w->mapToGlobal(QPointF(5, 5)));
    QCoreApplication::sendEvent(w, &e);
}
void leave(QWidget *w) {
    QEvent e(QEvent::Leave);
    QCoreApplication::sendEvent(w, &e);
}

LoadImageParams net(const QString &path, bool hover = false) {
    LoadImageParams p;
    p.path = path;
    p.source = ImgSource::net;
    p.width = 50;
    p.height = 50;
    p.cosStyle = CosStyle::crop50;
    p.showEmpty = true;
    p.hoverView = hover;
    return p;
}
} // namespace

class TstLoadImage : public QObject {
    Q_OBJECT

    std::unique_ptr<widgettest::Frame> m_frame;
    std::unique_ptr<testenv::StandinFixture> m_standin;

private Q_SLOTS:
    void initTestCase() {
        m_frame = std::make_unique<widgettest::Frame>();
        m_standin = std::make_unique<testenv::StandinFixture>();
        auto &store = standin::objectStore(m_standin->server());
        store.put(QStringLiteral("goods/1001/a.png"), png(Qt::red));
        store.put(QStringLiteral("goods/1001/b.png"), png(Qt::blue));
        ServerArea::currArea().scheme = QStringLiteral("http");
    }
    void cleanupTestCase() {
        SysOverlay::overlay().close();
        ServerArea::currArea().scheme = QStringLiteral("https");
        m_standin.reset();
        m_frame.reset();
    }

    void placeholder_data() {
        QTest::addColumn<bool>("showEmpty");
        QTest::addColumn<bool>("dark");
        QTest::addColumn<int>("shown");
        QTest::addColumn<QString>("name");
        QTest::newRow("empty box") << false << false << int(LoadImage::Shown::nothing) << QString();
        QTest::newRow("placeholder") << true << false << int(LoadImage::Shown::asset) << QStringLiteral("none_goods");
        QTest::newRow("dark placeholder") << true << true << int(LoadImage::Shown::asset) << QStringLiteral("none_goods_dark");
    }
    void placeholder() {
        QFETCH(bool, showEmpty);
        QFETCH(bool, dark);
        QFETCH(int, shown);
        QFETCH(QString, name);
        widgettest::setDark(dark);
        LoadImageParams p = net(QString());
        p.showEmpty = showEmpty;
        LoadImage image(p);
        QCOMPARE(int(image.shown()), shown);
        QCOMPARE(image.shownName(), name);
        if (showEmpty)
            QVERIFY(!image.pixmap().isNull()); // the asset exists
        widgettest::setDark(false);
    }

    void storedPictureFromTheImageHost() {
        LoadImage image(net(QStringLiteral("goods/1001/a.png")));
        QCOMPARE(image.shown(), LoadImage::Shown::netPending);
        QCOMPARE(image.shownName(), ServerArea::currArea().cosUrl() + QStringLiteral("/goods/1001/a.png") + CosStyle::crop50);
        QSignalSpy loaded(&image, &LoadImage::loaded);
        QVERIFY(loaded.wait());
        QCOMPARE(image.shown(), LoadImage::Shown::net);
        QCOMPARE(image.pixmap().toImage().pixelColor(1, 1), QColor(Qt::red));
        // A missing picture stays the canvas-coloured box.
        LoadImage missing(net(QStringLiteral("goods/1001/none.png")));
        QSignalSpy l2(&missing, &LoadImage::loaded);
        QVERIFY(l2.wait());
        QCOMPARE(missing.shown(), LoadImage::Shown::netPending);
    }

    void hoverPreviewNeedsARest() {
        QWidget *host = m_frame->app.get();
        auto *row = new QWidget(host);
        auto *lay = new QHBoxLayout(row);
        auto *a = new LoadImage(net(QStringLiteral("goods/1001/a.png"), true));
        auto *b = new LoadImage(net(QStringLiteral("goods/1001/b.png"), true));
        lay->addWidget(a);
        lay->addWidget(b);
        row->move(100, 100);
        row->show();
        OverlayEntrySheet &sheet = SysOverlay::overlay();
        sheet.close();

        // Passing over in less than 200 ms: nothing (unless a loaded machine stalled us).
        QElapsedTimer passing;
        passing.start();
        enter(a);
        QTest::qWait(50); // a short pass over the picture
        leave(a);
        const bool quick = passing.elapsed() < 150;
        QTest::qWait(300); // a preview that must not open has had its time
        if (quick)
            QVERIFY(!sheet.entry());
        sheet.close();

        // Resting: the preview of that picture, once.
        enter(a);
        QTRY_VERIFY(sheet.entry());
        QCOMPARE(sheet.tag, QStringLiteral("goods/1001/a.png"));
        QWidget *first = sheet.entry();
        QVERIFY(first->findChild<QWidget *>(QStringLiteral("imagePreview")));
        QVERIFY(first->findChild<QWidget *>(QStringLiteral("downloadButton")));
        leave(a);
        enter(a); // the same picture again: not shown twice
        QTest::qWait(300); // a second preview that must not come: a fixed wait is the check
        QCOMPARE(sheet.entry(), first);

        // Another cell replaces it.
        leave(a);
        enter(b);
        QTRY_COMPARE(sheet.tag, QStringLiteral("goods/1001/b.png"));
        QVERIFY(sheet.entry() && sheet.entry() != first);
        sheet.close();
        delete row;
    }

    void fullScreenViewer() {
        QList<ImgData> pictures;
        ImgData bytes;
        bytes.source = ImgSource::bytes;
        bytes.bytes = png(Qt::green, QSize(20, 20));
        ImgData stored;
        stored.source = ImgSource::net;
        stored.path = QStringLiteral("goods/1001/b.png");
        stored.fileKey = *stored.path;
        pictures << bytes << stored;
        ImageUtils::viewFullImage(m_frame->app.get(), pictures, QStringLiteral("pic"), 1);
        ImageViewer *viewer = ImageViewer::current();
        QVERIFY(viewer);
        QCOMPARE(viewer->index(), 1);
        QTRY_VERIFY(!viewer->pixmap().isNull());
        QCOMPARE(viewer->pixmap().toImage().pixelColor(1, 1), QColor(Qt::blue));
        QCOMPARE(viewer->geometry(), m_frame->app->rect());
        QTest::keyClick(viewer, Qt::Key_Left);
        QTRY_COMPARE(viewer->pixmap().toImage().pixelColor(1, 1), QColor(Qt::green));
        QPointer<ImageViewer> guard = viewer;
        QTest::keyClick(viewer, Qt::Key_Escape);
        QTRY_VERIFY(!guard);
    }

    void captureRendersAtTheRatio() {
        QWidget w;
        w.resize(20, 10);
        w.setAutoFillBackground(true);
        QPalette pal = w.palette();
        pal.setColor(QPalette::Window, Qt::yellow);
        w.setPalette(pal);
        const QByteArray bytes = testenv::wait(ImageUtils::captureImageBytes(&w, 3));
        QImage img;
        QVERIFY(img.loadFromData(bytes, "PNG"));
        QCOMPARE(img.size(), QSize(60, 30));
        QCOMPARE(img.pixelColor(30, 15), QColor(Qt::yellow));
    }
};

ERP_WIDGET_TEST_MAIN(TstLoadImage)

#include "tst_load_image.moc"

} // namespace tst_load_image
