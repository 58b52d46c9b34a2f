#include "pages/print/print_edit_table_page.h"

#include "model/print/print_cell.h"
#include "model/print/print_designer.h"
#include "model/print/print_model.h"
#include "pages/print/print_designer_ui.h"
#include "util/language.h"
#include "util/toast.h"
#include "widgets/button/ex_check_box.h"
#include "widgets/button/ex_icon_button.h"
#include "widgets/common_widget/mouse_pan_scroll.h"
#include "widgets/common_widget/wrap_layout.h"
#include "widgets/dialog/dialog_function.h"
#include "widgets/dialog/input_dialog.h"
#include "widgets/print/print_row_preview.h"
#include "widgets/widget_theme.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QScrollArea>
#include <QShortcut>
#include <QVBoxLayout>

namespace {
QString tablePageJoinCols(const QList<int> &cols) {
    QStringList parts;
    for (int c : cols)
        parts << QString::number(c);
    return parts.join(u',');
}

// The totals picker: the chosen total, none when it is closed without one.
QCoro::Task<std::optional<TmpDataRowTotal>> tablePagePickTotal(PrtTemplateDataRowField column) {
    auto chosen = std::make_shared<std::optional<TmpDataRowTotal>>();
    auto *card = new QWidget;
    card->setObjectName(QStringLiteral("totalPicker"));
    card->setFixedWidth(280);
    auto *col = new QVBoxLayout(card);
    col->setSpacing(10);
    auto *head = new QWidget;
    auto *hl = new QHBoxLayout(head);
    hl->setContentsMargins(0, 0, 0, 0);
    auto *texts = new QWidget;
    auto *tl = new QVBoxLayout(texts);
    tl->setContentsMargins(0, 0, 0, 0);
    tl->addWidget(plainLabel(tt(QStringLiteral("请选择合计数据...")), textStyle(14, QColor(), true)));
    QLabel *tip = plainLabel(tt(QStringLiteral("提示：相邻相同的合计数据项将自动合并单元格")), textStyle(11, WidgetTheme::grey()));
    tip->setWordWrap(true);
    tl->addWidget(tip);
    hl->addWidget(texts, 1);
    QPointer<QWidget> ctx = card;
    ExIconButtonParams cp;
    cp.icon = 0xE6F3;
    cp.onPressed = [ctx] {
        if (ctx)
            closeDialog(ctx);
    };
    auto *close = new ExIconButton(cp);
    close->setObjectName(QStringLiteral("closePicker"));
    hl->addWidget(close);
    col->addWidget(head);
    const QList<printdesign::TotalPickEntry> entries = printdesign::totalPickEntries(column);
    for (int i = 0; i < entries.size(); ++i) {
        const printdesign::TotalPickEntry e = entries[i];
        ExIconButtonParams p;
        p.text = e.button;
        p.tooltip = e.tooltip;
        p.height = 30;
        p.borderColor = WidgetTheme::outline();
        p.borderWidth = 1;
        p.onPressed = [ctx, chosen, e, column] {
            [](QPointer<QWidget> ctx, std::shared_ptr<std::optional<TmpDataRowTotal>> chosen,
               printdesign::TotalPickEntry e, PrtTemplateDataRowField column) -> QCoro::Task<void> {
                TmpDataRowTotal t = e.total;
                if (e.columnSum && !printdesign::totalColumnIsNumeric(column.key)) {
                    if (!co_await printui::askConfirm(tt(QStringLiteral("当前列不是数值型列，不能计算合计，确认继续吗?"))))
                        co_return;
                }
                if (e.plainText) {
                    const auto text = co_await printui::askLine(tt(QStringLiteral("请输入")), QString(), 20, false);
                    if (!text)
                        co_return;
                    t.exValue = *text;
                }
                if (!ctx)
                    co_return;
                *chosen = t;
                closeDialog(ctx, true);
            }(ctx, chosen, e, column);
        };
        auto *b = new ExIconButton(p);
        b->setObjectName(QStringLiteral("totalEntry%1").arg(i + 1));
        col->addWidget(b);
    }
    ScaffoldDialogOptions so;
    so.width = 260;
    const QVariant r = co_await showScaffoldDialog(card, so);
    if (!r.isValid())
        co_return std::nullopt;
    co_return *chosen;
}
} // namespace

