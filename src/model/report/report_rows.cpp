#include "model/report/report_rows.h"

#include "util/language.h"
#include "util/toast.h"

namespace ReportRows {

void tellLeftOut(int count) {
    if (count <= 0)
        return;
    Toast::show(ttArgs(QStringLiteral("有%s条数据不完整，无法显示"), {QString::number(count)}));
}

} // namespace ReportRows
