#include "pages/print/print_bill_page.h"

#include "nav/form_routes.h"
#include "model/bill/bill_model.h"
#include "model/config/firm.h"
#include "model/print/mobile_printer.h"
#include "model/print/print_model.h"
#include "pages/print/print_edit_template_page.h"
#include "pages/print/print_page_config.h"
#include "pages/print/print_scan_page.h"
#include "pages/print/print_select_template_page.h"
#include "pages/print/receipt_config_page.h"
#include "ui/util/screen_work_ui.h"
#include "util/dialog_hooks.h"
#include "util/dialog_tips.h"
#include "util/image_utils.h"
#include "util/language.h"
#include "util/toast.h"
#include "widgets/dialog/dialog_route.h"
#include "widgets/dialog/progress_dialog.h"
#include "widgets/dialog/send_email_dialog.h"
#include "widgets/list/list_sheet.h"
#include "widgets/widget_theme.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QResizeEvent>
#include <QScrollArea>
#include <QScrollBar>
#include <QTabBar>
#include <QUuid>
#include <QVBoxLayout>

namespace {
// One loaded bill in the preview list: its pages painted from the page data.
class PrintBillPageItem : public QWidget {
public:
    PrintBillPageItem(std::shared_ptr<PrintBillPageBill> preview, QWidget *parent = nullptr)
        : QWidget(parent), m_preview(std::move(preview)) {
        const QSizeF s = m_preview->size();
        setFixedSize(int(s.width()) + 10, int(s.height()) + 10);
    }
    const PrintBillPageBill &preview() const { return *m_preview; }

protected:
    void paintEvent(QPaintEvent *) override {
        QPainter p(this);
        p.fillRect(rect(), Qt::white);
        p.translate(5, 5);
        m_preview->paint(p);
    }

private:
    std::shared_ptr<PrintBillPageBill> m_preview;
};

QPushButton *printBillPageRound(const QString &text, const QString &tip, int size) {
    auto *b = new QPushButton(text);
    b->setToolTip(tip);
    b->setFixedSize(size, size);
    b->setStyleSheet(QStringLiteral("QPushButton{border-radius:%1px;background:%2;color:white;}")
                         .arg(size / 2)
                         .arg(WidgetTheme::primary().name()));
    return b;
}
} // namespace

PrintBillPage::PrintBillPage(BM *bill, BillListModel *list, QWidget *parent)
    : MobilePrintPage(PrinterTypes::ESC, parent), m_model(new PrintBillPageModel(bill, list, this)) {
    setObjectName(QStringLiteral("PrintBillPage"));
    connect(m_model, &PrintBillPageModel::changed, this, [this] { refresh(); });
    connect(m_model, &PrintBillPageModel::tabsChanged, this, [this] { refreshTabs(); });
    connect(m_model, &PrintBillPageModel::billDeleted, this, [this] { closeWithoutBill(); });
}

PrintBillPage::~PrintBillPage() {
    if (!m_closing)
        m_model->close();
}

QCoro::Task<void> PrintBillPage::open(BM *bill, BillListModel *list) {
    ToOptions o;
    o.maxWindow = true;
    co_await Routes::inst().to(new PrintBillPage(bill, list), o);
}

QWidget *PrintBillPage::title() {
    auto *box = new QWidget;
    auto *row = new QHBoxLayout(box);
    row->setContentsMargins(0, 0, 0, 0);
    auto *label = new QLabel(tt(QStringLiteral("打印预览")));
    label->setFont(textStyle(16, {}, true).font());
    row->addWidget(label);
    auto *help = new QPushButton(QStringLiteral("?"));
    help->setObjectName(QStringLiteral("help"));
    help->setToolTip(tt(QStringLiteral("讲述打印预览相关")));
    help->setFlat(true);
    connect(help, &QPushButton::clicked, this, [this] { openHelp(); });
    row->addWidget(help);
    return box;
}

