#include "pages/print/print_edit_template_page.h"

#include "nav/form_routes.h"
#include "model/config/firm.h"
#include "model/print/print_designer.h"
#include "model/print/print_model.h"
#include "model/print/print_page_type.h"
#include "pages/print/print_designer_ui.h"
#include "pages/print/print_edit_field_page.h"
#include "pages/print/print_edit_image_page.h"
#include "pages/print/print_edit_table_page.h"
#include "util/dialog_hooks.h"
#include "util/env.h"
#include "util/image_utils.h"
#include "util/language.h"
#include "util/toast.h"
#include "widgets/button/ex_icon_button.h"
#include "widgets/common_widget/mouse_pan_scroll.h"
#include "widgets/dialog/business_dialogs.h"
#include "widgets/dialog/dialog_function.h"
#include "widgets/list/bottom_data_sheet.h"
#include "widgets/print/print_row_preview.h"
#include "widgets/widget_theme.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QScrollArea>
#include <QScrollBar>
#include <QShortcut>
#include <QVBoxLayout>

namespace {
QString templatePageTypeName(qint64 id) {
    const BillConfigData *c = Firm::billConfigList.find(id);
    return c ? c->typeName.value_or(QString()) : QString();
}

QString templatePageTypesText(const QList<qint64> &ids) {
    QStringList names;
    for (qint64 id : ids)
        names << templatePageTypeName(id);
    return names.join(u',');
}

// One row kind of the add sheet: name and explanation on the left, a sample on the right.
QWidget *templatePageRowKind(int index, const QString &name, const QString &explain, QWidget *sample, QWidget *sheet) {
    ExIconButtonParams p;
    auto *face = new QWidget;
    auto *row = new QHBoxLayout(face);
    auto *texts = new QWidget;
    auto *tl = new QVBoxLayout(texts);
    tl->addWidget(plainLabel(name, textStyle(14, QColor(), true)));
    QLabel *e = plainLabel(explain, textStyle(11, WidgetTheme::grey()));
    e->setWordWrap(true);
    tl->addWidget(e);
    row->addWidget(texts, 2);
    row->addWidget(sample, 3);
    p.child = face;
    QPointer<QWidget> ctx = sheet;
    p.onPressed = [ctx, index] {
        if (ctx)
            closeDialog(ctx, index);
    };
    auto *b = new ExIconButton(p);
    b->setObjectName(QStringLiteral("rowKind%1").arg(index));
    return b;
}

QLabel *templatePageSample(const QString &text) {
    QLabel *l = plainLabel(text, textStyle(10));
    l->setStyleSheet(QStringLiteral("QLabel{background:white;color:#333;padding:4px;border:1px solid #DDD;}"));
    return l;
}
} // namespace

PrintEditTemplatePage::PrintEditTemplatePage(BillType billTypeId, QWidget *parent)
    : QWidget(parent), m_billTypeId(billTypeId), m_billTypesText(tt(QStringLiteral("全部"))) {
    setObjectName(QStringLiteral("PrintEditTemplatePage"));
    PrintModel &model = PrintModel::instance();
    loadFieldList();
    model.buildTemplateRowList();
    m_name = model.templateHead().name;
    const QString ids = model.templateHead().billTypeId;
    if (!ids.isEmpty()) {
        m_chosen = printdesign::billTypeIdsOf(ids);
        m_billTypesText = templatePageTypesText(m_chosen);
    }
    m_layout = new QVBoxLayout(this);
    m_layout->setContentsMargins(0, 0, 0, 0);
    ExIconButtonParams hp;
    hp.icon = 0xE742;
    hp.tooltip = tt(QStringLiteral("详细说明怎么编辑打印模板，调试出你期望的效果"));
    hp.onPressed = [] { ImageUtils::openHttpUrl(QStringLiteral("sys/help/desktop/print_edit.mp4")); };
    auto *help = new ExIconButton(hp);
    help->setObjectName(QStringLiteral("helpVideo"));
    m_layout->addWidget(printui::titleBar(tt(QStringLiteral("模板编辑")), QString(), [this] { save(); }, help));
    auto *saveKey = new QShortcut(QKeySequence(Qt::ALT | Qt::Key_S), this);
    connect(saveKey, &QShortcut::activated, this, [this] { save(); });
    connect(&model, &PrintModel::changed, this, [this] {
        QMetaObject::invokeMethod(this, [this] { rebuild(); }, Qt::QueuedConnection);
    });
    rebuild();
}

