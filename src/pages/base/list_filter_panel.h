#pragma once
// What the customer and the goods filter panels share: the frame with its four buttons and
// the scrolling body the conditions are laid in.
#include "widgets/button/ex_icon_button.h"
#include "widgets/common_widget/filter_bar_parts.h"

#include <QList>
#include <QWidget>

class ListFilterPanel : public QWidget {
public:
    ExIconButton *closeButton() const { return m_frame.close; }
    ExIconButton *resetButton() const { return m_frame.reset; }
    ExIconButton *rememberButton() const { return m_frame.remember; }
    ExIconButton *queryButton() const { return m_frame.query; }

protected:
    explicit ListFilterPanel(QWidget *parent) : QWidget(parent) {}
    void layFrame(ListFilterActions on) { m_frame = listFilterFrame(this, std::move(on)); }
    // The buttons that apply or clear the conditions.
    QList<QWidget *> applyButtons() const { return {m_frame.reset, m_frame.remember, m_frame.query}; }

    ListFilterFrame m_frame;
};
