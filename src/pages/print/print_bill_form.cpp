#include "pages/print/print_bill_form.h"

#include "nav/form_routes.h"
#include "model/bill/bill_model.h"
#include "model/config/firm.h"
#include "model/print/print_bill_page_model.h"
#include "model/print/print_bill_pdf.h"
#include "model/print/print_cell.h"
#include "model/print/print_model.h"
#include "pages/print/print_edit_template_page.h"
#include "pages/print/print_form_parts.h"
#include "pages/print/print_select_template_page.h"
#include "util/dialog_hooks.h"
#include "util/image_utils.h"
#include "util/language.h"
#include "util/sp_util.h"
#include "util/toast.h"
#include "widgets/button/ex_icon_button.h"
#include "widgets/print/print_preview_sheets.h"
#include "widgets/print/print_widgets.h"
#include "widgets/widget_theme.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QScrollArea>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>
#include <memory>

namespace {
// A column that is freed unless taken.
QCoro::Task<std::unique_ptr<PrintPreviewColumn>> ownedColumn(QCoro::Task<PrintPreviewColumn *> building) {
    co_return std::unique_ptr<PrintPreviewColumn>(co_await std::move(building));
}

const QString kBillTemplateKey = QStringLiteral("selectBillTemplateId");

ExIconButton *billFormButton(const QString &text, const QString &tooltip, std::function<void()> onPressed,
                             bool round = false) {
    ExIconButtonParams b;
    b.text = text;
    b.tooltip = tooltip;
    b.onPressed = std::move(onPressed);
    b.skipTraversal = false;
    b.padding = EdgeInsets::symmetric(8, 4);
    if (round) {
        b.fillColor = QColor(Qt::white);
        b.width = 44;
        b.height = 44;
        b.borderRadius = BorderRadius::circular(22);
    } else {
        b.borderColor = WidgetTheme::outline();
    }
    return new ExIconButton(b);
}

QString billFormPaperTitle(std::optional<qint64> pageType) {
    return pageType && isPageTypeIndex(*pageType) ? PAGE_TYPES()[int(*pageType)].title() : QString();
}
} // namespace

// The pages of the preview scaled to the box: fitWidth × zoom wide, 10 of white each side.
class PrintBillPreviewBox : public QWidget {
public:
    explicit PrintBillPreviewBox(QWidget *parent) : QWidget(parent) {}
    void setPages(PrintPreviewColumn *column, double width) {
        m_column = column;
        m_width = width;
        double h = 0;
        if (m_column)
            for (auto *sheet : m_column->sheets())
                h += sheet->height() * scaleOf(sheet);
        setFixedSize(int(std::ceil(width + 20)), int(std::ceil(h)) + 20);
        update();
    }

protected:
    void paintEvent(QPaintEvent *) override {
        QPainter p(this);
        p.fillRect(rect(), Qt::white);
        if (!m_column)
            return;
        double y = 10;
        for (auto *sheet : m_column->sheets()) {
            const double s = scaleOf(sheet);
            p.save();
            p.translate(10, y);
            p.scale(s, s);
            sheet->paintSheet(p);
            p.restore();
            y += sheet->height() * s;
        }
    }

private:
    double scaleOf(const QWidget *sheet) const { return sheet->width() > 0 ? m_width / sheet->width() : 1; }
    QPointer<PrintPreviewColumn> m_column;
    double m_width = 600;
};

PrintBillForm::PrintBillForm(BM *bill, QWidget *parent)
    : PaperPrintForm(&PAGE_TYPES()[0], QStringLiteral("desktopBillPrinter"), parent), m_bill(bill) {
    if (bill) {
        m_billId = bill->id;
        m_typeId = bill->typeId;
        m_email = bill->tp.email;
    }
    PrintSettings::load();
    const ScreenWork::Ticket self = work().alive();
    QMetaObject::invokeMethod(
        this, [self, this] {
            if (self)
                this->loadTemplateList();
        },
        Qt::QueuedConnection);
}

