#include "pages/base/sku/sku_info_page.h"

#include "nav/form_routes.h"
#include "pages/base/record_rows.h"
#include "util/language.h"
#include "widgets/button/ex_icon_button.h"
#include "widgets/button/save_and_cancel.h"
#include "widgets/editor/text_editor.h"
#include "widgets/list/item_action_sheet.h"
#include "widgets/widget_theme.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QTimer>
#include <QVBoxLayout>

namespace {
constexpr int kSkuFieldHeight = 36;

QString skuPageTypeName(const QString &typeName) { return Language::trans(typeName); }
} // namespace

SkuInfoPage::SkuInfoPage(SkuGroupData group, InfoAction action, qint64 typeId, QString typeName, QWidget *parent)
    : InfoPageState(parent), m_state(action, std::move(group), typeId, std::move(typeName)) {
    setObjectName(QStringLiteral("SkuInfoPage"));
    m_groupCtrl = new TextEditingController(m_state.group().groupName.value_or(QString()), this);
    const ScreenWork::Ticket self = work().alive();
    // The bill's form opens over the list; this page closes first.
    m_state.onBillChosen = [self] {
        if (self)
            Routes::inst().back();
    };
    ensureCtrls();
}

SkuInfoPage::~SkuInfoPage() = default;

QWidget *SkuInfoPage::fromRoute(const Json &arguments) {
    if (!arguments.is_object())
        return nullptr;
    const auto type = arguments.find("typeId");
    if (type == arguments.end() || !type->is_number_integer())
        return nullptr;
    // Without a mode the page adds a group.
    const std::optional<InfoAction> mode = RecordRows::routeAction(arguments);
    if (!mode)
        return nullptr;
    std::optional<SkuGroupData> group;
    if (!RecordRows::routeRecord(arguments, "group", SkuGroupDataFromJson, group))
        return nullptr;
    if (*mode == InfoAction::EDIT && (!group || !group->groupId))
        return nullptr;
    const qint64 typeId = type->get<qint64>();
    QString typeName = SkuGroupEditState::typeNameOf(typeId);
    if (const auto it = arguments.find("typeName"); it != arguments.end() && it->is_string())
        typeName = QString::fromStdString(it->get<std::string>());
    if (!group) {
        group = SkuGroupData{};
        group->groupName = tt(QStringLiteral("未命名"));
    }
    return new SkuInfoPage(*group, *mode, typeId, typeName);
}

QWidget *SkuInfoPage::title() { return RecordRows::title(skuPageTypeName(m_state.typeName())); }

void SkuInfoPage::ensureCtrls() {
    while (m_ctrls.size() < m_state.fields.size())
        m_ctrls << new TextEditingController(QString(), this);
    for (int i = 0; i < m_state.fields.size(); ++i)
        if (m_ctrls[i]->text() != m_state.fields[i].text)
            m_ctrls[i]->setText(m_state.fields[i].text);
}

void SkuInfoPage::rebuildLater(std::optional<int> focusField) {
    const ScreenWork::Ticket self = work().alive();
    // A button of the old body may still be in its click handler.
    QMetaObject::invokeMethod(
        this,
        [self, this, focusField] {
            if (!self)
                return;
            this->ensureCtrls();
            this->rebuildBody();
            if (focusField && *focusField < this->m_editors.size())
                if (QLineEdit *line = this->m_editors[*focusField]->lineEdit())
                    line->setFocus();
        },
        Qt::QueuedConnection);
}

QList<TextEditor *> SkuInfoPage::itemEditors() const { return m_editors; }

void SkuInfoPage::fieldTapped(int index) {
    if (index == m_state.fields.size() - 1) {
        m_state.appendFields(1);
        rebuildLater(index);
    }
}

void SkuInfoPage::fieldSubmitted(int index) {
    if (index < 0 || index >= m_state.fields.size())
        return;
    if (index >= m_state.fields.size() - 2)
        m_state.appendFields(1);
    rebuildLater(index + 1);
}

void SkuInfoPage::addTwoFields() {
    const int first = int(m_state.fields.size());
    m_state.appendFields(2);
    rebuildLater();
    const ScreenWork::Ticket self = work().alive();
    QTimer::singleShot(200, this, [self, this, first] {
        if (self && first < this->m_editors.size())
            if (QLineEdit *line = this->m_editors[first]->lineEdit())
                line->setFocus();
    });
}

