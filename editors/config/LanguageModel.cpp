/*
 * Decides which languages the pane offers and which one it selects, and stores a new choice in the
 * profile. A failed write is rolled back in memory, so no later flush stores it after the user was
 * told it was not stored.
 */
#include "editors/config/LanguageModel.h"

#include <algorithm>

#include "app/core/LanguageProfile.h"

namespace qv {

std::vector<int> OfferedLanguages(const ProfileStore& profile, const FolderFileSize& sizeOf) {
    // As at start-up: a profile without its language list lists all three.
    std::vector<int> installed = {kLangEnglish, kLangJapanese, kLangChinese};
    // When the LangMax read tests true, the installed list is rebuilt from the profile's own
    // enumeration instead of the default three.
    if (profile.ReadNumber(kSettingsSection, "LangMax")) {
        installed.clear();
        uint32_t position = kEnumStart;
        // The loop runs at least once and stops only when GetNextLanguage brings the position back
        // to kEnumStart. Negative results are skipped.
        do {
            const int language = GetNextLanguage(profile, position);
            if (language >= 0)
                installed.push_back(language);
        } while (position != kEnumStart);
    }

    std::vector<int> offered;
    // The offered order is always the index order, whatever order the profile lists. A language
    // needs both a non-empty module file and an installed entry.
    for (int i = kLangEnglish; i <= kLangChinese; ++i) {
        if (sizeOf(ResourceModuleFileName(LanguageModuleName(i))) == 0)
            continue;
        if (std::find(installed.begin(), installed.end(), i) != installed.end())
            offered.push_back(i);
    }
    return offered;
}

int LanguageSelection(const std::vector<int>& offered, int chosen, int running) {
    if (offered.empty())
        return -1;
    // Example: with English and Chinese offered, chosen Japanese and running Chinese, Japanese is
    // not found and Chinese gives position 1.
    for (int want : {chosen, running}) {
        const auto at = std::find(offered.begin(), offered.end(), want);
        if (at != offered.end())
            return static_cast<int>(at - offered.begin());
    }
    return 0;
}

std::optional<ProfileFlush> StoreChosenLanguage(ProfileStore& profile, int chosen) {
    // An out-of-range choice, or one equal to the profile's current language, writes nothing and
    // returns nullopt.
    if (chosen < kLangEnglish || chosen > kLangChinese || GetLanguage(profile) == chosen)
        return std::nullopt;
    const std::optional<std::wstring> before = profile.ReadText(kSettingsSection, "Language");
    SetLanguage(profile, chosen);
    const ProfileFlush flush = profile.Flush();
    // The earlier Language value is written back, or the value is deleted when there was none. The
    // failed flush result is still returned so the caller can report it.
    if (!flush.Ok()) {
        if (before)
            profile.WriteText(kSettingsSection, "Language", *before);
        else
            profile.DeleteValue(kSettingsSection, "Language");
    }
    return flush;
}

} // namespace qv
