#pragma once
// What the customer and supplier list forms share: the tool row, the label tree beside the
// grid (its width kept under "TpListFormClassWidth"), the checked ids and the row menu.
#include "forms/base/base_list_form.h"
#include "model/partner/partner_list_rules.h"
#include "widgets/tovana/tree_node_model.h"

#include <vector>

class LatticeCell;
class TpLabelTreePanel;

class TpListFormBase : public BaseListForm {
    Q_OBJECT
public:
    static constexpr const char *kClassWidthKey = "TpListFormClassWidth";

    ~TpListFormBase() override;

    TpLabelTreePanel *treePanel() const { return m_tree; }
    const QList<qint64> &checkedIds() const { return m_checked.ids(); }
    double classWidth() const { return m_classWidth; }

    void selectNode(const std::optional<TreeNode> &node);
    // The label id of the selected tree node (labels only).
    std::optional<qint64> labelId() const;
    std::optional<CustomerLabelData> selectedLabel() const;
    void checkRow(const LatticeRowPtr &row, bool on);
    // The menu's entries below the grid's own, for a row.
    QList<QWidget *> menuEntries(const LatticeRowPtr &row);
    // After an add: page 1 again, shown from its top.
    void reloadToTop();
    void scrollToTop();

protected:
    void resizeEvent(QResizeEvent *event) override;
    struct Setup {
        QString printTitle;
        QString importTip;
        QString importTitle;
        bool filter = false;
        QString layoutKey;
        std::vector<LatticeColumnPtr> columns;
        bool greyDisabled = false;
    };
    explicit TpListFormBase(Module module, QWidget *parent = nullptr);
    // Builds the screen; called by the subclass's constructor.
    void build(Setup setup);

    virtual QCoro::Task<QList<nlohmann::ordered_json>> loadRows(int page, int pageSize, std::optional<QString> field,
                                                                std::optional<bool> asc) = 0;
    virtual QCoro::Task<void> addPartner() = 0;
    virtual void openFilter() {}
    // The form's own menu entries: {text, action}.
    virtual QList<std::pair<QString, std::function<void(LatticeRowPtr)>>> rowCommands() = 0;

    // A page arrived: page 1 starts a new list and its checks.
    void pageLoaded(int page) { m_checked.pageLoaded(page); }
    void clearChecked() { m_checked.clear(); }
    void openStatement(const LatticeRowPtr &row, qint64 type);
    void openPriceTrack(const LatticeRowPtr &row);
    // A column the service sorts over the whole list, not the loaded page (unless serverSort is off).
    static LatticeColumnPtr listColumn(const char *field, const char *title, double width,
                                       std::function<QVariant(const LatticeCell &)> formatter = {}, bool serverSort = true);
    // An amount in the firm's digits for totals, blank for zero.
    static QVariant amountCell(const LatticeCell &cell);
    static LatticeColumnPtr nameColumn(const char *title);
    static LatticeColumnPtr statusColumn();
    // The steps over a side's record and pages (tp_list_form_steps.h).
    template <typename Side>
    static std::optional<typename Side::Record> pageRecord(const QVariant &result);
    template <typename Side>
    QList<nlohmann::ordered_json> pageRows(int page, const QList<typename Side::Record> &rows);
    template <typename Side>
    QCoro::Task<void> editRow(LatticeRowPtr row);
    template <typename Side>
    QCoro::Task<void> deleteOne(LatticeRowPtr row, typename Side::Model *model);
    template <typename Side>
    QCoro::Task<void> editChecked();
    template <typename Side>
    QCoro::Task<void> deleteChecked(typename Side::Model *model);
    template <typename Side>
    QList<std::pair<QString, std::function<void(LatticeRowPtr)>>> partnerCommands(typename Side::Model *model);

    TpLabelTreePanel *m_tree = nullptr;
    std::optional<TreeNode> m_node;
    double m_classWidth = 260;
    PartnerCheckedIds m_checked;
};
