#include "pages/print/print_edit_field_page.h"

#include "model/print/print_designer.h"
#include "model/print/print_model.h"
#include "pages/print/print_designer_ui.h"
#include "util/env.h"
#include "util/image_utils.h"
#include "util/language.h"
#include "util/toast.h"
#include "widgets/button/ex_icon_button.h"
#include "widgets/button/save_and_cancel.h"
#include "widgets/common_widget/slider_bar.h"
#include "widgets/common_widget/wrap_layout.h"
#include "widgets/dialog/dialog_function.h"
#include "widgets/dialog/dialog_route.h"
#include "widgets/dialog/input_dialog.h"
#include "widgets/editor/text_editor.h"
#include "widgets/print/print_row_preview.h"
#include "widgets/widget_theme.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <QScrollArea>
#include <QShortcut>
#include <QTextOption>
#include <QVBoxLayout>

namespace {

const QString kFieldPageRepeat = QStringLiteral("循环字符");
const QString kFieldPageBlank = QStringLiteral("空白文本");
const QString kFieldPageCapital = QStringLiteral("中文大写");

bool fieldPageTextLike(const PrtTemplateDataRowField &f) {
    const QString t = f.type.value_or(QString());
    return t == QLatin1String("text") || t == QLatin1String("field") || t == QLatin1String("total");
}

bool fieldPageFloating(const PrtTemplateDataRowField &f) {
    const QString t = f.type.value_or(QString());
    return t == QLatin1String("image") || t == QLatin1String("qrcode");
}

Qt::Alignment fieldPageAlign(const PrtTemplateDataRowField &f) {
    const qint64 a = f.align.value_or(2);
    return a == 0 ? Qt::AlignLeft : a == 1 ? Qt::AlignHCenter : Qt::AlignRight;
}

// One text-like field as a tile 60 high, clipped, scaled about its alignment point.
class FieldPageTile : public printui::TapTile {
public:
    FieldPageTile(PrtTemplateDataRowField f, bool selected, int maxChars, std::function<void()> onTap)
        : TapTile(std::move(onTap)), m_f(std::move(f)), m_selected(selected), m_maxChars(maxChars) {
        setFixedHeight(60);
        setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
        setObjectName(QStringLiteral("fieldTile"));
        setProperty("selected", selected);
        setProperty("tileText", PrintEditFieldPage::tileText(m_f, maxChars));
    }

protected:
    void paintEvent(QPaintEvent *) override {
        QPainter p(this);
        p.setClipRect(rect());
        const QColor ink = m_selected ? printui::accent() : WidgetTheme::text();
        if (m_f.style == kFieldPageBlank) {
            p.setPen(m_selected ? printui::accent() : QColor(0xCC, 0xCC, 0xCC));
            p.drawRect(rect().adjusted(0, 0, -1, -1));
        }
        QFont font(QStringLiteral("printfont"));
        font.setPointSizeF(textPoints(14.2));
        font.setBold(m_f.weight == 1);
        p.setFont(font);
        const double sx = double(m_f.width + 1) * m_f.widthScale;
        const double sy = double(m_f.height + 1) * m_f.heightScale;
        const Qt::Alignment h = fieldPageAlign(m_f);
        const double ax = h == Qt::AlignLeft ? 0 : h == Qt::AlignHCenter ? width() / 2.0 : width();
        const double ay = height() / 2.0;
        p.translate(ax, ay);
        p.scale(sx > 0 ? sx : 1, sy > 0 ? sy : 1);
        p.translate(-ax, -ay);
        QTextOption opt(h | Qt::AlignVCenter);
        const bool oneLine = m_f.style == kFieldPageRepeat || m_f.wrap == 1;
        opt.setWrapMode(oneLine ? QTextOption::NoWrap : QTextOption::WrapAtWordBoundaryOrAnywhere);
        const QString text = PrintEditFieldPage::tileText(m_f, m_maxChars);
        if (m_f.type == QLatin1String("field") && m_f.exValue.isEmpty()) {
            // "┋title┋------": the title dimmed, the marks not shown.
            const QString title = m_f.title.value_or(QString());
            const QString rest = QStringLiteral("------");
            const QFontMetricsF fm(font);
            const double total = fm.horizontalAdvance(title + rest);
            double x = h == Qt::AlignLeft ? 0 : h == Qt::AlignHCenter ? (width() - total) / 2 : width() - total;
            const double base = (height() + fm.ascent() - fm.descent()) / 2;
            QColor dim = ink;
            dim.setAlphaF(0.45);
            p.setPen(dim);
            p.drawText(QPointF(x, base), title);
            x += fm.horizontalAdvance(title);
            p.setPen(ink);
            p.drawText(QPointF(x, base), rest);
            return;
        }
        p.setPen(ink);
        p.drawText(QRectF(rect()), text, opt);
    }

private:
    PrtTemplateDataRowField m_f;
    bool m_selected;
    int m_maxChars;
};

// A floating picture or QR code: tap selects it, a drag moves it and drops it on the row.
class FieldPageFloating : public QWidget {
public:
    FieldPageFloating(const PrtTemplateDataRowField &f, const PrintCell &cell, bool selected,
                      std::function<void()> onTap, std::function<void(QPointF)> onDrop)
        : m_selected(selected), m_onTap(std::move(onTap)), m_onDrop(std::move(onDrop)) {
        setObjectName(QStringLiteral("floatingItem"));
        setProperty("selected", selected);
        const int h = int(std::max<qint64>(1, f.height));
        auto *lay = new QVBoxLayout(this);
        lay->setContentsMargins(2, 2, 2, 2);
        if (f.type == QLatin1String("qrcode")) {
            m_qr = printui::qrImage(f.value, h);
            setFixedSize(h + 4, h + 4);
        } else {
            auto *img = new PrtTemplateImage(f.exValue, std::nullopt, double(h), cell.imageBytes, Qt::AlignCenter);
            img->setAttribute(Qt::WA_TransparentForMouseEvents);
            lay->addWidget(img);
            setFixedSize(std::max(h, img->sizeHint().width()) + 4, h + 4);
        }
    }

protected:
    void paintEvent(QPaintEvent *) override {
        QPainter p(this);
        if (!m_qr.isNull())
            p.drawImage(QPoint(2, 2), m_qr);
        if (m_selected) {
            p.setPen(QPen(printui::accent(), 2));
            p.drawRect(QRectF(rect()).adjusted(1, 1, -1, -1));
        }
    }
    void mousePressEvent(QMouseEvent *e) override {
        if (e->button() != Qt::LeftButton)
            return;
        m_grab = e->position().toPoint();
        m_dragging = false;
        raise();
    }
    void mouseMoveEvent(QMouseEvent *e) override {
        if (!(e->buttons() & Qt::LeftButton))
            return;
        const QPoint delta = e->position().toPoint() - m_grab;
        if (!m_dragging && delta.manhattanLength() < 4)
            return;
        m_dragging = true;
        move(pos() + delta);
    }
    void mouseReleaseEvent(QMouseEvent *e) override {
        if (e->button() != Qt::LeftButton)
            return;
        if (!m_dragging) {
            if (m_onTap)
                m_onTap();
            return;
        }
        m_dragging = false;
        if (m_onDrop)
            m_onDrop(mapToGlobal(QPointF(0, 0)));
    }

private:
    bool m_selected;
    std::function<void()> m_onTap;
    std::function<void(QPointF)> m_onDrop;
    QImage m_qr;
    QPoint m_grab;
    bool m_dragging = false;
};

// The font scale dialog: the chosen factor, none after "放弃".
QCoro::Task<std::optional<double>> fieldPageScaleDialog(QString label, double current) {
    auto *card = new QWidget;
    card->setFixedWidth(300);
    auto *col = new QVBoxLayout(card);
    col->addWidget(plainLabel(ttArgs(QStringLiteral("设置字体%s缩放比例"), {label}), textStyle(14, QColor(), true),
                              QStringLiteral("scaleTitle")));
    auto value = std::make_shared<double>(current);
    SliderBarVertParams sp;
    sp.leading = plainLabel(label, textStyle(13));
    sp.min = 0.5;
    sp.max = 3;
    sp.divisions = 25;
    sp.decimals = 1;
    sp.value = current;
    sp.onChanged = [value](double v) { *value = v; };
    auto *slider = new SliderBarVert(sp);
    slider->setObjectName(QStringLiteral("scaleSlider"));
    col->addWidget(slider);
    SaveAndCancelParams bp;
    QPointer<QWidget> ctx = card;
    bp.onCancel = [ctx] {
        if (ctx)
            closeDialog(ctx);
    };
    bp.onSave = [ctx, value] {
        if (ctx)
            closeDialog(ctx, *value);
    };
    col->addWidget(new SaveAndCancel(bp));
    const QVariant r = co_await showCustomDialog(card);
    if (!r.isValid())
        co_return std::nullopt;
    co_return r.toDouble();
}
} // namespace

