// labels: gui
// The PDF preview: passes folded by the start timer, pages replaced in place and trimmed,
// zoom steps, the double tap, failures shown, only the pages near the shown one kept as images,
// and Qt PDF rasterising a real document.
#include "scripted_dialogs.h"
#include "util/language.h"
#include "widget_test_main.h"
#include "widgets/print/pdf_preview_custom.h"

#include <QBuffer>
#include <QPainter>
#include <QPdfWriter>
#include <QScrollArea>
#include <QScrollBar>
#include <QtTest>

namespace tst_pdf_preview {

namespace {
struct FakeDoc {
    int pages = 3;
    std::optional<QString> failOpen;
    int renders = 0;
};

class FakeRasteriser : public PdfPageRasteriser {
public:
    explicit FakeRasteriser(FakeDoc *doc) : m_doc(doc) {}
    bool open(const QByteArray &, QString *error) override {
        if (m_doc->failOpen) {
            *error = *m_doc->failOpen;
            return false;
        }
        return true;
    }
    int pageCount() const override { return m_doc->pages; }
    QImage render(int page, double dpi, QString *) override {
        ++m_doc->renders;
        QImage img(int(dpi), int(dpi * 1.4), QImage::Format_RGB32);
        img.fill(QColor(page * 40, 0, 0));
        return img;
    }
    void close() override {}

private:
    FakeDoc *m_doc;
};

// A start timer on a clock the test moves.
struct ManualClock {
    int now = 0;
    int due = -1;
    std::function<void()> fire;
    void advance(int ms) {
        now += ms;
        if (due >= 0 && now >= due) {
            due = -1;
            auto f = fire;
            f();
        }
    }
};

class ManualTimer : public PdfPreviewTimer {
public:
    explicit ManualTimer(ManualClock *c) : m_clock(c) {}
    void start(int ms, std::function<void()> fire) override {
        m_clock->due = m_clock->now + ms;
        m_clock->fire = std::move(fire);
    }
    void stop() override { m_clock->due = -1; }
    bool isActive() const override { return m_clock->due >= 0; }

private:
    ManualClock *m_clock;
};

QByteArray twoPagePdf() {
    QByteArray bytes;
    QBuffer buf(&bytes);
    buf.open(QIODevice::WriteOnly);
    QPdfWriter w(&buf);
    w.setResolution(72);
    w.setPageSize(QPageSize(QPageSize::A5));
    QPainter p(&w);
    p.drawText(QPointF(50, 50), QStringLiteral("one"));
    w.newPage();
    p.drawText(QPointF(50, 50), QStringLiteral("two"));
    p.end();
    return bytes;
}
} // namespace

class TstPdfPreview : public QObject {
    Q_OBJECT
    std::unique_ptr<testenv::ScriptedDialogs> m_dialogs;
    FakeDoc m_doc;
    ManualClock m_clock;

    void settle() {
        for (int i = 0; i < 20; ++i)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        QTest::qWait(20); // the preview's timers after the events have run
    }
    std::unique_ptr<PdfPreviewCustom> preview() {
        PrintPageFormat f;
        f.width = 595.28;
        f.height = 841.89;
        auto w = std::make_unique<PdfPreviewCustom>(0.7, f, QByteArray("%PDF"), [] {});
        w->state().setRasteriser(std::make_unique<FakeRasteriser>(&m_doc));
        w->state().setTimer(std::make_unique<ManualTimer>(&m_clock));
        w->resize(600, 500);
        return w;
    }
    void pass(PdfPreviewCustom &w) {
        w.raster();
        m_clock.advance(300);
        QTRY_VERIFY(!w.state().rastering());
        settle();
    }

private Q_SLOTS:
    void init() {
        m_dialogs.reset();
        m_dialogs = std::make_unique<testenv::ScriptedDialogs>();
        m_doc = FakeDoc{};
        m_clock = ManualClock{};
    }

    void pagesFollowTheDocument() {
        auto w = preview();
        QCOMPARE(w->shownMessage(), tt("正在加载..."));
        pass(*w);
        QCOMPARE(w->state().pages().size(), qsizetype(3));
        QCOMPARE(w->pageWidgets().size(), 3);
        m_doc.pages = 2;
        pass(*w);
        QCOMPARE(w->state().pages().size(), qsizetype(2));
        QCOMPARE(w->pageWidgets().size(), 2);
        QVERIFY(m_dialogs->progressShown > 0);
        QVERIFY(m_dialogs->progressHidden > 0);
    }

    void requestsWithin300msMakeOnePass() {
        auto w = preview();
        // The control asked for its first pass on creation; a second request 100 ms later
        // starts the wait again.
        m_clock.advance(100);
        w->raster();
        m_clock.advance(299);
        QCOMPARE(w->state().passCount(), 0);
        m_clock.advance(1);
        QTRY_VERIFY(!w->state().rastering());
        QCOMPARE(w->state().passCount(), 1);
        // The resolution makes a page as wide as the window less 16.
        QVERIFY(qAbs(w->state().resolution() - (w->window()->width() - 16) * w->devicePixelRatioF() / 595.28 * 72) < 1e-6);
    }