QCoro::Task<void> PrintEditTemplatePage::loadFieldList() {
    const ScreenWork::Ticket self = work().alive();
    const std::optional<QList<PrtFieldData>> groups = co_await self(PrintModel::instance().loadPrtFieldList());
    if (!groups)
        co_return;
    m_groups = *groups;
    const printdesign::FieldGroupSplit split = printdesign::splitFieldGroups(*groups, PrintModel::instance().calcFieldList);
    m_textGroups = split.text;
    m_tableGroups = split.table;
    m_fieldsLoaded = true;
}

QList<ExIconButton *> PrintEditTemplatePage::insertButtons() const {
    return m_content ? m_content->findChildren<ExIconButton *>(QStringLiteral("insertRow")) : QList<ExIconButton *>();
}

QList<QWidget *> PrintEditTemplatePage::rowButtons() const {
    QList<QWidget *> out;
    if (m_content)
        for (ExIconButton *b : m_content->findChildren<ExIconButton *>(QStringLiteral("templateRow")))
            out << b;
    return out;
}

ExIconButton *PrintEditTemplatePage::addRowButton() const {
    return m_content ? m_content->findChild<ExIconButton *>(QStringLiteral("addRow")) : nullptr;
}

QWidget *PrintEditTemplatePage::paperButton() const {
    return m_content ? m_content->findChild<QWidget *>(QStringLiteral("paperButton")) : nullptr;
}

void PrintEditTemplatePage::rebuild() {
    if (m_rowScroll)
        m_scrollPos = m_rowScroll->verticalScrollBar()->value();
    printui::dropLater(m_content);
    auto *content = new QWidget;
    auto *col = new QVBoxLayout(content);
    col->setContentsMargins(0, 0, 0, 0);
    col->addWidget(buildPaperBar());
    QLabel *hint = plainLabel(tt(QStringLiteral("左侧加号可插入新行，点击行可编辑内容")), textStyle(12, WidgetTheme::grey()));
    hint->setAlignment(Qt::AlignCenter);
    col->addWidget(hint);
    col->addWidget(buildRows(), 1);
    col->addWidget(buildItems());
    m_content = content;
    m_layout->addWidget(content, 1);
    if (m_rowScroll)
        m_rowScroll->verticalScrollBar()->setValue(m_scrollPos);
}

QWidget *PrintEditTemplatePage::buildPaperBar() {
    auto *bar = new QWidget;
    bar->setObjectName(QStringLiteral("paperBar"));
    bar->setFixedHeight(25);
    const double avail = width() > 0 ? width() : 1000;
    const double side = std::max(0.0, (avail - PrintModel::instance().previewWidth - 20) / 2);
    printdesign::LinePainter lp;
    lp.insets = QMarginsF(side, 4, side, 4);
    auto *line = new printui::LinePainterWidget(lp, bar);
    line->setObjectName(QStringLiteral("paperLine"));
    auto *lay = new QHBoxLayout(bar);
    lay->setContentsMargins(0, 0, 0, 0);
    ExIconButtonParams p;
    p.text = QStringLiteral(" ") + tt(QStringLiteral("纸张选择")) + QStringLiteral(":") +
             QString::number(PrintModel::instance().templateHead().pageWidth) + QStringLiteral("mm ");
    p.icon = 0xE647;
    p.iconSize = 18;
    p.iconColor = WidgetTheme::primary();
    p.style = ButtonInfoStyle::RTI;
    p.fillColor = WidgetTheme::scaffold();
    p.height = 25;
    p.onPressed = [this] { openPaperMenu(); };
    auto *button = new ExIconButton(p);
    button->setObjectName(QStringLiteral("paperButton"));
    lay->addStretch();
    lay->addWidget(button);
    lay->addStretch();
    // The line lies under the button and spans the bar.
    line->setGeometry(0, 0, int(avail), 25);
    line->lower();
    return bar;
}

void PrintEditTemplatePage::openPaperMenu() {
    QWidget *button = paperButton();
    auto *menu = new QMenu(this);
    menu->setObjectName(QStringLiteral("paperMenu"));
    menu->setAttribute(Qt::WA_DeleteOnClose);
    const PrintPageTypes &types = PAGE_TYPES();
    for (int i = 0; i < kPageTypeCount; ++i) {
        QAction *a = menu->addAction(Language::trans(types[i].title()));
        connect(a, &QAction::triggered, this, [this, i] { choosePaper(i); });
    }
    menu->popup(button ? button->mapToGlobal(QPoint(0, button->height())) : QCursor::pos());
}

