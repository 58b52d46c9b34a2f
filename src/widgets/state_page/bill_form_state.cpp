#include "widgets/state_page/bill_form_state.h"

#include "entity/bill/bt.h"
#include "nav/bill_pages.h"
#include "forms/bill/common/bill_footer_widgets.h"
#include "forms/bill/common/bill_head_pickers.h"
#include "model/bill/bill_form_rules.h"
#include "model/report/cust_report_rules.h"
#include "model/config/firm.h"
#include "model/print/print_model.h"
#include "util/dialog_hooks.h"
#include "util/language.h"
#include "util/toast.h"
#include "widgets/button/ex_button.h"
#include "widgets/button/ex_icon_button.h"
#include "widgets/button/export_excel_button.h"
#include "widgets/common_widget/label_card.h"
#include "widgets/common_widget/wrap_layout.h"
#include "widgets/dialog/dialog_function.h"
#include "widgets/editor/date_selector.h"
#include "widgets/editor/text_editor.h"
#include "widgets/grid/calc_list_item.h"
#include "widgets/grid/form_grid/form_grid_controller.h"
#include "widgets/grid/lattice_grid/ui/lattice_grid.h"
#include "widgets/list/combo_selector.h"
#include "widgets/tovana/module_icon.h"
#include "widgets/widget_theme.h"

#include <QAbstractButton>
#include <QApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QShortcut>
#include <QTimer>
#include <QVBoxLayout>

namespace {
constexpr int kBillFormLostIcon = 59082;
constexpr int kBillFormSettingsIcon = 59224;
constexpr int kBillFormPreviousIcon = 59312;
constexpr int kBillFormNextIcon = 59313;
constexpr int kBillFormHistoryIcon = 58928;
const QColor kBillFormPink = QColor::fromRgba(0xFFF13D92);

ExIconButton *billFormIconButton(int icon, const QString &tip, bool enabled, std::function<void()> onPressed)
{
    ExIconButtonParams p;
    p.icon = icon;
    p.tooltip = tip;
    p.enabled = enabled;
    p.iconSize = 20;
    if (!enabled)
        p.iconColor = WidgetTheme::grey();
    p.onPressed = std::move(onPressed);
    return new ExIconButton(std::move(p)); // icon buttons stay out of the Tab order
}

// The index among the widgets of the one that holds the keyboard focus, or -1.
int billFormFocusedIndex(const QList<QWidget *> &widgets)
{
    const QWidget *focus = QApplication::focusWidget();
    for (int i = 0; focus && i < widgets.size(); ++i)
        if (widgets[i] && (widgets[i] == focus || widgets[i]->isAncestorOf(focus)))
            return i;
    return -1;
}

// Gives the focus to the first control of the widget that takes it by Tab.
void billFormFocusInto(QWidget *w)
{
    if (!w)
        return;
    if (w->focusPolicy() & Qt::TabFocus) {
        w->setFocus(Qt::OtherFocusReason);
        return;
    }
    for (QWidget *child : w->findChildren<QWidget *>())
        if ((child->focusPolicy() & Qt::TabFocus) && child->isEnabled() && child->isVisibleTo(w)) {
            child->setFocus(Qt::OtherFocusReason);
            return;
        }
}

QWidget *billFormWrapRow(const QList<QWidget *> &items, int spacing, int runSpacing, QWidget *parent)
{
    auto *row = new QWidget(parent);
    auto *wrap = new WrapLayout(row, spacing, runSpacing);
    wrap->setContentsMargins(0, 0, 0, 0);
    for (QWidget *w : items)
        if (w)
            wrap->addWidget(w);
    return row;
}
} // namespace

