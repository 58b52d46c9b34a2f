#include "pages/mall/promote/limit_info_page.h"

#include "forms/form_routes.h"
#include "model/firm.h"
#include "pages/mall/promote/promote_rows.h"
#include "util/language.h"
#include "util/time_utils.h"
#include "util/toast.h"
#include "widgets/common_widget/card_panel.h"
#include "widgets/dialog/price_level_dialog.h"

#include <QLabel>
#include <QPointer>
#include <QVBoxLayout>

LimitInfoPage::LimitInfoPage(std::optional<qint64> id, QWidget *parent) : InfoPageState(parent), m_id(id) {
    setObjectName(QStringLiteral("LimitInfoPage"));
}

LimitInfoPage::~LimitInfoPage() = default;

QWidget *LimitInfoPage::title() { return new QLabel(tt("限时折扣")); }

QCoro::Task<void> LimitInfoPage::loadData() {
    if (!m_id) {
        m_edit.initLevels(Firm::priceLevelList);
        rebuildBody();
        co_return;
    }
    const ScreenWork::Ticket ticket = work().latest("load");
    // A save before the activity and its goods are in would store defaults and an empty list.
    setPartsLoading();
    const auto record = co_await loadPart(PromoteModel::loadLimitInfo(*m_id), tt(QStringLiteral("活动资料")), ticket);
    if (!record)
        co_return;
    m_edit.load(*record, Firm::priceLevelList);
    QStringList failed;
    if (m_edit.needsGoodsIds()) {
        bool ok = false;
        const QList<qint64> ids = co_await PromoteModel::loadIdList(QStringLiteral("limit"), m_edit.rec.id, &ok);
        if (!ticket)
            co_return;
        if (ok)
            m_edit.goodsIds = ids;
        else
            failed << tt(QStringLiteral("活动货品"));
    }
    rebuildBody();
    setPartsLoaded(failed);
}

QCoro::Task<void> LimitInfoPage::chooseWindow(int choice) {
    if (choice == 0) {
        m_edit.window.wholeDay = true;
        rebuildBody();
        co_return;
    }
    const ScreenWork::Ticket self = work().alive();
    const auto range = co_await PromoteRows::pickWindow(m_edit.window.pickerStart(), m_edit.window.pickerEnd());
    if (!self || !range)
        co_return;
    m_edit.window.pick(range->first, range->second);
    rebuildBody();
}

QCoro::Task<void> LimitInfoPage::chooseRepeat(int position) {
    std::optional<QStringList> days;
    const ScreenWork::Ticket self = work().alive();
    if (position > 0)
        days = co_await PromoteRows::pickDays(position, PromoteRepeat::marked(m_edit.rec.repeatDays, position));
    if (!self)
        co_return;
    m_edit.chooseRepeat(position, days);
    rebuildBody();
}

QCoro::Task<void> LimitInfoPage::chooseGoods(int choice) {
    m_edit.rec.selectGoodsType = choice;
    const ScreenWork::Ticket self = work().alive();
    if (choice > 0) {
        const auto ids = co_await PromoteRows::pickPromoteGoods(m_edit.goodsIds, choice);
        if (!self)
            co_return;
        if (ids)
            m_edit.goodsIds = *ids;
    }
    rebuildBody();
}

QCoro::Task<void> LimitInfoPage::chooseCustomers(int choice) {
    const ScreenWork::Ticket self = work().alive();
    if (choice == 0) {
        m_edit.rec.tpList = QString();
    } else {
        SelectPriceLevelOptions o;
        o.selectLevelList = m_edit.customers.chosen;
        const QList<PriceLevelData> picked = co_await selectPriceLevel(o);
        if (!self)
            co_return;
        m_edit.rec.tpList = m_edit.customers.choose(picked);
    }
    rebuildBody();
}

