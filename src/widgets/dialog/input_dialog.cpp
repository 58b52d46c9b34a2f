#include "widgets/dialog/input_dialog.h"

#include "util/language.h"
#include "util/num_util.h"
#include "util/pub_function.h"
#include "util/toast.h"
#include "widgets/button/ex_icon_button.h"
#include "widgets/button/save_and_cancel.h"
#include "widgets/dialog/dialog_function.h"
#include "widgets/dialog/dialog_route.h"
#include "widgets/widget_theme.h"

#include <QApplication>
#include <QClipboard>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPointer>
#include <QScrollArea>
#include <QTimer>
#include <QVBoxLayout>
#include <memory>

namespace {
// A thin line in the theme's divider colour.
QWidget *line(Qt::Orientation o) {
    auto *w = new QWidget;
    w->setAutoFillBackground(true);
    QPalette pal = w->palette();
    pal.setColor(QPalette::Window, WidgetTheme::theme().dividerColor);
    w->setPalette(pal);
    if (o == Qt::Horizontal)
        w->setFixedHeight(1);
    else
        w->setFixedWidth(1);
    return w;
}

ExIconButton *textButton(const QString &text, std::function<void()> action, const QString &name, double height = 48,
                         std::optional<TextStyle> style = std::nullopt) {
    ExIconButtonParams b;
    b.text = text;
    b.textStyle = style;
    b.height = height;
    b.onPressed = std::move(action);
    b.skipTraversal = false; // "取消" and "确定" are reached with Tab
    auto *button = new ExIconButton(b);
    button->setObjectName(name);
    return button;
}

Qt::Alignment crossAlign(CrossAxisAlignment a) {
    switch (a) {
    case CrossAxisAlignment::start:
        return Qt::AlignLeft;
    case CrossAxisAlignment::end:
        return Qt::AlignRight;
    default:
        return Qt::AlignHCenter;
    }
}

// The full-frame page of the input dialog: the box sits in the upper half and scrolls when
// the frame is small; a press outside the field takes the focus away from it.
class InputPage : public QWidget {
public:
    InputPage(QWidget *box, bool alignStart) {
        auto *scroll = new QScrollArea(this);
        scroll->setFrameShape(QFrame::NoFrame);
        scroll->setFocusPolicy(Qt::NoFocus);
        scroll->setWidgetResizable(true);
        scroll->setStyleSheet(QStringLiteral("QScrollArea{background:transparent;}"));
        scroll->viewport()->setAutoFillBackground(false);
        auto *inner = new QWidget;
        inner->setAutoFillBackground(false);
        m_top = new QVBoxLayout(inner);
        m_top->setContentsMargins(30, 0, 30, 0);
        m_spacer = new QWidget;
        m_top->addWidget(m_spacer);
        m_top->addWidget(box, 0, alignStart ? (Qt::AlignLeft | Qt::AlignTop) : (Qt::AlignHCenter | Qt::AlignTop));
        m_top->addStretch();
        scroll->setWidget(inner);
        // setWidget turns the fill on: the prompt shows over the dimmed screen, not on a page.
        inner->setAutoFillBackground(false);
        auto *lay = new QVBoxLayout(this);
        lay->setContentsMargins(0, 0, 0, 0);
        lay->addWidget(scroll);
    }

protected:
    void resizeEvent(QResizeEvent *e) override {
        m_spacer->setFixedHeight(qRound(height() * 0.25));
        QWidget::resizeEvent(e);
    }
    void mousePressEvent(QMouseEvent *e) override {
        if (QWidget *f = QApplication::focusWidget(); f && isAncestorOf(f))
            f->clearFocus();
        e->accept();
    }

private:
    QVBoxLayout *m_top = nullptr;
    QWidget *m_spacer = nullptr;
};

// As if the user typed the clipboard in place of the text: the field's limits hold.
void pasteInto(TextEditor *field) {
    const QString text = QGuiApplication::clipboard()->text();
    if (field && !text.isEmpty())
        field->replaceAsTyped(text);
}
} // namespace

