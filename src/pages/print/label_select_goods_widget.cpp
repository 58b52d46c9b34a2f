#include "pages/print/label_select_goods_widget.h"

#include "model/print/label_designer.h"
#include "pages/print/print_designer_ui.h"
#include "util/language.h"
#include "util/num_util.h"
#include "util/pub_function.h"
#include "widgets/button/ex_icon_button.h"
#include "widgets/editor/qty_editor.h"
#include "widgets/image/load_image.h"
#include "widgets/widget_theme.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace {
QString labelGoodsMarked(const QString &pattern, const QString &value) {
    // "┋%s┋": the number stands out.
    QString text = tt(pattern);
    const QString shown = QStringLiteral("<b style=\"color:#FB7135\">") + value.toHtmlEscaped() + QStringLiteral("</b>");
    text.replace(QStringLiteral("┋%s┋"), shown);
    return text;
}
} // namespace

LabelSelectGoodsWidget::LabelSelectGoodsWidget(QList<LabelGoods> *entries, QWidget *parent)
    : InfoPageState(parent), m_entries(entries) {
    setObjectName(QStringLiteral("LabelSelectGoodsWidget"));
    const auto c = labeldesign::goodsListCount(*m_entries);
    m_goodsCount = c.goods;
    m_labelTotal = c.labels;
}

QWidget *LabelSelectGoodsWidget::title() {
    QLabel *l = plainLabel(tt(QStringLiteral("标签货品列表")), textStyle(16, QColor(), true), QStringLiteral("pageTitle"));
    l->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    return l;
}

QList<QWidget *> LabelSelectGoodsWidget::buildHeaderActions() {
    ExIconButtonParams p;
    p.icon = InfoPageState::kSaveIcon;
    p.text = tt(QStringLiteral("保存"));
    p.onPressed = [this] { printui::closePage(this, true); };
    auto *b = new ExIconButton(p);
    b->setObjectName(QStringLiteral("saveGoods"));
    return {b};
}

QString LabelSelectGoodsWidget::entryText(const LabelGoods &g) {
    QString s = g.specName;
    if (!g.colorName.isEmpty())
        s += QStringLiteral("/") + g.colorName;
    if (!g.sizeName.isEmpty())
        s += QStringLiteral("/") + g.sizeName;
    return s;
}

QString LabelSelectGoodsWidget::summaryText() const {
    return ttArgs(QStringLiteral("共 ┋%s┋ 款货品"), {QString::number(m_goodsCount)}).remove(QChar(0x250B)) +
           QStringLiteral(" ") +
           ttArgs(QStringLiteral("合计 ┋%s┋ 张标签"), {roundToQty(m_labelTotal)}).remove(QChar(0x250B));
}

void LabelSelectGoodsWidget::refreshGoodsCount() {
    const auto c = labeldesign::goodsListCount(*m_entries);
    m_goodsCount = c.goods;
    m_labelTotal = c.labels;
    if (m_summaryLeft)
        m_summaryLeft->setText(labelGoodsMarked(QStringLiteral("共 ┋%s┋ 款货品"), QString::number(m_goodsCount)));
    if (m_summaryRight)
        m_summaryRight->setText(labelGoodsMarked(QStringLiteral("合计 ┋%s┋ 张标签"), roundToQty(m_labelTotal)));
    // The editors show the new quantities.
    int e = 0, h = 0;
    for (int i = 0; i < m_entries->size(); ++i) {
        if ((i == 0 || m_entries->at(i - 1).id != m_entries->at(i).id) && h < m_headerEditors.size())
            m_headerEditors[h++]->setQty(headerQty(i));
        if (e < m_entryEditors.size())
            m_entryEditors[e++]->setQty(m_entries->at(i).qty);
    }
}

double LabelSelectGoodsWidget::headerQty(int index) const {
    const auto id = m_entries->at(index).id;
    for (const LabelGoods &g : std::as_const(*m_entries))
        if (g.id == id)
            return g.qty;
    return 0;
}

void LabelSelectGoodsWidget::headerInput(int index, const QString &typed) {
    if (index < 0 || index >= m_entries->size())
        return;
    const std::optional<double> qty = TypedNumber::read(typed, false);
    if (!qty)
        return;
    labeldesign::groupSet(*m_entries, m_entries->at(index).id, *qty);
    refreshGoodsCount();
}

