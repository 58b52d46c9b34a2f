#include "widgets/dialog/business_dialogs.h"

#include "model/bill/bill_type_choice.h"
#include "model/home/block_choice.h"
#include "model/bill/discount_calculator.h"
#include "model/config/firm.h"
#include "ui/util/number_field_width.h"
#include "ui/util/theme_provider.h"
#include "util/language.h"
#include "util/toast.h"
#include "widgets/button/ex_button.h"
#include "widgets/button/ex_check_box.h"
#include "widgets/button/ex_icon_button.h"
#include "widgets/button/save_and_cancel.h"
#include "widgets/common_widget/key_press_filter.h"
#include "widgets/common_widget/mouse_moved_title.h"
#include "widgets/common_widget/wrap_layout.h"
#include "widgets/dialog/dialog_function.h"
#include "widgets/dialog/dialog_route.h"
#include "widgets/editor/item_editor.h"
#include "widgets/list/bottom_data_sheet.h"
#include "widgets/widget_theme.h"

#include <QAbstractButton>
#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <QVBoxLayout>
#include <memory>

namespace {

// A label with its grey hint under it.
QWidget *discountLabel(const QString &label, const QString &hint) {
    auto *w = new QWidget;
    auto *lay = new QVBoxLayout(w);
    lay->setContentsMargins(0, 0, 0, 0);
    lay->setSpacing(2);
    lay->addWidget(plainLabel(tt(label), textStyle(14.2, {}, true)));
    lay->addWidget(plainLabel(tt(hint), textStyle(11, WidgetTheme::grey())));
    return w;
}

// The pickers' buttons from the keyboard: Enter presses like Space, the arrows move the focus
// to the previous or next button.
bool pickerButtonKey(QObject *o, QKeyEvent *key) {
    auto *button = qobject_cast<QAbstractButton *>(o);
    if (!button)
        return false;
    switch (key->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        button->click();
        return true;
    case Qt::Key_Right:
    case Qt::Key_Down:
        button->nextInFocusChain()->setFocus(Qt::TabFocusReason);
        return true;
    case Qt::Key_Left:
    case Qt::Key_Up:
        button->previousInFocusChain()->setFocus(Qt::BacktabFocusReason);
        return true;
    default:
        return false;
    }
}

} // namespace

// ---- whole-bill discount ---------------------------------------------------------------

