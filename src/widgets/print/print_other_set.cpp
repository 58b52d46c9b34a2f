// The other-settings panel, the printer panel and the print buttons.
#include "widgets/print/print_widgets.h"

#include "model/print/print_cell.h"
#include "platform/file_services.h"
#include "ui/util/screen_work_ui.h"
#include "ui/util/font_util.h"
#include "util/dialog_hooks.h"
#include "util/dialog_tips.h"
#include "util/image_utils.h"
#include "util/language.h"
#include "util/sp_util.h"
#include "widgets/button/ex_icon_button.h"
#include "widgets/common_widget/slider_bar.h"
#include "widgets/print/print_panel_parts.h"
#include "widgets/dialog/progress_dialog.h"
#include "widgets/dialog/send_email_dialog.h"
#include "widgets/widget_theme.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QVBoxLayout>

namespace {
QLabel *otherSetHint(const QString &text) {
    auto *l = new QLabel(text);
    l->setWordWrap(true);
    l->setStyleSheet(QStringLiteral("color: grey"));
    return l;
}

ExIconButton *otherSetButton(const QString &text, std::function<void()> onPressed,
                             std::optional<QString> tooltip = std::nullopt) {
    ExIconButtonParams b;
    b.text = text;
    b.borderColor = WidgetTheme::outline();
    b.padding = EdgeInsets::symmetric(8, 4);
    b.skipTraversal = false;
    b.tooltip = tooltip;
    b.onPressed = std::move(onPressed);
    return new ExIconButton(b);
}

// A row of a text and a button at its right: a choice's title (the button kept to the right) or
// a font file's name filling the row; the text is listed in `titles`.
void otherSetRow(QVBoxLayout *col, QStringList &titles, const QString &text, bool fill, ExIconButton *button) {
    auto *row = new QHBoxLayout;
    row->addWidget(new QLabel(text), fill ? 1 : 0);
    if (!fill)
        row->addStretch(1);
    row->addWidget(button);
    col->addLayout(row);
    titles << text;
}

// A stored font path as the row shows it: the file's name.
QString otherSetFileName(const QString &path) {
    const int cut = int(qMax(path.lastIndexOf(u'\\'), path.lastIndexOf(u'/')));
    return path.mid(cut + 1);
}

QCoro::Task<std::optional<QString>> otherSetPickTtf() {
    auto *picker = platform<FilePickerService>();
    if (!picker || !picker->available())
        co_return std::nullopt;
    const QList<PickedFile> files = co_await picker->pickFiles(PickType::font, false);
    if (files.isEmpty() || files.first().path.isEmpty())
        co_return std::nullopt;
    co_return files.first().path;
}

// The PDF of "PDF" and "邮件", written off the window's thread. A long one shows its share of
// pages written with "取消" (and Escape), which stops the write: then nothing is saved or sent.
QCoro::Task<std::optional<QByteArray>> printButtonPdf(PrintDocument doc) {
    PdfWriteControl control = PdfWriteControl::stoppable();
    auto panel = std::make_shared<QPointer<CancellableProgress>>();
    auto ended = std::make_shared<bool>(false);
    control.onPages = [panel, ended, cancelled = control.cancelled](int done, int total) {
        if (*ended)
            return;
        if (!*panel && !cancelled->load()) {
            *panel = CancellableProgress::open(tt(QStringLiteral("正在处理，请稍后...")));
            (*panel)->onCancel = [cancelled] { cancelled->store(true); };
        }
        if (*panel)
            (*panel)->setProgress(done, total);
    };
    // Made outside the co_await (g++ 12 may destroy its temporaries twice).
    QCoro::Task<std::optional<QByteArray>> writing = doc.toPdfInBackground(control);
    std::optional<QByteArray> bytes = co_await std::move(writing);
    *ended = true;
    if (*panel)
        (*panel)->close();
    co_return bytes;
}
} // namespace

// ---- other settings

DesktopOtherPrintSet::DesktopOtherPrintSet(std::function<void()> onChanged, bool labelMode, QWidget *parent)
    : QWidget(parent), m_onChanged(std::move(onChanged)), m_labelMode(labelMode) {
    m_layout = new QVBoxLayout(this);
    m_layout->setContentsMargins(0, 0, 0, 0);
    build();
}

