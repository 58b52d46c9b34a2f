#include "pages/base/customer/points_list_page.h"

#include "nav/form_routes.h"
#include "model/mall/mall_model.h"
#include "util/language.h"
#include "util/pub_function.h"
#include "util/time_utils.h"
#include "widgets/button/ex_icon_button.h"
#include "widgets/common_widget/label_card.h"
#include "widgets/dialog/dialog_function.h"
#include "widgets/widget_theme.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace {
constexpr int kPointsChevronIcon = 59148;
}

PointsListPage::PointsListPage(qint64 customerId, QWidget *parent)
    : ListPageState<PointsListData>(parent), m_customerId(customerId) {
    setObjectName(QStringLiteral("PointsListPage"));
}

QWidget *PointsListPage::title() { return plainLabel(tt(QStringLiteral("积分明细")), textStyle(16, {}, true)); }

QCoro::Task<std::optional<QList<PointsListData>>> PointsListPage::loadPageData(int p) {
    QList<PointsListData> list = co_await MallModel::getPointsList(p, pageSize, m_customerId);
    co_return list;
}

QWidget *PointsListPage::buildListItem(int, const PointsListData &row) {
    auto *item = new QWidget;
    item->setObjectName(QStringLiteral("pointsRow"));
    auto *line = new QHBoxLayout(item);
    line->setContentsMargins(10, 8, 10, 8);
    line->setSpacing(10);
    BillTypeIconParams ip;
    ip.typeId = row.typeId;
    line->addWidget(new BillTypeIcon(ip));
    auto *texts = new QVBoxLayout;
    texts->setSpacing(2);
    const TextStyle small = textStyle(12, WidgetTheme::grey());
    const QString colon = QStringLiteral("：");
    texts->addWidget(plainLabel(row.billTypeName.value_or(QString()) + QLatin1Char(' ') + row.billCode.value_or(QString()),
                                textStyle(12, WidgetTheme::grey(), true), QStringLiteral("pointsBill")));
    texts->addWidget(plainLabel(tt(QStringLiteral("送积分")) + colon + QString::number(row.createPoints.value_or(0)) +
                                    QStringLiteral("   ") + tt(QStringLiteral("已抵扣")) + colon +
                                    QString::number(MallModel::usedPoints(row)),
                                small, QStringLiteral("pointsUsed")));
    texts->addWidget(plainLabel(timeStrToDateTime(row.createTime), small, QStringLiteral("pointsTime")));
    line->addLayout(texts, 1);
    auto *left = new QLabel(tt(QStringLiteral("剩余积分")) + colon + QStringLiteral("<b><span style=\"color:#EEA300\">") +
                            roundToTotal(row.points.value_or(0)) + QStringLiteral("</span></b>"));
    left->setObjectName(QStringLiteral("pointsLeft"));
    left->setTextFormat(Qt::RichText);
    line->addWidget(left);
    line->addWidget(new ExIcon(kPointsChevronIcon, WidgetTheme::grey(), 16));
    return item;
}

void PointsListPage::onPressedItem(const PointsListData &row) {
    if (!row.typeId)
        return;
    showLoadingBill();
    Json bills = Json::array();
    for (const PointsListData &r : rows)
        bills.push_back(Json{{"id", r.billId ? Json(*r.billId) : Json()}, {"typeId", billTypeNumber(r.typeId.value_or(BillType::Opening))}});
    Routes::inst().back();
    BillFormOptions o;
    o.billId = row.billId;
    o.nextBillList = bills;
    FormRoutes::goBillForm(*row.typeId, o);
}

#include "moc_points_list_page.cpp"
