#pragma once
// The compact staff list: search, add, a tap to edit and a long-press menu to delete or to
// tell the member by message that his account is open.
#include "entity/base/owner_entity.h"
#include "widgets/state_page/list_page_state.h"

class OwnerListPage : public ListPageState<OwnerData> {
    Q_OBJECT
public:
    static constexpr qint64 kModuleId = 602;
    explicit OwnerListPage(QWidget *parent = nullptr);
    ~OwnerListPage() override;

    const QString &searchText() const { return m_searchText; }
    // What the header buttons, a tap and a long press do.
    QCoro::Task<void> askSearch();
    QCoro::Task<void> addOwner();
    QCoro::Task<void> editOwner(OwnerData record);
    QCoro::Task<void> longPress(OwnerData record);
    // The text the share entry sends.
    static QString shareText(const OwnerData &record);
    // The share through the messaging app; where it is not available the user is told.
    static QCoro::Task<bool> shareAccount(OwnerData record);

protected:
    QWidget *title() override;
    QList<QWidget *> buildHeaderActions() override;
    QWidget *buildListHead() override;
    QCoro::Task<std::optional<QList<OwnerData>>> loadPageData(int page) override;
    QWidget *buildListItem(int index, const OwnerData &row) override;
    void onPressedItem(const OwnerData &row) override;
    QCoro::Task<void> onLongPressItem(const OwnerData &row) override;

private:
    QString m_searchText;
};
