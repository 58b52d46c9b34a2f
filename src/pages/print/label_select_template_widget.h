#pragma once
// The label template picker: the firm's label templates as small drawings, two a row. A tap
// chooses one (the page closes with it), "添加" opens the editor on a new 40 × 30 template, a
// long press offers copying and deleting (never of the last template).
#include "entity/other/label_template_entity.h"
#include "model/print/print_label_model.h"
#include "widgets/state_page/info_page_state.h"

#include <QCoroTask>
#include <QList>
#include <functional>
#include <optional>

class LabelPickerCard;

class LabelSelectTemplateWidget : public InfoPageState {
    Q_OBJECT
public:
    explicit LabelSelectTemplateWidget(LabelGoods sample, QWidget *parent = nullptr);

    const QList<LabelTemplateData> &templates() const { return m_list; }
    bool loaded() const { return m_loaded; }
    // The page body's width the cards are scaled to (taken from the layout; tests may set it).
    void setBodyWidth(double width);
    double cardScale(const LabelTemplateData &t) const;
    QList<LabelPickerCard *> cards() const;

    // The user's actions.
    void choose(int index);
    QCoro::Task<void> longPress(int index);
    QCoro::Task<void> copyTemplate(int index);
    QCoro::Task<void> deleteTemplate(int index);
    QCoro::Task<void> addTemplate();
    QCoro::Task<void> reload();

protected:
    QWidget *title() override;
    QWidget *buildBody() override;
    QCoro::Task<void> loadData() override;
    QList<QWidget *> buildHeaderActions() override;
    void resizeEvent(QResizeEvent *e) override;

private:
    // Asks `question`; once confirmed, `send` with the template's id, and the list again when it
    // went through.
    QCoro::Task<void> confirmAndSend(std::optional<qint64> id, QString question,
                                     std::function<QCoro::Task<bool>(qint64)> send);

    LabelGoods m_sample;
    QList<LabelTemplateData> m_list;
    bool m_loaded = false;
    double m_bodyWidth = 0;
};

// One template's drawing: a white card of width × s by height × s with its elements.
class LabelPickerCard : public QWidget {
    Q_OBJECT
public:
    LabelPickerCard(const LabelTemplateData *tmpl, double scale, double cellWidth, std::function<void()> onTap,
                    std::function<void()> onLongPress, QWidget *parent = nullptr);
    QSize cardSize() const { return size(); }
    double scale() const { return m_scale; }

protected:
    void paintEvent(QPaintEvent *) override;
    void mousePressEvent(QMouseEvent *e) override;
    void mouseReleaseEvent(QMouseEvent *e) override;
    void contextMenuEvent(QContextMenuEvent *e) override;

private:
    const LabelTemplateData *m_tmpl;
    double m_scale;
    std::function<void()> m_onTap, m_onLongPress;
    qint64 m_pressedAt = 0;
};