void PrintEditTemplatePage::choosePaper(int index) {
    PrintModel &model = PrintModel::instance();
    // Rows added or removed here live only in the designer's list: keep them through the
    // rebuild the paper change needs.
    model.templateRows.clear();
    for (const auto &r : std::as_const(model.templateRowList))
        model.templateRows << r->templateRow;
    if (!model.setPrintPage(index))
        return;
    model.buildTemplateRowList();
    const ScreenWork::Ticket self = work().alive();
    [](ScreenWork::Ticket alive, PrintEditTemplatePage *owner) -> QCoro::Task<void> {
        const bool open = co_await alive(PrintModel::instance().buildPrintRowList());
        Q_EMIT PrintModel::instance().changed();
        if (open)
            owner->rebuild();
    }(self, this);
    rebuild();
}

QWidget *PrintEditTemplatePage::buildRows() {
    PrintModel &model = PrintModel::instance();
    auto *backdrop = new QScrollArea;
    backdrop->setObjectName(QStringLiteral("rowsBackdrop"));
    backdrop->setWidgetResizable(true);
    backdrop->setStyleSheet(QStringLiteral("QScrollArea#rowsBackdrop{background:#555555;}"));
    backdrop->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto *holder = new QWidget;
    auto *hl = new QHBoxLayout(holder);
    hl->setContentsMargins(0, 0, 0, 0);
    auto *column = new QWidget;
    column->setObjectName(QStringLiteral("rowColumn"));
    const int colWidth = int(std::ceil(model.previewWidth)) + 40;
    column->setFixedWidth(colWidth);
    auto *cl = new QVBoxLayout(column);
    cl->setContentsMargins(0, 0, 0, 0);
    auto *list = new QWidget;
    list->setAutoFillBackground(true);
    QPalette pal = list->palette();
    pal.setColor(QPalette::Window, Qt::white);
    list->setPalette(pal);
    auto *ll = new QVBoxLayout(list);
    ll->setContentsMargins(0, 0, 0, 0);
    ll->setSpacing(0);
    const auto insertButton = [](const QString &name, const QString &tip, std::function<void()> f) {
        ExIconButtonParams p;
        p.icon = 0xE6E0;
        p.iconSize = 16;
        p.tooltip = tip;
        p.onPressed = std::move(f);
        auto *b = new ExIconButton(p);
        b->setObjectName(name);
        return b;
    };
    const QList<PrintRowPtr> rows = model.templateRowList;
    for (int i = 0; i < rows.size(); ++i) {
        const qint64 order = rows[i]->templateRow->rowOrder.value_or(0);
        ll->addWidget(insertButton(QStringLiteral("insertRow"), tt(QStringLiteral("插入新行")),
                                   [this, order] { goSelectPageType(std::nullopt, order); }),
                      0, Qt::AlignLeft);
        ExIconButtonParams p;
        auto *preview = new PrintRowWidget(rows[i]);
        preview->setAttribute(Qt::WA_TransparentForMouseEvents);
        p.child = preview;
        p.padding = EdgeInsets::symmetric(10, 0);
        p.tooltip = tt(QStringLiteral("修改当前行的打印内容"));
        p.fillColor = rows[i]->templateRow->rowType == QLatin1String("table") ? WidgetTheme::primary().lighter(185)
                                                                             : QColor(Qt::white);
        p.onPressed = [this, i, order] { goSelectPageType(i, order); };
        auto *rowButton = new ExIconButton(p);
        rowButton->setObjectName(QStringLiteral("templateRow"));
        ll->addWidget(rowButton);
    }
    const qint64 next = printdesign::newRowOrder(rows);
    ll->addWidget(insertButton(QStringLiteral("addRow"), tt(QStringLiteral("添加新行")),
                               [this, next] { goSelectPageType(std::nullopt, next); }),
                  0, Qt::AlignLeft);
    ll->addStretch();
    auto *rowScroll = new QScrollArea;
    rowScroll->setObjectName(QStringLiteral("rowList"));
    rowScroll->setWidgetResizable(true);
    rowScroll->setWidget(list);
    m_rowScroll = rowScroll;
    cl->addWidget(new MousePanScroll(rowScroll, {KeyType::Page}, Qt::Vertical));
    hl->addStretch();
    hl->addWidget(column);
    hl->addStretch();
    backdrop->setWidget(holder);
    holder->setMinimumWidth(colWidth);
    return backdrop;
}