QCoro::Task<std::optional<QVariantMap>> showDiscountDialog(const BM &bm, double width) {
    // Digits of the largest amount a bill takes, with its decimals: nothing the bill can hold is cut.
    constexpr int kDiscountAmountDigits = 20;
    auto calc = std::make_shared<DiscountCalculator>(DiscountCalculator::openingOf(bm));
    auto *form = new QWidget;
    form->setObjectName(QStringLiteral("discountForm"));
    auto *col = new QVBoxLayout(form);
    col->setContentsMargins(10, 10, 10, 10);
    col->setSpacing(0);

    auto *title = plainLabel(tt(QStringLiteral("整单打折优惠")), textStyle(14.2, {}, true));
    title->setAlignment(Qt::AlignCenter);
    auto *drag = new MouseMovedTitle(title, Qt::AlignCenter, EdgeInsets::only(0, 15, 0, 5));
    col->addWidget(drag);

    auto *sumRow = new QWidget;
    auto *sumLay = new QHBoxLayout(sumRow);
    sumLay->setContentsMargins(0, 5, 0, 5);
    sumLay->addWidget(plainLabel(tt(QStringLiteral("折前金额")) + QStringLiteral("："), textStyle(14.2, {}, true)));
    sumLay->addStretch(1);
    sumLay->addWidget(plainLabel(calc->sumText(), textStyle(14.2, QColor::fromRgba(0xFFEEA300), true),
                                    QStringLiteral("sumTotal")));
    col->addWidget(sumRow);

    auto *rateCtrl = new TextEditingController(calc->rateText(), form);
    auto *reduceCtrl = new TextEditingController(calc->reductionText(), form);
    auto *finalCtrl = new TextEditingController(calc->finalText(), form);
    // The linked fields take the calculator's texts without counting as the user's change.
    auto show = [calc, rateCtrl, reduceCtrl, finalCtrl](TextEditingController *edited) {
        if (edited != rateCtrl || rateCtrl->text() != calc->rateText())
            rateCtrl->setText(calc->rateText());
        if (edited != reduceCtrl)
            reduceCtrl->setText(calc->reductionText());
        if (edited != finalCtrl)
            finalCtrl->setText(calc->finalText());
    };
    auto row = [&](const QString &label, const QString &hint, double labelWidth, bool sign, bool focus, int maxLength,
                   TextEditingController *ctrl, std::function<void(const QString &)> changed, const QString &name) {
        ItemEditorParams p;
        p.label = discountLabel(label, hint);
        p.labelWidth = labelWidth;
        p.textAlign = Qt::AlignRight;
        p.keyboardType = TextInputType::numberWithOptions(sign, true);
        p.autofocus = focus;
        p.maxLength = maxLength;
        p.maxLines = 1;
        // Enter saves the dialog from any of its fields; Tab walks between them.
        p.textInputAction = TextInputAction::done;
        p.onSubmitted = [form, calc](const QString &) { closeDialog(form, calc->result()); };
        p.showClear = false;
        p.controller = ctrl;
        p.onChanged = std::move(changed);
        p.padding = EdgeInsets::symmetric(5, 0);
        auto *e = new ItemEditor(p);
        e->setObjectName(name);
        // Wide enough for the largest total: none is cut, the rate's field as well.
        e->editor()->setMinimumWidth(largestTotalWidth(e->editor()));
        col->addWidget(e);
        return e;
    };
    row(QStringLiteral("整单折扣率"), QStringLiteral("输入 0.8 = 8 折, 1 = 不打折"), 240, false, true, 8, rateCtrl,
        [calc, show, rateCtrl](const QString &t) {
            calc->setRateText(t);
            show(rateCtrl);
        },
        QStringLiteral("rateRow"));
    row(QStringLiteral("整单优惠"), QStringLiteral("优惠指在折扣基础上再优惠金额"), 200, true, false, kDiscountAmountDigits, reduceCtrl,
        [calc, show, reduceCtrl](const QString &t) {
            calc->setReductionText(t);
            show(reduceCtrl);
        },
        QStringLiteral("reductionRow"));
    row(QStringLiteral("整单成交额"), QStringLiteral("可直接输入整单成交额进行调整"), 200, true, false, kDiscountAmountDigits, finalCtrl,
        [calc, show, finalCtrl](const QString &t) {
            calc->setFinalText(t);
            show(finalCtrl);
        },
        QStringLiteral("finalRow"));

    auto *lead = new QWidget;
    auto *leadLay = new QVBoxLayout(lead);
    leadLay->setContentsMargins(0, 0, 0, 0);
    leadLay->addWidget(plainLabel(tt(QStringLiteral("成交额反算分摊")) + QStringLiteral("："),
                                     textStyle(14.2, {}, true)));
    auto *kindHint = plainLabel(tt(QStringLiteral("输入后成交额重新计算明细的优惠额还是单价")),
                                   textStyle(11, WidgetTheme::grey()));
    kindHint->setWordWrap(true);
    leadLay->addWidget(kindHint);
    CheckBoxListParams kp;
    kp.selectedIndex = calc->kind();
    kp.labels = {tt(QStringLiteral("优惠")), tt(QStringLiteral("单价"))};
    kp.textStyle = textStyle(13, WidgetTheme::grey());
    kp.leading = lead;
    kp.leadingWidth = 150;
    kp.takesFocus = true;
    kp.onChanged = [calc, show](const QList<int> &sel) {
        if (sel.isEmpty())
            return;
        calc->chooseKind(sel.first());
        show(nullptr);
    };
    auto *kinds = new CheckBoxList(kp);
    kinds->setObjectName(QStringLiteral("kindList"));
    col->addWidget(kinds);
    col->addSpacing(15);

    SaveAndCancelParams sp;
    sp.height = 36;
    sp.skipTraversal = false;
    sp.onCancel = [form] { closeDialog(form); };
    sp.onSave = [form, calc] { closeDialog(form, calc->result()); };
    auto *buttons = new SaveAndCancel(sp);
    buttons->setObjectName(QStringLiteral("saveAndCancel"));
    col->addWidget(buttons);

    ScaffoldDialogOptions so;
    so.width = width;
    so.barrierDismissible = false;
    const QVariant v = co_await showScaffoldDialog(form, so);
    if (v.typeId() != QMetaType::QVariantMap)
        co_return std::nullopt;
    co_return v.toMap();
}