PrintEditFieldPage::PrintEditFieldPage(QList<PrtFieldData> groups, PrintRowPtr row, qint64 rowOrder, QWidget *parent)
    : QWidget(parent), m_groups(std::move(groups)), m_row(row ? row : std::make_shared<PrintRow>()), m_isNew(!row) {
    setObjectName(QStringLiteral("PrintEditFieldPage"));
    m_row->templateRow->rowOrder = rowOrder;
    if (!m_row->cells.isEmpty())
        m_row->selectFieldAt(0);
    m_layout = new QVBoxLayout(this);
    m_layout->setContentsMargins(0, 0, 0, 0);
    m_layout->addWidget(printui::titleBar(tt(QStringLiteral("打印文本编辑")), QString(), [this] { save(); }));
    auto *save = new QShortcut(QKeySequence(Qt::ALT | Qt::Key_S), this);
    connect(save, &QShortcut::activated, this, [this] { this->save(); });
    rebuild();
}

QString PrintEditFieldPage::tileText(const PrtTemplateDataRowField &f, int maxCharLength) {
    if (f.style == kFieldPageRepeat)
        return printdesign::repeatLineText(f.value, maxCharLength);
    if (f.type == QLatin1String("field")) {
        if (!f.exValue.isEmpty())
            return f.exValue + QStringLiteral("------");
        return QStringLiteral("┋") + f.title.value_or(QString()) + QStringLiteral("┋------");
    }
    return f.value.trimmed();
}

