#pragma once
// The colour and size picker without its screen: the firm's own groups of the type (the first
// 100) and the trade's standard groups, the marks, new entries, and the answer assembled on
// confirm behind the stock check of every chosen entry that is let go.
#include "entity/base/sku_group_entity.h"
#include "util/pub_item.h"
#include "util/screen_work.h"

#include <QCoroTask>
#include <QList>
#include <QString>
#include <memory>
#include <optional>

class GoodsInfoModel;

class SelectSkuSheetState {
public:
    static constexpr int groupPageSize = 100;

    // The model is read for the goods id, name and unit name; the current list is never changed.
    SelectSkuSheetState(SkuType type, QList<SkuGroupDataSkuList> current, const GoodsInfoModel *model);
    ~SelectSkuSheetState();
    SelectSkuSheetState(const SelectSkuSheetState &) = delete;
    SelectSkuSheetState &operator=(const SelectSkuSheetState &) = delete;

    SkuType type;
    QList<SkuGroupDataSkuList> current;
    QList<SkuGroupData> ownGroups;
    QList<SkuGroupData> stdGroups;

    // Each replaces its list and marks it from the current selection (own entries by "id",
    // standard ones by "std_id"). They end without touching anything when the picker went.
    QCoro::Task<void> loadSkuGroupList();
    QCoro::Task<void> loadStdSku();
    // The standard block is shown (and can be marked) only for trades 1 and 8.
    bool showsStd() const;

    void toggle(bool standard, int group, int entry);
    // Every entry of the group takes the opposite of its first entry's mark.
    void selectAll(bool standard, int group);
    void clearAll();
    // One name typed for an own group: asked again for every own entry of that name, stored,
    // then appended marked. True when added.
    QCoro::Task<bool> addSkuGroup(int group, QString name);
    // The new selection, or none when the picker stays open (an entry holding stock was kept,
    // or the standard entries could not be turned into the firm's own).
    QCoro::Task<std::optional<QList<SkuGroupDataSkuList>>> confirm();

    QString newGroupText() const;

private:
    QCoro::Task<bool> stockQuit(const SkuGroupDataSkuList &entry);
    QList<SkuGroupData> *groups(bool standard) { return standard ? &stdGroups : &ownGroups; }

    const GoodsInfoModel *m_model;
    ScreenWork m_work;
};
