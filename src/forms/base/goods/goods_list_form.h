#pragma once
// The catalogue's goods list (mode 0) and the shop's goods list (mode 1): the class panel, a
// grid of 100 goods a page with the firm's levels, attributes and, on demand, the stock per
// warehouse; search, "明细", "库存分布", the filter, print, export, the goods import and "新增";
// the row's record page, editor and delete with their results.
#include "entity/base/goods_list_entity.h"
#include "model/goods/goods_list_columns.h"
#include "util/screen_work.h"

#include <QCoroTask>
#include <QHash>
#include <QPointer>
#include <QVariant>
#include <QWidget>
#include <memory>
#include <vector>

class ExCheckBox;
class FormGrid;
class FormGridController;
class GoodsClassTreePanel;
class GoodsListModel;
class LatticeColumn;
class LatticeRow;
class SearchEditor;
using LatticeRowPtr = std::shared_ptr<LatticeRow>;
using LatticeColumnPtr = std::shared_ptr<LatticeColumn>;

// The six batch-edit pages of the chooser, in its order.
enum class GoodsBatchPage { name, status, goodsClass, attr, price, tradeState };

class GoodsListForm : public QWidget {
    Q_OBJECT
public:
    explicit GoodsListForm(int mall = 0, QWidget *parent = nullptr);
    ~GoodsListForm() override;

    bool mallMode() const { return m_mall; }
    GoodsListModel *model() const { return m_model; }
    FormGridController *controller() const { return m_gridCtrl; }
    FormGrid *grid() const { return m_grid; }
    SearchEditor *searchEditor() const { return m_search; }
    GoodsClassTreePanel *classPanel() const { return m_classPanel; }
    bool expandSku() const { return m_expandSku; }
    bool showStock() const { return m_showStock; }
    double classWidth() const { return m_classWidth; }
    const std::vector<LatticeColumnPtr> &stockCols() const { return m_stockCols; }
    const goodslistcols::ListConfig &config() const { return m_config; }

    void setSearch(const QString &text);
    void setClass(qint64 classId);
    void setExpandSku(bool on);
    void setShowStock(bool on);
    void setClassWidth(double width);
    void reload();

    // The row handlers; each awaits its page and then applies what came back.
    QCoro::Task<void> openRow(LatticeRowPtr row);
    QCoro::Task<void> modifyRow(LatticeRowPtr row);
    QCoro::Task<void> deleteRow(LatticeRowPtr row);
    QCoro::Task<void> addGoods();
    QCoro::Task<void> openFilter();
    void openImport();
    // What the record page gave back for a row: the same goods updates the row (keeping its
    // spec, colour and size names), -1 removes it, another goods reloads, nothing leaves it.
    void applyInfoResult(const LatticeRowPtr &row, const QVariant &result);
    // A saved record from the editor updates the row.
    void applyEditResult(const LatticeRowPtr &row, const QVariant &result);
    // The delete's answer: 1 removes the row, 2 shows it disabled.
    void applyDeleteResult(const LatticeRowPtr &row, int result);
    void rowChecked(const LatticeRowPtr &row, bool isAll, bool on);

    // ---- commands on a row or on the selection ----
    struct BatchEntry {
        QString title;
        QString subTitle;
        GoodsBatchPage page;
    };
    static QList<BatchEntry> batchPages();
    // "你选择了 ┋name┋ 等 ┋n┋ 款货品进行批量修改..." (the count part only from 2 goods).
    static QString batchHeading(const QString &firstName, qint64 count);
    // The spans between "┋" marks highlighted, as rich text.
    static QString markedHtml(const QString &marked);
    // The row menu's own items for this mode, after the grid's.
    QStringList menuItemTitles() const;
    QList<QWidget *> menuEntries(const LatticeRowPtr &row);
    QCoro::Task<void> copyAsNew(LatticeRowPtr row);
    QCoro::Task<void> printLabels(LatticeRowPtr row);
    void stockDetails(const LatticeRowPtr &row);
    void priceTrack(const LatticeRowPtr &row);
    QCoro::Task<void> openBatchChooser();
    QCoro::Task<void> batchDelete();
    void clearSelection();
    QCoro::Task<void> batchShelves();
    QCoro::Task<void> batchDownShelves();
    QCoro::Task<void> sharePoster();
    QWidget *buildBatchPage(GoodsBatchPage page);

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    QCoro::Task<QList<nlohmann::ordered_json>> loadPage(int page, int pageSize, std::optional<QString> field,
                                                        std::optional<bool> asc);
    void updateGoodsRow(const LatticeRowPtr &row, const GoodsListData &goods);
    void reloadToTop();
    void clearChecks();
    // The loaded rows by goods id, built once for a command over the selection.
    QHash<qint64, LatticeRowPtr> rowsById() const;
    // After shelving on: the shown rows take the chosen rows' shelf state.
    void applyShelves();

    bool m_mall = false;
    GoodsListModel *m_model = nullptr;
    goodslistcols::ListConfig m_config;
    std::vector<LatticeColumnPtr> m_tabCols;
    std::vector<LatticeColumnPtr> m_stockCols;
    FormGridController *m_gridCtrl = nullptr;
    FormGrid *m_grid = nullptr;
    SearchEditor *m_search = nullptr;
    GoodsClassTreePanel *m_classPanel = nullptr;
    ExCheckBox *m_expandBox = nullptr;
    ExCheckBox *m_stockBox = nullptr;
    bool m_expandSku = false;
    bool m_showStock = false;
    double m_classWidth = 260;
    ScreenWork m_work; // its end drops every answer still on the way
    ScreenWork &work() { return m_work; }
};