QCoro::Task<std::optional<QString>> showInputDialog(QWidget *heading, InputDialogOptions o) {
    Toast::dismissAll();
    auto *box = new DialogBox;
    box->setObjectName(QStringLiteral("inputDialog"));
    box->setFixedWidth(400);
    auto *controller = new TextEditingController(o.iniValue.value_or(QString()), box);
    const Qt::Alignment cross = crossAlign(o.crossAxisAlignment);
    auto *col = new QVBoxLayout(box);
    col->setContentsMargins(0, 0, 0, 0);
    col->setSpacing(0);
    col->addSpacing(10);
    if (heading) {
        auto *h = new QWidget;
        auto *hl = new QVBoxLayout(h);
        hl->setContentsMargins(10, 10, 10, 10);
        hl->addWidget(heading, 0, cross);
        col->addWidget(h);
    }
    if (o.subTitle) {
        auto *s = new QWidget;
        auto *sl = new QVBoxLayout(s);
        sl->setContentsMargins(15, 0, 15, 0);
        sl->addWidget(o.subTitle, 0, cross);
        col->addWidget(s);
    }

    // What the handlers share; they may run only while the dialog is open.
    struct State {
        QPointer<DialogRoute> route;
        QPointer<TextEditor> editor;
        QPointer<TextEditingController> controller;
        std::function<void(const QString &)> onOk;
        bool continueInput = false;
    };
    auto st = std::make_shared<State>();
    st->controller = controller;
    st->onOk = o.onOk;
    st->continueInput = o.continueInput;
    auto ok = [st](bool byEnter) {
        if (!st->route || st->route->isClosed() || !st->controller)
            return;
        const QString text = st->controller->text();
        if (st->onOk)
            st->onOk(text);
        if (!st->continueInput) {
            if (st->route)
                st->route->pop(text);
            return;
        }
        if (st->controller)
            st->controller->clear();
        if (byEnter) {
            QTimer::singleShot(200, st->controller, [st] {
                if (st->editor && st->route && !st->route->isClosed() && st->editor->isVisible())
                    st->editor->field()->setFocus(Qt::OtherFocusReason);
            });
        }
    };

    TextEditorParams ep;
    ep.controller = controller;
    ep.autoSelection = o.autoSelection;
    ep.showClear = false;
    ep.textInputAction = TextInputAction::done;
    ep.decimalPlaces = o.decimalPlaces;
    ep.height = 40.0 * o.maxLines;
    ep.fillColor = WidgetTheme::scaffold();
    ep.borderRadius = BorderRadius::circular(6);
    ep.contentPadding = EdgeInsets::all(7);
    ep.keyboardType = o.keyboardType;
    ep.style = textStyle(14.2, QColor(), true);
    ep.textAlign = o.textAlign | Qt::AlignVCenter;
    ep.autofocus = true;
    ep.maxLines = o.maxLines;
    ep.maxLength = o.maxLength;
    ep.inputFormatters = o.inputFormatters;
    ep.hoverColor = QColor::fromRgba(0x0C000000);
    ep.onSubmitted = [ok](const QString &) { ok(true); };
    auto *ed = new TextEditor(ep);
    ed->setObjectName(QStringLiteral("inputField"));
    st->editor = ed;
    auto *fieldBox = new QWidget;
    auto *fl = new QVBoxLayout(fieldBox);
    fl->setContentsMargins(10, 10, 10, 10);
    fl->setSpacing(0);
    fl->addWidget(ed);
    if (o.enablePaste) {
        fl->addSpacing(10);
        fl->addWidget(textButton(tt(QStringLiteral("粘贴")), [ed] { pasteInto(ed); },
                                 QStringLiteral("pasteButton"), 24, textStyle(13, WidgetTheme::grey())),
                      0, cross);
    }
    col->addWidget(fieldBox);
    if (o.bottomWidget)
        col->addWidget(o.bottomWidget);
    else
        col->addSpacing(5);
    col->addWidget(line(Qt::Horizontal));
    auto *buttons = new QWidget;
    auto *bl = new QHBoxLayout(buttons);
    bl->setContentsMargins(0, 0, 0, 0);
    bl->setSpacing(0);
    auto *cancel = textButton(tt(QStringLiteral("取消")), [st] {
        if (st->route)
            st->route->pop();
    }, QStringLiteral("cancelButton"));
    auto *okButton = textButton(tt(QStringLiteral("确定")), [ok] { ok(false); }, QStringLiteral("okButton"));
    bl->addWidget(cancel, 1);
    bl->addWidget(line(Qt::Vertical));
    bl->addWidget(okButton, 1);
    col->addWidget(buttons);

    auto *page = new InputPage(box, o.crossAxisAlignment == CrossAxisAlignment::start);
    DialogRouteOptions ro;
    ro.kind = DialogRouteOptions::Kind::window;
    ro.maxWindow = true;
    ro.barrierDismissible = false;
    ro.escapeCloses = true; // Escape cancels as "取消" does; a click beside does nothing
    ro.barrierColor = QColor::fromRgba(0x80000000);
    ro.transitionMs = 200;
    DialogRoute *route = DialogRoute::push(page, ro);
    st->route = route;
    const QVariant v = co_await route->result();
    co_return routeValue<QString>(v);
}