QList<ExIconButton *> PrintEditFieldPage::tools() const {
    return printui::toolsIn(m_content, QStringLiteral("fieldTools"));
}

ExIconButton *PrintEditFieldPage::tool(const QString &tooltip) const {
    return printui::toolIn(m_content, QStringLiteral("fieldTools"), tooltip);
}

QList<printui::FieldChip *> PrintEditFieldPage::chips() const { return printui::chipsIn(m_content); }

void PrintEditFieldPage::rebuild() {
    printui::dropLater(m_content);
    m_tiles.clear();
    m_floating.clear();
    auto *content = new QWidget;
    auto *col = new QVBoxLayout(content);
    col->setContentsMargins(10, 0, 10, 10);
    QLabel *help = plainLabel(tt(QStringLiteral("请在下部点选添加或取消的数据项, 添加后，可点击顶部内容区编辑细节.点击下面橙色文字，可修改前缀等。")),
                              textStyle(12, WidgetTheme::grey()));
    help->setWordWrap(true);
    col->addWidget(help);
    col->addWidget(buildRowArea());
    col->addWidget(buildTools());
    auto *scroll = new QScrollArea;
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidget(buildLower());
    col->addWidget(scroll, 1);
    m_content = content;
    m_layout->addWidget(content, 1);
}

