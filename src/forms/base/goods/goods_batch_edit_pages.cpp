#include "forms/base/goods/goods_batch_edit_pages.h"

#include "forms/base/goods/goods_list_form.h"
#include "nav/form_routes.h"
#include "model/config/firm.h"
#include "model/goods/goods_info_model.h"
#include "model/goods/goods_list_model.h"
#include "pages/base/goods/select_attr_sheet_page.h"
#include "pages/base/goods/select_sku_sheet_page.h"
#include "util/language.h"
#include "util/num_util.h"
#include "util/pub_function.h"
#include "util/toast.h"
#include "widgets/button/ex_button.h"
#include "widgets/button/save_and_cancel.h"
#include "widgets/dialog/dialog_function.h"
#include "widgets/editor/item_editor.h"
#include "widgets/dialog/dialog_route.h"
#include "widgets/list/goods_class_panel.h"
#include "widgets/tovana/status_bar.h"
#include "widgets/widget_theme.h"

#include <QComboBox>
#include <algorithm>
#include <QHeaderView>
#include <QTableView>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QTextDocumentFragment>
#include <QVBoxLayout>

namespace goods_batch_pages {
QLabel *greyLabel(const QString &text, QWidget *parent = nullptr) {
    auto *l = new QLabel(text, parent);
    l->setTextFormat(Qt::PlainText); // goods names and the service's texts
    l->setStyleSheet(QStringLiteral("color: #888888;"));
    l->setWordWrap(true);
    return l;
}
QLabel *markedLabel(const QString &marked, QWidget *parent = nullptr) {
    auto *l = new QLabel(GoodsListForm::markedHtml(marked), parent);
    l->setTextFormat(Qt::RichText);
    l->setWordWrap(true);
    return l;
}
// One line of plain text in a colour, cut with an ellipsis at the width the row gives it.
class OneLineLabel : public QLabel {
public:
    OneLineLabel(const QString &text, QWidget *parent) : QLabel(text, parent)
    {
        setTextFormat(Qt::PlainText);
        setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.setPen(palette().color(QPalette::WindowText));
        const QRect r = contentsRect();
        p.drawText(r, Qt::AlignLeft | Qt::AlignVCenter, fontMetrics().elidedText(text(), Qt::ElideRight, r.width()));
    }
};
QLabel *oneLineLabel(const QString &text, const QColor &color, QWidget *parent) {
    auto *l = new OneLineLabel(text, parent);
    setTextColor(l, color);
    return l;
}
QWidget *choiceRow(const QStringList &names, int current, std::function<void(int)> onChosen) {
    auto *row = new QWidget;
    auto *h = new QHBoxLayout(row);
    h->setContentsMargins(12, 4, 12, 4);
    h->addWidget(new QLabel(tt(QStringLiteral("修改目标")), row));
    for (int i = 0; i < names.size(); ++i) {
        SelectButtonParams p;
        p.caption = names[i];
        p.selected = current == i;
        p.onPressed = [onChosen, i] { onChosen(i); };
        h->addWidget(selectButton(p));
    }
    h->addStretch(1);
    return row;
}
QWidget *textRow(const QString &label, const QString &value, double width, std::function<void(const QString &)> onChanged) {
    ItemEditorParams p;
    p.label = new QLabel(label);
    p.labelWidth = width;
    p.hintText = tt(QStringLiteral("请输入"));
    p.iniValue = value;
    p.onChanged = std::move(onChanged);
    return new ItemEditor(p);
}
QVBoxLayout *column(QWidget *w) {
    auto *v = new QVBoxLayout(w);
    v->setContentsMargins(10, 10, 10, 10);
    return v;
}
} // namespace goods_batch_pages

// ---- frame ----

GoodsBatchEditPage::GoodsBatchEditPage(GoodsListModel *model, QWidget *parent) : InfoPageState(parent), m_model(model) {}

