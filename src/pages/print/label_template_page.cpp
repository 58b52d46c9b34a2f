#include "pages/print/label_template_page.h"

#include "model/config/firm.h"
#include "model/print/label_painter.h"
#include "model/print/print_designer.h"
#include "pages/print/print_designer_ui.h"
#include "util/dialog_hooks.h"
#include "util/image_utils.h"
#include "util/img_data.h"
#include "util/language.h"
#include "util/toast.h"
#include "util/utils.h"
#include "widgets/button/ex_icon_button.h"
#include "widgets/common_widget/slider_bar.h"
#include "widgets/list/bottom_data_sheet.h"
#include "widgets/print/label_prt_widget.h"
#include "widgets/widget_theme.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QResizeEvent>
#include <QScrollArea>
#include <QVBoxLayout>
#include <cmath>

namespace {
constexpr char kLabelSample[] = "690123456787";

QString labelPageShown(const LabelTemplateDataFields &f) {
    if (f.type == QStringLiteral("barcode"))
        return QString::fromLatin1(kLabelSample);
    if (f.type == QStringLiteral("text"))
        return f.value;
    return labeldesign::editorText(f);
}

ExIconButton *labelPageTool(int icon, const QString &name, const QString &tooltip, bool marked,
                            std::function<void()> onPressed) {
    ExIconButton *b = printui::toolButton(icon, tooltip.isEmpty() ? name : tooltip, std::move(onPressed), marked);
    b->setObjectName(name);
    if (tooltip.isEmpty())
        b->setToolTip(QString());
    return b;
}

QLabel *labelPageCaption(const QString &text) {
    auto *l = new QLabel(text);
    l->setMinimumWidth(70);
    return l;
}
} // namespace

