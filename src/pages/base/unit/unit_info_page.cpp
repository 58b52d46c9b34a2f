#include "pages/base/unit/unit_info_page.h"

#include "nav/form_routes.h"
#include "pages/base/record_rows.h"
#include "util/dialog_hooks.h"
#include "util/language.h"
#include "util/toast.h"
#include "widgets/button/ex_button.h"
#include "widgets/common_widget/card_panel.h"
#include "widgets/editor/item_editor.h"
#include "widgets/editor/text_editor.h"
#include "widgets/widget_theme.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QVBoxLayout>

namespace {
// The kind buttons' captions, shown untranslated as the service's own words.
const char *const kUnitKindCaptions[] = {"普通", "主副单位", "多规格", "多包装"};

QString unitKindExplanation(qint64 kind) {
    switch (kind) {
    case 1:
        return tt(QStringLiteral("货品可同时按两种单位出入库及查询，无固定换算比，例如（根，公斤），（米，匹）")) + QLatin1Char('\n') +
               tt(QStringLiteral("注意：系统设置需要开启主副单位才能生效。"));
    case 2:
        return tt(QStringLiteral("同一货品可划分不同规格及其价格，例如尺寸300mm, 600mm, 800mm；容量10ml, 20ml, 50ml等"));
    case 3:
        return tt(QStringLiteral("货品有不同包装规格，其他规格是基本单位的固定倍数，如某食品最小规格是包，大规格【1盒=20包】，【1件=120包】"));
    default:
        return tt(QStringLiteral("单位就是规格，有且只有一个规格"));
    }
}

QLabel *unitPageLabel(const QString &text, double width = 80) {
    auto *label = new QLabel(text);
    label->setMinimumWidth(int(width));
    return label;
}
} // namespace

UnitInfoPage::UnitInfoPage(InfoAction action, const std::optional<UnitData> &unit, QWidget *parent)
    : InfoPageState(parent), m_state(action, unit.value_or(UnitData{})) {
    setObjectName(QStringLiteral("UnitInfoPage"));
    m_name = new TextEditingController(m_state.name, this);
    m_dual = new TextEditingController(m_state.dualName, this);
    ensureRowCtrls();
}

UnitInfoPage::~UnitInfoPage() = default;

QWidget *UnitInfoPage::fromRoute(const Json &arguments) {
    if (!arguments.is_object() && !arguments.is_null())
        return nullptr;
    if (arguments.is_null())
        return new UnitInfoPage(InfoAction::ADD, std::nullopt);
    // Without a mode the page adds a unit, as a form without arguments ignores any map.
    const std::optional<InfoAction> mode = RecordRows::routeAction(arguments);
    if (!mode)
        return nullptr;
    std::optional<UnitData> unit;
    if (!RecordRows::routeRecord(arguments, "unit", UnitDataFromJson, unit))
        return nullptr;
    // A stored unit is needed to change one.
    if (*mode == InfoAction::EDIT && !unit)
        return nullptr;
    return new UnitInfoPage(*mode, unit);
}

QWidget *UnitInfoPage::title() {
    const bool adds = m_state.action() == InfoAction::ADD;
    return RecordRows::title(adds ? tt(QStringLiteral("添加货品单位")) : tt(QStringLiteral("修改货品单位")));
}

void UnitInfoPage::ensureRowCtrls() {
    while (m_rowNames.size() < m_state.rows.size()) {
        m_rowNames << new TextEditingController(QString(), this);
        m_rowRates << new TextEditingController(QString(), this);
    }
    for (int i = 0; i < m_state.rows.size(); ++i) {
        m_rowNames[i]->setText(m_state.rows[i].name);
        m_rowRates[i]->setText(m_state.rows[i].rate);
    }
}

void UnitInfoPage::refreshLater() {
    // A button of the old body may still be in its click handler.
    QMetaObject::invokeMethod(this, [this] { rebuildBody(); }, Qt::QueuedConnection);
}

void UnitInfoPage::chooseKind(qint64 kind) {
    if (kind == m_state.kind())
        return;
    m_state.chooseKind(kind);
    refreshLater();
}

void UnitInfoPage::appendRow() {
    m_state.appendRow();
    refreshLater();
}

