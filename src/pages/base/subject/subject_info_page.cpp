#include "pages/base/subject/subject_info_page.h"

#include "nav/form_routes.h"
#include "model/bill/bill_model.h"
#include "model/config/subject_model.h"
#include "pages/base/record_rows.h"
#include "pages/report/finance/finance_detail_page.h"
#include "util/pub_function.h"
#include "util/env.h"
#include "util/dialog_hooks.h"
#include "util/language.h"
#include "util/toast.h"
#include "widgets/button/ex_icon_button.h"
#include "widgets/common_widget/card_panel.h"
#include "widgets/editor/click_item.h"
#include "widgets/editor/item_editor.h"
#include "widgets/editor/text_editor.h"
#include "widgets/common_widget/value_text.h"
#include "widgets/widget_theme.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QVBoxLayout>

namespace {

QLabel *fieldLabel(const QString &text) {
    auto *l = new QLabel(text);
    l->setFixedWidth(110);
    return l;
}

} // namespace

SubjectInfoPage::SubjectInfoPage(std::optional<SubjectAccountData> record, QString parCode, bool keepOpen,
                                 QWidget *parent)
    : InfoPageState(parent), m_record(std::move(record)), m_parCode(std::move(parCode)), m_keepOpen(keepOpen) {
    setObjectName(QStringLiteral("SubjectInfoPage"));
    m_kindName = SubjectFamily::of(m_parCode).kindName;
    m_name = new TextEditingController(QString(), this);
    m_sort = new TextEditingController(QString(), this);
    if (m_record) {
        m_name->setText(m_record->name);
        if (m_record->sortId)
            m_sort->setText(QString::number(*m_record->sortId));
    }
}

SubjectInfoPage::~SubjectInfoPage() = default;

QWidget *SubjectInfoPage::title() { return RecordRows::title(tt(QStringLiteral("科目详情"))); }

QCoro::Task<void> SubjectInfoPage::loadData() {
    if (!isAccount())
        co_return;
    const ScreenWork::Ticket self = work().latest(slot::load);
    // The save sends every shop's opening balance: none goes before they are in.
    setPartsLoading();
    bool ok = false;
    const std::optional<QString> code = m_record ? std::optional<QString>(m_record->code) : std::nullopt;
    const std::optional<QList<ShopInitAcntData>> rows = co_await self(SubjectModel::loadShopInitAccountList(code, &ok));
    if (!rows)
        co_return;
    m_balances = *rows;
    m_balancesLoaded = ok;
    rebuildBody();
    setPartsLoaded(ok ? QStringList() : QStringList{tt(QStringLiteral("期初余额"))});
}

