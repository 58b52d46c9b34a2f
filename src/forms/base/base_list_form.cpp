#include "forms/base/base_list_form.h"

#include "forms/report/report_grid_tools.h"
#include "util/dialog_hooks.h"
#include "util/language.h"
#include "widgets/button/ex_button.h"
#include "widgets/button/ex_icon_button.h"
#include "widgets/button/save_and_cancel.h"
#include "widgets/editor/search_editor.h"
#include "widgets/grid/form_grid/form_grid.h"
#include "widgets/grid/lattice_grid/model/lattice_row.h"
#include "widgets/list/context_menu.h"
#include "widgets/tovana/module_icon.h"

#include <QHBoxLayout>
#include <QPointer>
#include <QVBoxLayout>

namespace {
// The menu (a modal route) that holds the entry goes.
void closeMenuOf(QWidget *entry) {
    if (!entry)
        return;
    if (ModalRoute *route = ModalRoute::of(entry))
        route->pop();
}
} // namespace

BaseListForm::BaseListForm(QWidget *parent) : QWidget(parent) {}

BaseListForm::BaseListForm(Module module, QWidget *parent) : QWidget(parent), m_module(module) {}

BaseListForm::~BaseListForm() = default;

qint64 BaseListForm::rowId(const LatticeRowPtr &row, const QString &key) {
    bool ok = false;
    const qint64 id = row ? row->value(key).toLongLong(&ok) : 0;
    return ok ? id : 0;
}

std::optional<BaseListForm::NamedRow> BaseListForm::namedRow(const LatticeRowPtr &row) {
    const qint64 id = rowId(row);
    if (!id)
        return std::nullopt;
    return NamedRow{id, row->value(QStringLiteral("name")).toString()};
}

std::optional<nlohmann::ordered_json> BaseListForm::rowMap(const LatticeRowPtr &row) {
    if (!row)
        return std::nullopt;
    return gridRowMap(*row);
}

QCoro::Task<bool> BaseListForm::askDelete(QString question) {
    if (!DialogHooks::showConfirm)
        co_return false;
    ConfirmRequest ask;
    ask.content = std::move(question);
    co_return co_await DialogHooks::showConfirm(std::move(ask));
}

QCoro::Task<bool> BaseListForm::deleteNamedRow(LatticeRowPtr row, RowDelete how) {
    // A second press while this one runs (its question open or its request out) does nothing.
    auto busy = work().once(slot::remove);
    if (!busy)
        co_return false;
    const std::optional<nlohmann::ordered_json> map = rowMap(row);
    if (!map || !map->contains("id") || !(*map)["id"].is_number_integer())
        co_return false;
    const qint64 id = (*map)["id"].get<qint64>();
    const QString name = QString::fromStdString(map->value("name", std::string()));
    const ScreenWork::Ticket self = work().alive();
    if (const std::optional<QString> refusal = how.refusal ? how.refusal(id, name) : std::nullopt) {
        if (DialogHooks::showTips) {
            TipsRequest tips;
            tips.content = *refusal;
            co_await self(DialogHooks::showTips(std::move(tips)));
        }
        co_return false;
    }
    const QString question = how.question(name);
    if (!(co_await self(askDelete(question))).yes())
        co_return false;
    co_return (co_await self(how.remove(id))).yes();
}

void BaseListForm::addTitle(QHBoxLayout *tools, qint64 moduleId, bool wide) {
    ModuleTitleBarParams tp;
    tp.moduleId = moduleId;
    if (wide) {
        tools->addWidget(new ModuleTitleBar(tp), 1);
        return;
    }
    tools->addWidget(new ModuleTitleBar(tp));
    tools->addStretch(1);
}

void BaseListForm::addExportPrint(QHBoxLayout *tools, FormGridController *controller, const QString &title) {
    addExportAndPrint(tools, controller, title);
}

ExIconButton *BaseListForm::addAddButton(QHBoxLayout *tools, const QString &objectName, std::function<void()> onAdd) {
    ExIconButton *add = addBaseButton(std::move(onAdd));
    add->setObjectName(objectName);
    tools->addWidget(add);
    return add;
}

QHBoxLayout *BaseListForm::addToolRow(QVBoxLayout *col, qint64 moduleId) {
    col->setContentsMargins(0, 0, 0, 0);
    auto *tools = new QHBoxLayout;
    tools->setContentsMargins(10, 6, 10, 6);
    addTitle(tools, moduleId, true);
    col->addLayout(tools);
    return tools;
}

