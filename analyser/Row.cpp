/*
 * Maps each way an exchange can end to the text shown for it: the result code's own text when a
 * result line came, a Russian word for an ending without one.
 */
#include "analyser/Row.h"

namespace analyser {

std::string_view ResultKindText(ResultKind kind) {
    switch (kind) {
    case ResultKind::Running:
        return "выполняется";
    case ResultKind::Ok:
        return "OK";
    case ResultKind::Error:
        return "ERROR";
    case ResultKind::CmeError:
        return "+CME ERROR";
    case ResultKind::CmsError:
        return "+CMS ERROR";
    case ResultKind::NoCarrier:
        return "NO CARRIER";
    case ResultKind::Busy:
        return "BUSY";
    case ResultKind::NoAnswer:
        return "NO ANSWER";
    case ResultKind::NoDialtone:
        return "NO DIALTONE";
    case ResultKind::Connect:
        return "CONNECT";
    case ResultKind::Unanswered:
        return "без ответа";
    case ResultKind::Cancelled:
        return "отменено";
    }
    // Reached only for a value outside the listed enumerators, which gets an empty view.
    return {};
}

} // namespace analyser