QWidget *LimitInfoPage::buildBody() {
    auto *fields = new QWidget;
    auto *col = new QVBoxLayout(fields);
    col->setContentsMargins(0, 0, 0, 0);
    col->addWidget(PromoteRows::field(tt("活动名称"), m_edit.rec.name.value_or(QString()),
                                      [this](const QString &t) { m_edit.rec.name = t; }, QStringLiteral("name")));
    col->addWidget(PromoteRows::period(tt("活动日期"), m_edit.period.begin, m_edit.period.end,
                                       [this](std::optional<QDateTime> b, std::optional<QDateTime> e) {
                                           if (b)
                                               m_edit.period.pickBegin(b->date());
                                           if (e)
                                               m_edit.period.pickEnd(e->date());
                                           m_edit.rec.beginDate = timeToDate(m_edit.period.begin);
                                           m_edit.rec.endDate = timeToDate(m_edit.period.end);
                                       }));
    col->addWidget(PromoteRows::choice(tt("限定时间"), m_edit.window.shown(), {tt("不限"), tt("限时，去选择时间范围")},
                                       QStringLiteral("window"), [this](int i) { chooseWindow(i); }));
    col->addWidget(PromoteRows::choice(tt("连续方式"), PromoteRepeat::shown(m_edit.rec.repeatType, m_edit.rec.repeatDays),
                                       {tt("每天"), tt("每周"), tt("每月")}, QStringLiteral("repeat"),
                                       [this](int i) { chooseRepeat(i); }));
    col->addWidget(PromoteRows::choice(tt("参与货品"),
                                       PromoteText::goodsRow(m_edit.rec.selectGoodsType.value_or(0), m_edit.goodsIds.size()),
                                       {tt("全部货品"), tt("添加参与货品"), tt("添加不参与货品")}, QStringLiteral("goods"),
                                       [this](int i) { chooseGoods(i); }));
    col->addWidget(PromoteRows::choice(tt("参与客户"), m_edit.customers.shown(m_edit.rec.tpList),
                                       {tt("全部客户"), tt("按报价类型选择")}, QStringLiteral("customers"),
                                       [this](int i) { chooseCustomers(i); }));
    col->addWidget(PromoteRows::status(tt("活动状态"), m_edit.rec.status == 1,
                                       [this](bool on) { m_edit.rec.status = on ? 1 : 0; }));
    auto *note = new QLabel(QStringLiteral("┋") + tt("活动折扣") + QStringLiteral("┋\n") +
                            tt("说明：不输入代表不打折，输入0.8代表8折, 输入0.75代表75折"));
    note->setStyleSheet(QStringLiteral("color: grey;"));
    note->setWordWrap(true);
    col->addWidget(note);
    for (int i = 0; i < m_edit.rates.size(); ++i) {
        auto *suffix = new QLabel(tt("折"));
        QWidget *row = PromoteRows::field(m_edit.rates[i].levelName.value_or(QString()), m_edit.rateText(i),
                                          [this, i](const QString &t) { m_edit.setRate(i, t); },
                                          QStringLiteral("rate%1").arg(i), PromoteMoney::discountDecimals(), 10,
                                          tt("输入"));
        auto *line = new QWidget;
        auto *l = new QHBoxLayout(line);
        l->setContentsMargins(0, 0, 10, 0);
        l->addWidget(row, 1);
        l->addWidget(suffix);
        col->addWidget(line);
    }
    CardContainerParams cp;
    cp.crossAxisAlignment = CrossAxisAlignment::stretch;
    return new CardContainer({fields}, cp);
}

QCoro::Task<void> LimitInfoPage::onSaveInfo() {
    if (const auto problem = m_edit.saveProblem()) {
        Toast::show(*problem);
        co_return;
    }
    if (const auto problem = m_edit.complete()) {
        Toast::show(*problem);
        co_return;
    }
    const ScreenWork::Ticket self = work().alive();
    const auto answer = co_await PromoteModel::save(QStringLiteral("mall/limit/info"), !m_edit.rec.id, m_edit.body());
    if (!self || !answer.accepted)
        co_return;
    Toast::show(tt("保存成功！"));
    m_edit.rec.id = answer.record;
    Routes::inst().back(QVariant::fromValue(m_edit.rec));
}

#include "moc_limit_info_page.cpp"
