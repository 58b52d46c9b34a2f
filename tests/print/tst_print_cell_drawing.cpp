// labels: gui
// Cells drawn into a recording picture: border characters become lines that join, with the
// PDF's or the screen's stroke and down arms; "§" splits and never prints.
#include "model/print/print_bill_pdf.h"
#include "model/print/print_border_lines.h"
#include "model/print/print_model.h"
#include "util/language.h"
#include "widget_test_main.h"

#include <QImage>
#include <QPaintEngine>
#include <QPainterPath>
#include <QPainter>
#include <QPicture>
#include <QtTest>

namespace tst_print_cell_drawing {

namespace {
struct Stroke {
    QLineF line;
    double width;
};

class RecordingEngine : public QPaintEngine {
public:
    RecordingEngine() : QPaintEngine(QPaintEngine::AllFeatures) {}
    bool begin(QPaintDevice *) override { return true; }
    bool end() override { return true; }
    void updateState(const QPaintEngineState &s) override {
        if (s.state() & DirtyPen)
            m_pen = s.pen();
        if (s.state() & DirtyTransform)
            m_xf = s.transform();
    }
    void drawLines(const QLineF *lines, int n) override {
        for (int i = 0; i < n; ++i)
            strokes.push_back({m_xf.map(lines[i]), m_pen.widthF()});
    }
    void drawLines(const QLine *lines, int n) override {
        for (int i = 0; i < n; ++i)
            strokes.push_back({m_xf.map(QLineF(lines[i])), m_pen.widthF()});
    }
    void drawPixmap(const QRectF &, const QPixmap &, const QRectF &) override {}
    void drawTextItem(const QPointF &, const QTextItem &ti) override { texts << ti.text(); }
    void drawPolygon(const QPointF *pts, int n, PolygonDrawMode mode) override {
        if (mode == PolylineMode)
            for (int i = 1; i < n; ++i)
                strokes.push_back({m_xf.map(QLineF(pts[i - 1], pts[i])), m_pen.widthF()});
    }
    void drawPath(const QPainterPath &path) override {
        for (int i = 1; i < path.elementCount(); ++i)
            if (path.elementAt(i).isLineTo())
                strokes.push_back({m_xf.map(QLineF(path.elementAt(i - 1), path.elementAt(i))), m_pen.widthF()});
    }
    Type type() const override { return User; }
    std::vector<Stroke> strokes;
    QStringList texts;

private:
    QPen m_pen;
    QTransform m_xf;
};

class RecordingDevice : public QPaintDevice {
public:
    QPaintEngine *paintEngine() const override { return &engine; }
    mutable RecordingEngine engine;

protected:
    int metric(PaintDeviceMetric m) const override {
        switch (m) {
        case PdmWidth:
        case PdmHeight: return 2000;
        case PdmDpiX:
        case PdmDpiY:
        case PdmPhysicalDpiX:
        case PdmPhysicalDpiY: return QPicture().logicalDpiY(); // replayed unscaled
        case PdmDepth: return 32;
        case PdmDevicePixelRatio: return 1;
        case PdmDevicePixelRatioScaled: return int(QPaintDevice::devicePixelRatioFScale());
        default: return 1000;
        }
    }
};

// The cell drawn into a picture, replayed onto the recorder.
std::unique_ptr<RecordingDevice> drawCell(const QString &text, int width, bool pdf, qint64 pageWidth = 210,
                                          const QString &style = QStringLiteral("普通文本")) {
    PrtTemplateDataRowField f;
    f.type = QStringLiteral("text");
    f.style = style;
    f.align = 0;
    PrintCell cell(text, f);
    cell.width = width;
    auto tr = PrintRow::freshTemplateRow();
    tr->rowType = QStringLiteral("table");
    PrintRow row(tr);
    PrintPagePaint opt;
    opt.pdf = pdf;
    opt.templatePageWidth = pageWidth;
    QPicture picture;
    {
        QPainter p(&picture);
        PdfCellText::paint(p, 0, 0, 10, cell, row, opt);
    }
    auto dev = std::make_unique<RecordingDevice>();
    QPainter replay(dev.get());
    picture.play(&replay);
    replay.end();
    return dev;
}
} // namespace

class TstPrintCellDrawing : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init() { PrintSettings::printFontSize = 10; }

    void runOfRulesJoins() {
        const auto dev = drawCell(QStringLiteral("━").repeated(40), 80, true);
        const auto &st = dev->engine.strokes;
        QCOMPARE(st.size(), size_t(40));
        // One rule from 0 to 400 at mid height: every piece starts where the last ended.
        double x = 0;
        for (const auto &s : st) {
            QCOMPARE(s.line.y1(), 5.0);
            QCOMPARE(s.line.y2(), 5.0);
            QCOMPARE(s.line.x1(), x);
            x = s.line.x2();
        }
        QCOMPARE(x, 400.0);
        QVERIFY(dev->engine.texts.isEmpty());
    }