// ---- bill types ------------------------------------------------------------------------

QCoro::Task<std::optional<QList<qint64>>> showSelectBillTypeDialog(QList<qint64> chosen) {
    Toast::dismissAll();
    auto choice = std::make_shared<BillTypeChoice>(chosen);
    auto *box = new QWidget;
    box->setObjectName(QStringLiteral("selectBillTypes"));
    box->setFixedWidth(520);
    auto *col = new QVBoxLayout(box);
    col->setContentsMargins(10, 10, 10, 0);
    col->setSpacing(0);
    col->addWidget(plainLabel(tt(QStringLiteral("请选择单据类型")), textStyle(13.6, {}, true)));
    col->addSpacing(25);
    auto *grid = new QWidget;
    auto *wrap = new WrapLayout(grid, 10, 10);
    wrap->setContentsMargins(0, 0, 0, 0);
    col->addWidget(grid);
    const QList<qint64> offered = BillTypeChoice::offered(Firm::billConfigList);
    // The buttons are made again after each tap, as chosen or not; the focus stays on the type.
    auto build = std::make_shared<std::function<void(std::optional<qint64>)>>();
    QPointer<QWidget> gridGuard = grid;
    auto *keys = new KeyPressFilter(box, pickerButtonKey);
    std::weak_ptr<std::function<void(std::optional<qint64>)>> weakBuild = build;
    *build = [choice, offered, wrap, gridGuard, weakBuild, keys](std::optional<qint64> focused) {
        if (!gridGuard)
            return;
        while (QLayoutItem *item = wrap->takeAt(0)) {
            if (QWidget *w = item->widget())
                w->deleteLater();
            delete item;
        }
        std::weak_ptr<std::function<void(std::optional<qint64>)>> again = weakBuild;
        for (qint64 id : offered) {
            const BillConfigData *c = Firm::billConfigList.find(id);
            SelectButtonParams bp;
            bp.caption = c ? c->typeName.value_or(QString()) : QString();
            bp.width = 90;
            bp.selected = choice->chosen(id);
            bp.onPressed = [choice, id, again] {
                choice->tap(id);
                if (auto f = again.lock())
                    QMetaObject::invokeMethod(
                        qApp, [f, id] { (*f)(id); }, Qt::QueuedConnection);
            };
            ExButton *b = selectButton(bp);
            b->setObjectName(QStringLiteral("billType%1").arg(id));
            b->setProperty("chosen", bp.selected);
            b->setFocusPolicy(Qt::StrongFocus);
            b->installEventFilter(keys);
            wrap->addWidget(b);
            if (focused == id) {
                b->show();
                b->setFocus(Qt::OtherFocusReason);
            }
        }
    };
    (*build)(std::nullopt);
    // The builder lives as long as the dialog.
    QObject::connect(box, &QObject::destroyed, box, [build] {});
    col->addSpacing(15);
    auto *divider = new QWidget;
    divider->setFixedHeight(1);
    divider->setAutoFillBackground(true);
    QPalette pal = divider->palette();
    pal.setColor(QPalette::Window, WidgetTheme::theme().dividerColor);
    divider->setPalette(pal);
    col->addWidget(divider);
    col->addSpacing(10);
    SaveAndCancelParams sp;
    sp.height = 36;
    sp.padding = EdgeInsets::symmetric(0, 5);
    sp.skipTraversal = false;
    sp.onCancel = [box] { closeDialog(box); };
    sp.onSave = [box, choice] { closeDialog(box, QVariant::fromValue(choice->ids())); };
    col->addWidget(new SaveAndCancel(sp));
    col->addSpacing(15);
    CustomDialogOptions co;
    co.insetPadding = EdgeInsets::all(10);
    const QVariant v = co_await showCustomDialog(box, co);
    if (!v.canConvert<QList<qint64>>() || !v.isValid())
        co_return std::nullopt;
    co_return v.value<QList<qint64>>();
}

