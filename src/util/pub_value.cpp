#include "util/pub_value.h"

#include "util/language.h"

QStringList ExpenseTypes() {
    return {tt(QStringLiteral("我方垫付")), tt(QStringLiteral("对方垫付")), tt(QStringLiteral("我方自付"))};
}

QStringList SETT_LIST() {
    return {tt(QStringLiteral("未结算")), tt(QStringLiteral("部分结清")), tt(QStringLiteral("已结清")),
            tt(QStringLiteral("全部"))};
}

QStringList SRC_LIST() { return {tt(QStringLiteral("线下")), tt(QStringLiteral("微商")), tt(QStringLiteral("全部"))}; }

QString APP_NAME() { return tFix(QStringLiteral("Quenlo进销存")); }
