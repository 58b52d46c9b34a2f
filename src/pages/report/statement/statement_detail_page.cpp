#include "pages/report/statement/statement_detail_page.h"
#include "pages/report/report_body_parts.h"

#include "entity/bill/bill_type.h"
#include "nav/form_routes.h"
#include "nav/form_routes_list.h"
#include "model/report/statement_model.h"
#include "pages/report/statement/statement_preview_page.h"
#include "util/decimal.h"
#include "util/dialog_hooks.h"
#include "util/language.h"
#include "util/pub_function.h"
#include "util/pub_value.h"
#include "util/sp_util.h"
#include "util/toast.h"
#include "widgets/button/ex_icon_button.h"
#include "widgets/dialog/dialog_function.h"
#include "widgets/editor/date_scope_selector.h"
#include "widgets/list/list_sheet.h"
#include "widgets/state_page/list_page_state.h"
#include "widgets/tovana/list_footer.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTextDocumentFragment>
#include <QTimer>
#include <QVBoxLayout>

namespace {
constexpr qsizetype kStmtPageLineNoteFrom = 99;
const QString kStmtPageWarn = QStringLiteral("#FF5A1F");
const QString kStmtPageGreen = QStringLiteral("#2BA245");

bool statementPageZh() { return Language::currLan().isChinese(); }

QLabel *statementPageLabel(const QString &text, const QString &style = QString()) {
    auto *l = new QLabel(text);
    l->setTextFormat(Qt::RichText);
    if (!style.isEmpty())
        l->setStyleSheet(style);
    l->setWordWrap(true);
    return l;
}

// A card that reports a click.
class StatementCard : public QWidget {
public:
    explicit StatementCard(std::function<void()> onTap) : m_onTap(std::move(onTap)) {
        setAttribute(Qt::WA_StyledBackground);
        setStyleSheet(QStringLiteral("background:white;"));
        setCursor(Qt::PointingHandCursor);
    }

protected:
    void mouseReleaseEvent(QMouseEvent *e) override {
        if (e->button() == Qt::LeftButton && m_onTap)
            m_onTap();
    }

private:
    std::function<void()> m_onTap;
};
} // namespace

