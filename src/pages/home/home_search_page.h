#pragma once
// The search of the whole firm: records, bills, stock, modules and help videos in one list
// grouped by kind, the recent words and visits while the field is empty, and the opening of
// a chosen result (on the desktop the window closes first).
#include "model/home/home_search_model.h"

#include <QWidget>

class QAbstractButton;
class QLineEdit;
class QVBoxLayout;
class ExIconButton;

class HomeSearchPage : public QWidget {
    Q_OBJECT
public:
    static constexpr QRgb kTermColor = 0xFFFB7135;
    explicit HomeSearchPage(const QString &initialText = QString(), QWidget *parent = nullptr);

    HomeSearchModel *model() const { return m_model; }
    QLineEdit *searchField() const { return m_search; }
    // The result buttons shown now, in order; each carries its kind and index as properties.
    QList<ExIconButton *> resultButtons() const;
    QList<QAbstractButton *> recentWordButtons() const;
    QList<ExIconButton *> recentVisitButtons() const;
    // The shown text of a result with each occurrence of the term drawn in the term colour.
    static QString markedText(const QString &text, const QString &term);
    // Carries out what a result opens (the look-ups included).
    static QCoro::Task<void> open(HomeSearchAction action);

protected:
    void showEvent(QShowEvent *e) override;

private:
    void rebuild();
    void openResult(const QString &kind, int index);
    void openVisit(int index);
    HomeSearchModel *m_model = nullptr;
    QLineEdit *m_search = nullptr;
    QWidget *m_list = nullptr;
    QVBoxLayout *m_holder = nullptr;
    bool m_focused = false;
};