namespace {
SearchEditor *listSearchBox(QHBoxLayout *tools, int width, const char *first, const char *second,
                            std::function<void(const QString &)> onSearch) {
    return addToolSearch(tools, width, first ? std::optional(findHint(first, second ? second : "")) : std::nullopt,
                         std::move(onSearch));
}
} // namespace

SearchEditor *BaseListForm::addSearch(QHBoxLayout *tools, int width, const char *first, const char *second,
                                      std::function<void(const QString &)> onSearch) {
    return listSearchBox(tools, width, first, second, std::move(onSearch));
}

void BaseListForm::addSearchBox(QHBoxLayout *tools, int width, const char *first, const char *second) {
    m_search = listSearchBox(tools, width, first, second, [this](const QString &text) { search(text); });
}

void BaseListForm::search(const QString &text) {
    m_searchText = text;
    reload();
}

void BaseListForm::reload() { m_controller->buildGridData(true); }

QList<qint64> BaseListForm::shownIds() const {
    QList<qint64> ids;
    for (const LatticeRowPtr &r : m_controller->rows())
        if (const qint64 id = rowId(r))
            ids << id;
    return ids;
}

QWidget *BaseListForm::menuEntry(const QString &text, const QString &objectName, ScreenWork::Ticket form,
                                 std::function<void()> act) {
    ExButtonParams p;
    p.text = text;
    p.alignment = Qt::AlignLeft | Qt::AlignVCenter;
    auto holder = std::make_shared<QPointer<ExButton>>();
    // The menu closes first; the command runs after it.
    p.onPressed = [form, holder, act = std::move(act)] {
        closeMenuOf(*holder);
        if (form)
            act();
    };
    auto *button = new ExButton(p);
    button->setObjectName(objectName);
    *holder = button;
    return button;
}

void BaseListForm::addRowCommands(FormGridParams &params) {
    params.actionColumns = {ActionColumn::number, ActionColumn::del, ActionColumn::modify};
    params.onDeleteRow = [this](const LatticeRowPtr &row) { deleteRow(row); };
    params.onModifyRow = [this](const LatticeRowPtr &row, int) { modifyRow(row); };
    params.onRowDoubleTap = [this](const LatticeRowPtr &row, int) { modifyRow(row); };
}

FormGridParams BaseListForm::pagedGrid(std::vector<LatticeColumnPtr> columns, const QString &configKey) {
    FormGridParams gp;
    gp.columns = std::move(columns);
    gp.controller = m_controller;
    gp.pageSize = pageSize();
    gp.saveConfigKey = configKey;
    addRowCommands(gp);
    return gp;
}

void BaseListForm::addGrid(QVBoxLayout *col, std::vector<LatticeColumnPtr> columns, const QString &configKey, int pageSize,
                           PageRows rows) {
    if (!m_controller)
        m_controller = new FormGridController(this);
    FormGridParams gp = listGrid(m_controller, std::move(columns), configKey, pageSize);
    addRowCommands(gp);
    const ScreenWork::Ticket self = work().alive();
    gp.loadGridData = [self, rows = std::move(rows)](int page, int size, std::optional<QString>,
                                                      std::optional<bool>) -> QCoro::Task<QList<nlohmann::ordered_json>> {
        if (!self)
            co_return QList<nlohmann::ordered_json>{};
        auto task = rows(page, size);
        co_return co_await std::move(task);
    };
    m_grid = new FormGrid(std::move(gp), this);
    col->addWidget(m_grid, 1);
}

FormGridParams BaseListForm::listGrid(FormGridController *controller, std::vector<LatticeColumnPtr> columns,
                                     const QString &configKey, int pageSize) {
    FormGridParams gp;
    gp.columns = std::move(columns);
    gp.controller = controller;
    gp.pageSize = pageSize;
    gp.saveConfigKey = configKey;
    selectLook(gp);
    return gp;
}

std::optional<LatticeTextStyle> BaseListForm::greyWhenStopped(const LatticeRow &row) {
    bool ok = false;
    if (row.value(QStringLiteral("status")).toLongLong(&ok) == 0 && ok) {
        LatticeTextStyle grey;
        grey.color = QColor(0xFFA5A5A5);
        return grey;
    }
    return std::nullopt;
}

void BaseListForm::selectLook(FormGridParams &params) {
    params.mode = LatticeGridMode::select;
    params.cellTextStyle = cellText13();
}

#include "moc_base_list_form.cpp"