QWidget *PrintBillPage::buildBody() {
    auto *body = new QWidget;
    auto *col = new QVBoxLayout(body);
    col->setContentsMargins(0, 0, 0, 0);
    col->setSpacing(0);
    auto *bar = new QWidget;
    auto *barRow = new QHBoxLayout(bar);
    barRow->setContentsMargins(4, 4, 4, 4);
    m_tabs = new QTabBar;
    m_tabs->setExpanding(false);
    m_tabs->setUsesScrollButtons(true);
    connect(m_tabs, &QTabBar::currentChanged, this, [this](int i) {
        if (!m_syncingTabs && i >= 0)
            selectTab(i);
    });
    barRow->addWidget(m_tabs, 1);
    auto *add = new QPushButton(QStringLiteral("+\n") + tt(QStringLiteral("增加")));
    add->setObjectName(QStringLiteral("addTemplate"));
    connect(add, &QPushButton::clicked, this, [this] { addTemplate(); });
    barRow->addWidget(add);
    col->addWidget(bar);

    m_loading = new QLabel(tt(QStringLiteral("正在加载打印预览数据，请稍后...")));
    m_loading->setAlignment(Qt::AlignCenter);
    col->addWidget(m_loading);
    m_widthLabel = new QLabel;
    m_widthLabel->setAlignment(Qt::AlignCenter);
    col->addWidget(m_widthLabel);
    m_previewHost = new QWidget;
    m_previewHost->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(m_previewHost, &QWidget::customContextMenuRequested, this, [this] { showLongPressMenu(); });
    m_previewColumn = new QVBoxLayout(m_previewHost);
    m_previewColumn->setContentsMargins(0, 0, 0, 0);
    m_previewColumn->setSpacing(0);
    m_previewColumn->setAlignment(Qt::AlignTop | Qt::AlignHCenter);
    col->addWidget(m_previewHost);
    col->addStretch(1);

    if (!m_floating) {
        m_floating = new QWidget(this);
        auto *fc = new QVBoxLayout(m_floating);
        fc->setContentsMargins(0, 0, 0, 0);
        m_printButton = printBillPageRound(QString(), QString(), 100);
        m_printButton->setObjectName(QStringLiteral("printButton"));
        connect(m_printButton, &QPushButton::clicked, this, [this] { runPressTask(m_printButton, printBill()); });
        fc->addWidget(m_printButton, 0, Qt::AlignHCenter);
        m_countLabel = new QLabel;
        m_countLabel->setAlignment(Qt::AlignCenter);
        fc->addWidget(m_countLabel);
        m_sideButtons = new QWidget(this);
        auto *sc = new QVBoxLayout(m_sideButtons);
        sc->setContentsMargins(0, 0, 0, 0);
        const struct {
            const char *text;
            const char *tip;
            const char *name;
            std::function<void()> run;
        } buttons[] = {
            {"分享", "分享", "share", [this] { showShareSheet(); }},
            {"模板", "修改打印模板", "editTemplate", [this] { editTemplate(); }},
            {"配置", "配置打印页面", "configPage", [this] { configPage(); }},
            {"更多", "更多", "more", [this] { showLongPressMenu(); }},
        };
        for (const auto &b : buttons) {
            QPushButton *round = printBillPageRound(tt(b.text), tt(b.tip), 44);
            round->setObjectName(QString::fromLatin1(b.name));
            connect(round, &QPushButton::clicked, this, b.run);
            sc->addWidget(round);
        }
        // Made after the page was shown (the body is built then): a child added to a shown
        // widget stays hidden until it is shown itself.
        m_floating->show();
        m_sideButtons->show();
    }
    fillPreview();
    return body;
}

QCoro::Task<void> PrintBillPage::initData() {
    const ScreenWork::Ticket self = work().alive();
    const ScreenWork::Answer<bool> opened = co_await self(m_model->open());
    if (!opened.held())
        co_return;
    if (!opened.answer()) {
        m_closing = true;
        Routes::inst().back();
        co_return;
    }
    refresh();
    if (co_await self(m_model->loadTemplateList()))
        refresh();
}