QStringList DesktopOtherPrintSet::rowTitles() const { return m_rowTitles; }

void DesktopOtherPrintSet::refresh() { buildOnNextTurn(this, work().alive(), [this] { build(); }); }

void DesktopOtherPrintSet::build() {
    if (m_content)
        m_content->deleteLater();
    m_rowTitles.clear();
    m_fontSize = nullptr;
    m_content = new QWidget(this);
    m_layout->addWidget(m_content);
    auto *col = new QVBoxLayout(m_content);
    col->setContentsMargins(0, 0, 0, 0);
    const QString heading = tt(QStringLiteral("其他设置"));
    col->addWidget(panelHeading(heading));
    m_rowTitles << heading;

    if (!m_labelMode) {
        const QString sizeTitle = tt(QStringLiteral("打印字体大小"));
        auto *row = new QHBoxLayout;
        row->addWidget(new QLabel(sizeTitle));
        row->addStretch(1);
        row->addWidget(otherSetButton(QStringLiteral("－"), [this] { stepFontSize(false); }));
        m_fontSize = new QLabel(QString::number(PrintSettings::printFontSize));
        m_fontSize->setMinimumWidth(36);
        m_fontSize->setAlignment(Qt::AlignCenter);
        row->addWidget(m_fontSize);
        row->addWidget(otherSetButton(QStringLiteral("＋"), [this] { stepFontSize(true); }));
        col->addLayout(row);
        m_rowTitles << sizeTitle;

        const QString ratioTitle = tt(QStringLiteral("英文占位比"));
        auto *label = new QLabel(ratioTitle);
        label->setToolTip(tt(QStringLiteral("调整某些字体中英文宽度比带来的显示问题")));
        SliderBarVertParams s;
        s.leading = label;
        s.min = 1.0;
        s.max = 1.4;
        s.divisions = 40;
        s.decimals = 2;
        s.value = PrintSettings::englishCharScale;
        s.onChanged = [this](double v) { setCharScale(v); };
        col->addWidget(new SliderBarVert(s));
        m_rowTitles << ratioTitle;
    }

    otherSetRow(col, m_rowTitles, tt(QStringLiteral("替换外部字体")), false,
                otherSetButton(tt(QStringLiteral("选择字体")), [this] { replaceFont(); }));
    col->addWidget(otherSetHint(tt(QStringLiteral("必须是中文齐全的*.ttf文件"))));

    if (!FontUtil::printFontPath.isEmpty())
        otherSetRow(col, m_rowTitles, otherSetFileName(FontUtil::printFontPath), true,
                    otherSetButton(tt(QStringLiteral("还原默认字体")), [this] { restoreFont(); }));

    if (!m_labelMode) {
        otherSetRow(col, m_rowTitles, tt(QStringLiteral("追加外部字体")), false,
                    otherSetButton(tt(QStringLiteral("选择字体")), [this] { appendFont(); }));
        col->addWidget(otherSetHint(
            tt(QStringLiteral("附加特殊语言符号字体ttf文件，主要用于解决特殊国家语言文字的显示和打印问题。"))));
        for (const QString &path : std::as_const(FontUtil::appendFontPaths)) {
            ExIconButton *undo =
                otherSetButton(tt(QStringLiteral("取消追加字体")), [this, path] { removeAppendedFont(path); });
            otherSetRow(col, m_rowTitles, otherSetFileName(path), true, undo);
        }
    }
}

void DesktopOtherPrintSet::changed() {
    refresh();
    if (m_onChanged)
        m_onChanged();
}

bool DesktopOtherPrintSet::stepFontSize(bool up) {
    const double size = PrintSettings::printFontSize;
    if (up ? size >= kMaxFontSize : size <= kMinFontSize)
        return false;
    PrintSettings::printFontSize = up ? size + 0.5 : size - 0.5;
    SpUtil::putDouble(QStringLiteral("desktopFontSize"), PrintSettings::printFontSize);
    if (m_fontSize)
        m_fontSize->setText(QString::number(PrintSettings::printFontSize));
    changed();
    return true;
}

bool DesktopOtherPrintSet::setCharScale(double ratio) {
    if (ratio < 1.0 || ratio > 1.4 || ratio == PrintSettings::englishCharScale)
        return false;
    PrintSettings::englishCharScale = ratio;
    SpUtil::putDouble(QStringLiteral("englishCharScale"), ratio);
    changed();
    return true;
}

