// labels: integration gui
// timeout: 600
// A new firm registered in the compact layout, each row from its own start of the program as
// main starts it with "--compact" on the demo firm: a number the service does not know typed on
// the compact sign-in page, the code sent to it typed on the code page, then the trade choice
// with the firm's name and a password; the service registers the firm with the trade chosen and
// the program is at home in it.
#include "model/config/firm.h"
#include "pages/home/home_navigator.h"
#include "pages/login/login_page.h"
#include "pages/login/select_trade_page.h"
#include "pages/login/sms_code_page.h"
#include "road_bill_support.h"
#include "widget_test_main.h"
#include "widgets/dialog/dialog_route.h"

#include <QLineEdit>
#include <QtTest>

namespace tst_road_compact_register {

using Json = nlohmann::ordered_json;

QString text(const Json &row, const char *key) {
    const auto it = row.find(key);
    return it != row.end() && it->is_string() ? QString::fromStdString(it->get<std::string>()) : QString();
}

class TstRoadCompactRegister : public QObject {
    Q_OBJECT
    std::unique_ptr<roads::App> m_app;
    int m_registered = 0;

    HomeNavigator *home() const { return roads::compactHome(*m_app); }

    // A fresh program and stand-in on the compact sign-in page, as a new process: no code sent a
    // minute ago.
    void startFresh() { roads::startCompact(m_app, false); }

private Q_SLOTS:
    void cleanupTestCase() { m_app.reset(); }
    void cleanup() {
        roads::setTyping(roads::Typing::paced);
        if (m_app)
            m_app->closeScreens();
    }

    void registrationChoosesATrade_data() { roads::typingWays(); }
    void registrationChoosesATrade() {
        QFETCH(bool, burst);
        startFresh();
        QPointer<LoginPage> login = m_app->compactLoginPage();
        QVERIFY(login);
        const QString account = QStringLiteral("1370000%1").arg(1000 + ++m_registered * 17, 4, 10, QLatin1Char('0'));
        roads::click(login->accountField());
        QTRY_COMPARE(roads::focused(), static_cast<QWidget *>(login->accountField()));
        roads::press(Qt::Key_A, Qt::ControlModifier);
        if (burst)
            roads::burst(account);
        else
            roads::type(account);
        QTRY_COMPARE_WITH_TIMEOUT(login->mainButtonText(), QStringLiteral("注册新用户"), 10000);
        QVERIFY(!login->passwordRow()->isVisible());
        roads::click(login->mainButton());
        SmsCodePage *sms = nullptr;
        QTRY_VERIFY_WITH_TIMEOUT((sms = qobject_cast<SmsCodePage *>(m_app->screen())), 10000);
        QVERIFY(roads::shownTexts(sms).join(QString()).contains(QStringLiteral("注册新用户")));
        const std::optional<QString> code = m_app->server().sentCode(account, QStringLiteral("register"));
        QVERIFY(code && code->size() == 4);
        QTRY_COMPARE(roads::focused(), static_cast<QWidget *>(sms->boxes().first()));
        if (burst)
            roads::burst(*code);
        else
            roads::type(*code);

        SelectTradePage *trade = nullptr;
        QTRY_VERIFY_WITH_TIMEOUT((trade = qobject_cast<SelectTradePage *>(m_app->screen())), 10000);
        QVERIFY(roads::settle(m_app->server()));
        auto *firm = qobject_cast<QLineEdit *>(roads::findByName(QStringLiteral("firmName"), trade));
        auto *password = qobject_cast<QLineEdit *>(roads::findByName(QStringLiteral("password"), trade));
        QVERIFY(firm && password);
        const QString firmName = QStringLiteral("新开小店%1").arg(m_registered);
        roads::click(firm);
        QTRY_COMPARE(roads::focused(), static_cast<QWidget *>(firm));
        burst ? roads::burst(firmName) : roads::type(firmName);
        roads::click(password);
        QTRY_COMPARE(roads::focused(), static_cast<QWidget *>(password));
        burst ? roads::burst(QStringLiteral("shop123")) : roads::type(QStringLiteral("shop123"));
        QWidget *choice = nullptr;
        QTRY_VERIFY_WITH_TIMEOUT((choice = roads::findByName(QStringLiteral("trade1"), trade)) && choice->isVisible(), 10000);
        QVERIFY(Firm::tradeList.size() > 1);
        const qint64 chosen = Firm::tradeList[1].id.value_or(0);
        roads::click(choice);
        const qsizetype asked = m_app->server().requests().size();
        roads::click(roads::findByName(QStringLiteral("enterButton"), trade));
        QTRY_VERIFY2_WITH_TIMEOUT(home() && home()->isVisible(), qPrintable(roads::shownToast()), 20000);

        // What the service was asked: the firm registered with its name and the trade chosen.
        Json sent;
        const QList<standin::Request> all = m_app->server().requests();
        for (qsizetype i = asked; i < all.size(); ++i)
            if (all[i].path == QLatin1String("sys/register/firm"))
                sent = all[i].json();
        QVERIFY2(sent.is_object(), "no registration sent");
        QCOMPARE(text(sent, "name"), firmName);
        const Json tradeId = sent.value("trade_id", Json());
        QCOMPARE(tradeId.is_string() ? QString::fromStdString(tradeId.get<std::string>()).toLongLong()
                                     : tradeId.is_number() ? tradeId.get<qint64>() : qint64(-1),
                 chosen);
        roads::settle(m_app->server());
        // A question to set a password, if the new firm's record asks it: declined.
        if (DialogRoute *question = roads::topDialog(); question && roads::findByText(QStringLiteral("放弃"), question))
            roads::clickText(QStringLiteral("放弃"), question);
    }
};

ERP_WIDGET_TEST_MAIN(TstRoadCompactRegister)

#include "tst_road_compact_register.moc"

} // namespace tst_road_compact_register