// The drawing: rulers, the label with its elements, "添加" and "删除".
class LabelTemplateDrawing : public QWidget {
public:
    explicit LabelTemplateDrawing(LabelTemplatePage *page) : QWidget(page), m_page(page) {
        setObjectName(QStringLiteral("labelDrawing"));
        ExIconButtonParams add;
        add.icon = 0xE6E1;
        add.iconColor = QColor::fromRgba(0xFFEEA300);
        add.text = tt(QStringLiteral("添加"));
        add.skipTraversal = false;
        add.onPressed = [page] { page->addLabel(); };
        m_add = new ExIconButton(add, this);
        m_add->setObjectName(QStringLiteral("addElement"));
        ExIconButtonParams del;
        del.icon = 0xE771;
        del.text = tt(QStringLiteral("删除"));
        del.skipTraversal = false;
        del.onPressed = [page] { page->deleteSelected(); };
        m_delete = new ExIconButton(del, this);
        m_delete->setObjectName(QStringLiteral("deleteElement"));
    }
    QRectF labelRect() const {
        const double left = labeldesign::labelLeft(m_page->m_formWidth, m_page->tempWidth());
        return {left, 30, m_page->tempWidth(), m_page->tempHeight()};
    }
    void rebuild() {
        qDeleteAll(m_elements);
        m_elements.clear();
        const double w = qMax(1.0, m_page->m_formWidth - 4);
        setFixedSize(int(w), int(std::ceil(labeldesign::drawingHeight(m_page->tempHeight()))));
        const QRectF label = labelRect();
        LabelTemplateData *t = m_page->m_tmpl;
        for (int i = 0; i < t->fields.size(); ++i) {
            LabelTemplateDataFields &f = t->fields[i];
            auto *e = new LabelPrtWidget(&f, m_page->scale(), m_page->tempWidth(), i == m_page->m_selected,
                                         labelPageShown(f), true, this);
            e->setObjectName(QStringLiteral("labelElement"));
            e->setAttribute(Qt::WA_TransparentForMouseEvents);
            e->move(int(std::lround(label.left() + labelpaint::elementLeft(f, m_page->scale(), true))),
                    int(std::lround(label.top() + double(f.y) * m_page->scale())));
            e->show();
            m_elements << e;
        }
        m_add->move(width() - m_add->sizeHint().width() - 5, 25);
        m_add->raise();
        m_delete->setVisible(m_page->m_selected >= 0);
        m_delete->move(width() - m_delete->sizeHint().width() - 7, 70);
        m_delete->raise();
        update();
    }
    QList<LabelPrtWidget *> elements() const { return m_elements; }

protected:
    void paintEvent(QPaintEvent *) override {
        QPainter p(this);
        const QRectF label = labelRect();
        const LabelTemplateData *t = m_page->m_tmpl;
        p.setPen(QColor(0x66, 0x66, 0x66));
        printdesign::LinePainter across;
        across.length = label.width();
        p.save();
        p.translate(label.left(), 0);
        across.paint(p, QSizeF(label.width(), 30));
        p.drawText(QRectF(0, 0, label.width(), 30), Qt::AlignCenter,
                   QStringLiteral(" ") + tt(QStringLiteral("宽度")) + QStringLiteral(" ") + QString::number(t->width) +
                       QStringLiteral(" mm "));
        p.restore();
        printdesign::LinePainter down;
        down.axis = Qt::Vertical;
        down.length = label.height();
        p.save();
        p.translate(label.left() - 30, label.top());
        down.paint(p, QSizeF(30, label.height()));
        const QString h = tt(QStringLiteral("高度")) + QStringLiteral(" ") + QString::number(t->height) + QStringLiteral(" mm");
        p.drawText(QRectF(8, 0, 14, label.height()), Qt::AlignCenter | Qt::TextWrapAnywhere, h);
        p.restore();
        p.drawText(QRectF(label.left(), label.bottom(), width(), 30), Qt::AlignLeft | Qt::AlignVCenter,
                   QStringLiteral("  ") + tt(QStringLiteral("标签间距")) + QStringLiteral(" ") + QString::number(t->gap) +
                       QStringLiteral(" mm"));
        p.fillRect(label, WidgetTheme::canvas());
        p.setPen(QColor(0xCC, 0xCC, 0xCC));
        p.drawRect(label);
    }
    void mousePressEvent(QMouseEvent *e) override {
        const QPointF pos = e->position();
        m_drag = -1;
        for (int i = int(m_elements.size()) - 1; i >= 0; --i)
            if (m_elements[i]->geometry().contains(pos.toPoint())) {
                m_drag = i;
                m_grab = pos - QPointF(m_elements[i]->pos());
                m_moved = false;
                return;
            }
        const QRectF label = labelRect();
        if (pos.y() < 30 && pos.x() >= label.left() && pos.x() <= label.right())
            m_page->editWidth();
        else if (pos.x() < label.left() && pos.x() >= label.left() - 30 && pos.y() >= 30 && pos.y() <= label.bottom())
            m_page->editHeight();
        else if (pos.y() > label.bottom())
            m_page->editGap();
        else
            m_page->clearSelection();
    }
    void mouseMoveEvent(QMouseEvent *e) override {
        if (m_drag < 0 || m_drag >= m_elements.size())
            return;
        m_moved = true;
        m_elements[m_drag]->move((e->position() - m_grab).toPoint());
    }
    void mouseReleaseEvent(QMouseEvent *e) override {
        const int index = m_drag;
        m_drag = -1;
        if (index < 0 || index >= m_elements.size())
            return;
        if (m_moved) {
            const QPointF corner = e->position() - m_grab;
            const QRectF label = labelRect();
            m_page->dropElement(index, corner.x() - label.left(), corner.y() - label.top());
        } else {
            m_page->tapElement(index);
        }
    }

private:
    LabelTemplatePage *m_page;
    ExIconButton *m_add = nullptr;
    ExIconButton *m_delete = nullptr;
    QList<LabelPrtWidget *> m_elements;
    int m_drag = -1;
    QPointF m_grab;
    bool m_moved = false;
};

const QStringList &LabelTemplatePage::symbologies() {
    static const QStringList list{QStringLiteral("CODE128"), QStringLiteral("EAN13"), QStringLiteral("39"),
                                  QStringLiteral("93"),      QStringLiteral("UPCA"),  QStringLiteral("ITF")};
    return list;
}

