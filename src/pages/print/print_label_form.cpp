#include "pages/print/print_label_form.h"

#include "nav/form_routes.h"
#include "model/config/firm.h"
#include "model/print/label_designer.h"
#include "model/print/label_painter.h"
#include "pages/print/label_select_goods_widget.h"
#include "pages/print/label_select_template_widget.h"
#include "pages/print/label_template_page.h"
#include "pages/print/print_form_parts.h"
#include "util/dialog_hooks.h"
#include "util/language.h"
#include "util/sp_util.h"
#include "util/toast.h"
#include "widgets/button/ex_icon_button.h"
#include "widgets/print/print_widgets.h"
#include "widgets/widget_theme.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPaintEvent>
#include <QPainter>
#include <QScrollArea>
#include <QSlider>
#include <QVBoxLayout>
#include <cmath>

namespace {
const QString kLabelDpiKey = QStringLiteral("labelPrintDPI");
const QString kExpandKey = QStringLiteral("expandLabelQty");
const QString kThresholdKey = QStringLiteral("labelPrintThreshold");

QString labelFormMarked(QString text) {
    // The spans between two "┋" stand out.
    const QStringList parts = text.split(QChar(0x250B));
    QString out;
    for (int i = 0; i < parts.size(); ++i)
        out += i % 2 ? QStringLiteral("<b style=\"color:#FB7135\">") + parts[i].toHtmlEscaped() + QStringLiteral("</b>")
                     : parts[i].toHtmlEscaped();
    return out;
}

QLabel *labelFormHeader(const QString &text, const QString &hint = {}) {
    auto *l = new QLabel(QStringLiteral("<b>") + text.toHtmlEscaped() + QStringLiteral("</b>") +
                         (hint.isEmpty() ? QString()
                                         : QStringLiteral(" <span style=\"color:gray\">") + hint.toHtmlEscaped() +
                                               QStringLiteral("</span>")));
    l->setMinimumHeight(50);
    l->setAutoFillBackground(true);
    QPalette pal = l->palette();
    pal.setColor(QPalette::Window, WidgetTheme::canvas());
    l->setPalette(pal);
    return l;
}

// A settings row that opens a choice: `face` at the left, an arrow at the right.
ExIconButton *arrowRow(QWidget *face, std::function<QCoro::Task<void>()> onPressed, const QString &name) {
    auto *line = new QWidget;
    auto *ll = new QHBoxLayout(line);
    ll->setContentsMargins(0, 0, 0, 0);
    ll->addWidget(face, 1);
    auto *arrow = new QLabel(QStringLiteral("›"));
    arrow->setAttribute(Qt::WA_TransparentForMouseEvents);
    ll->addWidget(arrow);
    ExIconButtonParams b;
    b.child = line;
    b.skipTraversal = false;
    b.alignment = Qt::AlignLeft | Qt::AlignVCenter;
    b.onPressedTask = std::move(onPressed);
    auto *button = new ExIconButton(b);
    button->setObjectName(name);
    return button;
}

ExIconButton *labelFormRound(const QString &text, const QString &tooltip, std::function<void()> onPressed, int side) {
    ExIconButtonParams b;
    b.text = text;
    b.tooltip = tooltip;
    b.onPressed = std::move(onPressed);
    b.skipTraversal = false;
    b.fillColor = QColor(Qt::white);
    b.width = side;
    b.height = side;
    b.borderRadius = BorderRadius::circular(side / 2.0);
    return new ExIconButton(b);
}
} // namespace