void SelectFieldListProvider::setFieldList(const QList<PrtTemplateDataRowField> &sku,
                                           const QList<PrtTemplateDataRowField> &main, bool refresh) {
    list.clear();
    list << main << sku;
    if (refresh)
        Q_EMIT changed();
}

PrintEditTablePage::PrintEditTablePage(QList<PrtFieldData> groups, PrintRowPtr row, qint64 rowOrder, QWidget *parent)
    : QWidget(parent), m_groups(std::move(groups)), m_row(row ? row : std::make_shared<PrintRow>()), m_isNew(!row),
      m_keptScale(PrintSettings::englishCharScale), m_columns(new SelectFieldListProvider(this)) {
    setObjectName(QStringLiteral("PrintEditTablePage"));
    m_row->templateRow->rowOrder = rowOrder;
    // Narrow characters take exactly half a wide one in the example table.
    PrintSettings::englishCharScale = 1.0;
    m_layout = new QVBoxLayout(this);
    m_layout->setContentsMargins(0, 0, 0, 0);
    m_layout->addWidget(printui::titleBar(tt(QStringLiteral("打印表格编辑")),
                                          tt(QStringLiteral("下部点选【添加或取消】数据项, 顶部点选网格列编辑细节.")),
                                          [this] { save(); }));
    auto *saveKey = new QShortcut(QKeySequence(Qt::ALT | Qt::Key_S), this);
    connect(saveKey, &QShortcut::activated, this, [this] { save(); });
    connect(&PrintModel::instance(), &PrintModel::changed, this, [this] {
        QMetaObject::invokeMethod(this, [this] { rebuild(); }, Qt::QueuedConnection);
    });
    connect(m_columns, &SelectFieldListProvider::changed, this,
            [this] { QMetaObject::invokeMethod(this, [this] { rebuild(); }, Qt::QueuedConnection); });
    rebuild();
    rebuildTable(false, false);
}

PrintEditTablePage::~PrintEditTablePage() { PrintSettings::englishCharScale = m_keptScale; }

bool PrintEditTablePage::matches(const PrtTemplateDataRowField &c, const PrtFieldDataFieldList &f) {
    return c.fieldId && f.id && *c.fieldId == *f.id && c.exKey == f.exKey;
}

QCoro::Task<void> PrintEditTablePage::rebuildTable(bool notify, bool refreshColumns) {
    const ScreenWork::Ticket self = work().alive();
    PrintModel &model = PrintModel::instance();
    PrintRowPtr row = m_row;
    if (!co_await self(model.buildExampleTable(row, notify)))
        co_return;
    m_columns->setFieldList(model.tableSkuFieldList, model.tableFieldList, refreshColumns);
    if (!notify && !refreshColumns)
        rebuild();
}

const PrtTemplateDataRowField *PrintEditTablePage::selectedColumn() const {
    const auto &s = m_row->templateRow->selectField;
    return s ? &*s : nullptr;
}

QString PrintEditTablePage::selectedCols() const {
    return m_selectedCell ? tablePageJoinCols(m_selectedCell->tCols) : QString();
}

QList<ExIconButton *> PrintEditTablePage::tools() const {
    return printui::toolsIn(m_content, QStringLiteral("tableTools"));
}

ExIconButton *PrintEditTablePage::tool(const QString &tooltip) const {
    return printui::toolIn(m_content, QStringLiteral("tableTools"), tooltip);
}

QList<printui::FieldChip *> PrintEditTablePage::chips() const { return printui::chipsIn(m_content); }

void PrintEditTablePage::rebuild() {
    printui::dropLater(m_content);
    auto *content = new QWidget;
    auto *col = new QVBoxLayout(content);
    col->setContentsMargins(10, 0, 10, 10);
    col->addWidget(buildStyles());
    col->addWidget(buildTable());
    col->addWidget(buildTools());
    auto *scroll = new QScrollArea;
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidget(buildChips());
    col->addWidget(scroll, 1);
    m_content = content;
    m_layout->addWidget(content, 1);
}