PrintBillForm::~PrintBillForm() {
    // Every template whose page settings changed here is saved, not only the last one.
    if (Firm::data.modifyTemplate.value_or(false))
        for (const PrtTemplateData &t : std::as_const(m_changed))
            PrintModel::instance().updateTemplate(t);
    delete m_preview;
}

std::optional<qint64> PrintBillForm::billId() const {
    return m_billId != 0 ? std::optional<qint64>(m_billId) : std::nullopt;
}

BillType PrintBillForm::billTypeId() const { return m_typeId; }

QString PrintBillForm::docName() const {
    const BillConfigData *config = Firm::billConfig(m_typeId);
    const QString name = config ? config->typeName.value_or(QString()) : QString();
    return name.isEmpty() ? tt(QStringLiteral("打印")) : name + QStringLiteral(" ") + tt(QStringLiteral("打印"));
}

double PrintBillForm::maxViewWidth() {
    if (!m_maxViewWidth)
        m_maxViewWidth = width() - 300.0;
    return *m_maxViewWidth;
}

QString PrintBillForm::previewMessage() const {
    if (m_preview)
        return QString();
    // A load that failed says so in place of the loading text, which would never end.
    return m_loadError.isEmpty() ? tt(QStringLiteral("正在加载模板打印信息...")) : m_loadError;
}

void PrintBillForm::loadFailed(const QString &message) {
    Toast::show(message);
    m_loadError = message;
    showPreview();
}

// ---- templates

QCoro::Task<void> PrintBillForm::loadTemplateList() {
    const ScreenWork::Ticket self = work().alive();
    const std::optional<QList<TemplateListData>> list =
        co_await self(PrintModel::instance().loadTemplateList(m_typeId));
    if (!list)
        co_return;
    m_list = *list;
    rebuildSettings();
    if (m_list.isEmpty()) {
        loadFailed(tt(QStringLiteral("模板为空，无法加载打印数据!")));
        co_return;
    }
    std::optional<qint64> chosen;
    if (const auto remembered = SpUtil::getInt(kBillTemplateKey))
        for (const TemplateListData &t : std::as_const(m_list))
            if (t.id == *remembered)
                chosen = t.id;
    if (!chosen)
        for (const TemplateListData &t : std::as_const(m_list))
            if (t.pageType.value_or(0) > 2) {
                chosen = t.id;
                break;
            }
    if (!chosen)
        chosen = m_list.first().id;
    if (chosen)
        co_await _loadTemplateDetail(*chosen);
}

QCoro::Task<void> PrintBillForm::_loadTemplateDetail(qint64 templateId) {
    // A later pick of another template makes this answer stale.
    const auto self = work().latest(slot::printTemplate);
    // No template answered is a failed load, shown below.
    const std::optional<PrtTemplateData> loaded = co_await self(PrintModel::instance().loadTemplateDetail(templateId));
    if (!self)
        co_return;
    // A paper type outside the table cannot be shown: refused before any paper row changes.
    if (!loaded || !isPageTypeIndex(loaded->pageType)) {
        loadFailed(tt(QStringLiteral("无法加载打印模板!")));
        co_return;
    }
    m_loadError.clear();
    const PrtTemplateData t = *loaded;
    PrintPageType &paper = PAGE_TYPES()[int(t.pageType)];
    PrintBillPageModel::writePageType(t, paper);
    PrintModel &model = PrintModel::instance();
    if (!model.initTemplate(t))
        co_return;
    m_template = t;
    m_currPageType = &paper;
    m_fitWidth = model.maxCharLength.value_or(0) * PrintSettings::printFontSize * 0.8;
    rebuildSettings();
    co_await _reBuildPrintData();
}

