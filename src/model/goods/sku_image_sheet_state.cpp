#include "model/goods/sku_image_sheet_state.h"
#include "model/goods/stored_image.h"

#include "model/config/firm.h"
#include "model/goods/goods_info_model.h"
#include "util/language.h"

namespace {
QString skuSheetTypeName(const std::optional<QString> FirmDataConfig::*field) {
    return Firm::config ? ((*Firm::config).*field).value_or(QString()) : QString();
}
} // namespace

SkuImageSheetState::SkuImageSheetState(const GoodsInfoModel &model)
    : m_goodsId(model.goodsInfo.id), m_emptyColor(model.emptyColor()), m_emptySize(model.emptySize()) {
    m_specType = skuSheetTypeName(&FirmDataConfig::specTypeName);
    m_colorType = skuSheetTypeName(&FirmDataConfig::colorTypeName);
    m_sizeType = skuSheetTypeName(&FirmDataConfig::sizeTypeName);
    for (const UnitDataSpecList &s : model.selectUnit.specList)
        if (s.select)
            specList << s;
    colors = model.skuMap.value(SkuType::color);
    sizes = model.skuMap.value(SkuType::size);
    cards << blankCard();
    // A new goods or a copy has no id yet, but its earlier cards are the goods's all the same:
    // a sheet saved without them would drop them.
    for (GoodsSkuImageData entry : model.skuImageList) {
        if (!entry.imgData)
            entry.imgData = storedImageOf(entry.image);
        cards << entry;
    }
}

GoodsSkuImageData SkuImageSheetState::blankCard() const {
    GoodsSkuImageData c;
    c.goodsId = m_goodsId;
    c.imgData = ImgData{};
    return c;
}

std::optional<qint64> SkuImageSheetState::valueId(const SkuGroupDataSkuList &value) {
    return value.id ? value.id : value.stdId;
}

std::optional<int> SkuImageSheetState::findCard(Dim dim, std::optional<qint64> id) const {
    const std::optional<qint64> spec = dim == Dim::spec ? id : specId;
    const std::optional<qint64> color = dim == Dim::color ? id : colorId;
    const std::optional<qint64> size = dim == Dim::size ? id : sizeId;
    const auto matches = [](const std::optional<qint64> &stored, const std::optional<qint64> &tested) {
        return stored == tested || stored == std::optional<qint64>(0);
    };
    for (int i = 0; i < cards.size(); ++i) {
        const GoodsSkuImageData &c = cards.at(i);
        if (c.specId == spec && matches(c.colorId, color) && matches(c.sizeId, size))
            return i;
    }
    return std::nullopt;
}

std::optional<QString> SkuImageSheetState::choose(Dim dim, std::optional<qint64> id, const QString &name, bool isStd) {
    const std::optional<int> found = findCard(dim, id);
    if (found && *found >= 1) {
        const GoodsSkuImageData &c = cards.at(*found);
        return c.specName + QStringLiteral("/") + c.colorName + QStringLiteral("/") + c.sizeName +
               tt(QStringLiteral("已经设置了图片")) + QStringLiteral("！");
    }
    if (selectIndex < 0 || selectIndex >= cards.size())
        return std::nullopt;
    GoodsSkuImageData &card = cards[selectIndex];
    switch (dim) {
    case Dim::spec:
        specId = id;
        card.specId = id;
        card.specName = name;
        break;
    case Dim::color:
        colorId = id;
        card.colorId = id;
        card.colorName = name;
        card.stdColor = isStd;
        break;
    case Dim::size:
        sizeId = id;
        card.sizeId = id;
        card.sizeName = name;
        card.stdSize = isStd;
        break;
    }
    return std::nullopt;
}

void SkuImageSheetState::tapCard(int index) {
    if (index < 0 || index >= cards.size())
        return;
    selectIndex = index;
    specId = cards.at(index).specId;
    colorId = cards.at(index).colorId;
    sizeId = cards.at(index).sizeId;
}

std::optional<QString> SkuImageSheetState::addPrerequisite() const {
    const QString text = QStringLiteral("请在上面先点先选%s,再添加图片");
    if (!specId)
        return ttArgs(text, {m_specType});
    if (!colorId && !m_emptyColor)
        return ttArgs(text, {m_colorType});
    if (!sizeId && !m_emptySize)
        return ttArgs(text, {m_sizeType});
    return std::nullopt;
}

void SkuImageSheetState::imagePicked(int index) {
    if (index < 0 || index >= cards.size())
        return;
    if (selectIndex == 0) {
        specId.reset();
        colorId.reset();
        sizeId.reset();
        cards.insert(0, blankCard());
        return;
    }
    if (cards[index].imgData)
        cards[index].imgData->source = ImgSource::file;
}

bool SkuImageSheetState::hasPicture(const GoodsSkuImageData &card) {
    return card.imgData && card.imgData->isNotEmpty();
}

bool SkuImageSheetState::removeOrClear(int index) {
    if (index <= 0 || index >= cards.size())
        return false;
    if (!hasPicture(cards.at(index))) {
        cards.removeAt(index);
        selectIndex = 0;
        specId.reset();
        colorId.reset();
        sizeId.reset();
        return true;
    }
    ImgData &d = *cards[index].imgData;
    d.path.reset();
    d.bytes.reset();
    return false;
}

QList<GoodsSkuImageData> SkuImageSheetState::saveList(QStringList &removedKeys) const {
    QList<GoodsSkuImageData> out;
    for (const GoodsSkuImageData &c : cards) {
        if (hasPicture(c))
            out << c;
        else if (c.imgData && !c.imgData->fileKey.isEmpty())
            removedKeys << c.imgData->fileKey;
    }
    return out;
}