QCoro::Task<std::optional<QString>> showMultiInputDialog(MultiInputDialogOptions o) {
    auto *controller = new TextEditingController(o.text);
    QList<QWidget *> items;
    auto *top = new QWidget;
    top->setFixedHeight(10);
    items << top;
    if (!o.title.isEmpty()) {
        auto *t = new QLabel(o.title);
        t->setObjectName(QStringLiteral("multiInputTitle"));
        t->setTextFormat(Qt::PlainText);
        t->setFont(textStyle(13.6, QColor(), true).font());
        t->setContentsMargins(0, 10, 0, 10);
        items << t;
    }
    TextEditorParams ep;
    ep.controller = controller;
    ep.autofocus = true;
    ep.autoSelection = false;
    ep.maxLines = o.maxLines;
    ep.height = o.maxLines <= 1 ? 40.0 : 22.0 * o.maxLines + 16;
    ep.textAlign = o.align == CrossAxisAlignment::start    ? Qt::AlignLeft
                   : o.align == CrossAxisAlignment::center ? Qt::AlignHCenter
                                                           : Qt::AlignRight;
    ep.textInputAction = o.maxLines <= 1 ? TextInputAction::done : TextInputAction::newline;
    ep.keyboardType = TextInputType{o.maxLines <= 1 ? TextInputType::text : TextInputType::multiline};
    ep.hintText = QString();
    ep.fillColor = WidgetTheme::canvas();
    ep.margin = EdgeInsets::symmetric(10, 0);
    auto field = std::make_shared<QPointer<QWidget>>();
    if (o.maxLines <= 1) {
        // One line: Enter saves, as "保存" does.
        ep.onSubmitted = [field](const QString &) {
            if (*field)
                closeDialog(*field, true);
        };
    }
    auto *ed = new TextEditor(ep);
    ed->setObjectName(QStringLiteral("inputField"));
    controller->setParent(ed);
    items << ed;
    *field = ed;
    auto *gap = new QWidget;
    gap->setFixedHeight(5);
    items << gap;
    SaveAndCancelParams sp;
    sp.height = 36;
    sp.saveFirst = true;
    sp.skipTraversal = false;
    QPointer<QWidget> ctx = ed;
    sp.onCancel = [ctx] {
        if (ctx)
            closeDialog(ctx);
    };
    sp.onSave = [ctx] {
        if (ctx)
            closeDialog(ctx, true);
    };
    items << new SaveAndCancel(sp);
    FlexParams fp;
    fp.axis = FlexAxis::column;
    fp.mainAxisSize = MainAxisSize::min;
    fp.crossAxisAlignment = CrossAxisAlignment::stretch;
    fp.width = 600;
    auto *column = new FlexList(items, fp);
    column->setFixedWidth(600);
    QPointer<TextEditingController> c = controller;
    const QVariant v = co_await showCustomDialog(column);
    if (v.isValid() && v.toBool() && c)
        co_return c->text();
    co_return std::nullopt;
}