QCoro::Task<void> PrintBillForm::_reBuildPrintData() {
    const auto self = work().latest(slot::preview);
    ++m_rebuilds;
    PrintModel &model = PrintModel::instance();
    if (!co_await self(model.buildPrintData(m_bill.data())))
        co_return;
    const PrtTemplateData tmpl = model.currentTemplate();
    // Owned until shown: a stale rebuild's column is freed with its answer.
    std::optional<std::unique_ptr<PrintPreviewColumn>> column =
        co_await self(ownedColumn(PrintBillPreview::buildPreviewWidgets(tmpl, m_currPageType, billId())));
    if (!column)
        co_return;
    // The last rebuild started wins.
    delete m_preview;
    m_preview = column->release();
    showPreview();
}

void PrintBillForm::_reBuildPreviewForm() {
    if (!m_template.id)
        return;
    if (!PrintModel::instance().initTemplate(m_template))
        return;
    _reBuildPrintData();
}

void PrintBillForm::onPageChanged(PrintPageType *paper) {
    if (!paper)
        return;
    m_currPageType = paper;
    PrintBillPageModel::copyPageType(*paper, m_template);
    if (m_template.id) {
        PrtTemplateData page = m_template;
        page.row.clear();
        page.pageWidth = paper->widthMm;
        m_changed.insert(*m_template.id, page);
    }
    if (m_paperPanel)
        m_paperPanel->setPageType(paper);
    _reBuildPreviewForm();
}

QCoro::Task<void> PrintBillForm::chooseTemplate(qint64 templateId) {
    SpUtil::putInt(kBillTemplateKey, templateId);
    if (m_currPageType)
        m_currPageType->landscape = false;
    co_await _loadTemplateDetail(templateId);
}

QCoro::Task<void> PrintBillForm::deleteTemplate() {
    if (m_list.size() <= 1) {
        Toast::show(tt(QStringLiteral("不能删除全部打印模板")));
        co_return;
    }
    const ScreenWork::Ticket self = work().alive();
    ConfirmRequest ask;
    ask.content = ttArgs(QStringLiteral("警告\n\n删除后件不可恢复！\n\n确认删除模板 %s %s 吗？"),
                         {m_template.name, m_template.id ? billFormPaperTitle(m_template.pageType) : QString()});
    if (!DialogHooks::showConfirm || !(co_await self(DialogHooks::showConfirm(ask))).yes() || !m_template.id)
        co_return;
    const qint64 id = *m_template.id;
    if (!(co_await self(PrintModel::instance().deleteTemplate(id))).yes())
        co_return;
    m_changed.remove(id);
    co_await loadTemplateList();
}

QCoro::Task<void> PrintBillForm::modifyTemplate() {
    if (!Firm::data.modifyTemplate.value_or(false)) {
        Toast::show(tt(QStringLiteral("你没有权限修改打印模板")));
        co_return;
    }
    // The editor works on the engine's template: one this window never loaded (its load
    // failed or is still on the way) is not opened, so none is saved over the stored one.
    if (!m_template.id || !m_loadError.isEmpty()) {
        if (!m_loadError.isEmpty())
            Toast::show(m_loadError);
        co_return;
    }
    const ScreenWork::Ticket self = work().alive();
    ToOptions max;
    max.maxWindow = true;
    QCoro::Task<QVariant> editing = Routes::inst().to(new PrintEditTemplatePage(m_typeId), max);
    const ScreenWork::Answer<QVariant> edited = co_await self(std::move(editing));
    if (!edited.held())
        co_return;
    const QVariant &result = edited.answer();
    if (result.isValid() && result.toLongLong() == 0 && m_template.id) {
        co_await loadTemplateList();
        co_return;
    }
    // Left unsaved: the engine may hold the editor's changes; the form prints what it shows.
    _reBuildPreviewForm();
}

