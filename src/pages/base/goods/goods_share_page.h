#pragma once
// The goods share page: a poster of the chosen goods with their share prices under a level,
// the tips and the shop's codes, and three ways to send it (the poster as a PNG, a web-shop
// link, the mini-program). The work is GoodsShareState's; the page draws it.
#include "model/goods/goods_share_state.h"
#include "util/screen_work.h"

#include <QCoroTask>
#include <QWidget>

class ExIconButton;
class QComboBox;
class QLabel;
class QVBoxLayout;

class GoodsSharePage : public QWidget {
    Q_OBJECT
public:
    explicit GoodsSharePage(GoodsShareParams params, QWidget *parent = nullptr);

    GoodsShareState *state() const { return m_state; }
    // The region the poster image is captured from.
    QWidget *poster() const { return m_poster; }
    QComboBox *levelMenu() const { return m_levels; }
    ExIconButton *saveButton() const { return m_save; }
    QList<ExIconButton *> shareButtons() const { return m_shareButtons; }
    // The poster's goods rows as drawn (at most 20).
    QList<QWidget *> posterRows() const;
    QLabel *webMallCodeLabel() const { return m_webCode; }

    QCoro::Task<void> save();
    QCoro::Task<void> editPrice(qsizetype row);
    QCoro::Task<void> editTips();
    QCoro::Task<void> chooseCodes();
    void showRowMenu(qsizetype row, const QPoint &globalPos);
    QCoro::Task<void> shareTo(GoodsShareState::ShareKind kind);

private:
    void redraw();
    GoodsShareState *m_state;
    QWidget *m_poster = nullptr;
    QVBoxLayout *m_posterLayout = nullptr;
    QLabel *m_webCode = nullptr;
    QComboBox *m_levels = nullptr;
    ExIconButton *m_save = nullptr;
    QList<ExIconButton *> m_shareButtons;
    ScreenWork m_work;
};

// Opens the page as a window; ends when it closes.
QCoro::Task<void> showGoodsSharePage(GoodsShareParams params);
