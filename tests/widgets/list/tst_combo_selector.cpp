// labels: gui integration
// The combo selector of the bill heads against the stand-in's partner list and pinned partners:
// pinned rows first and never twice, the search in pinned rows, Enter, "没找到？", clearing,
// pinning and unpinning, an older answer never mixed in, and the Down key.
#include "widget_test_main.h"
#include "model/config/tp_model.h"
#include "network/dio_utils.h"
#include "standin_fixture.h"
#include "standin_partner_routes.h"
#include "../widget_fixture.h"
#include "network/http_transport.h"
#include "widgets/button/ex_icon_button.h"
#include "widgets/editor/text_editor.h"
#include "widgets/list/combo_selector.h"

#include <QLabel>
#include <QLineEdit>
#include <QScrollArea>
#include <QScrollBar>
#include <QtTest>

namespace tst_combo_selector {

namespace {

QCoro::Task<std::optional<QList<Json>>> loadPartners(int page, int size, QString q) {
    Json query{{"page", page}, {"page_size", size}, {"type", 1}};
    if (!q.isEmpty())
        query["q"] = q.toStdString();
    auto rows = std::make_shared<std::optional<QList<Json>>>();
    SuccessCallback<Json> ok = [rows](const Json &answer, std::optional<qint64>) {
        QList<Json> list;
        if (answer.contains("data") && answer["data"].is_array())
            for (const Json &r : answer["data"])
                list << r;
        *rows = list;
    };
    co_await DioUtils::requestNetwork<Json>(Method::GET, QStringLiteral("base/tp/list"), query, std::nullopt, ok);
    std::optional<QList<Json>> out = *rows;
    co_return out;
}

QCoro::Task<std::optional<QList<Json>>> loadPinned() {
    const QList<TpData> top = co_await TpModel::loadTopList(1);
    QList<Json> rows;
    for (const TpData &tp : top)
        if (auto j = TpDataToJson(tp))
            rows << *j;
    std::optional<QList<Json>> out = rows;
    co_return out;
}

QList<qint64> ids(const QList<Json> &rows) {
    QList<qint64> out;
    for (const Json &r : rows)
        out << r.value("id", qint64(0));
    return out;
}

} // namespace

class TstComboSelector : public QObject {
    Q_OBJECT
    std::unique_ptr<widgettest::Frame> m_frame;
    std::unique_ptr<testenv::StandinFixture> m_standin;
    std::unique_ptr<ComboSelector> m_combo;
    QList<Json> m_selected;
    QStringList m_added;
    int m_cleared = 0;

    standin::Server &server() { return m_standin->server(); }
    int requests() { return int(server().requestsTo(QStringLiteral("base/tp/list")).size()); }
    // The next list request gets no answer until released.
    void stallNextList() {
        standin::Fault stall;
        stall.kind = standin::Fault::Kind::Stall;
        stall.path = QStringLiteral("base/tp/list");
        server().addFault(stall);
    }
    void seed(int n) {
        auto &c = server().store().collection(QStringLiteral("tp"));
        c.rows.clear();
        QList<Json> rows;
        for (int i = 1; i <= n; ++i)
            rows << Json{{"id", i}, {"name", QStringLiteral("cust%1").arg(i).toStdString()}, {"type", 1},
                         {"tel", QStringLiteral("139%1").arg(i, 8, 10, QLatin1Char('0')).toStdString()}};
        server().store().seed(QStringLiteral("tp"), rows);
    }
    void pin(const QList<int> &idsToPin) {
        auto &pins = server().store().collection(QStringLiteral("tp_top")).rows;
        pins.clear();
        for (int id : idsToPin)
            pins << Json{{"id", id}};
    }
    ComboSelector *make(bool withAdd = true, bool withTop = true) {
        ComboSelectorParams p;
        p.label = new QLabel(QStringLiteral("客　户："));
        p.subKey = QStringLiteral("tel");
        p.loader = loadPartners;
        if (withTop)
            p.topLoader = loadPinned;
        p.onSelected = [this](const Json &row) { m_selected << row; };
        if (withAdd)
            p.onAdd = [this](QString text) -> QCoro::Task<void> {
                m_added << text;
                co_return;
            };
        p.onClear = [this] { ++m_cleared; };
        m_combo = std::make_unique<ComboSelector>(p, nullptr);
        m_combo->setParent(m_frame->app.get());
        m_combo->move(50, 50);
        m_combo->show();
        return m_combo.get();
    }
    QLineEdit *field() { return m_combo->editor()->lineEdit(); }

private Q_SLOTS:
    void initTestCase() {
        m_frame = std::make_unique<widgettest::Frame>();
        m_standin = std::make_unique<testenv::StandinFixture>();
        m_standin->signIn();
        standin::installPartnerRoutes(m_standin->server());
    }
    void cleanupTestCase() {
        m_combo.reset();
        m_standin.reset();
        m_frame.reset();
    }
    void init() {
        m_selected.clear();
        m_added.clear();
        m_cleared = 0;
        server().clearFaults();
        server().clearRequests();
        pin({});
    }
    void cleanup() {
        server().releaseStalled();
        m_combo.reset();
        QTest::qWait(20); // the closed selector is deleted before the next test
    }

