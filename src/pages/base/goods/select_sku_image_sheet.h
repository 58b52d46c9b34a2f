#pragma once
// The sheet of SKU pictures: the user picks a spec, colour and size for the blank first card,
// then its picture. It works on copies; only "保存" hands its cards to onSave.
#include "model/goods/sku_image_sheet_state.h"
#include "util/screen_work.h"

#include <QCoroTask>
#include <QWidget>
#include <functional>

class GoodsInfoModel;
class QHBoxLayout;
class QVBoxLayout;

class SelectSkuImageSheet : public QWidget {
    Q_OBJECT
public:
    using SaveHandler = std::function<void(QList<GoodsSkuImageData> cards, QStringList removedKeys)>;
    SelectSkuImageSheet(GoodsInfoModel *model, SaveHandler onSave, QWidget *parent = nullptr);

    SkuImageSheetState &state() { return m_state; }
    void rebuild();
    void chooseValue(SkuImageSheetState::Dim dim, int index);
    void tapCard(int index);
    QCoro::Task<void> addImage(int index);
    QCoro::Task<void> deleteCard(int index);
    void save();
    void close();

private:
    QWidget *buildValues();
    QWidget *buildCard(int index);

    GoodsInfoModel *m_model;
    SaveHandler m_onSave;
    SkuImageSheetState m_state;
    QVBoxLayout *m_values;
    QHBoxLayout *m_cards;

public:
    // The work it starts: its continuations end with it.
    ScreenWork &work() { return m_work; }

private:
    ScreenWork m_work;
};
