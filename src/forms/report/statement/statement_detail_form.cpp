#include "forms/report/statement/statement_detail_form.h"
#include "forms/report/report_grid_tools.h"

#include "entity/bill/bill_type.h"
#include "nav/form_routes.h"
#include "model/report/statement_model.h"
#include "model/report/report_rows.h"
#include "pages/report/statement/statement_preview_page.h"
#include "util/decimal.h"
#include "util/firm_format.h"
#include "util/language.h"
#include "util/pub_function.h"
#include "util/pub_value.h"
#include "util/sp_util.h"
#include "util/toast.h"
#include "widgets/button/ex_icon_button.h"
#include "widgets/button/print_report_button.h"
#include "widgets/editor/date_scope_selector.h"
#include "widgets/dialog/dialog_route.h"
#include "widgets/editor/search_editor.h"
#include "widgets/grid/form_grid/form_grid.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QTextDocumentFragment>
#include <QTimer>
#include <QVBoxLayout>

namespace {
using StmtJson = nlohmann::ordered_json;

bool stmtFormBillRow(const LatticeRow &row) {
    const QVariant id = row.value(QStringLiteral("id"));
    return id.isValid() && !id.isNull();
}
std::optional<BillType> stmtFormType(const LatticeRow &row) {
    const QVariant t = row.value(QStringLiteral("type_id"));
    return t.isValid() && !t.isNull() ? std::optional<BillType>(billTypeKept(t.toLongLong())) : std::nullopt;
}
ExIconButton *stmtFormButton(const QString &text, const char *name, std::function<void()> onPressed) {
    ExIconButtonParams p;
    p.text = text;
    p.onPressed = std::move(onPressed);
    p.padding = EdgeInsets::symmetric(10, 6);
    p.skipTraversal = false;
    auto *b = new ExIconButton(p);
    b->setObjectName(QString::fromLatin1(name));
    return b;
}
} // namespace

QStringList StatementDetailForm::partnerWords(std::optional<qint64> type) {
    if (type == 1)
        return {QStringLiteral("客户"), QStringLiteral("收款"), QStringLiteral("销售"),
                tt(QStringLiteral("本单")) + tt(QStringLiteral("收款")),
                tt(QStringLiteral("收款单")) + tt(QStringLiteral("核销"))};
    const QString money = type == 0 ? QStringLiteral("付款") : QString();
    const QString total = type == 0 ? QStringLiteral("进货") : QString();
    return {QStringLiteral("供应商"), money, total, tt(QStringLiteral("本单")) + tt(QStringLiteral("付款")),
            tt(QStringLiteral("付款单")) + tt(QStringLiteral("核销"))};
}

