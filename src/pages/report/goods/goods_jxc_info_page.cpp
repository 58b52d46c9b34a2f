#include "pages/report/goods/goods_jxc_info_page.h"

#include "nav/form_routes.h"
#include "nav/form_routes_list.h"
#include "pages/bill/page/bill_info_page.h"
#include "pages/report/report_body_parts.h"
#include "forms/report/goods/goods_jxc_info_form.h"
#include "model/report/cust_report_rules.h"
#include "model/config/firm.h"
#include "model/report/goods_report_rules.h"
#include "model/report/goods_total_model.h"
#include "util/env.h"
#include "util/language.h"
#include "util/time_utils.h"
#include "widgets/common_widget/label_card.h"
#include "widgets/dialog/dialog_function.h"
#include "widgets/editor/date_scope_selector.h"
#include "widgets/widget_theme.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QTimer>
#include <QVBoxLayout>

GoodsJxcInfoPage::GoodsJxcInfoPage(GoodsJxcListData goods, std::shared_ptr<GoodsTotalModel> model, QWidget *parent)
    : ListPageState<GoodsJxcInfoData>(parent), m_goods(std::move(goods)), m_header(m_goods), m_model(std::move(model)) {
    setObjectName(QStringLiteral("GoodsJxcInfoPage"));
    pageSize = kPageSize;
}

QWidget *GoodsJxcInfoPage::title() {
    auto *box = new QWidget;
    auto *col = new QVBoxLayout(box);
    col->setContentsMargins(0, 0, 0, 0);
    col->setSpacing(0);
    auto *name = plainLabel(m_goods.goodsName.value_or(QString()), textStyle(15, {}, true), QStringLiteral("goodsName"));
    name->setAlignment(Qt::AlignCenter);
    auto *sub = plainLabel(tt(QStringLiteral("进销存详情")), textStyle(12, WidgetTheme::grey()));
    sub->setAlignment(Qt::AlignCenter);
    col->addWidget(name);
    col->addWidget(sub);
    return box;
}

QWidget *GoodsJxcInfoPage::buildListHead() {
    auto *head = new QWidget;
    auto *col = new QVBoxLayout(head);
    auto *top = new QHBoxLayout;
    const QString photo = m_goods.photo.value_or(QString());
    if (!photo.isEmpty()) {
        GoodsImageWidget *image = reportbody::goodsPhoto(photo, 50, head);
        image->setObjectName(QStringLiteral("goodsPhoto"));
        top->addWidget(image);
    }
    DateScopeComboParams dp;
    dp.start = m_model->filter->startTime;
    dp.end = m_model->filter->endTime;
    const ScreenWork::Ticket self = work().alive();
    dp.onChanged = [self, this](std::optional<QDateTime> s, std::optional<QDateTime> e, TimeScopeType) {
        if (self)
            this->setRange(s, e);
    };
    m_dates = new DateScopeCombo(dp, head);
    top->addWidget(m_dates, 1);
    col->addLayout(top);
    m_blocks = new QWidget(head);
    m_blocks->setObjectName(QStringLiteral("jxcBlocks"));
    auto *blocks = new QHBoxLayout(m_blocks);
    blocks->setContentsMargins(0, 8, 0, 8);
    col->addWidget(m_blocks);
    auto *titleRow = new QHBoxLayout;
    titleRow->addWidget(plainLabel(QString(QChar(0x25A4)), textStyle(14, WidgetTheme::primary())));
    titleRow->addWidget(plainLabel(tt(QStringLiteral("进销存历史")), textStyle(14, {}, true)));
    titleRow->addStretch(1);
    col->addLayout(titleRow);
    rebuildBlocks();
    return head;
}

void GoodsJxcInfoPage::rebuildBlocks() {
    if (!m_blocks)
        return;
    auto *row = static_cast<QHBoxLayout *>(m_blocks->layout());
    while (QLayoutItem *item = row->takeAt(0)) {
        if (QWidget *w = item->widget())
            w->deleteLater();
        delete item;
    }
    for (const goodsreport::JxcBlock &b : goodsreport::jxcCompactBlocks(m_header)) {
        auto *block = new QWidget(m_blocks);
        block->setObjectName(QStringLiteral("jxcBlock"));
        auto *c = new QVBoxLayout(block);
        c->setContentsMargins(0, 0, 0, 0);
        for (const auto &[text, style] : {std::pair{b.label, textStyle(12, WidgetTheme::grey())},
                                          std::pair{b.qty, textStyle(13, {}, true)},
                                          std::pair{b.total, textStyle(12)}}) {
            auto *l = plainLabel(text, style);
            l->setAlignment(Qt::AlignCenter);
            c->addWidget(l);
        }
        row->addWidget(block, 1);
    }
}