    void wallsAroundTheText() {
        const auto dev = drawCell(QStringLiteral("┃品名┃"), 6, false);
        const auto &st = dev->engine.strokes;
        QCOMPARE(st.size(), size_t(2));
        // Full-height walls at the middle of their squares, the text box 6 x 10 / 2 between.
        QCOMPARE(st[0].line, QLineF(5, 0, 5, 10));
        QCOMPARE(st[1].line, QLineF(10 + 30 + 5, 0, 10 + 30 + 5, 10));
        QCOMPARE(st[0].width, printborder::kScreenStroke);
        QCOMPARE(dev->engine.texts, QStringList{QStringLiteral("品名")});
    }

    void strokeWidths_data() {
        QTest::addColumn<bool>("pdf");
        QTest::addColumn<qint64>("pageWidth");
        QTest::addColumn<double>("width");
        QTest::newRow("80 mm roll") << true << qint64(80) << 0.8;
        QTest::newRow("110 mm roll") << true << qint64(110) << 0.8;
        QTest::newRow("A4") << true << qint64(210) << 0.3;
        QTest::newRow("screen") << false << qint64(80) << 0.6;
    }
    void strokeWidths() {
        QFETCH(bool, pdf);
        QFETCH(qint64, pageWidth);
        QFETCH(double, width);
        const auto dev = drawCell(QStringLiteral("┣╋┫"), 6, pdf, pageWidth);
        QVERIFY(!dev->engine.strokes.empty());
        for (const auto &s : dev->engine.strokes)
            QCOMPARE(s.width, width);
    }

    void sectionSignSplitsAndNeverPrints() {
        const auto dev = drawCell(QStringLiteral("甲§乙"), 4, true);
        QCOMPARE(dev->engine.texts, (QStringList{QStringLiteral("甲"), QStringLiteral("乙")}));
        QCOMPARE(printborder::splitPieces(QStringLiteral("§a┃§b§")),
                 (QStringList{QStringLiteral("a"), QStringLiteral("┃"), QStringLiteral("b")}));
    }

    void downArms_data() {
        QTest::addColumn<bool>("pdf");
        QTest::addColumn<double>("armEnd");
        QTest::newRow("pdf: 1.5 s") << true << 20.0;
        QTest::newRow("screen: the box's edge") << false << 10.0;
    }
    void downArms() {
        QFETCH(bool, pdf);
        QFETCH(double, armEnd);
        for (const QString &ch : {QStringLiteral("┏"), QStringLiteral("┳"), QStringLiteral("┓")}) {
            const auto dev = drawCell(ch, 2, pdf);
            const auto &st = dev->engine.strokes;
            QCOMPARE(st.size(), size_t(2));
            QCOMPARE(st[1].line, QLineF(5, 5, 5, armEnd));
        }
        // Up arms and walls are the same on both.
        const auto up = drawCell(QStringLiteral("┻"), 2, pdf);
        QCOMPARE(up->engine.strokes[1].line, QLineF(5, 0, 5, 5));
    }

    // Page 2 of 5 with "page_no" 3: the label at the bottom left inside the margins.
    void pageLabelCorner() {
        PrintPageEntry page{20, 20, 20, 20, {}};
        PrintPagePaint opt;
        opt.pageIndex = 1;
        opt.pageCount = 5;
        opt.pageNo = 3;
        opt.pageWidth = 300;
        opt.pageHeight = 200;
        QImage img(300, 200, QImage::Format_RGB32);
        {
            QPainter p(&img);
            PrintBillPdf::paintPage(p, page, opt);
        }
        const auto inked = [&](const QRect &r) {
            for (int y = r.top(); y <= r.bottom(); ++y)
                for (int x = r.left(); x <= r.right(); ++x)
                    if (qGray(img.pixel(x, y)) < 160)
                        return true;
            return false;
        };
        QVERIFY(inked(QRect(20, 160, 60, 20)));
        QVERIFY(!inked(QRect(0, 0, 300, 20)));     // top margin
        QVERIFY(!inked(QRect(0, 180, 300, 20)));   // bottom margin
        QVERIFY(!inked(QRect(200, 20, 80, 160)));  // right side
        QVERIFY(!inked(QRect(20, 20, 100, 100)));  // top left
        opt.pageNo = 0;
        img.fill(Qt::white);
        {
            QPainter p(&img);
            PrintBillPdf::paintPage(p, page, opt);
        }
        QVERIFY(!inked(img.rect()));
    }
};

ERP_WIDGET_TEST_MAIN(TstPrintCellDrawing)

#include "tst_print_cell_drawing.moc"

} // namespace tst_print_cell_drawing
