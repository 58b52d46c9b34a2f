#include "pages/report/customer/customer_trend_detail_page.h"

#include "entity/report/statement_list_entity.h"
#include "nav/form_routes.h"
#include "model/report/cust_report_rules.h"
#include "model/report/cust_total_model.h"
#include "pages/report/statement/statement_detail_page.h"
#include "platform/platform_services.h"
#include "platform/services.h"
#include "util/language.h"
#include "util/time_utils.h"
#include "widgets/button/ex_icon_button.h"
#include "widgets/image/load_image.h"
#include "widgets/widget_theme.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QUrl>
#include <QVBoxLayout>

namespace {
constexpr int kTrendDetailTelIcon = 58923;
}

CustomerTrendDetailPage::CustomerTrendDetailPage(QString dateType, QString date, QString type, QWidget *parent)
    : ListPageState<CustomerTrendDetailData>(parent), m_dateType(std::move(dateType)), m_date(std::move(date)),
      m_type(std::move(type)) {
    setObjectName(QStringLiteral("CustomerTrendDetailPage"));
    pageSize = custreport::kCompactPageSize;
}

QWidget *CustomerTrendDetailPage::title() { return plainLabel(tt(QStringLiteral("客户列表")), textStyle(16, {}, true)); }

QCoro::Task<void> CustomerTrendDetailPage::initialData() {
    // Once: a refresh asks for the same range.
    if (!m_ranged) {
        const custreport::TrendRange r = custreport::trendRange(m_dateType, m_date, TimeUtils::now());
        m_startTime = r.start;
        m_endTime = r.end;
        m_ranged = true;
    }
    co_return;
}

QCoro::Task<std::optional<QList<CustomerTrendDetailData>>> CustomerTrendDetailPage::loadPageData(int page) {
    co_return co_await CustTotalModel::trendCustomers(page, custreport::kCompactPageSize, m_startTime, m_endTime, m_type);
}

QWidget *CustomerTrendDetailPage::buildListItem(int, const CustomerTrendDetailData &row) {
    auto *item = new QWidget;
    item->setObjectName(QStringLiteral("trendCustomer"));
    item->setFixedHeight(75);
    auto *line = new QHBoxLayout(item);
    line->setContentsMargins(10, 5, 10, 5);
    line->setSpacing(10);
    const QString img = row.img.value_or(QString());
    if (!img.isEmpty()) {
        LoadImageParams ip;
        ip.path = img;
        ip.fit = BoxFit::cover;
        ip.radius = 5;
        auto *picture = new LoadImage(ip, item);
        picture->setObjectName(QStringLiteral("customerPicture"));
        line->addWidget(picture, 1);
    }
    auto *texts = new QVBoxLayout;
    auto *first = new QHBoxLayout;
    auto *name = plainLabel(custreport::trendCustomerName(row), textStyle(13, {}, true), QStringLiteral("customerName"));
    name->setTextFormat(Qt::PlainText);
    first->addWidget(name, 1);
    ExIconButtonParams tel;
    tel.icon = kTrendDetailTelIcon;
    tel.iconColor = WidgetTheme::primary();
    tel.onPressed = [this, row] { call(row); };
    auto *telButton = new ExIconButton(tel, item);
    telButton->setObjectName(QStringLiteral("telButton"));
    first->addWidget(telButton);
    texts->addLayout(first);
    texts->addWidget(plainLabel(custreport::trendCustomerCreated(row), textStyle(11, WidgetTheme::grey()),
                                QStringLiteral("customerCreated")));
    texts->addWidget(plainLabel(custreport::trendCustomerTrade(row),
                                textStyle(11, row.recentDate ? WidgetTheme::primary() : WidgetTheme::grey()),
                                QStringLiteral("customerTrade")));
    line->addLayout(texts, 4);
    return item;
}

bool CustomerTrendDetailPage::call(const CustomerTrendDetailData &row) {
    auto *launcher = platform<UrlLauncherService>();
    const QUrl url(QStringLiteral("tel:") + row.tel.value_or(QString()));
    if (!launcher || !launcher->canLaunch(url))
        return false;
    return launcher->launch(url);
}

QWidget *CustomerTrendDetailPage::openStatement(const CustomerTrendDetailData &row) {
    auto *page = new StatementDetailPage(custreport::statementRecord(row));
    QPointer<QWidget> opened(page);
    Routes::inst().to(page);
    return opened;
}

#include "moc_customer_trend_detail_page.cpp"