BillFormState::BillFormState(BillFormArgs args, QWidget *parent) : QWidget(parent), m_args(std::move(args))
{
    bm = BM::newBill(this);
    firstGridCtrl = new FormGridController(this);
    secondGridCtrl = new FormGridController(this);
    headProvider = new BillHeadProvider(this);
    footerProvider = new BillFooterProvider(this);
    m_layout = new QVBoxLayout(this);
    m_layout->setContentsMargins(10, 6, 10, 6);
    m_layout->setSpacing(6);
    connect(headProvider, &BillChangeNotifier::changed, this, &BillFormState::rebuildHead);
    connect(footerProvider, &BillChangeNotifier::changed, this, &BillFormState::rebuildFooter);
    // The save keys press the button the form marked, as a click would: disabled while a save
    // runs, absent for a posted bill. Ctrl+S is the key people try first.
    for (const QKeySequence &keys : {QKeySequence(Qt::ALT | Qt::Key_S), QKeySequence(Qt::CTRL | Qt::Key_S)}) {
        auto *key = new QShortcut(keys, this);
        key->setContext(Qt::WidgetWithChildrenShortcut);
        connect(key, &QShortcut::activated, this, [this] {
            if (!m_buttonRow)
                return;
            for (auto *b : m_buttonRow->findChildren<QAbstractButton *>())
                if (b->property(kSaveKeyProperty).toBool() && b->isVisible() && b->isEnabled()) {
                    if (auto *icon = qobject_cast<ExIconButton *>(b); icon && !icon->reacts())
                        return;
                    b->click();
                    return;
                }
        });
    }
    // The subclass is complete once the event loop runs again.
    QTimer::singleShot(0, this, &BillFormState::start);
}

void BillFormState::markSaveKeyButton(QWidget *button)
{
    if (button)
        button->setProperty(kSaveKeyProperty, true);
}

BillFormState::~BillFormState()
{
    if (bm)
        bm->clearCache();
}

void BillFormState::start()
{
    if (m_started)
        return;
    m_started = true;
    rebuildHead();
    m_body = billBody(size());
    if (m_body)
        m_layout->insertWidget(1, m_body, 1);
    else
        m_layout->addStretch(1);
    rebuildFooter();
    runInitData();
}

QCoro::Task<void> BillFormState::runInitData() { co_await initData(); }

QCoro::Task<void> BillFormState::initData()
{
    if (m_args.nextBillList)
        nextBillList = BillFormRules::billListFromJson(*m_args.nextBillList);
    LoadBillOptions o;
    o.tpId = m_args.tpId;
    co_await loadBillData(m_args.billId, m_args.typeId, std::move(o));
}

QCoro::Task<void> BillFormState::rebuildGrid(FormGridController *ctrl) { co_await ctrl->buildGridData(); }

void BillFormState::redraw()
{
    rebuildHead();
    rebuildFooter();
}

void BillFormState::rebuildHead()
{
    if (!m_started)
        return;
    QList<QWidget *> old;
    if (m_headerRow)
        old = m_headerRow->findChildren<QWidget *>(Qt::FindDirectChildrenOnly);
    const int focused = billFormFocusedIndex(old);
    // The field typed in is found again by its place in its control: the keys typed into it
    // and not chosen yet (a partner being searched) stay, with the caret.
    int typingAt = -1;
    TextEditor::Caret caret;
    bool typed = false;
    if (focused >= 0) {
        const QList<TextEditor *> editors = old[focused]->findChildren<TextEditor *>();
        for (int i = 0; i < editors.size() && typingAt < 0; ++i) {
            if (!editors[i]->fieldHasFocus())
                continue;
            typingAt = i;
            caret = editors[i]->caret();
            for (QWidget *p = editors[i]->parentWidget(); p != old[focused]->parentWidget(); p = p->parentWidget())
                if (auto *combo = qobject_cast<ComboSelector *>(p)) {
                    typed = combo->typing() && !caret.text.isEmpty();
                    break;
                }
        }
    }
    auto *head = new QWidget(this);
    auto *hl = new QVBoxLayout(head);
    hl->setContentsMargins(0, 0, 0, 0);
    hl->setSpacing(7);
    m_headBar = buildHeadBar();
    m_headBar->setParent(head);
    hl->addWidget(m_headBar);
    // The head controls keep their own focus scope: Tab runs through them in order.
    const QList<QWidget *> headers = billHeaders();
    m_headerRow = billFormWrapRow(headers, 20, 7, head);
    m_headerRow->setObjectName(QStringLiteral("billHeaders"));
    hl->addWidget(m_headerRow);
    for (int i = 1; i < headers.size(); ++i)
        if (headers[i - 1] && headers[i])
            QWidget::setTabOrder(headers[i - 1], headers[i]);
    if (m_head) {
        // Deferred: the rebuild may run inside a handler of an old control.
        m_head->hide();
        m_layout->removeWidget(m_head);
        m_head->deleteLater();
    }
    m_head = head;
    m_layout->insertWidget(0, head);
    if (isVisible())
        head->show(); // at once, so that the focus can move into it
    if (focused >= 0 && focused < headers.size() && headers[focused]) {
        const QList<TextEditor *> editors = headers[focused]->findChildren<TextEditor *>();
        if (typingAt >= 0 && typingAt < editors.size())
            editors[typingAt]->takeKeyboard(caret, typed);
        else
            billFormFocusInto(headers[focused]);
    }
    orderTabChain();
}

