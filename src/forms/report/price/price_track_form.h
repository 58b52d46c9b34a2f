#pragma once
// Price tracking on the desktop: without a choice the goods that have tracked prices; once a
// goods or a partner is chosen, the tracked prices narrowed to it (one row per record and
// specification), which can be corrected in the tracked price editor or deleted. Opened with
// a goods or a partner, the form keeps that one chosen (its loader restores it).
#include "model/report/price_track_rules.h"
#include "util/screen_work.h"

#include <QCoroTask>
#include <QStringList>
#include <QWidget>
#include <nlohmann/json.hpp>
#include <optional>

class FormGrid;
class FormGridController;
class QHBoxLayout;
class QStackedWidget;
class ClickItem;
struct LatticeKeyManagerEvent;

class PriceTrackForm : public QWidget {
    Q_OBJECT
public:
    static constexpr qint64 kModuleId = pricetrack::kModuleId;

    explicit PriceTrackForm(std::optional<qint64> goodsId = std::nullopt, std::optional<qint64> tpId = std::nullopt,
                            QWidget *parent = nullptr);
    ~PriceTrackForm() override;

    const pricetrack::Selection &selection() const { return m_sel; }
    const QStringList &goodsFields() const { return m_fields; }
    FormGridController *goodsController() const { return m_gridCtrl; }
    FormGridController *detailController() const { return m_detailCtrl; }
    FormGrid *goodsGrid() const { return m_goodsGrid; }
    FormGrid *detailGrid() const { return m_detailGrid; }
    bool showsGoodsGrid() const;
    ClickItem *tpPicker() const { return m_tpPicker; }
    ClickItem *goodsPicker() const { return m_goodsPicker; }

    QCoro::Task<void> goSelectGoods();
    QCoro::Task<void> goSelectTp();
    QCoro::Task<void> clearGoods();
    QCoro::Task<void> clearTp();
    // A double-click in the goods grid on a goods id.
    QCoro::Task<void> openGoods(qint64 goodsId);
    // The tracked-price editor of a row, in a dialog 500 wide.
    QCoro::Task<void> editTrackPrice(std::optional<qint64> goodsId, std::optional<qint64> tpId,
                                     nlohmann::ordered_json row);
    // "删" of a row: confirmation, deletion, the row leaves the grid.
    QCoro::Task<bool> deleteRow(int rowIndex);
    // Escape in the tracked-price grid; true when it dropped a selection.
    QCoro::Task<bool> escape();

private:
    QCoro::Task<QList<nlohmann::ordered_json>> loadGoodsPage(int page, int pageSize);
    QCoro::Task<QList<nlohmann::ordered_json>> loadDetailPage(int page, int pageSize);
    QCoro::Task<bool> keyPressed(const LatticeKeyManagerEvent &event);
    QCoro::Task<void> reloadDetail();
    // The picker's record into the selection, then the detail again; nothing when the picker
    // closed without one or the form went meanwhile.
    template <typename T>
    QCoro::Task<void> takePicked(QCoro::Task<std::optional<T>> pick, std::optional<T> pricetrack::Selection::*slot);
    void redraw();
    // The rows of the record show its saved lines.
    void showSavedLines(const PriceTrackDetailData &record);

    std::optional<qint64> m_goodsId;
    std::optional<qint64> m_tpId;
    pricetrack::Selection m_sel;
    pricetrack::TrackedRecords m_records; // the lines of the tracked grid's rows
    QStringList m_fields;
    FormGridController *m_gridCtrl = nullptr;
    FormGridController *m_detailCtrl = nullptr;
    FormGrid *m_goodsGrid = nullptr;
    FormGrid *m_detailGrid = nullptr;
    QStackedWidget *m_body = nullptr;
    QHBoxLayout *m_pickers = nullptr;
    ClickItem *m_tpPicker = nullptr;
    ClickItem *m_goodsPicker = nullptr;
    ScreenWork m_work; // its end drops every answer still on the way
    ScreenWork &work() { return m_work; }
};