QWidget *GoodsBatchEditPage::titleLabel(const QString &text) {
    auto *label = new QLabel(text);
    label->setObjectName(QStringLiteral("batchTitle"));
    QFont f = label->font();
    f.setBold(true);
    label->setFont(f);
    return label;
}

QString GoodsBatchEditPage::countText(const char *text) const {
    return ttArgs(QString::fromUtf8(text), {QString::number(m_model ? m_model->selectCount : 0)});
}

QWidget *GoodsBatchEditPage::previewBox(std::function<QWidget *(const GoodsListData &)> row) {
    m_previewRow = std::move(row);
    auto *box = new QWidget;
    box->setObjectName(QStringLiteral("batchPreview"));
    auto *v = new QVBoxLayout(box);
    v->setContentsMargins(0, 0, 0, 0);
    m_preview = box;
    refreshPreview();
    return box;
}

void GoodsBatchEditPage::refreshPreview() {
    if (!m_preview || !m_model || !m_previewRow)
        return;
    auto *v = static_cast<QVBoxLayout *>(m_preview->layout());
    while (QLayoutItem *item = v->takeAt(0)) {
        if (item->widget())
            item->widget()->deleteLater();
        delete item;
    }
    for (const GoodsListData &g : GoodsBatchEdit::previewRows(*m_model))
        v->addWidget(m_previewRow(g));
}

QStringList GoodsBatchEditPage::previewTexts() const {
    QStringList out;
    if (!m_preview)
        return out;
    auto *v = m_preview->layout();
    for (int i = 0; i < v->count(); ++i) {
        QWidget *w = v->itemAt(i)->widget();
        if (!w || w->property("deleting").toBool())
            continue;
        QStringList parts;
        if (auto *l = qobject_cast<QLabel *>(w))
            parts << QTextDocumentFragment::fromHtml(l->text()).toPlainText();
        for (QLabel *l : w->findChildren<QLabel *>())
            parts << QTextDocumentFragment::fromHtml(l->text()).toPlainText();
        out << parts.join(QLatin1Char(' '));
    }
    return out;
}

QCoro::Task<void> GoodsBatchEditPage::runSave(QString path, GoodsBatchEdit::Json body, QString success, bool errorTips) {
    const ScreenWork::Ticket self = work().alive();
    if (!m_model)
        co_return;
    const std::optional<GoodsBatchEdit::SaveOutcome> out =
        co_await self(GoodsBatchEdit::save(*m_model, std::move(path), std::move(body), std::move(success), errorTips));
    // A final answer closes the page as a save does: the list reloads and shows what changed.
    if (out == GoodsBatchEdit::SaveOutcome::saved || out == GoodsBatchEdit::SaveOutcome::answered)
        Routes::inst().back(QVariant(true));
}

// ---- names ----

BatchEditName::BatchEditName(GoodsListModel *model, QWidget *parent) : GoodsBatchEditPage(model, parent) {
    setObjectName(QStringLiteral("BatchEditName"));
}

QWidget *BatchEditName::title() {
    return titleLabel(tt(QStringLiteral("批量修改")) + QLatin1Char(' ') +
                      GoodsBatchEdit::nameTargets().value(m_edit.target).trimmed());
}

void BatchEditName::setTarget(int target) {
    m_edit.target = std::clamp(target, 0, 2);
    rebuildBody();
    if (auto *t = findChild<QLabel *>(QStringLiteral("batchTitle")))
        t->setText(tt(QStringLiteral("批量修改")) + QLatin1Char(' ') + GoodsBatchEdit::nameTargets().value(m_edit.target).trimmed());
}

void BatchEditName::setTexts(const QString &head, const QString &tail, const QString &find, const QString &replace) {
    m_edit.head = head;
    m_edit.tail = tail;
    m_edit.find = find;
    m_edit.replace = replace;
    refreshPreview();
}