StatementDetailPage::StatementDetailPage(StatementListData partner, QWidget *parent)
    : QWidget(parent), m_partner(std::move(partner)) {
    setObjectName(QStringLiteral("StatementDetailPage"));
    auto *root = new QVBoxLayout(this);
    if (!m_partner.id) {
        m_closing = true;
        QTimer::singleShot(0, this, [] { Routes::inst().back(); });
        return;
    }
    m_model = new StatementModel(*m_partner.id, m_partner.name.value_or(QString()), this);
    if (!m_partner.email.isEmpty())
        m_model->tpEmail = m_partner.email;
    m_model->simpleMode = SpUtil::getBool(kSimpleModeKey);
    if (m_partner.type == 1) {
        m_model->moneyTitle = tt(QStringLiteral("收款"));
        m_model->totalTitle = tt(QStringLiteral("应收"));
    } else if (m_partner.type == 0) {
        m_model->moneyTitle = tt(QStringLiteral("付款"));
        m_model->totalTitle = tt(QStringLiteral("应付"));
    }

    auto *bar = new QHBoxLayout;
    auto *title = new QLabel(m_model->tpName + tt(QStringLiteral("对账单")));
    title->setObjectName(QStringLiteral("statementTitle"));
    title->setTextFormat(Qt::PlainText); // a partner's name is never markup
    QFont bold = title->font();
    bold.setBold(true);
    title->setFont(bold);
    title->setWordWrap(true);
    bar->addWidget(title, 1);
    m_searchButton = new QPushButton;
    m_searchButton->setObjectName(QStringLiteral("statementSearch"));
    connect(m_searchButton, &QPushButton::clicked, this, [this] { askSearch(); });
    bar->addWidget(m_searchButton);
    root->addLayout(bar);

    auto *tools = new QHBoxLayout;
    m_sortButton = new QPushButton;
    m_sortButton->setObjectName(QStringLiteral("statementSort"));
    connect(m_sortButton, &QPushButton::clicked, this, &StatementDetailPage::openSortSheet);
    tools->addWidget(m_sortButton, 2);
    DateScopeComboParams dp;
    dp.start = m_model->startDate;
    dp.end = m_model->endDate;
    dp.initialType = TimeScopeType::all;
    dp.onChanged = [this](std::optional<QDateTime> s, std::optional<QDateTime> e, TimeScopeType) { setRange(s, e); };
    tools->addWidget(new DateScopeCombo(dp), 3);
    root->addLayout(tools);

    auto *card = new QWidget;
    card->setObjectName(QStringLiteral("statementFigures"));
    auto *cardLay = new QVBoxLayout(card);
    for (int i = 0; i < 5; ++i) {
        auto *l = statementPageLabel(QString());
        l->setObjectName(QStringLiteral("statementFigure%1").arg(i));
        m_figures << l;
        cardLay->addWidget(l);
    }
    root->addWidget(card);

    auto *options = new QHBoxLayout;
    m_simple = new QCheckBox(tt(QStringLiteral("简约")));
    m_simple->setObjectName(QStringLiteral("statementSimple"));
    m_simple->setToolTip(tt(QStringLiteral("勾选后，不显示收付款单，显示本期业务单据核销后的欠款")));
    m_simple->setChecked(m_model->simpleMode);
    connect(m_simple, &QCheckBox::clicked, this, [this](bool on) { setSimpleMode(on); });
    m_goods = new QCheckBox(tt(QStringLiteral("明细")));
    m_goods->setObjectName(QStringLiteral("statementGoods"));
    connect(m_goods, &QCheckBox::clicked, this, [this](bool on) { setShowGoods(on); });
    m_spec = new QCheckBox(tt(QStringLiteral("规格")));
    m_spec->setObjectName(QStringLiteral("statementSpec"));
    connect(m_spec, &QCheckBox::clicked, this, [this](bool on) { setShowSpec(on); });
    options->addWidget(m_simple);
    options->addWidget(m_goods);
    options->addWidget(m_spec);
    options->addStretch();
    root->addLayout(options);

    m_scroll = new QScrollArea;
    m_scroll->setObjectName(QStringLiteral("statementList"));
    m_scroll->setWidgetResizable(true);
    m_listBody = new QWidget;
    m_listLayout = new QVBoxLayout(m_listBody);
    m_listLayout->setSpacing(1);
    m_scroll->setWidget(m_listBody);
    root->addWidget(m_scroll, 1);
    connect(m_scroll->verticalScrollBar(), &QScrollBar::valueChanged, this, [this](int v) {
        if (v > 0 && v >= m_scroll->verticalScrollBar()->maximum())
            loadMore();
    });
    // A pull down from the top loads the statement again.
    auto *gestures = new ScrollGestures(m_scroll);
    gestures->onPullDown = [this] { reload(); };

    auto *bottom = new QHBoxLayout;
    auto addButton = [&](const QString &text, const char *name, std::function<void()> fn) {
        auto *b = new QPushButton(text);
        b->setObjectName(QString::fromLatin1(name));
        connect(b, &QPushButton::clicked, this, fn);
        bottom->addWidget(b, 1);
    };
    addButton(tt(QStringLiteral("分享图片")), "statementPicture", [this] {
        Toast::show(tt(QStringLiteral("正在加载历史数据...")), 1000000, ToastPosition::Center);
        showStatementPreview(m_model);
    });
    addButton(tt(QStringLiteral("分享excel")), "statementExcel", [this] { m_model->exportExcel(); });
    addButton(tt(QStringLiteral("分享对账单")), "statementShare", [this] { m_model->shareToMall(); });
    root->addLayout(bottom);

    redraw();
    reload();
}

QCoro::Task<void> StatementDetailPage::reload() {
    const ScreenWork::Ticket self = work().alive();
    if ((co_await self(m_model->loadList(true))).held())
        redraw();
}