QStringList GoodsJxcInfoPage::blockTexts() const {
    QStringList out;
    for (const goodsreport::JxcBlock &b : goodsreport::jxcCompactBlocks(m_header))
        out << b.label + QLatin1Char(' ') + b.qty + QLatin1Char(' ') + b.total;
    return out;
}

QCoro::Task<std::optional<QList<GoodsJxcInfoData>>> GoodsJxcInfoPage::loadPageData(int page) {
    const std::shared_ptr<GoodsTotalModel> model = m_model;
    const qint64 goodsId = m_goods.goodsId.value_or(0);
    const int size = pageSize;
    const QList<GoodsJxcInfoData> moves = co_await model->getGoodsJxcHistory(goodsId, page, size);
    co_return moves;
}

QWidget *GoodsJxcInfoPage::buildListItem(int, const GoodsJxcInfoData &row) {
    auto *card = new QWidget;
    auto *line = new QHBoxLayout(card);
    auto *left = new QVBoxLayout;
    left->addWidget(plainLabel(Firm::billTypeName(row.typeId.value_or(BillType::Opening)), textStyle(14, {}, true),
                               QStringLiteral("moveType")));
    const TextStyle small = textStyle(12, WidgetTheme::grey());
    left->addWidget(plainLabel(timeStrToDate(row.date), small, QStringLiteral("moveDate")));
    left->addWidget(plainLabel(row.summary.value_or(QString()), small, QStringLiteral("moveSummary")));
    line->addLayout(left, 1);
    auto *right = new QVBoxLayout;
    auto *qty = plainLabel(goodsreport::jxcItemQtyText(row), textStyle(13), QStringLiteral("moveQty"));
    auto *total = plainLabel(goodsreport::jxcItemTotalText(row), textStyle(13), QStringLiteral("moveTotal"));
    qty->setAlignment(Qt::AlignRight);
    total->setAlignment(Qt::AlignRight);
    right->addWidget(qty);
    right->addWidget(total);
    line->addLayout(right);
    return card;
}

QCoro::Task<void> GoodsJxcInfoPage::setRange(std::optional<QDateTime> start, std::optional<QDateTime> end) {
    // Only the header of the latest period change is shown.
    const ScreenWork::Ticket self = work().latest(slot::header);
    const std::shared_ptr<GoodsTotalModel> model = m_model;
    model->filter->startTime = start.value_or(QDateTime(QDate(1900, 1, 1), QTime(0, 0)));
    model->filter->endTime = end.value_or(TimeUtils::now());
    const qint64 goodsId = m_goods.goodsId.value_or(0);
    auto reload = loadListData(true);
    const nlohmann::ordered_json sums = co_await model->getGoodsJxcListSum(goodsId);
    if (!co_await self(std::move(reload)))
        co_return;
    m_header = goodsreport::headerFromSums(sums);
    rebuildBlocks();
}

QList<BillListItem> GoodsJxcInfoPage::loadedBills() const {
    QList<nlohmann::ordered_json> list;
    for (const GoodsJxcInfoData &r : rows)
        list.append(GoodsJxcInfoDataToJson(r).value_or(nlohmann::ordered_json::object()));
    return custreport::billListItems(list);
}

QList<BillListItem> GoodsJxcInfoPage::openBill(const GoodsJxcInfoData &row) {
    const QList<BillListItem> bills = loadedBills();
    reportbody::openBill(row.typeId.value_or(BillType::Opening), row.id, bills);
    return bills;
}

QWidget *GoodsJxcInfoPage::openFromRecord(QWidget *recordPage, const GoodsJxcListData &goods,
                                          std::shared_ptr<GoodsTotalModel> model) {
    if (ENV::isDesktop) {
        if (recordPage && (RouteTag::of(recordPage) || WindowProvider::of(recordPage)))
            Routes::inst().back();
        auto *form = new GoodsJxcInfoForm(goods, std::move(model));
        QPointer<QWidget> opened(form);
        FormRoutes::newTab(form, route::GoodsJxcInfoForm,
                           ttArgs(QStringLiteral("%s进销存详情"), {goods.goodsName.value_or(QString())}));
        return opened;
    }
    auto *page = new GoodsJxcInfoPage(goods, std::move(model));
    Routes::inst().to(page);
    return page;
}

#include "moc_goods_jxc_info_page.cpp"