StatementDetailForm::StatementDetailForm(StatementListData partner, QWidget *parent)
    : QWidget(parent), m_partner(std::move(partner)) {
    setObjectName(QStringLiteral("StatementDetailForm"));
    m_root = new QVBoxLayout(this);
    if (!m_partner.id) {
        m_closing = true;
        // Its own tab, or the window it was opened in, closes; nothing else does.
        QTimer::singleShot(0, this, [this] {
            FormTabController &tabs = FormRoutes::formTabController();
            for (int i = 0; i < tabs.count(); ++i)
                if (tabs.tabs().at(i).content == this) {
                    tabs.removeAt(i);
                    return;
                }
            for (WindowFrame *frame : FormRoutes::windows())
                if (frame->page() == this) {
                    if (DialogRoute *route = frame->route())
                        route->pop();
                    return;
                }
            if (DialogRoute *route = DialogRoute::of(this))
                route->pop();
        });
        return;
    }
    m_model = new StatementModel(*m_partner.id, m_partner.name.value_or(QString()), this);
    if (!m_partner.email.isEmpty())
        m_model->tpEmail = m_partner.email;
    m_model->simpleMode = SpUtil::getBool(kSimpleModeKey);
    const QStringList words = partnerWords(m_partner.type);
    m_model->moneyTitle = words[1];
    m_model->totalTitle = words[2];

    // Head.
    auto *head = new QHBoxLayout;
    auto *who = new QLabel(tt(words[0]) + QStringLiteral("：") + m_model->tpName);
    who->setObjectName(QStringLiteral("statementPartner"));
    who->setTextFormat(Qt::PlainText); // a partner's name is never markup
    QFont bold = who->font();
    bold.setBold(true);
    who->setFont(bold);
    head->addWidget(who);
    DateScopeComboParams dp;
    dp.start = m_model->startDate;
    dp.end = m_model->endDate;
    dp.initialType = TimeScopeType::all;
    dp.width = 300;
    dp.onChanged = [this](std::optional<QDateTime> s, std::optional<QDateTime> e, TimeScopeType) { setRange(s, e); };
    head->addWidget(new DateScopeCombo(dp));
    SearchEditorParams sp;
    sp.onSearch = [this](const QString &text) { search(text); };
    auto *searchBox = new SearchEditor(sp);
    searchBox->setObjectName(QStringLiteral("statementSearch"));
    m_searchBox = searchBox;
    head->addWidget(searchBox);
    head->addStretch();
    head->addWidget(stmtFormButton(tt(QStringLiteral("分享对账单")), "statementSharePicture", [this] {
        Toast::show(tt(QStringLiteral("正在加载单据信息...")), 1000000);
        showStatementPreview(m_model);
    }));
    head->addWidget(stmtFormButton(tt(QStringLiteral("分享到Excel")), "statementExcel", [this] { m_model->exportExcel(); }));
    m_root->addLayout(head);

    // Figures and options.
    auto *figures = new QHBoxLayout;
    for (int i = 0; i < 5; ++i) {
        auto *l = new QLabel;
        l->setObjectName(QStringLiteral("statementFigure%1").arg(i));
        l->setTextFormat(Qt::RichText);
        m_figures << l;
        figures->addWidget(l);
    }
    figures->addStretch();
    m_simple = new QCheckBox(tt(QStringLiteral("简约")));
    m_simple->setObjectName(QStringLiteral("statementSimple"));
    m_simple->setToolTip(tt(QStringLiteral("勾选后，不显示收付款单，显示本期业务单据核销后的欠款")));
    m_simple->setChecked(m_model->simpleMode);
    connect(m_simple, &QCheckBox::toggled, this, &StatementDetailForm::setSimpleMode);
    m_goods = new QCheckBox(tt(QStringLiteral("显示明细")));
    m_goods->setObjectName(QStringLiteral("statementGoods"));
    m_goods->setToolTip(tt(QStringLiteral("展开列表中的单据商品明细")));
    connect(m_goods, &QCheckBox::toggled, this, &StatementDetailForm::setShowGoods);
    m_spec = new QCheckBox(tt(QStringLiteral("规格")));
    m_spec->setObjectName(QStringLiteral("statementSpec"));
    m_spec->setToolTip(tt(QStringLiteral("展开和显示规格")));
    connect(m_spec, &QCheckBox::toggled, this, &StatementDetailForm::setShowSpec);
    figures->addWidget(m_simple);
    figures->addWidget(m_goods);
    figures->addWidget(m_spec);
    m_root->addLayout(figures);

    m_head = head;
    buildGrid();
    connect(m_model, &StatementModel::changed, this, &StatementDetailForm::rebuild);
    rebuild();
}

FormGrid *StatementDetailForm::grid() const { return static_cast<FormGrid *>(m_grid.data()); }

