#pragma once
// The customers behind one trend count: new, active or lapsed customers of a period, the
// customers lapsed for some days, or those whose birthday comes in the next days; 20 a page.
// A customer's telephone button dials through the system, a tap opens the statement.
#include "entity/report/customer_trend_detail_entity.h"
#include "widgets/state_page/list_page_state.h"

#include <QDateTime>
#include <optional>

class CustomerTrendDetailPage : public ListPageState<CustomerTrendDetailData> {
    Q_OBJECT
public:
    CustomerTrendDetailPage(QString dateType, QString date, QString type, QWidget *parent = nullptr);

    const QString &dateType() const { return m_dateType; }
    const QString &date() const { return m_date; }
    const QString &type() const { return m_type; }
    std::optional<QDateTime> startTime() const { return m_startTime; }
    std::optional<QDateTime> endTime() const { return m_endTime; }
    // The telephone button of a row: true when the launcher took "tel:".
    bool call(const CustomerTrendDetailData &row);
    // What a tap opens: the statement page of the customer, through its route.
    QWidget *openStatement(const CustomerTrendDetailData &row);

protected:
    QWidget *title() override;
    QCoro::Task<void> initialData() override;
    QCoro::Task<std::optional<QList<CustomerTrendDetailData>>> loadPageData(int page) override;
    QWidget *buildListItem(int index, const CustomerTrendDetailData &row) override;
    void onPressedItem(const CustomerTrendDetailData &row) override { openStatement(row); }

private:
    QString m_dateType;
    QString m_date;
    QString m_type;
    bool m_ranged = false;
    std::optional<QDateTime> m_startTime;
    std::optional<QDateTime> m_endTime;
};
