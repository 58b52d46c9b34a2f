#pragma once
// The attribute picker without its screen: the details of one attribute type for the firm's
// trade, the marks (one or several), search, new details and renamed ones, and the limit of
// 30 details of one type on a goods. Also the rename of a type from the attribute section.
#include "entity/base/attr_entity.h"
#include "entity/base/attr_type_entity.h"
#include "util/screen_work.h"

#include <QCoroTask>
#include <QList>
#include <QString>
#include <memory>
#include <optional>

class SelectAttrSheetState {
public:
    static constexpr int maxChosen = 30;
    static constexpr int loadPageSize = 1000;

    SelectAttrSheetState(AttrTypeData type, QList<AttrData> chosen);
    ~SelectAttrSheetState();
    SelectAttrSheetState(const SelectAttrSheetState &) = delete;
    SelectAttrSheetState &operator=(const SelectAttrSheetState &) = delete;

    AttrTypeData type;
    QList<AttrData> chosen; // as given at opening: every load marks from it
    QList<AttrData> attrList;
    QString searchText;

    QCoro::Task<void> loadAttrList();
    // A tap: for a single-choice type the answer at once, else the mark flips (none).
    std::optional<QList<AttrData>> tap(int index);
    // "全选": every mark flips.
    void invertAll();
    void clear();
    // The search dialog's answer (an empty one too) and a reload.
    QCoro::Task<void> search(QString text);
    // The add cell's answer: stored, then for a single-choice type the answer at once, else
    // appended marked (none). Nothing for an empty text or a refusal.
    QCoro::Task<std::optional<QList<AttrData>>> addDetail(QString name);
    // A long press's answer: an empty or unchanged name sends nothing. True when shown anew.
    QCoro::Task<bool> renameDetail(int index, QString name);
    // The marked details, and the chosen ones the list does not show (they were never offered
    // for removal); none with the toast when that makes more than 30.
    std::optional<QList<AttrData>> save() const;

    // The attribute section's type rename: an empty answer does nothing; true when stored
    // (the session's type list has then taken it).
    static QCoro::Task<bool> renameType(AttrTypeData type, QString name);

private:
    ScreenWork m_work;
};
