#include "widgets/grid/form_grid/grid_config_dialog.h"

#include "nav/form_routes.h"
#include "ui/util/number_field_width.h"
#include "util/dialog_hooks.h"
#include "util/language.h"
#include "util/num_util.h"
#include "util/pub_function.h"
#include "util/sp_util.h"
#include "widgets/button/ex_check_box.h"
#include "widgets/button/ex_icon_button.h"
#include "widgets/dialog/dialog_function.h"
#include "widgets/grid/form_grid/calculate_column_page.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QScrollArea>
#include <QVBoxLayout>

using Json = nlohmann::ordered_json;

namespace {
bool isCalcKind(const LatticeColumn &c) { return c.type && c.type->kind() == LatticeColumnKind::calc; }
} // namespace

FormGridConfigDialog::FormGridConfigDialog(LatticeGridStateManager *state, std::vector<LatticeColumnPtr> columns,
                                           bool onlyPrintConfig, QString saveConfigKey, Json *configData,
                                           QWidget *parent)
    : QWidget(parent), m_state(state), m_columns(std::move(columns)), m_onlyPrint(onlyPrintConfig),
      m_key(std::move(saveConfigKey)), m_layout(configData) {
    for (const auto &c : m_columns) {
        if (!c->sys && !c->hideCost)
            m_showColumn.push_back(c);
        if (isCalcKind(*c))
            m_calcColumns.push_back(c);
    }
    if (m_layout && m_layout->is_object()) {
        if (auto it = m_layout->find("lock_sort_field"); it != m_layout->end() && it->is_string())
            m_lockSortField = QString::fromStdString(it->get<std::string>());
        if (auto it = m_layout->find("lock_sort_field_sort"); it != m_layout->end() && it->is_number_integer())
            m_lockSortFieldSort = int(it->get<int64_t>());
    }
    m_goodsBill = m_key.contains(QStringLiteral("goods_bill_form"));

    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(10, 0, 10, 10);
    auto *scroll = new QScrollArea(this);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    outer->addWidget(scroll);
    m_list = new QWidget;
    scroll->setWidget(m_list);
    setMinimumHeight(420);
    redraw();
}

QStringList FormGridConfigDialog::captions() const {
    QStringList out{tt(QStringLiteral("列名"))};
    if (!m_onlyPrint)
        out << tt(QStringLiteral("显示"));
    if (!m_goodsBill)
        out << tt(QStringLiteral("打印"));
    if (!m_onlyPrint && !m_goodsBill)
        out << tt(QStringLiteral("锁定在左边"));
    out << tt(QStringLiteral("文本位置")) << tt(QStringLiteral("列宽")) << tt(QStringLiteral("记住\n排序"));
    if (!m_onlyPrint)
        out << tt(QStringLiteral("计算\n公式"));
    return out;
}

void FormGridConfigDialog::markChanged(const LatticeColumnPtr &c) {
    if (std::find(m_changed.begin(), m_changed.end(), c) == m_changed.end())
        m_changed.push_back(c);
}

void FormGridConfigDialog::setTitle(const LatticeColumnPtr &c, const QString &title) {
    c->title = title;
    markChanged(c);
    if (m_state)
        m_state->notifyListeners();
}

void FormGridConfigDialog::setShown(const LatticeColumnPtr &c, bool shown) {
    if (c->fixedConfig)
        return;
    if (m_state)
        m_state->hideColumn(*c, !shown);
    else
        c->hide = !shown;
    c->print = shown;
    markChanged(c);
    redraw();
}

void FormGridConfigDialog::setPrint(const LatticeColumnPtr &c, bool print) {
    if (c->fixedConfig || c->hide)
        return;
    c->print = print;
    markChanged(c);
}

void FormGridConfigDialog::toggleLockLeft(const LatticeColumnPtr &c) {
    if (c->fixedConfig || c->hide)
        return;
    if (m_state)
        m_state->toggleFrozenColumn(*c, LatticeColumnFrozen::start);
    else
        c->frozen = c->frozen != LatticeColumnFrozen::none ? LatticeColumnFrozen::none : LatticeColumnFrozen::start;
    markChanged(c);
    redraw();
}

void FormGridConfigDialog::setAlign(const LatticeColumnPtr &c, LatticeColumnTextAlign align) {
    if (c->hide)
        return;
    c->textAlign = c->titleTextAlign = align;
    markChanged(c);
    if (m_state)
        m_state->notifyListeners();
    redraw();
}

