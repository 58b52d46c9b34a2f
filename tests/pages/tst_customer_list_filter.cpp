// labels: gui
// The customer filter panel: an apply before the label groups arrive keeps the record, the
// caps on levels and labels, close, remember and reset.
#include "widget_test_main.h"
#include "ui/util/icon_provider.h"
#include "model/config/firm.h"
#include "pages/base/customer/customer_list_filter.h"
#include "scripted_dialogs.h"
#include "test_env.h"
#include "util/language.h"
#include "util/sp_util.h"
#include "widgets/button/ex_icon_button.h"
#include "widgets/editor/text_editor.h"
#include "widgets/widget_fixture.h"

#include <QCoroTimer>
#include <QLabel>
#include <QtTest>
#include <chrono>

namespace tst_customer_list_filter {

using Json = nlohmann::ordered_json;

namespace {
LabelGroupData custFilterGroup(const char *name, qint64 firstId, int count) {
    LabelGroupData g;
    g.typeName = QString::fromUtf8(name);
    for (int i = 0; i < count; ++i) {
        LabelGroupDataLabelList l;
        l.id = firstId + i;
        l.name = QStringLiteral("标签%1").arg(firstId + i);
        g.labelList << l;
    }
    return g;
}
} // namespace

class TstCustomerListFilter : public QObject {
    Q_OBJECT
    std::unique_ptr<widgettest::Frame> m_frame;
    std::unique_ptr<testenv::ScriptedDialogs> m_dialogs;
    const QString m_key = QStringLiteral("custListFilter");

    std::shared_ptr<CustomerListDrawerData> stored() {
        auto r = std::make_shared<CustomerListDrawerData>();
        r->minDebt = QStringLiteral("100");
        r->status = 1;
        r->levelList = {2};
        r->labelList = {7};
        r->begDate = QDateTime(QDate(2024, 3, 1), QTime(0, 0));
        return r;
    }

private Q_SLOTS:
    void initTestCase() {
        m_frame = std::make_unique<widgettest::Frame>();
        Firm::priceLevelList.clear();
        for (int i = 1; i <= 12; ++i) {
            PriceLevelData l;
            l.id = i;
            l.name = QStringLiteral("价%1").arg(i);
            Firm::priceLevelList << l;
        }
    }
    void cleanupTestCase() {
        Firm::reset();
        m_frame.reset();
    }
    void init() { m_dialogs = std::make_unique<testenv::ScriptedDialogs>(); }
    void cleanup() { m_dialogs.reset(); }

    // The groups never come: apply and remember still write the record's own values.
    void applyBeforeTheGroups() {
        const auto record = stored();
        const CustomerListDrawerData before = *record;
        CustomerListFilter panel(record, m_key, []() -> QCoro::Task<QList<LabelGroupData>> {
            co_await QCoro::sleepFor(std::chrono::seconds(3));
            co_return QList<LabelGroupData>{};
        });
        QCOMPARE(panel.rangeFields().value(0)->text(), QStringLiteral("100"));
        panel.remember();
        QCOMPARE(*record, before);
        const auto back = CustomerListDrawerData::loadStored(m_key);
        QVERIFY(back);
        QCOMPARE(*back, before);
    }

    void capsAndClose() {
        const auto record = stored();
        const CustomerListDrawerData before = *record;
        CustomerListFilter panel(record, m_key, []() -> QCoro::Task<QList<LabelGroupData>> {
            co_return QList<LabelGroupData>{custFilterGroup("地区", 1, 6), custFilterGroup("习惯", 20, 6)};
        });
        QTRY_COMPARE(panel.state()->groups().size(), 2);
        CustomerListFilterState *s = panel.state();
        for (qint64 id = 3; id <= 12; ++id)
            s->toggleLevel(id);
        QCOMPARE(s->values.levelList.size(), 10);
        QCOMPARE(m_dialogs->toasts, QStringList{QStringLiteral("最多选择10个")});
        QVERIFY(!s->values.levelList.contains(12));
        // The labels have their own ten, across groups.
        for (qint64 id : {1, 2, 3, 4, 5, 6, 20, 21, 22})
            s->toggleLabel(id);
        QCOMPARE(s->values.labelList.size(), 10);
        s->toggleLabel(23);
        QCOMPARE(s->values.labelList.size(), 10);
        s->toggleLabel(7);
        QVERIFY(!s->values.labelList.contains(7));
        panel.rangeFields()[1]->setText(QStringLiteral("999"));
        // Closing writes nothing.
        QTest::mouseClick(panel.closeButton(), Qt::LeftButton);
        QCOMPARE(*record, before);
    }

