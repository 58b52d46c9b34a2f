// labels: gui integration
// The wired program: a refusal the caller does not handle reaches the screen once, as a toast
// over the window, through the client's outcome hook.
#include "widget_test_main.h"

#include "network/dio_utils.h"
#include "standin_fixture.h"
#include "test_env.h"
#include "ui/util/toast_widget.h"

#include <QLabel>
#include <QWidget>

namespace tst_wire_application {

using standin::Fault;

class TstWireApplication : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void refusalReachesTheScreenOnce() {
        testenv::PrefsFixture prefs;
        testenv::StandinFixture standin;
        standin.signIn();
        DioUtils::reset();
        QWidget host;
        host.resize(800, 600);
        ToastWidget::setHost(&host);
        int outcomes = 0;
        const auto screenHook = DioUtils::outcomeHook;
        QVERIFY(screenHook);
        DioUtils::outcomeHook = [&](const RequestOutcome &o) {
            ++outcomes;
            screenHook(o);
        };

        Fault f;
        f.kind = Fault::Kind::NegativeCode;
        f.path = QStringLiteral("test/echo");
        f.code = -5;
        f.message = QStringLiteral("库存不足");
        standin->addFault(f);
        bool succeeded = false;
        QCoro::waitFor(DioUtils::requestNetwork<nlohmann::ordered_json>(
            Method::GET, QStringLiteral("test/echo"), nlohmann::ordered_json::object(), std::nullopt,
            [&](const nlohmann::ordered_json &, std::optional<qint64>) { succeeded = true; }));

        QVERIFY(!succeeded);
        QCOMPARE(outcomes, 1);
        const QList<QLabel *> shown = host.findChildren<QLabel *>(QStringLiteral("toast"));
        QCOMPARE(shown.size(), 1);
        QCOMPARE(shown.first()->text(), QStringLiteral("库存不足"));
        DioUtils::outcomeHook = screenHook;
        ToastWidget::dismissAll();
        ToastWidget::setHost(nullptr);
    }
};

ERP_WIDGET_TEST_MAIN(TstWireApplication)

#include "tst_wire_application.moc"

} // namespace tst_wire_application
