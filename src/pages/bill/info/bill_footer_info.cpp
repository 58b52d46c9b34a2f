// The goods bill's information block; see bill_footer_info.h.
#include "pages/bill/info/bill_footer_info.h"

#include "nav/bill_pages.h"
#include "model/bill/bill_footer_rules.h"
#include "model/bill/bill_model.h"
#include "model/config/firm.h"
#include "model/config/shop_model.h"
#include "ui/util/icon_provider.h"
#include "util/language.h"
#include "util/toast.h"
#include "widgets/editor/datetime_editor.h"
#include "widgets/list/list_sheet.h"
#include "widgets/widget_theme.h"

#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

namespace {
constexpr char32_t kBillFooterEditIcon = 0xE605;

QLabel *billFooterInfoLabel(const QString &text, QWidget *parent)
{
    auto *l = new QLabel(text, parent);
    l->setObjectName(QStringLiteral("footerLine"));
    l->setStyleSheet(QStringLiteral("color: grey; font-size: 12px;"));
    l->setTextFormat(Qt::PlainText);
    return l;
}

QDateTime billFooterCreateTime(const QString &text)
{
    QDateTime at = QDateTime::fromString(text, QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    if (!at.isValid())
        at = QDateTime::fromString(text, Qt::ISODate);
    return at;
}
} // namespace

BillFooterInfo::BillFooterInfo(BM *bill, BillFooterProvider *footer, QWidget *parent)
    : QFrame(parent), m_bill(bill), m_footer(footer), m_lay(new QVBoxLayout(this))
{
    setObjectName(QStringLiteral("footerInfo"));
    m_lay->setContentsMargins(12, 8, 12, 8);
    if (m_footer)
        connect(m_footer, &BillChangeNotifier::changed, this, &BillFooterInfo::rebuild);
    rebuild();
}

void BillFooterInfo::rebuild()
{
    if (m_content) {
        // The pressed control may be the one whose action led here.
        m_content->hide();
        m_content->deleteLater();
    }
    m_content = new QWidget(this);
    auto *col = new QVBoxLayout(m_content);
    col->setContentsMargins(0, 0, 0, 0);
    col->setSpacing(4);
    const bool draft = m_bill->status == 0;

    m_shop = new QPushButton(BillFooterRules::shopText(m_bill->shopName), m_content);
    m_shop->setObjectName(QStringLiteral("footerShop"));
    m_shop->setFlat(true);
    m_shop->setStyleSheet(QStringLiteral("color: grey; font-size: 12px; text-align: left;"));
    m_shop->setEnabled(draft);
    if (draft) {
        m_shop->setIcon(IconProvider::icon(kBillFooterEditIcon, WidgetTheme::primary(), 14));
        m_shop->setLayoutDirection(Qt::RightToLeft); // the icon after the text
        connect(m_shop, &QPushButton::clicked, this, [this] { pickShop(); });
    }
    col->addWidget(m_shop, 0, Qt::AlignLeft);

    col->addWidget(billFooterInfoLabel(
        BillFooterRules::stateLine(m_bill->typeId, m_bill->source, m_bill->status, m_bill->settle), m_content));
    col->addWidget(billFooterInfoLabel(tt(QStringLiteral("制单人")) + QStringLiteral("：") + m_bill->makerName, m_content));

    DateTimeEditorParams p;
    p.label = billFooterInfoLabel(tt(QStringLiteral("创建时间")) + QStringLiteral("："), nullptr);
    if (const QDateTime at = billFooterCreateTime(m_bill->createTime); at.isValid())
        p.dateTime = at;
    p.editable = draft;
    p.height = 24;
    QPointer<BM> held(m_bill);
    p.onChanged = [held](const QDateTime &d) {
        if (held)
            held->createTime = d.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    };
    m_createTime = new DateTimeEditor(p, m_content);
    m_createTime->setObjectName(QStringLiteral("footerCreateTime"));
    col->addWidget(m_createTime, 0, Qt::AlignLeft);

    for (const QString &line : BillFooterRules::actionLines(*m_bill))
        col->addWidget(billFooterInfoLabel(line, m_content));
    if (!m_bill->summary.isEmpty())
        col->addWidget(billFooterInfoLabel(tt(QStringLiteral("摘要")) + QStringLiteral("：") + m_bill->summary, m_content));
    if (const auto prints = BillFooterRules::printCountLine(m_bill->printCount))
        col->addWidget(billFooterInfoLabel(*prints, m_content));

    m_config = new QPushButton(tt(QStringLiteral("单据配置")), m_content);
    m_config->setObjectName(QStringLiteral("footerConfig"));
    m_config->setFlat(true);
    m_config->setCursor(Qt::PointingHandCursor);
    m_config->setStyleSheet(QStringLiteral("color: %1; font-size: 12px; text-align: left;").arg(WidgetTheme::primary().name()));
    connect(m_config, &QPushButton::clicked, this, [this] { openConfig(); });
    col->addWidget(m_config, 0, Qt::AlignLeft);

    m_lay->addWidget(m_content);
}

QStringList BillFooterInfo::lines() const
{
    QStringList out;
    if (!m_content)
        return out;
    out << m_shop->text().trimmed();
    for (const QLabel *l : m_content->findChildren<QLabel *>(QStringLiteral("footerLine")))
        out << l->text();
    return out;
}

QCoro::Task<void> BillFooterInfo::pickShop()
{
    const ScreenWork::Ticket self = work().alive();
    ShopListQuery query;
    query.pageSize = BillFooterRules::kShopSheetSize;
    const std::optional<QList<ShopListData>> loaded = co_await self(ShopModel::loadList(query));
    if (!loaded || loaded->isEmpty())
        co_return;
    const QList<ShopListData> shops = *loaded;
    ListSheetOptions o;
    o.itemCount = int(shops.size());
    o.builder = [shops](QWidget *context, int i) -> QWidget * {
        auto *l = new QLabel(shops[i].name, context);
        l->setAlignment(Qt::AlignCenter);
        return l;
    };
    const std::optional<int> picked = co_await self(showListSheet(SheetPosition::bottom, o, this));
    if (!picked || *picked < 0 || *picked >= shops.size())
        co_return;
    m_bill->shopName = shops[*picked].name;
    m_bill->shopId = shops[*picked].id;
    if (m_footer)
        m_footer->refresh();
    else
        rebuild();
}

QCoro::Task<void> BillFooterInfo::openConfig()
{
    if (!BillFooterRules::mayOpenConfig(Firm::moduleList)) {
        Toast::show(tt(QStringLiteral("你没有权限进入此模块！")));
        co_return;
    }
    const BillConfigData *config = Firm::billConfig(m_bill->typeId);
    if (!config)
        co_return;
    const ScreenWork::Ticket self = work().alive();
    if ((co_await self(BillPages::factory().openBillConfig(*config))).held())
        rebuild();
}

#include "moc_bill_footer_info.cpp"
