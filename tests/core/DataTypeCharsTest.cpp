// A register value's edit takes the characters of its data type, and the
// data-set editor and the register trigger page follow the same rule.
#include <gtest/gtest.h>

#include "document/EditChars.h"
#include "editors/datasets/DataSetEditorModel.h"
#include "editors/triggers/RegisterTriggerModel.h"
#include "tests/core/TriggerPortFixture.h"

namespace qv {
namespace {

std::string Narrow(const std::wstring& w) {
    return std::string(w.begin(), w.end());
}

TEST(DataTypeChars, EachTypesValueKeepsItsCharactersInEveryEditor) {
    const std::wstring pasted = L"+-1.5aF x";
    const struct Case {
        int type;
        const wchar_t* kept;
    } cases[] = {
        {kTypeS16, L"+-15"},
        {kTypeS32, L"+-15"},
        {kTypeS64, L"+-15"},
        {kTypeU16, L"15"},
        {kTypeU32, L"15"},
        {kTypeU64, L"15"},
        {kTypeH16, L"15aF"},
        {kTypeH32, L"15aF"},
        {kTypeFloat, L"+-1.5"},
        // A stored type no box lists.
        {-1, L"15"},
        {9, L"15"},
    };
    const UnitBlock unit = test::TriggerPorts();
    const RegisterTriggerModel trigger(unit);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        EXPECT_EQ(Narrow(FilterPasted(CharsOfDataType(c.type), pasted)), Narrow(c.kept));

        DataSetForm dataSet;
        dataSet.targetKind = 1;
        dataSet.dataType = c.type;
        EXPECT_EQ(DataSetCharsOf(dataSet, kDsValue, unit), CharsOfDataType(c.type));

        RegisterTriggerForm form;
        form.port = kPortSerial1;
        form.dataType = c.type;
        EXPECT_EQ(trigger.CharsOf(form, kRegisterValue1), CharsOfDataType(c.type));
        EXPECT_EQ(trigger.CharsOf(form, kRegisterValue2), CharsOfDataType(c.type));
    }
}

TEST(DataTypeChars, ADataSetAddressIsHexOnAFunctionCodePortAndForAContact) {
    const struct Case {
        int port, targetKind;
        const wchar_t* kept;
    } cases[] = {
        {kPortUnit, 1, L"100"},     {kPortSerial1, 1, L"100"},  // registers by area
        {kPortUnit, 0, L"100F"},    {kPortSerial1, 0, L"100F"}, // a contact names its bit
        {kPortSerial2, 1, L"100F"}, {kPortSerial2, 0, L"100F"}, // function codes
    };
    const UnitBlock unit = test::TriggerPorts(); // port 2 reads by function codes
    for (const Case& c : cases) {
        DataSetForm form;
        form.port = c.port;
        form.targetKind = c.targetKind;
        EXPECT_EQ(Narrow(FilterPasted(DataSetCharsOf(form, kDsAddress, unit), L"1-0.0 Fx")),
                  Narrow(c.kept))
            << c.port << ' ' << c.targetKind;
    }
}

} // namespace
} // namespace qv
