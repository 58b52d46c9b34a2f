#include "pages/base/customer/info_label_page.h"

#include "nav/form_routes.h"
#include "model/partner/cust_label_model.h"
#include "pages/base/record_rows.h"
#include "util/dialog_hooks.h"
#include "util/language.h"
#include "widgets/button/ex_icon_button.h"
#include "widgets/common_widget/card_panel.h"
#include "widgets/common_widget/wrap_layout.h"
#include "widgets/list/list_sheet.h"
#include "widgets/widget_theme.h"

#include <QLabel>
#include <QPointer>
#include <QVBoxLayout>
#include <algorithm>

namespace {
QString infoLabelJsonText(const Json &j, const char *key) {
    const auto it = j.find(key);
    return it != j.end() && it->is_string() ? QString::fromStdString(it->get<std::string>()) : QString();
}
} // namespace

InfoLabelPage::InfoLabelPage(QString title, QList<CustomerLabelData> labels, QWidget *parent)
    : InfoPageState(parent), m_title(std::move(title)), m_given(std::move(labels)) {
    setObjectName(QStringLiteral("InfoLabelPage"));
}

InfoLabelPage::~InfoLabelPage() = default;

QWidget *InfoLabelPage::title() { return RecordRows::title(m_title); }

QCoro::Task<void> InfoLabelPage::loadData() {
    const ScreenWork::Ticket self = work().alive();
    std::optional<QList<LabelGroupData>> groups = co_await self(CustLabelModel::loadLabelGroupList());
    if (!groups)
        co_return;
    m_groups = std::move(*groups);
    m_selection.clear();
    for (const CustomerLabelData &l : m_given)
        m_selection.append(CustomerLabelData{l.id, l.name});
    rebuildBody();
}

bool InfoLabelPage::isSelected(qint64 labelId) const {
    return std::any_of(m_selection.begin(), m_selection.end(), [labelId](const CustomerLabelData &s) { return s.id == labelId; });
}

const LabelGroupDataLabelList *InfoLabelPage::findLabel(qint64 labelId) const {
    for (const LabelGroupData &g : m_groups)
        for (const LabelGroupDataLabelList &l : g.labelList)
            if (l.id == labelId)
                return &l;
    return nullptr;
}

void InfoLabelPage::toggle(const LabelGroupDataLabelList &label) {
    if (!label.id)
        return;
    if (isSelected(*label.id))
        m_selection.removeIf([&label](const CustomerLabelData &s) { return s.id == label.id; });
    else
        m_selection.append(CustomerLabelData{label.id, label.name});
    rebuildBody();
}

QCoro::Task<void> InfoLabelPage::deleteLabel(qint64 labelId) {
    const ScreenWork::Busy busy = work().once(slot::remove);
    if (!busy)
        co_return;

    const LabelGroupDataLabelList *found = findLabel(labelId);
    if (!found)
        co_return;
    const QString name = found->name;
    const std::optional<Json> searched = co_await busy(CustLabelModel::searchCustLabel(labelId));
    if (!busy)
        co_return;
    if (const std::optional<Json> &use = searched) {
        const auto type = use->find("type");
        const bool supplier = type != use->end() && type->is_number_integer() && type->get<qint64>() == 0;
        ConfirmRequest ask;
        ask.content = ttArgs(QStringLiteral("要删除的属性%s已经被【%s】等%s使用，确认继续删除吗？"),
                             {name, infoLabelJsonText(*use, "tp_name"),
                              tt(supplier ? QStringLiteral("供应商") : QStringLiteral("客户"))});
        if (!(co_await busy(DialogHooks::showConfirm(ask))).yes())
            co_return;
    }
    // Shown gone only once the service took the deletion.
    if (!(co_await busy(CustLabelModel::deleteLabel(labelId))).yes())
        co_return;
    for (LabelGroupData &g : m_groups)
        g.labelList.removeIf([labelId](const LabelGroupDataLabelList &l) { return l.id == labelId; });
    m_groups.removeIf([](const LabelGroupData &g) { return g.labelList.isEmpty(); });
    m_selection.removeIf([labelId](const CustomerLabelData &s) { return s.id == labelId; });
    rebuildBody();
}

