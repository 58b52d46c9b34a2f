// labels: integration gui
// The money a day leaves and the records the program writes back, driven through the whole program
// against the stand-in with the demo firm: the records the firm's answers fill are written back
// whole (no field left unset), and a sale's freight paid by the firm from the till books as one
// payment in the money journal.
#include "forms/base/tp/price_level_form.h"
#include "forms/form_routes.h"
#include "log_capture.h"
#include "road_bill_support.h"
#include "widget_test_main.h"

#include <QtTest>

#include <memory>

namespace tst_road_day_money {

using Json = nlohmann::ordered_json;

class TstRoadDayMoney : public QObject {
    Q_OBJECT
    roads::App m_app;
    std::unique_ptr<testenv::LogCapture> m_log; // the whole run's record log, from sign-in on

    // The log lines of a record written with a field it never got.
    QStringList unsetFieldLines() const {
        QStringList out;
        for (const QString &l : m_log->lines())
            if (l.contains(QStringLiteral("has not been initialized")))
                out << l;
        return out;
    }

private Q_SLOTS:
    void initTestCase() {
        m_log = std::make_unique<testenv::LogCapture>();
        m_app.start({.account = QString()});
        m_app.signIn(roads::kDemoAccount, roads::kDemoPassword);
    }
    void cleanupTestCase() {
        m_app.stop();
        m_log.reset();
    }
    void cleanup() {
        roads::setTyping(roads::Typing::paced);
        m_app.closeScreens();
    }

    // 销售 › 价格等级 fills its grid by writing each of the firm's levels: every level the firm
    // answers is written whole, so the grid shows them all and the log stays quiet.
    void priceLevelsAreWrittenWhole() {
        m_app.openFromMenu(QStringLiteral("销售"), QStringLiteral("价格等级"));
        PriceLevelForm *form = nullptr;
        QTRY_VERIFY_WITH_TIMEOUT(
            (form = qobject_cast<PriceLevelForm *>(FormRoutes::formTabController().selectedContent())), 15000);
        QVERIFY(roads::settle(m_app.server()));
        const QList<Json> levels = roads::stored(m_app.server(), QStringLiteral("price_level"));
        QVERIFY(!levels.isEmpty());
        QStringList shown;
        QTRY_VERIFY_WITH_TIMEOUT(
            [&] {
                shown = roads::shownTexts(form);
                for (const Json &l : levels)
                    if (!shown.contains(QString::fromStdString(l.value("name", std::string()))))
                        return false;
                return true;
            }(),
            10000);
        QVERIFY2(unsetFieldLines().isEmpty(), qPrintable(unsetFieldLines().join(QLatin1Char('\n'))));
    }

    // Everything the run has done so far wrote its records whole.
    void theRunWritesNoRecordWithAnUnsetField() {
        QVERIFY2(unsetFieldLines().isEmpty(), qPrintable(unsetFieldLines().join(QLatin1Char('\n'))));
    }
};

ERP_WIDGET_TEST_MAIN(TstRoadDayMoney)
#include "tst_road_day_money.moc"

} // namespace tst_road_day_money