QCoro::Task<void> DesktopOtherPrintSet::replaceFont() {
    const ScreenWork::Ticket self = work().alive();
    const std::optional<QString> path = co_await otherSetPickTtf();
    if (!path)
        co_return;
    if (co_await self(FontUtil::setFontPath(*path)))
        this->changed();
}

QCoro::Task<void> DesktopOtherPrintSet::restoreFont() {
    const ScreenWork::Ticket self = work().alive();
    if (co_await self(FontUtil::restoreDefaultFont()))
        this->changed();
}

QCoro::Task<void> DesktopOtherPrintSet::appendFont() {
    const ScreenWork::Ticket self = work().alive();
    const std::optional<QString> path = co_await otherSetPickTtf();
    if (!path)
        co_return;
    if (co_await self(FontUtil::appendFontBytesByFile(*path)))
        this->changed();
}

QCoro::Task<void> DesktopOtherPrintSet::removeAppendedFont(QString path) {
    const ScreenWork::Ticket self = work().alive();
    if (co_await self(FontUtil::removeAppendFonts(path)))
        this->changed();
}

// ---- the printer panel

SelectDeskTopPrinter::SelectDeskTopPrinter(std::optional<QString> printerName, OnChanged onChanged, QWidget *parent)
    : QWidget(parent), m_onChanged(std::move(onChanged)) {
    auto *col = new QVBoxLayout(this);
    col->setContentsMargins(0, 0, 0, 0);
    col->addWidget(panelHeading(tt(QStringLiteral("打印机"))));
    auto *row = new QHBoxLayout;
    m_name = new QLabel;
    m_name->setWordWrap(true);
    row->addWidget(m_name, 1);
    m_button = otherSetButton(tt(QStringLiteral("选择打印机")), [this] { openList(); });
    row->addWidget(m_button);
    col->addLayout(row);
    setPrinterName(std::move(printerName));
}

void SelectDeskTopPrinter::setPrinterName(std::optional<QString> name) {
    m_name->setText(name && !name->isEmpty() ? *name : tt(QStringLiteral("未选择打印机")));
}

QString SelectDeskTopPrinter::shownName() const { return m_name->text(); }

QList<PrinterDescription> SelectDeskTopPrinter::systemPrinters() {
    auto *service = platform<PrintService>();
    if (!service || !service->available())
        return {};
    return service->printers();
}

void SelectDeskTopPrinter::choose(const PrinterDescription &printer) {
    setPrinterName(printer.name);
    if (m_onChanged)
        m_onChanged(printer);
}

void SelectDeskTopPrinter::openList() {
    auto *menu = new QMenu(this);
    menu->setAttribute(Qt::WA_DeleteOnClose);
    const QList<PrinterDescription> printers = systemPrinters();
    if (printers.isEmpty())
        menu->addAction(tt(QStringLiteral("没有找到已安装的打印机")))->setEnabled(false);
    for (const PrinterDescription &p : printers) {
        QString text = p.name;
        if (p.isDefault)
            text += QStringLiteral("（") + tt(QStringLiteral("默认")) + QStringLiteral("）");
        auto *action = menu->addAction(text, this, [this, p] { choose(p); });
        action->setEnabled(p.available);
    }
    menu->popup(m_button->mapToGlobal(QPoint(0, m_button->height())));
}

// ---- the print buttons

DesktopPrintButton::DesktopPrintButton(DesktopPrintButtonParams params, QWidget *parent)
    : QWidget(parent), m_p(std::move(params)) {
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    ExIconButtonParams print;
    print.text = tt(QStringLiteral("立即打印"));
    print.textStyle = textStyle(15, Qt::white, true);
    print.fillColor = WidgetTheme::primary();
    print.padding = EdgeInsets::symmetric(10, 8);
    print.tooltip = tt(QStringLiteral("按选择的打印机及纸张立即打印"));
    print.skipTraversal = false;
    print.onPressed = [this] { printNow(); };
    m_buttons << new ExIconButton(print);
    row->addWidget(m_buttons.last(), 2);
    m_buttons << otherSetButton(QStringLiteral("PDF"), [this] { savePdf(); },
                                tt(QStringLiteral("将打印内容输出到pdf文件")));
    row->addWidget(m_buttons.last(), 1);
    m_buttons << otherSetButton(tt(QStringLiteral("邮件")), [this] { sendEmail(); },
                                tt(QStringLiteral("将pdf文件发送到对方邮箱")));
    row->addWidget(m_buttons.last(), 1);
    // One job at a time: the three share the document build, so all wait while one runs.
    for (ExIconButton *b : std::as_const(m_buttons))
        bindBusy(m_work, slot::job, b);
}