QCoro::Task<void> UnitInfoPage::deleteRow(int index) {
    const ScreenWork::Ticket self = work().alive();
    if (m_state.kind() == 3) {
        if (index == 0)
            co_return;
        if (m_state.isDefaultSpecRow(index)) {
            Toast::show(QStringLiteral("默认规格不能删除"));
            co_return;
        }
        ConfirmRequest ask;
        ask.content = tt(QStringLiteral("确认删除此行规格吗？"));
        if (!(co_await self(DialogHooks::showConfirm(ask))).yes() || index >= m_state.rows.size())
            co_return;
        m_state.rows.removeAt(index);
        refreshLater();
        co_return;
    }
    if (m_state.removeSpecRow(index))
        refreshLater();
}

QWidget *UnitInfoPage::buildBody() {
    ensureRowCtrls();
    auto *body = new QWidget;
    auto *col = RecordRows::column(body, {}, -1);
    col->addWidget(buildKindCard());
    auto *tip = new QLabel(unitKindExplanation(m_state.kind()));
    tip->setObjectName(QStringLiteral("kindTip"));
    tip->setWordWrap(true);
    tip->setFont(textStyle(12, WidgetTheme::grey()).font());
    col->addWidget(tip);
    col->addWidget(buildSpecCard());
    col->addStretch(1);
    return body;
}

QWidget *UnitInfoPage::buildKindCard() {
    auto *fields = new QWidget;
    auto *fc = RecordRows::column(fields, {}, -1);
    ItemEditorParams p;
    p.label = unitPageLabel(tt(QStringLiteral("单位名称")));
    p.hintText = tt(QStringLiteral("填写名称"));
    p.maxLength = 20;
    p.controller = m_name;
    p.autofocus = m_state.action() == InfoAction::ADD;
    p.onChanged = [this](const QString &text) {
        m_state.setName(text);
        const qint64 k = m_state.kind();
        if ((k == 0 || k == 3) && !m_rowNames.isEmpty()) {
            m_rowNames[0]->setText(m_state.rows.value(0).name);
            m_rowRates[0]->setText(m_state.rows.value(0).rate);
        }
    };
    p.onSubmitted = [this](const QString &) { refreshLater(); };
    auto *name = new ItemEditor(p);
    name->setObjectName(QStringLiteral("unitName"));
    fc->addWidget(name);

    auto *kinds = new QWidget;
    auto *kr = new QHBoxLayout(kinds);
    kr->setContentsMargins(0, 0, 0, 0);
    kr->addWidget(unitPageLabel(tt(QStringLiteral("类型"))));
    for (qint64 k = 0; k < 4; ++k) {
        ExButtonParams bp;
        bp.text = QString::fromUtf8(kUnitKindCaptions[k]);
        const bool chosen = k == m_state.kind();
        bp.fillColor = chosen ? WidgetTheme::primary() : WidgetTheme::canvas();
        bp.textStyle = textStyle(13, chosen ? QColor(Qt::white) : QColor());
        bp.padding = EdgeInsets::symmetric(12, 6);
        bp.onPressed = [this, k] { chooseKind(k); };
        auto *b = new ExButton(bp);
        b->setObjectName(QStringLiteral("kind%1").arg(k));
        b->setCheckable(true);
        b->setChecked(chosen);
        kr->addWidget(b);
    }
    kr->addStretch(1);
    fc->addWidget(kinds);
    return RecordRows::card(fields);
}

QWidget *UnitInfoPage::buildSpecCard() {
    auto *fields = new QWidget;
    auto *fc = RecordRows::column(fields, {}, -1);
    const qint64 k = m_state.kind();
    if (k == 0 || k == 1) {
        ItemEditorParams p;
        p.label = unitPageLabel(k == 0 ? tt(QStringLiteral("规格名称")) : tt(QStringLiteral("副单位")));
        p.hintText = k == 0 ? tt(QStringLiteral("填写名称")) : tt(QStringLiteral("填写副单位名称"));
        p.maxLength = 20;
        if (k == 0) {
            p.controller = m_rowNames.value(0);
            p.onChanged = [this](const QString &text) {
                if (!m_state.rows.isEmpty())
                    m_state.rows[0].name = text;
            };
        } else {
            p.controller = m_dual;
            p.onChanged = [this](const QString &text) { m_state.dualName = text; };
        }
        auto *editor = new ItemEditor(p);
        editor->setObjectName(k == 0 ? QStringLiteral("specName") : QStringLiteral("dualName"));
        fc->addWidget(editor);
    } else {
        auto *head = new QLabel(k == 2 ? tt(QStringLiteral("多价格规格列表")) : tt(QStringLiteral("多包装规格列表")));
        head->setFont(textStyle(14, {}, true).font());
        fc->addWidget(head);
        fc->addWidget(buildRowList(k == 3));
    }
    return RecordRows::card(fields);
}