QWidget *PrintEditTablePage::buildStyles() {
    auto *box = new QWidget;
    box->setObjectName(QStringLiteral("tableStyles"));
    auto *row = new QHBoxLayout(box);
    row->setContentsMargins(0, 0, 0, 0);
    struct StyleChoice {
        const char *label, *tip;
    };
    static const StyleChoice kChoices[] = {
        {"汇总风格", "一款货品就只占据一行，货品的SKU明细等不显示，数量金额为汇总值"},
        {"明细风格", "货品SKU明细占据多行，每行显示规格的具体数量，金额等"},
        {"层叠风格", "货号、名称及合计数量等占据首部整行，下面几行显示货品的规格明细"},
    };
    const qint64 current = m_row->templateRow->rowTableStyle.value_or(1);
    for (int i = 0; i < 3; ++i) {
        ExCheckBoxParams p;
        const QString label = tt(QString::fromUtf8(kChoices[i].label));
        p.text = label;
        p.value = current == i;
        p.textStyle = textStyle(13, current == i ? WidgetTheme::primary() : WidgetTheme::grey());
        p.tooltip = tt(QString::fromUtf8(kChoices[i].tip));
        p.onChanged = [this, i](bool) { setTableStyle(i); };
        auto *c = new ExCheckBox(p);
        c->setObjectName(label);
        row->addWidget(c);
    }
    row->addStretch();
    return box;
}

QWidget *PrintEditTablePage::buildTable() {
    auto *inner = new QWidget;
    inner->setObjectName(QStringLiteral("exampleRows"));
    auto *col = new QVBoxLayout(inner);
    col->setContentsMargins(0, 0, 0, 0);
    col->setSpacing(0);
    const ScreenWork::Ticket self = work().alive();
    for (const PrintRowPtr &r : std::as_const(PrintModel::instance().tableRowList)) {
        auto *w = new PrintRowWidget(r, [self, this](const PrintCellPtr &c) {
            if (self)
                this->tapCell(c);
        });
        col->addWidget(w);
    }
    col->addStretch();
    auto *scroll = new QScrollArea;
    scroll->setObjectName(QStringLiteral("exampleTable"));
    scroll->setFixedHeight(220);
    scroll->setWidget(inner);
    scroll->setWidgetResizable(false);
    inner->adjustSize();
    scroll->setStyleSheet(QStringLiteral("QScrollArea#exampleTable{background:white;}"));
    m_table = scroll;
    auto *pan = new MousePanScroll(scroll, {KeyType::Page}, Qt::Vertical);
    return pan;
}

