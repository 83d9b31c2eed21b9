/*
 * Holds the recent-files list in memory and copies it to and from "File1".."File10" of the profile
 * section.
 */
#include "app/core/RecentFiles.h"

#include <algorithm>

#include "platform/Utf8.h"

namespace qv {

namespace {
std::string ValueName(size_t i) {
    return "File" + std::to_string(i + 1);
}
} // namespace

void RecentFiles::Load(const ProfileStore& profile) {
    paths_.clear();
    // Empty or missing values are skipped, so gaps in the profile close up in the list.
    for (size_t i = 0; i < kMax; ++i) {
        const auto v = profile.ReadText(kSection, ValueName(i));
        if (v && !v->empty())
            paths_.push_back(WideToUtf8(*v));
    }
}

void RecentFiles::Save(ProfileStore& profile) const {
    // Values past the list's end are deleted, so an entry dropped in this run does not come back
    // at the next Load.
    for (size_t i = 0; i < kMax; ++i) {
        if (i < paths_.size())
            profile.WriteText(kSection, ValueName(i), Utf8ToWide(paths_[i]));
        else
            profile.DeleteValue(kSection, ValueName(i));
    }
}

void RecentFiles::AddRecentFile(const std::string& path) {
    if (path.empty())
        return;
    // Drops any equal entry before putting the path first. Adding b to [a, b, c] gives [b, a, c],
    // and an eleventh entry falls off the end.
    paths_.erase(std::remove(paths_.begin(), paths_.end(), path), paths_.end());
    paths_.insert(paths_.begin(), path);
    if (paths_.size() > kMax)
        paths_.resize(kMax);
}

void RecentFiles::Remove(size_t index) {
    if (index < paths_.size())
        paths_.erase(paths_.begin() + static_cast<long>(index));
}

} // namespace qv
