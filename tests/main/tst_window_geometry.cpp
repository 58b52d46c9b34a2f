#include "main/window_geometry.h"

#include <QtTest>

namespace tst_window_geometry {

using Json = nlohmann::ordered_json;

class TstWindowGeometry : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void geometry_data() {
        QTest::addColumn<QString>("record");
        QTest::addColumn<QSizeF>("size");
        QTest::addColumn<QPointF>("pos");
        QTest::newRow("none") << "{}" << QSizeF(1260, 720) << QPointF(0, 0);
        QTest::newRow("example") << R"({"width":600,"height":400,"x":900,"y":300})" << QSizeF(1260, 400) << QPointF(2, 300);
        QTest::newRow("630 is small") << R"({"width":630,"height":500})" << QSizeF(1260, 500) << QPointF(0, 0);
        QTest::newRow("631 kept") << R"({"width":631,"height":361})" << QSizeF(631, 361) << QPointF(0, 0);
        QTest::newRow("360 is small") << R"({"width":900,"height":360})" << QSizeF(900, 720) << QPointF(0, 0);
        QTest::newRow("edges kept") << R"({"width":900,"height":700,"x":-10,"y":600})" << QSizeF(900, 700) << QPointF(-10, 600);
        QTest::newRow("x 800 kept") << R"({"x":800,"y":-10})" << QSizeF(1260, 720) << QPointF(800, -10);
        QTest::newRow("beyond edges") << R"({"x":-10.5,"y":601})" << QSizeF(1260, 720) << QPointF(2, 2);
        QTest::newRow("y 600.5") << R"({"x":801,"y":600.5})" << QSizeF(1260, 720) << QPointF(2, 2);
        QTest::newRow("size texts") << R"({"width":"1000","height":"800.5"})" << QSizeF(1000, 800.5) << QPointF(0, 0);
        QTest::newRow("bad texts") << R"({"width":"wide","height":"","x":"5","y":null})" << QSizeF(1260, 720) << QPointF(0, 0);
        QTest::newRow("not an object") << "[1,2]" << QSizeF(1260, 720) << QPointF(0, 0);
    }
    void geometry() {
        QFETCH(QString, record);
        QFETCH(QSizeF, size);
        QFETCH(QPointF, pos);
        const auto g = computeWindowGeometry(Json::parse(record.toStdString()));
        QCOMPARE(g.size, size);
        QCOMPARE(g.pos, pos);
    }
};

QTEST_GUILESS_MAIN(TstWindowGeometry)

#include "tst_window_geometry.moc"

} // namespace tst_window_geometry
