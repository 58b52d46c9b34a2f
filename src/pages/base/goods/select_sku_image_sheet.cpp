#include "pages/base/goods/select_sku_image_sheet.h"

#include "model/config/firm.h"
#include "model/goods/goods_info_model.h"
#include "pages/base/goods/goods_section_util.h"
#include "util/dialog_hooks.h"
#include "util/language.h"
#include "util/toast.h"
#include "widgets/dialog/dialog_function.h"
#include "widgets/media/select_image.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QScrollArea>
#include <QVBoxLayout>

namespace {
QString skuSheetConfigName(const std::optional<QString> FirmDataConfig::*field) {
    return Firm::config ? ((*Firm::config).*field).value_or(QString()) : QString();
}

QWidget *skuSheetWrap(const QList<QWidget *> &buttons) {
    auto *w = new QWidget;
    auto *row = new QHBoxLayout(w);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(10);
    for (QWidget *b : buttons)
        row->addWidget(b);
    row->addStretch(1);
    return w;
}
} // namespace

SelectSkuImageSheet::SelectSkuImageSheet(GoodsInfoModel *model, SaveHandler onSave, QWidget *parent)
    : QWidget(parent), m_model(model), m_onSave(std::move(onSave)), m_state(*model) {
    setObjectName(QStringLiteral("SelectSkuImageSheet"));
    auto *col = new QVBoxLayout(this);
    auto *top = new QHBoxLayout;
    top->addWidget(goodsSectionButton(
        {.icon = 0xE7BA, .name = QStringLiteral("sheetClose"), .onPressed = [this] { close(); }}));
    top->addWidget(plainLabel(tt(QStringLiteral("请先点选SKU，再选择图片")), textStyle(14, {}, true)), 1);
    top->addWidget(goodsSectionButton({.text = tt(QStringLiteral("保存")),
                                       .icon = 0xE61A,
                                       .name = QStringLiteral("sheetSave"),
                                       .onPressed = [this] { save(); }}));
    col->addLayout(top);
    auto *valueHolder = new QWidget;
    m_values = new QVBoxLayout(valueHolder);
    auto *scroll = new QScrollArea;
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidget(valueHolder);
    col->addWidget(scroll, 1);
    col->addWidget(plainLabel(tt(QStringLiteral("请添加图片......")), textStyle(12, WidgetTheme::grey())));
    auto *strip = new QWidget;
    m_cards = new QHBoxLayout(strip);
    auto *cardScroll = new QScrollArea;
    cardScroll->setWidgetResizable(true);
    cardScroll->setFrameShape(QFrame::NoFrame);
    cardScroll->setFixedHeight(180);
    cardScroll->setWidget(strip);
    col->addWidget(cardScroll);
    setMinimumHeight(480);
    rebuild();
}

void SelectSkuImageSheet::rebuild() {
    goodsSectionClear(m_values);
    goodsSectionClear(m_cards);
    const auto group = [this](const QString &heading, SkuImageSheetState::Dim dim, const QStringList &names,
                              const QList<std::optional<qint64>> &ids, const std::optional<qint64> &current) {
        if (names.isEmpty())
            return;
        m_values->addWidget(plainLabel(heading, textStyle(14, {}, true)));
        QList<QWidget *> buttons;
        for (int i = 0; i < names.size(); ++i) {
            const bool chosen = ids.at(i) == current && current.has_value();
            buttons << goodsSectionButton({.text = names.at(i),
                                           .name = QStringLiteral("value%1_%2").arg(int(dim)).arg(i),
                                           .style = textStyle(13, chosen ? QColor(Qt::white) : QColor()),
                                           .fill = chosen ? WidgetTheme::primary() : WidgetTheme::canvas(),
                                           .onPressed = [this, dim, i] { chooseValue(dim, i); }});
        }
        m_values->addWidget(skuSheetWrap(buttons));
    };
    QStringList names;
    QList<std::optional<qint64>> ids;
    for (const UnitDataSpecList &s : m_state.specList) {
        names << s.name;
        ids << s.id;
    }
    group(skuSheetConfigName(&FirmDataConfig::specTypeName), SkuImageSheetState::Dim::spec, names, ids, m_state.specId);
    for (const auto &[list, dim, field] :
         {std::tuple{&m_state.colors, SkuImageSheetState::Dim::color, &FirmDataConfig::colorTypeName},
          std::tuple{&m_state.sizes, SkuImageSheetState::Dim::size, &FirmDataConfig::sizeTypeName}}) {
        names.clear();
        ids.clear();
        for (const SkuGroupDataSkuList &v : *list) {
            names << v.name;
            ids << SkuImageSheetState::valueId(v);
        }
        group(skuSheetConfigName(field), dim, names, ids,
              dim == SkuImageSheetState::Dim::color ? m_state.colorId : m_state.sizeId);
    }
    m_values->addStretch(1);
    for (int i = 0; i < m_state.cards.size(); ++i)
        m_cards->addWidget(buildCard(i));
    m_cards->addStretch(1);
}

