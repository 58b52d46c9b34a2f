#include "pages/mall/promote/special_info_page.h"

#include "nav/form_routes_list.h"
#include "pages/mall/promote/promote_rows.h"
#include "widgets/common_widget/label_card.h"
#include "widgets/common_widget/tap_card.h"

#include "ui/util/icon_provider.h"
#include "util/dialog_hooks.h"
#include "util/pub_function.h"
#include "widgets/widget_theme.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

SpecialInfoPage::SpecialInfoPage(std::optional<qint64> id, QWidget *parent) : PromoteEditorPage(id, parent) {
    setObjectName(QStringLiteral("SpecialInfoPage"));
}

SpecialInfoPage::~SpecialInfoPage() = default;

QWidget *SpecialInfoPage::title() { return new QLabel(tt("特价促销")); }

namespace specialpage {
qint64 defaultLevelId() { return Firm::defaultPriceLevel ? Firm::defaultPriceLevel->id.value_or(0) : 0; }
} // namespace specialpage

QCoro::Task<void> SpecialInfoPage::loadData() {
    if (!m_id) {
        co_await loadMore(true);
        co_return;
    }
    const ScreenWork::Ticket self = work().latest(slot::load);
    // A save before the activity and its goods prices are in would store defaults over them.
    setPartsLoading();
    const auto record = co_await loadPart(PromoteModel::loadSpecialInfo(*m_id), tt(QStringLiteral("活动资料")), self);
    if (!record)
        co_return;
    m_edit.load(*record, Firm::priceLevelList);
    const auto goods = co_await self(loadMore(true));
    if (!goods.held())
        co_return;
    setPartsLoaded(goods.answer() ? QStringList() : QStringList{tt(QStringLiteral("活动货品"))});
}

QCoro::Task<bool> SpecialInfoPage::loadMore(bool reset) {
    const ScreenWork::Ticket self = work().alive();
    bool loaded = true;
    if (reset) {
        m_rows.clear();
        m_pages = 0;
    }
    const QList<qint64> slice = m_edit.goodsIds().mid(qsizetype(m_pages) * kPageSize, kPageSize);
    if (!slice.isEmpty()) {
        const auto answer = co_await self(PromoteModel::loadSpecialGoods(specialpage::defaultLevelId(), slice, m_edit.rec.id));
        if (!self)
            co_return false;
        const std::optional<QList<SpecialGoodsData>> &rows = answer;
        loaded = rows.has_value();
        if (rows) {
            m_edit.takeGoods(slice, *rows);
            for (qint64 id : slice)
                for (const SpecialGoodsData &g : *rows)
                    if (g.id == id) {
                        m_rows << g;
                        break;
                    }
            ++m_pages;
        }
    }
    m_more = qsizetype(m_pages) * kPageSize < m_edit.goodsIds().size();
    rebuildBody();
    co_return loaded;
}

QCoro::Task<void> SpecialInfoPage::addGoods() {
    const ScreenWork::Ticket self = work().alive();
    const auto ids = co_await self(PromoteRows::pickGoods());
    if (!ids)
        co_return;
    m_edit.appendGoods(*ids);
    co_await loadMore(true);
}

QCoro::Task<void> SpecialInfoPage::clearGoods() {
    if (!DialogHooks::showConfirm)
        co_return;
    ConfirmRequest ask;
    ask.content = tt("确认清空当前所有货品吗?");
    const ScreenWork::Ticket self = work().alive();
    if (!(co_await self(DialogHooks::showConfirm(std::move(ask)))).yes())
        co_return;
    m_edit.clearGoods();
    co_await loadMore(true);
}

void SpecialInfoPage::removeGoods(qint64 id) {
    m_edit.removeGoods(id);
    m_rows.removeIf([id](const SpecialGoodsData &g) { return g.id == id; });
    rebuildBody();
}

QCoro::Task<void> SpecialInfoPage::chooseGoods(int) { co_await addGoods(); }

