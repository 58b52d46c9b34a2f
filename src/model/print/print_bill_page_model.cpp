#include "model/print/print_bill_page_model.h"

#include "model/bill/bill_list_model.h"
#include "model/bill/bill_model.h"
#include "model/config/firm.h"
#include "model/print/mobile_printer.h"
#include "model/print/print_model.h"
#include "util/dialog_hooks.h"
#include "util/dialog_tips.h"
#include "util/image_utils.h"
#include "util/language.h"
#include "util/toast.h"
#include "util/widgets_to_image.h"

#include <QPainter>
#include <QPen>
#include <cmath>

QSizeF PrintBillPageBill::size() const {
    double w = 0, h = 0;
    for (const PrintPagePaint &o : paints) {
        w = qMax(w, std::ceil(o.pageWidth));
        h += std::ceil(o.pageHeight);
    }
    return {w, h};
}

void PrintBillPageBill::paint(QPainter &p) const {
    // a band of the bill draws only the pages it shows
    const QRectF shown = p.hasClipping() ? p.clipBoundingRect() : QRectF();
    double top = 0;
    for (qsizetype i = 0; i < pages.size() && i < paints.size(); ++i) {
        const PrintPagePaint &o = paints.at(i);
        const double w = std::ceil(o.pageWidth), h = std::ceil(o.pageHeight);
        if (shown.isValid() && (top + h < shown.top() || top > shown.bottom())) {
            top += h;
            continue;
        }
        p.save();
        p.translate(0, top);
        p.fillRect(QRectF(0, 0, w, h), Qt::white);
        PrintBillPdf::paintPage(p, pages.at(i), o);
        if (i + 1 < pages.size()) {
            QPen pen(QColor::fromRgba(0xFFA5A5A5));
            pen.setWidthF(0.6);
            p.setPen(pen);
            p.drawLine(QPointF(0, o.pageHeight - 0.3), QPointF(o.pageWidth, o.pageHeight - 0.3));
        }
        p.restore();
        top += h;
    }
}

PrintBillPageModel::PrintBillPageModel(BM *bill, BillListModel *list, QObject *parent)
    : QObject(parent), m_list(list), m_currPageType(&PAGE_TYPES()[0]) {
    m_batch = list && !list->billList.isEmpty();
    if (m_batch) {
        m_billModel = BM::newBill(this);
    } else if (bill) {
        m_billModel = bill;
        m_hadBill = true;
        connect(bill, &QObject::destroyed, this, [this] { Q_EMIT billDeleted(); }, Qt::QueuedConnection);
    }
    m_generation = m_work.latest(slot::generation);
}

PrintBillPageModel::~PrintBillPageModel() {
    for (const auto &p : std::as_const(m_previews))
        if (p->capture)
            p->capture->detach();
}

int PrintBillPageModel::tickedCount() const { return m_list ? m_list->selectCount : 0; }

QCoro::Task<bool> PrintBillPageModel::open() {
    bool found = false;
    if (m_batch) {
        for (const BillListData &row : std::as_const(m_list->billList))
            if (row.isSelected.value_or(false)) {
                m_billId = row.id.value_or(0);
                m_billTypeId = row.typeId.value_or(BillType::Opening);
                found = true;
                break;
            }
    } else if (m_billModel) {
        m_billId = m_billModel->id;
        m_billTypeId = m_billModel->typeId;
        found = true;
    }
    if (!found) {
        if (DialogHooks::showTips) {
            TipsRequest tips{tt(QStringLiteral("单据为空, 无法加载...."))};
            co_await DialogHooks::showTips(std::move(tips));
        }
        co_return false;
    }
    MobilePrinter::inst().connectStorageDevice(PrinterTypes::ESC);
    if (MobilePrinter::inst().bluetoothDevice)
        followBluetooth();
    readSettings();
    co_return true;
}

int PrintBillPageModel::tabIndexAfter(int oldIndex, int newCount) {
    return oldIndex >= 0 && oldIndex < newCount ? oldIndex : 0;
}

