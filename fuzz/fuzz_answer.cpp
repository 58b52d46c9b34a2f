// An answer body of the firm service, decoded as the request road decodes one: the envelope,
// its error handling and the record table of one record type, chosen by the first two bytes.
// The decoded record is written back as a save or a cache would write it.
#include "fuzz_records.h"
#include "fuzz_support.h"
#include "network/dio_utils.h"

#include <cstring>
#include <iterator>

namespace {

template <class T> void decodeAs(const uint8_t *data, size_t size) {
    // Laid out as the transport hands a body over: zeroed room after its bytes.
    QByteArray body(qsizetype(size) + kJsonAnswerRoom, Qt::Uninitialized);
    if (size)
        std::memcpy(body.data(), data, size);
    std::memset(body.data() + size, 0, std::size_t(kJsonAnswerRoom));
    body.resize(qsizetype(size));
    // Handed over, as the request road hands the reply: the bytes go once parsed.
    BaseEntity<T> entity = BaseEntity<T>::decode(std::move(body));
    DioUtils::_makeFit<T>(entity, QStringLiteral("fuzz"));
    if (entity.isSuccess() && entity.data)
        (void)recordToJson(*entity.data); // the writer that never throws, as saves and caches use
}

using Decoder = void (*)(const uint8_t *, size_t);
#define ERP_FUZZ_RECORD(X) &decodeAs<X>,
constexpr Decoder kDecoders[] = {ERP_FUZZ_ALL_RECORDS};
#undef ERP_FUZZ_RECORD

} // namespace

ERP_FUZZ_INIT

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    if (size < 2)
        return 0;
    const size_t pick = ((size_t(data[0]) << 8) | data[1]) % std::size(kDecoders);
    kDecoders[pick](data + 2, size - 2);
    return 0;
}
