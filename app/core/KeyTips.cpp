/*
 * Builds the main window's key tip levels from the ribbon layout, checks them against the rules,
 * and runs them as a state machine. KeyDown and KeyUp drive the shown flag, the level and the one
 * typed key, and Type matches that key against the level's tips. Reset is the single way back to
 * hidden.
 */
#include "app/core/KeyTips.h"

#include "app/core/RibbonLayout.h"

namespace qv {

namespace {

bool IsTipKey(int key) {
    return (key >= 'A' && key <= 'Z') || (key >= '0' && key <= '9');
}

// The application and style buttons open their menus; any other item runs its command by id.
KeyTip TipOf(const StripItem& item) {
    const KeyTipAction action = item.id == kApplicationMenuButton ? KeyTipAction::ApplicationMenu
                                : item.id == kStyleMenuButton     ? KeyTipAction::StyleMenu
                                                                  : KeyTipAction::RunCommand;
    return {KeysOfText(item.keyTip), action, item.id, item.label};
}

// Each pair of tips is compared. A tip whose keys begin another's is reported under its own keys.
// For example, "F" and "FA" give: first level: "F" begins "FA". Equal keys are reported once.
// Empty keys fail the check but skip the comparison, since they would begin every tip.
void CheckLevel(const std::string& name, const std::vector<KeyTip>& tips,
                std::vector<std::string>& problems) {
    for (size_t i = 0; i < tips.size(); ++i) {
        const std::string& keys = tips[i].keys;
        bool valid = !keys.empty() && keys.size() <= 2;
        for (char c : keys)
            valid = valid && IsTipKey(c);
        if (!valid)
            problems.push_back(name + ": \"" + keys + "\" is no key tip");
        for (size_t j = 0; j < tips.size(); ++j) {
            const std::string& other = tips[j].keys;
            if (j == i || keys.empty() || other.compare(0, keys.size(), keys) != 0)
                continue;
            if (other == keys && j < i)
                continue; // reported once, from the first of the two
            problems.push_back(name + ": \"" + keys + "\" " +
                               (other == keys ? "twice" : "begins \"" + other + "\""));
        }
    }
}

} // namespace

// In order: the application button, the quick-access tools, each category as a ShowCategory tip
// valued by its index, then the style and About buttons. categories[c] holds every command of
// category c's panels.
KeyTipLevels MainWindowKeyTips() {
    KeyTipLevels levels;
    levels.top.push_back(TipOf(ApplicationButton()));
    for (const StripItem& tool : QuickAccessTools())
        levels.top.push_back(TipOf(tool));
    const auto& categories = RibbonCategories();
    for (size_t c = 0; c < categories.size(); ++c) {
        levels.top.push_back({KeysOfText(categories[c].keyTip), KeyTipAction::ShowCategory,
                              static_cast<int>(c), categories[c].label});
        std::vector<KeyTip> commands;
        for (const RibbonPanel& panel : categories[c].panels)
            for (const RibbonCommand& command : panel.commands)
                commands.push_back({KeysOfText(command.keyTip), KeyTipAction::RunCommand,
                                    command.id, command.label});
        levels.categories.push_back(std::move(commands));
    }
    levels.top.push_back(TipOf(StyleButton()));
    levels.top.push_back(TipOf(AboutButton()));
    return levels;
}

std::vector<std::string> KeyTipProblems(const KeyTipLevels& levels) {
    std::vector<std::string> problems;
    CheckLevel("first level", levels.top, problems);
    for (size_t c = 0; c < levels.categories.size(); ++c)
        CheckLevel("category " + std::to_string(c), levels.categories[c], problems);
    return problems;
}

KeyTips::KeyTips(KeyTipLevels levels, std::function<bool(int)> enabled)
    : levels_(std::move(levels)), enabled_(std::move(enabled)) {}

// A level outside the categories falls back to the top level.
const std::vector<KeyTip>& KeyTips::LevelTips() const {
    if (level_ >= 0 && static_cast<size_t>(level_) < levels_.categories.size())
        return levels_.categories[static_cast<size_t>(level_)];
    return levels_.top;
}

// When hidden, none are shown. With "F" typed, only the tips beginning with F are kept.
std::vector<KeyTip> KeyTips::Visible() const {
    std::vector<KeyTip> tips;
    if (!shown_)
        return tips;
    for (const KeyTip& tip : LevelTips())
        if (tip.keys.compare(0, typed_.size(), typed_) == 0)
            tips.push_back(tip);
    return tips;
}

KeyTips::Result KeyTips::KeyDown(int key, bool alt, bool other) {
    Result r;
    // Alt alone only notes whether another modifier was down; the tips toggle when it is released,
    // in KeyUp.
    if (key == kAlt) {
        altAlone_ = !other;
        return r;
    }
    altAlone_ = false;
    // A key held with Ctrl, Shift or Meta hides the tips and is not consumed.
    if (other) {
        Reset();
        return r;
    }
    if (!shown_) {
        // Alt held with a key acts as the first level would.
        if (!alt || !IsTipKey(key))
            return r;
        shown_ = true;
        level_ = kTopLevel;
        typed_.clear();
        return Type(static_cast<char>(key));
    }
    if (key == kEscape) {
        r.consumed = true; // Escape only steps back
        if (!typed_.empty())
            typed_.clear();
        else if (level_ != kTopLevel)
            level_ = kTopLevel;
        else
            Reset();
        return r;
    }
    // A key that can be no tip hides the tips and goes on to the window.
    if (!IsTipKey(key)) {
        Reset();
        return r;
    }
    return Type(static_cast<char>(key));
}

// The first exact match wins, which is why a tip whose keys begin another's is reported as a
// fault. For example, with "FA" and "FB" in a level, F is kept in typed_ and consumed, then A
// chooses "FA". A key that matches nothing hides the tips and is not consumed.
KeyTips::Result KeyTips::Type(char key) {
    Result r;
    const std::string keys = typed_ + key;
    bool begun = false;
    for (const KeyTip& tip : LevelTips()) {
        if (tip.keys == keys) {
            r.consumed = true;
            // Cleared even when the command is refused, so the level's full tips show again.
            typed_.clear();
            if (tip.action == KeyTipAction::RunCommand && enabled_ && !enabled_(tip.value)) {
                r.refused = tip; // a disabled command: the tips stay
                return r;
            }
            r.chosen = tip;
            // A category's tip moves to its commands and stays shown; any other tip hides all of
            // them.
            if (tip.action == KeyTipAction::ShowCategory)
                level_ = tip.value;
            else
                Reset();
            return r;
        }
        begun = begun || tip.keys.compare(0, keys.size(), keys) == 0;
    }
    if (begun) {
        typed_ = keys; // the first of two keys
        r.consumed = true;
    } else {
        Reset(); // no tip: the key goes on
    }
    return r;
}

void KeyTips::KeyUp(int key) {
    // Alt pressed and released with nothing between toggles the tips, and the toggle always opens
    // at the top level.
    if (key == kAlt && altAlone_) {
        const bool show = !shown_;
        Reset();
        shown_ = show;
    }
    altAlone_ = false;
}

void KeyTips::Reset() {
    altAlone_ = false;
    shown_ = false;
    level_ = kTopLevel;
    typed_.clear();
}

} // namespace qv