QWidget *PrintEditFieldPage::buildRowArea() {
    auto *area = new QWidget;
    area->setObjectName(QStringLiteral("rowArea"));
    area->setMinimumHeight(60);
    m_area = area;
    auto *lay = new QHBoxLayout(area);
    lay->setContentsMargins(0, 0, 0, 0);
    lay->setSpacing(0);
    const auto &fields = m_row->templateRow->field;
    const auto selected = m_row->selectedIndex();
    if (fields.isEmpty()) {
        auto *empty = new QLabel(tt(QStringLiteral("空")));
        empty->setObjectName(QStringLiteral("emptyRow"));
        empty->setAlignment(Qt::AlignCenter);
        empty->setFixedHeight(60);
        empty->setStyleSheet(QStringLiteral("QLabel{border:1px dashed #BBBBBB;}"));
        lay->addWidget(empty);
        return area;
    }
    const int maxChars = PrintModel::instance().maxCharLength.value_or(0);
    for (int i = 0; i < fields.size(); ++i) {
        if (!fieldPageTextLike(fields[i]))
            continue;
        auto *tile = new FieldPageTile(fields[i], selected && *selected == i, maxChars, [this, i] { tapTile(i); });
        lay->addWidget(tile, int(std::max<qint64>(1, fields[i].flexValue)));
        m_tiles << tile;
    }
    if (m_tiles.isEmpty())
        lay->addStretch();
    for (int i = 0; i < fields.size(); ++i)
        if (fieldPageFloating(fields[i]))
            m_floating << floatingItem(i);
    return area;
}

QWidget *PrintEditFieldPage::floatingItem(int index) {
    const PrtTemplateDataRowField &f = m_row->templateRow->field[index];
    const auto selected = m_row->selectedIndex();
    static const PrintCell kNoCell;
    const PrintCell &cell = index < m_row->cells.size() ? *m_row->cells[index] : kNoCell;
    auto *item = new FieldPageFloating(
        f, cell, selected && *selected == index,
        [this, index] {
            m_row->selectFieldAt(index);
            rebuild();
        },
        [this, index](QPointF global) { dropFloating(index, global); });
    item->setParent(m_area);
    item->move(int(f.x.value_or(0)), int(f.y.value_or(0)));
    item->show();
    return item;
}

void PrintEditFieldPage::dropFloating(int index, QPointF globalPos) {
    if (index < 0 || index >= m_row->templateRow->field.size())
        return;
    if (!m_area || !m_area->isVisible()) {
        Toast::show(tt(QStringLiteral("模版渲染组件没有找到!")));
        rebuild();
        return;
    }
    const QPointF local = m_area->mapFromGlobal(globalPos);
    const double h = double(m_row->templateRow->field[index].height);
    const QPointF at = printdesign::clampFloatingDrop(local, h, QSizeF(m_area->size()));
    const auto place = [at](PrtTemplateDataRowField &f) {
        f.x = at.x();
        f.y = at.y();
    };
    const auto selected = m_row->selectedIndex();
    place(m_row->templateRow->field[index]);
    if (index < m_row->cells.size())
        place(m_row->cells[index]->editField());
    m_row->selectFieldAt(selected);
    QMetaObject::invokeMethod(this, [this] { rebuild(); }, Qt::QueuedConnection);
}