QWidget *BatchEditName::buildBody() {
    using namespace goods_batch_pages;
    auto *body = new QWidget;
    QVBoxLayout *v = column(body);
    v->addWidget(choiceRow(GoodsBatchEdit::nameTargets(), m_edit.target, [this](int i) { setTarget(i); }));
    v->addWidget(greyLabel(tt(QStringLiteral("修改内容"))));
    const QString field = GoodsBatchEdit::nameTargets().value(m_edit.target);
    const ScreenWork::Ticket self = work().alive();
    v->addWidget(textRow(ttArgs(QStringLiteral("货品%s头部增加"), {field}), m_edit.head, 200, [self, this](const QString &t) {
        if (self) {
            this->m_edit.head = t;
            this->refreshPreview();
        }
    }));
    v->addWidget(textRow(ttArgs(QStringLiteral("货品%s尾部增加"), {field}), m_edit.tail, 200, [self, this](const QString &t) {
        if (self) {
            this->m_edit.tail = t;
            this->refreshPreview();
        }
    }));
    auto *pair = new QWidget;
    auto *h = new QHBoxLayout(pair);
    h->setContentsMargins(0, 0, 0, 0);
    h->addWidget(textRow(ttArgs(QStringLiteral("原%s包含"), {field}), m_edit.find, 80, [self, this](const QString &t) {
        if (self) {
            this->m_edit.find = t;
            this->refreshPreview();
        }
    }));
    h->addWidget(textRow(tt(QStringLiteral("替换为")), m_edit.replace, 80, [self, this](const QString &t) {
        if (self) {
            this->m_edit.replace = t;
            this->refreshPreview();
        }
    }));
    v->addWidget(pair);
    v->addWidget(markedLabel(tt(QStringLiteral("示例：2020热销款，输入┋热销┋替换为┋处理┋，替换后为： 2020处理款"))));
    v->addWidget(greyLabel(countText("共修改%s款，部分已选货品效果预览")));
    v->addWidget(previewBox([self, this](const GoodsListData &g) -> QWidget * {
        return markedLabel(self ? GoodsBatchEdit::namePreview(g.name, this->m_edit) : g.name);
    }));
    v->addStretch(1);
    return body;
}

QCoro::Task<void> BatchEditName::onSaveInfo() {
    if (m_model)
        co_await runSave(QStringLiteral("base/goods/batch_edit_name"), GoodsBatchEdit::nameBody(*m_model, m_edit),
                         tt(QStringLiteral("货品批量修改成功！")));
}

// ---- state ----

BatchEditStatus::BatchEditStatus(GoodsListModel *model, QWidget *parent) : GoodsBatchEditPage(model, parent) {
    setObjectName(QStringLiteral("BatchEditStatus"));
}

QWidget *BatchEditStatus::title() { return titleLabel(tt(QStringLiteral("批量修改货品状态"))); }

void BatchEditStatus::setStatus(int status) {
    m_status = status ? 1 : 0;
    rebuildBody();
}

QWidget *BatchEditStatus::buildBody() {
    using namespace goods_batch_pages;
    auto *body = new QWidget;
    QVBoxLayout *v = column(body);
    const QStringList names = {tt(QStringLiteral("停用")), tt(QStringLiteral("启用"))};
    v->addWidget(choiceRow(names, m_status, [this](int i) { setStatus(i); }));
    v->addWidget(greyLabel(tt(QStringLiteral("提示：已经做单且未结存的货品，不能直接删除，只能停用"))));
    v->addWidget(greyLabel(countText("共修改%s款，部分已选货品效果预览")));
    const QString target = names.value(m_status);
    v->addWidget(previewBox([names, target](const GoodsListData &g) -> QWidget * {
        auto *row = new QWidget;
        auto *h = new QHBoxLayout(row);
        h->setContentsMargins(0, 0, 0, 0);
        h->addWidget(oneLineLabel(g.code + g.name, WidgetTheme::grey(), row), 6);
        const qint64 now = g.status.value_or(-1);
        h->addWidget(oneLineLabel(now == 0 || now == 1 ? names.value(int(now)) : QString(), WidgetTheme::grey(), row), 1);
        h->addWidget(oneLineLabel(target, QColor(QStringLiteral("orange")), row), 1);
        return row;
    }));
    v->addStretch(1);
    return body;
}