void BillFormState::focusAfterHeadPick(std::function<void()> focus)
{
    const ScreenWork::Ticket self = work().alive();
    QTimer::singleShot(0, this, [self, this, focus = std::move(focus)] {
        if (!self || !focus)
            return;
        QWidget *f = QApplication::focusWidget();
        auto *partner = headerRow() ? headerRow()->findChild<PartnerSelector *>() : nullptr;
        const bool inPartner = f && partner && (f == partner || partner->isAncestorOf(f));
        // Another partner being typed keeps the keyboard.
        if (inPartner && partner->selector() && partner->selector()->typing())
            return;
        if (f && isAncestorOf(f) && !inPartner)
            return;
        focus();
    });
}

void BillFormState::orderTabChain()
{
    // Rebuilt bands join the end of the window's chain; Tab follows the reading order instead:
    // head, body (a grid is one stop: it moves between its cells itself), foot and buttons.
    QList<QWidget *> stops;
    for (QWidget *band : {m_head.data(), m_body.data(), m_foot.data()}) {
        if (!band)
            continue;
        for (QWidget *w : band->findChildren<QWidget *>()) {
            if (!(w->focusPolicy() & Qt::TabFocus) || w->focusProxy())
                continue;
            bool inGrid = false;
            for (QWidget *p = w->parentWidget(); p != band && !inGrid; p = p->parentWidget())
                inGrid = qobject_cast<LatticeGrid *>(p) != nullptr;
            if (!inGrid)
                stops << w;
        }
    }
    for (qsizetype i = 1; i < stops.size(); ++i)
        QWidget::setTabOrder(stops[i - 1], stops[i]);
}

void BillFormState::rebuildFooter()
{
    if (!m_started)
        return;
    auto *foot = new QWidget(this);
    auto *fl = new QVBoxLayout(foot);
    fl->setContentsMargins(0, 0, 0, 0);
    fl->setSpacing(6);
    m_footerRow = billFormWrapRow(billFooter(), 20, 6, foot);
    m_footerRow->setObjectName(QStringLiteral("billFooter"));
    fl->addWidget(m_footerRow);
    m_buttonRow = billFormWrapRow(billButton(), 10, 10, foot);
    m_buttonRow->setObjectName(QStringLiteral("billButton"));
    fl->addWidget(m_buttonRow);
    if (m_foot) {
        m_foot->hide();
        m_layout->removeWidget(m_foot);
        m_foot->deleteLater();
    }
    m_foot = foot;
    m_layout->addWidget(foot);
    if (isVisible())
        foot->show();
    orderTabChain();
}

