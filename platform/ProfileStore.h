// The program's preferences store (sections and named values under the
// program's profile root). Sections are written with backslashes, as in
// "Settings\\Comm". The application backs it with wxConfig; tests use the
// in-memory store. Writes are held until Flush: whoever ends a user's action
// (a dialog's OK, start-up, exit) flushes once, so the file is written once
// for the action rather than once for each of its values.
#pragma once
#include <cstdint>
#include <map>
#include <optional>
#include <string>

namespace qv {

// Why changes to the profile did not last.
enum class ProfileFault {
    None,
    ReadOnly, // the file or its folder may not be written, or its file system is read-only
    NotAFile, // a folder (or a FIFO, a device) stands where the file should be
    DiskFull, // no space, or no quota, left
    NotRead,  // start-up could not read it, so it is never written over
    Other,    // another system error
};

// What a flush came to.
struct ProfileFlush {
    ProfileFault fault = ProfileFault::None;
    int error = 0;    // the system error behind the fault, where there is one
    std::string path; // the profile's file; empty for a store without one
    // The same changes already failed at the flush before: nothing new was lost.
    bool repeated = false;

    bool Ok() const { return fault == ProfileFault::None; }
    explicit operator bool() const { return Ok(); }
};

class ProfileStore {
public:
    virtual ~ProfileStore() = default;
    virtual bool SectionExists(const std::string& section) const = 0;
    virtual bool CreateSection(const std::string& section) = 0;
    virtual std::optional<uint32_t> ReadNumber(const std::string& section,
                                               const std::string& name) const = 0;
    virtual std::optional<std::wstring> ReadText(const std::string& section,
                                                 const std::string& name) const = 0;
    virtual bool WriteNumber(const std::string& section, const std::string& name,
                             uint32_t value) = 0;
    virtual bool WriteText(const std::string& section, const std::string& name,
                           const std::wstring& value) = 0;
    virtual bool DeleteValue(const std::string& section, const std::string& name) = 0;
    // Makes the changes so far lasting, or says why they could not be; they
    // still serve this run from memory.
    virtual ProfileFlush Flush() = 0;
};

// Flushes the profile when the action it guards ends, however it ends.
class FlushProfileAtEnd {
public:
    explicit FlushProfileAtEnd(ProfileStore& profile) : profile_(profile) {}
    ~FlushProfileAtEnd() { profile_.Flush(); }
    FlushProfileAtEnd(const FlushProfileAtEnd&) = delete;
    FlushProfileAtEnd& operator=(const FlushProfileAtEnd&) = delete;

private:
    ProfileStore& profile_;
};

// A profile held in memory: the tests' store, and a stand-in where no
// persistent profile is wanted.
class MemoryProfile : public ProfileStore {
public:
    bool SectionExists(const std::string& section) const override {
        return sections_.count(section) != 0;
    }
    bool CreateSection(const std::string& section) override {
        if (!SectionExists(section))
            ++pending_;
        sections_[section];
        return true;
    }
    std::optional<uint32_t> ReadNumber(const std::string& section,
                                       const std::string& name) const override {
        const Value* v = Find(section, name);
        if (!v || !v->number)
            return std::nullopt;
        return v->number;
    }
    std::optional<std::wstring> ReadText(const std::string& section,
                                         const std::string& name) const override {
        const Value* v = Find(section, name);
        if (!v || !v->text)
            return std::nullopt;
        return v->text;
    }
    bool WriteNumber(const std::string& section, const std::string& name, uint32_t value) override {
        sections_[section][name] = Value{value, std::nullopt};
        ++pending_;
        return true;
    }
    bool WriteText(const std::string& section, const std::string& name,
                   const std::wstring& value) override {
        sections_[section][name] = Value{std::nullopt, value};
        ++pending_;
        return true;
    }
    bool DeleteValue(const std::string& section, const std::string& name) override {
        auto s = sections_.find(section);
        const bool removed = s != sections_.end() && s->second.erase(name) != 0;
        pending_ += removed ? 1 : 0;
        return removed;
    }
    ProfileFlush Flush() override {
        ++flushes_;
        if (failWith_ != ProfileFault::None && pending_ > 0) {
            ProfileFlush failed{failWith_, 0, {}};
            failed.repeated = failedContent_ == sections_;
            failedContent_ = sections_;
            return failed;
        }
        pending_ = 0;
        failedContent_.reset();
        return {};
    }

    // Calls of Flush so far, and the changes made since the last one that lasted.
    int Flushes() const { return flushes_; }
    int Pending() const { return pending_; }
    // From now on a flush with changes fails for this reason (None: they last again).
    void FailFlushes(ProfileFault fault) { failWith_ = fault; }

private:
    struct Value {
        std::optional<uint32_t> number;
        std::optional<std::wstring> text;
        bool operator==(const Value& o) const { return number == o.number && text == o.text; }
    };
    using Sections = std::map<std::string, std::map<std::string, Value>>;
    const Value* Find(const std::string& section, const std::string& name) const {
        auto s = sections_.find(section);
        if (s == sections_.end())
            return nullptr;
        auto v = s->second.find(name);
        return v == s->second.end() ? nullptr : &v->second;
    }
    Sections sections_;
    int flushes_ = 0;
    int pending_ = 0;
    std::optional<Sections> failedContent_; // what the last failed flush held
    ProfileFault failWith_ = ProfileFault::None;
};

} // namespace qv
