/*
 * Keeps the interface language in the profile's "Settings" section and picks the language module
 * at start-up. A fixed three-row table maps each language index to its registry name, module base
 * name and code page, and any index outside 0..2 reads row 0. GetLanguage creates the section with
 * its first-run list on first use. GetNextLanguage walks "Lang1".."LangN" through a position the
 * caller holds. ChooseLanguage joins the two, loads a module only for a language the list holds,
 * and falls back to English.
 */
#include "app/core/LanguageProfile.h"

#include <strings.h>

#include "app/core/ProgramFolder.h"
#include "platform/Utf8.h"

namespace qv {

namespace {

struct LanguageRow {
    const char* registryName;
    const char* module;
    uint32_t codePage;
};
const LanguageRow kLanguages[3] = {
    {"English", "QvResEnu", 932},
    {"Japanese", "QvResJpn", 932},
    {"Chinese_s", "QvResChs", 936},
};

const LanguageRow& Row(int index) {
    return kLanguages[index >= 0 && index <= 2 ? index : 0];
}

// Values are read into a buffer of 64 wide characters.
std::string ProfileName(const std::wstring& value) {
    // Keeps the first 63 wide characters, the room a 64-character buffer leaves beside its
    // terminator, before converting to UTF-8 for the comparison.
    return WideToUtf8(value.substr(0, 63));
}

int IndexOfName(const std::string& name) {
    for (int i = 0; i < 3; ++i)
        if (strcasecmp(name.c_str(), kLanguages[i].registryName) == 0)
            return i;
    return -1;
}

} // namespace

const char* LanguageRegistryName(int index) {
    return Row(index).registryName;
}
const char* LanguageModuleName(int index) {
    return Row(index).module;
}
uint32_t LanguageCodePage(int index) {
    return Row(index).codePage;
}

int GetLanguage(ProfileStore& profile) {
    if (!profile.SectionExists(kSettingsSection)) {
        if (!profile.CreateSection(kSettingsSection))
            return kLangEnglish;
        // The first-run values name Japanese as the choice and list all three languages; LangMax
        // gives the count that GetNextLanguage walks.
        profile.WriteText(kSettingsSection, "Language", L"Japanese");
        profile.WriteText(kSettingsSection, "Lang1", L"English");
        profile.WriteText(kSettingsSection, "Lang2", L"Japanese");
        profile.WriteText(kSettingsSection, "Lang3", L"Chinese_s");
        profile.WriteNumber(kSettingsSection, "LangMax", 3);
    }
    const auto value = profile.ReadText(kSettingsSection, "Language");
    // A missing or empty value counts as English, but a non-empty name that is none of the three
    // returns -1 from IndexOfName.
    if (!value || value->empty())
        return kLangEnglish;
    return IndexOfName(ProfileName(*value));
}

void SetLanguage(ProfileStore& profile, int index) {
    profile.WriteText(kSettingsSection, "Language", Utf8ToWide(LanguageRegistryName(index)));
}

int GetNextLanguage(const ProfileStore& profile, uint32_t& position) {
    uint32_t next = 0;
    uint32_t count = 0;
    if (position == kEnumStart) {
        const auto max = profile.ReadNumber(kSettingsSection, "LangMax");
        if (!max)
            return -1;
        count = *max & 0xFFFF;
    } else {
        // The position packs the list length in its high 16 bits and the zero-based number of the
        // next entry in its low 16 bits.
        next = position & 0xFFFF;
        count = position >> 16;
    }
    if (next >= count) {
        position = kEnumStart;
        return -1;
    }
    const auto value = profile.ReadText(kSettingsSection, "Lang" + std::to_string(next + 1));
    // With LangMax 3, the first call reads Lang1 and leaves 0x30001, and the second reads Lang2
    // and leaves 0x30002. The third reads Lang3 and resets the position to kEnumStart, so the
    // caller's loop ends without another read.
    position = next + 1 < count ? (count << 16) | (next + 1) : kEnumStart;
    return value ? IndexOfName(ProfileName(*value)) : -1;
}

LanguageChoice ChooseLanguage(ProfileStore& profile, const ModuleLoader& load) {
    LanguageChoice choice;
    int index = GetLanguage(profile);
    const int first = index;
    for (int attempt = 0; attempt < 3; ++attempt) {
        if (index < 0 || index > 2)
            index = kLangEnglish;
        choice.codePage = LanguageCodePage(index);
        // A language list that cannot be read takes its first-run default,
        // which lists all three; a damaged profile must not end the program.
        bool listed = !profile.ReadNumber(kSettingsSection, "LangMax");
        uint32_t position = kEnumStart;
        // Walks the list until it returns the wanted index. If the position wraps to kEnumStart
        // first, the language is not listed and no module is loaded for it.
        while (!listed) {
            if (GetNextLanguage(profile, position) == index)
                listed = true;
            else if (position == kEnumStart)
                break;
        }
        if (listed)
            choice.module = load(LanguageModuleName(index));
        if (choice.module) {
            choice.index = index;
            // Compares against GetLanguage's raw result. An unknown name (-1) that ends in English
            // being loaded therefore still sets the warning.
            choice.otherThanChosen = index != first;
            return choice;
        }
        // Every attempt after a failed one uses English.
        index = kLangEnglish;
    }
    // When no attempt loads a module, the choice is English with a null module.
    choice.index = kLangEnglish;
    return choice;
}

std::unique_ptr<ResourceModule> LoadModuleBesideProgram(const std::string& baseName) {
    const std::string file = ResourceModuleFileName(baseName);
    const std::string folder = ProgramFolder();
    if (!folder.empty()) {
        // The program's folder is tried before the bare file name. An empty folder goes straight
        // to the bare name.
        if (auto m = ResourceModule::Load(folder + "/" + file, nullptr))
            return m;
    }
    return ResourceModule::Load(file, nullptr);
}

} // namespace qv
