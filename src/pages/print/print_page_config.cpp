#include "pages/print/print_page_config.h"

#include "nav/form_routes.h"
#include "util/language.h"
#include "widgets/button/f_switch.h"
#include "widgets/common_widget/slider_bar.h"
#include "widgets/print/print_widgets.h"
#include "widgets/widget_theme.h"

#include <QFrame>
#include <QLabel>
#include <QPointer>
#include <QVBoxLayout>

PrintPageConfig::PrintPageConfig(PrintPageType *pageType, QWidget *parent)
    : InfoPageState(parent), m_currPageType(pageType ? pageType : &PAGE_TYPES()[0]),
      m_keptRows(PAGE_TYPES().cbegin(), PAGE_TYPES().cend()), m_settings(ReceiptPrintSettings::load()) {
    setObjectName(QStringLiteral("PrintPageConfig"));
}

PrintPageConfig::~PrintPageConfig() {
    PrintPageTypes &rows = PAGE_TYPES();
    for (size_t i = 0; i < rows.size() && i < m_keptRows.size(); ++i)
        rows[i] = m_keptRows[i];
}

QWidget *PrintPageConfig::title() {
    auto *label = new QLabel(tt(QStringLiteral("单据打印设置")));
    label->setFont(textStyle(16, {}, true).font());
    return label;
}

QList<QWidget *> PrintPageConfig::buildHeaderActions() {
    const ScreenWork::Ticket self = work().alive();
    return {buildSaveButton([self, this] {
        if (self)
            this->saveConfig();
    })};
}

void PrintPageConfig::rebuildLater() {
    const ScreenWork::Ticket self = work().alive();
    QMetaObject::invokeMethod(this, [self, this] { if (self) this->rebuildBody(); }, Qt::QueuedConnection);
}

void PrintPageConfig::setDefaultMode(bool on) {
    m_settings.printMode = on ? 0 : 1;
    rebuildLater();
}

void PrintPageConfig::setGraphicMode(bool on) {
    m_settings.printMode = on ? 1 : 0;
    rebuildLater();
}

bool PrintPageConfig::setPixelRatio(double value) {
    const bool taken = m_settings.setPixelRatio(value);
    if (taken)
        rebuildLater();
    return taken;
}

bool PrintPageConfig::setThreshold(double value) {
    const bool taken = m_settings.setThreshold(value);
    if (taken)
        rebuildLater();
    return taken;
}

void PrintPageConfig::saveConfig() {
    m_settings.save();
    m_keptRows.assign(PAGE_TYPES().cbegin(), PAGE_TYPES().cend());
    const qsizetype index = m_currPageType - PAGE_TYPES().data();
    Routes::inst().back(int(index));
}

QWidget *PrintPageConfig::buildBody() {
    auto *body = new QWidget;
    auto *col = new QVBoxLayout(body);
    col->setContentsMargins(10, 10, 10, 10);
    col->setSpacing(6);
    const ScreenWork::Ticket self = work().alive();
    const bool graphic = m_settings.printMode == 1;

    auto *heading = new QLabel(tt(QStringLiteral("打印模式")));
    heading->setFont(textStyle(15, {}, true).font());
    col->addWidget(heading);
    const auto modeRow = [&](const QString &name, const QString &note, bool chosen, std::function<void(bool)> onChanged) {
        auto *label = new QWidget;
        auto *lc = new QVBoxLayout(label);
        lc->setContentsMargins(0, 0, 0, 0);
        auto *t = new QLabel(name);
        t->setFont(textStyle(14, {}, true).font());
        auto *n = new QLabel(note);
        n->setWordWrap(true);
        n->setFont(textStyle(11).font());
        // The mode not chosen is drawn grey.
        setTextColor(t, chosen ? WidgetTheme::text() : WidgetTheme::grey());
        setTextColor(n, WidgetTheme::grey());
        lc->addWidget(t);
        lc->addWidget(n);
        ItemSwitchParams p;
        p.label = label;
        p.labelWidth = 300;
        p.value = chosen;
        p.padding = EdgeInsets::symmetric(6, 6);
        p.onChanged = std::move(onChanged);
        auto *row = new ItemSwitch(p);
        col->addWidget(row);
        return row;
    };
    m_default = modeRow(tt(QStringLiteral("默认")),
                        tt(QStringLiteral("按指令打印，字体更清晰，打印较快，不支持页面配置及多语言打印。")), !graphic,
                        [self, this](bool on) { if (self) this->setDefaultMode(on); });
    m_default->setObjectName(QStringLiteral("defaultMode"));
    m_graphic = modeRow(tt(QStringLiteral("图形")),
                        tt(QStringLiteral("打印效果和预览一致。支持多语言及第三方字体打印，支持云打印，支持页面设置等。但清晰度越高，打印越慢。")),
                        graphic, [self, this](bool on) { if (self) this->setGraphicMode(on); });
    m_graphic->setObjectName(QStringLiteral("graphicMode"));

    const QColor active = graphic ? WidgetTheme::primary() : WidgetTheme::grey();
    const auto slider = [&](const QString &name, double value, double min, double max,
                            std::function<void(double)> onChanged) {
        SliderBarVertParams p;
        auto *label = new QLabel(name);
        label->setFont(textStyle(14).font());
        p.leading = label;
        p.value = value;
        p.min = min;
        p.max = max;
        p.divisions = int(max - min);
        p.activeColor = active;
        p.decimals = 0;
        p.onChanged = std::move(onChanged);
        auto *bar = new SliderBarVert(p);
        col->addWidget(bar);
        return bar;
    };
    m_ratio = slider(tt(QStringLiteral("清晰度")), m_settings.pixelRatio, ReceiptPrintSettings::kMinRatio,
                     ReceiptPrintSettings::kMaxRatio, [self, this](double v) { if (self) this->setPixelRatio(v); });
    m_ratio->setObjectName(QStringLiteral("pixelRatio"));
    m_threshold = slider(tt(QStringLiteral("浓度")), m_settings.threshold, ReceiptPrintSettings::kMinThreshold,
                         ReceiptPrintSettings::kMaxThreshold, [self, this](double v) { if (self) this->setThreshold(v); });
    m_threshold->setObjectName(QStringLiteral("threshold"));

    auto *rule = new QFrame;
    rule->setFrameShape(QFrame::HLine);
    col->addWidget(rule);
    m_paper = new SelectPrintPaper(
        m_currPageType,
        [self, this](PrintPageType *row) {
            if (!self || !row)
                return;
            this->m_currPageType = row;
            this->rebuildLater();
        },
        true);
    col->addWidget(m_paper);
    m_other = new DesktopOtherPrintSet([self, this] { if (self) this->rebuildLater(); }, false);
    col->addWidget(m_other);
    col->addStretch(1);
    return body;
}

// Alt+S saves as the title button does.
QCoro::Task<void> PrintPageConfig::onSaveInfo() {
    saveConfig();
    co_return;
}

#include "moc_print_page_config.cpp"