QCoro::Task<void> BatchEditStatus::onSaveInfo() {
    if (m_model)
        co_await runSave(QStringLiteral("base/goods/batch_edit_status"), GoodsBatchEdit::statusBody(*m_model, m_status),
                         tt(QStringLiteral("货品状态批量修改成功！")));
}

// ---- class ----

BatchEditClass::BatchEditClass(GoodsListModel *model, QWidget *parent) : GoodsBatchEditPage(model, parent) {
    setObjectName(QStringLiteral("BatchEditClass"));
}

QWidget *BatchEditClass::title() { return titleLabel(tt(QStringLiteral("批量修改货品分类"))); }

void BatchEditClass::chooseClass(const GoodsClassData &goodsClass) {
    m_class = goodsClass;
    refreshPreview();
}

QWidget *BatchEditClass::buildBody() {
    using namespace goods_batch_pages;
    auto *body = new QWidget;
    QVBoxLayout *v = column(body);
    GoodsClassPanel::Params p;
    const ScreenWork::Ticket self = work().alive();
    p.onChanged = [self, this](const GoodsClassData &c) {
        if (self)
            this->chooseClass(c);
    };
    // The goods editor's chooser: no "全部", with its add buttons.
    p.style.addable = true;
    p.style.editable = true;
    auto *panel = new GoodsClassPanel(p);
    panel->setObjectName(QStringLiteral("classChooser"));
    const QWidget *host = DialogRoute::defaultHost();
    panel->setFixedHeight(std::max(360, int((host ? host->height() : 600) * 0.8)));
    v->addWidget(panel);
    v->addWidget(greyLabel(countText("共修改%s款，部分已选商品效果预览")));
    v->addWidget(previewBox([self, this](const GoodsListData &g) -> QWidget * {
        const QString cls = self && this->m_class ? this->m_class->name : QString();
        return markedLabel(g.name + (cls.isEmpty() ? QString() : QStringLiteral(" ┋") + cls + QStringLiteral("┋")));
    }));
    return body;
}

QCoro::Task<void> BatchEditClass::onSaveInfo() {
    // Never a request without a class: it would empty the class of every chosen goods.
    if (!m_class || m_class->id.value_or(0) <= 0) {
        Toast::show(tt(QStringLiteral("请先选择分类！")));
        co_return;
    }
    if (m_model)
        co_await runSave(QStringLiteral("base/goods/batch_edit_class"), GoodsBatchEdit::classBody(*m_model, *m_class->id),
                         tt(QStringLiteral("商品分类批量修改成功！")));
}

// ---- attributes ----

BatchEditAttr::BatchEditAttr(GoodsListModel *model, QWidget *parent)
    : GoodsBatchEditPage(model, parent), m_holder(std::make_unique<GoodsInfoModel>()) {
    setObjectName(QStringLiteral("BatchEditAttr"));
}

BatchEditAttr::~BatchEditAttr() = default;

QWidget *BatchEditAttr::title() { return titleLabel(tt(QStringLiteral("批量修改货品属性"))); }

