#include "pages/base/supplier/supplier_info_page.h"

#include "forms/form_routes.h"
#include "forms/form_routes_list.h"
#include "model/firm.h"
#include "pages/base/customer/info_label_page.h"
#include "util/dialog_hooks.h"
#include "util/language.h"
#include "util/map_launcher.h"
#include "util/pub_function.h"
#include "util/toast.h"
#include "widgets/button/ex_icon_button.h"
#include "widgets/common_widget/card_panel.h"
#include "widgets/common_widget/wrap_layout.h"
#include "widgets/dialog/dialog_function.h"
#include "widgets/editor/click_item.h"
#include "widgets/editor/item_editor.h"
#include "widgets/state_page/list_page_state.h"
#include "widgets/tovana/status_bar.h"
#include "widgets/widget_theme.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>

namespace {
constexpr int kSupplierInfoCallIcon = 58923;

ItemEditor *supplierInfoEditor(const QString &label, TextEditingController *ctrl, const char *name, int maxLength,
                               ItemEditorParams p = {}) {
    p.label = new QLabel(label);
    p.labelWidth = 80;
    p.controller = ctrl;
    p.maxLength = maxLength;
    auto *editor = new ItemEditor(p);
    editor->setObjectName(QString::fromLatin1(name));
    return editor;
}
} // namespace

SupplierInfoPage::SupplierInfoPage(SupplierPageArgs args, QWidget *parent) : InfoPageState(parent), m_args(std::move(args)) {
    setObjectName(QStringLiteral("SupplierInfoPage"));
    m_name = new TextEditingController(QString(), this);
    m_tel = new TextEditingController(QString(), this);
    m_email = new TextEditingController(QString(), this);
    m_iniDebt = new TextEditingController(QString(), this);
    m_comment = new TextEditingController(QString(), this);
    if (m_args.record)
        m_id = m_args.record->id;
    pushFields();
}

SupplierInfoPage::~SupplierInfoPage() = default;

void SupplierInfoPage::pullFields() {
    m_model->name = m_name->text();
    m_model->tel = m_tel->text();
    m_model->email = m_email->text();
    m_model->iniDebt = m_iniDebt->text();
    m_model->comment = m_comment->text();
}

void SupplierInfoPage::pushFields() {
    m_name->setText(m_model->name);
    m_tel->setText(m_model->tel);
    m_email->setText(m_model->email);
    m_iniDebt->setText(m_model->iniDebt);
    m_comment->setText(m_model->comment);
}

QWidget *SupplierInfoPage::title() {
    auto *label = new QLabel(tt(QStringLiteral("供应商详情")));
    label->setFont(textStyle(16, {}, true).font());
    return label;
}

QCoro::Task<void> SupplierInfoPage::initData() {
    if (!m_args.record && m_args.label)
        m_model->labels = {*m_args.label};
    if (m_args.phone)
        m_model->tel = *m_args.phone;
    if (m_args.nameBeforeLoad)
        m_model->name = *m_args.nameBeforeLoad;
    pushFields();
    auto task = loadData();
    co_await std::move(task);
}

QCoro::Task<void> SupplierInfoPage::loadData() {
    const ScreenWork::Ticket ticket = work().latest("load");
    pullFields();
    const std::shared_ptr<SupplierInfoModel> model = m_model;
    const std::optional<SupplierData> record = m_args.record;
    // The record's own fields show at once; a save waits for the labels it sends.
    if (record) {
        model->fillFrom(*record);
        pushFields();
    }
    QStringList failed;
    if (record && record->id) {
        setPartsLoading();
        failed = co_await model->loadExtras(*record->id);
        if (!ticket)
            co_return;
    }
    if (m_args.nameAfterLoad)
        m_name->setText(*m_args.nameAfterLoad);
    m_loaded = true;
    pullFields();
    rebuildBody();
    setPartsLoaded(failed);
    if (!m_id)
        if (auto *name = findChild<ItemEditor *>(QStringLiteral("name")))
            if (name->editor())
                name->editor()->setFocus();
}

QCoro::Task<void> SupplierInfoPage::reloadParts() {
    if (!m_id)
        co_return;
    const ScreenWork::Ticket ticket = work().latest("load");
    pullFields();
    setPartsLoading();
    const std::shared_ptr<SupplierInfoModel> model = m_model;
    const QStringList failed = co_await model->loadExtras(*m_id);
    if (!ticket)
        co_return;
    rebuildBody();
    setPartsLoaded(failed);
}