QCoro::Task<void> StatementDetailPage::loadMore() {
    const ScreenWork::Ticket self = work().alive();
    if ((co_await self(m_model->loadList(false))).held())
        redraw();
}

QCoro::Task<void> StatementDetailPage::askSearch() {
    const ScreenWork::Ticket self = work().alive();
    InputRequest r;
    r.title = m_model->showGoods ? tt(QStringLiteral("输入单号、备注、货号名称等查找"))
                                 : tt(QStringLiteral("请输入单号，备注，往来单位名等查找"));
    r.initial = m_model->searchText;
    std::optional<QString> text;
    if (DialogHooks::showInput)
        text = co_await self(DialogHooks::showInput(r));
    if (!text)
        co_return;
    // A named value: g++ 12 destroys a braced temporary of a co_await expression twice.
    StatementModel::LoadOptions options;
    options.q = *text;
    if ((co_await self(m_model->loadList(true, options))).held())
        redraw();
}

QCoro::Task<void> StatementDetailPage::chooseSort(int index) {
    const ScreenWork::Ticket self = work().alive();
    co_await m_model->setSortType(index);
    if ((co_await self(m_model->loadList(true))).held())
        redraw();
}

void StatementDetailPage::openSortSheet() {
    ListSheetOptions o;
    o.itemCount = int(m_model->sortList.size());
    QPointer<StatementModel> model = m_model;
    o.builder = [model](QWidget *, int i) -> QWidget * {
        auto *w = new QWidget;
        auto *lay = new QHBoxLayout(w);
        const auto &e = model->sortList[i];
        const bool chosen = i == model->sortIndex;
        auto *texts = new QVBoxLayout;
        texts->addWidget(statementPageLabel(QString::fromStdString(e.value("title", std::string())),
                                            chosen ? QStringLiteral("color:") + kStmtPageWarn : QString()));
        texts->addWidget(statementPageLabel(QString::fromStdString(e.value("tips", std::string())),
                                            QStringLiteral("color:#999999;font-size:11px")));
        lay->addLayout(texts, 1);
        lay->addWidget(statementPageLabel(tt(QStringLiteral("点击反序")), QStringLiteral("color:#999999;font-size:11px")));
        auto *order = new ExIcon(chosen && model->sortAsc ? 59377 : 59378,
                                 chosen ? QColor(kStmtPageWarn) : QColor(0xCC, 0xCC, 0xCC), 18);
        order->setObjectName(QStringLiteral("sortOrder%1").arg(i));
        lay->addWidget(order);
        return w;
    };
    reportbody::sortFromSheet(this, work().alive(), o, [this](int index) { return chooseSort(index); });
}

QCoro::Task<void> StatementDetailPage::setSimpleMode(bool on) {
    const ScreenWork::Ticket self = work().alive();
    m_model->simpleMode = on;
    SpUtil::putBool(kSimpleModeKey, on);
    if ((co_await self(m_model->loadList(true))).held())
        redraw();
}

QCoro::Task<void> StatementDetailPage::setShowGoods(bool on) {
    const ScreenWork::Ticket self = work().alive();
    m_model->showGoods = on;
    StatementModel::LoadOptions options;
    options.containDetail = on;
    if ((co_await self(m_model->loadList(true, options))).held())
        redraw();
}

QCoro::Task<void> StatementDetailPage::setShowSpec(bool on) {
    const ScreenWork::Ticket self = work().alive();
    m_model->showSpec = on;
    StatementModel::LoadOptions options;
    options.containDetail = m_model->showGoods;
    if ((co_await self(m_model->loadList(true, options))).held())
        redraw();
}

QCoro::Task<void> StatementDetailPage::setRange(std::optional<QDateTime> start, std::optional<QDateTime> end) {
    const ScreenWork::Ticket self = work().alive();
    m_model->startDate = start;
    m_model->endDate = end;
    if ((co_await self(m_model->loadList(true))).held())
        redraw();
}