QCoro::Task<void> SkuInfoPage::openFieldMenu(int index) {
    if (index < 0 || index >= m_state.fields.size())
        co_return;
    const ScreenWork::Ticket self = work().alive();
    const std::optional<qint64> id = m_state.fields[index].id;
    const QStringList entries = {tt(QStringLiteral("删除")), tt(QStringLiteral("置顶")), tt(QStringLiteral("返回"))};
    const std::optional<int> picked = co_await self(ItemActionSheet::show(m_state.fields[index].text, entries));
    if (!picked || index >= m_state.fields.size() || m_state.fields[index].id != id)
        co_return;
    const int choice = *picked;
    if (choice == 0) {
        m_state.clearField(index);
        rebuildLater();
    } else if (choice == 1) {
        if ((co_await self(m_state.topField(index))).yes())
            rebuildLater();
    }
}

QWidget *SkuInfoPage::buildBody() {
    m_editors.clear();
    auto *body = new QWidget;
    auto *col = RecordRows::column(body, {15, 10, 15, 10}, -1);
    auto *hint = new QLabel(tt(QStringLiteral("按键盘下一步可连续输入，长按可删除和置顶")));
    hint->setFont(textStyle(12, WidgetTheme::grey()).font());
    col->addWidget(hint);

    auto *tiles = new QWidget;
    auto *grid = new QGridLayout(tiles);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setSpacing(10);
    const int count = int(m_state.fields.size());
    for (int i = 0; i < count; ++i) {
        auto *tile = new QWidget;
        tile->setObjectName(QStringLiteral("skuField%1").arg(i));
        auto *tr = new QHBoxLayout(tile);
        tr->setContentsMargins(0, 0, 0, 0);
        tr->setSpacing(0);
        TextEditorParams p;
        p.controller = m_ctrls[i];
        p.height = kSkuFieldHeight;
        p.borderColor = WidgetTheme::grey();
        p.autoSelection = false;
        // A new group starts typing in its first field.
        p.autofocus = i == 0 && m_state.action() == InfoAction::ADD && !m_built;
        p.onChanged = [this, i](const QString &text) { m_state.setText(i, text); };
        p.onTap = [this, i] { fieldTapped(i); };
        p.onSubmitted = [this, i](const QString &) { fieldSubmitted(i); };
        auto *editor = new TextEditor(p);
        editor->setObjectName(QStringLiteral("skuItem"));
        m_editors << editor;
        tr->addWidget(editor, 1);
        ExIconButtonParams mp;
        mp.text = QStringLiteral("⋮");
        mp.tooltip = tt(QStringLiteral("删除和置顶"));
        mp.onPressed = [this, i] { openFieldMenu(i); };
        auto *menu = new ExIconButton(mp);
        menu->setObjectName(QStringLiteral("skuItemMenu"));
        tr->addWidget(menu);
        tile->setFixedHeight(kSkuFieldHeight);
        grid->addWidget(tile, i / 2, i % 2);
    }
    DashedButtonParams dp;
    dp.height = kSkuFieldHeight;
    dp.onPressed = [this] { addTwoFields(); };
    auto *plus = new DashedButton(dp);
    plus->setObjectName(QStringLiteral("skuAddFields"));
    grid->addWidget(plus, count / 2, count % 2);
    grid->setColumnStretch(0, 1);
    grid->setColumnStretch(1, 1);
    col->addWidget(tiles);

    auto *groupLabel = new QLabel(ttArgs(QStringLiteral("输入%s组名："), {skuPageTypeName(m_state.typeName())}));
    col->addWidget(groupLabel);
    TextEditorParams gp;
    gp.controller = m_groupCtrl;
    gp.height = kSkuFieldHeight;
    gp.borderColor = WidgetTheme::grey();
    gp.hintText = tt(QStringLiteral("可以不填"));
    gp.onChanged = [this](const QString &text) { m_state.setGroupName(text); };
    m_groupEditor = new TextEditor(gp);
    m_groupEditor->setObjectName(QStringLiteral("skuGroupName"));
    col->addWidget(m_groupEditor);
    col->addStretch(1);
    m_built = true;
    return body;
}

QCoro::Task<void> SkuInfoPage::onSaveInfo() {
    const ScreenWork::Ticket self = work().alive();
    if (co_await self(m_state.save()) == SkuSaveOutcome::Saved)
        Routes::inst().back(QVariant(true));
}

void SkuInfoPage::onCancelInfo() { leave(); }

QCoro::Task<void> SkuInfoPage::leave() {
    if (m_leaving)
        co_return;
    m_leaving = true;
    const ScreenWork::Ticket self = work().alive();
    const ScreenWork::Answer<bool> go = co_await self(m_state.confirmLeave());
    if (!go.held())
        co_return;
    m_leaving = false;
    if (go.answer())
        Routes::inst().back();
}

#include "moc_sku_info_page.cpp"