QWidget *BillFormState::buildHeadBar()
{
    auto *bar = new QWidget;
    bar->setObjectName(QStringLiteral("billHeadBar"));
    auto *row = new QHBoxLayout(bar);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(6);
    const BillConfigData *config = Firm::billConfig(bm->typeId);
    const bool fromShop = bm->source == 2;

    BillTypeIconParams ip;
    ip.typeId = bm->typeId;
    ip.iconWidth = 30;
    row->addWidget(new BillTypeIcon(ip));

    auto *nameBox = new QWidget;
    auto *nameCol = new QVBoxLayout(nameBox);
    nameCol->setContentsMargins(0, 0, 0, 0);
    nameCol->setSpacing(0);
    auto *nameRow = new QHBoxLayout;
    nameRow->setSpacing(4);
    const QColor nameColor = fromShop ? kBillFormPink : QColor();
    auto *name = plainLabel(config ? config->typeName.value_or(QString()) : QString(), textStyle(17, nameColor, true),
                            QStringLiteral("billTypeName"));
    nameRow->addWidget(name);

    ExIconButtonParams np;
    np.text = BillFormRules::billNumberText(bm->code);
    np.textStyle = textStyle(13, nameColor);
    np.tooltip = tt("保存单据后，单据编号会按照单据配置自动生成，也可以点击修改");
    np.skipTraversal = false;
    np.onPressedTask = [this] { return editBillCode(); };
    auto *number = new ExIconButton(np);
    number->setObjectName(QStringLiteral("billCodeButton"));
    nameRow->addWidget(number);
    if (bm->typeId != BillType::Opening && config)
        nameRow->addWidget(new ModuleVideoIcon(config->modId.value_or(0)));
    nameCol->addLayout(nameRow);
    if (config && !config->tips.value_or(QString()).isEmpty()) {
        auto *tip = plainLabel(Language::trans(QStringLiteral("billTips") + QString::number(billTypeNumber(bm->typeId))),
                               textStyle(10, WidgetTheme::grey()), QStringLiteral("billTipLine"));
        nameCol->addWidget(tip);
    }
    row->addWidget(nameBox);

    if (bm->id != 0)
        row->addWidget(new BillStateWidget(bm->status, bm->source, bm->typeId));
    row->addStretch(1);

    row->addWidget(plainLabel(BillFormRules::billDateLabel(bm->typeId), textStyle(13), QStringLiteral("billDateLabel")));
    DateSelectorParams dp;
    dp.date = bm->date;
    dp.onChanged = [this](const QDateTime &d) { bm->date = d; };
    m_date = new DateSelector(dp);
    m_date->setObjectName(QStringLiteral("billDate"));
    if (m_date->button())
        m_date->button()->setFocusPolicy(Qt::StrongFocus);
    row->addWidget(m_date);

    if (bm->lostBillOffer()) {
        auto *lost = billFormIconButton(kBillFormLostIcon, tt("加载此前丢失未保存的临时单据"), true,
                                        [this] { reloadLostBill(); });
        lost->setObjectName(QStringLiteral("lostBillButton"));
        row->addWidget(lost);
        if (auto *icon = lost->iconWidget())
            icon->setColor(kBillFormPink);
    }

    ExportExcelButtonParams ep;
    ep.controller = firstGridCtrl;
    ep.iconSize = 18;
    ep.title = BillFormRules::exportTitle(config, bm->code);
    auto *exportButton = exportExcelButton(ep);
    exportButton->setObjectName(QStringLiteral("billExportButton"));
    exportButton->setFocusPolicy(Qt::NoFocus);
    row->addWidget(exportButton);

    auto *settings = billFormIconButton(kBillFormSettingsIcon, tt("单据配置"), true, [this] { openBillSettings(); });
    settings->setObjectName(QStringLiteral("billSettingsButton"));
    row->addWidget(settings);
    const bool saved = bm->id != 0;
    auto *previous =
        billFormIconButton(kBillFormPreviousIcon, tt("上一张单据"), saved, [this] { moveToPreviousBill(); });
    previous->setObjectName(QStringLiteral("previousBillButton"));
    row->addWidget(previous);
    auto *next = billFormIconButton(kBillFormNextIcon, tt("下一张单据"), saved, [this] { moveToNextBill(); });
    next->setObjectName(QStringLiteral("nextBillButton"));
    row->addWidget(next);
    auto *history = billFormIconButton(kBillFormHistoryIcon, tt("历史单据"), true, [this] { openBillHistory(); });
    history->setObjectName(QStringLiteral("billHistoryButton"));
    row->addWidget(history);
    return bar;
}