nlohmann::ordered_json StatementDetailPage::loadedBills() const {
    nlohmann::ordered_json list = nlohmann::ordered_json::array();
    for (const auto &row : m_model->billRows)
        if (row.id)
            list.push_back({{"id", *row.id}, {"typeId", billTypeNumber(row.typeId.value_or(BillType::Opening))}});
    return list;
}

void StatementDetailPage::openBill(qsizetype index) {
    if (index < 0 || index >= m_model->billRows.size())
        return;
    const auto &row = m_model->billRows[index];
    if (!row.id)
        return;
    // The bill page dismisses the loading notice once the bill is loaded.
    showLoadingBill();
    const qint64 type = billTypeNumber(row.typeId.value_or(BillType::Opening));
    const RouteArgs args{{"typeId", type}, {"billId", *row.id}, {"nextBillList", loadedBills()}};
    // The right checked is that of this bill's type module.
    ToOptions options;
    options.arguments = RouteArgs{{"typeId", type}};
    Routes::inst().to(FormRouteList::buildForm(route::BillInfoPage, args), options);
}

QStringList StatementDetailPage::figureTexts() const {
    QStringList out;
    for (const QLabel *l : m_figures)
        out << QTextDocumentFragment::fromHtml(l->text()).toPlainText();
    return out;
}

QStringList StatementDetailPage::shownEntries() const { return m_entries; }

