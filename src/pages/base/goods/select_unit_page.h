#pragma once
// The unit and specification page: the firm's units 60 at a time (more on scrolling), search,
// a new or edited unit, and the choice of the unit and its specs. It closes with the chosen
// unit as its JSON text, or with nothing.
#include "entity/base/unit_entity.h"
#include "model/goods/select_unit_page_state.h"
#include "util/screen_work.h"

#include <QCoroTask>
#include <QVariant>
#include <QWidget>
#include <memory>

class GoodsInfoModel;
class QScrollArea;
class QVBoxLayout;

class SelectUnitPage : public QWidget {
    Q_OBJECT
public:
    SelectUnitPage(const UnitData &present, GoodsInfoModel *model, QWidget *parent = nullptr);
    ~SelectUnitPage() override;

    SelectUnitPageState &state() { return *m_state; }
    QScrollArea *list() const { return m_scroll; }
    void rebuild();
    static std::optional<UnitData> unitFromResult(const QVariant &result);

    QCoro::Task<void> loadData(bool refresh);
    QCoro::Task<void> pressRow(int index);
    QCoro::Task<void> pressChip(int index, int spec);
    QCoro::Task<void> save();
    QCoro::Task<void> search();
    QCoro::Task<void> addUnit();
    QCoro::Task<void> editUnit(int index);

private:
    void closeWith(const UnitData &unit);
    // What a press asked: close with the chosen unit or show the rows again.
    void follow(SelectUnitPageState::Press press);
    void _listenScroll(int value);
    QWidget *buildTitle();
    QWidget *buildRow(int index);

    std::unique_ptr<SelectUnitPageState> m_state;
    GoodsInfoModel *m_model;
    QVBoxLayout *m_titleHost = nullptr;
    QVBoxLayout *m_rows = nullptr;
    QScrollArea *m_scroll = nullptr;

public:
    // The work it starts: its continuations end with it.
    ScreenWork &work() { return m_work; }

private:
    ScreenWork m_work;
};
