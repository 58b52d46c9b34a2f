#pragma once
// The editor of one shop promotion ("特价促销"): loads it by id (none: a new one), keeps the
// edits in memory and closes its window with the saved record.
#include "pages/mall/promote/promote_editor_page.h"

class SpecialInfoPage : public PromoteEditorPage<SpecialEdit> {
    Q_OBJECT
public:
    explicit SpecialInfoPage(std::optional<qint64> id, QWidget *parent = nullptr);
    ~SpecialInfoPage() override;
    // The goods are added through the several-goods picker.
    QCoro::Task<void> chooseGoods(int choice);

protected:
    QWidget *title() override;
    QWidget *buildBody() override;
    QCoro::Task<void> loadData() override;
    QCoro::Task<void> onSaveInfo() override;

private:
    QList<SpecialGoodsData> m_rows;
    int m_pages = 0;
    bool m_more = false;

public:
    static constexpr int kPageSize = 20;
    // The next page of goods (from the first after a change of the goods).
    // Whether the slice came (or there was none to load).
    QCoro::Task<bool> loadMore(bool reset = false);
    QCoro::Task<void> addGoods();
    QCoro::Task<void> clearGoods();
    void removeGoods(qint64 id);
    const QList<SpecialGoodsData> &rows() const { return m_rows; }
};