    // A page of 40 with 3 pinned duplicates: the pinned first, 37 appended, paging goes on.
    void pinnedRowsComeFirstAndOnlyOnce() {
        seed(45);
        pin({7, 2, 5});
        ComboSelector *c = make();
        QTest::mouseClick(c->dropButton(), Qt::LeftButton);
        QTRY_VERIFY(c->popupOpen());
        QCOMPARE(c->rows().size(), 40);
        QCOMPARE(ids(c->rows()).mid(0, 3), (QList<qint64>{7, 2, 5}));
        QVERIFY(!c->finished());
        QCOMPARE(ids(c->rows()).count(7), 1);
        QCOMPARE(server().requestsTo(QStringLiteral("base/tp/list")).last().queryValue(QStringLiteral("page_size")),
                 std::optional<QString>(QStringLiteral("40")));
        // Pinned rows show the unpin state.
        QCOMPARE(c->pinButtons().at(0)->property("pinned").toBool(), true);
        QCOMPARE(c->popup()->width(), c->findChild<QWidget *>(QStringLiteral("comboFieldArea"))->width());
        QCOMPARE(c->pinButtons().at(3)->property("pinned").toBool(), false);
    }

    // The search applies to pinned rows by name or phone; a pinned partner the server returns
    // for another reason is neither pinned-listed nor appended.
    void searchInPinnedRows() {
        seed(12);
        server().store().update(QStringLiteral("tp"), Json{{"id", 3}, {"code", "X11"}});
        pin({3, 11});
        ComboSelector *c = make();
        QTest::keyClicks(field(), QStringLiteral("11"));
        QTRY_VERIFY(c->popupOpen() && c->searchText() == QStringLiteral("11"));
        // cust11 (name), and the phone 13900000011; cust3 matches only by its code on the service.
        QCOMPARE(ids(c->rows()), QList<qint64>{11});
        QCOMPARE(c->rowWidgets().size(), 1);
    }

    void enterChoosesOnlyASingleMatch_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("chosen");
        QTest::newRow("one row") << QStringLiteral("cust7") << 7;
        QTest::newRow("two rows") << QStringLiteral("cust1") << 0;
    }
    void enterChoosesOnlyASingleMatch() {
        QFETCH(QString, text);
        QFETCH(int, chosen);
        seed(10);
        ComboSelector *c = make();
        QTest::keyClicks(field(), text);
        QTRY_VERIFY(c->popupOpen() && c->searchText() == text && !c->loading());
        QTest::keyClick(field(), Qt::Key_Return);
        QVERIFY(!c->popupOpen());
        if (chosen) {
            QCOMPARE(m_selected.size(), 1);
            QCOMPARE(m_selected.first().value("id", 0), chosen);
            QCOMPARE(c->editor()->text(), text);
        } else {
            QVERIFY(m_selected.isEmpty());
        }
    }