QCoro::Task<void> InfoLabelPage::renameLabel(qint64 labelId) {
    const ScreenWork::Busy busy = work().once(slot::write);
    if (!busy)
        co_return;

    const LabelGroupDataLabelList *found = findLabel(labelId);
    if (!found)
        co_return;
    const QString typeName = found->typeName.value_or(QString());
    InputRequest ask;
    ask.title = tt(QStringLiteral("请输入新的名称"));
    ask.initial = found->name;
    const std::optional<QString> typed = co_await busy(DialogHooks::showInput(ask));
    // A blank name is not sent.
    if (!typed || typed->trimmed().isEmpty())
        co_return;
    const std::optional<QString> &text = typed;
    const std::optional<Json> answer = co_await busy(CustLabelModel::postLabel(*text, typeName, labelId));
    if (!answer)
        co_return;
    for (LabelGroupData &g : m_groups)
        for (LabelGroupDataLabelList &l : g.labelList)
            if (l.id == labelId)
                l.name = *text;
    for (CustomerLabelData &s : m_selection)
        if (s.id == labelId)
            s.name = *text;
    rebuildBody();
}

QCoro::Task<void> InfoLabelPage::addToGroup(QString typeName) {
    const ScreenWork::Busy busy = work().once(slot::add);
    if (!busy)
        co_return;

    // Continuous entry: each confirmed text is added, the dialog opens again until closed.
    for (;;) {
        InputRequest ask;
        ask.title = tt(QStringLiteral("请输入分类名称"));
        ask.initial = QString();
        const std::optional<QString> typed = co_await busy(DialogHooks::showInput(ask));
        if (!typed)
            co_return;
        const std::optional<QString> &text = typed;
        if (text->isEmpty())
            continue;
        const std::optional<Json> posted = co_await busy(CustLabelModel::postLabel(*text, typeName));
        if (!busy)
            co_return;
        const std::optional<Json> &answer = posted;
        const std::optional<qint64> id = CustLabelModel::savedId(answer);
        if (answer && id) {
            for (LabelGroupData &g : m_groups)
                if (g.typeName == typeName) {
                    LabelGroupDataLabelList l;
                    l.id = id;
                    l.name = *text;
                    l.typeName = typeName;
                    g.labelList.append(l);
                    break;
                }
            m_selection.append(CustomerLabelData{id, *text});
        }
        rebuildBody();
    }
}

QCoro::Task<void> InfoLabelPage::addGroup() {
    const ScreenWork::Busy busy = work().once(slot::add);
    if (!busy)
        co_return;

    InputRequest ask;
    ask.title = tt(QStringLiteral("输入属性类型"));
    ask.initial = QString();
    const std::optional<QString> typed = co_await busy(DialogHooks::showInput(ask));
    if (!typed || typed->trimmed().isEmpty())
        co_return;
    const std::optional<QString> &text = typed;
    const std::optional<Json> posted = co_await busy(CustLabelModel::postLabel(*text, *text));
    if (!busy)
        co_return;
    const std::optional<Json> &answer = posted;
    const std::optional<qint64> id = CustLabelModel::savedId(answer);
    if (answer && id) {
        LabelGroupDataLabelList l;
        l.id = id;
        l.name = *text;
        l.typeName = *text;
        LabelGroupData g;
        g.typeName = *text;
        g.labelList = {l};
        m_groups.append(g);
        m_selection.append(CustomerLabelData{id, *text});
    }
    rebuildBody();
}

QCoro::Task<void> InfoLabelPage::askAction(LabelGroupDataLabelList label) {
    if (!label.id)
        co_return;
    ListSheetOptions o;
    auto *question = new QLabel(ttArgs(QStringLiteral("你要如何处理%s?"), {label.name}));
    question->setObjectName(QStringLiteral("labelQuestion"));
    question->setContentsMargins(10, 10, 10, 5);
    o.titleWidget = question;
    o.itemCount = 2;
    o.builder = [](QWidget *, int i) -> QWidget * {
        auto *l = new QLabel(tt(i == 0 ? QStringLiteral("删除") : QStringLiteral("修改名称")));
        l->setAlignment(Qt::AlignCenter);
        l->setFont(textStyle(14, QColor(), true).font());
        l->setMinimumHeight(44);
        return l;
    };
    const ScreenWork::Ticket self = work().alive();
    const std::optional<int> picked = co_await self(showListSheet(SheetPosition::bottom, o, this));
    if (!picked)
        co_return;
    const int chosen = *picked;
    if (chosen == 0)
        co_await deleteLabel(*label.id);
    else if (chosen == 1)
        co_await renameLabel(*label.id);
}

