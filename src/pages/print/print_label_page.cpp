#include "pages/print/print_label_page.h"

#include "nav/form_routes.h"
#include "model/print/label_painter.h"
#include "model/print/mobile_printer.h"
#include "pages/print/label_select_goods_widget.h"
#include "pages/print/label_select_template_widget.h"
#include "pages/print/label_template_page.h"
#include "pages/print/mobile_print_page.h"
#include "pages/print/print_form_parts.h"
#include "pages/print/print_scan_page.h"
#include "ui/util/screen_work_ui.h"
#include "util/dialog_hooks.h"
#include "util/language.h"
#include "util/toast.h"
#include "widgets/common_widget/slider_bar.h"
#include "widgets/dialog/dialog_function.h"
#include "widgets/dialog/progress_dialog.h"
#include "widgets/widget_theme.h"

#include <QCheckBox>
#include <QFontMetrics>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPaintEvent>
#include <QPushButton>
#include <QVBoxLayout>
#include <cmath>

namespace {
const QColor kLabelPageBand(0xE3, 0xF2, 0xFD);

// A small white text turned 90 degrees, read from below, on the band's colour.
class PrintLabelPageHint : public QWidget {
public:
    explicit PrintLabelPageHint(const QString &text, QWidget *parent = nullptr) : QWidget(parent), m_text(text) {
        setFont(textStyle(10).font());
        const QFontMetrics fm(font());
        setFixedSize(fm.height() + 4, fm.horizontalAdvance(m_text) + 8);
    }
    QString text() const { return m_text; }

protected:
    void paintEvent(QPaintEvent *) override {
        QPainter p(this);
        p.fillRect(rect(), kLabelPageBand);
        p.setPen(Qt::white);
        p.translate(0, height());
        p.rotate(-90);
        p.drawText(QRect(0, 0, height(), width()), Qt::AlignCenter, m_text);
    }

private:
    QString m_text;
};

// The label cards one under the other on a light blue band.
class PrintLabelPageStrip : public QWidget {
public:
    // Both are the model's own and change in place: a new template changes the pitch.
    PrintLabelPageStrip(const LabelPreview *preview, const LabelTemplateData *tmpl, QWidget *parent = nullptr)
        : QWidget(parent), m_preview(preview), m_template(tmpl) {
        const int n = int(preview->cards.size());
        setFixedSize(qMax(1, int(std::ceil(double(tmpl->width) * PrintLabelPageModel::kPreviewScale + 16))),
                     qMax(1, int(std::ceil(pitch() * n))));
    }
    double pitch() const { return double(m_template->height + m_template->gap) * PrintLabelPageModel::kPreviewScale; }

protected:
    void paintEvent(QPaintEvent *e) override {
        QPainter p(this);
        p.fillRect(e->rect(), kLabelPageBand);
        const double step = pitch();
        for (int i = 0; i < m_preview->cards.size(); ++i) {
            const LabelPreviewCard &c = m_preview->cards.at(i);
            if (!c.goods)
                continue;
            printform::paintCard(p, c, QPointF(8, i * step + c.margin));
        }
    }
    void mouseReleaseEvent(QMouseEvent *) override {
        if (onTap)
            onTap();
    }

public:
    std::function<void()> onTap;

private:
    const LabelPreview *m_preview;
    const LabelTemplateData *m_template;
};

// A whole-number slider of the settings dialog, one step a unit.
SliderBarVert *labelPageSlider(const QString &title, int min, int max, double value,
                               std::function<void(double)> onChanged) {
    SliderBarVertParams p;
    p.leading = new QLabel(title);
    p.min = min;
    p.max = max;
    p.divisions = int(p.max - p.min);
    p.value = value;
    p.decimals = 0;
    p.onChanged = std::move(onChanged);
    return new SliderBarVert(p);
}

QString labelPageMarked(const QString &text) {
    // "┋" spans stand out.
    const QStringList parts = text.split(QStringLiteral("┋"));
    QString html;
    for (qsizetype i = 0; i < parts.size(); ++i)
        html += i % 2 ? QStringLiteral("<b style='color:#FB7135'>%1</b>").arg(parts.at(i).toHtmlEscaped())
                      : parts.at(i).toHtmlEscaped();
    return html;
}
} // namespace

