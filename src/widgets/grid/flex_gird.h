#pragma once
// The tile layout of the shop previews: cells left to right, wrapped into further rows, 10
// between cells and between rows.
#include <QList>
#include <QWidget>

class FlexGrid : public QWidget {
    Q_OBJECT
public:
    static constexpr int kSpacing = 10;
    explicit FlexGrid(const QList<QWidget *> &cells, QWidget *parent = nullptr);
    const QList<QWidget *> &cells() const { return m_cells; }

private:
    QList<QWidget *> m_cells;
};
