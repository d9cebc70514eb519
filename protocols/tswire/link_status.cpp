/*
 * Translates one-byte instrument statuses into 32-bit results, and results into readable text.
 * StatusToResult does the first step with a fixed switch; ImStatusText and LinkErrorText then
 * search separate tables, one for instrument and driver results and one for link server results.
 * For example, status 'V' becomes 0x10000018, which reads "INST: Command In Progress". VersionText
 * stands apart and formats a packed version word.
 */
#include "protocols/tswire/link_status.h"

#include "protocols/tswire/link_log.h"

#include <cstdio>

namespace {

// Each line takes the log lock separately, so a line from another thread can fall between the two.
void log_serious(const char* what) {
    LinkLog("SERIOUS COMMAND FAILURE DETECTED:");
    LinkLog(what);
}

struct CodeText {
    uint32_t code;
    const char* text;
};

// The search takes the first match, so rows may stand in any order but a code must not be
// repeated. Texts can repeat: "INST: No Target" belongs to both 0x1000001D and 0x20000017, so
// compare codes, not texts.
constexpr CodeText k_results[] = {
    {0x00000000, "Success"},
    {0x00000013, "INST: TS_EVENT_FOLLOWS"},
    {0x10000004, "DRV:  Cancelled by Stop"},
    {0x1000000B, "TLH:   Measure Timeout"},
    {0x10000018, "INST: Command In Progress"},
    {0x1000001B, "INST: Bad Collimation VA"},
    {0x1000001D, "INST: No Target"},
    {0x1000001F, "INST: Wrong or Missing ID"},
    {0x10000020, "INST: RS232 Port not Connected"},
    {0x20000001, "DRV:  Nimbra disconnected"},
    {0x20000002, "DRV:  Invalid Parameter"},
    {0x20000003, "DRV:  Driver Busy"},
    {0x20000005, "DRV:  Timed out"},
    {0x20000006, "DRV:  Driver Uninitialised"},
    {0x20000009, "COM:  Internal KLP Com Error"},
    {0x2000000A, "TLH:   Still waiting for Event"},
    {0x2000000C, "INST: TS_FAIL"},
    {0x2000000D, "INST: TS_BUSY"},
    {0x2000000E, "INST: TS_TIMEOUT"},
    {0x2000000F, "INST: TS_OUT_OF_RANGE"},
    {0x20000010, "INST: TS_ID_NOT_FOUND"},
    {0x20000011, "INST: TS_VARIABLE_ID_NOT_FOUND"},
    {0x20000012, "INST: TS_VAR_OPERATION_FAILED"},
    {0x20000014, "INST: TS_FI_NOT_FOUND"},
    {0x20000015, "INST: TS_UNEXPECTED_REQUEST"},
    {0x20000016, "INST: Unknown Status"},
    {0x20000017, "INST: No Target"},
    {0x20000019, "INST: TS_ACCESS_DENIED"},
    {0x2000001A, "INST: FI Unhandled Status"},
    {0x2000001C, "INST: Not Allowed"},
    {0x2000001E, "INST: Interface Locked"},
};

// These are HRESULT values. The 0x0004 rows have the top bit clear and pass a SUCCEEDED test
// although they report a condition; the 0x8004 rows are failures.
constexpr CodeText k_server[] = {
    {0x00000000, "Success"},
    {0x00040600, "S_MESSAGE_WAS_IGNORED"},
    {0x00040601, "S_MESSAGE_COULD_NOT_BE_DELIVERED"},
    {0x00040602, "S_REG_SAME_SERIAL_FOUND"},
    {0x00040603, "S_LL_NOT_RUNNING"},
    {0x80040300, "E_UNSUPPORTED_LINK_LAYER"},
    {0x80040301, "E_LINK_LAYER_NOT_ENABLED"},
    {0x80040302, "E_LINK_LAYER_ALREADY_ENABLED"},
    {0x80040303, "E_APPLICATION_ALREADY_REGISTERED"},
    {0x80040304, "E_NO_ACTIVE_NETWORK_CONNECTION"},
    {0x80040305, "E_INVALID_NETWORK_CONNECTION"},
    {0x80040306, "E_NO_NODES_AVAILABLE"},
    {0x80040307, "E_MAX_NODES_REACHED"},
    {0x80040308, "E_FI_ALREADY_REGISTERED"},
    {0x80040309, "E_FI_NOT_REGISTERED"},
    {0x8004030A, "E_FI_ALREADY_INITIALIZED"},
    {0x80040400, "E_REG_ENTRY_NOT_FOUND"},
    {0x80040401, "E_REG_TABLE_FULL"},
    {0x80040402, "E_REG_WRONG_SERIAL"},
    {0x80040403, "E_MULTIPLE_FIS_FOUND"},
    {0x80040404, "E_NODE_ALREADY_OPEN"},
    {0x80040405, "E_NODE_IS_NOT_OPEN"},
    {0x80040406, "E_NODE_NOT_FOUND"},
    {0x80040407, "E_NODE_WAS_REMOVED"},
    {0x80040500, "E_LINK_MISSINGNODE"},
    {0x80040501, "E_LINK_BAD_NODEHANDLE"},
    {0x80040502, "E_LINK_BAD_LINKHANDLE"},
    {0x80040503, "E_LINK_NODE_WAS_REMOVED"},
};

// The array is taken by reference so that its size is deduced and a new row needs no count. The
// table texts are string literals, so the returned pointers stay valid.
template <size_t N>
const char* find_text(const CodeText (&table)[N], uint32_t code, const char* otherwise) {
    for (const CodeText& row : table)
        if (row.code == code)
            return row.text;
    return otherwise;
}

} // namespace

