#include "forms/bill/common/money_form_parts.h"

#include "nav/bill_pages.h"
#include "forms/bill/common/bill_footer_widgets.h"
#include "forms/bill/common/bill_money_panels.h"
#include "forms/bill/common/bill_shipping_widgets.h"
#include "model/bill/bill_model.h"
#include "model/bill/bill_status.h"
#include "model/bill/cart_model.h"
#include "model/config/firm.h"
#include "model/config/subject_model.h"
#include "ui/util/screen_work_ui.h"
#include "util/dialog_hooks.h"
#include "util/language.h"
#include "widgets/button/ex_icon_button.h"
#include "widgets/grid/form_grid/form_grid.h"
#include "widgets/grid/form_grid/form_grid_controller.h"
#include "widgets/grid/lattice_grid/manager/lattice_grid_state_manager.h"
#include "widgets/grid/lattice_grid/manager/lattice_key_manager_event.h"
#include "widgets/state_page/bill_form_state.h"
#include "widgets/widget_theme.h"

#include <QHBoxLayout>
#include <QPointer>
#include <QPushButton>

namespace moneyform {

LatticeColumnPtr textColumn(const QString &field, const QString &title, double width, bool readOnly, bool hide) {
    return LatticeColumn::create(field, title, LatticeColumnType::text(),
                                 {.width = width, .hide = hide, .readOnly = readOnly, .skipCalc = true});
}

LatticeColumnPtr amountColumn(const QString &field, const QString &title, double width, bool editable, bool negatives) {
    LatticeColumnType::DoubleOptions o;
    o.decimalPoint = cartmath::totalPlaces().value_or(2);
    o.emptyZero = true;
    o.negative = negatives;
    return LatticeColumn::create(field, title, LatticeColumnType::doubleType(o),
                                 {.width = width,
                                  .textAlign = LatticeColumnTextAlign::end,
                                  .readOnly = !editable,
                                  .showTotal = true,
                                  .skipCalc = true});
}

QWidget *checkIcon(bool on, double size) {
    auto *icon = new ExIcon(on ? 0xE61A : 0xE638, on ? WidgetTheme::primary() : QColor::fromRgba(kCheckGrey), size);
    icon->setObjectName(on ? QStringLiteral("checkOn") : QStringLiteral("checkOff"));
    return icon;
}

LatticeColumnPtr checkColumn(const QString &field, const QString &title, double width) {
    return LatticeColumn::create(field, title, LatticeColumnType::text(),
                                 {.width = width,
                                  .textAlign = LatticeColumnTextAlign::center,
                                  .titleTextAlign = LatticeColumnTextAlign::center,
                                  .readOnly = true,
                                  .keyStop = true,
                                  .enableSorting = false,
                                  .enableColumnDrag = false,
                                  .enableDropToResize = false,
                                  .enableFilterMenuItem = false,
                                  .renderer = [](const LatticeRenderContext &ctx) -> QWidget * {
                                      const bool on = ctx.cell && ctx.cell->value().toBool();
                                      auto *box = new QWidget;
                                      auto *l = new QHBoxLayout(box);
                                      l->setContentsMargins(0, 0, 0, 0);
                                      l->addWidget(checkIcon(on), 0, Qt::AlignCenter);
                                      return box;
                                  },
                                  .print = false,
                                  .skipCalc = true});
}

LatticeColumnPtr pictureColumn() {
    return LatticeColumn::create(QStringLiteral("money_picture"), tt(QStringLiteral("图")), LatticeColumnType::text(),
                                 {.width = 40,
                                  .titleTextAlign = LatticeColumnTextAlign::center,
                                  .readOnly = true,
                                  .renderer = [](const LatticeRenderContext &ctx) -> QWidget * {
                                      const QString code = ctx.row ? ctx.row->value(QStringLiteral("code")).toString()
                                                                   : QString();
                                      const SubjectIcon icon = SubjectModel::icon(code);
                                      auto *box = new QWidget;
                                      auto *l = new QHBoxLayout(box);
                                      l->setContentsMargins(0, 0, 0, 0);
                                      l->addWidget(new ExIcon(icon.codePoint, QColor::fromRgba(icon.argb), 22), 0,
                                                   Qt::AlignCenter);
                                      return box;
                                  },
                                  .print = false,
                                  .skipCalc = true});
}

FormGridParams bodyGrid(FormGridController *controller, std::vector<LatticeColumnPtr> columns, const QString &configKey,
                        int pageSize) {
    FormGridParams p;
    p.controller = controller;
    p.columns = std::move(columns);
    p.saveConfigKey = configKey;
    p.pageSize = pageSize;
    p.mode = LatticeGridMode::normal;
    p.actionColumns = {ActionColumn::number};
    p.showSumFooter = true;
    LatticeTextStyle style;
    style.font.setPixelSize(13);
    p.cellTextStyle = style;
    return p;
}

QList<Json> pageOf(const QList<Json> &maps, int page, int pageSize) {
    const int from = std::max(0, (page - 1) * pageSize);
    return from >= maps.size() ? QList<Json>{} : maps.mid(from, pageSize);
}

QList<Json> subjectRows(const BillSubject &group) {
    QList<Json> rows;
    for (const BillSubject::Item &item : group.itemList)
        if (item)
            rows << item->toJson();
    return rows;
}

std::function<QCoro::Task<bool>(const LatticeKeyManagerEvent &)> spaceTaps(FormGridController *ctrl, QString field,
                                                                          std::function<void(LatticeCell *)> tap) {
    QPointer<FormGridController> guard(ctrl);
    return [guard, field, tap](const LatticeKeyManagerEvent &e) -> QCoro::Task<bool> {
        if (!guard || e.key != Qt::Key_Space || e.kind == LatticeKeyManagerEvent::Kind::up)
            co_return true;
        LatticeGridStateManager *state = guard->stateManager();
        if (!state || state->currentColumnField() != field || !state->currentCell())
            co_return true;
        if (e.kind == LatticeKeyManagerEvent::Kind::down)
            tap(state->currentCell());
        co_return false;
    };
}

QPushButton *bottomButton(const QString &text, const QString &name, std::function<void()> onClick) {
    auto *b = new QPushButton(text);
    b->setObjectName(name);
    b->setFixedSize(120, 33);
    b->setFocusPolicy(Qt::StrongFocus); // in the form's Tab chain
    QObject::connect(b, &QPushButton::clicked, b, [onClick](bool) { onClick(); });
    return b;
}

std::optional<BillConfigData> billConfig(BillType typeId) {
    if (const BillConfigData *c = Firm::billConfig(typeId))
        return *c;
    return std::nullopt;
}

QList<QWidget *> billFooter(BM *bm, BillType typeId, Footer form) {
    QList<QWidget *> items;
    const std::optional<BillConfigData> c = billConfig(typeId);
    if (!c)
        return items;
    if (c->showAttach)
        items << new BillAttachWidget(bm);
    if (form == Footer::money && c->showDiscount)
        items << new BillPreferentialWidget(bm);
    if (form == Footer::expense && c->showPay)
        items << new BillInvoiceWidget(bm);
    if (c->showOther) {
        if (form == Footer::money)
            items << new BillInvoiceWidget(bm);
        items << new BillOtherInfoWidget(bm);
    }
    return items;
}

QCoro::Task<std::shared_ptr<SubjectItem>> pickAccountLine(ScreenWork::Ticket form) {
    const std::optional<SubjectItem> added = co_await form(BillPages::factory().openSubjectInfo(QStringLiteral("10")));
    if (!added)
        co_return std::shared_ptr<SubjectItem>();
    co_return std::make_shared<SubjectItem>(*added);
}

QCoro::Task<bool> sendBill(BillFormState *form, BillType typeId, ScreenWork::Busy busy, int state) {
    BM *bm = form->bm;
    // Not a co_await inside the conditional: the compiler would free its temporaries early.
    QCoro::Task<bool> saving = state == 1 ? bm->saveBill(1, BS::getActionName(typeId, 1)) : bm->saveBill(0);
    const ScreenWork::Answer<bool> ok = co_await busy(std::move(saving));
    if (!ok.held())
        co_return false;
    busy.release();
    if (!ok.answer())
        co_return false;
    const ScreenWork::Ticket self = form->work().alive();
    QCoro::Task<void> followUp = form->saveBillOkProcess(form->formArgs().billId, form->formArgs().onSavedBill);
    co_return co_await self(std::move(followUp));
}

QCoro::Task<void> rollbackToDraft(BillFormState *form) {
    // A second press while the question or the request runs asks and sends nothing again.
    const ScreenWork::Busy busy = form->work().once(slot::write);
    if (!busy)
        co_return;
    ConfirmRequest ask;
    ask.content = tt(QStringLiteral("改为草稿后\n收支账务将进行还原!\n确认进行处理吗？"));
    const ScreenWork::Answer<bool> go = co_await busy(DialogHooks::showConfirm(ask));
    if (!go.yes())
        co_return;
    BM *bm = form->bm;
    const ScreenWork::Answer<bool> done = co_await busy(bm->rollbackBill(bm->id));
    if (!done.yes())
        co_return;
    form->bm->isSaved = true;
    co_await form->saveBillOkProcess(form->formArgs().billId, form->formArgs().onSavedBill);
}

void bindActionButtons(BillFormState *form, const QList<QWidget *> &buttons) {
    for (QWidget *b : buttons) {
        const QString name = b ? b->objectName() : QString();
        if (name == QLatin1String("draftButton") || name == QLatin1String("saveButton"))
            bindBusy(form->work(), slot::save, b);
        else if (name == QLatin1String("rollbackButton") || name == QLatin1String("deleteButton"))
            bindBusy(form->work(), slot::write, b);
        // The post: the form's save keys press it, and it says so.
        if (auto *post = qobject_cast<QPushButton *>(b); post && name == QLatin1String("saveButton")) {
            BillFormState::markSaveKeyButton(post);
            post->setText(post->text() + BillFormState::saveKeyHint());
            post->setToolTip(tt(QStringLiteral("热键【Alt+S】快速保存")));
        }
    }
}

QCoro::Task<void> printBill(BillFormState *form) {
    co_await BillPages::factory().openPrintBill(form->bm);
}

QList<QWidget *> printAndSaveButtons(BillFormState *form, BillType typeId, std::function<void(int state)> save) {
    const ScreenWork::Ticket self = form->work().alive();
    QList<QWidget *> buttons;
    buttons << bottomButton(tt(QStringLiteral("打印")), QStringLiteral("printButton"), [self, form] {
        if (self)
            printBill(form);
    });
    if (form->bm->status != 0) {
        buttons << bottomButton(tt(QStringLiteral("改为草稿")), QStringLiteral("rollbackButton"), [self, form] {
            if (self)
                rollbackToDraft(form);
        });
        bindActionButtons(form, buttons);
        return buttons;
    }
    buttons << bottomButton(BS::getActionName(typeId, 0), QStringLiteral("draftButton"), [self, save] {
        if (self)
            save(0);
    });
    buttons << bottomButton(BS::getActionName(typeId, 1), QStringLiteral("saveButton"), [self, save] {
        if (self)
            save(1);
    });
    bindActionButtons(form, buttons);
    return buttons;
}

} // namespace moneyform
