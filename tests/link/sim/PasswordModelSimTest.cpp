// The unit password tool without its window: the checks of its OK, the set,
// change and remove roads and the clear against the simulated unit, and what
// the login prompt hands to the link.
#include <cstring>
#include <deque>

#include "FakeUserDialogs.h"
#include "SentCommands.h"
#include "document/Scramble.h"
#include "online/PasswordModel.h"

namespace qv::test {
namespace {

using unitsim::FaultKind;

// Eight double-byte characters: 16 bytes in either code page.
const std::wstring kEightWide(8, L'\u5BC6');

// Scrambles a copy of the text in place with ScrambleBytes, passing its length as int16_t, and
// returns the copy; it is the expected ScrambledNew of a form that passes.
std::string Scrambled(std::string text) {
    ScrambleBytes(reinterpret_cast<uint8_t*>(text.data()), static_cast<int16_t>(text.size()));
    return text;
}

// The cases show the order of the checks: the current password comes before the new ones ("current
// checked first"), and "differ" is reported before bad characters ("differ before bad"). A remove
// never looks at the new fields, so a blank and a mismatch there still pass.
TEST(PasswordForm, OkChecksInOrderAndConvertsThePasswords) {
    const auto set = PasswordAction::SetOrChange;
    const auto remove = PasswordAction::Remove;
    struct Case {
        const char* name;
        PasswordForm form;
        unsigned message;
        PasswordField focus;
    };
    const Case cases[] = {
        {"set", {set, L"old", L"new(1)=", L"new(1)="}, 0, PasswordField::None},
        {"set on an open unit", {set, L"", L"a", L"a"}, 0, PasswordField::None},
        {"eight characters", {set, L"12345678", L"abcdefgh", L"abcdefgh"}, 0, PasswordField::None},
        {"current with a blank",
         {set, L"o d", L"a", L"a"},
         kMsgPasswordCharacters,
         PasswordField::Current},
        {"current checked first",
         {set, L"o d", L"a", L"b"},
         kMsgPasswordCharacters,
         PasswordField::Current},
        {"current wide",
         {remove, kEightWide, L"", L""},
         kMsgPasswordCharacters,
         PasswordField::Current},
        {"differ", {set, L"", L"abc", L"abd"}, kMsgPasswordsDiffer, PasswordField::New},
        {"differ before bad", {set, L"", L"a b", L"a c"}, kMsgPasswordsDiffer, PasswordField::New},
        {"new empty", {set, L"old", L"", L""}, kMsgNewPasswordEmpty, PasswordField::New},
        {"new with a colon",
         {set, L"", L"a:b", L"a:b"},
         kMsgPasswordCharacters,
         PasswordField::New},
        {"new wide",
         {set, L"", kEightWide, kEightWide},
         kMsgPasswordCharacters,
         PasswordField::New},
        {"new too long",
         {set, L"", L"abcdefghi", L"abcdefghi"},
         kMsgPasswordCharacters,
         PasswordField::New},
        {"remove reads no new password", {remove, L"old", L"a b", L"x"}, 0, PasswordField::None},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Every case must give the same result under both code pages. kEightWide is 16 bytes in
        // either, so it fails both times.
        for (uint32_t codePage : {kCodePageJapanese, kCodePageChinese}) {
            const PasswordCheck check = CheckPasswordForm(c.form, codePage);
            EXPECT_EQ(check.MessageId, c.message);
            EXPECT_EQ(check.Focus, c.focus);
            // A failed check has no converted passwords to compare, so only its message and focus
            // are checked.
            if (!check.Passed())
                continue;
            // Building a std::string from the wide string's iterators narrows each character. This
            // matches the conversion only because every passing case is ASCII.
            EXPECT_EQ(check.Current, std::string(c.form.Current.begin(), c.form.Current.end()));
            const std::string fresh(c.form.New.begin(), c.form.New.end());
            // Only a set or change carries a scrambled new password; a remove must leave it empty.
            EXPECT_EQ(check.ScrambledNew, c.form.Action == set ? Scrambled(fresh) : std::string());
        }
    }
}

// A refused entry leaves the link's earlier password ("before") in place. Eight wide characters
// are refused as bad characters, not as too long, while nine narrow ones are too long. A cancel
// empties the stored password whatever the outcome.
TEST(PasswordPrompt, OkRefusesWhatTheLinkCannotHoldWhole) {
    struct Case {
        const char* name;
        std::wstring typed;
        unsigned message;
        const char* stored; // the link's password afterwards
    };
    const Case cases[] = {
        {"plain", L"secret", 0, "secret"},
        {"eight characters", L"a(1)=%&#", 0, "a(1)=%&#"},
        {"empty", L"", 0, ""},
        {"blank", L"se cret", kMsgPasswordCharacters, "before"},
        {"eight wide characters", kEightWide, kMsgPasswordCharacters, "before"},
        {"nine characters", L"abcdefghi", kMsgPasswordTooLong, "before"},
    };
    // The profile and sleeper are shared, but each case builds its own link, so it starts from
    // "before".
    MemoryProfile profile;
    FakeSleeper sleeper;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CUnitComm link(profile, kCodePageJapanese, nullptr, nullptr, sleeper);
        link.SetLoginPassword(std::string("before"));
        EXPECT_EQ(AcceptPromptPassword(c.typed, kCodePageJapanese, link), c.message);
        EXPECT_STREQ(link.LoginPassword, c.stored);
        CancelPromptPassword(link);
        EXPECT_STREQ(link.LoginPassword, "");
    }
}

// One message the model showed: a question or a statement, its id and its box type. operator== and
// PrintTo let EXPECT_EQ compare vectors of these and print a mismatch readably.
struct Shown {
    bool question;
    unsigned id;
    unsigned type;
    bool operator==(const Shown& o) const {
        return question == o.question && id == o.id && type == o.type;
    }
};

// Prints the box type in hex, then switches the stream back to decimal.
void PrintTo(const Shown& s, std::ostream* os) {
    *os << (s.question ? "Ask(" : "Tell(") << s.id << ", 0x" << std::hex << s.type << std::dec
        << ")";
}

// A statement shown to the user, with kOkExcl as the usual box type.
Shown Said(unsigned id, unsigned type = kOkExcl) {
    return {false, id, type};
}

// The user side of the model, driven by a script. Ask pops its answers in order, every message is
// recorded, and Connect and the busy cursor are counted so a case can check them afterwards.
class ScriptedPasswordUser : public PasswordUser {
public:
    int Ask(const ConnectionMessage& m) override {
        Record(true, m);
        // An unplanned question fails the test and is answered No, so the model can still run to
        // its end.
        if (answers.empty()) {
            ADD_FAILURE() << "unexpected question " << m.Ids.front();
            return kIdNo;
        }
        const int a = answers.front();
        answers.pop_front();
        return a;
    }
    void Tell(const ConnectionMessage& m) override { Record(false, m); }
    // connectOk set to false stands for a connection dialog the user cancelled.
    bool Connect() override {
        ++connects;
        return connectOk;
    }
    // The depth counts nested busy calls. It must be zero whenever a message appears and at the
    // end; everBusy records whether the cursor was ever shown.
    void SetBusyCursor(bool busy) override {
        busyDepth += busy ? 1 : -1;
        everBusy = everBusy || busy;
    }