PrintLabelPage::PrintLabelPage(QList<LabelGoods> *entries, QWidget *parent)
    : MobilePrintPage(PrinterTypes::TSC, parent), m_model(new PrintLabelPageModel(entries, this)) {
    setObjectName(QStringLiteral("PrintLabelPage"));
    connect(m_model, &PrintLabelPageModel::changed, this, [this] { refresh(); });
}

PrintLabelPage::~PrintLabelPage() {
    if (!m_closing)
        m_model->close();
}

QCoro::Task<void> PrintLabelPage::open(QList<LabelGoods> entries) {
    ToOptions o;
    o.maxWindow = true;
    co_await Routes::inst().to(new PrintLabelPage(&entries), o);
}

QWidget *PrintLabelPage::title() {
    auto *label = new QLabel(tt(QStringLiteral("货品标签打印")));
    label->setFont(textStyle(16, {}, true).font());
    return label;
}

QWidget *PrintLabelPage::buildBody() {
    auto *body = new QWidget;
    auto *col = new QVBoxLayout(body);
    col->setContentsMargins(10, 6, 10, 6);
    col->setSpacing(6);

    auto *tmplRow = new QHBoxLayout;
    auto *tmplText = new QVBoxLayout;
    m_templateName = new QLabel;
    m_templateName->setFont(textStyle(14, {}, true).font());
    m_templateSize = new QLabel;
    tmplText->addWidget(m_templateName);
    tmplText->addWidget(m_templateSize);
    tmplRow->addLayout(tmplText, 1);
    auto *more = new QPushButton(tt(QStringLiteral("更多模板")));
    more->setObjectName(QStringLiteral("moreTemplates"));
    connect(more, &QPushButton::clicked, this, [this] { moreTemplates(); });
    tmplRow->addWidget(more);
    col->addLayout(tmplRow);

    auto *setRow = new QHBoxLayout;
    auto *setText = new QVBoxLayout;
    auto *setTitle = new QLabel(tt(QStringLiteral("打印设置")));
    setTitle->setFont(textStyle(14, {}, true).font());
    m_modeText = new QLabel;
    setText->addWidget(setTitle);
    setText->addWidget(m_modeText);
    setRow->addLayout(setText, 1);
    m_settingsButton = new QPushButton;
    m_settingsButton->setObjectName(QStringLiteral("settings"));
    connect(m_settingsButton, &QPushButton::clicked, this, [this] { openSettings(); });
    setRow->addWidget(m_settingsButton);
    col->addLayout(setRow);

    auto *qtyRow = new QHBoxLayout;
    m_expand = new QCheckBox(tt(QStringLiteral("数量展开")));
    m_expand->setToolTip(tt(QStringLiteral("展开即按货品数量打印标签张数，关闭则按货品款数打印张数")));
    m_expand->setChecked(m_model->expand());
    connect(m_expand, &QCheckBox::clicked, this, [this](bool on) { m_model->setExpand(on); });
    qtyRow->addWidget(m_expand);
    auto *summary = new QPushButton;
    summary->setFlat(true);
    summary->setObjectName(QStringLiteral("summary"));
    auto *sl = new QHBoxLayout(summary);
    sl->setContentsMargins(0, 0, 0, 0);
    m_summary = new QLabel;
    m_summary->setTextFormat(Qt::RichText);
    sl->addWidget(m_summary);
    summary->setMinimumHeight(28);
    connect(summary, &QPushButton::clicked, this, [this] { openGoodsList(); });
    qtyRow->addWidget(summary, 1);
    col->addLayout(qtyRow);

    auto *band = new QWidget;
    band->setObjectName(QStringLiteral("previewBand"));
    auto *bandRow = new QHBoxLayout(band);
    bandRow->setContentsMargins(0, 0, 0, 0);
    auto *hint = new PrintLabelPageHint(tt(QStringLiteral("点击标签可修改细节")));
    hint->setObjectName(QStringLiteral("labelHint"));
    bandRow->addWidget(hint, 0, Qt::AlignTop);
    auto *strip = new PrintLabelPageStrip(&m_model->preview(), &m_model->labelTemplate());
    strip->setObjectName(QStringLiteral("labelStrip"));
    strip->onTap = [this] { editTemplate(); };
    m_strip = strip;
    bandRow->addWidget(strip, 0, Qt::AlignHCenter);
    bandRow->addStretch(1);
    col->addWidget(band);

    // The print button floats at the window's lower right over the previews: a long run of
    // labels must not push it out of sight. The room under the last label lets it scroll clear.
    if (!m_printButton) {
        m_printButton = new QPushButton(this);
        m_printButton->setObjectName(QStringLiteral("printButton"));
        m_printButton->setFixedSize(100, 100);
        m_printButton->setStyleSheet(QStringLiteral("QPushButton{border-radius:50px;background:%1;color:white;}")
                                         .arg(WidgetTheme::primary().name()));
        connect(m_printButton, &QPushButton::clicked, this, [this] { runPressTask(m_printButton, printTap()); });
    }
    col->addSpacing(m_printButton->height() + 2 * kPrintButtonMargin);
    col->addStretch(1);
    placePrintButton();
    refresh();
    return body;
}

