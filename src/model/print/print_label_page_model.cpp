#include "model/print/print_label_page_model.h"

#include "model/print/mobile_printer.h"
#include "model/print/receipt_print_settings.h"
#include "util/language.h"
#include "util/sp_util.h"
#include "util/toast.h"
#include "util/widgets_to_image.h"

#include <QPointer>
#include <cmath>

LabelPrintSettings LabelPrintSettings::load() {
    LabelPrintSettings s;
    s.printMode = int(SpUtil::getInt(QString::fromLatin1(kModeKey)).value_or(0));
    s.pixelRatio = int(SpUtil::getInt(QString::fromLatin1(kPixelRatioKey)).value_or(10));
    if (const auto t = SpUtil::getInt(QString::fromLatin1(kThresholdKey)))
        s.threshold = int(*t);
    s.dpi = int(SpUtil::getInt(QString::fromLatin1(kDpiKey)).value_or(203));
    return s;
}

void LabelPrintSettings::save() const {
    SpUtil::putInt(QString::fromLatin1(kModeKey), printMode);
    SpUtil::putInt(QString::fromLatin1(kPixelRatioKey), pixelRatio);
    if (threshold)
        SpUtil::putInt(QString::fromLatin1(kThresholdKey), *threshold);
    else
        SpUtil::remove(QString::fromLatin1(kThresholdKey));
    SpUtil::putInt(QString::fromLatin1(kDpiKey), dpi);
}

bool LabelPrintSettings::setPixelRatio(double value) {
    return printSettingInRange(value, kMinRatio, kMaxRatio, &pixelRatio);
}

bool LabelPrintSettings::setThreshold(double value) {
    int t = 0;
    if (!printSettingInRange(value, kMinThreshold, kMaxThreshold, &t))
        return false;
    threshold = t;
    return true;
}

PrintLabelPageModel::PrintLabelPageModel(QList<LabelGoods> *entries, QObject *parent)
    : QObject(parent), m_entries(entries) {
    settings = LabelPrintSettings::load();
}

PrintLabelPageModel::~PrintLabelPageModel() = default;

QCoro::Task<void> PrintLabelPageModel::start() {
    m_expand = SpUtil::getBool(QString::fromLatin1(kExpandKey), true);
    MobilePrinter::inst().connectStorageDevice(PrinterTypes::TSC);
    if (MobilePrinter::inst().bluetoothDevice)
        followBluetooth();
    co_await loadTemplate();
}

void PrintLabelPageModel::_refreshGoodsQty() {
    m_labelCount = 0;
    m_goodsIds.clear();
    if (!m_entries)
        return;
    for (const LabelGoods &g : std::as_const(*m_entries)) {
        if (g.qty == 0)
            continue;
        m_labelCount += m_expand ? std::fabs(std::ceil(g.qty)) : 1;
        m_goodsIds.insert(g.id.value_or(0));
    }
}

void PrintLabelPageModel::rebuildPreview() {
    for (const LabelPreviewCard &c : std::as_const(m_preview.cards))
        if (c.controller)
            c.controller->detach();
    if (!m_entries) {
        m_preview = {};
        return;
    }
    m_preview = PrintLabelModel::buildLabelPreviewList(m_template, *m_entries, m_expand, kPreviewScale);
}

QCoro::Task<void> PrintLabelPageModel::loadTemplate() {
    // A template picked meanwhile wins over this answer.
    const ScreenWork::Ticket self = m_work.latest(slot::printTemplate);
    const std::optional<LabelTemplateData> loaded =
        co_await self(PrintLabelModel::loadTemplate(self));
    if (!loaded)
        co_return;
    m_template = *loaded;
    if (m_entries && !co_await self(PrintLabelModel::buildPrintData(m_entries, m_template, self)))
        co_return;
    _refreshGoodsQty();
    rebuildPreview();
    Q_EMIT changed();
}

QCoro::Task<void> PrintLabelPageModel::chooseTemplate(LabelTemplateData picked) {
    const ScreenWork::Ticket self = m_work.latest(slot::printTemplate);
    if (picked.id)
        SpUtil::putInt(QString::fromLatin1(PrintLabelModel::kTemplateIdPref), *picked.id);
    m_template = picked;
    if (m_entries && !co_await self(PrintLabelModel::buildPrintData(m_entries, m_template, self)))
        co_return;
    rebuildPreview();
    Q_EMIT changed();
}

