#include "pages/base/customer/partner_info_page.h"

#include "nav/form_routes.h"
#include "nav/form_routes_list.h"
#include "pages/base/customer/info_label_page.h"
#include "pages/base/record_rows.h"
#include "util/dialog_hooks.h"
#include "util/language.h"
#include "util/map_launcher.h"
#include "widgets/button/ex_icon_button.h"
#include "widgets/common_widget/wrap_layout.h"
#include "widgets/dialog/dialog_function.h"
#include "widgets/editor/click_item.h"
#include "widgets/editor/text_editor.h"
#include "widgets/state_page/list_page_state.h"
#include "widgets/widget_theme.h"

#include <QLabel>
#include <QPointer>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>

namespace {
constexpr int kPartnerCallIcon = 58923;
} // namespace

PartnerInfoPage::PartnerInfoPage(std::optional<qint64> id, QWidget *parent) : InfoPageState(parent), m_id(id) {
    m_name = new TextEditingController(QString(), this);
    m_tel = new TextEditingController(QString(), this);
    m_email = new TextEditingController(QString(), this);
    m_iniDebt = new TextEditingController(QString(), this);
    m_comment = new TextEditingController(QString(), this);
}

PartnerInfoPage::~PartnerInfoPage() = default;

bool PartnerInfoPage::call() { return MapLauncher::call(m_tel->text()); }

ItemEditor *PartnerInfoPage::fieldEditor(const QString &label, TextEditingController *ctrl, const char *name, int maxLength,
                                         ItemEditorParams p) {
    p.maxLength = maxLength;
    return RecordRows::editor(label, ctrl, QString::fromLatin1(name), std::move(p));
}

ItemEditorParams PartnerInfoPage::telParams() {
    const ScreenWork::Ticket self = work().alive();
    ItemEditorParams tp;
    tp.keyboardType = TextInputType{TextInputType::phone};
    ExIconButtonParams cp;
    cp.icon = kPartnerCallIcon;
    ExIconButton *callButton = RecordRows::pressButton(cp, QStringLiteral("callButton"), self, [this] { call(); });
    callButton->setVisible(!m_tel->text().isEmpty());
    QPointer<ExIconButton> callGuard(callButton);
    tp.onChanged = [callGuard](const QString &text) {
        if (callGuard)
            callGuard->setVisible(!text.isEmpty());
    };
    tp.trailing = callButton;
    return tp;
}

QWidget *PartnerInfoPage::labelsArea(const QString &title, const QList<CustomerLabelData> &labels) {
    const ScreenWork::Ticket self = work().alive();
    auto *box = new QWidget;
    auto *lc = RecordRows::column(box, {}, -1);
    ClickItemParams lp;
    lp.label = title;
    lp.value = QString();
    lp.onTap = [self, this] {
        if (self)
            this->selectLabel();
    };
    lc->addWidget(new ClickItem(lp));
    if (!labels.isEmpty()) {
        auto *chips = new QWidget;
        auto *wrap = new WrapLayout(chips, 6, 6);
        chips->setContentsMargins(10, 0, 10, 8);
        for (const CustomerLabelData &l : labels) {
            auto *chip = new QLabel(l.name.value_or(QString()));
            chip->setObjectName(QStringLiteral("labelChip"));
            chip->setStyleSheet(QStringLiteral("QLabel{border:1px solid #A5A5A5;border-radius:10px;padding:2px 8px;color:#666666;}"));
            wrap->addWidget(chip);
        }
        lc->addWidget(chips);
    }
    auto *labelArea = new ListRowArea(box, WidgetTheme::buttonOverlay(), [self, this] {
        if (self)
            this->selectLabel();
    }, nullptr);
    labelArea->setObjectName(QStringLiteral("labels"));
    return labelArea;
}

void PartnerInfoPage::showLoaded(const QStringList &failed) {
    m_loaded = true;
    pullFields();
    rebuildBody();
    setPartsLoaded(failed);
    if (!m_id)
        focusName();
}

void PartnerInfoPage::focusName() {
    if (auto *name = findChild<ItemEditor *>(QStringLiteral("name")))
        if (name->editor())
            name->editor()->setFocus();
}

QCoro::Task<void> PartnerInfoPage::reloadExtras(std::function<QCoro::Task<QStringList>(qint64)> load) {
    if (!m_id)
        co_return;
    const ScreenWork::Ticket self = work().latest(slot::load);
    pullFields();
    setPartsLoading();
    const std::optional<QStringList> failed = co_await self(load(*m_id));
    if (!failed)
        co_return;
    rebuildBody();
    setPartsLoaded(*failed);
}

QCoro::Task<void> PartnerInfoPage::pickLabels(QString title, QList<CustomerLabelData> *labels) {
    const ScreenWork::Ticket self = work().alive();
    const ScreenWork::Answer<QVariant> result = co_await self(Routes::inst().to(new InfoLabelPage(title, *labels)));
    if (!result.held() || !result.answer().canConvert<QList<CustomerLabelData>>())
        co_return;
    *labels = result.answer().value<QList<CustomerLabelData>>();
    pullFields();
    rebuildBody();
}

QCoro::Task<void> PartnerInfoPage::showStatement(qint64 type) {
    const Json args{{"id", *m_id}, {"name", m_name->text().toStdString()}, {"type", type}};
    QWidget *form = FormRouteList::buildForm(route::StatementDetailForm, args);
    ScaffoldDialogOptions o;
    o.title = tt(QStringLiteral("交易明细"));
    o.width = 1200;
    co_await showScaffoldDialog(form, o);
}

QCoro::Task<bool> PartnerInfoPage::keepForNext(bool allowed, QString question) {
    if (m_id || !allowed)
        co_return false;
    const ScreenWork::Ticket self = work().alive();
    bool next = m_continue;
    if (!next) {
        ConfirmRequest ask;
        ask.content = std::move(question);
        ask.confirm = tt(QStringLiteral("继续添加"));
        ask.cancel = tt(QStringLiteral("不用"));
        const ScreenWork::Answer<bool> yes = co_await self(DialogHooks::showConfirm(ask));
        if (!yes.held())
            co_return true;
        next = yes.answer();
    }
    if (!next)
        co_return false;
    m_continue = true;
    resetForNext();
    pushFields();
    rebuildBody();
    if (scrollArea())
        scrollArea()->verticalScrollBar()->setValue(0);
    focusName();
    co_return true;
}

void PartnerInfoPage::closeWith(const QVariant &result) { Routes::inst().back(result); }

QCoro::Task<void> PartnerInfoPage::leave(bool asks) {
    const ScreenWork::Busy asking = work().once(slot::cancel);
    if (!asking)
        co_return;
    if (asks && !(co_await asking(RecordRows::confirmDiscard())).yes())
        co_return;
    // After continue-mode saves the list still learns of them.
    Routes::inst().back(savedResult());
}

#include "moc_partner_info_page.cpp"
