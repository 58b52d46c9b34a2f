#include "widgets/editor/datetime_editor.h"

#include "util/time_utils.h"
#include "widgets/button/ex_icon_button.h"
#include "widgets/editor/date_selector.h"
#include "widgets/editor/time_picker.h"

#include <QBoxLayout>
#include <QLabel>
#include <QPointer>

DateTimeEditor::DateTimeEditor(DateTimeEditorParams params, QWidget *parent)
    : QWidget(parent), m_p(std::move(params)), m_value(m_p.dateTime.value_or(TimeUtils::now())) {
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    if (m_p.label)
        row->addWidget(m_p.label);
    const TextStyle style = shownStyle();
    const double height = m_p.height.value_or(36);

    DateSelectorParams d;
    d.date = m_value;
    d.style = style;
    d.height = height;
    d.padding = EdgeInsets::symmetric(2, 0);
    d.enabled = m_p.editable;
    d.onChanged = [this](const QDateTime &day) { setValue(QDateTime(day.date(), m_value.time())); };
    m_date = new DateSelector(d);
    m_date->setObjectName(QStringLiteral("datePart"));
    row->addWidget(m_date);

    ExIconButtonParams t;
    t.text = shownTime();
    t.textStyle = style;
    t.padding = EdgeInsets::symmetric(2, 0);
    t.height = height;
    t.skipTraversal = false;
    if (m_p.editable)
        t.onPressed = [this] { pickTime(); };
    m_time = new ExIconButton(t);
    m_time->setObjectName(QStringLiteral("timePart"));
    if (!m_p.editable) {
        // Shown, not dimmed: the grey is the look of a fixed value.
        m_time->setEnabled(true);
        m_time->setAttribute(Qt::WA_TransparentForMouseEvents);
        m_time->setFocusPolicy(Qt::NoFocus);
    }
    row->addWidget(m_time);
    row->addStretch(1);
}

TextStyle DateTimeEditor::shownStyle() const {
    const QColor colour = m_p.editable ? RGB::primary : WidgetTheme::grey();
    if (m_p.style)
        return m_p.style->withColor(colour);
    return m_p.editable ? TST::smallPrimary() : textStyle(13, colour);
}

QString DateTimeEditor::shownTime() const { return timeToTime(m_value); }

void DateTimeEditor::setDateTime(const std::optional<QDateTime> &value) {
    if (!value || *value == m_value)
        return;
    m_value = *value;
    m_date->setDate(m_value);
    showTime();
}

void DateTimeEditor::showTime() {
    if (auto *l = qobject_cast<QLabel *>(m_time->caption()))
        l->setText(shownTime());
}

void DateTimeEditor::setValue(const QDateTime &value) {
    m_value = value;
    m_date->setDate(m_value);
    showTime();
    if (m_p.onChanged)
        m_p.onChanged(m_value);
}

QCoro::Task<void> DateTimeEditor::pickTime() {
    if (!m_p.editable || m_picking)
        co_return;
    m_picking = true;
    const ScreenWork::Ticket self = work().alive();
    const std::optional<QTime> t =
        co_await self(showTimePickerDialog(QTime(m_value.time().hour(), m_value.time().minute())));
    if (!self)
        co_return;
    m_picking = false;
    if (t)
        setValue(QDateTime(m_value.date(), QTime(t->hour(), t->minute(), 0)));
}

#include "moc_datetime_editor.cpp"