LabelTemplatePage::LabelTemplatePage(LabelTemplateData *tmpl, LabelGoods sample, QWidget *parent)
    : QWidget(parent), m_tmpl(tmpl), m_sample(std::move(sample)) {
    setObjectName(QStringLiteral("LabelTemplatePage"));
    auto *col = new QVBoxLayout(this);
    col->setContentsMargins(0, 0, 0, 0);
    col->setSpacing(0);
    col->addWidget(printui::titleBar(tt(QStringLiteral("货品标签编辑器")), QString(), [this] { saveLabelTemplate(); }));
    m_scroll = new QScrollArea;
    m_scroll->setFrameShape(QFrame::NoFrame);
    m_scroll->setWidgetResizable(false);
    auto *content = new QWidget;
    auto *cc = new QVBoxLayout(content);
    cc->setContentsMargins(0, 0, 0, 0);
    m_drawing = new LabelTemplateDrawing(this);
    cc->addWidget(m_drawing);
    auto *nameRow = new QHBoxLayout;
    auto *nameLabel = new QLabel(tt(QStringLiteral("标签名称")));
    nameLabel->setFixedWidth(80);
    nameRow->addWidget(nameLabel);
    m_name = new QLineEdit(tmpl ? tmpl->name : QString());
    m_name->setObjectName(QStringLiteral("templateName"));
    nameRow->addWidget(m_name, 1);
    cc->addLayout(nameRow);
    const QString help = tt(QStringLiteral("操作提示")) + QStringLiteral(": \n\n") +
                         tt(QStringLiteral("1、点击右上角【加号】可进行增加条码，文字，二维码等内容。")) +
                         QStringLiteral("\n\n") +
                         tt(QStringLiteral("2、点击文字或图片选中后。可在底部进行编辑。设置大小，拖动可调整位置，右下角可点击【删除】。")) +
                         QStringLiteral("\n\n") +
                         tt(QStringLiteral("3、点击顶部【标签宽度】和左侧【标签高度】和底部【标签间隔】文字可设置标签的大小尺寸及间隔。")) +
                         QStringLiteral("\n\n") + tt(QStringLiteral("4、调整好以后，点击右上角勾选保存")) +
                         QStringLiteral("\n");
    auto *helpLabel = new QLabel(help);
    helpLabel->setWordWrap(true);
    helpLabel->setStyleSheet(QStringLiteral("color: gray; font-size: 12px"));
    cc->addWidget(helpLabel);
    cc->addStretch(1);
    m_scroll->setWidget(content);
    col->addWidget(m_scroll, 1);
    auto *panelHolder = new QWidget;
    m_panelHost = new QVBoxLayout(panelHolder);
    m_panelHost->setContentsMargins(0, 0, 0, 0);
    col->addWidget(panelHolder);
    redraw();
}

LabelTemplatePage::~LabelTemplatePage() = default;

void LabelTemplatePage::setFormSize(double width, double height) {
    m_formWidth = width;
    m_formHeight = height;
    calcTemplateSize();
    redraw();
}

void LabelTemplatePage::calcTemplateSize() {
    m_size = labeldesign::calcTemplateSize(m_formWidth, m_formHeight, m_tmpl->width, m_tmpl->height);
}

LabelTemplateDataFields *LabelTemplatePage::selected() const {
    return m_selected >= 0 && m_selected < m_tmpl->fields.size() ? &m_tmpl->fields[m_selected] : nullptr;
}

void LabelTemplatePage::redraw() {
    if (m_scroll && m_scroll->viewport()->width() > 0 && m_formWidth == 0) {
        m_formWidth = m_scroll->viewport()->width();
        m_formHeight = m_scroll->viewport()->height();
        calcTemplateSize();
    }
    if (m_drawing) {
        m_drawing->rebuild();
        if (QWidget *c = m_scroll->widget())
            c->adjustSize();
    }
    if (m_panel) {
        m_panel->hide();
        m_panel->deleteLater();
        m_panel = nullptr;
    }
    m_panel = bottomSet();
    if (m_panel)
        m_panelHost->addWidget(m_panel);
}

QCoro::Task<void> LabelTemplatePage::tapElement(int index) {
    if (index < 0 || index >= m_tmpl->fields.size())
        co_return;
    if (index != m_selected) {
        m_selected = index;
        redraw();
        co_return;
    }
    const LabelTemplateDataFields &f = m_tmpl->fields[index];
    if (f.type == QStringLiteral("field"))
        co_await _inputTextPrefix(f.title);
    else if (f.type == QStringLiteral("text"))
        co_await _inputTextPrefix(f.value);
}

void LabelTemplatePage::clearSelection() {
    if (m_selected < 0)
        return;
    m_selected = -1;
    redraw();
}

void LabelTemplatePage::dropElement(int index, double dx, double dy) {
    if (index < 0 || index >= m_tmpl->fields.size())
        return;
    const auto [x, y] = labeldesign::dropPosition(dx, dy, scale(), m_tmpl->width, m_tmpl->height);
    m_tmpl->fields[index].x = x;
    m_tmpl->fields[index].y = y;
    redraw();
}

void LabelTemplatePage::deleteSelected() {
    if (!selected())
        return;
    m_tmpl->fields.removeAt(m_selected);
    m_selected = -1;
    redraw();
}

namespace {
QCoro::Task<std::optional<qint64>> askLabelSize(QString title, qint64 current) {
    if (!DialogHooks::showInput)
        co_return std::nullopt;
    InputRequest r;
    r.title = title;
    r.initial = QString::number(current);
    r.numeric = true;
    r.decimalPlaces = 0;
    const std::optional<QString> typed = co_await DialogHooks::showInput(r);
    if (!typed)
        co_return std::nullopt;
    // Only a whole number of at least 1 is taken; the old size stays otherwise.
    const auto value = labeldesign::parseLabelSize(*typed);
    if (!value)
        Toast::show(tt(QStringLiteral("请输入大于0的整数")));
    co_return value;
}
} // namespace