void StatementDetailForm::buildGrid() {
    // The old grid goes with its controller: a page load still running finds its controller
    // gone and stops, instead of writing into the old grid.
    delete m_grid;
    delete m_gridCtrl;
    const QStringList words = partnerWords(m_partner.type);
    m_gridCtrl = new FormGridController(this);
    FormGridParams p = numberedGrid(m_gridCtrl, kLayoutKey, kPageSize, !m_model->showGoods);
    using LCT = LatticeColumnType;
    auto money = [](std::optional<int> places) {
        LCT::DoubleOptions o;
        o.decimalPoint = places.value_or(2);
        o.negative = true;
        return LCT::doubleType(o);
    };
    auto text = [](const char *field, const char *title, double width, bool server, bool hide = false) {
        LatticeColumnOptions o;
        o.width = width;
        o.trueSort = server;
        o.hide = hide;
        o.readOnly = true;
        return LatticeColumn::create(QString::fromLatin1(field), tt(QString::fromUtf8(title)), LCT::text(), o);
    };
    auto number = [&](const char *field, const QString &title, double width, bool server, bool sum, bool hide = false,
                      std::optional<int> places = firmFormat().decimalTotal) {
        LatticeColumnOptions o;
        o.width = width;
        o.trueSort = server;
        o.showTotal = sum;
        o.hide = hide;
        o.readOnly = true;
        return LatticeColumn::create(QString::fromLatin1(field), title, money(places), o);
    };
    auto type = text("type_id", "单据", 100, true);
    type->formatter = [](const LatticeCell &c) {
        return stmtFormBillRow(*c.row()) ? QVariant(StatementModel::billTypeName(stmtFormType(*c.row()))) : QVariant(QString());
    };
    auto settle = text("bill_settle", "结算", 110, false);
    settle->formatter = [](const LatticeCell &c) {
        const auto t = stmtFormType(*c.row());
        if (!stmtFormBillRow(*c.row()) || (t && billTypeIn(*t, {BillType::Payment, BillType::Receipt})))
            return QVariant(QString());
        const QStringList names = SETT_LIST();
        const int s = c.value().toInt();
        return QVariant(s >= 0 && s < names.size() ? names.at(s) : QString());
    };
    auto detail = text("xq", "详情", 60, false);
    detail->formatter = [](const LatticeCell &c) {
        return QVariant(stmtFormBillRow(*c.row()) ? tt(QStringLiteral("查看")) : QString());
    };
    auto debt = number("debt_money", tt(QStringLiteral("欠款")), 100, true, true);
    debt->formatter = [](const LatticeCell &c) {
        const QVariant v = c.value();
        if (!v.isValid() || v.isNull() || v.toDouble() == 0)
            return QVariant(QString());
        NumToStrOptions o;
        o.sign = true;
        return QVariant(roundToTotal(v.toDouble(), o));
    };
    // Bill rows: bold, amber for a debt and green for money owed back; goods lines grey.
    debt->renderer = [](const LatticeRenderContext &c) -> QWidget * {
        if (!c.row || !c.cell)
            return nullptr;
        const double v = c.cell->value().toDouble();
        if (v == 0)
            return nullptr;
        NumToStrOptions o;
        o.sign = true;
        auto *l = new QLabel(roundToTotal(v, o));
        l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        const bool bill = stmtFormBillRow(*c.row);
        l->setStyleSheet(QStringLiteral("font-size:13px;%1").arg(
            !bill ? QStringLiteral("color:#999999;")
                  : QStringLiteral("font-weight:bold;color:%1;").arg(v > 0 ? QStringLiteral("#F5A623") : QStringLiteral("#2BA245"))));
        return l;
    };
    detail->renderer = [](const LatticeRenderContext &c) -> QWidget * {
        if (!c.row || !stmtFormBillRow(*c.row))
            return nullptr;
        auto *l = new QLabel(tt(QStringLiteral("查看")));
        l->setStyleSheet(QStringLiteral("color: palette(highlight); font-size: 12px;"));
        return l;
    };
    LatticeColumnOptions timeOptions;
    timeOptions.width = 126;
    timeOptions.trueSort = true;
    timeOptions.readOnly = true;
    auto time = LatticeColumn::create(QStringLiteral("account_time"), tt(QStringLiteral("下单时间")), LCT::text(), timeOptions);
    time->formatter = [](const LatticeCell &c) {
        // Goods-line rows hold their spec here.
        return QVariant(stmtFormBillRow(*c.row()) ? c.value().toString() : QString());
    };
    p.columns = {
        type,
        settle,
        detail,
        text("code", "单据编号", 120, true),
        text("date", "业务日期", 120, true),
        time,
        number("qty", tt(QStringLiteral("数量")), 100, true, false, false, firmFormat().decimalQty),
        text("unit_name", "单位", 100, false, true),
        text("spec_name", "规格", 100, false, !m_model->showSpec),
        number("price", tt(QStringLiteral("均价")), 100, true, false, false, firmFormat().decimalPrice),
        number("final_total", tt(QStringLiteral("金额")), 120, true, true),
        number("cash_money", words[3], 100, true, true),
        number("write_money", words[4], 120, false, true, !m_model->simpleMode),
        debt,
        text("comment", "备注", 120, true),
        text("summary", "摘要", 120, true),
    };
    QPointer<StatementModel> model = m_model;
    const ScreenWork::Ticket self = work().alive();
    p.loadGridData = [model, self, this](int page, int size, std::optional<QString> field,
                                   std::optional<bool> asc) -> QCoro::Task<QList<StmtJson>> {
        QList<StmtJson> rows;
        if (!model || !self)
            co_return rows;
        const QString q = this->m_search;
        const auto bills = co_await model->loadDesktopList(asc, field, page, size, q);
        rows = ReportRows::rows(bills);
        co_return rows;
    };
    p.onColumnTotalCallback = [model](const LatticeColumn &c) -> double {
        if (!model)
            return 0;
        const QString f = c.field;
        if (f == QLatin1String("final_total"))
            return model->currTotal;
        if (f == QLatin1String("cash_money"))
            return (Decimal::fromDouble(model->currMoney) - Decimal::fromDouble(model->currWrite)).toDouble();
        if (f == QLatin1String("write_money"))
            return model->currWrite;
        if (f == QLatin1String("debt_money"))
            return model->periodDebt();
        return 0;
    };
    p.onRowTextColorCallback = [](const LatticeRow &row) -> std::optional<LatticeTextStyle> {
        if (stmtFormBillRow(row))
            return std::nullopt;
        LatticeTextStyle s;
        s.color = QColor(0x99, 0x99, 0x99);
        return s;
    };
    p.onRowDoubleTap = [self, this](const LatticeRowPtr &row, int) {
        if (self)
            this->openRow(gridRowMap(*row));
    };
    p.onCellTap = [self, this](const LatticeGridOnCellTapEvent &e) {
        if (self && e.cell && e.cell->column() && e.cell->column()->field == QLatin1String("xq"))
            this->openRow(gridRowMap(*e.cell->row()));
    };
    m_grid = new FormGrid(std::move(p), this);
    m_root->addWidget(m_grid, 1);
}