QWidget *BatchEditAttr::buildBody() {
    using namespace goods_batch_pages;
    auto *body = new QWidget;
    QVBoxLayout *v = column(body);
    v->addWidget(greyLabel(tt(QStringLiteral("库存单位\n默认留空表示不修改，长按可以清空已选商品属性"))));
    const ScreenWork::Ticket self = work().alive();
    const auto valueRow = [](const QString &label, const QString &note, const QString &value, std::function<void()> tap) {
        auto *b = new QPushButton;
        b->setFlat(true);
        b->setObjectName(QStringLiteral("attrRow"));
        auto *h = new QHBoxLayout(b);
        auto *name = new QLabel(note.isEmpty() ? label : label + QLatin1Char('\n') + note);
        name->setTextFormat(Qt::PlainText);
        h->addWidget(name);
        auto *val = new QLabel(value);
        val->setTextFormat(Qt::PlainText);
        val->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        h->addWidget(val, 1);
        b->setMinimumHeight(44);
        QObject::connect(b, &QPushButton::clicked, b, [tap] { tap(); });
        return b;
    };
    QList<std::pair<int, QString>> skus;
    if (Firm::config && Firm::config->colorTypeOpen)
        skus.append({SkuType::color, Firm::config->colorTypeName.value_or(tt(QStringLiteral("颜色")))});
    if (Firm::config && Firm::config->sizeTypeOpen)
        skus.append({SkuType::size, Firm::config->sizeTypeName.value_or(tt(QStringLiteral("尺码")))});
    for (const auto &[kind, name] : skus) {
        const QList<SkuGroupDataSkuList> &chosen = kind == SkuType::color ? m_choice.colors : m_choice.sizes;
        QStringList names;
        for (const auto &s : chosen)
            names << s.name;
        const bool touched = m_holder->skuMap.value(kind).size() || !chosen.isEmpty();
        v->addWidget(valueRow(name, {}, touched ? names.join(QLatin1Char(',')) : tt(QStringLiteral("未修改")),
                              [self, this, kind, name] {
                                  if (self)
                                      this->pickSku(kind, name);
                              }));
    }
    v->addWidget(greyLabel(tt(QStringLiteral("辅助属性"))));
    for (int i = 0; i < Firm::attrTypeList.size(); ++i) {
        const AttrTypeData &t = Firm::attrTypeList[i];
        QStringList names;
        for (const auto &[typeId, list] : m_choice.attrs)
            if (typeId == t.id.value_or(0))
                for (const AttrData &a : list)
                    names << a.name.value_or(QString());
        v->addWidget(valueRow(t.name.value_or(QString()), t.classId == 0 ? tt(QStringLiteral("库存属性")) : QString(),
                              names.join(QLatin1Char(',')), [self, this, i] {
                                  if (self)
                                      this->pickAttr(i);
                              }));
    }
    v->addWidget(greyLabel(countText("共修改%s款，已选货品列表")));
    v->addWidget(previewBox([](const GoodsListData &g) -> QWidget * { return greyLabel(g.name); }));
    v->addStretch(1);
    return body;
}

QCoro::Task<void> BatchEditAttr::pickSku(int kind, QString name) {
    const ScreenWork::Ticket self = work().alive();
    SkuType type;
    type.kind = kind;
    type.name = name;
    ScaffoldDialogOptions o;
    o.barrierDismissible = true;
    const QList<SkuGroupDataSkuList> current = kind == SkuType::color ? m_choice.colors : m_choice.sizes;
    const ScreenWork::Answer<QVariant> answer = co_await self(showScaffoldDialog(new SelectSkuSheetPage(type, current, m_holder.get()), o));
    if (!answer.held())
        co_return;
    const std::optional<QList<SkuGroupDataSkuList>> list = SelectSkuSheetPage::listFromResult(answer.answer());
    if (!list)
        co_return;
    m_holder->setGoodsSku(kind, *list);
    (kind == SkuType::color ? m_choice.colors : m_choice.sizes) = *list;
    rebuildBody();
}