QCoro::Task<void> LabelTemplatePage::editWidth() {
    return editSize(tt(QStringLiteral("请输入新的标签宽度\n(单位:毫米)")), &LabelTemplateData::width);
}

QCoro::Task<void> LabelTemplatePage::editHeight() {
    return editSize(tt(QStringLiteral("请输入新的标签高度\n(单位:毫米)")), &LabelTemplateData::height);
}

QCoro::Task<void> LabelTemplatePage::editGap() {
    return editSize(tt(QStringLiteral("请输入新的标签间隔距离\n(单位:毫米)")), &LabelTemplateData::gap);
}

QCoro::Task<void> LabelTemplatePage::editSize(QString title, qint64 LabelTemplateData::*side) {
    const ScreenWork::Ticket self = work().alive();
    const auto v = co_await self(askLabelSize(title, m_tmpl->*side));
    if (!v)
        co_return;
    m_tmpl->*side = *v;
    calcTemplateSize();
    redraw();
}

QCoro::Task<void> LabelTemplatePage::_inputTextPrefix(QString initial) {
    const ScreenWork::Ticket self = work().alive();
    const bool isText = selected() && selected()->type == QStringLiteral("text");
    const auto typed = co_await self(printui::askLine(
        tt(isText ? QStringLiteral("请输入新的文字内容") : QStringLiteral("请输入前缀文本")), initial, 200));
    if (!typed || !selected())
        co_return;
    if (selected()->type == QStringLiteral("text"))
        selected()->value = *typed;
    else
        selected()->title = *typed;
    redraw();
}

QCoro::Task<void> LabelTemplatePage::loadFieldList() {
    const ScreenWork::Ticket self = work().alive();
    const std::optional<QList<LabelFieldData>> got = co_await self(labeldesign::loadLabelFields());
    if (!got)
        co_return;
    m_choices = labeldesign::choiceList(*got, Firm::priceLevelList);
    m_serviceFields = m_choices.mid(0, got->size());
}

void LabelTemplatePage::appendSelected(LabelTemplateDataFields element) {
    m_tmpl->fields << std::move(element);
    m_selected = int(m_tmpl->fields.size()) - 1;
    redraw();
}

void LabelTemplatePage::addChoice(const LabelFieldData &choice) {
    appendSelected(labeldesign::elementOfChoice(choice, &m_sample, m_tmpl->id));
}

namespace {
// The add sheet's second question, dismissible; nothing when dismissed or no dialog is there.
QCoro::Task<std::optional<int>> askElementChoice(QStringList buttons) {
    if (!DialogHooks::showChoice)
        co_return std::nullopt;
    ChoiceRequest ask;
    ask.buttons = std::move(buttons);
    ask.dismissible = true;
    co_return co_await DialogHooks::showChoice(ask);
}
} // namespace

QCoro::Task<bool> LabelTemplatePage::addText() {
    const ScreenWork::Ticket self = work().alive();
    const auto typed = co_await self(printui::askLine(tt(QStringLiteral("请输入文字内容")), QString(), 100));
    if (!typed || typed->isEmpty())
        co_return false;
    appendSelected(labeldesign::textElement(*typed, m_tmpl->id));
    co_return true;
}