// The preview's cards in a column at a fixed pitch; only the cards in view are painted.
class LabelPreviewStrip : public QWidget {
public:
    explicit LabelPreviewStrip(QWidget *parent) : QWidget(parent) {}
    void setCards(const LabelPreview *preview, double boxWidth, double pitch) {
        m_preview = preview;
        m_pitch = pitch;
        const int n = preview ? int(preview->cards.size()) : 0;
        setFixedSize(qMax(1, int(std::ceil(boxWidth))), qMax(1, int(std::ceil(pitch * n))));
        update();
    }

protected:
    void paintEvent(QPaintEvent *e) override {
        QPainter p(this);
        p.fillRect(e->rect(), QColor(0xE3, 0xF2, 0xFD));
        if (!m_preview || m_pitch <= 0)
            return;
        const int first = qMax(0, int(std::floor(e->rect().top() / m_pitch)));
        const int last = qMin(int(m_preview->cards.size()) - 1, int(std::floor(e->rect().bottom() / m_pitch)));
        for (int i = first; i <= last; ++i) {
            const LabelPreviewCard &c = m_preview->cards[i];
            if (!c.goods)
                continue;
            printform::paintCard(p, c, QPointF(10, i * m_pitch + c.margin));
        }
    }

private:
    const LabelPreview *m_preview = nullptr;
    double m_pitch = 0;
};

PrintLabelForm::PrintLabelForm(QList<LabelGoods> *entries, QWidget *parent)
    : DesktopPrintForm(parent), m_entries(entries) {
    setObjectName(QStringLiteral("PrintLabelForm"));
    m_dpi = int(SpUtil::getInt(kLabelDpiKey).value_or(203));
    m_expand = SpUtil::getBool(kExpandKey, true);
    const ScreenWork::Ticket self = work().alive();
    QMetaObject::invokeMethod(
        this,
        [self, this]() -> void {
            if (!self)
                return;
            if (!this->m_goodsId) {
                this->loadTemplate();
                return;
            }
            // A goods record's entries are built first, then the template is filled for them.
            [](ScreenWork::Ticket alive, PrintLabelForm *form) -> QCoro::Task<void> {
                std::optional<QList<LabelGoods>> built = co_await alive(PrintLabelModel::buildGoodsLabel(*form->m_goodsId));
                if (!built)
                    co_return;
                *form->m_entries = std::move(*built);
                co_await form->loadTemplate();
            }(self, this);
        },
        Qt::QueuedConnection);
}

QWidget *PrintLabelForm::fromRoute(const nlohmann::ordered_json &arguments) {
    const auto it = arguments.find("goodsId");
    if (it == arguments.end() || !it->is_number_integer())
        return nullptr;
    auto owned = std::make_unique<QList<LabelGoods>>();
    auto *form = new PrintLabelForm(owned.get());
    form->m_ownEntries = std::move(owned);
    form->m_goodsId = it->get<qint64>();
    return form;
}

PrintLabelForm::~PrintLabelForm() = default;

QCoro::Task<void> PrintLabelForm::open(QList<LabelGoods> entries) {
    // The list lives in this frame while the window is open.
    ToOptions max;
    max.maxWindow = true;
    co_await Routes::inst().to(new PrintLabelForm(&entries), max);
}

double PrintLabelForm::mmDots() {
    if (!m_mmDots)
        m_mmDots = m_dpi / 25.4;
    return *m_mmDots;
}

int PrintLabelForm::threshold() {
    if (!m_threshold)
        m_threshold = int(SpUtil::getInt(kThresholdKey).value_or(128));
    return *m_threshold;
}

QString PrintLabelForm::summaryText() const {
    return ttArgs(QStringLiteral("共 ┋%s┋ 款货品 ┋%s┋ 张标签"),
                  {QString::number(m_goodsIds.size()), QString::number(qint64(std::llround(m_labelCount)))});
}

QString PrintLabelForm::templateSizeText() const {
    const qint64 w = m_template ? m_template->width : 0;
    const qint64 h = m_template ? m_template->height : 0;
    return tt(QStringLiteral("宽")) + QStringLiteral(" ") + QString::number(w) + QStringLiteral("mm ") +
           tt(QStringLiteral("高")) + QStringLiteral(" ") + QString::number(h) + QStringLiteral("mm");
}

double PrintLabelForm::previewBoxWidth() { return m_template ? double(m_template->width) * mmDots() + 20 : 20; }