QCoro::Task<bool> BillFormState::loadBillData(std::optional<qint64> billId, BillType typeId, LoadBillOptions options)
{
    const ScreenWork::Ticket self = m_work.alive();
    bm->typeId = typeId;
    bool result = false;
    if (!billId || *billId == 0) {
        NewBillOptions nb;
        nb.tpAddrId = options.tpAddrId;
        nb.newComment = options.comment;
        if (!co_await self(bm->newBillData(typeId, options.owner, options.shopId, options.shopName, options.whse, options.tpId, nb)))
            co_return false;
        if (options.importGoods) {
            if (!co_await self(options.importGoods(bm)))
                co_return false;
            bm->refreshTotal();
        }
        if (!co_await rebuildGrids(typeId))
            co_return false;
        footerProvider->refresh();
        result = true;
    } else {
        if (BT::allowPay(typeId)) {
            if (!co_await self(bm->cash.loadSubjectList(QStringLiteral("10"))))
                co_return false;
            if (isSalesSide(typeId) || isPurchaseSide(typeId)) {
                bm->expCash.init();
                bm->expCash.takePayersOf(bm->cash);
            }
        }
        if (billTypeIn(typeId, {BillType::Expense, BillType::OtherIncome})) {
            if (!co_await self(bm->expenses.loadSubjectList(
                    typeId == BillType::Expense ? QStringLiteral("6403") : QStringLiteral("6003"))))
                co_return false;
        }
        const ScreenWork::Answer<bool> loaded = co_await self(bm->loadBillInfo(*billId, typeId));
        if (!loaded.held())
            co_return false;
        if (loaded.answer()) {
            if (!co_await self(bm->loadBillExtraInfo()))
                co_return false;
            if (!co_await rebuildGrids(typeId))
                co_return false;
            headProvider->refresh();
            footerProvider->refresh();
            result = true;
        } else {
            // The loading notice goes first: dismissed after it, the failure would never be seen.
            Toast::dismissAll();
            Toast::show(tt("单据加载失败"));
            FormRoutes::closeTab(this);
            co_return false;
        }
    }
    // Also takes away the loading notice shown while the form opened.
    Toast::dismissAll();
    if (result && self)
        redraw();
    co_return result;
}

QCoro::Task<bool> BillFormState::rebuildGrids(BillType typeId)
{
    const ScreenWork::Ticket self = m_work.alive();
    if (BillFormRules::hasSecondGrid(typeId)) {
        if (!co_await self(rebuildGrid(secondGridCtrl)))
            co_return false;
        fillCalcPrintData(secondGridCtrl);
    }
    if (!co_await self(rebuildGrid(firstGridCtrl)))
        co_return false;
    fillCalcPrintData(firstGridCtrl);
    co_return true;
}

