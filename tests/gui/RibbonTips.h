// Where the main window's key tips reach, as a person types them: a
// category's tab by its letters, a command on its page by its own.
#pragma once

#include <cctype>
#include <stdexcept>
#include <string>

#include "app/core/KeyTips.h"
#include "app/core/RibbonLayout.h"
#include "tests/gui/DisplayInput.h"

namespace qv::test {

struct TipPlace {
    size_t category = 0;
    std::string keys;
};
inline TipPlace CommandTip(int id) {
    const KeyTipLevels levels = MainWindowKeyTips();
    for (size_t c = 0; c < levels.categories.size(); ++c)
        for (const KeyTip& tip : levels.categories[c])
            if (tip.value == id)
                return {c, tip.keys};
    return {};
}
inline std::string CategoryKeys(size_t category) {
    for (const KeyTip& tip : MainWindowKeyTips().top)
        if (tip.action == KeyTipAction::ShowCategory && tip.value == static_cast<int>(category))
            return tip.keys;
    return std::string();
}
inline const RibbonCommand& CommandOf(int id) {
    for (const RibbonCategory& category : RibbonCategories())
        for (const RibbonPanel& panel : category.panels)
            for (const RibbonCommand& command : panel.commands)
                if (command.id == id)
                    return command;
    throw std::out_of_range("no such ribbon command");
}
// Types a tip's letters as a person does, unshifted.
inline void TypeTip(DisplayInput& keys, const std::string& letters) {
    for (char c : letters)
        keys.Char(std::tolower(static_cast<unsigned char>(c)));
}

} // namespace qv::test