double PrintLabelForm::previewItemHeight() {
    return m_template ? double(m_template->height + m_template->gap) * mmDots() : 0;
}

bool PrintLabelForm::loadingShown() const { return !m_template; }

QCheckBox *PrintLabelForm::dpiBox(int dpi) const { return dpi == 300 ? m_dpi300 : m_dpi203; }

// ---- steps

QCoro::Task<void> PrintLabelForm::loadTemplate() {
    // A template picked meanwhile wins over this answer.
    const auto self = work().latest(slot::printTemplate);
    // No template answered is shown as none.
    const std::optional<LabelTemplateData> loaded = co_await self(PrintLabelModel::loadTemplate(self));
    if (!self)
        co_return;
    m_template = loaded;
    if (!m_template) {
        m_preview = {};
        refreshSettings();
        showPreview();
        co_return;
    }
    const LabelTemplateData tmpl = *m_template;
    if (!co_await self(PrintLabelModel::buildPrintData(m_entries, tmpl, self)))
        co_return;
    _refreshGoodsQty();
    rebuildPreview();
}

void PrintLabelForm::_refreshGoodsQty() {
    m_labelCount = labeldesign::formLabelCount(*m_entries, m_expand);
    m_goodsIds.clear();
    for (const LabelGoods &g : std::as_const(*m_entries))
        m_goodsIds.insert(g.id.value_or(0));
    refreshSettings();
}

void PrintLabelForm::rebuildPreview() {
    if (!m_template)
        return;
    m_preview = PrintLabelModel::buildLabelPreviewList(*m_template, *m_entries, m_expand, mmDots());
    refreshSettings();
    showPreview();
}

QCoro::Task<void> PrintLabelForm::chooseTemplate() {
    const ScreenWork::Ticket self = work().alive();
    const LabelGoods sample = m_entries->isEmpty() ? LabelGoods{} : m_entries->first();
    QCoro::Task<QVariant> picking = Routes::inst().to(new LabelSelectTemplateWidget(sample));
    const ScreenWork::Answer<QVariant> chosen = co_await self(std::move(picking));
    if (!chosen.held() || !chosen.answer().canConvert<LabelTemplateData>())
        co_return;
    const QVariant &result = chosen.answer();
    const auto latest = work().latest(slot::printTemplate);
    const LabelTemplateData picked = result.value<LabelTemplateData>();
    if (picked.id)
        SpUtil::putInt(QString::fromLatin1(PrintLabelModel::kTemplateIdPref), *picked.id);
    m_template = picked;
    if (!co_await latest(PrintLabelModel::buildPrintData(m_entries, picked, latest)))
        co_return;
    rebuildPreview();
}

QCoro::Task<void> PrintLabelForm::setExpand(bool on) {
    const ScreenWork::Ticket self = work().alive();
    m_expand = on;
    SpUtil::putBool(kExpandKey, on);
    _refreshGoodsQty();
    if (m_expand && m_labelCount > kAskAbove) {
        ConfirmRequest ask;
        ask.content = ttArgs(QStringLiteral("一次打印的标签超过%s张，加载标签内容会很慢，确认继续吗?"),
                             {QString::number(qint64(std::llround(m_labelCount)))});
        if (!DialogHooks::showConfirm || !(co_await self(DialogHooks::showConfirm(ask))).yes())
            co_return;
    }
    rebuildPreview();
}

QCoro::Task<void> PrintLabelForm::openGoodsList() {
    const ScreenWork::Ticket self = work().alive();
    QCoro::Task<QVariant> editing = Routes::inst().to(new LabelSelectGoodsWidget(m_entries));
    const ScreenWork::Answer<QVariant> edited = co_await self(std::move(editing));
    if (!edited.held() || edited.answer().typeId() != QMetaType::Bool || !edited.answer().toBool())
        co_return;
    _refreshGoodsQty();
    rebuildPreview();
}

