/*
 * Counts passed and failed checks and reports failures as plain text on standard output through
 * direct WriteFile calls. The checks add to one shared pair of counters, which the caller reads at
 * the end to judge the run. Slot coverage runs beside them: tests mark interface slots by name as
 * they reach them, and a closing pass turns each slot into one more pass or failure. That pass
 * must therefore come after the last mark and before the totals are read.
 */
#include "harness.h"

// CheckStack compares these two, so both must hold the readings for one call before it runs. They
// start equal, which counts as a balanced stack.
extern "C" volatile uint32_t g_espBefore = 0, g_espAfter = 0;

namespace {

int g_passed = 0;
int g_failed = 0;

void Write(const char* bytes, int length) {
    unsigned long written = 0;
    // WriteFile needs somewhere to store the count because no OVERLAPPED structure is passed.
    WriteFile(GetStdHandle(StdOutputHandle), bytes, static_cast<unsigned long>(length), &written, nullptr);
}

// Every slot in slot order, the destructor last, as the public header declares them.
struct SlotTable {
    const char* interfaceName;
    const char* const* slots;
    int count;
};

const char* const kPanelPairSlots[] = {
    "Init",        "Release",     "UpdateUser",         "RemoveUser",    "SetChatPanelId", "SetListIdentity",
    "SetChatRect", "SetListRect", "SetAllowBothActive", "SetActive",     "IsActive",       "ScrollUp",
    "ScrollDown",  "AddText",     "GetChatPanel",       "GetPlayerList", "SetSelfId",      "Clear",
    "~IPanelPair"};
const char* const kChatPanelSlots[] = {"Init",
                                       "Release",
                                       "UpdateUser",
                                       "RemoveUser",
                                       "SetPanelId",
                                       "GetHistoryCount",
                                       "GetAnnouncementCount",
                                       "SetAnnouncementCapacity",
                                       "AddMessage",
                                       "SetBanner",
                                       "SetTrackRect",
                                       "SetThumbPos",
                                       "GetReserved",
                                       "OpenLink",
                                       "Paint",
                                       "SetActive",
                                       "IsActive",
                                       "ScrollUp",
                                       "ScrollDown",
                                       "SetRect",
                                       "GetRect",
                                       "GetAuxRect",
                                       "SetReserved",
                                       "HandlePacket",
                                       "SetListener",
                                       "SetSelfId",
                                       "Clear",
                                       "~IChatPanel"};
const char* const kPlayerListSlots[] = {
    "Init",         "Release",       "SetListIdentity", "SetRect",  "SetSelfId",      "UpdatePlayer",
    "RemovePlayer", "Paint",         "HandlePointer",   "ScrollUp", "ScrollDown",     "SetActive",
    "IsActive",     "GetPlayerIdAt", "SetColumn",       "Clear",    "SetSwapHandler", "~IPlayerList"};

// The counts are repeated as literals in kSlotTables, so a changed slot list has to be updated in
// both places.
static_assert(sizeof(kPanelPairSlots) / sizeof(kPanelPairSlots[0]) == 19, "IPanelPair has 19 slots");
static_assert(sizeof(kChatPanelSlots) / sizeof(kChatPanelSlots[0]) == 28, "IChatPanel has 28 slots");
static_assert(sizeof(kPlayerListSlots) / sizeof(kPlayerListSlots[0]) == 18, "IPlayerList has 18 slots");

// Indexed by SlotInterface, so the rows must keep the order of its values.
const SlotTable kSlotTables[SlotInterfaces] = {
    {"IPanelPair", kPanelPairSlots, 19}, {"IChatPanel", kChatPanelSlots, 28}, {"IPlayerList", kPlayerListSlots, 18}};

// Starts all false. The second dimension fits the longest table, 28 slots, and must grow with it;
// shorter tables leave their tail unused.
bool g_reached[SlotInterfaces][28];

bool SameText(const char* a, const char* b) {
    int i = 0;
    for (; a[i] && a[i] == b[i]; ++i) {
    }
    // Comparing the characters where the loop stopped rejects prefixes: "SetActive" against
    // "SetActiveX" stops at the first terminator and finds 'X' opposite it.
    return a[i] == b[i];
}

} // namespace

void Print(const char* text) { Write(text, TextLength(text)); }

