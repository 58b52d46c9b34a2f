#include "widgets/editor/barcode_listener.h"

#include "widgets/dialog/dialog_route.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>

qint64 BarcodeKeyboardListener::steadyNow() {
    static QElapsedTimer timer = [] {
        QElapsedTimer t;
        t.start();
        return t;
    }();
    return timer.elapsed();
}

BarcodeKeyboardListener::BarcodeKeyboardListener(QWidget *content, std::function<void(const QString &)> onScanned,
                                                 ListenController *controller, QWidget *parent)
    : QWidget(parent), m_onScanned(std::move(onScanned)), m_clock(&BarcodeKeyboardListener::steadyNow) {
    // The hidden input takes the burst so that it lands in no other field; its text is unused.
    m_input = new InputWithKeyboardControl;
    connect(m_input, &QLineEdit::returnPressed, m_input, &QLineEdit::clear);
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    row->addWidget(m_input);
    if (content)
        row->addWidget(content, 1);

    qApp->installEventFilter(this);
    m_listening = true;
    if (controller) {
        const ScreenWork::Ticket self = work().alive();
        controller->open = [self, this] {
            if (self)
                this->openListen();
        };
        controller->stop = [self, this] {
            if (self)
                this->stopListen();
        };
    }
}

BarcodeKeyboardListener::~BarcodeKeyboardListener() {
    if (m_listening && QCoreApplication::instance())
        qApp->removeEventFilter(this);
}

void BarcodeKeyboardListener::openListen() {
    // Never registered twice: every key would count double.
    if (!m_listening) {
        qApp->installEventFilter(this);
        m_listening = true;
    }
    setFocused();
}

void BarcodeKeyboardListener::stopListen() {
    if (m_input->hasFocus())
        m_input->clearFocus();
    if (m_listening) {
        qApp->removeEventFilter(this);
        m_listening = false;
    }
}

void BarcodeKeyboardListener::setFocused() { m_input->requestKeyboard(); }

void BarcodeKeyboardListener::showEvent(QShowEvent *) {
    if (!m_focusedOnce && m_listening) {
        m_focusedOnce = true;
        setFocused();
    }
}

int BarcodeKeyboardListener::codeOf(const QKeyEvent *event) {
    const int key = event->key();
    if (key == Qt::Key_Return || key == Qt::Key_Enter)
        return kEndOfScan;
    if (key < 0 || key > 255)
        return -1;
    // The character as typed (a shifted letter stays upper case); the key itself otherwise.
    const QString text = event->text();
    if (text.size() == 1) {
        const char16_t c = text.at(0).unicode();
        if (c >= 0x20 && c <= 255 && c != 0x7F)
            return c;
    }
    if (key >= Qt::Key_A && key <= Qt::Key_Z && !(event->modifiers() & Qt::ShiftModifier))
        return key - Qt::Key_A + 'a';
    return key;
}

bool BarcodeKeyboardListener::coveredByDialog() const {
    // Keys typed into a dialog or window over the listener's own route are not a scan.
    const QList<DialogRoute *> routes = DialogRoute::stack();
    const qsizetype own = routes.indexOf(DialogRoute::of(this));
    for (qsizetype i = own + 1; i < routes.size(); ++i)
        if (!routes.at(i)->isClosed())
            return true;
    return false;
}

bool BarcodeKeyboardListener::eventFilter(QObject *watched, QEvent *event) {
    const QEvent::Type type = event->type();
    if ((type == QEvent::KeyPress || type == QEvent::KeyRelease) && !coveredByDialog())
        keyBoardCallback(static_cast<const QKeyEvent *>(event));
    // Never handled here: the key goes on to the focused control.
    return QWidget::eventFilter(watched, event);
}

bool BarcodeKeyboardListener::keyBoardCallback(const QKeyEvent *e) {
    // One key event passes the application's filters once for each object it is delivered
    // to (its window, the focused control, the parents it propagates to, a control that
    // forwards it); only its first sighting counts. A key is always released before it is
    // released again, so two equal sightings in a row are one event.
    const SeenKey seen{int(e->type()), e->key(), int(e->modifiers()), e->text(), e->isAutoRepeat(), e->timestamp()};
    if (m_lastSeen && *m_lastSeen == seen)
        return false;
    m_lastSeen = seen;
    // The character is the one its press typed, with the modifiers held then: a scanner that
    // lets go of Shift before the letter still sends the capital. The release counts it.
    if (e->type() == QEvent::KeyPress) {
        if (!e->isAutoRepeat())
            m_pressedCodes.insert(e->key(), codeOf(e));
        return false;
    }
    if (e->type() != QEvent::KeyRelease || e->isAutoRepeat())
        return false;
    const int code = m_pressedCodes.contains(e->key()) ? m_pressedCodes.take(e->key()) : codeOf(e);
    if (code < 0)
        return false;
    m_stream.enqueue(code);
    if (!m_drainQueued) {
        m_drainQueued = true;
        QMetaObject::invokeMethod(this, &BarcodeKeyboardListener::drain, Qt::QueuedConnection);
    }
    return false;
}

void BarcodeKeyboardListener::drain() {
    m_drainQueued = false;
    const ScreenWork::Ticket self = work().alive();
    while (self && !m_stream.isEmpty())
        onKeyEvent(m_stream.dequeue());
}

void BarcodeKeyboardListener::checkPendingCharCodesToClear() {
    if (m_lastTime && m_clock() - *m_lastTime > kMaxGapMs)
        resetScannedCharCodes();
}

void BarcodeKeyboardListener::resetScannedCharCodes() {
    m_buffer.clear();
    m_lastTime.reset();
}

void BarcodeKeyboardListener::onKeyEvent(int code) {
    checkPendingCharCodesToClear();
    m_lastTime = m_clock();
    if (code != kEndOfScan) {
        m_buffer.append(code);
        return;
    }
    QString text;
    text.reserve(m_buffer.size());
    for (int c : std::as_const(m_buffer))
        text.append(QChar(char16_t(c)));
    resetScannedCharCodes();
    if (m_onScanned)
        m_onScanned(text);
}

#include "moc_barcode_listener.cpp"
