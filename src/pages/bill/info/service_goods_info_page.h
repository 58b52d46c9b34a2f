#pragma once
// Adds or edits a service goods (type 1): picture, code, name, comment, description, unit and
// prices, class, attributes, status and shop data. Closes with the saved row (GoodsListData).
#include "model/grid_editor_controller.h"
#include "pages/base/goods/goods_edit_page.h"

class ServiceGoodsInfoPage : public InfoPageState {
    Q_OBJECT
public:
    // `model`, when given, is the opener's loaded model, edited in place; it must outlive the page.
    ServiceGoodsInfoPage(std::optional<qint64> goodsId, GoodsInfoModel *model = nullptr, QWidget *parent = nullptr);
    ~ServiceGoodsInfoPage() override;

    GoodsInfoModel *model() const { return m_model; }
    QLabel *titleLabel() const { return m_title; }
    bool loaded() const { return m_loaded; }
    GridEditorController &priceGrid() { return m_price; }

protected:
    QWidget *title() override;
    QWidget *buildBody() override;
    QCoro::Task<void> loadData() override;
    QCoro::Task<void> onSaveInfo() override;

private:
    std::optional<qint64> m_goodsId;
    bool m_handed = false;
    std::unique_ptr<GoodsInfoModel> m_own;
    GoodsInfoModel *m_model = nullptr;
    GridEditorController m_price;
    bool m_loaded = false;
    QLabel *m_title = nullptr;
    TextEditingController *m_code = nullptr;
    TextEditingController *m_name = nullptr;
    TextEditingController *m_comment = nullptr;
    TextEditingController *m_description = nullptr;
};
