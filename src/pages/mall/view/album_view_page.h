#pragma once
// The brochure element's editor: style, background picture, title and remark above the
// brochure's goods in their order; goods are added through the several-goods picker, moved to
// the top or removed from a row's menu, and the whole element is saved at once.
#include "entity/mall/mall_album_entity.h"
#include "entity/mall/mall_home_entity.h"
#include "entity/mall/raw_goods_entity.h"
#include "util/img_data.h"
#include "widgets/state_page/list_page_state.h"

#include <QCoroTask>
#include <optional>

class TextEditingController;

class AlbumViewPage : public ListPageState<RawGoodsData> {
    Q_OBJECT
public:
    static constexpr int kSaveIcon = 0xE61A;
    static constexpr int kDeleteImageIcon = 0xE771;
    static constexpr int kImagePlaceholderIcon = 0xE615;
    static constexpr int kClearIcon = 0xE6AB;
    static constexpr int kAddIcon = 0xE622;
    enum RowChoice { rowDelete = 1, rowTop = 2 };

    // The element and its home-page row (none for a new element); the style goes into the
    // element, the column and row steps into the row at once (a new element has none, so its
    // steps only show).
    AlbumViewPage(MallAlbumEntity record, std::optional<MallHomeData> home, QWidget *parent = nullptr);

    const QList<qint64> &goodsIds() const { return m_goodsIds; }
    const ImgData &image() const { return m_image; }
    TextEditingController *titleField() const { return m_title; }
    TextEditingController *remarkField() const { return m_remark; }
    const MallAlbumEntity &record() const { return m_record; }
    const std::optional<MallHomeData> &home() const { return m_home; }

    void setStyle(int style);
    QCoro::Task<void> chooseImage();
    void removeImage();
    // The picker's answer: in front, repeats dropped, then the list from page 1.
    void appendGoodsList(const QList<qint64> &ids);
    QCoro::Task<void> addGoods();
    QCoro::Task<void> clearGoods();
    // The row's menu ("删除", "置顶"), also from the right button and the menu key.
    QCoro::Task<void> rowMenu(int index);
    void removeRow(int index);
    void topRow(int index);
    QCoro::Task<void> save();

protected:
    QWidget *title() override;
    QCoro::Task<void> initialData() override;
    QCoro::Task<std::optional<QList<RawGoodsData>>> loadPageData(int page) override;
    QList<QWidget *> buildHeaderActions() override;
    QWidget *buildListFirstWidget() override;
    QWidget *buildListItem(int index, const RawGoodsData &row) override;
    QCoro::Task<void> onLongPressItem(const RawGoodsData &row) override;

private:
    void redraw();
    QWidget *buildImageSection();
    MallAlbumEntity m_record;
    std::optional<MallHomeData> m_home;
    bool m_isNew;
    QList<qint64> m_goodsIds;
    bool m_idsLoaded = true; // the stored goods list came (a stored brochure)
    int m_consumed = 0;   // ids the loaded pages covered
    ImgData m_image;
    TextEditingController *m_title;
    TextEditingController *m_remark;
};
