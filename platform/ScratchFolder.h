// A folder of the program's own for work in progress beside a file it is
// about to replace, in a folder others may share: made private to the user
// (MakePrivateFolderAt), held by its descriptor and locked while it is in
// use. A writer killed midway leaves its folder behind; the next one made in
// the same folder removes it, never one still in use, nor another user's.
#pragma once
#include <string>

namespace qv {

class ScratchFolder {
public:
    ScratchFolder() = default;
    // Removes what is left in it (Remove).
    ~ScratchFolder();
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;

    // Makes "<prefix>XXXXXX" (six random letters and digits) in the folder
    // `parent` (a descriptor), after removing the ones that writers now gone
    // left there (RemoveLeftScratchFolders). 0, or the system error.
    int Make(int parent, const std::string& prefix);
    // The folder's own descriptor, -1 while none is made.
    int Fd() const { return fd_; }
    const std::string& Name() const { return name_; }
    // Removes everything in it, then the folder itself where it still
    // stands at its name, and lets it go.
    void Remove();

private:
    int parent_ = -1;
    int fd_ = -1;
    std::string name_;
};

// Whether name is one a scratch folder takes: ".qv-", 16 hexadecimal
// digits, "-" and six letters or digits.
bool IsScratchFolderName(const std::string& name);

// Removes the scratch folders in `parent` (a descriptor) whose writer is
// gone: this user's own, private, and locked by nobody.
void RemoveLeftScratchFolders(int parent);

} // namespace qv