void LabelSelectGoodsWidget::headerPlus(int index) {
    if (index < 0 || index >= m_entries->size())
        return;
    labeldesign::groupPlus(*m_entries, m_entries->at(index).id);
    refreshGoodsCount();
}

void LabelSelectGoodsWidget::headerMinus(int index) {
    if (index < 0 || index >= m_entries->size())
        return;
    labeldesign::groupMinus(*m_entries, m_entries->at(index).id);
    refreshGoodsCount();
}

void LabelSelectGoodsWidget::entryInput(int index, const QString &typed) {
    if (index < 0 || index >= m_entries->size())
        return;
    const std::optional<double> qty = TypedNumber::read(typed, false);
    if (!qty)
        return;
    (*m_entries)[index].qty = *qty;
    refreshGoodsCount();
}

void LabelSelectGoodsWidget::entryPlus(int index) {
    if (index < 0 || index >= m_entries->size())
        return;
    (*m_entries)[index].qty += 1;
    refreshGoodsCount();
}

void LabelSelectGoodsWidget::entryMinus(int index) {
    if (index < 0 || index >= m_entries->size())
        return;
    if ((*m_entries)[index].qty > 0)
        (*m_entries)[index].qty -= 1;
    refreshGoodsCount();
}

QWidget *LabelSelectGoodsWidget::buildBody() {
    m_headerEditors.clear();
    m_entryEditors.clear();
    auto *body = new QWidget;
    auto *col = new QVBoxLayout(body);
    col->setContentsMargins(10, 10, 10, 10);
    auto *summary = new QHBoxLayout;
    m_summaryLeft = new QLabel;
    m_summaryLeft->setObjectName(QStringLiteral("goodsCount"));
    m_summaryRight = new QLabel;
    m_summaryRight->setObjectName(QStringLiteral("labelTotal"));
    summary->addWidget(m_summaryLeft);
    summary->addStretch(1);
    summary->addWidget(m_summaryRight);
    col->addLayout(summary);
    for (int i = 0; i < m_entries->size(); ++i) {
        const LabelGoods &g = m_entries->at(i);
        if (i == 0 || m_entries->at(i - 1).id != g.id) {
            auto *head = new QHBoxLayout;
            LoadImageParams img;
            img.path = g.photo;
            img.cosStyle = CosStyle::crop200; // a 200 x 200 centre crop from the image host
            img.width = 70;
            img.height = 70;
            img.fit = BoxFit::contain;
            img.radius = 6;
            img.showEmpty = true;
            head->addWidget(new LoadImage(img));
            auto *name = new QLabel(g.code.value_or(QString()) + QStringLiteral(" ") + g.name.value_or(QString()));
            name->setWordWrap(true);
            name->setMaximumHeight(name->fontMetrics().lineSpacing() * 3);
            head->addWidget(name, 1);
            QtyEditorParams q;
            q.qty = headerQty(i);
            q.alwaysShowMinus = true;
            q.emptyText = tt(QStringLiteral("批量输入"));
            q.onPlus = [this, i] { headerPlus(i); };
            q.onMinus = [this, i] { headerMinus(i); };
            q.onInput = [this, i](const QString &t) { headerInput(i, t); };
            auto *editor = new QtyEditor(q);
            editor->setObjectName(QStringLiteral("headerQty"));
            editor->setFixedWidth(150);
            m_headerEditors << editor;
            head->addWidget(editor);
            col->addLayout(head);
        }
        auto *row = new QHBoxLayout;
        row->setContentsMargins(80, 0, 0, 0);
        row->addWidget(new QLabel(entryText(g)), 1);
        QtyEditorParams q;
        q.qty = g.qty;
        q.onPlus = [this, i] { entryPlus(i); };
        q.onMinus = [this, i] { entryMinus(i); };
        q.onInput = [this, i](const QString &t) { entryInput(i, t); };
        auto *editor = new QtyEditor(q);
        editor->setObjectName(QStringLiteral("entryQty"));
        editor->setFixedWidth(150);
        m_entryEditors << editor;
        row->addWidget(editor);
        col->addLayout(row);
    }
    col->addStretch(1);
    refreshGoodsCount();
    return body;
}

#include "moc_label_select_goods_widget.cpp"