QWidget *SupplierInfoPage::buildBody() {
    const ScreenWork::Ticket self = work().alive();
    auto *body = new QWidget;
    auto *col = new QVBoxLayout(body);
    col->setContentsMargins(0, 0, 0, 10);
    col->setSpacing(0);
    GreyDividerParams basic;
    basic.text = tt(QStringLiteral("基本信息"));
    col->addWidget(new GreyDivider(basic));

    auto *first = new QWidget;
    auto *fc = new QVBoxLayout(first);
    fc->setContentsMargins(0, 0, 0, 0);
    fc->setSpacing(0);
    ItemEditorParams np;
    np.autofocus = !m_id;
    fc->addWidget(supplierInfoEditor(tt(QStringLiteral("供应商名称")), m_name, "name", 200, np));
    ItemEditorParams tp;
    tp.keyboardType = TextInputType{TextInputType::phone};
    ExIconButtonParams cp;
    cp.icon = kSupplierInfoCallIcon;
    cp.onPressed = [self, this] {
        if (self)
            this->call();
    };
    auto *callButton = new ExIconButton(cp);
    callButton->setObjectName(QStringLiteral("callButton"));
    callButton->setVisible(!m_tel->text().isEmpty());
    QPointer<ExIconButton> callGuard(callButton);
    tp.onChanged = [callGuard](const QString &text) {
        if (callGuard)
            callGuard->setVisible(!text.isEmpty());
    };
    tp.trailing = callButton;
    fc->addWidget(supplierInfoEditor(tt(QStringLiteral("电话")), m_tel, "tel", 100, tp));
    fc->addWidget(supplierInfoEditor(tt(QStringLiteral("电子邮箱")), m_email, "email", 100));
    fc->addWidget(supplierInfoEditor(tt(QStringLiteral("备注")), m_comment, "comment", 200));
    CardContainerParams card;
    card.crossAxisAlignment = CrossAxisAlignment::stretch;
    col->addWidget(new CardContainer({first}, card));

    GreyDividerParams other;
    other.text = tt(QStringLiteral("其他信息"));
    col->addWidget(new GreyDivider(other));
    auto *second = new QWidget;
    auto *sc = new QVBoxLayout(second);
    sc->setContentsMargins(0, 0, 0, 0);
    sc->setSpacing(0);
    if (m_model->showsIniDebtField()) {
        ItemEditorParams dp;
        dp.keyboardType = TextInputType::numberWithOptions(true, true);
        dp.decimalPlaces = int(Firm::config ? Firm::config->decimalTotal.value_or(2) : 2);
        sc->addWidget(supplierInfoEditor(tt(QStringLiteral("期初应付")), m_iniDebt, "iniDebt", kMaxPayableLength, dp));
    } else {
        const double debt = m_model->record ? m_model->record->debt.value_or(0.0) : 0.0;
        auto *value = new QWidget;
        auto *vl = new QHBoxLayout(value);
        vl->setContentsMargins(0, 0, 0, 0);
        vl->addWidget(plainLabel(roundToCurrency(debt, {.def = QStringLiteral("0")}),
                                 textStyle(14, QColor::fromRgba(0xFFFF9800), true), QStringLiteral("debtValue")), 1);
        auto *trade = plainLabel(m_model->tradeText(), textStyle(11, WidgetTheme::grey()), QStringLiteral("tradeText"));
        trade->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        vl->addWidget(trade);
        ClickItemParams pp;
        pp.label = tt(QStringLiteral("累计应付"));
        pp.valueWidget = value;
        pp.onTap = [self, this] {
            if (self)
                this->showTrade();
        };
        auto *row = new ClickItem(pp);
        row->setObjectName(QStringLiteral("debtRow"));
        sc->addWidget(row);
    }
    auto *labels = new QWidget;
    auto *lc = new QVBoxLayout(labels);
    lc->setContentsMargins(0, 0, 0, 0);
    ClickItemParams lp;
    lp.label = tt(QStringLiteral("属性"));
    lp.value = QString();
    lp.onTap = [self, this] {
        if (self)
            this->selectLabel();
    };
    lc->addWidget(new ClickItem(lp));
    if (!m_model->labels.isEmpty()) {
        auto *chips = new QWidget;
        auto *wrap = new WrapLayout(chips, 6, 6);
        chips->setContentsMargins(10, 0, 10, 8);
        for (const CustomerLabelData &l : m_model->labels) {
            auto *chip = new QLabel(l.name.value_or(QString()));
            chip->setObjectName(QStringLiteral("labelChip"));
            chip->setStyleSheet(QStringLiteral("QLabel{border:1px solid #A5A5A5;border-radius:10px;padding:2px 8px;color:#666666;}"));
            wrap->addWidget(chip);
        }
        lc->addWidget(chips);
    }
    auto *labelArea = new ListRowArea(labels, WidgetTheme::buttonOverlay(), [self, this] {
        if (self)
            this->selectLabel();
    }, nullptr);
    labelArea->setObjectName(QStringLiteral("labels"));
    sc->addWidget(labelArea);
    StatusBarParams st;
    st.title = new QLabel(tt(QStringLiteral("状态")));
    st.stateTexts = QStringList{tt(QStringLiteral("停用")), tt(QStringLiteral("启用"))};
    st.value = m_model->enabled;
    st.onChanged = [this](bool on) { m_model->enabled = on; };
    auto *status = new StatusBar(st);
    status->setObjectName(QStringLiteral("status"));
    sc->addWidget(status);
    col->addWidget(new CardContainer({second}, card));
    col->addStretch(1);
    return body;
}