QCoro::Task<void> PrintLabelForm::editTemplate() {
    if (!Firm::data.modifyTemplate.value_or(false)) {
        Toast::show(tt(QStringLiteral("你没有权限修改打印模板")));
        co_return;
    }
    if (!m_template)
        co_return;
    const ScreenWork::Ticket self = work().alive();
    const LabelGoods sample = m_entries->isEmpty() ? LabelGoods{} : m_entries->first();
    QCoro::Task<QVariant> editing = Routes::inst().to(new LabelTemplatePage(&*m_template, sample));
    const ScreenWork::Answer<QVariant> edited = co_await self(std::move(editing));
    if (!edited.held() || edited.answer().typeId() != QMetaType::Bool || !edited.answer().toBool())
        co_return;
    co_await loadTemplate();
}

void PrintLabelForm::chooseDpi(int dpi) {
    m_dpi = dpi;
    m_mmDots = dpi / 25.4;
    SpUtil::putInt(kLabelDpiKey, dpi);
    rebuildPreview();
    refreshSettings();
}

void PrintLabelForm::setThreshold(int value) {
    m_threshold = value;
    SpUtil::putInt(kThresholdKey, value);
}

QCoro::Task<void> PrintLabelForm::print() {
    TipsRequest tips;
    tips.content = tt(QStringLiteral("请使用本软件的windows版打印标签，其他暂不支持！"));
    if (DialogHooks::showTips)
        co_await DialogHooks::showTips(tips);
}

// ---- screen

QWidget *PrintLabelForm::title() {
    return printform::backTitleRow(tt(QStringLiteral("标签打印预览")), [this] { close(); },
                                   Qt::AlignLeft | Qt::AlignVCenter);
}