QCoro::Task<std::optional<QList<std::optional<qint64>>>> showBillTypeDialog(QWidget *context, bool selectClass) {
    const QList<BillTypeGroup> groups = BillTypeChoice::groups(Firm::billConfigList, tt(QStringLiteral("全部类型")));
    const QColor canvas = context ? context->palette().color(QPalette::Window) : WidgetTheme::canvas();
    auto picked = std::make_shared<std::optional<QList<std::optional<qint64>>>>();
    auto *sheet = new QWidget;
    sheet->setObjectName(QStringLiteral("billTypeSheet"));
    auto *keys = new KeyPressFilter(sheet, pickerButtonKey);
    auto *col = new QVBoxLayout(sheet);
    col->setContentsMargins(10, 15, 10, 15);
    col->setSpacing(0);
    for (const BillTypeGroup &g : groups) {
        if (selectClass) {
            ExButtonParams hp;
            hp.text = g.name;
            hp.textStyle = textStyle(13.6, {}, true);
            hp.alignment = Qt::AlignLeft | Qt::AlignVCenter;
            const QList<std::optional<qint64>> pick = g.headerPick;
            hp.onPressed = [sheet, picked, pick] {
                *picked = pick;
                closeDialog(sheet, true);
            };
            auto *h = new ExButton(hp);
            h->setObjectName(QStringLiteral("groupHeader"));
            h->setFocusPolicy(Qt::StrongFocus);
            h->installEventFilter(keys);
            col->addWidget(h, 0, Qt::AlignLeft);
        } else if (!g.allTypes) {
            col->addWidget(plainLabel(g.name, textStyle(13.6, {}, true), QStringLiteral("groupName")));
        }
        col->addSpacing(5);
        if (!g.buttons.isEmpty()) {
            auto *grid = new QWidget;
            auto *wrap = new WrapLayout(grid, 10, 10);
            wrap->setContentsMargins(0, 5, 0, 5);
            for (qint64 id : g.buttons) {
                const BillConfigData *c = Firm::billConfigList.find(id);
                ExButtonParams bp;
                bp.text = c ? c->typeName.value_or(QString()) : QString();
                bp.textStyle = textStyle(13);
                bp.fillColor = canvas;
                bp.width = 100;
                bp.height = 40;
                bp.onPressed = [sheet, picked, id] {
                    *picked = QList<std::optional<qint64>>{id};
                    closeDialog(sheet, true);
                };
                auto *b = new ExButton(bp);
                b->setObjectName(QStringLiteral("billType%1").arg(id));
                b->setFocusPolicy(Qt::StrongFocus);
                b->installEventFilter(keys);
                wrap->addWidget(b);
            }
            col->addWidget(grid);
        }
        col->addSpacing(5);
    }
    const QVariant v = co_await showBottomWidget(sheet);
    if (v.toBool())
        co_return *picked;
    co_return std::nullopt;
}

// ---- home block chooser ----------------------------------------------------------------

namespace {

class BlockChooserView;

// The handle that moves a row: press, drag and release over another row.
class BlockDragHandle : public QWidget {
public:
    BlockDragHandle(BlockChooserView *view, int row) : m_view(view), m_row(row) {
        setFixedSize(24, 24);
        setCursor(Qt::OpenHandCursor);
        setObjectName(QStringLiteral("dragHandle"));
    }

protected:
    void paintEvent(QPaintEvent *) override {
        QPainter p(this);
        paintIconGlyph(p, rect(), 0xE7CC, 16, WidgetTheme::icon());
    }
    void mousePressEvent(QMouseEvent *e) override { e->accept(); }
    void mouseReleaseEvent(QMouseEvent *e) override;

private:
    BlockChooserView *m_view;
    int m_row;
};

// One row per block: a tap (or Space, Enter) shows or hides it; Up and Down move the focus,
// Ctrl with Up or Down moves the row.
class BlockChooserView : public QWidget {
public:
    BlockChooserView() {
        setObjectName(QStringLiteral("blockChooser"));
        m_col = new QVBoxLayout(this);
        m_col->setContentsMargins(10, 10, 10, 20);
        m_col->setSpacing(0);
        rebuild(-1);
    }
    BlockChoice &choice() { return m_choice; }
    QList<QWidget *> rows() const { return m_rows; }

