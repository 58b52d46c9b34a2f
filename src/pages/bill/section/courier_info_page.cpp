#include "pages/bill/section/courier_info_page.h"

#include "model/bill/bill_section_rules.h"
#include "util/language.h"
#include "util/map_launcher.h"
#include "util/toast.h"
#include "widgets/button/ex_icon_button.h"
#include "widgets/widget_theme.h"

#include <QClipboard>
#include <QFrame>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

namespace {
QLabel *courierLabel(const QString &name, const QString &text, QWidget *parent)
{
    auto *l = new QLabel(text, parent);
    l->setObjectName(name);
    l->setWordWrap(true);
    l->setTextFormat(Qt::PlainText);
    return l;
}
const QColor kCourierGreen = QColor::fromRgba(0xFF4CAF50);
} // namespace

CourierInfoPage::CourierInfoPage(LogisticsData record, QWidget *parent) : QWidget(parent), m_record(std::move(record))
{
    setObjectName(QStringLiteral("CourierInfoPage"));
    setWindowTitle(tt("快递单查询"));
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    auto *title = courierLabel(QStringLiteral("pageTitle"), tt("快递单查询"), this);
    title->setAlignment(Qt::AlignCenter);
    title->setStyleSheet(QStringLiteral("font-weight:bold;padding:10px;"));
    outer->addWidget(title);
    auto *scroll = new QScrollArea(this);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    auto *body = new QWidget;
    auto *col = new QVBoxLayout(body);
    col->setContentsMargins(16, 8, 16, 16);

    auto *company = courierLabel(QStringLiteral("expName"), m_record.expName.value_or(QString()), body);
    company->setStyleSheet(QStringLiteral("font-weight:bold;"));
    col->addWidget(company);
    auto *numberRow = new QHBoxLayout;
    numberRow->addWidget(courierLabel(QStringLiteral("number"), tt("快递单号") + tt("：") + m_record.number.value_or(QString()), body), 1);
    ExIconButtonParams copy;
    copy.icon = 0xE698;
    copy.onPressed = [this] { copyNumber(); };
    auto *copyButton = new ExIconButton(copy, body);
    copyButton->setObjectName(QStringLiteral("copyNumber"));
    numberRow->addWidget(copyButton);
    col->addLayout(numberRow);
    // A state the table does not know shows nothing rather than failing.
    auto *state = courierLabel(QStringLiteral("deliveryState"),
                               BillSectionRules::courierStateName(m_record.deliverystatus.value_or(QString())), body);
    state->setStyleSheet(QStringLiteral("font-weight:bold;color:%1;").arg(kCourierGreen.name()));
    col->addWidget(state);
    auto *line = new QFrame(body);
    line->setFrameShape(QFrame::HLine);
    col->addWidget(line);
    for (int i = 0; i < m_record.list.size(); ++i) {
        const LogisticsDataList &event = m_record.list[i];
        auto *text = courierLabel(QStringLiteral("eventText"), event.status.value_or(QString()), body);
        if (i == 0)
            text->setStyleSheet(QStringLiteral("color:%1;").arg(kCourierGreen.name()));
        col->addWidget(text);
        auto *time = courierLabel(QStringLiteral("eventTime"), event.time.value_or(QString()), body);
        setTextColor(time, WidgetTheme::grey());
        col->addWidget(time);
    }
    auto *contact = new QPushButton(tt("快递员") + tt("：") + m_record.courier.value_or(QString()) + QLatin1Char(' ') +
                                        tt("联系方式") + tt("：") + m_record.courierPhone.value_or(QString()),
                                    body);
    contact->setObjectName(QStringLiteral("courierContact"));
    contact->setFlat(true);
    connect(contact, &QPushButton::clicked, this, [this] { callCourier(); });
    col->addWidget(contact);
    col->addWidget(courierLabel(QStringLiteral("updateTime"), tt("更新时间") + tt("：") + m_record.updateTime.value_or(QString()), body));
    col->addStretch();
    scroll->setWidget(body);
    outer->addWidget(scroll, 1);
}

QWidget *CourierInfoPage::fromRoute(const nlohmann::ordered_json &arguments)
{
    std::optional<LogisticsData> record;
    if (arguments.is_object())
        record = LogisticsDataFromJson(arguments);
    return new CourierInfoPage(record.value_or(LogisticsData{}));
}

void CourierInfoPage::copyNumber()
{
    QGuiApplication::clipboard()->setText(m_record.number.value_or(QString()));
    Toast::show(tt("已复制到剪贴板"));
}

void CourierInfoPage::callCourier()
{
    MapLauncher::open(QUrl(QStringLiteral("tel:") + m_record.courierPhone.value_or(QString())));
}

#include "moc_courier_info_page.cpp"