QWidget *PrintLabelForm::body() {
    auto *root = new QWidget;
    QHBoxLayout *row = printform::bodyRow(root);

    auto *settings = new QWidget;
    QVBoxLayout *col = printform::settingsColumn(settings);

    col->addWidget(labelFormHeader(tt(QStringLiteral("模板选择"))));
    {
        auto *face = new QWidget;
        auto *fl = new QVBoxLayout(face);
        fl->setContentsMargins(0, 0, 0, 0);
        m_templateName = new QLabel;
        m_templateName->setObjectName(QStringLiteral("templateName"));
        QFont bold = m_templateName->font();
        bold.setBold(true);
        m_templateName->setFont(bold);
        m_templateSize = new QLabel;
        m_templateSize->setObjectName(QStringLiteral("templateSize"));
        m_templateSize->setStyleSheet(QStringLiteral("color: gray"));
        fl->addWidget(m_templateName);
        fl->addWidget(m_templateSize);
        face->setAttribute(Qt::WA_TransparentForMouseEvents);
        m_templateRow = arrowRow(face, [this] { return chooseTemplate(); }, QStringLiteral("templateRow"));
        col->addWidget(m_templateRow);
    }

    col->addWidget(labelFormHeader(tt(QStringLiteral("标签数量"))));
    m_expandBox = new QCheckBox(tt(QStringLiteral("数量展开")));
    m_expandBox->setObjectName(QStringLiteral("expandSwitch"));
    m_expandBox->setChecked(m_expand);
    connect(m_expandBox, &QCheckBox::clicked, this, [this](bool on) { setExpand(on); });
    col->addWidget(m_expandBox);
    auto *hint = new QLabel(tt(QStringLiteral("展开即按货品数量打印标签张数\n关闭则按货品款数打印张数")));
    hint->setStyleSheet(QStringLiteral("color: gray"));
    col->addWidget(hint);
    {
        m_summary = new QLabel;
        m_summary->setObjectName(QStringLiteral("summary"));
        m_summary->setAttribute(Qt::WA_TransparentForMouseEvents);
        m_summaryRow = arrowRow(m_summary, [this] { return openGoodsList(); }, QStringLiteral("summaryRow"));
        col->addWidget(m_summaryRow);
    }

    col->addWidget(labelFormHeader(tt(QStringLiteral("打印机")) + QStringLiteral(" DPI"),
                                   tt(QStringLiteral("请选择打印机的清晰度"))));
    {
        auto *boxes = new QHBoxLayout;
        m_dpi203 = new QCheckBox(ttArgs(QStringLiteral("标清%s"), {QStringLiteral("203")}));
        m_dpi300 = new QCheckBox(ttArgs(QStringLiteral("高清%s"), {QStringLiteral("300")}));
        m_dpi203->setObjectName(QStringLiteral("dpi203"));
        m_dpi300->setObjectName(QStringLiteral("dpi300"));
        connect(m_dpi203, &QCheckBox::clicked, this, [this] { chooseDpi(203); });
        connect(m_dpi300, &QCheckBox::clicked, this, [this] { chooseDpi(300); });
        boxes->addWidget(m_dpi203);
        boxes->addWidget(m_dpi300);
        col->addLayout(boxes);
    }
    m_otherPanel = new DesktopOtherPrintSet([this] { rebuildPreview(); }, true);
    col->addWidget(m_otherPanel);
    {
        auto *densityRow = new QHBoxLayout;
        densityRow->addWidget(new QLabel(tt(QStringLiteral("浓度"))));
        m_density = new QSlider(Qt::Horizontal);
        m_density->setObjectName(QStringLiteral("density"));
        m_density->setRange(52, 250);
        m_density->setValue(threshold());
        connect(m_density, &QSlider::valueChanged, this, [this](int v) { setThreshold(v); });
        densityRow->addWidget(m_density, 1);
        col->addLayout(densityRow);
    }
    col->addStretch(1);
    QVBoxLayout *leftCol = printform::settingsPane(row, 260, 40 + 10, settings);

    ExIconButtonParams printP;
    printP.text = tt(QStringLiteral("立即打印"));
    printP.tooltip = tt(QStringLiteral("按选择的打印机及纸张立即打印"));
    printP.textStyle = textStyle(15, QColor(Qt::white), true);
    printP.fillColor = WidgetTheme::primary();
    printP.height = 44;
    printP.skipTraversal = false;
    printP.onPressedTask = [this] { return print(); };
    m_printButton = new ExIconButton(printP);
    m_printButton->setObjectName(QStringLiteral("printLabels"));
    leftCol->addWidget(m_printButton);

    const printform::PreviewSide side = printform::previewSide(QColor(0, 0, 0, int(255 * 0.54)));
    m_loading = side.loading;
    m_loading->setObjectName(QStringLiteral("loadingText"));
    m_previewScroll = side.scroll;
    m_strip = new LabelPreviewStrip(m_previewScroll);
    m_strip->setObjectName(QStringLiteral("labelPreviewStrip"));
    m_previewScroll->setWidget(m_strip);
    m_previewButtons << labelFormRound(tt(QStringLiteral("关闭")), tt(QStringLiteral("关闭")), [this] { close(); }, 44)
                     << labelFormRound(tt(QStringLiteral("修改\n模板")), tt(QStringLiteral("编辑打印模板")),
                                       [this] { editTemplate(); }, 60);
    printform::addSideButtons(side.row, m_previewButtons);
    row->addWidget(side.panel, 1);
    refreshSettings();
    showPreview();
    return root;
}

void PrintLabelForm::refreshSettings() {
    if (m_templateName)
        m_templateName->setText(m_template ? m_template->name : QString());
    if (m_templateSize)
        m_templateSize->setText(templateSizeText());
    if (m_summary)
        m_summary->setText(labelFormMarked(summaryText()));
    if (m_expandBox)
        m_expandBox->setChecked(m_expand);
    if (m_dpi203)
        m_dpi203->setChecked(m_dpi == 203);
    if (m_dpi300)
        m_dpi300->setChecked(m_dpi == 300);
}

void PrintLabelForm::showPreview() {
    if (!m_strip)
        return;
    m_loading->setVisible(!m_template);
    m_previewScroll->setVisible(bool(m_template));
    m_strip->setCards(&m_preview, previewBoxWidth(), previewItemHeight());
}

#include "moc_print_label_form.cpp"