QCoro::Task<void> SupplierInfoPage::showTrade() {
    if (!m_id)
        co_return;
    const Json args{{"id", *m_id}, {"name", m_name->text().toStdString()}, {"type", 0}};
    QWidget *form = FormRouteList::buildForm(route::StatementDetailForm, args);
    ScaffoldDialogOptions o;
    o.title = tt(QStringLiteral("交易明细"));
    o.width = 1200;
    co_await showScaffoldDialog(form, o);
}

QCoro::Task<void> SupplierInfoPage::selectLabel() {
    const ScreenWork::Ticket self = work().alive();
    const QVariant result = co_await Routes::inst().to(new InfoLabelPage(tt(QStringLiteral("供应商属性")), m_model->labels));
    if (!self || !result.canConvert<QList<CustomerLabelData>>())
        co_return;
    m_model->labels = result.value<QList<CustomerLabelData>>();
    pullFields();
    rebuildBody();
}

bool SupplierInfoPage::call() { return MapLauncher::call(m_tel->text()); }

QCoro::Task<void> SupplierInfoPage::onSaveInfo() {
    pullFields();
    if (m_model->name.trimmed().isEmpty()) {
        Toast::show(tt(QStringLiteral("必须输入供应商名")));
        co_return;
    }
    const ScreenWork::Ticket self = work().alive();
    const std::shared_ptr<SupplierInfoModel> model = m_model;
    const std::optional<SupplierData> saved = co_await model->saveSupplierInfo(m_id);
    if (!self || !saved)
        co_return;
    m_saved = saved;
    Q_EMIT recordSaved();
    if (!self)
        co_return;
    if (!m_id && m_args.continueAllowed) {
        bool next = m_continue;
        if (!next) {
            ConfirmRequest ask;
            ask.content = tt(QStringLiteral("供应商保存成功！是否继续添加？"));
            ask.confirm = tt(QStringLiteral("继续添加"));
            ask.cancel = tt(QStringLiteral("不用"));
            next = co_await DialogHooks::showConfirm(ask);
            if (!self)
                co_return;
        }
        if (next) {
            m_continue = true;
            m_model->resetForNext();
            pushFields();
            rebuildBody();
            if (scrollArea())
                scrollArea()->verticalScrollBar()->setValue(0);
            if (auto *name = findChild<ItemEditor *>(QStringLiteral("name")))
                if (name->editor())
                    name->editor()->setFocus();
            co_return;
        }
    }
    Routes::inst().back(QVariant::fromValue(*saved));
}

void SupplierInfoPage::onCancelInfo() { leave(); }

QCoro::Task<void> SupplierInfoPage::leave() {
    if (m_leaving)
        co_return;
    if (!m_args.record || !m_args.record->id) {
        m_leaving = true;
        const ScreenWork::Ticket self = work().alive();
        ConfirmRequest ask;
        ask.content = tt(QStringLiteral("确认放弃输入的内容吗？"));
        const bool yes = co_await DialogHooks::showConfirm(ask);
        if (!self)
            co_return;
        m_leaving = false;
        if (!yes)
            co_return;
    }
    // After continue-mode saves the list still learns of them.
    Routes::inst().back(m_saved ? QVariant::fromValue(*m_saved) : QVariant());
}

#include "moc_supplier_info_page.cpp"
