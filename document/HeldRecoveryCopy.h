// A recovery copy whose settings a running program holds and has not saved
// yet: it stays on disk, so a kill meanwhile loses nothing, and it is
// locked, so no other start offers it while this program holds it.
#pragma once
#include <string>

namespace qv {

class HeldRecoveryCopy {
public:
    HeldRecoveryCopy() = default;
    // Lets the copy go and leaves it on disk.
    ~HeldRecoveryCopy();
    HeldRecoveryCopy(HeldRecoveryCopy&& other) noexcept;
    HeldRecoveryCopy& operator=(HeldRecoveryCopy&& other) noexcept;
    HeldRecoveryCopy(const HeldRecoveryCopy&) = delete;
    HeldRecoveryCopy& operator=(const HeldRecoveryCopy&) = delete;

    // Holds the copy at path: false where it is gone or another program
    // holds it already.
    bool Hold(const std::string& path);
    bool Held() const { return fd_ >= 0; }
    const std::string& Path() const { return path_; }
    // Its settings are saved, or the user dropped them: the copy goes,
    // where the name still holds that copy.
    void Remove();
    // Lets it go and leaves it on disk.
    void Release();

private:
    std::string path_;
    int fd_ = -1;
};

} // namespace qv