QCoro::Task<void> PrintBillPage::closeWithoutBill() {
    if (m_closing)
        co_return;
    m_closing = true;
    m_model->close();
    if (DialogRoute *route = DialogRoute::of(this))
        route->pop();
    else
        Routes::inst().back();
    // The page may be gone from here on.
    co_await DialogTips::show(tt(QStringLiteral("单据为空, 无法加载....")));
}

void PrintBillPage::onCancelInfo() {
    m_closing = true;
    m_model->close();
    InfoPageState::onCancelInfo();
}

void PrintBillPage::resizeEvent(QResizeEvent *e) {
    InfoPageState::resizeEvent(e);
    placeFloating();
}

void PrintBillPage::placeFloating() {
    if (m_floating) {
        m_floating->adjustSize();
        m_floating->move(width() - m_floating->width() - 20, height() - m_floating->height() - 20);
        m_floating->raise();
    }
    if (m_sideButtons) {
        m_sideButtons->adjustSize();
        m_sideButtons->move(12, height() - m_sideButtons->height() - 20);
        m_sideButtons->raise();
    }
}

void PrintBillPage::refreshTabs() {
    if (!m_tabs)
        return;
    m_syncingTabs = true;
    while (m_tabs->count() > 0)
        m_tabs->removeTab(0);
    for (const TemplateListData &t : m_model->templateList())
        m_tabs->addTab(QString::number(t.pageWidth.value_or(0)) + QStringLiteral("mm\n") + t.name.value_or(QString()));
    if (m_model->tabIndex() < m_tabs->count())
        m_tabs->setCurrentIndex(m_model->tabIndex());
    m_syncingTabs = false;
}

void PrintBillPage::refresh() {
    if (m_printerName)
        m_printerName->setText(m_model->printerName());
    if (m_printButton)
        m_printButton->setText(m_model->printButtonText());
    if (m_countLabel) {
        const QString count = m_model->printCountText();
        m_countLabel->setText(count);
        m_countLabel->setVisible(!count.isEmpty());
    }
    if (m_tabs && m_tabs->count() != m_model->templateList().size())
        refreshTabs();
    else if (m_tabs && m_tabs->currentIndex() != m_model->tabIndex()) {
        m_syncingTabs = true;
        m_tabs->setCurrentIndex(m_model->tabIndex());
        m_syncingTabs = false;
    }
    fillPreview();
    placeFloating();
}

QString PrintBillPage::previewMessage() const {
    return m_loading && m_loading->isVisibleTo(const_cast<PrintBillPage *>(this)) ? m_loading->text() : QString();
}

QString PrintBillPage::pageWidthLabel() const {
    const auto &list = m_model->templateList();
    const int i = m_model->tabIndex();
    if (i < 0 || i >= list.size())
        return {};
    return QStringLiteral("  ") + QString::number(list.at(i).pageWidth.value_or(0)) + QStringLiteral("mm  ");
}

void PrintBillPage::fillPreview() {
    if (!m_previewColumn)
        return;
    const bool empty = m_model->templateList().isEmpty();
    m_loading->setVisible(empty);
    m_widthLabel->setVisible(!empty);
    m_widthLabel->setText(pageWidthLabel());
    for (QWidget *w : std::as_const(m_items))
        w->deleteLater();
    m_items.clear();
    if (m_footer) {
        m_footer->deleteLater();
        m_footer = nullptr;
    }
    if (empty)
        return;
    for (const auto &p : m_model->previews()) {
        QWidget *item = nullptr;
        if (p->pages.isEmpty())
            item = new QWidget;
        else
            item = new PrintBillPageItem(p);
        m_previewColumn->addWidget(item, 0, Qt::AlignHCenter);
        m_items << item;
    }
    if (!m_model->allLoaded()) {
        auto *footer = new QLabel(tt(QStringLiteral("加载中...")));
        footer->setAlignment(Qt::AlignCenter);
        m_footer = footer;
        m_previewColumn->addWidget(m_footer);
    }
    // Scrolling to the end of the list loads the next page of a batch.
    if (QScrollArea *area = scrollArea()) {
        QScrollBar *bar = area->verticalScrollBar();
        if (!bar->property("printBillPageEnd").toBool()) {
            bar->setProperty("printBillPageEnd", true);
            const ScreenWork::Ticket self = work().alive();
            connect(bar, &QScrollBar::valueChanged, this, [self, this, bar](int v) {
                if (self && v >= bar->maximum())
                    this->listEnd();
            });
        }
    }
}