QWidget *PrintEditTablePage::buildTools() {
    auto *bar = new QWidget;
    bar->setObjectName(QStringLiteral("tableTools"));
    auto *wrap = new WrapLayout(bar, 4, 4);
    const PrtTemplateDataRowField *sel = selectedColumn();
    const auto &tr = *m_row->templateRow;
    const QList<bool> shown = printdesign::tableToolsShown(tr.rowTableStyle.value_or(1), tr.rowTableBorder, sel);
    const auto later = [this](auto change) {
        return [this, change] {
            change();
            rebuildTable(true, false);
        };
    };
    struct Tool {
        int no, icon;
        const char *tip;
        std::function<void()> action;
    };
    const QList<Tool> list{
        {1, 0xE70A, "删除选中列", [this] { deleteColumn(); }},
        {2, 0xE899, "网格无边框", later([this] { m_row->setTableBorder(0); })},
        {3, 0xE7B8, "网格横线边框", later([this] { m_row->setTableBorder(1); })},
        {4, 0xE7B4, "网格部分边框", later([this] { m_row->setTableBorder(2); })},
        {5, 0xE7B7, "网格全边框", later([this] { m_row->setTableBorder(3); })},
        {6, 0xE7B9, "显示/隐藏列头", later([this] {
             m_row->templateRow->rowTableHideTitle = !m_row->templateRow->rowTableHideTitle.value_or(false);
         })},
        {7, 0xE66B, "货号名称等是否重复显示在每行", later([this] { m_row->toggleRowTableShowRepeat(); })},
        {8, 0, "在表格底部添加/删除合计行", [this] { toggleTotals(); }},
        {9, 0xE796, "列文字居左", [this] { setAlign(0); }},
        {10, 0xE797, "列文字居中", [this] { setAlign(1); }},
        {11, 0xE795, "列文字居右", [this] { setAlign(2); }},
        {12, 0xE642, "所选列前移", later([this] { m_row->moveSelectField(true); })},
        {13, 0xE643, "所选列后移", later([this] { m_row->moveSelectField(false); })},
        {14, 0xE608, "所选列变窄", later([this] { m_row->setSelectFiledWide(false); })},
        {15, 0xE607, "所选列变宽", later([this] { m_row->setSelectFiledWide(true); })},
        {16, 0xE7E3, "图片受限于行高", later([this] { m_row->setSelectFieldWrap(1); })},
        {17, 0xE7E2, "显示完整图片，动态调整行高", later([this] { m_row->setSelectFieldWrap(0); })},
        {18, 0xE73F, "显示正方形区域的图片", later([this] { m_row->setSelectFieldWrap(2); })},
        {19, 0xE677, "列文本超长截断和换行", [this] { setTextWrap(1); }},
        {20, 0xE676, "列文本超长换行", [this] { setTextWrap(0); }},
        {21, 0xE678, "列内容放置货品上部整行显示（例如货品名称很长时）", later([this] { m_row->setSelectFieldWrap(2); })},
        {22, 0xE60C, "列内容放置到货品底部整行显示（例如备注，赠送等）", later([this] { m_row->setSelectFieldWrap(3); })},
        {23, 0xE671, "列转行，例如尺码横排显示", later([this] { m_row->toggleSelectFiledPivot(); })},
        {24, 0xE60F, "层叠风格货品首行倍高", later([this] { m_row->toggleFirstRowHeight(); })},
        {25, 0xE605, "修改列头名称或字段标题", [this] { renameColumn(); }},
        {26, 0, "常用于金额显示为中文大写", [this] { toggleCapital(); }},
    };
    for (const Tool &t : list) {
        if (!shown[t.no - 1])
            continue;
        const QString tip = tt(QString::fromUtf8(t.tip));
        const bool marked = printdesign::tableToolMarked(t.no, sel);
        ExIconButton *b = nullptr;
        if (t.no == 8)
            b = printui::textToolButton(tt(QStringLiteral("合计")), tip, t.action);
        else if (t.no == 26)
            b = printui::textToolButton(tt(QStringLiteral("中文\n大写")), tip, t.action);
        else
            b = printui::toolButton(t.icon, tip, t.action, marked);
        wrap->addWidget(b);
    }
    return bar;
}

QWidget *PrintEditTablePage::buildChips() {
    auto *box = new QWidget;
    auto *col = new QVBoxLayout(box);
    const PrtTemplateDataRowField *sel = selectedColumn();
    for (int g = 0; g < m_groups.size(); ++g) {
        col->addWidget(plainLabel(m_groups[g].typeName.value_or(QString()), textStyle(14, QColor(), true)));
        auto *chips = new QWidget;
        auto *wrap = new WrapLayout(chips, 10, 10);
        for (const PrtFieldDataFieldList &f : std::as_const(m_groups[g].fieldList)) {
            bool chosen = false;
            for (const auto &c : std::as_const(m_columns->list))
                chosen = chosen || matches(c, f);
            const bool marked = sel && matches(*sel, f);
            wrap->addWidget(new printui::FieldChip(f.title.value_or(QString()), chosen, marked, std::nullopt, QSize(100, 45),
                                                   [this, f] { tapChip(f); }, [this, f] { updateTableTitleName(f); }));
        }
        col->addWidget(chips);
    }
    col->addStretch();
    return box;
}

void PrintEditTablePage::tapCell(const PrintCellPtr &cell) {
    if (!cell)
        return;
    m_selectedCell = cell;
    // The cell holds its own copy of its column with its line's text: the column selected is
    // the template field at the cell's place, else the same field.
    const auto &fields = m_row->templateRow->field;
    const auto same = [&cell](const PrtTemplateDataRowField &f) {
        return f.fieldId == cell->field().fieldId && f.exKey == cell->field().exKey;
    };
    std::optional<int> at;
    for (int i = 0; i < fields.size() && !at; ++i)
        if (cell->field().colOrder && fields[i].colOrder == cell->field().colOrder && same(fields[i]))
            at = i;
    for (int i = 0; i < fields.size() && !at; ++i)
        if (same(fields[i]))
            at = i;
    if (at)
        m_row->selectFieldAt(at);
    else
        m_row->templateRow->selectField = cell->field();
    if (cell->field().style == QStringLiteral("添加合计"))
        totalTextTap(cell->field());
    rebuild();
}

