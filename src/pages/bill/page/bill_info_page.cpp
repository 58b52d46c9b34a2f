// The bill page; see bill_info_page.h.
#include "pages/bill/page/bill_info_page.h"

#include "nav/form_routes_list.h"
#include "model/bill/bill_form_rules.h"
#include "model/bill/bill_page_rules.h"
#include "pages/bill/info/bill_normal_info.h"
#include "pages/bill/info/bill_receipt_info.h"
#include "pages/bill/page/bill_money_bodies.h"
#include "ui/util/icon_provider.h"
#include "util/language.h"
#include "widgets/dialog/dialog_function.h"
#include "widgets/widget_theme.h"

#include <QCoroCore>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

namespace {
std::optional<qint64> billInfoRouteInt(const RouteArgs &a, const char *key)
{
    const auto it = a.find(key);
    if (it == a.end() || it->is_null())
        return std::nullopt;
    if (it->is_number_integer())
        return it->get<qint64>();
    if (it->is_number())
        return qint64(it->get<double>());
    return std::nullopt;
}

QPushButton *billInfoBarButton(const QString &name, const QString &text, const QString &hint, QWidget *parent)
{
    auto *b = new QPushButton(text, parent);
    b->setObjectName(name);
    b->setToolTip(hint);
    b->setFlat(true);
    return b;
}

// An icon is drawn from the icon font: as text in the screen's font it showed another font's
// glyph or a box, and its measure searched every installed font for the code point.
QPushButton *billInfoBarButton(const QString &name, char32_t icon, const QString &hint, QWidget *parent)
{
    auto *b = billInfoBarButton(name, QString(), hint, parent);
    b->setIcon(IconProvider::icon(icon, WidgetTheme::icon(), 20));
    b->setIconSize(QSize(20, 20));
    return b;
}
} // namespace

QWidget *BillInfoPage::fromRoute(const RouteArgs &arguments)
{
    if (!arguments.is_object())
        return nullptr;
    BillPageArgs a;
    const std::optional<qint64> type = billInfoRouteInt(arguments, "typeId");
    if (!type)
        return nullptr;
    a.typeId = billTypeKept(*type);
    a.id = billInfoRouteInt(arguments, "id");
    if (!a.id)
        a.id = billInfoRouteInt(arguments, "billId");
    a.status = billInfoRouteInt(arguments, "status");
    a.tpId = billInfoRouteInt(arguments, "tpId");
    a.tpAddrId = billInfoRouteInt(arguments, "tpAddrId");
    a.shopId = billInfoRouteInt(arguments, "shopId");
    if (const auto it = arguments.find("shopName"); it != arguments.end() && it->is_string())
        a.shopName = QString::fromStdString(it->get<std::string>());
    if (const auto it = arguments.find("nextBillList"); it != arguments.end())
        a.nextBillList = BillFormRules::billListFromJson(*it);
    return new BillInfoPage(std::move(a));
}

QCoro::Task<void> BillInfoPage::open(BillPageArgs args)
{
    // The navigator's refusal replaces the notice with its own message.
    if (args.id)
        showLoadingBill();
    ToOptions options;
    options.arguments = RouteArgs{{"typeId", billTypeNumber(args.typeId)}};
    co_await Routes::inst().to(new BillInfoPage(std::move(args)), options);
}

BillInfoPage::BillInfoPage(BillPageArgs args, QWidget *parent)
    : QWidget(parent), m_ctrl(new BillPageController(std::move(args), this))
{
    setObjectName(QStringLiteral("BillInfoPage"));
    setFocusPolicy(Qt::StrongFocus);
    auto *lay = new QVBoxLayout(this);
    auto *bar = new QHBoxLayout();
    // The back arrow leaves at once, without the leaving check.
    auto *back = billInfoBarButton(QStringLiteral("billBack"), QStringLiteral("‹"), tt("返回"), this);
    connect(back, &QPushButton::clicked, this, [] { Routes::inst().back(); });
    bar->addWidget(back);
    auto *titles = new QVBoxLayout();
    m_title = new QLabel(this);
    m_title->setObjectName(QStringLiteral("billTitle"));
    m_title->setTextFormat(Qt::PlainText);
    titles->addWidget(m_title);
    m_code = billInfoBarButton(QStringLiteral("billCode"), QString(), tt("请输入单据编号"), this);
    m_code->setStyleSheet(QStringLiteral("color:grey;font-size:11px;text-align:left;"));
    connect(m_code, &QPushButton::clicked, this, [this] { m_ctrl->editCode(); });
    titles->addWidget(m_code);
    bar->addLayout(titles, 1);
    m_lost = billInfoBarButton(QStringLiteral("lostBill"), char32_t(0xE6A0), tt("未保存单据"), this);
    connect(m_lost, &QPushButton::clicked, this, [this] { m_ctrl->offerLostBill(); });
    bar->addWidget(m_lost);
    m_prev = billInfoBarButton(QStringLiteral("previousBill"), QStringLiteral("‹‹"), tt("上一张单据"), this);
    connect(m_prev, &QPushButton::clicked, this, [this] { m_ctrl->stepPrevious(); });
    bar->addWidget(m_prev);
    m_next = billInfoBarButton(QStringLiteral("nextBill"), QStringLiteral("››"), tt("下一张单据"), this);
    connect(m_next, &QPushButton::clicked, this, [this] { m_ctrl->stepNext(); });
    bar->addWidget(m_next);
    auto *list = billInfoBarButton(QStringLiteral("billList"), char32_t(0xE6B3), tt("单据列表"), this);
    connect(list, &QPushButton::clicked, this, [this] {
        RouteArgs a{{"typeIdList", {billTypeNumber(m_ctrl->bm->typeId)}}};
        Routes::inst().to(FormRouteList::buildForm(route::BillListPage, a));
    });
    bar->addWidget(list);
    lay->addLayout(bar);
    m_bodyBox = new QVBoxLayout();
    lay->addLayout(m_bodyBox, 1);

    const ScreenWork::Ticket self = work().alive();
    m_ctrl->closePage = [self] {
        if (self)
            Routes::inst().back();
    };
    m_ctrl->rebuildPage = [self, this] {
        if (!self)
            return;
        this->rebuildTitle();
        if (auto *normal = qobject_cast<BillNormalInfo *>(this->m_body))
            normal->rebuildSoon();
        else if (auto *money = qobject_cast<BillMoneyBodyBase *>(this->m_body))
            money->rebuild();
    };
    connect(m_ctrl->body, &BillChangeNotifier::changed, this, [this] {
        rebuildTitle();
        rebuildBody();
    });
    connect(m_ctrl->head, &BillChangeNotifier::changed, this, &BillInfoPage::rebuildTitle);
    rebuildTitle();
    rebuildBody();
    m_ctrl->loadData(m_ctrl->args().id, m_ctrl->args().typeId);
}