void BillFormState::fillCalcPrintData(FormGridController *ctrl)
{
    if (!ctrl)
        return;
    QList<nlohmann::ordered_json> printColumns;
    const auto rows = ctrl->rows();
    for (const LatticeColumnPtr &column : ctrl->columns()) {
        if (!column || !column->type || column->type->kind() != LatticeColumnKind::calc)
            continue;
        const QString key = column->field;
        printColumns.append(nlohmann::ordered_json{{"field", key.toStdString()}, {"title", column->title.toStdString()}});
        for (const LatticeRowPtr &row : rows) {
            if (!row)
                continue;
            const LatticeCell *autoCell = row->cell(QStringLiteral("auto_id"));
            const LatticeCell *skuCell = row->cell(QStringLiteral("sku_auto_id"));
            if (!autoCell || !skuCell)
                continue;
            GoodsSku *sku = bm->findSkuFromId(autoCell->value().toLongLong(), skuCell->value().toLongLong());
            if (!sku)
                continue;
            LatticeCell *cell = row->cell(key);
            if (cell) {
                const QVariant value = ctrl->getCalcColumnValue(*column, *row);
                if (value != cell->value())
                    cell->setValue(value);
            }
            const QVariant stored = cell ? cell->value() : QVariant();
            sku->calcValues[key.toStdString()] = stored.isValid() ? cellValueToJson(stored) : nlohmann::ordered_json(nullptr);
        }
    }
    PrintModel::instance().calcFieldList = printColumns;
}

QCoro::Task<void> BillFormState::editBillCode()
{
    if (!DialogHooks::showInput)
        co_return;
    const ScreenWork::Ticket self = m_work.alive();
    InputRequest r;
    r.title = tt("请输入单据编号");
    r.initial = bm->code;
    r.maxLength = 50;
    const std::optional<QString> entered = co_await self(DialogHooks::showInput(r));
    if (!self)
        co_return;
    const auto code = BillFormRules::changedBillCode(bm->code, entered);
    if (!code)
        co_return;
    bm->code = *code;
    headProvider->refresh();
    if (bm->id != 0)
        BM::updateBillCode(bm->id, *code); // not awaited: a refusal only shows its toast
}

QCoro::Task<void> BillFormState::openBillSettings()
{
    // A second press while its editor is open opens no second editor over it (each would save).
    auto busy = m_work.once(slot::settings);
    if (!busy)
        co_return;
    if (!BillFormRules::mayOpenBillSettings(Firm::moduleList)) {
        Toast::show(tt("你没有权限进入此模块！"));
        co_return;
    }
    const BillConfigData *config = Firm::billConfig(bm->typeId);
    if (!config)
        co_return;
    const ScreenWork::Ticket self = m_work.alive();
    if ((co_await self(BillPages::factory().openBillConfig(*config))).held())
        redraw();
}

void BillFormState::moveToNextBill()
{
    const auto move = BillFormRules::nextBill(nextBillList, bm->id);
    if (!move.item) {
        Toast::show(move.toast);
        return;
    }
    openNextBill(BillFormRules::itemBillId(*move.item), move.item->typeId);
}

void BillFormState::moveToPreviousBill()
{
    const auto move = BillFormRules::previousBill(nextBillList, bm->id);
    if (!move.item) {
        Toast::show(move.toast);
        return;
    }
    openNextBill(BillFormRules::itemBillId(*move.item), move.item->typeId);
}

void BillFormState::openNextBill(std::optional<qint64> billId, BillType typeId)
{
    if (!billId)
        return;
    BillFormOptions o;
    o.billId = billId;
    o.nextBillList = custreport::billListJson(nextBillList);
    FormRoutes::closeTab(this);
    FormRoutes::goBillForm(typeId, std::move(o));
}