QCoro::Task<bool> LabelTemplatePage::addQrCode() {
    const ScreenWork::Ticket self = work().alive();
    QCoro::Task<std::optional<int>> asked =
        askElementChoice({tt(QStringLiteral("扫描或输入")), tt(QStringLiteral("选择字段"))});
    const std::optional<int> mode = co_await self(std::move(asked));
    if (!mode)
        co_return false;
    if (*mode == 0) {
        const std::optional<QString> scanned = co_await self(Utils::scan());
        if (!scanned)
            co_return false;
        QString text = *scanned;
        if (text.isEmpty()) {
            const auto typed =
                co_await self(printui::askLine(tt(QStringLiteral("请输入代表二维码的网址等")), QString()));
            if (!typed)
                co_return false;
            text = *typed;
        }
        appendSelected(labeldesign::qrTextElement(text, m_tmpl->id));
        co_return true;
    }
    // The service's fields as toggles, at most five, in the order they were chosen.
    auto chosen = std::make_shared<QList<LabelFieldData>>();
    auto *box = new QWidget;
    box->setFixedWidth(380);
    auto *col = new QVBoxLayout(box);
    auto *head = new QHBoxLayout;
    head->addWidget(new QLabel(tt(QStringLiteral("请选择二维码包含的字段"))), 1);
    auto *save = new QPushButton(tt(QStringLiteral("保存")));
    save->setObjectName(QStringLiteral("qrFieldsSave"));
    head->addWidget(save);
    col->addLayout(head);
    auto *grid = new QGridLayout;
    grid->setSpacing(5);
    const QList<LabelFieldData> fields = m_serviceFields;
    for (int i = 0; i < fields.size(); ++i) {
        auto *b = new QPushButton(fields[i].title);
        b->setObjectName(QStringLiteral("qrField"));
        b->setCheckable(true);
        b->setFixedSize(90, 40);
        const LabelFieldData f = fields[i];
        QObject::connect(b, &QPushButton::clicked, b, [b, f, chosen] {
            if (!labeldesign::toggleQrField(*chosen, f))
                Toast::show(tt(QStringLiteral("最多选择5个字段")));
            bool on = false;
            for (const LabelFieldData &c : std::as_const(*chosen))
                on = on || c.entity == f.entity;
            b->setChecked(on);
        });
        grid->addWidget(b, i / 4, i % 4);
    }
    col->addLayout(grid);
    QObject::connect(save, &QPushButton::clicked, box, [box] { printui::closePage(box, true); });
    const ScreenWork::Answer<QVariant> r = co_await self(showBottomWidget(box));
    if (!r.held() || r.answer().typeId() != QMetaType::Bool)
        co_return false;
    appendSelected(labeldesign::qrFieldsElement(*chosen, m_tmpl->id));
    co_return true;
}

QCoro::Task<bool> LabelTemplatePage::addBarcode() {
    const ScreenWork::Ticket self = work().alive();
    QCoro::Task<std::optional<int>> asked = askElementChoice({tt(QStringLiteral("货品条码")), tt(QStringLiteral("货号")),
                                                              tt(QStringLiteral("批号")), tt(QStringLiteral("序列号"))});
    const std::optional<int> picked = co_await self(std::move(asked));
    static const QStringList keys{QStringLiteral("barcode"), QStringLiteral("code"), QStringLiteral("batch_code"),
                                  QStringLiteral("sn_list")};
    if (!picked || *picked < 0 || *picked >= keys.size())
        co_return false;
    appendSelected(labeldesign::barcodeElement(keys[*picked], m_tmpl->id));
    co_return true;
}

QCoro::Task<void> LabelTemplatePage::_selectImage(LabelTemplateDataFields *element) {
    const ScreenWork::Ticket self = work().alive();
    const int index = element ? int(element - m_tmpl->fields.data()) : -1;
    ImgData picture;
    picture.source = ImgSource::file;
    const ScreenWork::Answer<bool> ok = co_await self(ImageUtils::selectImage(picture));
    if (!ok.yes() || (!picture.path && !picture.bytes))
        co_return;
    QString path = picture.path.value_or(QString());
    if (!path.isEmpty()) {
        const auto kept = printui::keepPickedPicture(path);
        if (!kept)
            co_return;
        path = *kept;
        // Only pictures picked in this run are stored when saving.
        m_saveState.pickedPaths.insert(path);
    }
    const std::optional<QByteArray> bytes = picture.bytes;
    if (index < 0) {
        m_tmpl->fields << labeldesign::imageElement(path, bytes, m_tmpl->id);
    } else if (index < m_tmpl->fields.size()) {
        LabelTemplateDataFields &f = m_tmpl->fields[index];
        const LabelTemplateDataFields made = labeldesign::imageElement(path, bytes, m_tmpl->id);
        f.value = made.value;
        f.imageBytes = made.imageBytes;
    }
    redraw();
}

