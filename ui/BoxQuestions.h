// An editor's questions shown as message boxes.
#pragma once
#include "document/EditorQuestions.h"

namespace qv {

// Each kind of question with the buttons it names; the answer that changes
// nothing (No or Cancel) is the default.
class BoxQuestions : public EditorQuestions {
public:
    bool AskYesNo(unsigned messageId) override;
    bool AskOkCancel(unsigned messageId) override;
    YesNoCancel AskYesNoCancel(unsigned messageId) override;
};

} // namespace qv
