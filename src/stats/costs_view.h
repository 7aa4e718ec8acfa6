#pragma once

#include "core/core_context.h"
#include "core/main_window_state.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace vonalor {

struct CorePorts;

// A byte count in the chosen unit (Mbyte, Kbyte or byte), in the general decimal format: only
// the digits of the text count, so a display with thousands separators reads as its number.
std::string ByteUnitValue(std::string_view bytes, ByteUnit unit);
std::string ByteUnitValue(std::uint64_t bytes, ByteUnit unit);

// The "Költségek" page's choices: the connection whose stored figures it shows and the byte
// unit. The running session's figures (the period totals' room) take over while a session is up.
// Owns the page's part of the state.
class CostsView {
public:
    CostsView(const CorePorts& ports, CoreContext& core, CostsViewState& state, const SessionState& session,
              const PhonebookState& phonebook);

    // Shows the connection's stored totals and the bill of all connections. Throws
    // ConversionError at the first stored total that is not a number.
    void comboKapcsKoltChange(const std::string& connection);
    void rdbMbClick(ByteUnit unit);
    // A session's figures take the page over; once it ended the page shows nothing chosen.
    void sessionConnected();
    void sessionEnded();

private:
    bool connectionUp() const;

    const CorePorts& m_ports;
    CoreContext& m_core;
    CostsViewState& m_state;
    const SessionState& m_session;
    const PhonebookState& m_phonebook;
};

} // namespace vonalor