QCoro::Task<void> PrintLabelPage::initData() {
    const ScreenWork::Ticket self = work().alive();
    if (co_await self(m_model->start()))
        rebuildBody();
}

void PrintLabelPage::onCancelInfo() {
    m_closing = true;
    m_model->close();
    InfoPageState::onCancelInfo();
}

void PrintLabelPage::placePrintButton() {
    if (!m_printButton)
        return;
    m_printButton->move(width() - m_printButton->width() - kPrintButtonMargin,
                        height() - m_printButton->height() - kPrintButtonMargin);
    m_printButton->show();
    m_printButton->raise();
}

void PrintLabelPage::resizeEvent(QResizeEvent *e) {
    MobilePrintPage::resizeEvent(e);
    placePrintButton();
}

void PrintLabelPage::refresh() {
    if (!m_printButton)
        return;
    const QString name = m_model->printerName();
    m_printerName->setText(name);
    m_printerName->setVisible(!name.isEmpty());
    m_templateName->setText(m_model->labelTemplate().name);
    m_templateSize->setText(m_model->templateSizeText());
    m_modeText->setText(m_model->modeText());
    m_settingsButton->setText(m_model->settingsButtonText());
    m_expand->setChecked(m_model->expand());
    m_summary->setText(labelPageMarked(m_model->summaryText()));
    m_printButton->setText(m_model->printButtonText());
    // The cards follow the model's preview, which a recount or a new template replaces.
    if (auto *strip = static_cast<PrintLabelPageStrip *>(m_strip)) {
        const LabelTemplateData &t = m_model->labelTemplate();
        const double pitch = double(t.height + t.gap) * PrintLabelPageModel::kPreviewScale;
        strip->setFixedSize(qMax(1, int(std::ceil(double(t.width) * PrintLabelPageModel::kPreviewScale + 16))),
                            qMax(1, int(std::ceil(pitch * cardCount()))));
        strip->update();
    }
}

QCoro::Task<void> PrintLabelPage::printTap() {
    const ScreenWork::Ticket self = work().alive();
    const printjob::PrintTap tap = m_model->tapPrint();
    if (tap == printjob::PrintTap::Ask) {
        ConfirmRequest ask;
        ask.content = m_model->askManyText();
        if (!DialogHooks::showConfirm || !(co_await self(DialogHooks::showConfirm(ask))).yes())
            co_return;
    }
    // Made outside the co_await (g++ 12 may destroy its temporaries twice).
    QCoro::Task<void> answer = answerTap(tap, [this] { return printLabels(); });
    co_await std::move(answer);
}