QWidget *UnitInfoPage::buildRowList(bool packages) {
    auto *list = new QWidget;
    list->setObjectName(QStringLiteral("specRows"));
    auto *lc = new QVBoxLayout(list);
    lc->setContentsMargins(0, 0, 0, 0);
    const int count = int(m_state.rows.size());
    const QString baseName = m_state.storedId() ? m_state.unit().name.value_or(QString())
                                              : (m_state.name.isEmpty() ? tt(QStringLiteral("基本\n单位")) : m_state.name);
    for (int i = 0; i < count; ++i) {
        auto *line = new QWidget;
        line->setObjectName(QStringLiteral("specRow%1").arg(i));
        auto *lr = new QHBoxLayout(line);
        lr->setContentsMargins(0, 0, 0, 0);
        ItemEditorParams np;
        np.label = new QWidget;
        np.labelWidth = 0;
        np.hintText = !packages ? tt(QStringLiteral("填写名称"))
                                : (i == 0 ? tt(QStringLiteral("最小包装名称")) : tt(QStringLiteral("填大包装名称")));
        np.maxLength = 20;
        np.controller = m_rowNames[i];
        np.onChanged = [this, i](const QString &text) {
            if (i < m_state.rows.size())
                m_state.rows[i].name = text;
        };
        if (!packages)
            np.onSubmitted = [this, i](const QString &) {
                if (i == m_state.rows.size() - 1)
                    appendRow();
            };
        auto *nameEditor = new ItemEditor(np);
        nameEditor->setObjectName(QStringLiteral("rowName"));
        lr->addWidget(nameEditor, 2);
        if (packages) {
            lr->addWidget(new QLabel(QStringLiteral(" =  ")));
            ItemEditorParams rp;
            rp.label = new QWidget;
            rp.labelWidth = 0;
            rp.hintText = tt(QStringLiteral("换算倍数"));
            rp.keyboardType = TextInputType::numberWithOptions(false, true);
            rp.maxLength = 6;
            rp.textAlign = Qt::AlignCenter;
            rp.controller = m_rowRates[i];
            rp.onChanged = [this, i](const QString &text) {
                if (i < m_state.rows.size())
                    m_state.rows[i].rate = text;
            };
            rp.onSubmitted = [this, i](const QString &) {
                if (i >= m_state.rows.size() - 2)
                    appendRow();
            };
            auto *rateEditor = new ItemEditor(rp);
            rateEditor->setObjectName(QStringLiteral("rowRate"));
            rateEditor->setEnabled(i != 0);
            lr->addWidget(rateEditor, 1);
            lr->addWidget(new QLabel(baseName));
        }
        if (i > 0 && count > 1) {
            ExButtonParams up;
            up.text = QStringLiteral("↑");
            up.onPressed = [this, i, packages] {
                if (packages ? m_state.movePackageRow(i, i - 1) : (m_state.moveRow(i, i - 1), true))
                    refreshLater();
            };
            auto *b = new ExButton(up);
            b->setObjectName(QStringLiteral("rowUp"));
            b->setToolTip(tt(QStringLiteral("上移")));
            b->setVisible(!packages || i > 1);
            lr->addWidget(b);
        }
        ExButtonParams del;
        del.text = tt(QStringLiteral("删除"));
        del.onPressed = [this, i] { deleteRow(i); };
        auto *delButton = new ExButton(del);
        delButton->setObjectName(QStringLiteral("rowDelete"));
        delButton->setVisible(!packages || i != 0);
        lr->addWidget(delButton);
        lc->addWidget(line);
    }
    ExButtonParams add;
    add.text = QStringLiteral("+ ") + tt(QStringLiteral("增加"));
    add.borderColor = WidgetTheme::grey();
    add.onPressed = [this] { appendRow(); };
    auto *addButton = new ExButton(add);
    addButton->setObjectName(QStringLiteral("addRow"));
    lc->addWidget(addButton);
    return list;
}

QCoro::Task<void> UnitInfoPage::onSaveInfo() {
    const ScreenWork::Ticket self = work().alive();
    const std::optional<UnitData> answer = co_await self(m_state.save(usageChecks));
    if (!self)
        co_return;
    const std::optional<UnitData> &saved = answer;
    if (!saved) {
        // Rows the save dropped or moved show as they now are; the rest stays as typed.
        ensureRowCtrls();
        refreshLater();
        co_return;
    }
    const std::optional<Json> map = UnitDataToJson(*saved);
    Routes::inst().back(QVariant(QString::fromStdString(map ? map->dump() : std::string("null"))));
}

#include "moc_unit_info_page.cpp"