QWidget *PrintEditFieldPage::buildTools() {
    auto *bar = new QWidget;
    bar->setObjectName(QStringLiteral("fieldTools"));
    auto *wrap = new WrapLayout(bar, 4, 4);
    const auto sel = m_row->selectedIndex();
    const PrtTemplateDataRowField *f = sel ? &m_row->templateRow->field[*sel] : nullptr;
    const bool textLike = f && fieldPageTextLike(*f);
    const auto add = [wrap](ExIconButton *b) { wrap->addWidget(b); };
    const auto redraw = [this](auto change) {
        return [this, change] {
            change();
            rebuild();
        };
    };
    add(printui::toolButton(0xE771, tt(QStringLiteral("删除上面选择的字段，最后删除整行")), [this] { deleteField(); }));
    if (textLike) {
        add(printui::toolButton(0xE609, tt(QStringLiteral("对上面选择的字符拉高一倍")),
                                redraw([this] { m_row->toggleSelectFieldDoubleHeight(); })));
        add(printui::toolButton(0xE60A, tt(QStringLiteral("对上面选择的字符拉宽一倍")),
                                redraw([this] { m_row->toggleSelectFieldDoubleWidth(); })));
        add(printui::toolButton(0xE796, tt(QStringLiteral("选择字符居左显示")), redraw([this] { m_row->setSelectFieldAlign(0); })));
        add(printui::toolButton(0xE797, tt(QStringLiteral("选择字符居中显示")), redraw([this] { m_row->setSelectFieldAlign(1); })));
        add(printui::toolButton(0xE795, tt(QStringLiteral("选择字符居右显示")), redraw([this] { m_row->setSelectFieldAlign(2); })));
        add(printui::toolButton(0xE642, tt(QStringLiteral("存在多个字段的情况下，将上面选择字段前移一个位置")),
                                redraw([this] { m_row->moveSelectField(true); })));
        add(printui::toolButton(0xE643, tt(QStringLiteral("存在多个字段的情况下，将上面选择字段后移一个位置")),
                                redraw([this] { m_row->moveSelectField(false); })));
    }
    add(printui::toolButton(0xE608, tt(QStringLiteral("存在多个字段的情况下，将选择字段宽度比减少")),
                            [this] { narrowerOrWider(false); }));
    add(printui::toolButton(0xE607, tt(QStringLiteral("存在多个字段的情况下，将选择字段宽度比增加")),
                            [this] { narrowerOrWider(true); }));
    if (textLike) {
        add(printui::toolButton(0xE605, tt(QStringLiteral("修改文字前导内容")), [this] { updateExValue(); }));
        add(printui::toolButton(0xE677, tt(QStringLiteral("字段内容文本过长，截断处理")),
                                redraw([this] { m_row->setSelectFieldWrap(1); }), f->wrap == 1));
        add(printui::toolButton(0xE676, tt(QStringLiteral("字段内容文本过长，自动换行处理")),
                                redraw([this] { m_row->setSelectFieldWrap(0); }), f->wrap == 0));
        add(printui::toolButton(0xE7C3, tt(QStringLiteral("字体宽度比")), [this] { scaleDialog(true); }));
        add(printui::toolButton(0xE7C8, tt(QStringLiteral("字体高度比")), [this] { scaleDialog(false); }));
        if (ENV::isDesktop)
            add(printui::toolButton(0xE63D, tt(QStringLiteral("重置大小")),
                                    redraw([this] { printdesign::resetTextSize(*m_row); })));
        add(printui::textToolButton(tt(QStringLiteral("中文\n大写")), tt(QStringLiteral("常用于金额显示为中文大写")),
                                    redraw([this] { printdesign::toggleCapital(*m_row); }), f->style == kFieldPageCapital));
    }
    add(printui::toolButton(0xE73F, tt(QStringLiteral("添加浮动图片，可以拖拽调整任意位置")), [this] { floatingDialog(); }));
    return bar;
}

QWidget *PrintEditFieldPage::buildLower() {
    auto *lower = new QWidget;
    auto *col = new QVBoxLayout(lower);
    col->addWidget(plainLabel(tt(QStringLiteral("特殊")), textStyle(14, QColor(), true)));
    auto *specials = new QWidget;
    specials->setObjectName(QStringLiteral("specials"));
    auto *sw = new WrapLayout(specials, 10, 10);
    const QStringList labels{tt(QStringLiteral("空白项")), tt(QStringLiteral("横线---")), tt(QStringLiteral("横线━━")),
                             tt(QStringLiteral("文字"))};
    const QStringList tips{tt(QStringLiteral("添加一个空白占位区域")), QString(), QString(),
                           tt(QStringLiteral("可输入任意文字，直接打印"))};
    for (int i = 0; i < labels.size(); ++i) {
        ExIconButtonParams p;
        p.text = labels[i];
        p.width = 90;
        p.height = 35;
        if (!tips[i].isEmpty())
            p.tooltip = tips[i];
        p.borderColor = WidgetTheme::outline();
        p.borderWidth = 1;
        p.onPressed = [this, i] {
            if (i == 3)
                addText();
            else
                addSpecial(i);
        };
        auto *b = new ExIconButton(p);
        b->setObjectName(labels[i]);
        sw->addWidget(b);
    }
    col->addWidget(specials);
    const auto &fields = m_row->templateRow->field;
    for (const PrtFieldData &g : std::as_const(m_groups)) {
        col->addWidget(plainLabel(g.typeName.value_or(QString()), textStyle(14, QColor(), true)));
        auto *box = new QWidget;
        auto *wrap = new WrapLayout(box, 10, 10);
        for (const PrtFieldDataFieldList &pf : g.fieldList) {
            std::optional<int> first;
            for (int i = 0; i < fields.size() && !first; ++i)
                if (fields[i].fieldId && pf.id && *fields[i].fieldId == *pf.id)
                    first = i + 1;
            wrap->addWidget(new printui::FieldChip(pf.title.value_or(QString()), first.has_value(), false, first,
                                                   QSize(100, 45), [this, pf] { tapChip(pf); }));
        }
        col->addWidget(box);
    }
    col->addStretch();
    return lower;
}