    void notFoundPassesTheTextOnlyWhenEmpty_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("passed");
        QTest::newRow("nothing found") << QStringLiteral("zzz") << QStringLiteral("zzz");
        QTest::newRow("rows found") << QStringLiteral("cust") << QString();
    }
    void notFoundPassesTheTextOnlyWhenEmpty() {
        QFETCH(QString, text);
        QFETCH(QString, passed);
        seed(3);
        ComboSelector *c = make();
        QTest::keyClicks(field(), text);
        QTRY_VERIFY(c->popupOpen() && c->searchText() == text && c->notFoundButton());
        QTest::mouseClick(c->notFoundButton(), Qt::LeftButton);
        QTRY_COMPARE(m_added.size(), 1);
        QCOMPARE(m_added.first(), passed);
        QVERIFY(!c->popupOpen());
    }

    void clearingOpensTheFullList() {
        seed(5);
        ComboSelector *c = make();
        QTest::keyClicks(field(), QStringLiteral("cust2"));
        QTRY_VERIFY(c->popupOpen() && c->rows().size() == 1);
        field()->selectAll();
        QTest::keyClick(field(), Qt::Key_Backspace);
        QCOMPARE(m_cleared, 1);
        QTRY_VERIFY(c->popupOpen() && !c->loading() && c->rows().size() == 5);
        QVERIFY(c->searchText().isEmpty());
    }

    // The rows shown belong to the text in the field: clearing it within the pause cancels the
    // search of the text before.
    void clearingCancelsThePendingSearch() {
        seed(5);
        ComboSelector *c = make();
        QTest::keyClicks(field(), QStringLiteral("cust2"));
        field()->selectAll();
        QTest::keyClick(field(), Qt::Key_Backspace);
        QTest::qWait(ComboSelector::kDebounceMs + 150); // past the delay: the cancelled search would have gone
        QTRY_VERIFY(!c->loading());
        QVERIFY(c->searchText().isEmpty());
        QCOMPARE(c->rows().size(), 5);
    }

    // Enter pressed right after typing waits for the search of the text typed, never picks
    // from the rows of the search before.
    void enterRightAfterTypingPicksForTheText() {
        seed(9);
        ComboSelector *c = make(false, false);
        QTest::keyClicks(field(), QStringLiteral("cust7"));
        QTRY_VERIFY(c->popupOpen() && c->searchText() == QStringLiteral("cust7") && !c->loading());
        QTest::keyClick(field(), Qt::Key_Return);
        QCOMPARE(m_selected.size(), 1);
        field()->selectAll();
        QTest::keyClicks(field(), QStringLiteral("cust1"));
        QTest::keyClick(field(), Qt::Key_Return);
        QTRY_COMPARE(m_selected.size(), 2);
        QCOMPARE(m_selected.last().value("id", 0), 1);
        QTest::qWait(ComboSelector::kDebounceMs + 100); // past the delay: a pick that must not come has had its time
        QCOMPARE(m_selected.size(), 2);
    }

    // A further page appends its rows: the rows shown before stay, the list still ends with
    // "没找到？".
    void furtherPagesKeepTheRowsShown() {
        seed(45);
        ComboSelector *c = make(true, false);
        QTest::mouseClick(c->dropButton(), Qt::LeftButton);
        QTRY_VERIFY(c->popupOpen() && !c->loading());
        QPointer<QWidget> first = c->rowWidgets().value(0);
        QVERIFY(first);
        QScrollBar *bar = c->popupList()->verticalScrollBar();
        QTRY_VERIFY(bar->maximum() > 0);
        bar->setValue(bar->maximum());
        QTRY_VERIFY(c->finished() && !c->loading());
        QTRY_COMPARE(c->rowWidgets().size(), 45);
        QCOMPARE(c->rowWidgets().value(0), first.data());
        QVERIFY(c->notFoundButton());
    }

    void pinAndUnpin() {
        seed(4);
        pin({2});
        ComboSelector *c = make(false);
        QTest::mouseClick(c->dropButton(), Qt::LeftButton);
        QTRY_VERIFY(c->popupOpen() && c->pinButtons().size() == 4);
        // Row 0 is the pinned cust2; row 2 is cust3, not pinned.
        QTest::mouseClick(c->pinButtons().at(2), Qt::LeftButton);
        QTRY_VERIFY(!c->popupOpen());
        QCOMPARE(server().store().collection(QStringLiteral("tp_top")).rows.first().value("id", 0), 3);
        QVERIFY(m_selected.isEmpty());

        QTest::mouseClick(c->dropButton(), Qt::LeftButton);
        QTRY_VERIFY(c->popupOpen() && c->pinButtons().size() == 4);
        QCOMPARE(ids(c->rows()).mid(0, 2), (QList<qint64>{3, 2}));
        // A right press on an unpinned row's button does nothing; on a pinned one it unpins.
        QTest::mousePress(c->pinButtons().at(2), Qt::RightButton);
        QTest::qWait(50); // a close that must not come has had its time
        QVERIFY(c->popupOpen());
        QTest::mousePress(c->pinButtons().at(0), Qt::RightButton);
        QTRY_VERIFY(!c->popupOpen());
        QCOMPARE(ids(server().store().collection(QStringLiteral("tp_top")).rows), QList<qint64>{2});
    }

    // "a" is still out when "ab" is typed: the list ends with the rows of "ab" only.
    void olderAnswerIsNotMixedIn() {
        seed(0);
        server().store().seed(QStringLiteral("tp"), {Json{{"id", 1}, {"name", "a1"}, {"type", 1}},
                                                     Json{{"id", 2}, {"name", "ab1"}, {"type", 1}},
                                                     Json{{"id", 3}, {"name", "ac1"}, {"type", 1}}});
        ComboSelector *c = make(false, false);
        stallNextList();
        QTest::keyClicks(field(), QStringLiteral("a"));
        QTRY_COMPARE(requests(), 1);
        QTest::keyClicks(field(), QStringLiteral("b"));
        QTRY_COMPARE(requests(), 2);
        QTRY_VERIFY(c->popupOpen() && !c->loading());
        server().releaseStalled();
        QTRY_VERIFY_WITH_TIMEOUT(server().heldAnswers() == 0 && HttpTransport::inFlight() == 0, 10000); // the late answer is in
        QCOMPARE(ids(c->rows()), QList<qint64>{2});
        QCOMPARE(c->rowWidgets().size(), 1);
    }

    // An opening overtaken by a newer one shows nothing when its answer comes late: after Enter
    // has chosen, or after the field was cleared, the list of the older text never reopens.
    void lateOpeningStaysClosed_data() {
        QTest::addColumn<bool>("enter");
        QTest::newRow("Enter chose while the search was out") << true;
        QTest::newRow("list closed after clearing") << false;
    }
    void lateOpeningStaysClosed() {
        QFETCH(bool, enter);
        seed(9);
        ComboSelector *c = make(false, false);
        stallNextList();
        QTest::keyClicks(field(), QStringLiteral("cust7"));
        QTRY_COMPARE(requests(), 1);
        QVERIFY(c->loading());
        if (enter) {
            QTest::keyClick(field(), Qt::Key_Return);
            QTRY_COMPARE(m_selected.size(), 1);
        } else {
            field()->selectAll();
            QTest::keyClick(field(), Qt::Key_Backspace);
            QTRY_VERIFY(c->popupOpen() && !c->loading() && c->rows().size() == 9);
            c->closePopup();
        }
        QVERIFY(!c->popupOpen());
        const int openings = c->popupOpenings();
        server().releaseStalled();
        QTRY_VERIFY_WITH_TIMEOUT(server().heldAnswers() == 0 && HttpTransport::inFlight() == 0, 10000); // the late answer is in
        QVERIFY(!c->popupOpen());
        QCOMPARE(c->popupOpenings(), openings);
        QCOMPARE(c->rows().size(), enter ? 1 : 9);
    }

    // Down with the list closed opens exactly one list and moves the focus into it; a click
    // on a row chooses it.
    void downKeyOpensOneListAndFocusesIt() {
        seed(3);
        ComboSelector *c = make();
        field()->setFocus();
        QTest::keyPress(field(), Qt::Key_Down);
        QTest::keyRelease(field(), Qt::Key_Down);
        QTRY_VERIFY(c->popupOpen());
        QCOMPARE(c->popupOpenings(), 1);
        QTRY_COMPARE(QApplication::focusWidget(), c->rowWidgets().at(0));
        QTest::keyClick(c->rowWidgets().at(0), Qt::Key_Down);
        QCOMPARE(QApplication::focusWidget(), c->rowWidgets().at(1));
        QTest::keyClick(c->rowWidgets().at(1), Qt::Key_Return);
        QCOMPARE(m_selected.size(), 1);
        QCOMPARE(m_selected.first().value("id", 0), 2);
        QCOMPARE(c->editor()->text(), QStringLiteral("cust2"));
        QVERIFY(!c->popupOpen());
        // The owner shows another choice.
        c->setText(QStringLiteral("cust3"));
        QCOMPARE(c->editor()->text(), QStringLiteral("cust3"));
    }
};

ERP_WIDGET_TEST_MAIN(TstComboSelector)

#include "tst_combo_selector.moc"

} // namespace tst_combo_selector