QCoro::Task<void> BatchEditAttr::pickAttr(int index) {
    const ScreenWork::Ticket self = work().alive();
    if (index < 0 || index >= Firm::attrTypeList.size())
        co_return;
    const AttrTypeData type = Firm::attrTypeList[index];
    QList<AttrData> chosen;
    for (const auto &[typeId, list] : m_choice.attrs)
        if (typeId == type.id.value_or(0))
            chosen = list;
    ScaffoldDialogOptions o;
    o.width = 600;
    const ScreenWork::Answer<QVariant> answer = co_await self(showScaffoldDialog(new SelectAttrSheetPage(type, chosen), o));
    if (!answer.held())
        co_return;
    const std::optional<QList<AttrData>> list = SelectAttrSheetPage::listFromResult(answer.answer());
    if (!list)
        co_return;
    m_choice.setAttr(type.id.value_or(0), *list);
    rebuildBody();
}

QCoro::Task<void> BatchEditAttr::onSaveInfo() {
    if (m_model)
        co_await runSave(QStringLiteral("base/goods/batch_edit_attr"), GoodsBatchEdit::attrBody(*m_model, m_choice),
                         tt(QStringLiteral("货品属性批量修改成功！")), true);
}

// ---- prices ----

BatchEditPrice::BatchEditPrice(GoodsListModel *model, QWidget *parent)
    : GoodsBatchEditPage(model, parent), m_preview(new GoodsBatchEdit::PricePreviewModel(this)) {
    setObjectName(QStringLiteral("BatchEditPrice"));
    for (const PriceLevelData &l : Firm::priceLevelList) {
        GoodsBatchEdit::PriceLevelEdit e;
        e.levelId = l.id.value_or(0);
        e.levelName = l.name.value_or(QString());
        m_levels << e;
    }
}

QWidget *BatchEditPrice::title() { return titleLabel(tt(QStringLiteral("批量修改货品价格"))); }

QCoro::Task<void> BatchEditPrice::loadData() {
    const ScreenWork::Ticket self = work().alive();
    if (!m_model)
        co_return;
    const QList<qint64> ids = m_model->selectedIds();
    std::optional<QList<PriceListData>> rows = co_await self(GoodsBatchEdit::loadPriceRows(ids));
    if (!rows)
        co_return;
    m_rows = std::move(*rows);
    m_preview->setRows(m_rows);
    refreshPrices();
}

void BatchEditPrice::setValue(int level, const QString &text) {
    if (level < 0 || level >= m_levels.size())
        return;
    m_levels[level].value = GoodsBatchEdit::priceValue(text);
    refreshPrices();
}

void BatchEditPrice::setCalcType(int level, int type) {
    if (level < 0 || level >= m_levels.size())
        return;
    m_levels[level].calcType = std::clamp(type, 0, 4);
    refreshPrices();
}

void BatchEditPrice::previewLevel(int level) {
    m_previewed = level;
    refreshPrices();
}