void PrintEditFieldPage::tapTile(int index) {
    const auto sel = m_row->selectedIndex();
    if (sel && *sel == index) {
        updateExValue();
        return;
    }
    m_row->selectFieldAt(index);
    rebuild();
}

void PrintEditFieldPage::tapChip(const PrtFieldDataFieldList &pf) {
    PrintFieldArgs a;
    a.field = &pf;
    a.value = pf.title.value_or(QString());
    a.exValue = pf.title.value_or(QString()) + QStringLiteral("：");
    m_row->addField(QStringLiteral("field"), a);
    rebuild();
}

void PrintEditFieldPage::addSpecial(int index) {
    PrintFieldArgs a;
    if (index == 0) {
        a.style = kFieldPageBlank;
        a.value = QString();
    } else {
        a.style = kFieldPageRepeat;
        a.value = index == 1 ? QStringLiteral("-") : QStringLiteral("━");
        a.align = 1;
    }
    m_row->addField(QStringLiteral("text"), a);
    rebuild();
}

QCoro::Task<void> PrintEditFieldPage::addText() {
    const ScreenWork::Ticket self = work().alive();
    MultiInputDialogOptions o;
    o.maxLines = 8;
    const std::optional<QString> text = co_await self(showMultiInputDialog(o));
    if (!text)
        co_return;
    PrintFieldArgs a;
    a.style = QStringLiteral("普通文本");
    a.value = *text;
    m_row->addField(QStringLiteral("text"), a);
    rebuild();
}

void PrintEditFieldPage::narrowerOrWider(bool wider) {
    const auto sel = m_row->selectedIndex();
    if (sel && fieldPageFloating(m_row->templateRow->field[*sel])) {
        const auto next = printdesign::floatingHeightStep(m_row->templateRow->field[*sel].height, wider);
        if (next)
            printdesign::editSelectedField(*m_row, [h = *next](PrtTemplateDataRowField &f) { f.height = h; });
    } else {
        m_row->setSelectFiledWide(wider);
    }
    rebuild();
}

QCoro::Task<void> PrintEditFieldPage::updateExValue() {
    if (!m_row->setSelectField())
        co_return;
    const ScreenWork::Ticket self = work().alive();
    const int i = *m_row->selectedIndex();
    const PrtTemplateDataRowField f = m_row->templateRow->field[i];
    const bool dataField = f.type == QLatin1String("field");
    MultiInputDialogOptions o;
    o.maxLines = dataField ? 1 : 8;
    o.text = dataField ? (f.exValue.isEmpty() ? f.title.value_or(QString()) : f.exValue) : f.value;
    const std::optional<QString> text = co_await self(showMultiInputDialog(o));
    if (!text)
        co_return;
    printdesign::editSelectedField(*m_row, [dataField, t = *text](PrtTemplateDataRowField &g) {
        if (dataField)
            g.exValue = t;
        else
            g.value = t;
    });
    if (!dataField && i < m_row->cells.size())
        m_row->cells[i]->text = *text;
    rebuild();
}