QCoro::Task<void> LabelTemplatePage::addLabel() {
    const ScreenWork::Ticket self = work().alive();
    if (!co_await self(loadFieldList()))
        co_return;
    const auto buildSheet = [this]() {
        auto *sheet = new QWidget;
        sheet->setObjectName(QStringLiteral("labelAddSheet"));
        auto *col = new QVBoxLayout(sheet);
        auto *tools = new QHBoxLayout;
        const QList<std::pair<int, QString>> kinds{{0xE78F, QStringLiteral("条码")},
                                                   {0xE673, QStringLiteral("二维码")},
                                                   {0xE672, QStringLiteral("图片")},
                                                   {0xE679, QStringLiteral("文字")}};
        for (int k = 0; k < kinds.size(); ++k) {
            ExIconButtonParams b;
            b.icon = kinds[k].first;
            b.text = tt(kinds[k].second);
            b.style = ButtonInfoStyle::CIT;
            b.skipTraversal = false;
            b.onPressed = [sheet, k] { printui::closePage(sheet, -1 - k); };
            auto *button = new ExIconButton(b);
            button->setObjectName(QStringLiteral("addKind"));
            tools->addWidget(button);
        }
        col->addLayout(tools);
        auto *divider = new QLabel(QStringLiteral(" ") + tt(QStringLiteral("货品数据")) + QStringLiteral(" "));
        divider->setAlignment(Qt::AlignCenter);
        divider->setStyleSheet(QStringLiteral("color: gray"));
        col->addWidget(divider);
        auto *grid = new QGridLayout;
        grid->setSpacing(5);
        for (int i = 0; i < m_choices.size(); ++i) {
            auto *b = new QPushButton(m_choices[i].title);
            b->setObjectName(QStringLiteral("labelChoice"));
            b->setFixedSize(112, 40);
            QObject::connect(b, &QPushButton::clicked, sheet, [sheet, i] { printui::closePage(sheet, i); });
            grid->addWidget(b, i / 3, i % 3);
        }
        col->addLayout(grid);
        return sheet;
    };
    // The sheet comes back after a dialog that made nothing.
    for (;;) {
        const ScreenWork::Answer<QVariant> r = co_await self(showBottomWidget(buildSheet()));
        if (!r.held() || !r.answer().isValid())
            co_return;
        const int v = r.answer().toInt();
        if (v >= 0 && v < m_choices.size()) {
            addChoice(m_choices[v]);
            co_return;
        }
        ScreenWork::Answer<bool> made;
        if (v == -1)
            made = co_await self(addBarcode());
        else if (v == -2)
            made = co_await self(addQrCode());
        else if (v == -3) {
            co_await _selectImage();
            co_return;
        } else if (v == -4)
            made = co_await self(addText());
        if (!self || made.yes())
            co_return;
    }
}

QCoro::Task<bool> LabelTemplatePage::saveLabelTemplate() {
    const ScreenWork::Busy busy = work().once(slot::save);
    if (!busy)
        co_return false;
    const ScreenWork::Answer<bool> saved =
        co_await busy(labeldesign::saveLabelTemplate(m_tmpl, m_name->text(), &m_saveState));
    if (!saved.held())
        co_return false;
    const bool ok = saved.answer();
    if (ok) {
        Toast::show(tt(QStringLiteral("模板保存成功!")));
        printui::closePage(this, true);
    } else {
        redraw();
    }
    co_return ok;
}

// ---- the property panel

namespace {
// A bottom sheet of one button per entry under an optional heading; with `checked` the buttons
// are toggles and that one is on. The entry pressed, none when the sheet closed otherwise.
QCoro::Task<std::optional<int>> pickInSheet(QStringList entries, QString name, QString heading,
                                            std::optional<int> checked = std::nullopt) {
    auto *list = new QWidget;
    auto *col = new QVBoxLayout(list);
    if (!heading.isEmpty())
        col->addWidget(new QLabel(heading));
    for (int i = 0; i < entries.size(); ++i) {
        auto *b = new QPushButton(entries[i]);
        b->setObjectName(name);
        if (checked) {
            b->setCheckable(true);
            b->setChecked(i == *checked);
        }
        QObject::connect(b, &QPushButton::clicked, list, [list, i] { printui::closePage(list, i); });
        col->addWidget(b);
    }
    const QVariant r = co_await showBottomWidget(list);
    if (!r.isValid() || r.toInt() < 0 || r.toInt() >= entries.size())
        co_return std::nullopt;
    co_return r.toInt();
}
} // namespace

QCoro::Task<void> LabelTemplatePage::pickPanelField() {
    const ScreenWork::Ticket self = work().alive();
    if (!co_await self(loadFieldList()))
        co_return;
    QStringList titles;
    for (const LabelFieldData &c : std::as_const(m_choices))
        titles << c.title;
    QCoro::Task<std::optional<int>> picking =
        pickInSheet(titles, QStringLiteral("panelChoice"), tt(QStringLiteral("请选择添加的数据类型...")));
    const std::optional<int> i = co_await self(std::move(picking));
    if (!i || !selected() || *i >= m_choices.size())
        co_return;
    labeldesign::applyChoice(*selected(), m_choices[*i]);
    redraw();
}