QWidget *BatchEditPrice::buildBody() {
    using namespace goods_batch_pages;
    auto *body = new QWidget;
    QVBoxLayout *v = column(body);
    v->addWidget(greyLabel(tt(QStringLiteral("修改内容"))));
    const ScreenWork::Ticket self = work().alive();
    const int decimals = int(Firm::config ? Firm::config->decimalPrice.value_or(2) : 2);
    for (int i = 0; i < m_levels.size(); ++i) {
        auto *row = new QWidget;
        auto *h = new QHBoxLayout(row);
        auto *name = new QLabel(QStringLiteral("<b>%1</b>").arg(m_levels[i].levelName.toHtmlEscaped()));
        h->addWidget(name, 1);
        auto *menu = new QComboBox;
        menu->setObjectName(QStringLiteral("calcType"));
        menu->addItems(GoodsBatchEdit::calcNames());
        menu->setCurrentIndex(m_levels[i].calcType);
        QObject::connect(menu, &QComboBox::activated, menu, [self, this, i](int t) {
            if (self)
                this->setCalcType(i, t);
        });
        h->addWidget(menu);
        TextEditorParams p;
        p.hintText = QString();
        p.textAlign = Qt::AlignCenter;
        p.keyboardType = TextInputType::numberWithOptions(false, true);
        p.decimalPlaces = decimals;
        p.maxLength = 10;
        p.width = 80;
        p.height = 40;
        p.iniValue = m_levels[i].value ? TypedNumber::editText(*m_levels[i].value, -1) : QString();
        // The level the user is at is the one previewed, from the focus on.
        p.onFocus = [self, this, i] {
            if (self)
                this->previewLevel(i);
        };
        p.onChanged = [self, this, i](const QString &t) {
            if (self) {
                this->m_previewed = i;
                this->setValue(i, t);
            }
        };
        auto *editor = new TextEditor(p);
        editor->setObjectName(QStringLiteral("priceValue"));
        editor->setFixedWidth(80);
        h->addWidget(editor);
        v->addWidget(row);
    }
    v->addWidget(markedLabel(tt(QStringLiteral("示例")) + QStringLiteral("：\n\n") +
                             tt(QStringLiteral("1、┋涨价10┋, 则在上面对应报价类型选择┋加┋，后面输入┋10┋")) + QLatin1Char('\n') +
                             tt(QStringLiteral("2、┋下调20%┋。这在对应类型选择┋乘┋，后面输入┋0.8┋")) + QLatin1Char('\n') +
                             tt(QStringLiteral("3、变价后, 会按系统设置中的小数位数进行收位和抹零"))));
    auto *head = new QWidget;
    auto *hh = new QHBoxLayout(head);
    hh->setContentsMargins(0, 0, 0, 0);
    hh->addWidget(greyLabel(countText("共修改%s款，部分已选货品效果预览")), 4);
    m_headWas = greyLabel(QString());
    m_headNow = greyLabel(QString());
    hh->addWidget(m_headWas, 1);
    hh->addWidget(m_headNow, 1);
    v->addWidget(head);
    // A view over the model: one keystroke recomputes the rows, not thousands of widgets.
    auto *table = new QTableView;
    table->setObjectName(QStringLiteral("pricePreview"));
    table->setModel(m_preview);
    table->horizontalHeader()->hide();
    table->verticalHeader()->hide();
    table->setShowGrid(false);
    table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    table->setSelectionMode(QAbstractItemView::NoSelection);
    table->horizontalHeader()->setSectionResizeMode(0, QHeaderView::Stretch);
    table->setMinimumHeight(240);
    v->addWidget(table, 1);
    refreshPrices();
    return body;
}

void BatchEditPrice::refreshPrices() {
    const int decimals = int(Firm::config ? Firm::config->decimalPrice.value_or(2) : 2);
    const bool shown = m_previewed && *m_previewed >= 0 && *m_previewed < m_levels.size();
    const QString levelName = shown ? m_levels[*m_previewed].levelName : QString();
    if (m_headWas)
        m_headWas->setText(shown ? tt(QStringLiteral("原")) + QLatin1Char(' ') + levelName : QString());
    if (m_headNow)
        m_headNow->setText(shown ? tt(QStringLiteral("新")) + QLatin1Char(' ') + levelName : QString());
    m_preview->setLevel(shown ? std::optional<GoodsBatchEdit::PriceLevelEdit>(m_levels[*m_previewed]) : std::nullopt,
                        decimals);
}

QCoro::Task<void> BatchEditPrice::onSaveInfo() {
    if (const std::optional<QString> refusal = GoodsBatchEdit::priceRefusal(m_levels)) {
        Toast::show(*refusal, 4000, ToastPosition::Center);
        co_return;
    }
    const qint64 defLevel = Firm::config ? Firm::config->defaultPriceLevelId.value_or(0) : 0;
    if (m_model)
        co_await runSave(QStringLiteral("base/goods/batch_edit_price"), GoodsBatchEdit::priceBody(*m_model, m_levels, defLevel),
                         tt(QStringLiteral("货品价格批量修改成功！")));
}