QCoro::Task<void> PrintBillForm::addTemplate() {
    const ScreenWork::Ticket self = work().alive();
    ToOptions options;
    QCoro::Task<QVariant> picking = Routes::inst().to(new PrintSelectTemplatePage(m_typeId), options);
    const ScreenWork::Answer<QVariant> picked = co_await self(std::move(picking));
    if (!picked.held())
        co_return;
    const QVariant &result = picked.answer();
    if (!result.isValid() || result.isNull()) {
        // A blank template added and left unsaved was made current in the engine.
        _reBuildPreviewForm();
        co_return;
    }
    const qint64 id = result.toLongLong();
    loadTemplateList();
    SpUtil::putInt(kBillTemplateKey, id);
    if (m_currPageType)
        m_currPageType->landscape = false;
    co_await _loadTemplateDetail(id);
}

// ---- zoom and printing

double PrintBillForm::previewRoom() const {
    if (!m_previewScroll || !m_previewScroll->isVisible())
        return 0;
    return m_previewScroll->viewport()->width() - 20.0;
}

double PrintBillForm::shownZoom() const {
    // A page wider than the preview area would lose its right edge: it is drawn to fit.
    const double room = previewRoom();
    if (room <= 0 || m_fitWidth <= 0)
        return m_zoom;
    return std::min(m_zoom, room / m_fitWidth);
}

bool PrintBillForm::zoomIn() {
    const double room = previewRoom();
    const double z = shownZoom();
    const double next = z * 1.2 * m_fitWidth + 20;
    if (next >= maxViewWidth() || (room > 0 && next > room + 20 + 1e-6))
        return false;
    m_zoom = z * 1.2;
    showPreview();
    return true;
}

bool PrintBillForm::zoomOut() {
    const double z = shownZoom();
    if (z < 0.5)
        return false;
    m_zoom = z / 1.2;
    showPreview();
    return true;
}

bool PrintBillForm::eventFilter(QObject *watched, QEvent *event) {
    if (m_previewScroll && watched == m_previewScroll->viewport() && event->type() == QEvent::Resize)
        showPreview();
    return WindowState::eventFilter(watched, event);
}

QCoro::Task<std::optional<PrintDocument>> PrintBillForm::buildDocument() {
    // A build still on the way (a goods photo downloading, a paper just changed) ends first:
    // what prints is the settled rows of the template and paper shown.
    const ScreenWork::Ticket self = work().alive();
    if (!co_await self(PrintModel::instance().buildsSettled()))
        co_return std::nullopt;
    const PrtTemplateData tmpl = m_template.id ? PrintModel::instance().currentTemplate() : m_template;
    QCoro::Task<std::optional<PrintDocument>> building =
        PrintBillPdf::buildDocument(tmpl, m_currPageType, billId());
    co_return co_await std::move(building);
}

// ---- screen

QWidget *PrintBillForm::title() {
    auto *row = new QWidget;
    QHBoxLayout *l = printform::backTitle(row, tt(QStringLiteral("单据打印预览")), [this] { close(); });
    l->addWidget(billFormButton(QStringLiteral("?"), tt(QStringLiteral("讲述打印预览相关细节控制")),
                                [] { ImageUtils::openHttpUrl(QStringLiteral("sys/help/desktop/print_config.mp4")); }));
    l->addStretch(1);
    return row;
}

QWidget *PrintBillForm::body() {
    auto *root = new QWidget;
    QHBoxLayout *row = printform::bodyRow(root);

    m_settingsHost = new QWidget;
    m_settingsLayout = printform::settingsColumn(m_settingsHost);
    QVBoxLayout *leftCol = printform::settingsPane(row, 320, 5, m_settingsHost);
    leftCol->addWidget(newPrintButtons([this] { return buildDocument(); }, [this] { return docName(); },
                                       [this] { return m_email; }));

    const printform::PreviewSide side = printform::previewSide(QColor(0x55, 0x55, 0x55));
    m_loading = side.loading;
    m_previewScroll = side.scroll;
    m_previewBox = new PrintBillPreviewBox(m_previewScroll);
    m_previewScroll->setWidget(m_previewBox);
    m_previewScroll->viewport()->installEventFilter(this);
    m_previewButtons << billFormButton(tt(QStringLiteral("关闭")), tt(QStringLiteral("关闭")), [this] { close(); }, true)
                     << billFormButton(QStringLiteral("＋"), tt(QStringLiteral("放大打印预览")), [this] { zoomIn(); }, true)
                     << billFormButton(QStringLiteral("－"), tt(QStringLiteral("缩小打印预览")), [this] { zoomOut(); }, true)
                     << billFormButton(tt(QStringLiteral("修改\n模板")), tt(QStringLiteral("编辑打印模板")),
                                       [this] { modifyTemplate(); }, true);
    m_previewButtons.last()->setFixedSize(60, 60);
    printform::addSideButtons(side.row, m_previewButtons);
    row->addWidget(side.panel, 1);
    buildSettingsNow();
    showPreview();
    return root;
}