QWidget *PrintEditTemplatePage::buildItems() {
    auto *box = new QWidget;
    auto *col = new QVBoxLayout(box);
    col->setContentsMargins(10, 0, 10, 0);
    const auto item = [](const QString &name, const QString &label, const QString &value, std::function<void()> f) {
        ExIconButtonParams p;
        auto *face = new QWidget;
        auto *row = new QHBoxLayout(face);
        row->setContentsMargins(0, 0, 0, 0);
        QLabel *l = plainLabel(label, textStyle(14));
        l->setFixedWidth(140);
        row->addWidget(l);
        QLabel *v = plainLabel(value.isEmpty() ? tt(QStringLiteral("请输入")) : value,
                               textStyle(14, value.isEmpty() ? WidgetTheme::hint() : QColor()),
                               name + QStringLiteral("Value"));
        v->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        v->setWordWrap(true);
        v->setMaximumHeight(42);
        row->addWidget(v, 1);
        p.child = face;
        p.height = 45;
        p.alignment = Qt::AlignLeft | Qt::AlignVCenter;
        p.onPressed = std::move(f);
        auto *b = new ExIconButton(p);
        b->setObjectName(name);
        return b;
    };
    col->addWidget(item(QStringLiteral("templateName"), tt(QStringLiteral("模板名称")), m_name, [this] { editName(); }));
    col->addWidget(item(QStringLiteral("billTypes"), tt(QStringLiteral("适用单据类型")), m_billTypesText,
                        [this] { editBillTypes(); }));
    return box;
}

QCoro::Task<void> PrintEditTemplatePage::goSelectPageType(std::optional<int> index, qint64 rowOrder) {
    const ScreenWork::Ticket self = work().alive();
    PrintModel &model = PrintModel::instance();
    const bool desktop = ENV::isDesktop;
    const auto sized = [desktop](double w) {
        ToOptions o;
        if (desktop)
            o.width = w;
        return o;
    };
    if (!index) {
        auto *sheet = new QWidget;
        sheet->setObjectName(QStringLiteral("rowKindSheet"));
        auto *col = new QVBoxLayout(sheet);
        col->addWidget(plainLabel(tt(QStringLiteral("请选择添加的数据类型")), textStyle(15, QColor(), true)));
        const QString textSample = QStringLiteral("              ") + tt(QStringLiteral("销售单")) + QStringLiteral("\n") +
                                   tt(QStringLiteral("客户：某某公司")) + QStringLiteral("\n") + QString(26, u'-') +
                                   QStringLiteral("\n") + tt(QStringLiteral("联系地址：xx市xx街xx号..."));
        const QString tableSample = tt(QStringLiteral("品名")) + QStringLiteral("        ") + tt(QStringLiteral("数量")) +
                                    QStringLiteral(" ") + tt(QStringLiteral("单价")) + QStringLiteral(" ") +
                                    tt(QStringLiteral("金额")) + QStringLiteral("\n001") + tt(QStringLiteral("货品")) +
                                    QStringLiteral("    2       10.0    20.0\n002") + tt(QStringLiteral("货品")) +
                                    QStringLiteral("    5        2.0     10.0\n\n") + tt(QStringLiteral("现金")) +
                                    QStringLiteral("：200 元\n") + tt(QStringLiteral("微信")) + QStringLiteral("：100 元");
        auto *icons = new QWidget;
        auto *il = new QHBoxLayout(icons);
        il->addWidget(new ExIcon(0xE672, std::nullopt, 30));
        il->addWidget(new ExIcon(0xE673, std::nullopt, 30));
        col->addWidget(templatePageRowKind(0, tt(QStringLiteral("文字行")), tt(QStringLiteral("添加小票标题、地址及联系方式等信息，")),
                                           templatePageSample(textSample), sheet));
        col->addWidget(templatePageRowKind(1, tt(QStringLiteral("表格体")), tt(QStringLiteral("添加货品列表，收款列表，费用列表等")),
                                           templatePageSample(tableSample), sheet));
        col->addWidget(templatePageRowKind(2, tt(QStringLiteral("图片")), tt(QStringLiteral("添加你的logo，推广二维码，收款码等")),
                                           icons, sheet));
        ExIconButtonParams cp;
        cp.text = tt(QStringLiteral("放弃"));
        cp.height = 36;
        QPointer<QWidget> ctx = sheet;
        cp.onPressed = [ctx] {
            if (ctx)
                closeDialog(ctx);
        };
        auto *cancel = new ExIconButton(cp);
        cancel->setObjectName(QStringLiteral("cancelRowKind"));
        col->addWidget(cancel);
        const ScreenWork::Answer<QVariant> chosen = co_await self(showBottomScrollSheet(sheet));
        if (!chosen.held() || !chosen.answer().isValid())
            co_return;
        const int kind = chosen.answer().toInt();
        if (kind == 0)
            Routes::inst().to(new PrintEditFieldPage(m_textGroups, nullptr, rowOrder), sized(844));
        else if (kind == 1)
            Routes::inst().to(new PrintEditTablePage(m_tableGroups, nullptr, rowOrder), sized(1000));
        else if (kind == 2)
            Routes::inst().to(new PrintEditImagePage(nullptr, rowOrder), sized(800));
        co_return;
    }
    if (*index < 0 || *index >= model.templateRowList.size())
        co_return;
    const PrintRowPtr row = model.templateRowList[*index];
    const QString type = row->templateRow->rowType.value_or(QString());
    QVariant result;
    if (type == QLatin1String("text"))
        result = co_await Routes::inst().to(new PrintEditFieldPage(m_textGroups, row, rowOrder), sized(844));
    else if (type == QLatin1String("table"))
        result = co_await Routes::inst().to(new PrintEditTablePage(m_tableGroups, row, rowOrder), sized(1000));
    else if (type == QLatin1String("image"))
        result = co_await Routes::inst().to(new PrintEditImagePage(row, rowOrder), sized(800));
    else
        co_return;
    if (!self)
        co_return;
    if (result.canConvert<PrintRowPtr>()) {
        const PrintRowPtr back = result.value<PrintRowPtr>();
        const int at = int(model.templateRowList.indexOf(row));
        if (back && at >= 0)
            model.templateRowList[at] = back;
    }
    rebuild();
}

