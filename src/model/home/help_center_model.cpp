#include "model/home/help_center_model.h"

#include "util/language.h"

#include <QTimer>

namespace {
const QString kMark = QStringLiteral("┋");

bool named(const HelpData &g, const QString &name) { return g.rawTypeName == name; }
} // namespace

QList<HelpData> HelpCenterModel::orderGroups(const QList<HelpData> &groups, bool desktop) {
    const QString last = desktop ? QStringLiteral("手机端") : QStringLiteral("电脑端");
    QList<HelpData> out;
    for (const HelpData &g : groups)
        if (!named(g, last))
            out << g;
    for (const HelpData &g : groups)
        if (named(g, last))
            out << g;
    return out;
}

void HelpCenterModel::translate(QList<HelpData> &groups) {
    for (HelpData &g : groups) {
        g.typeName = Language::trans(g.rawTypeName);
        if (!g.items)
            continue;
        for (HelpDataItems &it : *g.items) {
            it.title = Language::trans(it.rawTitle);
            it.content = Language::trans(QStringLiteral("help-") + QString::number(it.id.value_or(0)));
        }
    }
}

QString HelpCenterModel::mark(const QString &text, const QString &search) {
    QString out = text;
    out.remove(kMark);
    if (!search.isEmpty())
        out.replace(search, kMark + search + kMark);
    return out;
}

QList<HelpData> HelpCenterModel::shownGroups(const QList<HelpData> &ordered, const QString &search) {
    const QString upper = search.toUpper();
    QList<HelpData> out;
    for (const HelpData &g : ordered) {
        QList<HelpDataItems> kept;
        for (const HelpDataItems &it : g.items.value_or(QList<HelpDataItems>())) {
            if (!search.isEmpty() && !it.title.toUpper().contains(upper) && !it.content.toUpper().contains(upper))
                continue;
            HelpDataItems shown = it;
            shown.title = mark(it.title, search);
            shown.content = mark(it.content, search);
            kept << shown;
        }
        if (kept.isEmpty())
            continue;
        HelpData shown = g;
        shown.items = kept;
        out << shown;
    }
    return out;
}

SearchDebounce::SearchDebounce(QObject *parent, int ms) : QObject(parent), m_delay(ms) {
    startTimer = [this](int ms, std::function<void()> fire) { QTimer::singleShot(ms, this, std::move(fire)); };
}

void SearchDebounce::textChanged(const QString &text) {
    m_text = text;
    const ScreenWork::Ticket self = m_work.latest(slot::search);
    startTimer(m_delay, [this, self] {
        if (!self)
            return;
        if (!m_text.isEmpty())
            Q_EMIT search();
    });
    if (text.isEmpty())
        Q_EMIT search();
}

#include "moc_help_center_model.cpp"
