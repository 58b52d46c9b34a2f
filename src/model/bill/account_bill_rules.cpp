#include "model/bill/account_bill_rules.h"

#include "entity/bill/bill_type.h"
#include "model/bill/bill_math.h"
#include "model/bill/cart_model.h"
#include "util/language.h"

namespace accountbill {

namespace {
QString accountRowText(const Json &row, const char *key) {
    const auto it = row.find(key);
    if (it == row.end() || it->is_null())
        return QString();
    if (it->is_string())
        return QString::fromStdString(it->get<std::string>());
    if (it->is_number_integer())
        return QString::number(it->get<qint64>());
    if (it->is_number())
        return QString::number(it->get<double>());
    return QString();
}
double accountRowNumber(const Json &row, const char *key) {
    const auto it = row.find(key);
    if (it == row.end() || it->is_null())
        return 0;
    if (it->is_number())
        return it->get<double>();
    if (it->is_string())
        return QString::fromStdString(it->get<std::string>()).toDouble();
    return 0;
}
} // namespace

std::optional<Duplicate> findRepeatAcnt(const QList<Json> &rows, std::optional<qint64> shopId,
                                        std::optional<QString> code, int row) {
    if (shopId && code && !code->isEmpty()) {
        for (int i = 0; i < rows.size(); ++i) {
            if (i == row)
                continue;
            if (accountRowText(rows[i], "link_id") == QString::number(*shopId) && accountRowText(rows[i], "code") == *code)
                return Duplicate{i, i + 1,
                                 ttArgs(QStringLiteral("本行选择的机构账户与前面【第%s行】存在重复的情况!不能添加"),
                                        {QString::number(i + 1)})};
        }
    }
    for (int i = 0; i < rows.size(); ++i) {
        const QString code_i = accountRowText(rows[i], "code");
        if (code_i.isEmpty())
            continue;
        for (int j = 0; j < rows.size(); ++j) {
            if (j == i || accountRowText(rows[j], "code") != code_i ||
                accountRowText(rows[j], "link_id") != accountRowText(rows[i], "link_id"))
                continue;
            return Duplicate{j, i + 1,
                             ttArgs(QStringLiteral("本行选择的机构账户与前面【第%s行】存在重复的情况，请删除后，再保存"),
                                    {QString::number(i + 1)})};
        }
    }
    return std::nullopt;
}

std::optional<SaveProblem> saveProblem(const QList<Json> &rows, BillType typeId, double accountSum) {
    for (int i = 0; i < rows.size(); ++i)
        if (!accountRowText(rows[i], "code").isEmpty() && accountRowNumber(rows[i], "money") == 0)
            return SaveProblem{SaveProblem::ZeroAmount, i, tt(QStringLiteral("金额不能为0，请输入或删除"))};
    if (const std::optional<Duplicate> d = findRepeatAcnt(rows))
        return SaveProblem{SaveProblem::Duplicated, d->focusRow, d->message};
    if (typeId == BillType::AccountTransfer) {
        const Decimal sum = billmath::cut(billmath::dec(accountSum), cartmath::totalPlaces());
        if (!sum.isZero())
            return SaveProblem{SaveProblem::TransferSum, -1,
                               ttArgs(QStringLiteral("转款单要求转入转出金额合计为零！请添加%s账户或金额。"),
                                      {sum.signum() > 0 ? tt(QStringLiteral("转出")) : tt(QStringLiteral("转入"))})};
    }
    return std::nullopt;
}

double newBalanceOf(double balance, double amount) { return billmath::sum(balance, amount); }
double amountOf(double newBalance, double balance) { return billmath::diff(newBalance, balance); }

std::optional<double> balanceOf(const QList<SubjectAccountData> &accounts, qint64 shopId, const QString &code) {
    for (const SubjectAccountData &a : accounts)
        if (a.shopId.value_or(0) == shopId && a.code == code)
            return a.total.value_or(0);
    return std::nullopt;
}

} // namespace accountbill