void PrintEditTablePage::setTableStyle(qint64 style) {
    m_row->templateRow->rowTableStyle = style;
    rebuildTable(true, false);
    rebuild();
}

QCoro::Task<void> PrintEditTablePage::tapChip(PrtFieldDataFieldList field) {
    const auto &fields = m_row->templateRow->field;
    std::optional<PrtTemplateDataRowField> found;
    for (const auto &c : std::as_const(m_columns->list))
        if (matches(c, field)) {
            found = c;
            break;
        }
    // The row's own field stands for the listed column (the list holds copies).
    std::optional<int> at;
    if (found)
        for (int i = 0; i < fields.size(); ++i)
            if (matches(fields[i], field)) {
                at = i;
                break;
            }
    if (!at || fields.isEmpty()) {
        PrintFieldArgs a;
        a.align = 1;
        a.exValue = field.title.value_or(QString());
        a.value = field.title.value_or(QString());
        a.field = &field;
        m_row->addField(QStringLiteral("field"), a);
    } else {
        m_row->removeFieldAt(*at);
    }
    co_await rebuildTable(true, true);
}

QCoro::Task<void> PrintEditTablePage::deleteColumn() {
    const ScreenWork::Ticket self = work().alive();
    const PrtTemplateDataRowField *sel = selectedColumn();
    if (sel && sel->type == QLatin1String("total")) {
        if (m_selectedCell && m_row->templateRow->total) {
            const QString cols = selectedCols();
            auto &totals = *m_row->templateRow->total;
            totals.erase(std::remove_if(totals.begin(), totals.end(),
                                        [&cols](const TmpDataRowTotal &t) { return t.cols == cols; }),
                         totals.end());
            co_await rebuildTable(true, false);
        }
        co_return;
    }
    const auto target = printui::fieldToDelete(*m_row);
    if (!target)
        co_return;
    if (m_row->cells.size() <= 1) {
        if (!(co_await self(printui::askConfirm(tt(QStringLiteral("确认删除表格吗？"))))).yes())
            co_return;
    }
    m_row->removeFieldAt(*target);
    if (!m_row->templateRow->field.isEmpty()) {
        co_await rebuildTable(true, true);
        co_return;
    }
    m_row->cells.clear();
    m_row->templateRow->field.clear();
    PrintModel::instance().deletePrintRow(m_row);
    printui::closePage(this);
}

QCoro::Task<void> PrintEditTablePage::toggleTotals() {
    const ScreenWork::Ticket self = work().alive();
    auto &total = m_row->templateRow->total;
    if (!total) {
        total = QList<TmpDataRowTotal>();
    } else {
        if (!total->isEmpty()) {
            if (!(co_await self(printui::askConfirm(tt(QStringLiteral("确认删除合计行吗？"))))).yes())
                co_return;
        }
        m_row->templateRow->total.reset();
    }
    co_await rebuildTable(true, false);
}

QCoro::Task<void> PrintEditTablePage::renameColumn() {
    if (!m_row->setSelectField())
        co_return;
    const ScreenWork::Ticket self = work().alive();
    const PrtTemplateDataRowField sel = *m_row->templateRow->selectField;
    if (sel.type == QLatin1String("total")) {
        MultiInputDialogOptions o;
        o.title = tt(QStringLiteral("输入前缀名称"));
        o.text = sel.exValue;
        o.maxLines = 2;
        const auto text = co_await self(showMultiInputDialog(o));
        if (!text || !m_row->templateRow->total)
            co_return;
        const QString cols = selectedCols();
        for (TmpDataRowTotal &t : *m_row->templateRow->total)
            if (t.cols == cols) {
                t.exValue = *text;
                co_await rebuildTable(false, false);
                break;
            }
        co_return;
    }
    std::optional<PrtFieldDataFieldList> found;
    for (const PrtFieldData &g : std::as_const(m_groups))
        for (const PrtFieldDataFieldList &f : g.fieldList)
            if (matches(sel, f)) {
                found = f;
                break;
            }
    if (!found) {
        Toast::show(tt(QStringLiteral("请先点选择列！")), 4000, ToastPosition::BottomCenter);
        co_return;
    }
    co_await updateTableTitleName(*found);
}