    void applyAndReset() {
        const auto record = stored();
        SpUtil::putObject(m_key, record->toJson());
        {
            CustomerListFilter panel(record, m_key, []() -> QCoro::Task<QList<LabelGroupData>> { co_return QList<LabelGroupData>{}; });
            panel.rangeFields()[3]->setText(QStringLiteral("5000"));
            panel.query();
            QCOMPARE(record->maxTotal, QStringLiteral("5000"));
            QCOMPARE(record->minDebt, QStringLiteral("100"));
            // A plain apply leaves the stored record as it was.
            QCOMPARE(CustomerListDrawerData::loadStored(m_key)->maxTotal, QString());
        }
        CustomerListFilter panel(record, m_key, []() -> QCoro::Task<QList<LabelGroupData>> { co_return QList<LabelGroupData>{}; });
        panel.reset();
        QCOMPARE(*record, CustomerListDrawerData{});
        QVERIFY(!CustomerListDrawerData::loadStored(m_key));
    }

    // A label group's name is the service's text: shown as it is, one line high.
    // The bar over the panel: each button by name, with its icon or caption and its tooltip.
    void titleBar_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("icon");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("tooltip");
        QTest::newRow("close") << "filterClose" << int(IconCode::close) << QString() << QString();
        QTest::newRow("reset") << "filterReset" << -1 << "重置" << "清除筛选条件到默认情况";
        QTest::newRow("remember") << "filterRemember" << 0xE61A << QString() << "使用并记住筛选条件，下次自动使用";
        QTest::newRow("query") << "filterQuery" << 0xE680 << QString() << "使用筛选条件进行查询";
    }
    void titleBar() {
        QFETCH(QString, name);
        QFETCH(int, icon);
        QFETCH(QString, text);
        QFETCH(QString, tooltip);
        CustomerListFilter panel(stored(), m_key, []() -> QCoro::Task<QList<LabelGroupData>> { co_return QList<LabelGroupData>{}; });
        const auto *b = panel.findChild<ExIconButton *>(name);
        QVERIFY(b);
        const QList<ExIconButton *> bar{panel.closeButton(), panel.resetButton(), panel.rememberButton(), panel.queryButton()};
        QVERIFY(bar.contains(b));
        QCOMPARE(b->params().icon.value_or(-1), icon);
        QCOMPARE(b->params().text.value_or(QString()), text);
        QCOMPARE(b->params().tooltip.value_or(QString()), tooltip);
    }

    void groupNameIsPlainText_data() {
        QTest::addColumn<QString>("name");
        QTest::newRow("bold") << QStringLiteral("<b>粗</b>");
        QTest::newRow("font") << QStringLiteral("<font size=40>大</font>");
        QTest::newRow("image") << QStringLiteral("<img src=x>");
    }
    void groupNameIsPlainText() {
        QFETCH(QString, name);
        const auto record = std::make_shared<CustomerListDrawerData>();
        CustomerListFilter panel(record, m_key, [name]() -> QCoro::Task<QList<LabelGroupData>> {
            LabelGroupData g = custFilterGroup("", 1, 2);
            g.typeName = name;
            co_return QList<LabelGroupData>{g};
        });
        panel.resize(400, 800);
        panel.show();
        QLabel *shown = nullptr;
        QLabel *ordinary = nullptr;
        QTRY_VERIFY([&] {
            for (QLabel *l : panel.findChildren<QLabel *>(QStringLiteral("sectionTitle"))) {
                if (l->text() == name)
                    shown = l;
                if (l->text() == tt(QStringLiteral("状态")))
                    ordinary = l;
            }
            return shown && ordinary;
        }());
        QCOMPARE(shown->textFormat(), Qt::PlainText);
        QCOMPARE(shown->sizeHint().height(), ordinary->sizeHint().height());
    }
};

ERP_WIDGET_TEST_MAIN(TstCustomerListFilter)

#include "tst_customer_list_filter.moc"

} // namespace tst_customer_list_filter
