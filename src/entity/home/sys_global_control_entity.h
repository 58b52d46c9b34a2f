#pragma once
// The global switches the service sets for desktop clients.
#include "json/json_envelope.h"

struct SysGlobalControlData {
    qint64 id = 0;
    qint64 state = 0;
    QString type;
};
JSON_RECORD_DECL(SysGlobalControlData);

using SysGlobalControlEntity = JsonEnvelopeOf<QList<SysGlobalControlData>, QString, qint64>;
JSON_RECORD_DECL(SysGlobalControlEntity);

// The process-wide publishing flag: set when the entry of type "publishing" is at state 1.
// Entries of other types are not interpreted.
bool sysControlPublishing(const QList<SysGlobalControlData> &controls);