QCoro::Task<void> LabelTemplatePage::pickSymbology() {
    const ScreenWork::Ticket self = work().alive();
    const QString current = selected() ? labelpaint::symbology(selected()->exValue) : QStringLiteral("CODE128");
    QCoro::Task<std::optional<int>> picking =
        pickInSheet(symbologies(), QStringLiteral("symbology"), QString(), int(symbologies().indexOf(current)));
    const std::optional<int> i = co_await self(std::move(picking));
    if (!i || !selected())
        co_return;
    selected()->exValue = symbologies()[*i];
    redraw();
}

QWidget *LabelTemplatePage::bottomSet() {
    LabelTemplateDataFields *f = selected();
    if (!f)
        return nullptr;
    auto *panel = new QWidget;
    panel->setObjectName(QStringLiteral("bottomSet"));
    auto *col = new QVBoxLayout(panel);
    col->setContentsMargins(10, 5, 10, 5);
    const QString type = f->type.value_or(QString());
    const auto slider = [this, col](const QString &name, const QString &caption, double value, double min, double max,
                                    std::function<void(double)> set) {
        SliderBarParams p;
        p.label = labelPageCaption(caption);
        p.min = min;
        p.max = qMax(min, max);
        // A value outside the range is shown clamped; the element changes only when moved.
        p.value = labeldesign::sliderShown(value, p.min, p.max);
        p.onChanged = [this, set](double v) {
            set(v);
            if (m_drawing)
                m_drawing->rebuild();
        };
        auto *s = new SliderBar(p);
        s->setObjectName(name);
        col->addWidget(s);
    };
    if (labelpaint::isTextKind(*f)) {
        for (const auto &[key, caption] :
             QList<std::pair<QString, QString>>{{QStringLiteral("width"), QStringLiteral("宽度")},
                                                 {QStringLiteral("height"), QStringLiteral("高度")}}) {
            const bool across = key == QStringLiteral("width");
            SliderBarVertParams p;
            p.leading = labelPageCaption(tt(caption));
            p.min = 0.5;
            p.max = 3.0;
            p.divisions = 25;
            p.decimals = 1;
            p.value = labeldesign::sliderShown(across ? f->width : f->height, 0.5, 3.0);
            p.onChanged = [this, across](double v) {
                if (!selected())
                    return;
                (across ? selected()->width : selected()->height) = v;
                redraw();
            };
            auto *s = new SliderBarVert(p);
            s->setObjectName(key == QStringLiteral("width") ? QStringLiteral("magWidth") : QStringLiteral("magHeight"));
            col->addWidget(s);
        }
        auto *pos = new QHBoxLayout;
        pos->addWidget(labelPageCaption(tt(QStringLiteral("位置"))));
        const auto act = [this](std::function<void(LabelTemplateDataFields &)> change) {
            return [this, change] {
                if (!selected())
                    return;
                change(*selected());
                redraw();
            };
        };
        pos->addWidget(labelPageTool(0xE607, QStringLiteral("fullWidth"), {}, f->spaceBetween == 1,
                                     act([](LabelTemplateDataFields &e) { e.spaceBetween = 1, e.x = 0; })));
        pos->addWidget(labelPageTool(0xE608, QStringLiteral("ownPlace"), {}, f->spaceBetween == 0,
                                     act([](LabelTemplateDataFields &e) { e.spaceBetween = 0; })));
        pos->addWidget(labelPageTool(0xE796, QStringLiteral("alignLeft"), {}, f->align == 0,
                                     act([](LabelTemplateDataFields &e) { e.align = 0; })));
        pos->addWidget(labelPageTool(0xE797, QStringLiteral("alignCentre"), {}, f->align == 1,
                                     act([](LabelTemplateDataFields &e) { e.align = 1; })));
        pos->addWidget(labelPageTool(0xE795, QStringLiteral("alignRight"), {}, f->align == 2,
                                     act([](LabelTemplateDataFields &e) { e.align = 2; })));
        pos->addWidget(labelPageTool(0xE676, QStringLiteral("wrap"), tt(QStringLiteral("字段内容文本过长，自动换行处理")),
                                     f->wrap == 1, act([](LabelTemplateDataFields &e) { e.wrap = e.wrap == 1 ? 0 : 1; })));
        pos->addWidget(labelPageTool(0xEF41, QStringLiteral("bold"), tt(QStringLiteral("文字加粗，仅电脑版有效")), false,
                                     act([](LabelTemplateDataFields &e) { e.bold = e.bold == 1 ? 0 : 1; })));
        pos->addWidget(labelPageTool(0xE605, QStringLiteral("editText"), tt(QStringLiteral("修改文字前导内容")), false, [this] {
            if (!selected())
                return;
            if (selected()->type == QStringLiteral("field"))
                _inputTextPrefix(selected()->title);
            else if (selected()->type == QStringLiteral("text"))
                _inputTextPrefix(selected()->value);
        }));
        pos->addStretch(1);
        col->addLayout(pos);
        auto *prefix = new QHBoxLayout;
        prefix->addWidget(labelPageCaption(tt(QStringLiteral("前缀"))));
        ExIconButtonParams t;
        t.icon = 0xE641;
        t.text = f->title;
        t.skipTraversal = false;
        t.onPressed = [this] {
            if (selected())
                _inputTextPrefix(selected()->title);
        };
        auto *titleButton = new ExIconButton(t);
        titleButton->setObjectName(QStringLiteral("prefixButton"));
        prefix->addWidget(titleButton);
        prefix->addWidget(new QLabel(tt(QStringLiteral("数据")) + tt(QStringLiteral("："))));
        ExIconButtonParams d;
        d.icon = 0xE70C;
        d.text = f->fieldTitle;
        d.color = QColor::fromRgba(0xFFEEA300);
        d.skipTraversal = false;
        d.onPressedTask = [this] { return pickPanelField(); };
        auto *dataButton = new ExIconButton(d);
        dataButton->setObjectName(QStringLiteral("dataButton"));
        prefix->addWidget(dataButton);
        prefix->addStretch(1);
        col->addLayout(prefix);
    } else if (type == QStringLiteral("barcode")) {
        auto *kind = new QHBoxLayout;
        kind->addWidget(labelPageCaption(tt(QStringLiteral("条码类型"))));
        ExIconButtonParams k;
        k.text = f->exValue.value_or(tt(QStringLiteral("请选择")));
        k.skipTraversal = false;
        k.onPressedTask = [this] { return pickSymbology(); };
        auto *kindButton = new ExIconButton(k);
        kindButton->setObjectName(QStringLiteral("symbologyRow"));
        kind->addWidget(kindButton, 1);
        col->addLayout(kind);
        slider(QStringLiteral("barcodeHeight"), tt(QStringLiteral("条码高度")), f->height, 4, double(m_tmpl->height),
               [this](double v) {
                   if (selected())
                       selected()->height = v;
               });
        slider(QStringLiteral("barcodeWidth"), tt(QStringLiteral("条码宽度")),
               f->width == 0 ? labelpaint::kDefaultBarcodeMm : f->width, 20, 120, [this](double v) {
                   if (selected())
                       selected()->width = v;
               });
        auto *under = new QCheckBox(tt(QStringLiteral("底部显示条码文字")));
        under->setObjectName(QStringLiteral("barcodeText"));
        under->setChecked(f->bold == 1);
        QObject::connect(under, &QCheckBox::toggled, panel, [this](bool on) {
            if (!selected())
                return;
            selected()->bold = on ? 1 : 0;
            if (m_drawing)
                m_drawing->rebuild();
        });
        col->addWidget(under);
    } else if (type == QStringLiteral("image") || type == QStringLiteral("qrcode")) {
        slider(QStringLiteral("pictureSize"), tt(QStringLiteral("图片大小")), f->width, 4, double(m_tmpl->width),
               [this](double v) {
                   if (selected())
                       selected()->width = v;
               });
        if (type == QStringLiteral("image") && f->exValue != QStringLiteral("photo")) {
            ExIconButtonParams u;
            u.text = tt(QStringLiteral("上传图片"));
            u.skipTraversal = false;
            u.alignment = Qt::AlignLeft | Qt::AlignVCenter;
            u.onPressed = [this] {
                if (selected())
                    _selectImage(selected());
            };
            auto *upload = new ExIconButton(u);
            upload->setObjectName(QStringLiteral("uploadPicture"));
            col->addWidget(upload);
        }
        if (type == QStringLiteral("qrcode")) {
            ExIconButtonParams s;
            s.text = tt(QStringLiteral("扫码生成"));
            s.skipTraversal = false;
            s.alignment = Qt::AlignLeft | Qt::AlignVCenter;
            const ScreenWork::Ticket self = work().alive();
            s.onPressed = [self, this]() {
                [](ScreenWork::Ticket alive, LabelTemplatePage *page) -> QCoro::Task<void> {
                    const std::optional<QString> text = co_await alive(Utils::scan());
                    if (!text || !page->selected())
                        co_return;
                    page->selected()->value = *text;
                    page->redraw();
                }(self, this);
            };
            auto *scan = new ExIconButton(s);
            scan->setObjectName(QStringLiteral("scanQr"));
            col->addWidget(scan);
        }
    } else {
        delete panel;
        return nullptr;
    }
    return panel;
}

#include "moc_label_template_page.cpp"
