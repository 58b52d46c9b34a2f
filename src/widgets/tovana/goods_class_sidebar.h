#pragma once
// The narrow class column at the left of the compact goods pages: "全部" and the top classes;
// tapping a class makes it current, tells the page, and unfolds or folds its sub-classes in
// place below it, joined by thin tree lines. A back request first returns to "全部".
#include "util/screen_work.h"
#include "entity/base/goods_class_entity.h"

#include <QColor>
#include <QCoroTask>
#include <QWidget>
#include <functional>
#include <memory>
#include <optional>

class QScrollArea;

class GoodsClassSideBar : public QWidget {
    Q_OBJECT
public:
    // A shown record; the current one is compared by identity.
    using Entry = std::shared_ptr<GoodsClassData>;
    static constexpr int kContentWidth = 90;

    struct Params {
        std::function<void(const GoodsClassData &)> onChanged;
        std::optional<QColor> color; // the current row's accent; the primary colour when none
    };
    explicit GoodsClassSideBar(Params params, QWidget *parent = nullptr);

    const QList<Entry> &classList() const { return m_classList; }
    Entry currClass() const { return m_currClass; }
    QScrollArea *scrollArea() const { return m_scroll; }

    // The top level with "全部" in front, "全部" current (at creation and on a reset).
    QCoro::Task<void> initGoodsClass();
    // A tap on a shown row.
    QCoro::Task<void> tap(Entry entry);
    // The page's back request: true when the bar took it (back to "全部"), false when the
    // page may close.
    bool backRequest();

protected:
    void showEvent(QShowEvent *e) override;

private:
    QCoro::Task<void> loadGoodsClass(qint64 id);
    void deleteChildren(const Entry &entry);
    void clearChild(const Entry &entry);
    void redraw();
    Params m_p;
    QList<Entry> m_classList;
    Entry m_currClass;
    QScrollArea *m_scroll;
    QWidget *m_body;
    bool m_backHooked = false;
    ScreenWork m_work;
    ScreenWork &work() { return m_work; }
};