QWidget *InfoLabelPage::buildGroup(const LabelGroupData &group) {
    auto *card = new QWidget;
    auto *col = RecordRows::column(card, {}, -1);
    auto *name = new QLabel(group.typeName);
    name->setTextFormat(Qt::PlainText); // the service's text
    name->setObjectName(QStringLiteral("groupName"));
    name->setFont(textStyle(14, {}, true).font());
    col->addWidget(name);
    auto *chips = new QWidget;
    auto *wrap = new WrapLayout(chips, 8, 8);
    const ScreenWork::Ticket self = work().alive();
    for (const LabelGroupDataLabelList &l : group.labelList) {
        const bool on = l.id && isSelected(*l.id);
        ExIconButtonParams p;
        p.text = l.name;
        p.textStyle = textStyle(13, on ? WidgetTheme::primary() : WidgetTheme::grey());
        p.borderColor = on ? WidgetTheme::primary() : QColor::fromRgba(0xFFDDDDDD);
        p.borderWidth = 1;
        p.borderRadius = BorderRadius::circular(15);
        p.padding = EdgeInsets::symmetric(12, 5);
        p.onPressed = [self, this, l] {
            if (self)
                this->toggle(l);
        };
        p.onLongPress = [self, this, l] {
            if (self)
                this->askAction(l);
        };
        auto *chip = new ExIconButton(p);
        chip->setObjectName(QStringLiteral("labelChip"));
        chip->setProperty("labelId", l.id.value_or(0));
        chip->setProperty("selected", on);
        wrap->addWidget(chip);
    }
    ExIconButtonParams add;
    add.icon = kPlusIcon;
    add.iconColor = WidgetTheme::grey();
    add.borderColor = WidgetTheme::grey();
    add.borderWidth = 1;
    add.borderRadius = BorderRadius::circular(15);
    add.padding = EdgeInsets::symmetric(12, 3);
    const QString typeName = group.typeName;
    add.onPressed = [self, this, typeName] {
        if (self)
            this->addToGroup(typeName);
    };
    auto *addChip = new ExIconButton(add);
    addChip->setObjectName(QStringLiteral("addLabelChip"));
    wrap->addWidget(addChip);
    col->addWidget(chips);
    auto *framed = RecordRows::card(card);
    framed->setObjectName(QStringLiteral("labelGroup"));
    return framed;
}

QWidget *InfoLabelPage::buildBody() {
    auto *body = new QWidget;
    auto *col = RecordRows::column(body, {0, 10, 0, 10}, -1);
    auto *intro = new QLabel(QStringLiteral("    ") +
                             tt(QStringLiteral("属性（标签）可按你的需求任意设置，例如根据客户/供应商的个性，地域，消费特点进行设置，一个往来单位可选择多个属性.")));
    intro->setWordWrap(true);
    intro->setFont(textStyle(12).font());
    setTextColor(intro, WidgetTheme::grey());
    intro->setContentsMargins(10, 0, 10, 10);
    col->addWidget(intro);
    for (const LabelGroupData &g : m_groups)
        col->addWidget(buildGroup(g));
    ExIconButtonParams p;
    p.icon = kPlusIcon;
    p.iconSize = 28;
    const ScreenWork::Ticket self = work().alive();
    ExIconButton *addGroupButton = RecordRows::pressButton(p, QStringLiteral("addGroup"), self, [this] { addGroup(); });
    col->addWidget(addGroupButton, 0, Qt::AlignHCenter);
    col->addStretch(1);
    return body;
}

QCoro::Task<void> InfoLabelPage::onSaveInfo() {
    Routes::inst().back(QVariant::fromValue(m_selection));
    co_return;
}

#include "moc_info_label_page.cpp"
