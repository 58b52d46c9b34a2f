#pragma once
// The cards of the SKU picture sheet: one picture per spec, colour and size of the goods being
// edited. The sheet works on copies of the goods' entries, so closing it without saving
// leaves the goods as it was; only the saved list replaces the goods' own.
#include "entity/base/goods_sku_image_entity.h"
#include "entity/base/sku_group_entity.h"
#include "entity/base/unit_entity.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

class GoodsInfoModel;

class SkuImageSheetState {
public:
    enum class Dim { spec, color, size };

    // The goods' specs, colours and sizes and, for a stored goods, copies of its entries after
    // the blank first card.
    explicit SkuImageSheetState(const GoodsInfoModel &model);

    QList<GoodsSkuImageData> cards;
    QList<UnitDataSpecList> specList;
    QList<SkuGroupDataSkuList> colors;
    QList<SkuGroupDataSkuList> sizes;
    int selectIndex = 0;
    std::optional<qint64> specId, colorId, sizeId;

    GoodsSkuImageData blankCard() const;
    // A colour's or size's id: its "id", else its "std_id".
    static std::optional<qint64> valueId(const SkuGroupDataSkuList &value);

    // The first card matching the choice with `id` in place of its dimension; a stored 0 colour
    // or size matches every value.
    std::optional<int> findCard(Dim dim, std::optional<qint64> id) const;
    // Chooses a value for the current card. The text of the tips when another card already
    // covers it (nothing changed then), else none.
    std::optional<QString> choose(Dim dim, std::optional<qint64> id, const QString &name, bool isStd);

    // Makes a card current with its choice.
    void tapCard(int index);
    // The toast when the current choice is not complete enough to pick a picture; none when it is.
    std::optional<QString> addPrerequisite() const;
    // After a picture was picked into card `index`.
    void imagePicked(int index);
    // The delete badge after its question: a card without picture goes (true); a card with one
    // is only emptied (false). Its stored object stays until the goods is saved.
    bool removeOrClear(int index);
    static bool hasPicture(const GoodsSkuImageData &card);

    // The list "保存" hands over: cards without picture dropped. `removedKeys` gets the stored
    // keys of dropped cards, for the goods' next save to delete.
    QList<GoodsSkuImageData> saveList(QStringList &removedKeys) const;

private:
    std::optional<qint64> m_goodsId;
    QString m_specType, m_colorType, m_sizeType;
    bool m_emptyColor = true, m_emptySize = true;
};
