#pragma once
// Price tracking on the compact layout, opened from bill lines on one goods (and the bill's
// partner): the tracked records of a goods for all partners, of a partner for all goods, or,
// with both chosen, the tracked price editor; without a choice the goods that have tracked
// prices. A tap narrows, a long press on a specification deletes its tracked price, Back drops
// the selection chosen last and closes the page when none is left.
#include "model/report/price_track_rules.h"
#include "util/screen_work.h"

#include <QCoroTask>
#include <QStringList>
#include <QWidget>
#include <nlohmann/json.hpp>
#include <optional>

class ListFooter;
class PriceTrackEditPage;
class QScrollArea;
class QVBoxLayout;

// The pickers the price tracking screens share: the goods list selector ("base/goods/list"
// with the firm's default price level) and the partner selector ("base/tp/list"). The picked
// record, none when left without a choice or the row reads as none.
QCoro::Task<std::optional<GoodsInfoData>> priceTrackPickGoods(QString title);
QCoro::Task<std::optional<TpData>> priceTrackPickTp(QString title);

class PriceTrackPage : public QWidget {
    Q_OBJECT
public:
    PriceTrackPage(qint64 goodsId, std::optional<qint64> tpId, bool allowOpenBill, QWidget *parent = nullptr);
    ~PriceTrackPage() override;

    pricetrack::PriceTrackPageState *state() const { return m_state; }
    bool allowOpenBill() const { return m_allowOpenBill; }
    ListFooter *footer() const { return m_footer; }
    PriceTrackEditPage *editor() const { return m_editor; }
    QScrollArea *scrollView() const { return m_scroll; }
    // What the header buttons and the list show (one text per card, or the empty text).
    QString tpButtonText() const;
    QString goodsButtonText() const;
    QStringList listTexts() const;

    QCoro::Task<void> goSelectGoods();
    QCoro::Task<void> goSelectTp();
    // Back: drops a selection, or closes the page when none is left.
    QCoro::Task<void> back();
    // The long press on a specification line: the sheet with "删除价格跟踪".
    QCoro::Task<void> lineMenu(int record, int line);

protected:
    void keyPressEvent(QKeyEvent *e) override;

private:
    void rebuild();
    void rebuildHeader();

    qint64 m_goodsId;
    std::optional<qint64> m_tpId;
    bool m_allowOpenBill;
    pricetrack::PriceTrackPageState *m_state = nullptr;
    QWidget *m_header = nullptr;
    QScrollArea *m_scroll = nullptr;
    QVBoxLayout *m_list = nullptr;
    QVBoxLayout *m_footerSlot = nullptr;
    ListFooter *m_footer = nullptr;
    PriceTrackEditPage *m_editor = nullptr;
    QString m_editorKey;

public:
    // The work it starts: its continuations end with it.
    ScreenWork &work() { return m_work; }

private:
    ScreenWork m_work;
};