void FormGridConfigDialog::setWidthText(const LatticeColumnPtr &c, const QString &text) {
    if (c->hide)
        return;
    // A whole number typed in the firm's notation; a blank is 0, a text that is no number is none.
    const std::optional<double> typed = TypedNumber::read(text, false);
    if (!typed)
        return;
    const double wanted = *typed;
    if (m_state)
        m_state->resizeColumn(*c, wanted - c->width);
    else if (c->enableDropToResize)
        c->width = std::max(c->minWidth, wanted);
    markChanged(c);
}

void FormGridConfigDialog::setLockSort(const LatticeColumnPtr &c, bool checked) {
    m_lockSortField.clear();
    if (checked) {
        m_lockSortField = c->field;
        m_lockSortFieldSort = int(c->sort);
    }
    markChanged(c);
    redraw();
}

std::vector<LatticeColumnPtr> FormGridConfigDialog::operandColumns() const {
    std::vector<LatticeColumnPtr> out;
    for (const auto &c : m_showColumn) {
        const auto kind = c->type ? c->type->kind() : LatticeColumnKind::dynamic;
        if (kind == LatticeColumnKind::real || kind == LatticeColumnKind::integer || kind == LatticeColumnKind::text)
            out.push_back(c);
    }
    return out;
}

QCoro::Task<int> FormGridConfigDialog::runPage(LatticeColumnPtr column) {
    auto *page = new CalculateColumnPage(column, operandColumns());
    if (openPage) {
        const int r = co_await openPage(page);
        co_return r;
    }
    QPointer<CalculateColumnPage> guard(page);
    QObject::connect(page, &CalculateColumnPage::finished, page, [](int r) { Routes::inst().back(r); });
    const QVariant v = co_await Routes::inst().to(page);
    co_return v.isValid() ? v.toInt() : 0;
}

void FormGridConfigDialog::formulaSaved(const LatticeColumnPtr &c) {
    markChanged(c);
    if (m_state)
        m_state->notifyListeners();
    redraw();
}

void FormGridConfigDialog::calcColumnAdded(const LatticeColumnPtr &c) {
    m_calcColumns.push_back(c);
    m_showColumn.push_back(c);
    redraw();
}

void FormGridConfigDialog::calcColumnDeleted(const QString &field) {
    auto drop = [&](std::vector<LatticeColumnPtr> &list) {
        list.erase(std::remove_if(list.begin(), list.end(), [&](const auto &c) { return c->field == field; }),
                   list.end());
    };
    drop(m_changed);
    drop(m_calcColumns);
    drop(m_showColumn);
    redraw();
}

QCoro::Task<void> FormGridConfigDialog::formulaButton(LatticeColumnPtr column) {
    if (column->skipCalc) {
        TipsRequest tips;
        tips.content = tt(QStringLiteral("内部控制，不能设置计算公式"));
        co_await DialogHooks::showTips(tips);
        co_return;
    }
    const ScreenWork::Ticket self = work().alive();
    const std::optional<int> r = co_await self(runPage(column));
    if (!r)
        co_return;
    if (*r == 1)
        formulaSaved(column);
    else if (*r == 2)
        calcColumnDeleted(column->field);
}

LatticeColumnPtr FormGridConfigDialog::newCalcColumn() const {
    int n = 0;
    for (const auto &c : m_showColumn)
        if (isCalcKind(*c))
            ++n;
    // A field left by a deleted column may still be taken: the next free number.
    auto taken = [&](const QString &f) {
        return std::any_of(m_columns.begin(), m_columns.end(), [&](const auto &c) { return c->field == f; }) ||
               std::any_of(m_calcColumns.begin(), m_calcColumns.end(), [&](const auto &c) { return c->field == f; });
    };
    while (taken(kCalcFieldPrefix + QString::number(n)))
        ++n;
    return LatticeColumn::create(kCalcFieldPrefix + QString::number(n), QString(), LatticeColumnType::calc(2));
}

QCoro::Task<void> FormGridConfigDialog::addCalcColumn() {
    LatticeColumnPtr column = newCalcColumn();
    const ScreenWork::Ticket self = work().alive();
    const std::optional<int> r = co_await self(runPage(column));
    if (!r)
        co_return;
    if (*r == 1)
        calcColumnAdded(column);
    else if (*r == 2)
        calcColumnDeleted(column->field);
}

