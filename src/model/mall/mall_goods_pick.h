#pragma once
// The shop's goods pickers and shelving, without screens: the several-goods picker's search,
// selection and confirmation, the ordered id batches of the promotion goods and shelves pages,
// and the shelving request.
#include "entity/base/price_level_entity.h"
#include "entity/mall/raw_goods_entity.h"

#include <QCoroTask>
#include <QList>
#include <QObject>
#include <QString>
#include <functional>
#include <optional>
#include <variant>

class GoodsListModel;

// An ordered list of goods ids without repeats, paged by slices.
namespace GoodsIdBatch {
// The added ids in front, in their order; then repeats dropped, the first occurrence kept.
QList<qint64> appendFront(const QList<qint64> &batch, const QList<qint64> &added);
// Ids of page n (from 1) of the given size; empty beyond the end.
QList<qint64> pageSlice(const QList<qint64> &batch, int page, int pageSize);
// The answered records in the order of the slice; an id without a record gives none.
QList<RawGoodsData> inSliceOrder(const QList<qint64> &slice, const QList<RawGoodsData> &answered);
// Removes the first occurrence of an id.
void removeId(QList<qint64> &batch, qint64 id);
} // namespace GoodsIdBatch

// The several-goods picker's own state over a goods list model (which the page owns).
class MultiGoodsPickState : public QObject {
    Q_OBJECT
public:
    static constexpr int kSearchDelayMs = 200;
    static constexpr int kMaxPick = 1000;
    static constexpr int kPageSize = 20;
    using TimerStarter = std::function<void(int ms, std::function<void()> fire)>;

    explicit MultiGoodsPickState(GoodsListModel *model, QObject *parent = nullptr);

    GoodsListModel *model() const { return m_model; }
    // Replaces the single-shot timer of the search (tests).
    TimerStarter startTimer;
    // Reloads the list from page 1 (the page's list).
    std::function<void()> reload;

    // A change of the search text: an empty text searches at once, another one 200 ms after
    // the last change.
    void searchChanged(const QString &text);
    int waitingEdits() const { return m_waiting; }

    // The confirmation: the toast text of a refusal, or the ids in selection order. With
    // select-all still on and more goods counted than are selected, the remaining pages of
    // the query are loaded first, so the ids are as many as the count shown.
    using Confirm = std::variant<QString, QList<qint64>>;
    QCoro::Task<Confirm> confirm();

private:
    GoodsListModel *m_model;
    int m_waiting = 0;
};

// The promotion goods picker's list: a copy of the opener's ids, the kind (1 taking part,
// 2 excluded) and the save limit.
struct PromoteGoodsList {
    static constexpr int kMaxIds = 999;
    QList<qint64> ids;
    int kind = 1;
    QString title() const;
    QString headText() const;
    // The toast when the list is too long for a save; none when it may be returned.
    std::optional<QString> saveProblem() const;
};

// The shelving batch of the goods shelves page.
struct ShelvesBatch {
    static constexpr int kMaxGoods = 1000;
    QList<qint64> ids;
    std::optional<bool> allTp; // unset or true: all customers
    QList<PriceLevelData> levels;
    QString moqText = QStringLiteral("1");

    void append(const QList<qint64> &added) { ids = GoodsIdBatch::appendFront(ids, added); }
    qint64 totalGoods() const { return ids.size(); }
    // "全部客户(不限制)" for all customers, else the chosen levels' names joined by ",  ".
    QString customerText() const;
    // Choice 0 all customers; choice 1 takes the levels a picker answered (empty when it
    // was dismissed, which again means all customers).
    void chooseCustomers(int choice, const QList<PriceLevelData> &picked = {});
    QString tpList() const;
    double moq() const;
    // The toast of a batch that may not be sent; none for 1 to 1000 goods.
    std::optional<QString> saveProblem() const;
    QString confirmText() const;
    // "moq", "tp_list", "goods_id_list".
    nlohmann::ordered_json body() const;
};