// The job's steps in a panel whose "取消" (or Escape) stops it at its next label; the panel
// comes with the first step and goes when the job ends.
QCoro::Task<void> PrintLabelPage::printLabels() {
    return runWithSteps([this](printjob::ReceiptJobProgress progress, std::function<void()> ended) {
        return m_model->printLabel(std::move(progress), std::move(ended));
    });
}

QCoro::Task<void> PrintLabelPage::moreTemplates() {
    const ScreenWork::Ticket self = work().alive();
    QList<LabelGoods> *entries = m_model->entries();
    if (!entries || entries->isEmpty())
        co_return;
    const ScreenWork::Answer<QVariant> answer = co_await self(Routes::inst().to(new LabelSelectTemplateWidget(entries->first())));
    if (!answer.held() || !answer.answer().canConvert<LabelTemplateData>())
        co_return;
    co_await m_model->chooseTemplate(answer.answer().value<LabelTemplateData>());
}

QCoro::Task<void> PrintLabelPage::openGoodsList() {
    const ScreenWork::Ticket self = work().alive();
    const ScreenWork::Answer<QVariant> answer = co_await self(Routes::inst().to(new LabelSelectGoodsWidget(m_model->entries())));
    if (!answer.held() || answer.answer().typeId() != QMetaType::Bool || !answer.answer().toBool())
        co_return;
    m_model->_refreshGoodsQty();
    m_model->rebuildPreview();
    refresh();
}

QCoro::Task<void> PrintLabelPage::editTemplate() {
    const ScreenWork::Ticket self = work().alive();
    QList<LabelGoods> *entries = m_model->entries();
    if (!entries || entries->isEmpty())
        co_return;
    LabelTemplateData edited = m_model->labelTemplate();
    const ScreenWork::Answer<QVariant> answer =
        co_await self(Routes::inst().to(new LabelTemplatePage(&edited, entries->first())));
    if (answer.held() && answer.answer().typeId() == QMetaType::Bool && answer.answer().toBool())
        co_await m_model->loadTemplate();
}

QCoro::Task<bool> PrintLabelPage::openSettings() {
    const ScreenWork::Ticket self = work().alive();
    const auto ask = settingsDialog ? settingsDialog : &PrintLabelPage::runSettingsDialog;
    const std::optional<LabelPrintSettings> saved = co_await self(ask(m_model->settings));
    if (!saved)
        co_return false;
    m_model->applySettings(*saved);
    co_return true;
}