    void toggle(int row) {
        m_choice.toggle(row);
        rebuild(row);
    }
    // `to` counts the places before the row is taken out.
    void drop(int from, int to) {
        m_choice.move(from, to);
        rebuild(from < to ? to - 1 : to);
    }
    int rowAt(QPoint global) const {
        for (int i = 0; i < m_rows.size(); ++i)
            if (m_rows[i]->rect().contains(m_rows[i]->mapFromGlobal(global)))
                return i;
        return -1;
    }

protected:
    bool eventFilter(QObject *o, QEvent *e) override {
        const int row = int(m_rows.indexOf(static_cast<QWidget *>(o)));
        if (row < 0)
            return false;
        if (e->type() == QEvent::MouseButtonRelease && static_cast<QMouseEvent *>(e)->button() == Qt::LeftButton) {
            toggle(row);
            return true;
        }
        if (e->type() == QEvent::KeyPress) {
            auto *k = static_cast<QKeyEvent *>(e);
            const bool ctrl = k->modifiers() & Qt::ControlModifier;
            switch (k->key()) {
            case Qt::Key_Space:
            case Qt::Key_Return:
            case Qt::Key_Enter:
                toggle(row);
                return true;
            case Qt::Key_Up:
                if (ctrl && row > 0)
                    drop(row, row - 1);
                else if (row > 0)
                    m_rows[row - 1]->setFocus();
                return true;
            case Qt::Key_Down:
                if (ctrl && row + 1 < m_rows.size())
                    drop(row, row + 2);
                else if (row + 1 < m_rows.size())
                    m_rows[row + 1]->setFocus();
                return true;
            default:
                break;
            }
        }
        return false;
    }

private:
    void rebuild(int focusRow) {
        for (QWidget *w : std::as_const(m_rows))
            w->deleteLater();
        m_rows.clear();
        const QList<BlockData> &blocks = m_choice.rows();
        for (int i = 0; i < blocks.size(); ++i) {
            const BlockData &b = blocks[i];
            const bool shown = HomeBlockSheet::chosen(b);
            auto *row = new QWidget;
            row->setObjectName(QStringLiteral("blockRow"));
            row->setProperty("shown", shown);
            row->setFocusPolicy(Qt::StrongFocus);
            row->setAutoFillBackground(true);
            QPalette pal = row->palette();
            pal.setColor(QPalette::Window, WidgetTheme::card());
            row->setPalette(pal);
            auto *lay = new QHBoxLayout(row);
            lay->setContentsMargins(0, 8, 0, 8);
            lay->setSpacing(0);
            if (shown) {
                lay->addWidget(new ExIcon(0xE61A, RGB::primary, 20));
            } else {
                lay->addSpacing(20);
            }
            lay->addSpacing(10);
            lay->addWidget(plainLabel(b.title.value_or(QString()),
                                         shown ? TST::smallPrimaryBold() : textStyle(13, WidgetTheme::grey()),
                                         QStringLiteral("blockTitle")),
                           1);
            lay->addWidget(new BlockDragHandle(this, i));
            row->installEventFilter(this);
            m_col->insertWidget(i, row);
            m_rows << row;
            if (i == focusRow) {
                row->show();
                row->setFocus(Qt::OtherFocusReason);
            }
        }
    }

    BlockChoice m_choice;
    QVBoxLayout *m_col = nullptr;
    QList<QWidget *> m_rows;
};

void BlockDragHandle::mouseReleaseEvent(QMouseEvent *e) {
    e->accept();
    const int target = m_view->rowAt(e->globalPosition().toPoint());
    if (target < 0 || target == m_row)
        return;
    // Dropped on a row: the moved row takes that row's place.
    m_view->drop(m_row, m_row < target ? target + 1 : target);
}

} // namespace

QCoro::Task<std::optional<QList<BlockData>>> showTopBlockDialog() {
    auto *view = new BlockChooserView;
    QPointer<BlockChooserView> guard = view;
    auto result = std::make_shared<std::optional<QList<BlockData>>>();
    ExIconButtonParams cp;
    cp.icon = 0xE61A;
    cp.iconSize = 24;
    cp.skipTraversal = false;
    cp.onPressed = [guard, result] {
        if (!guard)
            return;
        *result = guard->choice().confirm();
        closeDialog(guard);
    };
    auto *confirm = new ExIconButton(cp);
    confirm->setObjectName(QStringLiteral("confirmBlocks"));
    BottomScrollSheetOptions o;
    o.title = tt(QStringLiteral("组件选择"));
    o.actions = {confirm};
    o.padding = EdgeInsets::all(0);
    co_await showBottomScrollSheet(view, o);
    co_return *result;
}