QCoro::Task<void> PrintBillPageModel::loadTemplateList() {
    const ScreenWork::Ticket self = m_work.alive();
    const qsizetype before = m_templates.size();
    std::optional<QList<TemplateListData>> list = co_await self(PrintModel::instance().loadTemplateList(m_billTypeId));
    if (!list)
        co_return;
    m_templates = std::move(*list);
    if (m_templates.isEmpty()) {
        Toast::show(tt(QStringLiteral("模板为空，无法加载打印数据!")));
        Q_EMIT tabsChanged();
        co_return;
    }
    if (m_templates.size() != before)
        m_tabIndex = tabIndexAfter(m_tabIndex, int(m_templates.size()));
    // Names and order may change with the same count (a template preferred).
    Q_EMIT tabsChanged();
    co_await refreshTemplateDetail(m_tabIndex);
}

void PrintBillPageModel::writePageType(const PrtTemplateData &t, PrintPageType &row) {
    row.pageDiv = int(qMax<qint64>(1, t.pageDiv));
    row.printType = int(t.printType);
    row.landscape = t.landscape;
    row.pageNo = int(t.pageNo);
    if (t.marginLeft)
        row.mLeft = *t.marginLeft;
    if (t.marginRight)
        row.mRight = *t.marginRight;
    if (t.marginTop)
        row.mTop = *t.marginTop;
    if (t.marginBottom)
        row.mBottom = *t.marginBottom;
}

void PrintBillPageModel::copyPageType(const PrintPageType &row, PrtTemplateData &t) {
    t.pageType = &row - PAGE_TYPES().data();
    t.printType = row.printType;
    t.marginLeft = row.mLeft;
    t.marginRight = row.mRight;
    t.marginTop = row.mTop;
    t.marginBottom = row.mBottom;
    t.pageDiv = row.pageDiv;
    t.landscape = row.landscape;
    t.pageNo = row.pageNo;
}

QCoro::Task<void> PrintBillPageModel::refreshTemplateDetail(int index) {
    // A later pick of another template makes this one's answers stale.
    const ScreenWork::Ticket self = m_work.latest(slot::printTemplate);
    if (index < 0 || index >= m_templates.size())
        co_return;
    m_tabIndex = index;
    const std::optional<qint64> id = m_templates.at(index).id;
    if (!id)
        co_return;
    const std::optional<PrtTemplateData> loaded = co_await self(PrintModel::instance().loadTemplateDetail(*id));
    if (!loaded)
        co_return;
    if (!isPageTypeIndex(loaded->pageType)) {
        Toast::show(tt(QStringLiteral("无法加载打印模板!")));
        co_return;
    }
    m_template = *loaded;
    PrintPageType &row = PAGE_TYPES()[int(loaded->pageType)];
    writePageType(*loaded, row);
    m_currPageType = &row;
    if (!PrintModel::instance().initTemplate(*loaded))
        co_return;
    if (!co_await self(loadPrintData(true)))
        co_return;
    if (co_await self(buildPreviews()))
        Q_EMIT changed();
}

QCoro::Task<void> PrintBillPageModel::reapplyTemplate() {
    const ScreenWork::Ticket self = m_work.latest(slot::printTemplate);
    if (!m_template || !PrintModel::instance().initTemplate(*m_template))
        co_return;
    if (!co_await self(loadPrintData(true)))
        co_return;
    if (co_await self(buildPreviews()))
        Q_EMIT changed();
}

QCoro::Task<std::shared_ptr<PrintBillPageBill>> PrintBillPageModel::buildPreview(qint64 id, BillType typeId,
                                                                                QString email) {
    auto preview = std::make_shared<PrintBillPageBill>();
    preview->id = id;
    preview->typeId = typeId;
    preview->partnerEmail = std::move(email);
    preview->capture = std::make_shared<WidgetsToImageController>();
    if (!m_template)
        co_return preview;
    const PrtTemplateData tmpl = PrintModel::instance().currentTemplate();
    PrintPageType *paper = m_currPageType;
    preview->pages = co_await PrintBillPdf::_buildPageContent(tmpl, paper, id ? std::optional<qint64>(id) : std::nullopt,
                                                             false);
    if (!paper)
        co_return preview;
    PrintPagePaint opt = PrintBillPdf::paintOptions(*paper, tmpl, int(preview->pages.size()), false);
    for (int i = 0; i < preview->pages.size(); ++i) {
        const QSizeF size = PrintBillPdf::pageSize(*paper, preview->pages.at(i));
        opt.pageIndex = i;
        opt.pageWidth = size.width();
        opt.pageHeight = size.height();
        preview->paints << opt;
    }
    if (!preview->pages.isEmpty()) {
        std::weak_ptr<PrintBillPageBill> weak = preview;
        preview->capture->attach(preview->size(), [weak](QPainter &p) {
            if (auto shown = weak.lock())
                shown->paint(p);
        });
    }
    co_return preview;
}