QWidget *SelectSkuImageSheet::buildCard(int index) {
    GoodsSkuImageData &card = m_state.cards[index];
    auto *w = new QWidget;
    w->setObjectName(QStringLiteral("skuCard%1").arg(index));
    w->setFixedSize(80, 155);
    const bool current = index == m_state.selectIndex;
    w->setStyleSheet(current ? QStringLiteral("#skuCard%1{border:2px solid #EEA300;border-radius:10px;}").arg(index)
                             : QString());
    auto *col = new QVBoxLayout(w);
    col->setContentsMargins(4, 4, 4, 4);
    if (current && index > 0)
        col->addWidget(new DeleteBadge(20, [this, index] { deleteCard(index); }), 0, Qt::AlignLeft);
    auto *tap = goodsSectionButton({.text = QStringList{card.specName, card.colorName, card.sizeName}.join(QLatin1Char('\n')).trimmed(),
                                    .name = QStringLiteral("cardTap"),
                                    .style = textStyle(11, {}, true),
                                    .onPressed = [this, index] { tapCard(index); }});
    col->addWidget(tap);
    if (card.imgData) {
        SelectImageParams p;
        p.image = &*card.imgData;
        p.width = 65;
        p.height = 65;
        p.showReplace = false;
        p.showDelete = false;
        p.viewName = m_model->goodsInfo.code.value_or(QString()) + m_model->goodsInfo.name.value_or(QString());
        p.beforeSelect = [this, index] {
            // The choice is tested first; the picker opens only when it is complete.
            if (const std::optional<QString> missing = m_state.addPrerequisite()) {
                Toast::show(*missing);
                return false;
            }
            Q_UNUSED(index)
            return true;
        };
        p.onSelected = [this, index](ImgData &) {
            m_state.imagePicked(index);
            QMetaObject::invokeMethod(this, [this] { rebuild(); }, Qt::QueuedConnection);
        };
        col->addWidget(new SelectImage(p));
    }
    col->addStretch(1);
    return w;
}

void SelectSkuImageSheet::chooseValue(SkuImageSheetState::Dim dim, int index) {
    std::optional<QString> refusal;
    if (dim == SkuImageSheetState::Dim::spec) {
        if (index < 0 || index >= m_state.specList.size())
            return;
        const UnitDataSpecList &s = m_state.specList.at(index);
        refusal = m_state.choose(dim, s.id, s.name, false);
    } else {
        const QList<SkuGroupDataSkuList> &list =
            dim == SkuImageSheetState::Dim::color ? m_state.colors : m_state.sizes;
        if (index < 0 || index >= list.size())
            return;
        const SkuGroupDataSkuList &v = list.at(index);
        refusal = m_state.choose(dim, SkuImageSheetState::valueId(v), v.name, !v.id.has_value());
    }
    if (refusal) {
        TipsRequest t;
        t.content = *refusal;
        DialogHooks::showTips(t);
        return;
    }
    QMetaObject::invokeMethod(this, [this] { rebuild(); }, Qt::QueuedConnection);
}

void SelectSkuImageSheet::tapCard(int index) {
    m_state.tapCard(index);
    QMetaObject::invokeMethod(this, [this] { rebuild(); }, Qt::QueuedConnection);
}

QCoro::Task<void> SelectSkuImageSheet::addImage(int index) {
    const ScreenWork::Ticket self = work().alive();
    if (const std::optional<QString> missing = m_state.addPrerequisite()) {
        Toast::show(*missing);
        co_return;
    }
    if (index < 0 || index >= m_state.cards.size() || !m_state.cards[index].imgData)
        co_return;
    ImgData picked = *m_state.cards[index].imgData;
    if (!(co_await self(ImageUtils::selectImage(picked))).yes() || index >= m_state.cards.size())
        co_return;
    m_state.cards[index].imgData = picked;
    m_state.imagePicked(index);
    rebuild();
}

QCoro::Task<void> SelectSkuImageSheet::deleteCard(int index) {
    const ScreenWork::Ticket self = work().alive();
    m_state.tapCard(index);
    if (index > 0 && index < m_state.cards.size() && SkuImageSheetState::hasPicture(m_state.cards.at(index))) {
        ConfirmRequest ask;
        ask.content = tt(QStringLiteral("确认删除图片吗？"));
        if (!(co_await self(DialogHooks::showConfirm(ask))).yes())
            co_return;
    }
    // The stored object stays until the goods is saved.
    m_state.removeOrClear(index);
    QMetaObject::invokeMethod(this, [this] { rebuild(); }, Qt::QueuedConnection);
}

void SelectSkuImageSheet::save() {
    QStringList removed;
    QList<GoodsSkuImageData> cards = m_state.saveList(removed);
    if (m_onSave)
        m_onSave(cards, removed);
    closeDialog(this, true);
}

void SelectSkuImageSheet::close() { closeDialog(this); }

#include "moc_select_sku_image_sheet.cpp"
