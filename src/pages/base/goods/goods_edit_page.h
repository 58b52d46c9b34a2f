#pragma once
// Adds, copies or edits one goods: the basic fields in the firm's field order, unit and prices,
// colours and sizes, opening stock, class, attributes, switches and shop data, over one goods
// model. Closes with the goods last saved on it (a GoodsListData), or nothing.
#include "entity/base/goods_list_entity.h"
#include "model/grid_editor_controller.h"
#include "widgets/state_page/info_page_state.h"

#include <QMetaType>
#include <memory>
#include <optional>

class GoodsInfoModel;
class QLabel;
class TextEditingController;

Q_DECLARE_METATYPE(GoodsListData)

struct GoodsEditParams {
    std::optional<qint64> goodsId;
    bool continueAdd = false;
    bool isCopy = false;
    std::optional<qint64> classId;
    std::optional<int> goodsType;
    GoodsInfoModel *infoModel = nullptr; // the caller's, already loaded; it must outlive the page
};

class GoodsEditPage : public InfoPageState {
    Q_OBJECT
public:
    explicit GoodsEditPage(GoodsEditParams params, QWidget *parent = nullptr);
    ~GoodsEditPage() override;

    GoodsInfoModel *model() const { return m_model; }
    std::optional<qint64> goodsId() const { return m_goodsId; }
    // The record is in and the editor shows all of it.
    bool loaded() const { return m_loaded && !bodyBuilding(); }
    QLabel *titleLabel() const { return m_title; }
    GridEditorController &priceGrid() { return m_price; }
    GridEditorController &stockGrid() { return m_stock; }
    const std::optional<GoodsListData> &lastSaved() const { return m_lastSaved; }
    TextEditingController *nameCtrl() const { return m_name; }
    TextEditingController *codeCtrl() const { return m_code; }
    TextEditingController *barcodeCtrl() const { return m_barcode; }

    // {"goodsId", "continueAdd", "isCopy", "classId", "goodsType"}, each optional.
    static QWidget *fromRoute(const nlohmann::ordered_json &arguments);

protected:
    QWidget *title() override;
    QWidget *buildBody() override;
    QCoro::Task<void> loadData() override;
    QCoro::Task<void> onSaveInfo() override;
    void onCancelInfo() override;

private:
    QWidget *buildBasicCard();
    QWidget *buildOtherCard();
    void syncControllers();
    void updateTitle();
    void rebuildLater();
    QCoro::Task<void> openFieldConfig();
    QCoro::Task<void> askCancel();

    GoodsEditParams m_params;
    std::unique_ptr<GoodsInfoModel> m_own;
    GoodsInfoModel *m_model = nullptr;
    std::optional<qint64> m_goodsId;
    GridEditorController m_price;
    GridEditorController m_stock;
    bool m_goOn = false;
    bool m_loaded = false;
    // The code a new goods came with (the next free one), before anything was typed.
    QString m_givenCode;
    std::optional<GoodsListData> m_lastSaved;
    QLabel *m_title = nullptr;
    TextEditingController *m_name = nullptr;
    TextEditingController *m_code = nullptr;
    TextEditingController *m_barcode = nullptr;
    TextEditingController *m_comment = nullptr;
    TextEditingController *m_description = nullptr;
    TextEditingController *m_upper = nullptr;
    TextEditingController *m_lower = nullptr;
    TextEditingController *m_expDays = nullptr;
    TextEditingController *m_warnDays = nullptr;
};
