// labels: integration
// Goods photos in printed tables come from the stand-in's image host: a stored picture gives
// the cell its shape and lines, a missing one leaves an empty one-line cell.
#include "model/core_wiring.h"
#include "model/config/firm.h"
#include "model/print/print_model.h"
#include "model/print_table_fixture.h"
#include "standin_fixture.h"
#include "standin_object_store.h"
#include "test_env.h"
#include "util/env.h"
#include "util/server_area.h"

#include <QBuffer>
#include <QImage>
#include <QtTest>

namespace tst_print_table_photos {

using namespace printfixture;

class TstPrintTablePhotos : public QObject {
    Q_OBJECT
    std::unique_ptr<testenv::PrefsFixture> m_prefs;
    std::unique_ptr<testenv::StandinFixture> m_standin;
    PrintModel &model() { return PrintModel::instance(); }

    static QByteArray png(int w, int h) {
        QImage img(w, h, QImage::Format_RGB32);
        img.fill(Qt::red);
        QByteArray bytes;
        QBuffer buf(&bytes);
        buf.open(QIODevice::WriteOnly);
        img.save(&buf, "PNG");
        return bytes;
    }

  private Q_SLOTS:
    void initTestCase() {
        wireCore();
        m_prefs = std::make_unique<testenv::PrefsFixture>();
        ENV::isDesktop = true;
        m_standin = std::make_unique<testenv::StandinFixture>();
        QVERIFY(m_standin->server().fixtureErrors().isEmpty());
        FirmData record;
        record.firmId = 1001;
        Firm::signIn(record);
        m_standin->signIn();
        standin::objectStore(m_standin->server()).put(QStringLiteral("goods/1001/tall.png"), png(4, 8));
        ServerArea::currArea().scheme = QStringLiteral("http"); // the stand-in speaks plain HTTP
    }
    void cleanupTestCase() {
        ServerArea::currArea().scheme = QStringLiteral("https");
        PrintModel::reset();
        Firm::reset();
        m_standin.reset();
        m_prefs.reset();
    }
    void init() {
        PrintModel::reset();
        PrintSettings::printFontSize = 10;
        PrintSettings::englishCharScale = 1.0;
        model().maxCharLength = 40;
    }

    void photoColumn_data() {
        QTest::addColumn<qint64>("style");
        QTest::newRow("summary") << qint64(0);
        QTest::newRow("detail") << qint64(1);
        QTest::newRow("cascade") << qint64(2);
    }
    void photoColumn() {
        QFETCH(qint64, style);
        const auto row = tableRow({goodsCol(QStringLiteral("photo"), QStringLiteral("图片")),
                                   goodsCol(QStringLiteral("name"), QStringLiteral("名称"))},
                                  style);
        const Json goods = Json::parse(R"([{"name":"衬衫","photo":"goods/1001/tall.png"},
                                           {"name":"袜子","photo":"goods/1001/missing.png"}])");
        const auto rows = QCoro::waitFor(model().buildTableData(row, goods));
        // The picture's row runs on for 19 continuation lines, then the goods line without one.
        QCOMPARE(rows.size(), 1 + 19 + 1);
        QCOMPARE(rows[1]->rowIndex, -1);
        const PrintCellPtr shown = rows[0]->cells.first();
        QVERIFY(shown->imageBytes.has_value());
        QCOMPARE(shown->imageRatio.value_or(0), 2.0);
        // The cell is 20 units wide: 40 units of picture height, two units a line.
        QCOMPARE(shown->width, 20);
        QCOMPARE(shown->imageLines, 20);
        QCOMPARE(rows[0]->lineCount, 20);
        const PrintCellPtr missing = rows.last()->cells.first();
        QVERIFY(!missing->imageBytes.has_value());
        QVERIFY(!missing->imageRatio.has_value());
        QCOMPARE(rows.last()->lineCount, 1);
        QCOMPARE(missing->text.trimmed(), QString());
    }
};

QTEST_GUILESS_MAIN(TstPrintTablePhotos)

#include "tst_print_table_photos.moc"

} // namespace tst_print_table_photos
