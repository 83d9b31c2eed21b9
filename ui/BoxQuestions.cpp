/*
 * Answers an editor's questions with message boxes: each asks by message id with a question icon,
 * makes its last button (No or Cancel) the default, and maps the button pressed to the answer.
 */
#include "ui/BoxQuestions.h"

#include "document/MessageType.h"
#include "ui/Messages.h"

namespace qv {

bool BoxQuestions::AskYesNo(unsigned messageId) {
    return ShowMessageId(messageId, kMbYesNo | kMbIconQuestion | kMbDefButton2) == kIdYes;
}

bool BoxQuestions::AskOkCancel(unsigned messageId) {
    return ShowMessageId(messageId, kMbOkCancel | kMbIconQuestion | kMbDefButton2) == kIdOk;
}

YesNoCancel BoxQuestions::AskYesNoCancel(unsigned messageId) {
    switch (ShowMessageId(messageId, kMbYesNoCancel | kMbIconQuestion | kMbDefButton3)) {
    case kIdYes:
        return YesNoCancel::Yes;
    case kIdNo:
        return YesNoCancel::No;
    // Any result other than Yes or No counts as Cancel.
    default:
        return YesNoCancel::Cancel;
    }
}

} // namespace qv