QWidget *SubjectInfoPage::buildBody() {
    auto *body = new QWidget;
    auto *col = RecordRows::column(body);

    auto *fields = new QWidget;
    auto *fc = RecordRows::column(fields, {}, -1);

    auto *codeRow = new QWidget;
    auto *cr = new QHBoxLayout(codeRow);
    cr->setContentsMargins(0, 8, 0, 8);
    cr->addWidget(fieldLabel(tt(QStringLiteral("科目代码")) + QStringLiteral("：")));
    auto *code = new QLabel(m_record ? m_record->code : QStringLiteral("---"));
    code->setTextFormat(Qt::PlainText);
    code->setObjectName(QStringLiteral("code"));
    code->setStyleSheet(QStringLiteral("color: grey;"));
    cr->addWidget(code, 1);
    fc->addWidget(codeRow);

    ItemEditorParams np;
    np.label = fieldLabel(tt(QStringLiteral("名称（必填）：")));
    np.labelWidth = 110;
    np.height = 40;
    np.controller = m_name;
    np.autofocus = !m_record;
    // Money accounts have balance fields below; Enter there must not save half a record.
    if (!isAccount())
        np.onSubmitted = [this](const QString &) { save(); };
    auto *name = new ItemEditor(np);
    name->setObjectName(QStringLiteral("name"));
    fc->addWidget(name);

    auto *amountRow = new QWidget;
    auto *ar = new QHBoxLayout(amountRow);
    ar->setContentsMargins(0, 8, 0, 8);
    ar->addWidget(fieldLabel(SubjectFamily::of(m_parCode).amountLabel + QStringLiteral("：")));
    // The firm's money format: symbol where the firm puts it, its grouping; "0" when missing.
    TotalTextParams tp;
    tp.amount = m_record ? m_record->total.value_or(0) : 0;
    tp.amountStyle = textStyle(14, QColor::fromRgba(0xFFEEA300), true);
    tp.alignment = Qt::AlignLeft | Qt::AlignVCenter;
    auto *total = new TotalText(tp);
    total->setObjectName(QStringLiteral("total"));
    ar->addWidget(total, 1);
    if (ENV::isDesktop) {
        fc->addWidget(amountRow);
    } else {
        // The compact layout leads from the amount to the subject's ledger.
        ar->addWidget(new ExIcon(int(ClickItem::kArrowIcon), WidgetTheme::grey(), 16));
        ExIconButtonParams bp;
        bp.child = amountRow;
        bp.padding = EdgeInsets();
        bp.alignment = Qt::AlignLeft | Qt::AlignVCenter;
        bp.skipTraversal = false;
        bp.onPressed = [this] { openLedger(); };
        auto *row = new ExIconButton(bp);
        row->setObjectName(QStringLiteral("amountRow"));
        fc->addWidget(row);
    }

    ItemEditorParams sp;
    sp.label = fieldLabel(tt(QStringLiteral("序号")) + QStringLiteral("："));
    sp.labelWidth = 110;
    sp.controller = m_sort;
    sp.keyboardType = TextInputType::numberWithOptions();
    auto *sort = new ItemEditor(sp);
    sort->setObjectName(QStringLiteral("sort"));
    fc->addWidget(sort);

    CardContainerParams cp;
    cp.crossAxisAlignment = CrossAxisAlignment::stretch;
    col->addWidget(new CardContainer({fields}, cp));

    if (isAccount()) {
        auto *note = new QLabel(tt(QStringLiteral("期初余额指你正式启用软件前，你机构此账户上有多少钱。")));
        note->setWordWrap(true);
        note->setStyleSheet(QStringLiteral("color: grey; padding: 0 10px;"));
        col->addWidget(note);
        auto *shops = new QWidget;
        auto *sc = RecordRows::column(shops, {}, -1);
        for (qsizetype i = 0; i < m_balances.size(); ++i) {
            ItemEditorParams bp;
            bp.label = fieldLabel(ttArgs(QStringLiteral("%s此账户\n期初余额："), {m_balances[i].name}));
            bp.labelWidth = 110;
            bp.iniValue = SubjectModel::balanceText(m_balances[i].total);
            bp.keyboardType = TextInputType::numberWithOptions(true, true);
            bp.onChanged = [this, i](const QString &text) {
                if (i < m_balances.size())
                    m_balances[i].total = SubjectModel::openingBalance(text);
            };
            auto *field = new ItemEditor(bp);
            field->setObjectName(QStringLiteral("balance%1").arg(i));
            sc->addWidget(field);
        }
        col->addWidget(new CardContainer({shops}, cp));
    }
    col->addStretch(1);
    return body;
}

QWidget *SubjectInfoPage::openLedger() {
    const double amount = m_record ? m_record->total.value_or(0) : 0;
    if (!m_record || amount == 0)
        return nullptr;
    financerules::LedgerRequest ledger;
    ledger.subject.subjectName = m_record->name;
    ledger.subject.subjectCode = m_record->code;
    ledger.subject.total = amount;
    ledger.subject.shopId = m_record->shopId.value_or(0);
    ledger.shopId = m_record->shopId.value_or(0);
    ledger.title = m_record->name + tt(QStringLiteral("明细账"));
    auto *page = new FinanceDetailPage(ledger);
    QPointer<QWidget> opened(page);
    Routes::inst().to(page);
    return opened;
}

QCoro::Task<void> SubjectInfoPage::onSaveInfo() {
    const QString name = m_name->text();
    if (name.isEmpty()) {
        Toast::show(ttArgs(QStringLiteral("必须输入%s名称!"), {m_kindName}));
        co_return;
    }
    // An update always replaces every shop's opening balance with what it sends, so a page
    // whose balances never arrived would wipe them.
    if (isAccount() && !m_balancesLoaded) {
        if (DialogHooks::showTips) {
            TipsRequest tips;
            tips.content = tt(QStringLiteral("期初余额未能加载，请重新打开后再保存"));
            co_await DialogHooks::showTips(tips);
        }
        co_return;
    }
    bool okay = false;
    const qint64 sortId = m_sort->text().trimmed().toLongLong(&okay);
    const qint64 order = okay ? sortId : 0;
    const QList<ShopInitAcntData> init = isAccount() ? m_balances : QList<ShopInitAcntData>{};
    const ScreenWork::Ticket self = work().alive();
    std::optional<SubjectItem> answer;
    if (m_record)
        answer = co_await self(SubjectModel::putSubject(name, m_record->code, init, order));
    else
        answer = co_await self(SubjectModel::postSubject(name, m_parCode, init, order));
    if (!answer)
        co_return;
    const std::optional<SubjectItem> &saved = answer;
    if (m_keepOpen && !isAccount()) {
        Toast::show(tt(QStringLiteral("保存成功！")), 4000, ToastPosition::Center);
        m_name->clear();
        co_return;
    }
    Routes::inst().back(QVariant::fromValue(*saved));
}

#include "moc_subject_info_page.cpp"