QWidget *StatementDetailPage::billCard(qsizetype index) {
    const auto &row = m_model->billRows[index];
    const bool settled = row.billSettle == 2;
    const bool receipt = row.typeId && billTypeIn(*row.typeId, {BillType::Payment, BillType::Receipt});
    const double debt = StatementModel::cardDebt(row, m_model->simpleMode);
    auto *card = new StatementCard([this, index] { openBill(index); });
    card->setObjectName(QStringLiteral("statementBill%1").arg(index));
    auto *grid = new QGridLayout(card);
    const QString grey = QStringLiteral("color:#999999;font-size:11px");
    const QString strong = settled ? QStringLiteral("color:#999999") : QStringLiteral("font-weight:bold");
    QStringList texts;
    // Column 1: type, code, date, remarks.
    QString first = QStringLiteral("<span style='%1'>%2</span><br><span style='%3'>%4<br>%5</span>")
                        .arg(strong, StatementModel::billTypeName(row.typeId).toHtmlEscaped(), grey,
                             row.code.value_or(QString()).toHtmlEscaped(), row.date.toHtmlEscaped());
    for (const QString &extra : {row.comment, row.summary})
        if (!extra.isEmpty())
            first += QStringLiteral("<br><span style='%1'>%2</span>").arg(grey, extra.toHtmlEscaped());
    grid->addWidget(statementPageLabel(first), 0, 0);
    texts << StatementModel::billTypeName(row.typeId) << row.code.value_or(QString());
    if (row.finalTotal != 0) {
        grid->addWidget(statementPageLabel(QStringLiteral("<span style='%1'>%2</span><br><span style='%3'>%4</span>")
                                               .arg(strong, roundToTotal(row.finalTotal), grey, tt(QStringLiteral("应收")))),
                        0, 1);
        texts << roundToTotal(row.finalTotal);
    }
    if (row.cashMoney != 0 || row.writeMoney != 0) {
        QString label;
        if (row.cashMoney != 0)
            label += m_model->moneyTitle;
        if (!statementPageZh() && row.cashMoney != 0 && row.writeMoney != 0)
            label += QStringLiteral("<br>");
        if (row.writeMoney != 0)
            label += tt(QStringLiteral("核销"));
        const QString sum = roundToTotal((Decimal::fromDouble(row.cashMoney) + Decimal::fromDouble(row.writeMoney)).toDouble());
        grid->addWidget(statementPageLabel(QStringLiteral("<span style='%1'>%2</span><br><span style='%3'>%4</span>")
                                               .arg(strong, sum, grey, label)),
                        0, 2);
        texts << sum;
    }
    if (!settled || receipt) {
        NumToStrOptions o;
        o.sign = true;
        const QString d = roundToTotal(debt, o);
        grid->addWidget(statementPageLabel(QStringLiteral("<b style='color:%1'>%2</b><br><span style='%3'>%4</span>")
                                               .arg(debt >= 0 ? kStmtPageWarn : kStmtPageGreen, d, grey, tt(QStringLiteral("欠款")))),
                        0, 3);
        texts << d;
    } else {
        const QStringList names = SETT_LIST();
        const QString s = row.billSettle >= 0 && row.billSettle < names.size() ? names.at(row.billSettle) : QString();
        grid->addWidget(statementPageLabel(s, grey), 0, 3, Qt::AlignCenter);
        texts << s;
    }
    if (m_model->showGoods) {
        for (qsizetype i = 0; i < row.detail.size(); ++i) {
            const int r = int(i) + 1;
            if (i >= kStmtPageLineNoteFrom) {
                grid->addWidget(statementPageLabel(tt(QStringLiteral("本单明细达到100行,超出部分已省略...")),
                                                   QStringLiteral("color:#5BA4E6;font-size:11px")),
                                r, 0, 1, 4);
                texts << QStringLiteral("note");
                continue;
            }
            const auto &line = row.detail[i];
            const double lineDebt = StatementModel::lineDebt(row, line);
            const QString qty = StatementModel::lineQtyText(row, line);
            grid->addWidget(statementPageLabel(StatementModel::lineName(row, line, m_model->showSpec).toHtmlEscaped(),
                                               QStringLiteral("color:#999999")),
                            r, 0);
            grid->addWidget(statementPageLabel(qty), r, 1, Qt::AlignRight);
            grid->addWidget(statementPageLabel(line.cash.value_or(0) == 0 ? QString() : roundToTotal(*line.cash)), r, 2);
            grid->addWidget(statementPageLabel(lineDebt == 0 ? QString() : roundToTotal(lineDebt),
                                               QStringLiteral("color:") + (lineDebt > 0 ? kStmtPageWarn : kStmtPageGreen)),
                            r, 3);
            texts << StatementModel::lineName(row, line, m_model->showSpec) + QLatin1Char('|') + qty + QLatin1Char('|') +
                         (lineDebt == 0 ? QString() : roundToTotal(lineDebt));
        }
    }
    for (int c = 0; c < 4; ++c)
        grid->setColumnStretch(c, c == 0 ? 4 : 3);
    // Rich-text labels take the mouse release themselves (for their links): a click anywhere
    // on the card's texts must reach the card.
    for (QLabel *l : card->findChildren<QLabel *>())
        l->setTextInteractionFlags(Qt::NoTextInteraction);
    m_entries << QStringLiteral("bill:") + texts.join(QLatin1Char(';'));
    return card;
}