QCoro::Task<void> PrintBillPage::listEnd() {
    const ScreenWork::Ticket self = work().alive();
    if ((co_await self(m_model->loadMore())).yes())
        refresh();
}

void PrintBillPage::selectTab(int index) {
    if (index == m_model->tabIndex() && m_model->currentTemplate())
        return;
    m_model->refreshTemplateDetail(index);
}

void PrintBillPage::openHelp() { ImageUtils::openHttpUrl(QStringLiteral("mobile_print.mp4")); }

// ---- printing ----

QCoro::Task<void> PrintBillPage::printBill() { return answerTap(m_model->tapPrint(), [this] { return printData(); }); }

// The job's steps in a panel whose "取消" (or Escape) stops it; the panel comes with the first
// step and goes when the job ends. A panel closed from outside counts as a stop.
QCoro::Task<void> PrintBillPage::printData() {
    return runWithSteps([this](printjob::ReceiptJobProgress progress, std::function<void()> ended) {
        return m_model->printData(std::move(progress), std::move(ended));
    });
}

// ---- sharing ----

QCoro::Task<void> PrintBillPage::showShareSheet() {
    const ScreenWork::Ticket self = work().alive();
    const QStringList entries{tt(QStringLiteral("分享图片")), tt(QStringLiteral("分享pdf")), tt(QStringLiteral("发送邮件"))};
    ListSheetOptions o;
    o.itemCount = int(entries.size());
    o.builder = [entries](QWidget *, int i) -> QWidget * { return new QLabel(entries.at(i)); };
    const std::optional<int> picked = co_await self(showListSheet(SheetPosition::bottom, o, this));
    if (!picked)
        co_return;
    if (*picked == 0)
        co_await shareImage();
    else if (*picked == 1)
        co_await sharePdf();
    else if (*picked == 2)
        co_await sendEmail();
}

QCoro::Task<void> PrintBillPage::shareImage() {
    const std::optional<QByteArray> png = co_await m_model->shareImage();
    if (!png)
        co_return;
    co_await ImageUtils::shareFileOrText(*png, QUuid::createUuid().toString(QUuid::WithoutBraces),
                                         QStringLiteral("image/png"));
}

QCoro::Task<void> PrintBillPage::sharePdf() {
    const ScreenWork::Ticket self = work().alive();
    if (!m_model->currentTemplate() || m_model->billGone())
        co_return;
    if (m_model->batch() && m_model->tickedCount() > 1 && DialogHooks::showTips) {
        if (!co_await self(DialogTips::show(tt(QStringLiteral("当前只能处理当前一张单据的数据")))))
            co_return;
    }
    if (PrintFontSource::loaded && !PrintFontSource::loaded() && PrintFontSource::loadBuiltin &&
        !co_await self(PrintFontSource::loadBuiltin()))
        co_return;
    // A build still on the way (a goods photo downloading) ends first: the PDF holds its rows.
    if (!co_await self(PrintModel::instance().buildsSettled()) || m_model->billGone())
        co_return;
    const qint64 id = m_model->pdfBillId();
    const std::optional<QByteArray> bytes = co_await self(PrintBillPdf::buildPdfBytes(
        PrintModel::instance().currentTemplate(), m_model->currPageType(), id ? std::optional<qint64>(id) : std::nullopt));
    if (!bytes || m_model->billGone())
        co_return;
    // The save step adds the extension of the type: the bill type's name and ".pdf".
    QString name = m_model->pdfFileName();
    name.chop(4);
    co_await ImageUtils::shareFileOrText(*bytes, name, QStringLiteral("application/pdf"));
}