QCoro::Task<void> BillFormState::reloadLostBill()
{
    // A second press while the first reload runs would restore the bill again.
    auto busy = m_work.once(slot::lostBill);
    if (!busy)
        co_return;
    if (!bm->lostCache.is_object() || bm->lostCache.empty()) {
        headProvider->refresh();
        co_return;
    }
    const ScreenWork::Ticket self = m_work.alive();
    bool load = false;
    if (DialogHooks::showConfirm) {
        ConfirmRequest r;
        r.content = tt("确认放弃当前单据已经录入的数据，加载此前未保存单据数据?");
        r.confirm = tt("加载");
        r.cancel = tt("放弃");
        const ScreenWork::Answer<bool> answer = co_await self(DialogHooks::showConfirm(r));
        if (!answer.held())
            co_return;
        load = answer.answer();
    }
    if (!load) {
        bm->discardBillLostCache();
        headProvider->refresh();
        co_return;
    }
    if (!bm->restoreBillLostCache())
        co_return;
    if (!co_await self(bm->loadBillExtraInfo()))
        co_return;
    if (BillFormRules::hasSecondGrid(bm->typeId)) {
        if (!co_await self(rebuildGrid(secondGridCtrl)))
            co_return;
    }
    if (!co_await self(rebuildGrid(firstGridCtrl)))
        co_return;
    headProvider->refresh();
    footerProvider->refresh();
}

void BillFormState::openBillHistory() { BillPages::factory().openBillList(billTypeNumber(bm->typeId)); }

QCoro::Task<void> BillFormState::viewSavedBill(qint64 billId, BillType typeId) { co_await loadBillData(billId, typeId); }

QCoro::Task<void> BillFormState::saveBillOkProcess(std::optional<qint64> billId,
                                                   std::function<void(std::optional<qint64>)> onSavedBill)
{
    lostCacheWriting(false);
    const auto step = BillFormRules::afterSave(bm->isSaved, bm->isDeleted, billId);
    if (step.closeTab) {
        FormRoutes::closeTab(this);
        if (onSavedBill && step.savedCallback)
            onSavedBill(*step.savedCallback);
        co_return;
    }
    if (!step.showChoice)
        co_return;
    const ScreenWork::Ticket self = m_work.alive();
    TipsDialogOptions o;
    o.title = tt("提示");
    o.barrierDismissible = false;
    o.textWidget = new BillSaveOkWidget(bm);
    const ScreenWork::Answer<QVariant> answer = co_await self(showTipsDialog(o));
    if (!answer.held())
        co_return;
    const qint64 savedId = bm->effectBill.id.value_or(0);
    const BillType savedType = bm->effectBill.typeId != BillType::Opening ? bm->effectBill.typeId : bm->typeId;
    switch (BillFormRules::saveChoice(answer.answer().canConvert<int>() ? answer.answer().toInt() : 0)) {
    case BillFormRules::SaveChoice::View:
        bm->isSaved = false;
        showLoadingBill();
        viewSavedBill(savedId, savedType); // not awaited: the form shows the saved bill when loaded
        redraw();
        break;
    case BillFormRules::SaveChoice::Print:
        if (!co_await self(BillPages::factory().openPrintBill(bm)))
            co_return;
        viewSavedBill(savedId, savedType);
        break;
    case BillFormRules::SaveChoice::Continue: {
        const BillType type = bm->typeId;
        const OwnerData owner = bm->owner;
        const std::optional<qint64> shopId = bm->shopId;
        const QString shopName = bm->shopName;
        const WhseData warehouse = bm->warehouse;
        const std::optional<qint64> tpId = bm->tp.id;
        NewBillOptions nb;
        nb.newDate = bm->date;
        if (!co_await self(bm->newBillData(type, owner, shopId, shopName, warehouse, tpId, nb)))
            co_return;
        lostCacheWriting(true);
        bm->goodsDataList.clear();
        if (!co_await self(rebuildGrid(firstGridCtrl)))
            co_return;
        if (!co_await self(rebuildGrid(secondGridCtrl)))
            co_return;
        newBillStarted();
        redraw();
        break;
    }
    case BillFormRules::SaveChoice::BillCentre:
        FormRoutes::closeTab(this);
        BillPages::factory().openBillList(std::nullopt);
        break;
    case BillFormRules::SaveChoice::Exit:
        FormRoutes::closeTab(this);
        if (onSavedBill)
            onSavedBill(0);
        break;
    case BillFormRules::SaveChoice::None: break;
    }
}

#include "moc_bill_form_state.cpp"
