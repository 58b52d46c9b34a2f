#pragma once
// The window in which a goods bill picks many SKUs and kits at once: the goods tab ticks rows
// of a goods grid (one row per SKU; Space, a click on the box, a double click, the header box),
// the kits tab takes a number per kit; "保存所选（N）" or Alt+S hands both lists back.
#include "model/bill/multi_goods_choice.h"
#include "util/screen_work.h"

#include <QCoroTask>
#include <QMetaType>
#include <QPointer>
#include <QWidget>
#include <functional>
#include <memory>

class BM;
class ExIconButton;
class FormGrid;
class FormGridController;
class GoodsClassTreePanel;
class GoodsListModel;
class LatticeRow;
class QLabel;
class QStackedWidget;
class SearchEditor;
class TextTabBar;

struct MultiSelectResult {
    QList<MultiGoods> goods;
    QList<GoodsComboData> combo;
};
Q_DECLARE_METATYPE(MultiSelectResult)

class MultiSelectGoodsForm : public QWidget {
    Q_OBJECT
public:
    using Json = nlohmann::ordered_json;

    // The goods and kit editors the window opens for "新增" and "改": the record saved, none
    // when closed without saving. Their screens belong to the goods record and kit editors.
    static inline std::function<QCoro::Task<std::optional<Json>>(std::optional<qint64> goodsId, qint64 classId)>
        openGoodsEditor;
    static inline std::function<QCoro::Task<std::optional<Json>>(std::optional<Json> kit)> openKitEditor;

    explicit MultiSelectGoodsForm(BM *bm, QWidget *parent = nullptr);
    ~MultiSelectGoodsForm() override;

    MultiGoodsChoice &choice() { return m_choice; }
    FormGridController *goodsController() const { return m_gridCtrl1; }
    FormGridController *kitsController() const { return m_gridCtrl2; }
    FormGrid *goodsGrid() const { return m_goodsGrid; }
    FormGrid *kitsGrid() const { return m_kitsGrid; }
    TextTabBar *tabBar() const { return m_tabs; }
    SearchEditor *searchEditor() const { return m_search; }
    ExIconButton *saveButton() const { return m_save; }
    ExIconButton *filterButton() const { return m_filter; }
    QLabel *hintLabel() const { return m_hint; }
    bool isCombo() const { return m_isCombo; }
    qint64 count() const;
    // The save button's caption: "保存所选（N）".
    QString saveText() const;

    QCoro::Task<void> saveGoods();
    void clearChoice();
    QCoro::Task<void> newRecord();
    QCoro::Task<void> modifyRow(const std::shared_ptr<LatticeRow> &row, bool kit);

protected:
    void showEvent(QShowEvent *e) override;
    void hideEvent(QHideEvent *e) override;
    void keyPressEvent(QKeyEvent *e) override;

private:
    void buildGoodsGrid();
    void buildKitsGrid();
    QCoro::Task<QList<Json>> loadGoodsPage(int page, int pageSize, std::optional<QString> sortField,
                                           std::optional<bool> asc);
    QCoro::Task<QList<Json>> loadKitsPage(int page, int pageSize);
    void onGoodsRowChecked(const std::shared_ptr<LatticeRow> &row, std::optional<bool> checked, bool isAll);
    void toggleRow(const std::shared_ptr<LatticeRow> &row);
    void onKitTap(LatticeRow &row, const QString &field);
    void onKitSubmitted(LatticeRow &row, const QVariant &value);
    void restoreTicks();
    void refreshCount();
    QCoro::Task<void> openFilter();
    QCoro::Task<bool> gridKey(int key, Qt::KeyboardModifiers modifiers, bool down);

    BM *bill() const { return m_bmGuard ? m_bm : nullptr; }
    BM *m_bm = nullptr;
    QPointer<QObject> m_bmGuard; // the bill may go while the window is open
    MultiGoodsChoice m_choice;
    QStringList m_fieldKeys; // "主图", "货号", "品名" in the configured order
    bool m_isCombo = false;
    GoodsListModel *m_model = nullptr;
    double m_classWidth = 200;
    FormGridController *m_gridCtrl1 = nullptr;
    FormGridController *m_gridCtrl2 = nullptr;
    FormGrid *m_goodsGrid = nullptr;
    FormGrid *m_kitsGrid = nullptr;
    GoodsClassTreePanel *m_classTree = nullptr;
    TextTabBar *m_tabs = nullptr;
    SearchEditor *m_search = nullptr;
    ExIconButton *m_filter = nullptr;
    ExIconButton *m_new = nullptr;
    ExIconButton *m_save = nullptr;
    QLabel *m_hint = nullptr;
    QStackedWidget *m_stack = nullptr;
    bool m_started = false;
    ScreenWork m_work; // its end drops every answer still on the way
    ScreenWork &work() { return m_work; }
};

// Opens the window 0.82 times as wide as the main window (a click beside does not close it)
// and waits for the chosen lists; none when closed without saving.
QCoro::Task<std::optional<MultiSelectResult>> openMultiSelectGoods(BM *bm);