QCoro::Task<void> PrintEditFieldPage::scaleDialog(bool widthScale) {
    if (!m_row->setSelectField())
        co_return;
    const ScreenWork::Ticket self = work().alive();
    const PrtTemplateDataRowField &f = m_row->templateRow->field[*m_row->selectedIndex()];
    const QString label = tt(widthScale ? QStringLiteral("宽度") : QStringLiteral("高度"));
    const std::optional<double> v = co_await self(fieldPageScaleDialog(label, widthScale ? f.widthScale : f.heightScale));
    if (!v)
        co_return;
    if (widthScale)
        m_row->setSelectFieldWidthScale(*v);
    else
        m_row->setSelectFieldHeightScale(*v);
    rebuild();
}

QCoro::Task<void> PrintEditFieldPage::floatingDialog() {
    const ScreenWork::Ticket self = work().alive();
    printui::PictureOrQrDialog d;
    d.onPick = [self, this](std::shared_ptr<QPointer<DialogRoute>> route) {
        [](ScreenWork::Ticket alive, PrintEditFieldPage *owner, std::shared_ptr<QPointer<DialogRoute>> route) -> QCoro::Task<void> {
            ImgData picked;
            const ScreenWork::Answer<bool> chosen = co_await alive(ImageUtils::selectImage(picked));
            if (!chosen.held())
                co_return;
            if (chosen.answer()) {
                PrintFieldArgs a;
                a.style = QStringLiteral("浮动图片");
                a.align = 1;
                a.height = 48;
                a.flexValue = 0;
                a.fileKey = ImageUtils::newFileName(QStringLiteral("png"));
                if (!picked.path.value_or(QString()).isEmpty()) {
                    const auto kept = printui::keepPickedPicture(*picked.path);
                    if (!kept)
                        co_return; // the dialog stays open
                    a.exValue = *kept;
                } else if (picked.bytes) {
                    a.bytes = *picked.bytes;
                }
                owner->m_row->addField(QStringLiteral("image"), a);
            }
            if (*route)
                (*route)->pop();
        }(self, this, std::move(route));
    };
    d.onClosed = [self, this](bool ok, const QString &text) {
        if (!ok || !self || text.isEmpty())
            return;
        PrintFieldArgs a;
        a.value = text;
        a.height = 100;
        a.flexValue = 0;
        a.style = QStringLiteral("一级明细");
        a.align = 1;
        a.fileKey = ImageUtils::newFileName(QStringLiteral("png"));
        this->m_row->addField(QStringLiteral("qrcode"), a);
    };
    const QPointer<DialogRoute> route = printui::pushPictureOrQrDialog(std::move(d));
    if (route) {
        QCoro::Task<QVariant> closing = route->result();
        if (!(co_await self(std::move(closing))).held())
            co_return;
    }
    rebuild();
}

QCoro::Task<void> PrintEditFieldPage::deleteField() {
    const ScreenWork::Ticket self = work().alive();
    PrintModel &model = PrintModel::instance();
    if (m_row->templateRow->field.isEmpty()) {
        if (!(co_await self(printui::askConfirm(tt(QStringLiteral("确认删除本行模板吗？"))))).yes())
            co_return;
        model.deletePrintRow(m_row);
        printui::closePage(this);
        co_return;
    }
    const auto sel = printui::fieldToDelete(*m_row);
    if (!sel)
        co_return;
    const PrtTemplateDataRowField f = m_row->templateRow->field[*sel];
    if (f.type == QLatin1String("image") && !f.exValue.isEmpty()) {
        // The answer changes nothing in storage: a picture may only go once no saved
        // template names it, which the template save takes care of.
        if (!(co_await self(printui::askConfirm(tt(QStringLiteral("确认删除图片吗？"))))).held())
            co_return;
    }
    m_row->removeFieldAt(*sel);
    rebuild();
}

QCoro::Task<void> PrintEditFieldPage::save() {
    printui::storeRow(m_row, m_isNew, QStringLiteral("text"));
    printui::closePage(this);
    co_return;
}

#include "moc_print_edit_field_page.cpp"