    std::deque<int> answers;
    std::vector<Shown> shown;
    bool connectOk = true;
    int connects = 0;
    int busyDepth = 0;
    bool everBusy = false;

private:
    // Each message must carry exactly one id. If it carries more or none, the ASSERT fails and
    // returns from Record, so nothing is recorded.
    void Record(bool question, const ConnectionMessage& m) {
        EXPECT_EQ(busyDepth, 0) << "message under the wait cursor";
        ASSERT_EQ(m.Ids.size(), 1u);
        shown.push_back({question, m.Ids[0], m.Type});
    }
};

// Accept and Clear build a new PasswordModel on each call, so no model state carries over between
// cases. Profile changes made before the call, such as the receive time-out, are what that model
// reads.
class PasswordToolTest : public SentCommandsTest {
protected:
    ConnectionEnd Accept(const PasswordForm& form, PasswordField* focus = nullptr) {
        PasswordModel model(profile, kCodePageJapanese, user, sleeper);
        return model.Accept(form, focus);
    }
    ConnectionEnd Clear() {
        PasswordModel model(profile, kCodePageJapanese, user, sleeper);
        return model.Clear();
    }
    // Counts exact matches among the commands sent, not prefixes.
    size_t Count(const std::string& command) const {
        size_t n = 0;
        for (const auto& c : SentCommands())
            n += c == command;
        return n;
    }