// ---- trade switches ----

BatchEditTradeState::BatchEditTradeState(GoodsListModel *model, QWidget *parent) : GoodsBatchEditPage(model, parent) {
    setObjectName(QStringLiteral("BatchEditTradeState"));
}

QWidget *BatchEditTradeState::title() { return titleLabel(tt(QStringLiteral("批量修改商品业务状态"))); }

void BatchEditTradeState::setSwitch(int which, bool on) {
    bool *const flags[] = {&m_state.stockWarn, &m_state.batch, &m_state.expiry, &m_state.serial};
    if (which >= 0 && which < 4)
        *flags[which] = on;
    rebuildBody();
}

QWidget *BatchEditTradeState::buildBody() {
    using namespace goods_batch_pages;
    auto *body = new QWidget;
    QVBoxLayout *v = column(body);
    v->addWidget(markedLabel(ttArgs(QStringLiteral("你选择了 ┋%s┋ 款货品, 批量修改..."),
                                    {QString::number(m_model ? m_model->selectCount : 0)})));
    const ScreenWork::Ticket self = work().alive();
    const auto switchRow = [self, this](int which, const char *title, const char *note, bool value) {
        StatusBarParams p;
        p.title = new QLabel(tt(QString::fromUtf8(title)));
        p.description = greyLabel(tt(QString::fromUtf8(note)));
        p.value = value;
        p.onChanged = [self, this, which](bool on) {
            if (self)
                this->setSwitch(which, on);
        };
        auto *bar = new StatusBar(p);
        bar->setObjectName(QStringLiteral("tradeSwitch%1").arg(which));
        return bar;
    };
    const auto field = [](const char *label, const char *note, QString *text, double width, int decimals) {
        ItemEditorParams p;
        p.label = new QLabel(tt(QString::fromUtf8(label)));
        p.subLabel = greyLabel(tt(QString::fromUtf8(note)));
        p.labelWidth = width;
        p.hintText = tt(QStringLiteral("请输入"));
        p.textAlign = Qt::AlignRight;
        p.keyboardType = TextInputType::numberWithOptions(false, decimals > 0);
        p.decimalPlaces = decimals;
        p.maxLength = 10;
        p.iniValue = *text;
        p.onChanged = [text](const QString &t) { *text = t; };
        return new ItemEditor(p);
    };
    const int qty = int(Firm::config ? Firm::config->decimalQty.value_or(0) : 0);
    v->addWidget(switchRow(0, "库存预警", "开启库存超过上限和低于下限的预警，促进更积极的补货和调度", m_state.stockWarn));
    if (m_state.stockWarn) {
        v->addWidget(field("库存上限", "即不能超过的量,0=不限制", &m_state.upper, 160, qty));
        v->addWidget(field("库存下限", "即不能低于的量,0=不限制", &m_state.lower, 160, qty));
    }
    v->addWidget(switchRow(1, "批号", "开启食品、医药、化工等行业批次、批号管理", m_state.batch));
    v->addWidget(switchRow(2, "保质期", "管理商品保质期，商品到期预警等", m_state.expiry));
    if (m_state.expiry) {
        v->addWidget(field("保质期天数", "0=不限制", &m_state.expDays, 80, 0));
        v->addWidget(field("预警天数", "0=不限制", &m_state.warnDays, 80, 0));
    }
    v->addWidget(switchRow(3, "序列号", "开启电脑通讯行业序列号跟踪管理", m_state.serial));
    v->addStretch(1);
    return body;
}

QCoro::Task<void> BatchEditTradeState::onSaveInfo() {
    if (m_model)
        co_await runSave(QStringLiteral("base/goods/batch_edit_trade_state"), GoodsBatchEdit::tradeBody(*m_model, m_state),
                         tt(QStringLiteral("商品状态批量修改成功！")));
}

#include "moc_goods_batch_edit_pages.cpp"