void PrintBillForm::showPreview() {
    if (!m_previewBox)
        return;
    m_loading->setText(previewMessage());
    m_loading->setVisible(!m_preview);
    m_previewScroll->setVisible(m_preview != nullptr);
    m_previewBox->setPages(m_preview, m_fitWidth * shownZoom());
}

void PrintBillForm::rebuildSettings() {
    if (m_settingsQueued)
        return;
    m_settingsQueued = true;
    const ScreenWork::Ticket self = work().alive();
    QMetaObject::invokeMethod(
        this, [self, this] {
            if (!self)
                return;
            this->m_settingsQueued = false;
            this->buildSettingsNow();
        },
        Qt::QueuedConnection);
}

void PrintBillForm::buildSettingsNow() {
    if (!m_settingsLayout)
        return;
    if (m_settings)
        m_settings->deleteLater();
    m_templateRows.clear();
    m_paperPanel = nullptr;
    m_settings = new QWidget;
    m_settingsLayout->addWidget(m_settings);
    auto *col = new QVBoxLayout(m_settings);
    col->setContentsMargins(0, 0, 0, 0);

    auto *head = new QHBoxLayout;
    auto *heading = new QLabel(tt(QStringLiteral("模板选择")));
    QFont bold = heading->font();
    bold.setBold(true);
    heading->setFont(bold);
    head->addWidget(heading, 1);
    head->addWidget(billFormButton(QStringLiteral("－"), tt(QStringLiteral("删除当前打印模板")), [this] { deleteTemplate(); }));
    head->addWidget(billFormButton(QStringLiteral("✎"), tt(QStringLiteral("修改当前打印模板")), [this] { modifyTemplate(); }));
    head->addWidget(billFormButton(QStringLiteral("＋"), tt(QStringLiteral("添加选择新的打印模板")), [this] { addTemplate(); }));
    col->addLayout(head);

    for (const TemplateListData &t : std::as_const(m_list)) {
        const bool current = t.id && t.id == m_template.id;
        ExIconButtonParams b;
        b.text = (current ? QStringLiteral("✓ ") : QString()) + t.name.value_or(QString()) + QStringLiteral("-") +
                 billFormPaperTitle(t.pageType);
        b.textStyle = textStyle(13, current ? WidgetTheme::primary() : QColor(Qt::gray), current);
        b.alignment = Qt::AlignLeft | Qt::AlignVCenter;
        b.skipTraversal = false;
        b.padding = EdgeInsets::symmetric(4, 4);
        const std::optional<qint64> id = t.id;
        b.onPressed = [this, id] {
            if (id)
                chooseTemplate(*id);
        };
        m_templateRows << new ExIconButton(b);
        col->addWidget(m_templateRows.last());
    }

    if (m_template.id) {
        col->addWidget(newPaperPanel(true));
    }
    col->addWidget(newPrinterPanel());
    m_otherPanel = new DesktopOtherPrintSet([this] { _reBuildPreviewForm(); }, false);
    col->addWidget(m_otherPanel);
    col->addStretch(1);
}

#include "moc_print_bill_form.cpp"