    ScriptedPasswordUser user;
};

// The same fixture under two names, so each can be instantiated on its own wire.
class PasswordRoadTest : public PasswordToolTest {};
class PasswordWireTest : public PasswordToolTest {};

// Every road ends the unit's session except a successful remove. A refused or unanswered 158 or
// 159 is still followed by 15B, and a refused current password stops the road at 15A.
TEST_P(PasswordRoadTest, SetChangeAndRemoveTellTheOutcomeAndEndTheUnitsSession) {
    const auto set = PasswordAction::SetOrChange;
    const auto remove = PasswordAction::Remove;
    // These are the faults of this table, not unitsim's Fault; each is turned into a simulator
    // fault below.
    enum Fault { None, Silent, RefuseCommand, SilentCommand };
    constexpr auto kNew = PasswordField::New, kNone = PasswordField::None;
    const auto stay = ConnectionEnd::StayOpen, close = ConnectionEnd::Ok;
    struct Case {
        const char* name;
        const char* unitPassword;
        PasswordForm form;
        Fault fault;
        bool connects;
        ConnectionEnd end;
        PasswordField focus;
        std::vector<Shown> shown;
        const char* afterwards;  // the unit's password
        const char* lastCommand; // nullptr: not checked
        bool changeSent;         // the set (158) or the remove (159)
    };
    // Both kinds of unanswered change keep the tool open, while a refused one closes it. Each of
    // them puts the focus back on the new password.
    const Case cases[] = {
        {"set on an open unit",
         "",
         {set, L"", L"secret", L"secret"},
         None,
         true,
         close,
         kNone,
         {Said(kMsgPasswordSet, kOkInfo)},
         "secret",
         "15B",
         true},
        {"change",
         "old",
         {set, L"old", L"fresh", L"fresh"},
         None,
         true,
         close,
         kNone,
         {Said(kMsgPasswordSet, kOkInfo)},
         "fresh",
         "15B",
         true},
        {"remove",
         "old",
         {remove, L"old", L"", L""},
         None,
         true,
         close,
         kNone,
         {Said(kMsgPasswordRemoved, kOkInfo)},
         "",
         "159",
         true},
        {"wrong current password",
         "old",
         {set, L"guess", L"x", L"x"},
         None,
         true,
         stay,
         kNew,
         {Said(kMsgCurrentPasswordRefused)},
         "old",
         "15A",
         false},
        {"current password left empty",
         "old",
         {remove, L"", L"", L""},
         None,
         true,
         stay,
         kNew,
         {Said(kMsgCurrentPasswordRefused)},
         "old",
         "15A",
         false},
        {"unit silent",
         "old",
         {set, L"old", L"x", L"x"},
         Silent,
         true,
         stay,
         kNew,
         {Said(kMsgPasswordLinkFailed)},
         "old",
         nullptr,
         false},
        {"set refused",
         "old",
         {set, L"old", L"x", L"x"},
         RefuseCommand,
         true,
         close,
         kNew,
         {Said(kMsgSetRefused)},
         "old",
         "15B",
         true},
        {"set unanswered",
         "old",
         {set, L"old", L"x", L"x"},
         SilentCommand,
         true,
         stay,
         kNew,
         {Said(kMsgPasswordLinkFailed)},
         "old",
         "15B",
         true},
        {"remove refused",
         "old",
         {remove, L"old", L"", L""},
         RefuseCommand,
         true,
         close,
         kNew,
         {Said(kMsgRemoveRefused)},
         "old",
         "15B",
         true},
        {"remove unanswered",
         "old",
         {remove, L"old", L"", L""},
         SilentCommand,
         true,
         stay,
         kNew,
         {Said(kMsgRemoveFailed)},
         "old",
         "15B",
         true},
        {"connection dialog cancelled",
         "old",
         {remove, L"old", L"", L""},
         None,
         false,
         stay,
         kNone,
         {},
         "old",
         nullptr,
         false},
        {"form refused",
         "old",
         {set, L"old", L"", L""},
         None,
         true,
         stay,
         kNew,
         {Said(kMsgNewPasswordEmpty)},
         "old",
         nullptr,
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        sim->ClearFaults();
        sim->SetPassword(c.unitPassword);
        sim->ClearTranscript();
        // A unit silent from the start is given up on soon; one that answers
        // the login first is given up on later, with its answers waited for.
        SetProfileReceiveTimeout(kPatientMs);
        if (c.fault == Silent) {
            sim->InjectFault({FaultKind::NoReply, "", 0, -1});
            SetProfileReceiveTimeout(kGiveUpMs);
        } else if (c.fault == RefuseCommand) {
            sim->InjectFault({FaultKind::ErrorFrame, "15", 1, 1, 0x61});
        } else if (c.fault == SilentCommand) {
            sim->InjectFault({FaultKind::NoReply, "15", 1, 1});
            SetProfileReceiveTimeout(kGiveUpAmongRepliesMs);
        }
        // A fresh user clears the shown messages, counters and answers left by the previous case.
        user = ScriptedPasswordUser();
        user.connectOk = c.connects;

        PasswordField focus = PasswordField::None;
        // The focus starts at None, so a case that expects None also proves that Accept set no
        // focus.
        EXPECT_EQ(Accept(c.form, &focus), c.end);
        // The test waits until the simulator has written every reply before it reads the password
        // and the transcript, so no reply still in flight can change them.
        ASSERT_TRUE(sim->AwaitRepliesSent(kSimulatorWithin));
        EXPECT_EQ(user.shown, c.shown);
        EXPECT_EQ(focus, c.focus);
        // Every case connects once, even when the dialog is cancelled, except a set whose new
        // password is empty: the form check refuses it before any connection.
        EXPECT_EQ(user.connects, c.form.New.empty() && c.form.Action == set ? 0 : 1);
        EXPECT_EQ(sim->Password(), c.afterwards);
        const auto sent = SentCommands();
        // Only a removed password leaves the session as it is: nothing is left to guard.
        EXPECT_EQ(sim->LoggedIn(), !sent.empty() && sent.back() == "159");
        if (c.lastCommand) {
            ASSERT_FALSE(sent.empty());
            EXPECT_EQ(sent.back(), c.lastCommand);
        }
        // With the connection dialog cancelled, nothing reaches the unit.
        if (!c.connects) {
            EXPECT_TRUE(sent.empty());
        }
        // At most one change command per road. A refused or unanswered one still counts as sent.
        EXPECT_EQ(Count("158") + Count("159"), c.changeSent ? 1u : 0u);
    }
}

// The confirmation question comes first in every case. The clear command 0F is sent only after a
// Yes and a successful connect, and a silent unit still ends Ok but shows the failure message.
TEST_P(PasswordRoadTest, ClearAsksConnectsAndTellsTheOutcome) {
    struct Case {
        const char* name;
        int answer;
        bool connects;
        bool silent;
        ConnectionEnd end;
        std::vector<Shown> shown;
    };
    const Shown ask{true, kMsgPasswordClearAsk, kYesNoExcl | kMbDefButton2}; // No the default
    const Case cases[] = {
        {"not wanted", kIdNo, true, false, ConnectionEnd::StayOpen, {ask}},
        {"connection dialog cancelled", kIdYes, false, false, ConnectionEnd::StayOpen, {ask}},
        {"cleared",
         kIdYes,
         true,
         false,
         ConnectionEnd::Ok,
         {ask, Said(kMsgPasswordClearDone, kMbOk | kMbIconQuestion)}},
        {"unit silent",
         kIdYes,
         true,
         true,
         ConnectionEnd::Ok,
         {ask, Said(kMsgPasswordClearFailed)}},
    };
    sim->SetPassword("old"); // the clear needs no login
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        sim->ClearFaults();
        sim->ClearTranscript();
        if (c.silent)
            sim->InjectFault({FaultKind::NoReply, "", 0, -1});
        SetProfileReceiveTimeout(c.silent ? kGiveUpMs : kPatientMs); // silent from the start
        // ClearCount is cumulative over the cases, so each case measures it as a difference.
        const int before = sim->ClearCount();
        user = ScriptedPasswordUser();
        user.answers = {c.answer};
        user.connectOk = c.connects;
        EXPECT_EQ(Clear(), c.end);
        ASSERT_TRUE(sim->AwaitRepliesSent(kSimulatorWithin));
        EXPECT_EQ(user.shown, c.shown);
        // Example: in "unit silent", 0F is sent and the busy cursor shown and released, but the
        // unit counts no clear (1 - 1 = 0 is expected only when it answered).
        const bool sent = c.end == ConnectionEnd::Ok;
        EXPECT_EQ(user.everBusy, sent);
        EXPECT_EQ(user.busyDepth, 0);
        EXPECT_EQ(Count("0F"), sent ? 1u : 0u);
        EXPECT_EQ(sim->ClearCount() - before, sent && !c.silent ? 1 : 0);
        // No case of the clear sends 15A.
        EXPECT_EQ(Count("15A"), 0u);
    }
}

// The whole change road over the pseudo-terminal, with its commands in this order: 3A, 15A, 158
// and then 15B to end the session.
TEST_P(PasswordWireTest, ChangeTheUnitsPassword) {
    sim->SetPassword("old");
    EXPECT_EQ(Accept({PasswordAction::SetOrChange, L"old", L"new", L"new"}), ConnectionEnd::Ok);
    EXPECT_EQ(user.shown, std::vector<Shown>{Said(kMsgPasswordSet, kOkInfo)});
    EXPECT_EQ(sim->Password(), "new");
    EXPECT_EQ(SentCommands(), (std::vector<std::string>{"3A", "15A", "158", "15B"}));
}

// The road tests run only over TCP and the single wire test only over the pseudo-terminal, both
// with the default echo acknowledgement.
INSTANTIATE_TEST_SUITE_P(Tcp, PasswordRoadTest, ::testing::Values(SimCase(Wire::Tcp)), WireName);
INSTANTIATE_TEST_SUITE_P(Pty, PasswordWireTest, ::testing::Values(SimCase(Wire::Pty)), WireName);

} // namespace
} // namespace qv::test