void FormGridConfigDialog::save() {
    if (!m_layout)
        return;
    if (!m_layout->is_object())
        *m_layout = Json::object();
    Json &layout = *m_layout;
    layout["lock_sort_field"] = m_lockSortField.toStdString();
    layout["lock_sort_field_sort"] = m_lockSortFieldSort;
    for (const auto &c : m_changed)
        layout[c->field.toStdString()] = FormGridController::fullColumnEntry(*c);
    Json calc = Json::array();
    for (const auto &c : m_calcColumns)
        calc.push_back(FormGridController::fullColumnEntry(*c, true));
    layout[(m_key + QStringLiteral("_append_calc_columns")).toStdString()] = calc;
    SpUtil::putObject(m_key, layout);
    if (m_state) {
        std::vector<LatticeColumnPtr> visibleCalc;
        for (const auto &c : m_state->refColumns().original())
            if (isCalcKind(*c) && !c->hide)
                visibleCalc.push_back(c);
        m_state->removeColumns(visibleCalc, false);
        std::vector<LatticeColumnPtr> insert;
        for (const auto &c : m_calcColumns)
            if (!c->hide)
                insert.push_back(c);
        m_state->insertColumns(m_state->refColumns().length(), insert, false);
        m_state->notifyListeners();
    }
    finish(1);
}

QCoro::Task<void> FormGridConfigDialog::reset() {
    ConfirmRequest ask;
    ask.content = tt(QStringLiteral("还原后，将删除所有列配置信息，并且只有重新打开模块后才能生效，确认进行吗？"));
    const ScreenWork::Ticket self = work().alive();
    const ScreenWork::Answer<bool> ok = co_await self(DialogHooks::showConfirm(ask));
    if (!ok.yes())
        co_return;
    SpUtil::remove(m_key);
    SpUtil::remove(m_key + QStringLiteral("_sort"));
    SpUtil::remove(m_key + QStringLiteral("_sort_fields"));
    // The controller's copy too: the next resize or move must not write the old layout back.
    if (m_layout)
        *m_layout = Json::object();
    finish(2);
}

void FormGridConfigDialog::finish(int result) {
    Q_EMIT finished(result);
    closeDialog(this, result);
}

