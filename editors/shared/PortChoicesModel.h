// What the editors that name a port, station and area share (trigger and
// device pages, data sets, the settings wizard): the lists a port offers
// and the boxes' entries (what their edits take: document/EditChars.h).
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "document/CodeText.h"
#include "document/SettingsImage.h"

namespace qv {

constexpr int kTriggerPortCount = 3; // the unit itself, port 1, port 2
constexpr unsigned kMsgPortCannotTrigger = 20442;

// The boxes of one port: its stations, its areas or function codes.
struct PortChoices {
    bool funcCodes = false; // function-code protocol (a serial port only)
    bool stationEnabled = false;
    int stationCount = 0; // stations 1..stationCount
    std::vector<AreaItem> codes;
};

// itemKind: kReadContacts or kReadRegisters.
PortChoices ChoicesForPort(int port, int itemKind, const UnitBlock& unit);

// A serial port whose role byte is 1 serves no trigger; the unit always does.
bool PortServesTriggers(int port, const UnitBlock& unit);

// The list entry holding `code`; -1 when none does.
int IndexOfCode(const std::vector<AreaItem>& codes, int code);

// The station box entry of a stored station: 0 picks the first entry, a
// station beyond the list picks none (-1), so storing keeps it.
int StationIndex(int storedStation, int stationCount);

// The code of a list entry; -1 for "no entry" and for an index past the list.
int CodeAt(const PortChoices& choices, int index);

// "%02X" of the chosen code while the port uses function codes; empty when
// the label is hidden or nothing is chosen.
std::wstring CodeLabelText(const PortChoices& choices, int codeIndex);

} // namespace qv
