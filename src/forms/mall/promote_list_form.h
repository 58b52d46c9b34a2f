#pragma once
// The shop's promotion lists (coupons, limited-time discounts, spend-threshold offers, special
// prices) and its share history: a select grid of 50 rows a page with export and print. The
// three like promotion lists delete a row in place and put a saved record into its row; the
// coupon list reloads instead and filters by status.
#include "forms/base/base_list_form.h"

#include <vector>

class CheckBoxList;

class PromoteListForm : public BaseListForm {
    Q_OBJECT
public:
    using Json = nlohmann::ordered_json;
    static constexpr int kPageSize = 50;

    // The commands of the add button, the delete and modify columns and a double click. A
    // delete asks first, then sends `sendDelete` and, once accepted, shows it by `deleted`.
    virtual QCoro::Task<void> addRecord() { co_return; }
    QCoro::Task<void> deleteRow(LatticeRowPtr row) override;

protected:
    struct Setup {
        QString objectName;
        qint64 moduleId = 0;
        QString gridKey;
        QString title; // export and print
        bool withAdd = true;
        bool withDelete = true;
        std::vector<LatticeColumnPtr> columns;
        std::function<QCoro::Task<QList<Json>>(int page, int size)> load;
        QWidget *filter = nullptr; // before the export button
    };
    explicit PromoteListForm(QWidget *parent = nullptr);
    void build(Setup setup);
    // Asks "确认删除%s吗?" with the row's name; the row's id when confirmed.
    QCoro::Task<std::optional<qint64>> confirmDelete(LatticeRowPtr row);
    // The request that deletes a record: true once the service took it.
    virtual QCoro::Task<bool> sendDelete(std::optional<qint64>) { co_return false; }
    virtual void deleted(const LatticeRowPtr &) {}

private:
    bool m_deletes = false; // a list without the delete column deletes nothing
};

// The family of the three like promotion lists.
class PromoteFamilyListForm : public PromoteListForm {
    Q_OBJECT
public:
    enum class Kind { limit, reach, special };
    QCoro::Task<void> addRecord() override;
    QCoro::Task<void> modifyRow(LatticeRowPtr row) override;

protected:
    PromoteFamilyListForm(Kind kind, QWidget *parent);
    QCoro::Task<bool> sendDelete(std::optional<qint64> id) override;
    void deleted(const LatticeRowPtr &row) override;
    // The editor's window: the saved record as a grid row, none when closed without saving.
    QCoro::Task<std::optional<Json>> openEditor(std::optional<qint64> id);
    Kind m_kind;
};

class LimitListForm : public PromoteFamilyListForm {
    Q_OBJECT
public:
    static constexpr qint64 kModuleId = 711;
    explicit LimitListForm(QWidget *parent = nullptr);
};

class ReachListForm : public PromoteFamilyListForm {
    Q_OBJECT
public:
    static constexpr qint64 kModuleId = 712;
    explicit ReachListForm(QWidget *parent = nullptr);
};

class SpecialListForm : public PromoteFamilyListForm {
    Q_OBJECT
public:
    static constexpr qint64 kModuleId = 713;
    explicit SpecialListForm(QWidget *parent = nullptr);
};

class CouponListForm : public PromoteListForm {
    Q_OBJECT
public:
    static constexpr qint64 kModuleId = 710;
    explicit CouponListForm(QWidget *parent = nullptr);
    // 0 expired, 1 valid, 2 all (the start).
    qint64 status() const { return m_status; }
    void chooseStatus(qint64 status);
    CheckBoxList *statusFilter() const { return m_filter; }
    QCoro::Task<void> addRecord() override;
    QCoro::Task<void> modifyRow(LatticeRowPtr row) override;

protected:
    QCoro::Task<bool> sendDelete(std::optional<qint64> id) override;
    void deleted(const LatticeRowPtr &) override { reload(); }

private:
    qint64 m_status = 2;
    CheckBoxList *m_filter = nullptr;
};

class ShareListForm : public PromoteListForm {
    Q_OBJECT
public:
    static constexpr qint64 kModuleId = 716;
    explicit ShareListForm(QWidget *parent = nullptr);
    // Opens the share page with the row's goods, id, code picture and remark.
    QCoro::Task<void> modifyRow(LatticeRowPtr row) override;
};