QCoro::Task<void> PrintBillPageModel::buildPreviews() {
    // A load of this generation may append meanwhile: only the entries there now are rebuilt.
    const ScreenWork::Ticket ticket = m_generation;
    const QList<std::shared_ptr<PrintBillPageBill>> shown = m_previews;
    QList<std::shared_ptr<PrintBillPageBill>> built;
    for (const auto &p : shown) {
        std::optional<std::shared_ptr<PrintBillPageBill>> fresh =
            co_await ticket(buildPreview(p->id, p->typeId, p->partnerEmail));
        if (!fresh)
            co_return;
        built << *fresh;
    }
    for (qsizetype i = 0; i < built.size() && i < m_previews.size(); ++i) {
        if (m_previews.at(i) != shown.at(i))
            continue;
        m_previews.at(i)->capture->detach();
        m_previews[i] = built.at(i);
    }
}

QCoro::Task<void> PrintBillPageModel::loadPrintData(bool reset) {
    PrintModel &engine = PrintModel::instance();
    if (reset)
        m_generation = m_work.latest(slot::generation);
    const ScreenWork::Ticket ticket = m_generation;
    if (!m_batch) {
        m_allLoaded = true;
        m_previews.clear();
        auto entry = std::make_shared<PrintBillPageBill>();
        entry->id = m_billId;
        entry->typeId = m_billTypeId;
        entry->partnerEmail = m_billModel ? m_billModel->tp.email.value_or(QString()) : QString();
        entry->capture = std::make_shared<WidgetsToImageController>();
        m_previews << entry;
        if (m_billModel)
            co_await engine.buildPrintData(m_billModel);
        co_return;
    }
    // A reset does not wait for a running load: that one belongs to the older generation and
    // drops what it built; the new one loads into a bill of its own.
    if (reset) {
        if (m_loading)
            m_billModel = BM::newBill(this);
        m_loading = false;
        engine.clearBillPrintData();
        for (const auto &p : std::as_const(m_previews))
            p->capture->detach();
        m_previews.clear();
        m_pageNo = 1;
        m_allLoaded = false;
    }
    if (m_loading || m_allLoaded)
        co_return;
    m_loading = true;
    Q_EMIT changed();
    const QPointer<BM> bill = m_billModel;
    QList<BatchPrintBillData> page;
    if (m_list) {
        std::optional<QList<BatchPrintBillData>> got = co_await ticket(m_list->getBatchPrintBill(m_pageNo));
        if (!got)
            co_return;
        page = std::move(*got);
    }
    if (!bill)
        co_return;
    for (const BatchPrintBillData &entry : page) {
        const qint64 id = entry.id.value_or(0);
        const BillType typeId = entry.typeId.value_or(BillType::Opening);
        QString email;
        if (!engine.billRowMap.contains(std::optional<qint64>(id))) {
            const ScreenWork::Answer<bool> loaded = co_await ticket(bill->loadBillInfo(id, typeId));
            if (!loaded.held() || !bill)
                co_return;
            if (loaded.answer()) {
                email = bill->tp.email.value_or(QString());
                if (!co_await ticket(engine.buildPrintData(bill)))
                    co_return;
            }
        }
        std::optional<std::shared_ptr<PrintBillPageBill>> preview = co_await ticket(buildPreview(id, typeId, email));
        if (!preview)
            co_return;
        m_previews << *preview;
    }
    ++m_pageNo;
    if (page.size() < kBatchPageSize)
        m_allLoaded = true;
    m_loading = false;
    Q_EMIT changed();
}

QCoro::Task<bool> PrintBillPageModel::loadMore() {
    if (!m_batch || m_loading || m_allLoaded)
        co_return false;
    co_await loadPrintData(false);
    co_return true;
}

qint64 PrintBillPageModel::pdfBillId() const { return m_billModel ? m_billModel->id : 0; }
BillType PrintBillPageModel::pdfBillTypeId() const { return m_billModel ? m_billModel->typeId : m_billTypeId; }

QString PrintBillPageModel::pdfFileName() const {
    return Firm::billTypeName(pdfBillTypeId()) + QStringLiteral(".pdf");
}

