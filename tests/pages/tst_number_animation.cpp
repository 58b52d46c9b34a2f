// labels: gui
// The counting amount of the sales block: it counts from the start to the end value, the
// arrival callback runs once the end is reached (never for a count from 0 to 0), an unchanged
// end does nothing and a new end counts on from the value shown.
#include "widget_test_main.h"
#include "pages/home/block/home_block_parts.h"
#include "util/pub_function.h"
#include "widgets/widget_theme.h"

#include <QtTest>
#include <algorithm>

namespace tst_number_animation {

using homeblock::NumberAnimation;

class TstNumberAnimation : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void countsToTheEndAndArrives() {
        int arrivals = 0;
        NumberAnimation amount(0, 200, textStyle(26), [&arrivals] { ++arrivals; });
        QCOMPARE(amount.text(), roundToCurrency(0));
        QTRY_COMPARE(amount.text(), roundToCurrency(200));
        QVERIFY(arrivals >= 1);
        QCOMPARE(amount.value(), 200.0);

        // The same end again: nothing counts, nothing arrives anew.
        const int before = arrivals;
        amount.setEnd(200);
        QCOMPARE(amount.value(), 200.0);
        QCOMPARE(arrivals, before);

        // A new end counts on from the value shown, passing the values between.
        QList<double> values;
        amount.setEnd(300);
        QTRY_VERIFY([&] {
            values << amount.value();
            return amount.text() == roundToCurrency(300);
        }());
        QVERIFY(arrivals > before);
        QVERIFY(std::all_of(values.begin(), values.end(), [](double v) { return v >= 200 && v <= 300; }));
    }

    void aCountOfNothingNeverArrives() {
        int arrivals = 0;
        NumberAnimation zero(0, 0, textStyle(26), [&arrivals] { ++arrivals; });
        NumberAnimation other(0, 1, textStyle(26), {});
        // The other count runs over the same time; once it has arrived, so would this one have.
        QTRY_COMPARE(other.text(), roundToCurrency(1));
        QTRY_COMPARE(other.value(), 1.0);
        QCOMPARE(zero.text(), roundToCurrency(0));
        QCOMPARE(arrivals, 0);
    }
};

ERP_WIDGET_TEST_MAIN(TstNumberAnimation)

#include "tst_number_animation.moc"

} // namespace tst_number_animation
