#pragma once
// The six batch-edit pages of the goods list's chooser. Each reads the list's model (its
// selection, count and query) and closes with true after a save; the bodies come from
// GoodsBatchEdit so that what the user left alone is not sent as a change.
#include "entity/base/goods_class_entity.h"
#include "model/goods/goods_batch_edit.h"
#include "widgets/state_page/info_page_state.h"

#include <QPointer>
#include <functional>
#include <memory>

class GoodsInfoModel;
class GoodsListModel;
class QVBoxLayout;

class GoodsBatchEditPage : public InfoPageState {
    Q_OBJECT
public:
    explicit GoodsBatchEditPage(GoodsListModel *model, QWidget *parent = nullptr);
    GoodsListModel *model() const { return m_model; }
    // The rows the preview shows now, as their plain texts.
    QStringList previewTexts() const;

protected:
    QWidget *titleLabel(const QString &text);
    // The preview list, rebuilt by refreshPreview from the row builder.
    QWidget *previewBox(std::function<QWidget *(const GoodsListData &)> row);
    void refreshPreview();
    // The save protocol; closes the page with true after a save.
    QCoro::Task<void> runSave(QString path, GoodsBatchEdit::Json body, QString success, bool errorTips = false);
    QString countText(const char *text) const;

    QPointer<GoodsListModel> m_model;
    std::function<QWidget *(const GoodsListData &)> m_previewRow;
    QPointer<QWidget> m_preview;
};

class BatchEditName : public GoodsBatchEditPage {
    Q_OBJECT
public:
    explicit BatchEditName(GoodsListModel *model, QWidget *parent = nullptr);
    GoodsBatchEdit::NameEdit &edit() { return m_edit; }
    void setTarget(int target);
    void setTexts(const QString &head, const QString &tail, const QString &find, const QString &replace);

protected:
    QWidget *title() override;
    QWidget *buildBody() override;
    QCoro::Task<void> onSaveInfo() override;

private:
    GoodsBatchEdit::NameEdit m_edit;
};

class BatchEditStatus : public GoodsBatchEditPage {
    Q_OBJECT
public:
    explicit BatchEditStatus(GoodsListModel *model, QWidget *parent = nullptr);
    void setStatus(int status);

protected:
    QWidget *title() override;
    QWidget *buildBody() override;
    QCoro::Task<void> onSaveInfo() override;

private:
    int m_status = 0;
};

class BatchEditClass : public GoodsBatchEditPage {
    Q_OBJECT
public:
    explicit BatchEditClass(GoodsListModel *model, QWidget *parent = nullptr);
    void chooseClass(const GoodsClassData &goodsClass);

protected:
    QWidget *title() override;
    QWidget *buildBody() override;
    QCoro::Task<void> onSaveInfo() override;

private:
    std::optional<GoodsClassData> m_class;
};

class BatchEditAttr : public GoodsBatchEditPage {
    Q_OBJECT
public:
    explicit BatchEditAttr(GoodsListModel *model, QWidget *parent = nullptr);
    ~BatchEditAttr() override;
    GoodsBatchEdit::AttrChoice &choice() { return m_choice; }

protected:
    QWidget *title() override;
    QWidget *buildBody() override;
    QCoro::Task<void> onSaveInfo() override;

private:
    QCoro::Task<void> pickSku(int kind, QString name);
    QCoro::Task<void> pickAttr(int index);
    std::unique_ptr<GoodsInfoModel> m_holder;
    GoodsBatchEdit::AttrChoice m_choice;
};

class BatchEditPrice : public GoodsBatchEditPage {
    Q_OBJECT
public:
    explicit BatchEditPrice(GoodsListModel *model, QWidget *parent = nullptr);
    QList<GoodsBatchEdit::PriceLevelEdit> &levels() { return m_levels; }
    const QList<PriceListData> &priceRows() const { return m_rows; }
    const GoodsBatchEdit::PricePreviewModel *preview() const { return m_preview; }
    void setValue(int level, const QString &text);
    void setCalcType(int level, int type);
    void previewLevel(int level);

protected:
    QWidget *title() override;
    QWidget *buildBody() override;
    QCoro::Task<void> loadData() override;
    QCoro::Task<void> onSaveInfo() override;

private:
    void refreshPrices();
    QList<GoodsBatchEdit::PriceLevelEdit> m_levels;
    QList<PriceListData> m_rows;
    std::optional<int> m_previewed;
    GoodsBatchEdit::PricePreviewModel *m_preview = nullptr;
    QPointer<class QLabel> m_headWas;
    QPointer<class QLabel> m_headNow;
};

class BatchEditTradeState : public GoodsBatchEditPage {
    Q_OBJECT
public:
    explicit BatchEditTradeState(GoodsListModel *model, QWidget *parent = nullptr);
    GoodsBatchEdit::TradeState &state() { return m_state; }
    void setSwitch(int which, bool on); // 0 stock warning, 1 batch, 2 expiry, 3 serial

protected:
    QWidget *title() override;
    QWidget *buildBody() override;
    QCoro::Task<void> onSaveInfo() override;

private:
    GoodsBatchEdit::TradeState m_state;
};