QCoro::Task<void> PrintBillPage::sendEmail() {
    const ScreenWork::Ticket self = work().alive();
    const auto parts = co_await self(m_model->emailParts());
    if (!parts)
        co_return;
    if (mailSender) {
        co_await mailSender(parts->picture, parts->to, parts->subject);
        co_return;
    }
    co_await SendEmailPanel::sendTpEmail(parts->picture, this, parts->to, parts->subject, QStringLiteral("png"));
}

// ---- templates ----

QCoro::Task<void> PrintBillPage::editTemplate() {
    if (!Firm::data.modifyTemplate.value_or(false)) {
        Toast::show(tt(QStringLiteral("你没有权限修改打印模板")));
        co_return;
    }
    // No template of this page has loaded: the engine's one is none of its templates.
    if (!m_model->currentTemplate())
        co_return;
    // The designer answers 0 when the template list changed.
    QCoro::Task<void> run =
        openTemplatePage(new PrintEditTemplatePage(m_model->billTypeId()), [](const QVariant &answer) {
            return answer.isValid() && answer.toLongLong() == 0 && answer.canConvert<qint64>();
        });
    co_await std::move(run);
}

QCoro::Task<void> PrintBillPage::addTemplate() {
    return openTemplatePage(new PrintSelectTemplatePage(m_model->billTypeId()),
                            [](const QVariant &answer) { return answer.isValid() && !answer.isNull(); });
}

QCoro::Task<void> PrintBillPage::openTemplatePage(QWidget *page, bool (*listChanged)(const QVariant &)) {
    const ScreenWork::Ticket self = work().alive();
    const ScreenWork::Answer<QVariant> answer = co_await self(Routes::inst().to(page));
    if (!answer.held())
        co_return;
    if (listChanged(answer.answer()))
        co_await m_model->loadTemplateList();
    else
        co_await m_model->reapplyTemplate();
}

QCoro::Task<void> PrintBillPage::configPage() {
    const ScreenWork::Ticket self = work().alive();
    const ScreenWork::Answer<QVariant> answer = co_await self(Routes::inst().to(new PrintPageConfig(m_model->currPageType())));
    if (!answer.held() || answer.answer().typeId() != QMetaType::Int)
        co_return;
    const int index = answer.answer().toInt();
    if (!isPageTypeIndex(index))
        co_return;
    co_await m_model->applyPageConfig(&PAGE_TYPES()[index]);
}

QCoro::Task<void> PrintBillPage::showLongPressMenu() {
    const ScreenWork::Ticket self = work().alive();
    const auto &tmpl = m_model->currentTemplate();
    if (!tmpl || !tmpl->id)
        co_return;
    const QStringList entries{tt(QStringLiteral("设为首选打印模板")), tt(QStringLiteral("删除模板")),
                              tt(QStringLiteral("蓝牙打印设置"))};
    ListSheetOptions o;
    o.itemCount = int(entries.size());
    o.builder = [entries](QWidget *, int i) -> QWidget * { return new QLabel(entries.at(i)); };
    o.titleWidget = new QLabel(tt(QStringLiteral("你选择了")) + QStringLiteral("：") +
                               QString::number(tmpl->pageWidth) + QStringLiteral("mm") + tmpl->name +
                               tt(QStringLiteral("模板")));
    const std::optional<int> picked = co_await self(showListSheet(SheetPosition::bottom, o, this));
    if (picked)
        co_await menuAction(*picked);
}

QCoro::Task<void> PrintBillPage::menuAction(int entry) {
    const ScreenWork::Ticket self = work().alive();
    bool held = true;
    if (entry == 0)
        held = (co_await self(m_model->topTemplate())).held();
    else if (entry == 1)
        held = (co_await self(m_model->deleteTemplate())).held();
    else if (entry == 2)
        held = (co_await self(Routes::inst().to(new ReceiptConfigPage))).held();
    if (held)
        refresh();
}

#include "moc_print_bill_page.cpp"
