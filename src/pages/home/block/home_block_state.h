#pragma once
// The dashboard's block views: the base every block implements, the block and key pair, and
// the factory that turns the user's block list into views. A block does not load by itself:
// whoever lists the blocks calls loadData after building them and on every refresh.
#include "entity/base/owner_entity.h"
#include "util/screen_work.h"

#include <QList>
#include <QPointer>
#include <QWidget>

class QLabel;
class QVBoxLayout;

class HomeBlockState : public QWidget {
    Q_OBJECT
public:
    explicit HomeBlockState(QWidget *parent = nullptr);
    // Starts the block's load; the block redraws when its answer arrives while it lives.
    virtual void loadData() = 0;
    // How many loads were started (for the column's refresh checks).
    int loadCount() const { return m_loads; }

protected:
    // A press is taken, so that the block's tap (its release) comes to the block.
    void mousePressEvent(QMouseEvent *e) override;
    // The body's layout, below the optional title.
    QVBoxLayout *body() const { return m_body; }
    void setTitle(const QString &title);
    // Removes every widget of the body.
    void clearBody();
    int m_loads = 0;

private:
    QVBoxLayout *m_body = nullptr;
    QLabel *m_title = nullptr;

public:
    // The work it starts: its continuations end with it.
    ScreenWork &work() { return m_work; }

private:
    ScreenWork m_work;
};

// One built block and its key (the live state; null for an empty element).
struct BlockItem {
    QPointer<QWidget> view;
    QPointer<HomeBlockState> blockKey;
};

// The views of the entries in order: state 2 left out on the desktop, an empty element for a
// block this layout does not show. Every call makes every block anew.
QList<BlockItem> buildBlockList(const QList<BlockData> &blocks, QWidget *parent = nullptr);
// Calls loadData of every item whose block is alive.
void refreshBlockItems(const QList<BlockItem> &items);