void FormGridConfigDialog::redraw() {
    delete m_list->layout();
    for (auto *w : m_list->findChildren<QWidget *>(QString(), Qt::FindDirectChildrenOnly))
        w->deleteLater();
    m_grid = new QGridLayout(m_list);
    m_grid->setContentsMargins(0, 0, 0, 0);
    m_grid->setHorizontalSpacing(6);
    const QStringList caps = captions();
    for (int i = 0; i < caps.size(); ++i) {
        auto *l = new QLabel(caps[i], m_list);
        l->setAlignment(Qt::AlignCenter);
        QFont f = l->font();
        f.setBold(true);
        l->setFont(f);
        m_grid->addWidget(l, 0, i);
    }
    const ScreenWork::Ticket self = work().alive();
    const auto groups = m_state ? m_state->columnGroups() : std::vector<LatticeColumnGroupPtr>{};
    int r = 1;
    for (const auto &c : m_showColumn) {
        int col = 0;
        QString groupTitle;
        for (const auto &g : groups)
            if (g->fields.contains(c->field))
                groupTitle = g->title;
        if (c->hide) {
            auto *l = new QLabel(groupTitle + c->title, m_list);
            l->setStyleSheet(QStringLiteral("color:grey"));
            m_grid->addWidget(l, r, col++);
        } else {
            auto *e = new QLineEdit(groupTitle + c->title, m_list);
            QObject::connect(e, &QLineEdit::textEdited, this, [this, c](const QString &t) { setTitle(c, t); });
            m_grid->addWidget(e, r, col++);
        }
        auto check = [&](bool value, bool enabled, std::function<void(bool)> on) {
            ExCheckBoxParams p;
            p.value = value;
            p.enabled = enabled;
            p.takesFocus = true;
            p.onChanged = std::move(on);
            m_grid->addWidget(new ExCheckBox(p, m_list), r, col++, Qt::AlignCenter);
        };
        if (!m_onlyPrint)
            check(!c->hide, !c->fixedConfig, [self, this, c](bool v) {
                if (self)
                    this->setShown(c, v);
            });
        if (!m_goodsBill)
            check(c->print, !c->fixedConfig && !c->hide, [self, this, c](bool v) {
                if (self)
                    this->setPrint(c, v);
            });
        if (!m_onlyPrint && !m_goodsBill)
            check(c->frozen == LatticeColumnFrozen::start, !c->fixedConfig && !c->hide, [self, this, c](bool) {
                if (self)
                    this->toggleLockLeft(c);
            });
        auto *aligns = new QWidget(m_list);
        auto *al = new QHBoxLayout(aligns);
        al->setContentsMargins(0, 0, 0, 0);
        const std::pair<int, LatticeColumnTextAlign> kinds[] = {{0xE796, LatticeColumnTextAlign::left},
                                                                {0xE797, LatticeColumnTextAlign::center},
                                                                {0xE795, LatticeColumnTextAlign::right}};
        for (const auto &[icon, align] : kinds) {
            ExIconButtonParams b;
            b.icon = icon;
            b.iconSize = 16;
            b.enabled = !c->hide;
            const bool current = c->textAlign == align ||
                                 (align == LatticeColumnTextAlign::left && c->textAlign == LatticeColumnTextAlign::start);
            b.iconColor = current ? RGB::primary : QColor(Qt::gray);
            const LatticeColumnTextAlign a = align;
            b.onPressed = [self, this, c, a] {
                if (self)
                    this->setAlign(c, a);
            };
            al->addWidget(new ExIconButton(b, aligns));
        }
        m_grid->addWidget(aligns, r, col++);
        if (c->hide) {
            auto *l = new QLabel(QString::number(qRound64(c->width)), m_list);
            l->setStyleSheet(QStringLiteral("color:grey"));
            l->setAlignment(Qt::AlignCenter);
            m_grid->addWidget(l, r, col++);
        } else {
            auto *e = new QLineEdit(QString::number(qRound64(c->width)), m_list);
            e->setObjectName(QStringLiteral("columnWidth"));
            e->setValidator(new NumberFieldValidator(e, 0, false, std::nullopt));
            e->setAlignment(Qt::AlignCenter);
            QObject::connect(e, &QLineEdit::textEdited, this, [this, c](const QString &t) { setWidthText(c, t); });
            m_grid->addWidget(e, r, col++);
        }
        check(c->field == m_lockSortField, true, [self, this, c](bool v) {
            if (self)
                this->setLockSort(c, v);
        });
        if (!m_onlyPrint) {
            ExIconButtonParams b;
            b.icon = c->calcList.isEmpty() ? 0xE622 : 0xE605;
            b.iconSize = 16;
            b.tooltip = tt(QStringLiteral("添加计算公式"));
            if (c->skipCalc)
                b.iconColor = QColor(Qt::gray);
            b.onPressed = [self, this, c] {
                if (self)
                    this->formulaButton(c);
            };
            m_grid->addWidget(new ExIconButton(b, m_list), r, col++, Qt::AlignCenter);
        }
        ++r;
    }
    if (!m_onlyPrint) {
        ExIconButtonParams b;
        b.text = tt(QStringLiteral("增加计算列"));
        b.borderColor = QColor(0xA5, 0xA5, 0xA5);
        b.height = 32;
        b.onPressed = [self, this] {
            if (self)
                this->addCalcColumn();
        };
        m_grid->addWidget(new ExIconButton(b, m_list), r, 0, 1, int(caps.size()));
        ++r;
    }
    m_grid->setRowStretch(r, 1);
}

// The controller's opening of the dialog.
QCoro::Task<int> FormGridController::configGridColumnData(bool onlyPrintConfig) {
    auto *dialog = new FormGridConfigDialog(m_state, columns(), onlyPrintConfig, m_saveConfigKey, &m_configData);
    QPointer<FormGridConfigDialog> guard(dialog);
    ExIconButtonParams resetB;
    resetB.text = tt(QStringLiteral("恢复初始设置"));
    resetB.textStyle = textStyle(13, RGB::primary);
    resetB.tooltip = tt(QStringLiteral("恢复到本模块网格列配置的最初默认数据"));
    resetB.skipTraversal = false;
    resetB.onPressed = [guard] {
        if (guard)
            guard->reset();
    };
    ExIconButtonParams saveB;
    saveB.text = tt(QStringLiteral("保存"));
    saveB.skipTraversal = false;
    saveB.onPressed = [guard] {
        if (guard)
            guard->save();
    };
    ScaffoldDialogOptions o;
    o.title = tt(QStringLiteral("列配置"));
    o.actions = {new ExIconButton(resetB), new ExIconButton(saveB)};
    o.width = 700;
    const ScreenWork::Ticket self = work().alive();
    // Nothing done is told when the grid went meanwhile.
    const ScreenWork::Answer<QVariant> v = co_await self(showScaffoldDialog(dialog, o));
    const int result = v.answer().isValid() && !v.answer().isNull() ? v.answer().toInt() : 0;
    if (result == 2)
        layoutReset();
    else if (result == 1)
        m_layoutReset = false; // the saved layout is the one shown
    co_return result;
}

#include "moc_grid_config_dialog.cpp"