QWidget *SpecialInfoPage::buildBody() {
    auto *fields = new QWidget;
    QVBoxLayout *col =
        PromoteRows::column(fields, {nameRow(), periodRow(), windowRow(), repeatRow(), customersRow(), statusRow()});
    auto *head = new QWidget;
    auto *hl = new QHBoxLayout(head);
    hl->setContentsMargins(10, 8, 10, 0);
    auto *heading = new QLabel(QStringLiteral("┋") + tt("特价货品") + QStringLiteral("┋（0~999）"));
    heading->setStyleSheet(QStringLiteral("color: grey;"));
    hl->addWidget(heading, 1);
    if (!m_rows.isEmpty()) {
        auto *clear = new QPushButton(IconProvider::icon(0xE6AB, WidgetTheme::grey(), 16), QString());
        clear->setObjectName(QStringLiteral("clearGoods"));
        QObject::connect(clear, &QPushButton::clicked, this, [this] { clearGoods(); });
        hl->addWidget(clear);
        auto *add = new QPushButton(IconProvider::icon(0xE622, WidgetTheme::primary(), 16), QString());
        add->setObjectName(QStringLiteral("addGoods"));
        QObject::connect(add, &QPushButton::clicked, this, [this] { addGoods(); });
        hl->addWidget(add);
    }
    col->addWidget(head);
    if (m_rows.isEmpty()) {
        auto *add = new QPushButton(QStringLiteral("+"));
        add->setObjectName(QStringLiteral("addBox"));
        add->setStyleSheet(QStringLiteral("border: 1px dotted grey; padding: 12px;"));
        QObject::connect(add, &QPushButton::clicked, this, [this] { addGoods(); });
        col->addWidget(add);
    }
    const QString levelName = Firm::defaultPriceLevel ? Firm::defaultPriceLevel->name.value_or(QString()) : QString();
    for (const SpecialGoodsData &g : m_rows) {
        const qint64 gid = g.id.value_or(0);
        auto *item = new QWidget;
        item->setObjectName(QStringLiteral("goods%1").arg(gid));
        auto *il = new QVBoxLayout(item);
        il->setContentsMargins(10, 6, 10, 6);
        auto *top = new QHBoxLayout;
        auto *del = new QPushButton(IconProvider::icon(0xE6AB, WidgetTheme::grey(), 16), QString());
        del->setObjectName(QStringLiteral("removeGoods"));
        QObject::connect(del, &QPushButton::clicked, this, [this, gid] { removeGoods(gid); });
        top->addWidget(del);
        GoodsImageParams img;
        img.photo = g.photo.value_or(QString());
        img.styleSuffix = QStringLiteral("?imageMogr2/crop/200x200/gravity/center");
        auto *photo = new GoodsImageWidget(img);
        photo->setObjectName(QStringLiteral("goodsPhoto"));
        top->addWidget(photo);
        // The goods record opens as a window; a placeholder of the route table until it exists.
        auto *nameTap = new TapCard(
            [gid] { Routes::inst().to(FormRouteList::buildForm(route::GoodsInfoPage, RouteArgs{{"id", gid}})); },
            nullptr);
        nameTap->setObjectName(QStringLiteral("goodsName"));
        auto *nl = new QVBoxLayout(nameTap);
        nl->setContentsMargins(0, 0, 0, 0);
        auto *name = new QLabel(g.code.value_or(QString()) + g.name.value_or(QString()));
        name->setStyleSheet(QStringLiteral("font-weight: bold;"));
        name->setWordWrap(true);
        // Two lines at most.
        name->setMaximumHeight(name->fontMetrics().lineSpacing() * 2 + 2);
        nl->addWidget(name);
        top->addWidget(nameTap, 1);
        il->addLayout(top);
        for (const SpecialGoodsDataPriceList &p : g.priceList) {
            const qint64 spec = p.specId.value_or(0);
            auto *line = new QWidget;
            auto *ll = new QHBoxLayout(line);
            ll->setContentsMargins(0, 0, 0, 0);
            auto *left = new QLabel(tt("规格") + QStringLiteral("：") + p.specName.value_or(QString()) + QLatin1Char('\n') +
                                    levelName + QStringLiteral("：") +
                                    (p.price ? numToStr(*p.price) : tt("未设置")));
            ll->addWidget(left, 1);
            ll->addWidget(PromoteRows::field(tt("特价："), m_edit.priceText(gid, spec),
                                             [this, gid, spec](const QString &t) { m_edit.setPrice(gid, spec, t); },
                                             QStringLiteral("price_%1_%2").arg(gid).arg(spec),
                                             PromoteMoney::priceDecimals(), 12, tt("请输入"), 50, true),
                          1);
            il->addWidget(line);
        }
        col->addWidget(item);
    }
    if (m_more) {
        auto *more = new QPushButton(tt("加载更多"));
        more->setObjectName(QStringLiteral("loadMore"));
        QObject::connect(more, &QPushButton::clicked, this, [this] { loadMore(); });
        col->addWidget(more);
    }
    return PromoteRows::card(fields);
}

QCoro::Task<void> SpecialInfoPage::onSaveInfo() {
    if (PromoteRows::refused(m_edit.saveProblem()))
        co_return;
    const ScreenWork::Ticket self = work().alive();
    // Goods whose page was never shown still need their prices checked and sent.
    const QList<qint64> unloaded = m_edit.unloadedIds();
    if (!unloaded.isEmpty()) {
        const auto rows = co_await self(PromoteModel::loadSpecialGoods(specialpage::defaultLevelId(), unloaded, m_edit.rec.id));
        if (!rows)
            co_return;
        m_edit.takeGoods(unloaded, *rows);
    }
    if (PromoteRows::refused(m_edit.complete()))
        co_return;
    co_await saveAndClose(QStringLiteral("mall/special/info"));
}

#include "moc_special_info_page.cpp"