QCoro::Task<void> PrintBillPageModel::applyPageConfig(PrintPageType *row) {
    const ScreenWork::Ticket self = m_work.alive();
    if (!row || !m_template || billGone())
        co_return;
    copyPageType(*row, *m_template);
    m_currPageType = row;
    PrintModel &engine = PrintModel::instance();
    // Without the template right the change holds for this run only.
    if (Firm::data.modifyTemplate.value_or(false)) {
        PrtTemplateData head = *m_template;
        head.row.clear();
        engine.updateTemplate(head);
    }
    if (!engine.initTemplate(*m_template))
        co_return;
    if (!co_await self(loadPrintData(true)))
        co_return;
    if (!co_await self(buildPreviews()))
        co_return;
    readSettings();
    Q_EMIT changed();
}

QCoro::Task<bool> PrintBillPageModel::topTemplate() {
    const ScreenWork::Ticket self = m_work.alive();
    if (!m_template || !m_template->id)
        co_return false;
    if (!(co_await self(PrintModel::instance().topTemplate(*m_template->id))).yes())
        co_return false;
    m_tabIndex = 0;
    co_await loadTemplateList();
    co_return true;
}

QCoro::Task<bool> PrintBillPageModel::deleteTemplate() {
    const ScreenWork::Ticket self = m_work.alive();
    if (!m_template || !m_template->id)
        co_return false;
    if (m_templates.size() <= 1) {
        Toast::show(tt(QStringLiteral("不能删除全部打印模板")));
        co_return false;
    }
    ConfirmRequest ask;
    ask.content = tt(QStringLiteral("警告\n\n删除后件不可恢复！\n\n需要删除模板吗？"));
    if (!DialogHooks::showConfirm || !(co_await self(DialogHooks::showConfirm(ask))).yes())
        co_return false;
    if (!(co_await self(PrintModel::instance().deleteTemplate(*m_template->id))).yes())
        co_return false;
    m_tabIndex = 0;
    co_await loadTemplateList();
    co_return true;
}

QString PrintBillPageModel::printerName() const { return MobilePrinter::inst().shownName(); }

QString PrintBillPageModel::printButtonText() const { return MobilePrinter::inst().buttonText(); }

QString PrintBillPageModel::printCountText() const {
    if (m_batch || !m_billModel || m_billModel->printCount <= 0)
        return {};
    return ttArgs(tt(QStringLiteral("已打印 %s 次")), {QString::number(m_billModel->printCount)});
}

PrintBillPageModel::PrintTap PrintBillPageModel::tapPrint() { return printjob::tapPrint(m_connectTaps); }

printjob::ReceiptJobRequest PrintBillPageModel::jobRequest() const {
    printjob::ReceiptJobRequest r;
    const PrintModel &engine = PrintModel::instance();
    for (const auto &p : m_previews) {
        printjob::ReceiptJobBill bill;
        bill.id = p->id;
        const auto it = engine.billRowMap.find(p->id ? std::optional<qint64>(p->id) : std::nullopt);
        if (it != engine.billRowMap.end())
            bill.rows = it->second;
        bill.capture = p->capture;
        r.bills << bill;
    }
    r.batch = m_batch;
    r.tickedCount = tickedCount();
    r.printMode = settings.printMode;
    r.pixelRatio = settings.pixelRatio;
    r.threshold = settings.threshold;
    r.printerWidthDots = int(engine.maxImageWidth.value_or(576));
    if (m_template)
        r.templateMarginLeft = m_template->marginLeft;
    r.receiptConfig = Firm::receiptConfig;
    return r;
}

QCoro::Task<printjob::ReceiptJobResult> PrintBillPageModel::printData(printjob::ReceiptJobProgress progress,
                                                                      std::function<void()> progressEnded) {
    // One job at a time: a second press while one runs prints nothing.
    auto busy = m_work.once(slot::print);
    if (!busy)
        co_return printjob::ReceiptJobResult{};
    printjob::ReceiptJobRequest request =
        printjob::withProgress(jobRequest(), std::move(progress), std::move(progressEnded));
    // Commands print on the printer's fixed grid: the rows are built again for it; the preview
    // and the pictures keep the print font's widths.
    if (request.printMode == 0 && !MobilePrinter::inst().cloudDevice) {
        const ScreenWork::Ticket self = m_work.alive();
        for (printjob::ReceiptJobBill &bill : request.bills) {
            std::optional<QList<PrintRowPtr>> grid = co_await self(
                PrintModel::instance().buildGridRows(bill.id ? std::optional<qint64>(bill.id) : std::nullopt));
            if (!grid)
                co_return printjob::ReceiptJobResult{};
            if (!grid->isEmpty())
                bill.rows = std::move(*grid);
        }
    }
    co_return co_await printjob::ReceiptPrintJob::printData(std::move(request));
}

