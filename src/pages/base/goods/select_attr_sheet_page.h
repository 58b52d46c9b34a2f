#pragma once
// The attribute picker: the details of one attribute type, one or several chosen, search,
// new and renamed details. It closes with the chosen details (the JSON text of their list)
// or with nothing.
#include "entity/base/attr_entity.h"
#include "entity/base/attr_type_entity.h"
#include "util/screen_work.h"

#include <QCoroTask>
#include <QVariant>
#include <QWidget>
#include <memory>
#include <optional>

class QVBoxLayout;
class SelectAttrSheetState;

class SelectAttrSheetPage : public QWidget {
    Q_OBJECT
public:
    SelectAttrSheetPage(AttrTypeData type, QList<AttrData> chosen, QWidget *parent = nullptr);
    ~SelectAttrSheetPage() override;

    SelectAttrSheetState &state() { return *m_state; }
    void rebuild();
    static std::optional<QList<AttrData>> listFromResult(const QVariant &result);

    QCoro::Task<void> loadAttrList();
    void tap(int index);
    QCoro::Task<void> rename(int index);
    QCoro::Task<void> add();
    QCoro::Task<void> search();
    void save();

private:
    void closeWith(const QList<AttrData> &list);

    std::unique_ptr<SelectAttrSheetState> m_state;
    QVBoxLayout *m_layout;

public:
    // The work it starts: its continuations end with it.
    ScreenWork &work() { return m_work; }

private:
    ScreenWork m_work;
};