void BillInfoPage::rebuildTitle()
{
    BM *bm = m_ctrl->bm;
    m_title->setText(BillPageRules::typeName(bm->typeId));
    m_title->setStyleSheet(bm->source == 2 ? QStringLiteral("font-weight:bold;color:#F13D92;")
                                           : QStringLiteral("font-weight:bold;"));
    m_code->setText(BillPageRules::codeText(bm->code));
    m_lost->setVisible(m_ctrl->lostBillShown());
    m_prev->setVisible(m_ctrl->stepShown());
    m_next->setVisible(m_ctrl->stepShown());
}

void BillInfoPage::rebuildBody()
{
    BM *bm = m_ctrl->bm;
    // A body lives as long as its type: stepping to a bill of another group replaces it.
    if (m_body && m_bodyType == bm->typeId)
        return;
    if (m_body) {
        m_body->hide();
        m_body->deleteLater();
        m_body = nullptr;
    }
    m_bodyType = bm->typeId;
    BillBodyArgs a{bm, m_ctrl->head, m_ctrl->body, m_ctrl->footer, m_ctrl->args().onChanged, m_ctrl->args().onRemoved};
    switch (BillPageRules::bodyKind(bm->typeId)) {
    case BillBodyKind::Goods:
    {
        auto *goods = new BillNormalInfo(m_ctrl->head, m_ctrl->body, m_ctrl->footer, bm, this);
        goods->onDeleted = m_ctrl->args().onRemoved;
        goods->onSaved = m_ctrl->args().onChanged;
        m_body = goods;
        break;
    }
    case BillBodyKind::Expense:
        m_body = new BillExpenseInfo(a, this);
        break;
    case BillBodyKind::Account:
        m_body = new BillAccountInfo(a, this);
        break;
    case BillBodyKind::Receipt:
        m_body = new BillReceiptInfo(m_ctrl->head, m_ctrl->body, m_ctrl->footer, bm, m_ctrl->args().onRemoved,
                                     m_ctrl->args().onChanged, this);
        break;
    case BillBodyKind::Empty:
        m_body = new QWidget(this);
        m_body->setObjectName(QStringLiteral("emptyBillBody"));
        break;
    }
    m_bodyBox->addWidget(m_body);
}

void BillInfoPage::showEvent(QShowEvent *e)
{
    QWidget::showEvent(e);
    guardRoute();
}

void BillInfoPage::guardRoute()
{
    DialogRoute *route = m_guarded ? nullptr : DialogRoute::of(this);
    if (!route)
        return;
    m_guarded = true;
    // The back request of the system (Escape, the window's back) runs the leaving check.
    const ScreenWork::Ticket self = work().alive();
    route->willPop = [self, this] {
        if (!self)
            return true;
        this->requestLeave();
        return false;
    };
}

void BillInfoPage::keyPressEvent(QKeyEvent *e)
{
    if (e->key() == Qt::Key_Escape) {
        requestLeave();
        return;
    }
    QWidget::keyPressEvent(e);
}

QCoro::Task<void> BillInfoPage::requestLeave()
{
    if (m_leaving)
        co_return;
    m_leaving = true;
    const ScreenWork::Ticket self = work().alive();
    if (QWidget *focused = focusWidget())
        focused->clearFocus();
    const ScreenWork::Answer<bool> go = co_await self(m_ctrl->leave());
    if (!go.held())
        co_return;
    m_leaving = false;
    if (!go.answer())
        co_return;
    if (DialogRoute *route = DialogRoute::of(this)) {
        route->willPop = nullptr;
        route->pop();
    } else {
        Routes::inst().back();
    }
}

#include "moc_bill_info_page.cpp"