void StatementDetailPage::redraw() {
    if (!m_model)
        return;
    const QString gap = statementPageZh() ? QString() : QStringLiteral(" ");
    const struct {
        QString label;
        double value;
        bool warn;
    } figs[] = {
        {tt(QStringLiteral("上期欠款")), m_model->prevDebt, false},
        {tt(QStringLiteral("本期")) + gap + m_model->totalTitle, m_model->currTotal, false},
        {tt(QStringLiteral("本期")) + gap + m_model->moneyTitle, m_model->currMoney, false},
        {tt(QStringLiteral("本期欠款")), m_model->periodDebt(), true},
        {tt(QStringLiteral("期末欠款")), m_model->currDebt, true},
    };
    for (int i = 0; i < 5; ++i)
        m_figures[i]->setText(QStringLiteral("<span style='color:#999999'>%1</span> <b style='color:%2'>%3</b>")
                                  .arg(figs[i].label.toHtmlEscaped(), figs[i].warn ? kStmtPageWarn : QStringLiteral("#333333"),
                                       roundToCurrency(figs[i].value).toHtmlEscaped()));
    m_searchButton->setText(m_model->searchText.isEmpty() ? QStringLiteral("🔍") : m_model->searchText + QStringLiteral(" 🔍"));
    m_sortButton->setText(QString::fromStdString(m_model->sortList[m_model->sortIndex].value("title", std::string())));
    m_goods->setChecked(m_model->showGoods);
    m_spec->setChecked(m_model->showSpec);
    m_spec->setVisible(m_model->showGoods);
    m_simple->setChecked(m_model->simpleMode);

    const int scrolled = m_scroll->verticalScrollBar()->value();
    // An appended page adds its own cards: the earlier ones stay while the rows they show
    // are still the first ones and the cards' look is the same.
    const QString look = QStringLiteral("%1%2%3").arg(m_model->showGoods).arg(m_model->showSpec).arg(m_model->simpleMode) +
                         m_model->moneyTitle;
    const qsizetype rows = m_model->billRows.size();
    const bool keep = look == m_builtLook && m_builtRows > 0 && m_builtRows <= rows &&
                      m_model->billRows[m_builtRows - 1].id == m_builtLastId && m_model->billRows[0].id == m_builtFirstId;
    if (m_footer) {
        m_listLayout->removeWidget(m_footer);
        m_footer->deleteLater();
        m_footer = nullptr;
    }
    if (QLayoutItem *stretch = m_listLayout->count() ? m_listLayout->itemAt(m_listLayout->count() - 1) : nullptr;
        stretch && stretch->spacerItem())
        delete m_listLayout->takeAt(m_listLayout->count() - 1);
    if (!keep) {
        while (QLayoutItem *item = m_listLayout->takeAt(0)) {
            if (item->widget())
                item->widget()->deleteLater();
            delete item;
        }
        m_entries.clear();
        m_builtRows = 0;
        m_builtGroup.clear();
    }
    QString lastGroup = m_builtGroup;
    for (qsizetype i = m_builtRows; i < rows; ++i) {
        const auto &row = m_model->billRows[i];
        const QString group = row.groupKey.value_or(QString());
        if (!group.isEmpty() && group != lastGroup) {
            const double sumTotal = row.sumFinalTotal.value_or(0), sumCash = row.sumCashMoney.value_or(0);
            NumToStrOptions o;
            o.sign = true;
            const QString debt = roundToTotal((Decimal::fromDouble(sumTotal) - Decimal::fromDouble(sumCash)).toDouble(), o);
            const QString head = QStringLiteral("<b style='color:#1F8EF1'>%1</b><br>%2：%3　%4：%5　%6：<span style='color:%7'>%8</span>")
                                     .arg(group.toHtmlEscaped(), tt(QStringLiteral("应收")),
                                          row.sumFinalTotal ? roundToTotal(*row.sumFinalTotal) : QString(),
                                          m_model->moneyTitle.toHtmlEscaped(),
                                          row.sumCashMoney ? roundToTotal(*row.sumCashMoney) : QString(),
                                          tt(QStringLiteral("欠款")), kStmtPageWarn, debt);
            auto *h = statementPageLabel(head);
            h->setObjectName(QStringLiteral("statementGroup"));
            m_listLayout->addWidget(h);
            m_entries << QStringLiteral("head:") + group + QLatin1Char(';') + debt;
        }
        lastGroup = group;
        m_listLayout->addWidget(billCard(i));
    }
    m_builtRows = rows;
    m_builtGroup = lastGroup;
    m_builtLook = look;
    m_builtFirstId = rows ? m_model->billRows[0].id : std::nullopt;
    m_builtLastId = rows ? m_model->billRows[rows - 1].id : std::nullopt;
    ListFooterParams fp;
    fp.finished = m_model->noMore;
    fp.loading = m_model->loading;
    fp.total = rows;
    m_footer = new ListFooter(fp);
    m_footer->setObjectName(QStringLiteral("statementFooter"));
    m_listLayout->addWidget(m_footer);
    m_listLayout->addStretch();
    m_scroll->verticalScrollBar()->setValue(scrolled);
}

#include "moc_statement_detail_page.cpp"
