#include "widgets/button/setting_button.h"

#include "util/language.h"
#include "widgets/button/ex_icon_button.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

SettingButton::SettingButton(QWidget *child, Qt::Orientation orientation, QWidget *parent)
    : QWidget(parent), m_child(child) {
    if (orientation == Qt::Horizontal)
        m_lay = new QHBoxLayout(this);
    else
        m_lay = new QVBoxLayout(this);
    m_lay->setContentsMargins(0, 0, 0, 0);
    if (m_child)
        m_child->setParent(this);
}

void SettingButton::placeButton(ExIconButtonParams bp, const QString &name) {
    if (m_button) {
        m_lay->removeWidget(m_button);
        if (m_child && m_child->parent() == m_button)
            m_child->setParent(this);
        m_button->deleteLater();
    }
    bp.skipTraversal = false; // reached by Tab like every control of the form
    bp.onPressedTask = [this] { return choose(); };
    m_button = new ExIconButton(bp, this);
    m_button->setObjectName(name);
    m_lay->addWidget(m_button);
}

void SettingButton::buildAndFollowLanguage() {
    rebuild();
    connect(Language::notifier(), &LanguageNotifier::changed, this, [this] { rebuild(); });
}

#include "moc_setting_button.cpp"