QCoro::Task<void> PrintEditTablePage::updateTableTitleName(PrtFieldDataFieldList field) {
    const ScreenWork::Ticket self = work().alive();
    const PrtTemplateDataRowField *sel = selectedColumn();
    MultiInputDialogOptions o;
    o.title = tt(QStringLiteral("请输入新的名称"));
    o.maxLines = 3;
    o.align = CrossAxisAlignment::center;
    o.text = sel ? sel->exValue : QString();
    const auto text = co_await self(showMultiInputDialog(o));
    if (!text)
        co_return;
    for (PrtFieldData &g : m_groups)
        for (PrtFieldDataFieldList &f : g.fieldList)
            if (f.id == field.id && f.exKey == field.exKey && f.title == field.title)
                f.title = *text;
    const auto selected = m_row->selectedIndex();
    auto &fields = m_row->templateRow->field;
    for (int i = 0; i < fields.size(); ++i) {
        if (!matches(fields[i], field))
            continue;
        const auto rename = [&text](PrtTemplateDataRowField &c) {
            c.title = *text;
            c.exValue = *text;
        };
        rename(fields[i]);
        if (i < m_row->cells.size())
            rename(m_row->cells[i]->editField());
        break;
    }
    m_row->selectFieldAt(selected);
    co_await rebuildTable(false, false);
}

void PrintEditTablePage::toggleCapital() {
    if (!selectedColumn()) {
        Toast::show(tt(QStringLiteral("请在上面先点选需要显大写的字段")));
        return;
    }
    TmpDataRowTotal *found = nullptr;
    if (m_selectedCell && m_row->templateRow->total)
        for (TmpDataRowTotal &t : *m_row->templateRow->total)
            if (t.cols == selectedCols()) {
                found = &t;
                break;
            }
    if (!found) {
        Toast::show(tt(QStringLiteral("请在上面先点选需要大写的字段")));
        return;
    }
    found->capital = found->capital == 0 ? 1 : 0;
    rebuildTable(true, false);
}

void PrintEditTablePage::setAlign(qint64 align) {
    setColumnValue(align, &PrintRow::setSelectTotalFieldAlign, &PrintRow::setSelectFieldAlign);
}

void PrintEditTablePage::setTextWrap(qint64 wrap) {
    setColumnValue(wrap, &PrintRow::setSelectTotalFieldWrap, &PrintRow::setSelectFieldWrap);
}

void PrintEditTablePage::setColumnValue(qint64 value, void (PrintRow::*ofTotal)(qint64, const PrintCell *),
                                        void (PrintRow::*ofField)(qint64)) {
    const PrtTemplateDataRowField *sel = selectedColumn();
    if (sel && sel->type == QLatin1String("total"))
        (m_row.get()->*ofTotal)(value, m_selectedCell.get());
    else
        (m_row.get()->*ofField)(value);
    rebuildTable(true, false);
}

QCoro::Task<void> PrintEditTablePage::totalTextTap(PrtTemplateDataRowField placeholder) {
    const ScreenWork::Ticket self = work().alive();
    PrtTemplateDataRowField column = placeholder;
    for (const auto &f : std::as_const(m_row->templateRow->field))
        if (f.fieldId == placeholder.fieldId && f.exKey == placeholder.exKey) {
            column = f;
            column.rowOrder = placeholder.rowOrder;
            break;
        }
    const std::optional<TmpDataRowTotal> t = co_await self(tablePagePickTotal(column));
    if (!t)
        co_return;
    printdesign::applyTotal(*m_row, *t, placeholder);
    co_await rebuildTable(false, false);
}

QCoro::Task<void> PrintEditTablePage::save() {
    PrintModel &model = PrintModel::instance();
    if (m_isNew) {
        if (!m_row->cells.isEmpty())
            printui::storeRow(m_row, true, QStringLiteral("table"));
    } else {
        const auto selected = m_row->selectedIndex();
        for (int i = 0; i < m_row->cells.size(); ++i) {
            PrintCell &c = *m_row->cells[i];
            const QString title = c.field().title.value_or(QString());
            c.text = title;
            c.editField().exValue = title;
            if (i < m_row->templateRow->field.size())
                m_row->templateRow->field[i].exValue = title;
        }
        m_row->selectFieldAt(selected);
        model.editTemplateRow(m_row);
    }
    printui::closePage(this, QVariant::fromValue(m_row));
    co_return;
}

#include "moc_print_edit_table_page.cpp"