    void zoomSteps() {
        auto w = preview();
        const QList<double> up{0.84, 1.008, 1.2096, 1.45152, 1.45152};
        for (double want : up) {
            w->zoomIn();
            QVERIFY2(qAbs(w->scale() - want) < 1e-4, qPrintable(QString::number(w->scale())));
        }
        w->resetZoom();
        QCOMPARE(w->scale(), 0.7);
        const QList<double> down{0.5833, 0.4861, 0.4051, 0.3376, 0.2813, 0.2813};
        for (double want : down) {
            w->zoomOut();
            QVERIFY2(qAbs(w->scale() - want) < 1e-4, qPrintable(QString::number(w->scale())));
        }
        w->resetZoom();
        w->doubleTapPage();
        QCOMPARE(w->scale(), 1.5);
        w->doubleTapPage();
        QCOMPARE(w->scale(), 0.3);
    }

    void doubleClickOnAPage() {
        auto w = preview();
        pass(*w);
        QVERIFY(!w->pageWidgets().isEmpty());
        QTest::mouseDClick(w->pageWidgets().first(), Qt::LeftButton);
        QCOMPARE(w->scale(), 1.5);
    }

    void rasteriserFailureIsShown() {
        auto w = preview();
        m_doc.failOpen = QStringLiteral("broken document");
        // The reason goes to the log, the user reads a Chinese text.
        QTest::ignoreMessage(QtWarningMsg, "PDF preview: broken document");
        pass(*w);
        QCOMPARE(w->shownMessage(), QStringLiteral("预览加载失败"));
        QVERIFY(w->pageWidgets().isEmpty());
        QCOMPARE(m_dialogs->progressShown > 0, true);
        QVERIFY(m_dialogs->progressHidden > 0);
        // The next pass clears it.
        m_doc.failOpen.reset();
        pass(*w);
        QCOMPARE(w->pageWidgets().size(), 3);
    }

    void buttons() {
        auto w = preview();
        QCOMPARE(w->buttons().size(), 4);
        const QStringList tips{tt("关闭"), tt("放大打印预览"), tt("缩小打印预览"), tt("编辑打印模板")};
        for (int i = 0; i < 4; ++i)
            QCOMPARE(w->buttons()[i]->toolTip(), tips[i]);
    }

    void goneControlIsNotTouched() {
        auto w = preview();
        m_doc.pages = 50;
        w->raster();
        m_clock.advance(300);
        QTRY_VERIFY(m_doc.renders > 0);
        w.reset(); // mid-pass
        settle();
        QVERIFY(m_doc.renders < 50);
    }

    // A long document keeps the images of the pages near the one shown only: scrolled down,
    // the pages there are drawn and the first ones let go.
    void onlyPagesNearTheShownOneAreKept() {
        auto w = preview();
        m_doc.pages = 60;
        w->show();
        pass(*w);
        const auto drawn = [&w] {
            QList<int> out;
            for (int i = 0; i < w->state().pages().size(); ++i)
                if (!w->state().pages()[i].isNull())
                    out << i;
            return out;
        };
        QCOMPARE(w->pageWidgets().size(), 60);
        QCOMPARE(drawn(), (QList<int>{0, 1, 2}));
        QCOMPARE(m_doc.renders, 3);
        auto *scroll = w->findChild<QScrollArea *>();
        QVERIFY(scroll);
        QWidget *card = w->pageWidgets()[30];
        scroll->verticalScrollBar()->setValue(card->geometry().center().y() - scroll->viewport()->height() / 2);
        QTRY_COMPARE(w->state().shownPage(), 30);
        QTRY_COMPARE(drawn(), (QList<int>{28, 29, 30, 31, 32}));
        QCOMPARE(m_doc.renders, 8);
    }

    void qtPdfRasterises() {
        PrintPageFormat f;
        f.width = mmToPoints(148);
        auto w = std::make_unique<PdfPreviewCustom>(0.7, f, twoPagePdf(), [] {});
        w->resize(600, 500);
        QTRY_VERIFY_WITH_TIMEOUT(w->state().passCount() == 1 && !w->state().rastering(), 10000);
        QCOMPARE(w->state().pages().size(), qsizetype(2));
        const QImage &page = w->state().pages().first();
        QVERIFY(qAbs(page.width() - (w->window()->width() - 16) * w->devicePixelRatioF()) <= 2);
    }
};

ERP_WIDGET_TEST_MAIN(TstPdfPreview)

#include "tst_pdf_preview.moc"

} // namespace tst_pdf_preview
