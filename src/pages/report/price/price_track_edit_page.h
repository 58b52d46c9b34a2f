#pragma once
// One tracked record: the latest price and discount of each specification for a partner and
// quotation type, a dialog to correct the prices, and the bills behind them (by date or by
// price; a tap opens the bill). Typed prices stay in a copy until the service accepted them.
#include "model/report/price_track_edit_state.h"
#include "util/screen_work.h"

#include <QCoroTask>
#include <QList>
#include <QPointer>
#include <QWidget>
#include <memory>
#include <optional>

class ExIconButton;
class MenuButton;
class QVBoxLayout;
class TextEditor;

// The price dialog's content: one field per specification and "保存".
class PriceTrackPriceDialog : public QWidget {
    Q_OBJECT
public:
    explicit PriceTrackPriceDialog(PriceTrackEditState *state, QWidget *parent = nullptr);
    const QList<TextEditor *> &editors() const { return m_editors; }
    ExIconButton *saveButton() const { return m_save; }
    ExIconButton *closeButton() const { return m_close; }

private:
    QList<TextEditor *> m_editors;
    ExIconButton *m_save = nullptr;
    ExIconButton *m_close = nullptr;
};

class PriceTrackEditPage : public QWidget {
    Q_OBJECT
public:
    PriceTrackEditPage(std::shared_ptr<PriceTrackDetailData> trackData, TpData tpData, qint64 goodsId,
                       bool allowOpenBill, QWidget *parent = nullptr);

    PriceTrackEditState *state() const { return m_state; }
    MenuButton *sortMenu() const { return m_sortMenu; }
    bool allowOpenBill() const { return m_allowOpenBill; }
    // The price buttons of the card, one per specification.
    const QList<ExIconButton *> &priceButtons() const { return m_priceButtons; }
    // The shown history cards, in list order.
    QList<QWidget *> historyCards() const;

    // Opens the price dialog; saves when it closes with "保存".
    QCoro::Task<void> editPrices();
    // A choice of the order menu: 0 by date, 1 by price.
    void chooseSort(int index);
    void openBill(int index);

    // The goods-bill form's "价格跟踪" of a line: the newest tracked record of the goods for
    // the bill's partner in a dialog 700 wide, or the tips that there is none.
    static QCoro::Task<void> showForBillLine(qint64 goodsId, std::optional<TpData> partner);

private:
    void rebuildCard();
    void rebuildHistory();

    PriceTrackEditState *m_state = nullptr;
    bool m_allowOpenBill = false;
    QVBoxLayout *m_card = nullptr;
    QVBoxLayout *m_history = nullptr;
    MenuButton *m_sortMenu = nullptr;
    QList<ExIconButton *> m_priceButtons;

public:
    // The work it starts: its continuations end with it.
    ScreenWork &work() { return m_work; }

private:
    ScreenWork m_work;
};
