#include "pages/base/record_rows.h"

#include "util/dialog_hooks.h"
#include "util/language.h"
#include "util/toast.h"
#include "widgets/button/ex_icon_button.h"
#include "widgets/common_widget/card_panel.h"
#include "widgets/common_widget/mouse_moved_title.h"
#include "widgets/state_page/page_app_bar.h"
#include "widgets/tovana/status_bar.h"
#include "widgets/widget_theme.h"

#include <QApplication>
#include <QClipboard>
#include <QLabel>
#include <QVBoxLayout>

namespace {
constexpr int kRecordSaveMark = 0xE61A;
} // namespace

namespace RecordRows {

QWidget *title(const QString &text) {
    auto *label = new QLabel(text);
    label->setFont(textStyle(16, {}, true).font());
    return label;
}

GreyDivider *divider(const QString &text) {
    GreyDividerParams p;
    p.text = text;
    return new GreyDivider(p);
}

QVBoxLayout *column(QWidget *host, QMargins margins, int spacing) {
    auto *col = new QVBoxLayout(host);
    col->setContentsMargins(margins);
    if (spacing >= 0)
        col->setSpacing(spacing);
    return col;
}

CardContainer *card(QWidget *rows) {
    CardContainerParams p;
    p.crossAxisAlignment = CrossAxisAlignment::stretch;
    return new CardContainer({rows}, p);
}

StatusBar *statusRow(bool value, std::function<void(bool)> changed, const QString &name, std::optional<QString> title,
                     std::optional<QStringList> texts) {
    StatusBarParams p;
    p.title = new QLabel(title ? *title : tt(QStringLiteral("状态")));
    p.stateTexts = texts ? *texts : QStringList{tt(QStringLiteral("停用")), tt(QStringLiteral("启用"))};
    p.value = value;
    p.onChanged = std::move(changed);
    auto *status = new StatusBar(p);
    status->setObjectName(name);
    return status;
}

ClickItem *tapRow(ClickItemParams p, const QString &name, ScreenWork::Ticket self, std::function<void()> tap) {
    p.onTap = [self, tap = std::move(tap)] {
        if (self)
            tap();
    };
    auto *row = new ClickItem(p);
    row->setObjectName(name);
    return row;
}

ExIconButton *pressButton(ExIconButtonParams p, const QString &name, ScreenWork::Ticket self,
                          std::function<void()> press) {
    p.onPressed = [self, press = std::move(press)] {
        if (self)
            press();
    };
    auto *button = new ExIconButton(p);
    button->setObjectName(name);
    return button;
}

ExIconButton *saveBar(QVBoxLayout *root, QWidget *titles, ExIconButtonParams save) {
    save.icon = kRecordSaveMark;
    save.skipTraversal = false;
    auto *button = new ExIconButton(save);
    button->setObjectName(QStringLiteral("saveButton"));
    PageAppBarParams ap;
    ap.title = new MouseMovedTitle(titles, Qt::AlignCenter, EdgeInsets{});
    ap.actions = {button};
    root->addWidget(new PageAppBar(ap));
    return button;
}

ItemEditor *editor(const QString &label, TextEditingController *ctrl, const QString &name, ItemEditorParams p) {
    p.label = new QLabel(label);
    p.labelWidth = 80;
    p.controller = ctrl;
    auto *item = new ItemEditor(p);
    item->setObjectName(name);
    return item;
}

QCoro::Task<bool> confirmSave(ScreenWork::Ticket self, std::optional<QString> refusal) {
    if (refusal) {
        TipsRequest tips;
        tips.content = *refusal;
        co_await DialogHooks::showTips(tips);
        co_return false;
    }
    ConfirmRequest ask;
    ask.content = tt(QStringLiteral("确认保存当前配置吗？"));
    co_return (co_await self(DialogHooks::showConfirm(ask))).yes();
}

QCoro::Task<bool> confirmDiscard() {
    ConfirmRequest ask;
    ask.content = tt(QStringLiteral("确认放弃输入的内容吗？"));
    return DialogHooks::showConfirm(ask);
}

std::optional<QString> copiedAddress() {
    if (QWidget *focus = QApplication::focusWidget())
        focus->clearFocus();
    const QString clip = QGuiApplication::clipboard()->text();
    if (clip.isEmpty()) {
        Toast::show(tt(QStringLiteral("你没有复制任何地址信息，无法识别！")));
        return std::nullopt;
    }
    return clip;
}

std::optional<InfoAction> routeAction(const Json &arguments) {
    std::string mode = "ADD";
    if (const auto action = arguments.find("action"); action != arguments.end()) {
        if (!action->is_string())
            return std::nullopt;
        mode = action->get<std::string>();
    }
    if (mode == "ADD")
        return InfoAction::ADD;
    if (mode == "EDIT")
        return InfoAction::EDIT;
    return std::nullopt;
}

} // namespace RecordRows