// Apart from 0, the known statuses lie between 'O' (0x4F) and 'c' (0x63). The gaps 'P', 'Q', 'U'
// and ']' take the default branch, like any other unlisted byte.
int32_t StatusToResult(uint8_t status) {
    switch (status) {
    case 0:
        return kImSuccess;
    case 'O':
        return 0x10000020;
    case 'R':
        return 0x2000001E;
    case 'S':
        return 0x10000004;
    case 'T':
        return 0x2000001C;
    case 'V':
        return 0x10000018;
    case 'W':
        return 0x20000017;
    // This status, the next one and the default also log, so decoding a notice that carries one
    // writes to the log each time.
    case 'X':
        log_serious("TLH does not have access to use the function.");
        return 0x20000019;
    case 'Y':
        log_serious("Instrument in bad state for this request.");
        return 0x20000015;
    case 'Z':
        return 0x20000014;
    case '[':
        return kImEventFollows;
    case '\\':
        return 0x20000012;
    case '^':
        return 0x20000011;
    case '_':
        return 0x20000010;
    case '`':
        return 0x2000000F;
    case 'a':
        return 0x2000000E;
    case 'b':
        return 0x2000000D;
    case 'c':
        return 0x2000000C;
    default:
        log_serious("Instrument returned unrecognised request status.");
        return kImUnknownStatus;
    }
}

LinkText VersionText(uint32_t word) {
    // All bits set stands for no version and gives an empty text.
    if (word == 0xFFFFFFFFu)
        return {};
    LinkText t;
    // The top byte is a character and the other three are numbers: 0x41020A03 becomes "A2.10.3".
    t.AppendChar(static_cast<char>(word >> 24));
    // The longest result, "255.255.255", needs 12 bytes with its terminator.
    char digits[16];
    std::snprintf(digits, sizeof digits, "%u.%u.%u", (word >> 16) & 0xFF, (word >> 8) & 0xFF, word & 0xFF);
    t.Append(digits);
    return t;
}

LinkText ImStatusText(int32_t code) {
    return LinkText::FromChars(find_text(k_results, static_cast<uint32_t>(code), "Unknown Error"));
}

LinkText LinkErrorText(HRESULT result) {
    // HRESULT is signed and failure codes are negative; the cast keeps the bit pattern, so they
    // match the unsigned table entries.
    return LinkText::FromChars(find_text(k_server, static_cast<uint32_t>(result), "Unrecognised error code"));
}