void PrintInt(long long value) {
    char digits[24];
    int n = 0;
    const bool negative = value < 0;
    // Negating in unsigned arithmetic keeps the lowest long long, whose magnitude has no signed
    // counterpart, well defined.
    const unsigned long long magnitude = negative ? 0ull - static_cast<unsigned long long>(value) : value;
    // Long division by 10 in 16-bit limbs: 32-bit arithmetic only (no 64-bit division helper here).
    uint32_t limbs[4] = {static_cast<uint32_t>(magnitude >> 48) & 0xFFFF,
                         static_cast<uint32_t>(magnitude >> 32) & 0xFFFF,
                         static_cast<uint32_t>(magnitude >> 16) & 0xFFFF, static_cast<uint32_t>(magnitude) & 0xFFFF};
    // Starting true runs one pass even for zero, which prints "0".
    bool more = true;
    while (more) {
        uint32_t carry = 0;
        more = false;
        for (uint32_t& limb : limbs) {
            // The carry is at most 9, so part stays below 655360 and its quotient fits the limb
            // again. For 70000 the low limbs are 1 and 4464: the first leaves carry 1, the second
            // becomes 65536 + 4464 = 70000, giving 7000 and digit 0.
            const uint32_t part = (carry << 16) | limb;
            limb = part / 10;
            carry = part % 10;
            more = more || limb != 0;
        }
        // Digits come out lowest first, so they fill the buffer from its end; the sign goes in
        // last, in front of them.
        digits[sizeof digits - 1 - n++] = static_cast<char>('0' + carry);
    }
    if (negative) digits[sizeof digits - 1 - n++] = '-';
    Write(digits + sizeof digits - n, n);
}

// Always prints eight digits, highest first, so 0x1F appears as 0x0000001f.
void PrintHex(uint32_t value) {
    char digits[10] = {'0', 'x'};
    for (int i = 0; i < 8; ++i)
        digits[2 + i] = "0123456789abcdef"[(value >> (28 - 4 * i)) & 0xF];
    Write(digits, 10);
}

void PrintBytes(const char* bytes, int length) {
    Print("\"");
    for (int i = 0; i < length; ++i) {
        const unsigned char c = static_cast<unsigned char>(bytes[i]);
        // Quotes and backslashes are escaped along with unprintable bytes, so the output stays
        // unambiguous: byte 0xC4 prints as \xC4.
        if (c >= 0x20 && c < 0x7F && c != '\\' && c != '"') {
            Write(bytes + i, 1);
        } else {
            char escaped[4] = {'\\', 'x', "0123456789ABCDEF"[c >> 4], "0123456789ABCDEF"[c & 0xF]};
            Write(escaped, 4);
        }
    }
    Print("\"");
}

// Returns ok unchanged, so a caller can stop early when later steps depend on this check.
bool Check(bool ok, int line, const char* what) {
    if (ok) {
        ++g_passed;
        return true;
    }
    ++g_failed;
    Print("FAILED line ");
    PrintInt(line);
    Print(": ");
    Print(what);
    Print("\n");
    return false;
}

// Counts once through Check whichever way it goes; the extra lines only add the two values.
bool CheckInt(long long got, long long want, int line, const char* what) {
    if (got == want) return Check(true, line, what);
    Check(false, line, what);
    Print("    got ");
    PrintInt(got);
    Print(", want ");
    PrintInt(want);
    Print("\n");
    return false;
}

bool CheckBytes(const char* got, int gotLength, const char* want, int wantLength, int line, const char* what) {
    // Lengths are compared before memcmp, so it never reads past the shorter buffer. A null got
    // fails even when wantLength is 0.
    if (got && gotLength == wantLength && memcmp(got, want, static_cast<size_t>(wantLength)) == 0)
        return Check(true, line, what);
    Check(false, line, what);
    Print("    got ");
    if (got) PrintBytes(got, gotLength);
    Print(" (");
    PrintInt(gotLength);
    Print(" bytes), want ");
    PrintBytes(want, wantLength);
    Print(" (");
    PrintInt(wantLength);
    Print(" bytes)\n");
    return false;
}

int PassedChecks() { return g_passed; }
int FailedChecks() { return g_failed; }

// The name must match the table's spelling exactly. Marking a slot again changes nothing, while an
// unknown name counts as a failure, so a typo cannot pass unnoticed.
void MarkSlot(SlotInterface where, const char* slot) {
    const SlotTable& table = kSlotTables[where];
    for (int i = 0; i < table.count; ++i)
        if (SameText(table.slots[i], slot)) {
            g_reached[where][i] = true;
            return;
        }
    Print("harness: no slot ");
    Print(slot);
    Print(" in ");
    Print(table.interfaceName);
    Print("\n");
    ++g_failed;
}

// Adds one result per slot, 19 + 28 + 18 = 65 in all, and adds them again if called twice.
void CheckAllSlotsReached() {
    for (int w = 0; w < SlotInterfaces; ++w) {
        const SlotTable& table = kSlotTables[w];
        for (int i = 0; i < table.count; ++i)
            if (g_reached[w][i]) {
                ++g_passed;
            } else {
                Print("FAILED: slot never reached: ");
                Print(table.interfaceName);
                Print("::");
                Print(table.slots[i]);
                Print("\n");
                ++g_failed;
            }
    }
}

void CheckStack(int line, const char* what) {
    // Unsigned subtraction followed by the signed cast gives the direction: 0x1000 before and
    // 0x0FFC after yields -4, four bytes left on the downward-growing stack.
    const int32_t delta = static_cast<int32_t>(g_espAfter - g_espBefore);
    if (delta == 0) {
        ++g_passed;
        return;
    }
    Check(false, line, what);
    Print("    stack pointer moved by ");
    PrintInt(delta);
    Print(" bytes across the call\n");
}
