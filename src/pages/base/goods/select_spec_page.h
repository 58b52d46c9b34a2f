#pragma once
// The specification picker: which specs of the goods' unit the goods carries, and new specs
// of the unit. It works on the model's unit; it closes with true after "保存" (or a tap on a
// plain or dual unit's spec), with nothing after "放弃".
#include "util/screen_work.h"

#include <QCoroTask>
#include <QWidget>
#include <memory>

class GoodsInfoModel;
class QVBoxLayout;
class SelectSpecState;

class SelectSpecPage : public QWidget {
    Q_OBJECT
public:
    explicit SelectSpecPage(GoodsInfoModel *model, QWidget *parent = nullptr);
    ~SelectSpecPage() override;

    SelectSpecState &state() { return *m_state; }
    void rebuild();
    QCoro::Task<void> tapSpec(int index);
    QCoro::Task<void> addSpec();
    void save();

private:
    std::unique_ptr<SelectSpecState> m_state;
    GoodsInfoModel *m_model;
    QVBoxLayout *m_layout;

public:
    // The work it starts: its continuations end with it.
    ScreenWork &work() { return m_work; }

private:
    ScreenWork m_work;
};