QCoro::Task<void> PrintEditTemplatePage::editName() {
    const ScreenWork::Ticket self = work().alive();
    const auto text = co_await self(printui::askLine(tt(QStringLiteral("请输入模板名称")), m_name));
    if (!text)
        co_return;
    m_name = *text;
    rebuild();
}

QCoro::Task<void> PrintEditTemplatePage::editBillTypes() {
    const ScreenWork::Ticket self = work().alive();
    const auto ids = co_await self(showSelectBillTypeDialog(m_chosen));
    if (!ids)
        co_return;
    if (ids->isEmpty()) {
        if (DialogHooks::showTips) {
            TipsRequest r;
            r.content = tt(QStringLiteral("至少要选择一个单据类型！"));
            co_await DialogHooks::showTips(r);
        }
        co_return;
    }
    m_chosen = *ids;
    m_billTypesText = templatePageTypesText(m_chosen);
    rebuild();
}

QCoro::Task<void> PrintEditTemplatePage::save() {
    const ScreenWork::Busy busy = work().once(slot::save);
    if (!busy)
        co_return;
    PrintModel &model = PrintModel::instance();
    if (model.templateRowList.isEmpty()) {
        Toast::show(tt(QStringLiteral("打印模板为空，无法保存！")));
        co_return;
    }
    if (const auto args = printdesign::saveConfirmArgs(billTypeNumber(m_billTypeId), m_chosen, templatePageTypeName)) {
        if (!(co_await busy(printui::askConfirm(printdesign::saveConfirmText(*args), true))).yes())
            co_return;
    }
    Toast::show(tt(QStringLiteral("正在保存打印模板...")), 10000);
    const std::optional<qint64> saved = co_await busy(model.saveTemplate(m_name, m_chosen));
    Toast::dismissAll();
    if (!saved)
        co_return;
    const qint64 code = *saved;
    switch (printdesign::saveCloseOf(code)) {
    case printdesign::SaveClose::WithCode:
        printui::closePage(this, code);
        break;
    case printdesign::SaveClose::WithoutResult:
        printui::closePage(this);
        break;
    case printdesign::SaveClose::StayOpen:
        break;
    }
}

#include "moc_print_edit_template_page.cpp"