QCoro::Task<std::optional<Json>> showSpecInputDialog(const QString &unitName, const QString &specName, qint64 unitType,
                                                     double rate, bool defSpec) {
    const bool rateRow = unitType == 3 && !defSpec;
    auto *content = new QWidget;
    content->setObjectName(QStringLiteral("specInputDialog"));
    auto *nameCtl = new TextEditingController(specName, content);
    auto *rateCtl = new TextEditingController(TypedNumber::editText(rate, -1), content);
    auto *col = new QVBoxLayout(content);
    col->setContentsMargins(0, 0, 0, 0);
    col->setSpacing(0);
    auto *body = new QWidget;
    auto *bl = new QVBoxLayout(body);
    bl->setContentsMargins(20, 20, 20, 20);
    bl->setSpacing(0);
    bl->addSpacing(5);
    const QString example = rateRow ? tt(QStringLiteral("例如：件，箱等"))
                                    : tt(QStringLiteral("例如")) + QStringLiteral("：20ml，100ml，50*50");
    auto *label = new QLabel(tt(QStringLiteral("请输入规格名称")) + QStringLiteral("：") + example);
    label->setObjectName(QStringLiteral("specLabel"));
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(true);
    bl->addWidget(label);
    bl->addSpacing(10);

    QPointer<QWidget> ctx = content;
    QPointer<TextEditor> rateEd;
    TextEditorParams np;
    np.controller = nameCtl;
    np.autoSelection = true;
    np.showClear = false;
    np.height = 40;
    np.fillColor = WidgetTheme::scaffold();
    np.borderRadius = BorderRadius::circular(6);
    np.contentPadding = EdgeInsets::all(7);
    np.textAlign = Qt::AlignCenter;
    np.autofocus = true;
    np.textInputAction = rateRow ? TextInputAction::next : TextInputAction::done;
    auto rateHolder = std::make_shared<QPointer<TextEditor>>();
    auto confirmHolder = std::make_shared<QPointer<ExIconButton>>();
    np.onSubmitted = [ctx, rateRow, rateHolder](const QString &) {
        if (rateRow) {
            if (*rateHolder)
                (*rateHolder)->field()->setFocus(Qt::TabFocusReason);
        } else if (ctx) {
            closeDialog(ctx, true);
        }
    };
    auto *nameEd = new TextEditor(np);
    nameEd->setObjectName(QStringLiteral("specName"));
    bl->addWidget(nameEd);
    bl->addSpacing(10);
    if (rateRow) {
        auto *rl = new QLabel(ttArgs(QStringLiteral("输入单位换算倍数，例如几%s"), {unitName}));
        rl->setObjectName(QStringLiteral("rateLabel"));
        rl->setTextFormat(Qt::PlainText);
        bl->addWidget(rl);
        bl->addSpacing(10);
        TextEditorParams rp;
        rp.controller = rateCtl;
        rp.autoSelection = true;
        rp.height = 40;
        rp.margin = EdgeInsets::symmetric(0, 5);
        rp.fillColor = WidgetTheme::scaffold();
        rp.borderRadius = BorderRadius::circular(6);
        rp.contentPadding = EdgeInsets::all(7);
        rp.keyboardType = TextInputType::numberWithOptions(false, true);
        rp.textAlign = Qt::AlignCenter;
        rp.maxLength = 7;
        rp.textInputAction = TextInputAction::done;
        // Enter in the rate confirms, through the confirm icon's checks.
        rp.onSubmitted = [confirmHolder](const QString &) {
            if (*confirmHolder)
                (*confirmHolder)->click();
        };
        auto *r = new TextEditor(rp);
        r->setObjectName(QStringLiteral("specRate"));
        *rateHolder = r;
        bl->addWidget(r);
    }
    col->addWidget(body);
    col->addWidget(line(Qt::Horizontal));
    auto *buttons = new QWidget;
    buttons->setFixedHeight(50);
    auto *hl = new QHBoxLayout(buttons);
    hl->setContentsMargins(0, 0, 0, 0);
    hl->setSpacing(0);
    ExIconButtonParams close;
    close.icon = 0xE620;
    close.iconSize = 18;
    close.height = 50;
    close.skipTraversal = false;
    close.onPressed = [ctx] {
        if (ctx)
            closeDialog(ctx);
    };
    auto *closeButton = new ExIconButton(close);
    closeButton->setObjectName(QStringLiteral("closeButton"));
    ExIconButtonParams confirm;
    confirm.icon = 0xE61A;
    confirm.iconSize = 24;
    confirm.height = 50;
    confirm.onPressed = [ctx, rateRow, nameCtl, rateCtl] {
        if (!ctx)
            return;
        if (rateRow && rateCtl->text().trimmed().isEmpty()) {
            Toast::show(tt(QStringLiteral("换算倍数不能为空！")));
            return;
        }
        if (rateRow && !TypedNumber::readable(rateCtl->text(), false)) {
            Toast::show(tt(QStringLiteral("请输入正确的数值")));
            return;
        }
        if (nameCtl->text().isEmpty())
            nameCtl->setText(QStringLiteral("1"));
        closeDialog(ctx, true);
    };
    confirm.skipTraversal = false;
    auto *confirmButton = new ExIconButton(confirm);
    confirmButton->setObjectName(QStringLiteral("confirmButton"));
    *confirmHolder = confirmButton;
    hl->addWidget(closeButton, 1);
    hl->addWidget(line(Qt::Vertical));
    hl->addWidget(confirmButton, 1);
    col->addWidget(buttons);
    content->setMinimumWidth(300);

    QPointer<TextEditingController> n = nameCtl, r = rateCtl;
    const QVariant v = co_await showCustomDialog(content);
    if (!v.isValid() || !v.toBool() || !n || !r)
        co_return std::nullopt;
    Json out = Json::object();
    out["name"] = n->text().trimmed().toStdString();
    out["unit_rate"] = TypedNumber::read(r->text(), false).value_or(0.0); // refused above unless readable
    co_return out;
}