QStringList StatementDetailForm::figureTexts() const {
    QStringList out;
    for (const QLabel *l : m_figures)
        out << QTextDocumentFragment::fromHtml(l->text()).toPlainText();
    return out;
}

QStringList StatementDetailForm::printSubtitles() const {
    const QString gap = QStringLiteral("  ");
    const QString now = tt(QStringLiteral("本期")) + QStringLiteral(" ");
    return {tt(QStringLiteral("时间")) + QStringLiteral("：") + m_model->timeScopeStr(),
            tt(QStringLiteral("上期欠款")) + QStringLiteral(":") + roundToTotal(m_model->prevDebt) + gap + now +
                Language::trans(m_model->totalTitle) + QStringLiteral(":") + roundToCurrency(m_model->currTotal) + gap +
                now + Language::trans(m_model->moneyTitle) + QStringLiteral(":") + roundToCurrency(m_model->currMoney) +
                gap + tt(QStringLiteral("本期欠款")) + QStringLiteral(":") + roundToCurrency(m_model->periodDebt()) + gap +
                tt(QStringLiteral("累计欠款")) + QStringLiteral(":") + roundToCurrency(m_model->currDebt)};
}

QString StatementDetailForm::searchTooltip() const {
    return m_model && m_model->showGoods
               ? ttArgs(QStringLiteral("输入%s%s等找"), {tt(QStringLiteral("货号")), tt(QStringLiteral("品名"))})
               : tt(QStringLiteral("请输入单号，备注，往来单位名等查找"));
}

