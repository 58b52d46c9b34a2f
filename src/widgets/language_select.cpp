#include "widgets/language_select.h"

#include "network/session_hooks.h"
#include "util/language.h"
#include "widgets/button/ex_icon_button.h"
#include "widgets/dialog/dialog_function.h"
#include "widgets/list/bottom_data_sheet.h"
#include "widgets/widget_theme.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPixmap>
#include <QVBoxLayout>

namespace {
QPixmap flagPicture(const QString &flag) {
    return QPixmap(QStringLiteral(":/assets/images/flag/") + flag + QStringLiteral(".png"));
}

QLabel *flagLabel(const QString &flag, QSize size, QWidget *parent) {
    auto *l = new QLabel(parent);
    l->setObjectName(QStringLiteral("flag"));
    l->setFixedSize(size);
    const QPixmap pm = flagPicture(flag);
    if (!pm.isNull())
        l->setPixmap(pm.scaled(size, Qt::KeepAspectRatio, Qt::SmoothTransformation));
    else
        l->setText(flag.toUpper()); // no picture packaged: the flag's name
    l->setAlignment(Qt::AlignCenter);
    return l;
}
} // namespace

LanguageSelect::LanguageSelect(LanguageSelectParams params, QWidget *parent)
    : SettingButton(params.child, Qt::Horizontal, parent), m_p(std::move(params)) {
    setObjectName(QStringLiteral("LanguageSelect"));
    buildAndFollowLanguage();
}

QString LanguageSelect::shownText() const {
    if (m_p.child || !m_p.showText)
        return QString();
    return m_p.label.value_or(tt(QStringLiteral("语言："))) + QLatin1Char(' ') + Language::currLan().name;
}

void LanguageSelect::rebuild() {
    const LanguageItem &cur = Language::currLan();
    QWidget *content = m_p.child;
    if (!content) {
        auto *row = new QWidget;
        auto *rl = new QHBoxLayout(row);
        rl->setContentsMargins(0, 0, 0, 0);
        rl->setSpacing(4);
        if (m_p.showFlag)
            rl->addWidget(flagLabel(cur.assetFlag, QSize(24, 18), row));
        if (m_p.showText) {
            auto *text = new QLabel(shownText(), row);
            text->setObjectName(QStringLiteral("languageText"));
            const TextStyle st = m_p.style.value_or(textStyle(13, Qt::white));
            text->setFont(st.font());
            setTextColor(text, st.color.isValid() ? st.color : QColor(Qt::white));
            rl->addWidget(text);
        }
        content = row;
    }
    ExIconButtonParams bp;
    bp.child = content;
    bp.tooltip = cur.name;
    placeButton(bp, QStringLiteral("languageButton"));
}

QCoro::Task<std::optional<int>> LanguageSelect::showLanguageList() {
    auto *content = new QWidget;
    content->setObjectName(QStringLiteral("languageList"));
    auto *lay = new QVBoxLayout(content);
    lay->setContentsMargins(10, 10, 10, 10);
    lay->setSpacing(0);
    QWidget *inner = content;
    const QList<LanguageItem> &list = Language::lanList();
    for (int i = 0; i < list.size(); ++i) {
        auto *row = new QWidget;
        auto *rl = new QHBoxLayout(row);
        rl->setContentsMargins(10, 4, 10, 4);
        rl->setSpacing(10);
        rl->addWidget(flagLabel(list[i].assetFlag, QSize(36, 40), row));
        auto *name = new QLabel(list[i].name, row);
        name->setFont(textStyle(14).font());
        rl->addWidget(name, 1);
        ExIconButtonParams bp;
        bp.child = row;
        bp.alignment = Qt::AlignLeft | Qt::AlignVCenter;
        bp.skipTraversal = false;
        bp.onPressed = [content, i] { closeDialog(content, i); };
        auto *b = new ExIconButton(bp, inner);
        b->setObjectName(QStringLiteral("language_") + list[i].code);
        lay->addWidget(b);
    }
    const QVariant v = co_await showBottomScrollSheet(content);
    if (!v.isValid())
        co_return std::nullopt;
    co_return v.toInt();
}

QCoro::Task<void> LanguageSelect::choose() {
    const ScreenWork::Ticket self = work().alive();
    const bool reLogin = m_p.reLogin;
    const std::optional<int> index = co_await showLanguageList();
    if (!index || *index < 0 || *index >= Language::lanList().size())
        co_return;
    const LanguageItem item = Language::lanList().at(*index);
    if (item.code == Language::currLan().code)
        co_return;
    co_await Language::changeLan(item);
    if (!reLogin)
        co_return;
    const bool again = co_await showConfirmDialog(tt(QStringLiteral("切换了语言，要重新登录才能完全生效，确认重新登录吗？")));
    if (again && sessionHooks().backToLogin)
        sessionHooks().backToLogin();
    (void)self;
}

#include "moc_language_select.cpp"
