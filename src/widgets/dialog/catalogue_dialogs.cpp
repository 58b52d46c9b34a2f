#include "widgets/dialog/catalogue_dialogs.h"

#include "nav/form_routes.h"
#include "util/language.h"
#include "widgets/button/ex_icon_button.h"
#include "widgets/button/f_switch.h"
#include "widgets/button/save_and_cancel.h"
#include "widgets/dialog/dialog_function.h"
#include "widgets/dialog/input_dialog.h"
#include "widgets/list/super_selector.h"
#include "widgets/text/super_rich_text.h"
#include "widgets/widget_theme.h"

#include <QHBoxLayout>
#include <QPointer>
#include <QLabel>
#include <QVBoxLayout>
#include <memory>

namespace {

QLabel *label(const QString &text, const TextStyle &style, QWidget *parent = nullptr) {
    auto *l = new QLabel(text, parent);
    l->setTextFormat(Qt::PlainText);
    l->setWordWrap(true);
    l->setFont(style.font());
    if (style.color.isValid())
        l->setStyleSheet(QStringLiteral("color:%1;").arg(style.color.name(QColor::HexArgb)));
    return l;
}

QCoro::Task<std::optional<SwitchInputAnswer>> switchInput(SwitchInputRequest r) {
    auto *heading = new QWidget;
    auto *lines = new QVBoxLayout(heading);
    lines->setContentsMargins(0, 0, 0, 0);
    lines->addWidget(label(r.title, textStyle(13, QColor(), true)));
    lines->addWidget(label(r.subtitle, textStyle(13, QColor(0xFFFF8C00))));
    // The switch belongs to the dialog: its state is read when the dialog closes.
    auto on = std::make_shared<bool>(r.switchOn);
    ItemSwitchParams sp;
    sp.label = new SuperRichText({MarkerText(QStringLiteral("┋"), textStyle(11, QColor(0xFFA5A5A5)))}, r.switchLabel);
    sp.value = r.switchOn;
    sp.onChanged = [on](bool value) { *on = value; };
    auto *row = new ItemSwitch(sp);
    row->setObjectName(QStringLiteral("switchRow"));
    InputDialogOptions o;
    o.iniValue = r.initial;
    o.maxLength = r.maxLength;
    o.enablePaste = r.enablePaste;
    o.crossAxisAlignment = CrossAxisAlignment::start;
    o.bottomWidget = row;
    const std::optional<QString> text = co_await showInputDialog(heading, o);
    if (!text)
        co_return std::nullopt;
    co_return SwitchInputAnswer{*text, *on};
}

QCoro::Task<void> billRefusal(BillRefusalRequest r) {
    auto *box = new QWidget;
    box->setObjectName(QStringLiteral("billRefusal"));
    box->setFixedWidth(400);
    auto *lay = new QVBoxLayout(box);
    lay->setContentsMargins(15, 10, 15, 15);
    lay->addLayout(closableHead(box, label(r.title, textStyle(15, QColor(), true))));
    lay->addWidget(new SuperRichText({MarkerText(QStringLiteral("┋"), textStyle(14, QColor(0xFFFF8C00), true))}, r.message));
    ExIconButtonParams bp;
    bp.text = tt(QStringLiteral("查看单据"));
    bp.onPressed = [box, billId = r.billId, typeId = r.typeId, before = r.beforeOpen] {
        closeDialog(box);
        if (before)
            before();
        BillFormOptions options;
        options.billId = billId;
        FormRoutes::goBillForm(typeId, options);
    };
    auto *open = new ExIconButton(bp);
    open->setObjectName(QStringLiteral("openBillButton"));
    lay->addWidget(open, 0, Qt::AlignRight);
    CustomDialogOptions o;
    o.insetPadding = EdgeInsets::all(30);
    co_await showCustomDialog(box, o);
}

QCoro::Task<std::optional<Json>> pickRecord(RecordPickRequest r) {
    SuperSelectorParams p;
    p.apiPath = r.apiPath;
    p.pageSize = r.pageSize;
    p.recentKey = r.recentKey;
    p.recentCount = r.recentCount;
    p.autoLoad = true;
    p.showRecent = true;
    p.multiSelect = false;
    p.subKey = QStringLiteral("tel");
    p.title = label(r.title, textStyle(15, QColor(), true));
    if (r.params)
        p.params = r.params;
    if (r.hintText)
        p.hintText = r.hintText;
    const auto rowText = r.rowText;
    const auto trailing = r.rowTrailing;
    if (const auto choices = r.rowChoices) {
        p.itemFrame = false; // the buttons choose, not the row
        p.itemBuilder = [choices](QWidget *context, const Json &record, const QString &) -> QWidget * {
            auto *row = new QWidget;
            auto *lay = new QHBoxLayout(row);
            lay->setContentsMargins(10, 4, 10, 4);
            lay->setSpacing(10);
            QPointer<QWidget> picker(context);
            for (const auto &[text, value] : choices(record)) {
                ExIconButtonParams bp;
                bp.text = text;
                bp.textStyle = textStyle(14);
                bp.padding = EdgeInsets::symmetric(12, 6);
                bp.borderRadius = BorderRadius::circular(5);
                bp.color = WidgetTheme::canvas();
                bp.skipTraversal = false;
                bp.onPressed = [picker, answer = value] {
                    if (picker)
                        closeDialog(picker, QVariant::fromValue(answer));
                };
                auto *b = new ExIconButton(bp);
                b->setObjectName(QStringLiteral("rowChoice"));
                lay->addWidget(b);
            }
            lay->addStretch(1);
            return row;
        };
    } else {
        p.itemBuilder = [rowText, trailing](QWidget *, const Json &record, const QString &search) -> QWidget * {
            return pickRowWidget(rowText ? rowText(record, search) : QString(), trailing ? trailing(record) : QString());
        };
    }
    const QVariant chosen = co_await Routes::inst().to(new SuperSelector(std::move(p)));
    co_return SuperSelector::resultOf(chosen);
}

QCoro::Task<bool> confirmWarning(WarningConfirmRequest r) {
    auto *panel = new QWidget;
    panel->setObjectName(QStringLiteral("warningPanel"));
    auto *lay = new QVBoxLayout(panel);
    lay->setContentsMargins(20, 15, 20, 10);
    lay->addWidget(label(r.title, textStyle(16, QColor(), true)));
    lay->addWidget(new SuperRichText({MarkerText(QStringLiteral("┋"), textStyle(14, QColor(0xFFE91E63), true)),
                                      MarkerText(QStringLiteral("‡"), textStyle(14, QColor(0xFFFFA000), true))},
                                     r.content));
    SaveAndCancelParams sp;
    sp.saveCaption = r.confirm;
    sp.onCancel = [panel] { closeDialog(panel); };
    sp.onSave = [panel] { closeDialog(panel, true); };
    lay->addWidget(new SaveAndCancel(sp));
    const QVariant v = co_await showScaffoldDialog(panel);
    co_return v.typeId() == QMetaType::Bool && v.toBool();
}
} // namespace

QWidget *pickRowWidget(const QString &text, const QString &trailing) {
    auto *row = new QWidget;
    auto *lay = new QHBoxLayout(row);
    lay->setContentsMargins(5, 3, 5, 3);
    SuperRichTextParams tp;
    tp.maxLines = 2;
    tp.overflow = TextOverflow::ellipsis;
    lay->addWidget(new SuperRichText({MarkerText(QStringLiteral("┋"), textStyle(14, QColor(0xFFFF4500), true)),
                                      MarkerText(QStringLiteral("‡"), textStyle(12, QColor(0xFF999999)))},
                                     text, tp),
                   1);
    if (!trailing.isEmpty()) {
        QLabel *debt = label(trailing, textStyle(13));
        debt->setObjectName(QStringLiteral("trailing"));
        lay->addWidget(debt);
    }
    return row;
}

void installCatalogueDialogs() {
    DialogHooks::showSwitchInput = switchInput;
    DialogHooks::showBillRefusal = billRefusal;
    DialogHooks::pickRecord = pickRecord;
    DialogHooks::confirmWarning = confirmWarning;
}