QCoro::Task<std::optional<LabelPrintSettings>> PrintLabelPage::runSettingsDialog(LabelPrintSettings start) {
    // The dialog works on its own copy; only "保存" hands it back.
    auto working = std::make_shared<LabelPrintSettings>(start);
    auto *content = new QWidget;
    auto *col = new QVBoxLayout(content);
    auto *modeTitle = new QLabel(tt(QStringLiteral("打印模式")));
    modeTitle->setFont(textStyle(14, {}, true).font());
    col->addWidget(modeTitle);
    auto *command = new QCheckBox(tt(QStringLiteral("指令")));
    command->setToolTip(tt(QStringLiteral("主要支持佳博芯烨等打印机，打印较快，但字体大小，页面配置及多语言字体不一定支持。")));
    auto *graphic = new QCheckBox(tt(QStringLiteral("图形")));
    graphic->setToolTip(tt(QStringLiteral("字体大小任意调节，支持多语言打印，和预览效果一致。但清晰度越高，打印越慢。")));
    col->addWidget(command);
    col->addWidget(new QLabel(command->toolTip()));
    col->addWidget(graphic);
    col->addWidget(new QLabel(graphic->toolTip()));
    // The graphic mode's two rows: drawn grey in command mode, usable in both.
    auto *sliders = new QWidget;
    sliders->setObjectName(QStringLiteral("graphicRows"));
    auto *sliderCol = new QVBoxLayout(sliders);
    sliderCol->setContentsMargins(0, 0, 0, 0);
    auto *ratioRow = new QHBoxLayout;
    ratioRow->addWidget(labelPageSlider(tt(QStringLiteral("清晰度")), LabelPrintSettings::kMinRatio,
                                        LabelPrintSettings::kMaxRatio, working->pixelRatio,
                                        [working](double v) { working->setPixelRatio(v); }),
                        1);
    auto *ratioTick = new QCheckBox; // shown ticked, does nothing
    ratioTick->setObjectName(QStringLiteral("ratioTick"));
    ratioTick->setChecked(true);
    ratioTick->setFocusPolicy(Qt::NoFocus);
    QObject::connect(ratioTick, &QCheckBox::clicked, ratioTick, [ratioTick] { ratioTick->setChecked(true); });
    ratioRow->addWidget(ratioTick);
    sliderCol->addLayout(ratioRow);
    auto *densityRow = new QHBoxLayout;
    densityRow->addWidget(labelPageSlider(tt(QStringLiteral("浓度")), LabelPrintSettings::kMinThreshold,
                                          LabelPrintSettings::kMaxThreshold,
                                          working->threshold.value_or(LabelPrintSettings::kDefaultThreshold),
                                          [working](double v) { working->setThreshold(v); }),
                          1);
    auto *densityOn = new QCheckBox;
    densityOn->setChecked(bool(working->threshold));
    QObject::connect(densityOn, &QCheckBox::clicked, content, [working](bool on) { working->setDensity(on); });
    densityRow->addWidget(densityOn);
    sliderCol->addLayout(densityRow);
    col->addWidget(sliders);
    auto *dpiTitle = new QLabel(tt(QStringLiteral("打印机")) + QStringLiteral(" DPI"));
    dpiTitle->setFont(textStyle(14, {}, true).font());
    col->addWidget(dpiTitle);
    col->addWidget(new QLabel(tt(QStringLiteral("请选择打印机的清晰度"))));
    auto *dpi203 = new QCheckBox(ttArgs(tt(QStringLiteral("标清%s")), {QStringLiteral("203")}));
    auto *dpi300 = new QCheckBox(ttArgs(tt(QStringLiteral("高清%s")), {QStringLiteral("300")}));
    auto *dpiRow = new QHBoxLayout;
    dpiRow->addWidget(dpi203);
    dpiRow->addWidget(dpi300);
    col->addLayout(dpiRow);
    const QPalette normal = sliders->palette();
    const auto show = [=] {
        QPalette shade = normal;
        if (working->printMode == 0)
            for (const QPalette::ColorRole role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText})
                shade.setColor(role, WidgetTheme::grey());
        sliders->setPalette(shade);
        command->setChecked(working->printMode == 0);
        graphic->setChecked(working->printMode == 1);
        dpi203->setChecked(working->dpi == 203);
        dpi300->setChecked(working->dpi == 300);
    };
    show();
    QObject::connect(command, &QCheckBox::clicked, content, [=] { working->printMode = 0; show(); });
    QObject::connect(graphic, &QCheckBox::clicked, content, [=] { working->printMode = 1; show(); });
    QObject::connect(dpi203, &QCheckBox::clicked, content, [=] { working->dpi = 203; show(); });
    QObject::connect(dpi300, &QCheckBox::clicked, content, [=] { working->dpi = 300; show(); });
    auto *buttons = new QHBoxLayout;
    auto *discard = new QPushButton(tt(QStringLiteral("放弃")));
    auto *save = new QPushButton(tt(QStringLiteral("保存")));
    buttons->addWidget(discard);
    buttons->addWidget(save);
    col->addLayout(buttons);
    QObject::connect(discard, &QPushButton::clicked, content, [content] { closeDialog(content); });
    QObject::connect(save, &QPushButton::clicked, content, [content] { closeDialog(content, true); });
    ScaffoldDialogOptions o;
    o.width = 400;
    const QVariant answer = co_await showScaffoldDialog(content, o);
    if (answer.typeId() == QMetaType::Bool && answer.toBool())
        co_return *working;
    co_return std::nullopt;
}

#include "moc_print_label_page.cpp"
