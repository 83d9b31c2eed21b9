/*
 * Builds refusals, writing each numeric argument as decimal text, and turns a refusal into its
 * message text through FormatResText.
 */
#include "document/Refusal.h"

#include "document/ResText.h"

namespace qv {

Refusal Refuse(unsigned id, int field, std::vector<long long> numbers) {
    Refusal r;
    r.messageId = id;
    r.field = field;
    for (long long n : numbers)
        r.args.push_back(std::to_wstring(n));
    return r;
}

std::wstring RefusalText(const Refusal& refusal) {
    return FormatResText(refusal.messageId, refusal.args);
}

} // namespace qv