void PrintLabelPageModel::setExpand(bool on) {
    m_expand = on;
    SpUtil::putBool(QString::fromLatin1(kExpandKey), on);
    _refreshGoodsQty();
    rebuildPreview();
    Q_EMIT changed();
}

void PrintLabelPageModel::applySettings(const LabelPrintSettings &working) {
    settings = working;
    settings.save();
    Q_EMIT changed();
}

QString PrintLabelPageModel::printerName() const { return MobilePrinter::inst().shownName(); }

QString PrintLabelPageModel::printButtonText() const { return MobilePrinter::inst().buttonText(); }

QString PrintLabelPageModel::settingsButtonText() const {
    return (settings.printMode == 1 ? tt(QStringLiteral("图形")) : tt(QStringLiteral("指令"))) +
           QStringLiteral("，") + (settings.dpi == 300 ? QStringLiteral("300DPI") : QStringLiteral("203DPI"));
}

QString PrintLabelPageModel::modeText() const {
    return settings.printMode == 1 ? tt(QStringLiteral("所见即所得打印")) : tt(QStringLiteral("按指令打印"));
}

QString PrintLabelPageModel::summaryText() const {
    return ttArgs(tt(QStringLiteral("共 ┋%s┋ 款货品 ┋%s┋ 张标签")),
                  {QString::number(goodsCount()), QString::number(qint64(std::ceil(m_labelCount)))});
}

QString PrintLabelPageModel::templateSizeText() const {
    return tt(QStringLiteral("宽")) + QStringLiteral(" ") + QString::number(m_template.width) + QStringLiteral("mm ") +
           tt(QStringLiteral("高")) + QStringLiteral(" ") + QString::number(m_template.height) + QStringLiteral("mm");
}

PrintLabelPageModel::PrintTap PrintLabelPageModel::tapPrint() {
    return printjob::tapPrint(m_connectTaps, m_labelCount > kAskAbove);
}

QString PrintLabelPageModel::askManyText() const {
    return ttArgs(tt(QStringLiteral("标签较多...\n确认一次性打印%s张标签？")),
                  {QString::number(qint64(std::ceil(m_labelCount)))});
}

printjob::LabelJobRequest PrintLabelPageModel::jobRequest() {
    printjob::LabelJobRequest r;
    r.tmpl = m_template;
    r.entries = m_entries;
    r.keys = m_preview.keys;
    r.expand = m_expand;
    r.printMode = settings.printMode;
    r.pixelRatio = settings.pixelRatio;
    r.threshold = settings.threshold;
    r.dpi = settings.dpi;
    return r;
}

QCoro::Task<printjob::LabelJobResult> PrintLabelPageModel::printLabel(printjob::ReceiptJobProgress progress,
                                                                      std::function<void()> progressEnded) {
    // One job at a time: a second press while one runs prints nothing.
    auto busy = m_work.once(slot::print);
    if (!busy)
        co_return printjob::LabelJobResult{};
    printjob::LabelJobRequest request =
        printjob::withProgress(jobRequest(), std::move(progress), std::move(progressEnded));
    co_return co_await printjob::LabelPrintJob::printLabel(std::move(request));
}

void PrintLabelPageModel::followBluetooth() {
    m_follow.start(this, [this] { Q_EMIT changed(); }, [this](bool on) {
        if (!printjob::adapterLost(on))
            return;
        [](ScreenWork::Ticket self, PrintLabelPageModel *model) -> QCoro::Task<void> {
            // The notice is shown even when the page closed meanwhile.
            const bool open = co_await self(printjob::pauseMs(2000));
            Toast::show(tt(QStringLiteral("蓝牙没有打开")));
            if (open)
                Q_EMIT model->changed();
        }(m_work.alive(), this);
    });
}

QCoro::Task<void> PrintLabelPageModel::close() { return m_follow.close(); }

#include "moc_print_label_page_model.cpp"