namespace {
QCoro::Task<bool> printPageAskPartial(int ticked, int loaded) {
    ConfirmRequest ask;
    ask.content = ttArgs(tt(QStringLiteral("你批量选择了【%s】张单据进行处理，当前没有加载完全，可上滑加载全部数据后重试。"
                                           "确认只处理当前 %s 张单据吗？")),
                         {QString::number(ticked), QString::number(loaded)});
    co_return DialogHooks::showConfirm && co_await DialogHooks::showConfirm(ask);
}

} // namespace

QCoro::Task<std::optional<QByteArray>> PrintBillPageModel::shareImage(double pixelRatio) {
    const ScreenWork::Ticket self = m_work.alive();
    if (m_previews.isEmpty())
        co_return std::nullopt;
    if (m_batch && m_previews.size() < tickedCount()) {
        if (!(co_await self(printPageAskPartial(tickedCount(), int(m_previews.size())))).yes())
            co_return std::nullopt;
    }
    Toast::show(tt(QStringLiteral("正在构建图片......")), 10000);
    // The bills are painted straight into the one picture: no capture is decoded again.
    QList<std::shared_ptr<WidgetsToImageController>> regions;
    for (const auto &p : std::as_const(m_previews))
        regions << p->capture;
    QCoro::Task<ImageUtils::SharePicture> painting = ImageUtils::paintRegionsVertically(regions, pixelRatio);
    const ImageUtils::SharePicture picture = co_await std::move(painting);
    Toast::dismissAll();
    if (!picture.error.isEmpty()) {
        // The reason is for the log; the user reads that no picture could be made.
        qWarning("bill picture: %s", qPrintable(picture.error));
        Toast::show(ttArgs(tt(QStringLiteral("分享失败: %s")), {tt(QStringLiteral("图片生成失败"))}));
    }
    co_return picture.png;
}

QCoro::Task<std::optional<PrintBillPageModel::EmailParts>> PrintBillPageModel::emailParts(double pixelRatio) {
    const ScreenWork::Ticket self = m_work.alive();
    if (m_previews.isEmpty())
        co_return std::nullopt;
    if (m_batch && tickedCount() > 1) {
        if (!co_await self(DialogTips::show(tt(QStringLiteral("当前只能处理当前一张单据的数据")))))
            co_return std::nullopt;
    }
    Toast::show(tt(QStringLiteral("正在构建图片......")), 10000);
    const std::shared_ptr<PrintBillPageBill> first = m_previews.first();
    QCoro::Task<ImageUtils::SharePicture> painting =
        ImageUtils::paintRegionsVertically({first->capture}, pixelRatio, false);
    const ImageUtils::SharePicture picture = co_await std::move(painting);
    Toast::dismissAll();
    if (!picture.error.isEmpty()) {
        qWarning("bill picture for the e-mail: %s", qPrintable(picture.error));
        Toast::show(tt(QStringLiteral("图片生成失败")));
    }
    if (!self || !picture.png)
        co_return std::nullopt;
    co_return EmailParts{*picture.png, first->partnerEmail, Firm::billTypeName(first->typeId)};
}

void PrintBillPageModel::followBluetooth() {
    m_follow.start(this, [this] { Q_EMIT changed(); }, [this](bool on) { adapterChanged(on); });
}

void PrintBillPageModel::adapterChanged(bool on) {
    if (!printjob::adapterLost(on))
        return;
    [](QPointer<PrintBillPageModel>) -> QCoro::Task<void> {
        co_await printjob::pauseMs(2000);
        Toast::show(tt(QStringLiteral("蓝牙没有打开")));
    }(QPointer<PrintBillPageModel>(this));
}

QCoro::Task<void> PrintBillPageModel::close() { return m_follow.close(); }

#include "moc_print_bill_page_model.cpp"