void StatementDetailForm::rebuild() {
    if (!m_model)
        return;
    const QString now = tt(QStringLiteral("本期")) + QStringLiteral(" ");
    const struct {
        QString label;
        double value;
        bool amber;
    } figs[] = {
        {tt(QStringLiteral("上期欠款")), m_model->prevDebt, false},
        {now + Language::trans(m_model->totalTitle), m_model->currTotal, false},
        {now + Language::trans(m_model->moneyTitle), m_model->currMoney, false},
        {tt(QStringLiteral("本期欠款")), m_model->periodDebt(), true},
        {tt(QStringLiteral("期末欠款")), m_model->currDebt, true},
    };
    for (int i = 0; i < 5; ++i)
        m_figures[i]->setText(QStringLiteral("<span style='color:#999999'>%1：</span><b style='color:%2'>%3</b>")
                                  .arg(figs[i].label.toHtmlEscaped(), figs[i].amber ? QStringLiteral("#F5A623")
                                                                                      : QStringLiteral("#333333"),
                                       roundToCurrency(figs[i].value).toHtmlEscaped()));
    m_spec->setVisible(m_model->showGoods);
    m_goods->setChecked(m_model->showGoods);
    m_spec->setChecked(m_model->showSpec);
    if (m_searchBox)
        m_searchBox->setToolTip(searchTooltip());
    // The print form takes its head lines when it is built: the button follows the figures.
    if (m_print)
        m_print->deleteLater();
    PrintReportButtonParams pp;
    pp.controller = m_gridCtrl;
    pp.title = m_model->tpName + QStringLiteral(" ") + tt(QStringLiteral("对账单"));
    pp.subtitles = printSubtitles();
    pp.email = m_model->tpEmail;
    m_print = new PrintReportButton(pp);
    m_print->setObjectName(QStringLiteral("statementPrint"));
    m_head->addWidget(m_print);
}

void StatementDetailForm::reloadGrid() {
    if (m_gridCtrl)
        m_gridCtrl->buildGridData(true);
}

void StatementDetailForm::setRange(std::optional<QDateTime> start, std::optional<QDateTime> end) {
    m_model->startDate = start;
    m_model->endDate = end;
    reloadGrid();
}

void StatementDetailForm::search(const QString &text) {
    if (text == m_search)
        return;
    m_search = text;
    reloadGrid();
}

void StatementDetailForm::setSimpleMode(bool on) {
    if (on == m_model->simpleMode)
        return;
    m_model->simpleMode = on;
    SpUtil::putBool(kSimpleModeKey, on);
    m_gridCtrl->showOrHideColumn(QStringLiteral("write_money"), on);
    reloadGrid();
}

void StatementDetailForm::setShowGoods(bool on) {
    if (on == m_model->showGoods)
        return;
    m_model->showGoods = on;
    // The sum row belongs to the grid: a new grid without it (or with it again) loads page 1.
    buildGrid();
    rebuild();
}

void StatementDetailForm::setShowSpec(bool on) {
    if (on == m_model->showSpec)
        return;
    m_model->showSpec = on;
    rebuild();
    m_gridCtrl->showOrHideColumn(QStringLiteral("spec_name"), on);
    reloadGrid();
}

nlohmann::ordered_json StatementDetailForm::loadedBills() const { return gridBillList(m_gridCtrl, "id", "type_id"); }

bool StatementDetailForm::openRow(const nlohmann::ordered_json &row) { return openGridBill(m_gridCtrl, row, "id", "type_id"); }

#include "moc_statement_detail_form.cpp"