QCoro::Task<void> DesktopPrintButton::printNow() {
    if (!m_p.buildPdf)
        co_return;
    const ScreenWork::Busy busy = m_work.once(slot::job);
    if (!busy)
        co_return;
    const DesktopPrintButtonParams p = m_p; // the button may go while the document builds
    const std::optional<PrintDocument> doc = co_await p.buildPdf();
    if (!doc)
        co_return;
    auto *service = platform<PrintService>();
    if (!service || !service->available() || service->printers().isEmpty()) {
        // Texts made outside the co_await (g++ 12 rejects a literal's array in its operand).
        const QString tips =
            tt(QStringLiteral("没有找到已安装的打印机，请先在系统中安装打印机。\n仍可用PDF按钮把打印内容输出到pdf文件。"));
        co_await DialogTips::show(tips);
        co_return;
    }
    PrintJob job;
    job.document = *doc;
    job.name = p.docName ? p.docName() : QString();
    job.format = p.pageFormat ? p.pageFormat() : PrintPageFormat{};
    job.dynamicLayout = true;
    job.usePrinterSettings = false;
    job.landscape = p.landscape && p.landscape();
    if (p.printer)
        job.printer = p.printer();
    // The pages painted are counted in a panel whose "取消" (or Escape) stops the job at its next
    // page; a stopped job says nothing more.
    auto panel = std::make_shared<CancellableSteps>();
    const QString printing = tt(QStringLiteral("正在打印..."));
    job.progress = [panel, printing](int done, int total) { return panel->step(printing, done, total); };
    // Made outside the co_await (g++ 12 may destroy its temporaries twice).
    QCoro::Task<PrintJobResult> printTask = service->print(std::move(job));
    const PrintJobResult result = co_await std::move(printTask);
    panel->end();
    if (result.kind == PrintJobResult::Kind::Failed) {
        const QString tips = ttArgs(QStringLiteral("打印失败：%s"), {result.error});
        co_await DialogTips::show(tips);
    }
}

QCoro::Task<void> DesktopPrintButton::savePdf() {
    if (!m_p.buildPdf)
        co_return;
    const ScreenWork::Busy busy = m_work.once(slot::job);
    if (!busy)
        co_return;
    const DesktopPrintButtonParams p = m_p;
    const std::optional<PrintDocument> doc = co_await p.buildPdf();
    if (!doc)
        co_return;
    QCoro::Task<std::optional<QByteArray>> writing = printButtonPdf(*doc);
    const std::optional<QByteArray> bytes = co_await std::move(writing);
    if (!bytes)
        co_return;
    const QString name = p.docName ? p.docName() : QString();
    QCoro::Task<void> sharing = ImageUtils::shareFileOrText(*bytes, name, QStringLiteral("application/pdf"));
    co_await std::move(sharing);
}

QCoro::Task<void> DesktopPrintButton::sendEmail() {
    if (!m_p.buildPdf)
        co_return;
    const ScreenWork::Busy busy = m_work.once(slot::job);
    if (!busy)
        co_return;
    const DesktopPrintButtonParams p = m_p;
    const std::optional<PrintDocument> doc = co_await busy(p.buildPdf());
    if (!doc)
        co_return;
    QCoro::Task<std::optional<QByteArray>> writing = printButtonPdf(*doc);
    const std::optional<QByteArray> bytes = co_await busy(std::move(writing));
    if (!bytes)
        co_return;
    const QString to = p.email ? p.email().value_or(QString()) : QString();
    const QString subject = p.docName ? p.docName() : QString();
    QCoro::Task<void> sending = SendEmailPanel::sendTpEmail(*bytes, this, to, subject, QStringLiteral("pdf"));
    co_await std::move(sending);
}
